/*
 * Implements the argument check: Help writes the usage to stdout and returns 0, Refuse writes the
 * reason and the usage to stderr and returns 2, and Check walks argv choosing between them.
 */
#include "CommandLine.h"

#include <cstdio>
#include <string>

namespace cmdline {

bool IsHelp(std::string_view argument)
{
    return argument == "--help" || argument == "-h";
}

int Help(std::string_view usage)
{
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return 0;
}

int Refuse(std::string_view why, std::string_view usage)
{
    if (!why.empty())
        std::fprintf(stderr, "%.*s\n", int(why.size()), why.data());
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
}

std::optional<int> Check(int argc, char** argv, std::string_view usage, std::initializer_list<Option> options)
{
    std::string_view program = argc > 0 ? argv[0] : "";
    // Keeps only the text after the last '/', so "/usr/bin/tool" becomes "tool"; a name with no
    // slash is kept whole.
    program.remove_prefix(program.rfind('/') == std::string_view::npos ? 0 : program.rfind('/') + 1);
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // A help argument stops the walk at once, even if an unknown option comes later; one that
        // is the value of a value-taking option is skipped.
        if (IsHelp(a))
            return Help(usage);
        // Arguments not starting with '-', including a lone "-", are left for the program to read.
        if (a.size() < 2 || a[0] != '-')
            continue;
        const Option* known = nullptr;
        for (const Option& o : options)
            if (o.name == a)
                known = &o;
        if (!known)
            return Refuse(std::string(program) + ": unknown option " + std::string(a), usage);
        // Skips the option's value; if the option is last, i passes argc and the loop ends.
        if (known->takesValue)
            ++i;
    }
    return std::nullopt;
}

}  // namespace cmdline
