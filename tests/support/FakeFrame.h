#pragma once
// A frame that records what the windows ask of it, registered while it lives,
// for the tests of windows that run without the main window.
#include <QMap>
#include <QString>

#include <functional>

#include "core/Frame.h"

namespace testenv {

class FakeFrame : public core::Frame {
public:
    FakeFrame() : previous(core::TheFrame()) { core::SetTheFrame(this); }
    ~FakeFrame() override { core::SetTheFrame(previous); }
    FakeFrame(const FakeFrame&) = delete;
    FakeFrame& operator=(const FakeFrame&) = delete;

    void SetPanelText(int panel, const QString& text) override { panels[panel] = text; }
    QProgressBar* ProgressBar() override { return nullptr; }
    QMenu* ListPopupMenu() override { return nullptr; }
    bool Ending() const override { return ending; }
    void EndRun() override
    {
        ending = true;
        ++runEnded;
    }
    void EndAfterRestore() override
    {
        ending = true;
        ++endedAfterRestore;
    }
    void LocateDatabase(std::function<void()> done) override
    {
        ++located;
        if (onLocate)
            onLocate();
        if (done)
            done();
    }
    void CloseSplash() override { ++splashClosed; }

    QMap<int, QString> panels;
    bool ending = false;
    int runEnded = 0;
    int endedAfterRestore = 0;
    int located = 0;
    int splashClosed = 0;
    std::function<void()> onLocate;

private:
    core::Frame* previous;
};

}  // namespace testenv
