// The initial-entry window: load and unload, tabs, enabling, clearing, the
// count label and the commands 查看, settings and 启用.
#include "business/fStart.h"

#include <QCloseEvent>
#include <QPointer>

#include "core/Frame.h"

namespace {
QPointer<fStart> theWindow;
}

fStart::~fStart() = default;

void fStart::Show()
{
    fStart* w = theWindow;
    if (!w) {
        w = new fStart;
        theWindow = w;
        w->Form_Load();
    }
    if (core::Frame* frame = core::TheFrame())
        frame->ShowChild(w, true);
    else
        w->showMaximized();
    w->activateWindow();
    w->setFocus();
}
fStart* fStart::Instance() { return theWindow; }

void fStart::Form_Load() {}
void fStart::Form_Unload() {}
void fStart::tbsOptions_Click() {}
void fStart::SelectTab(int) {}
int fStart::CurrentTab() const { return TabBase; }
void fStart::ClearAllCtl() {}
void fStart::clearYeWu() {}
void fStart::clearAllCtltag() {}
void fStart::YongHuEnabled(bool, bool) {}
void fStart::doFillJiBue() {}
void fStart::ShowCount(bool) {}
void fStart::cmdCanCel_Click() {}
void fStart::cmdSetting_Click() {}
void fStart::cmdStart_Click() {}
void fStart::cmdView_Click() {}
void fStart::ShowPanel(const QString&) {}
void fStart::ShowMessage(const QString&, int) {}
void fStart::closeEvent(QCloseEvent* event) { QWidget::closeEvent(event); }
