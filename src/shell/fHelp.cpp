#include "shell/fHelp.h"

fHelp* fHelp::ShowContents(QWidget*, const QString&)
{
    return nullptr;
}

fHelp* fHelp::ShowSearch(QWidget*, const QString&)
{
    return nullptr;
}

fHelp* fHelp::Instance()
{
    return nullptr;
}

fHelp::fHelp(QWidget* owner) : QWidget(owner) {}

fHelp::~fHelp() = default;
