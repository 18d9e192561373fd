#include "shell/HelpPages.h"

namespace helppages {

std::vector<Page> Pages()
{
    return {};
}

bool WritePages(const QString&, QString*)
{
    return true;
}

}  // namespace helppages
