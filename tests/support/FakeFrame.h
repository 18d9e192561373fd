/*
 * Stands in for the core::Frame that windows reach through core::TheFrame: the constructor
 * installs it and the destructor puts back the frame it replaced, so fakes nest and must end in
 * reverse order. Each override records its call in a public counter, list or map that the test
 * reads afterwards, and a few answer from fields the test sets first: queryRows, settingsOutcome
 * and onLocate.
 */
#pragma once
// A frame that records what the windows ask of it, registered while it lives,
// for the tests of windows that run without the main window.
#include <QImage>
#include <QList>
#include <QStringList>
#include <QMap>
#include <QWidget>
#include <QString>

#include <functional>

#include "core/Frame.h"

namespace testenv {

class FakeFrame : public core::Frame {
public:
    // previous is read before this frame takes its place.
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
    // Both ways of ending set ending, so Ending() turns true after either, while separate counters
    // tell them apart.
    void EndAfterRestore() override
    {
        ending = true;
        ++endedAfterRestore;
    }
    // onLocate runs before done, so a test can change state that the callback then sees; null
    // callbacks are skipped.
    void LocateDatabase(std::function<void()> done) override
    {
        ++located;
        if (onLocate)
            onLocate();
        if (done)
            done();
    }
    void CloseSplash() override { ++splashClosed; }
    void ShowHelp(QWidget* owner) override { helpOwners.append(owner); }
    QList<QWidget*> helpOwners;
    // Answers whether the file loads as an image, so a missing file gives false; every path is
    // recorded either way.
    bool ShowBackgroundPicture(const QString& path) override
    {
        backgroundPictures.append(path);
        return !QImage(path).isNull();
    }
    QStringList backgroundPictures;
    void ShowChild(QWidget* window, bool maximised) override;
    int ShowQuery(const QString& sql, const QString& title, int iListSUM, int iListSum1,
                  int iListSum2, const QVariantList& params) override
    {
        queries.append({sql, title, iListSUM, iListSum1, iListSum2, params});
        return queryRows;
    }
    void CloseFrame() override { ++frameClosed; }
    int ShowSettings(QWidget*, int tab, bool markNumbering) override
    {
        settingsOpened.append({tab, markNumbering});
        return settingsOutcome;
    }
    QList<QPair<int, bool>> settingsOpened;
    int settingsOutcome = 0;

    QMap<int, QString> panels;
    bool ending = false;
    int runEnded = 0;
    int endedAfterRestore = 0;
    int located = 0;
    int splashClosed = 0;
    int frameClosed = 0;
    int queryRows = 0;   // what ShowQuery answers
    std::function<void()> onLocate;
    struct Query {
        QString sql, title;
        int iListSUM, iListSum1, iListSum2;
        QVariantList params;
    };
    QList<Query> queries;
    QList<QWidget*> children;

private:
    core::Frame* previous;
};

// A child window stands on its own, shown (tests look at it offscreen).
inline void FakeFrame::ShowChild(QWidget* window, bool maximised)
{
    // A window shown twice is recorded once; maximised is ignored, and the window is shown and
    // activated on its own.
    if (!children.contains(window))
        children.append(window);
    Q_UNUSED(maximised);
    window->show();
    window->activateWindow();
}

}  // namespace testenv
