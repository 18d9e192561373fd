// What every program of tools/ and bench/ does first with its arguments:
// --help answers with the usage, and an option the program does not know is
// refused before anything is read or written (a benchmark's generator once
// took --help for the name of the database it was to write).
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

namespace cmdline {

// An option a program takes, such as "--out", and whether a value follows it.
struct Option {
    std::string_view name;
    bool takesValue = false;
};

// Whether an argument in the place of an option asks for the usage.
bool IsHelp(std::string_view argument);

// The usage on stdout; 0, the program's exit code.
int Help(std::string_view usage);

// What is wrong (when said) and the usage on stderr; 2, the program's exit code.
int Refuse(std::string_view why, std::string_view usage);

// Looks at argv before the program does: --help or -h answers Help, an
// argument starting with '-' that is none of `options` (nor the value after
// one that takes a value) answers Refuse; otherwise nullopt, and the program
// reads its arguments itself.
std::optional<int> Check(int argc, char** argv, std::string_view usage, std::initializer_list<Option> options = {});

}  // namespace cmdline
