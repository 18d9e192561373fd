#pragma once
// What a window may ask of the frame it runs in (the main window, built on top
// of every window): the status-bar panels, the progress bar, the list pop-up
// menu, and the few start-up and shutdown steps that a window triggers (the
// first-run wizard locates the database; a restore ends the run). The main
// window implements it and registers itself while it lives; with no frame
// (tests of a single window) the calls do nothing.
#include <QString>
#include <QVariantList>

#include <functional>

class QMenu;
class QProgressBar;
class QWidget;

namespace core {

class Frame {
public:
    virtual ~Frame() = default;

    // Status bar: panel 1 help and status line, 3 the operator, …
    virtual void SetPanelText(int panel, const QString& text) = 0;
    virtual QProgressBar* ProgressBar() = 0;
    // The list pop-up menu that the list windows pop up.
    virtual QMenu* ListPopupMenu() = 0;

    // True once the run is ending (no exit question, no backup on exit).
    virtual bool Ending() const = 0;
    // Marks the run as ending.
    virtual void EndRun() = 0;
    // After a restore the program starts again on the new file: the frame
    // closes without its exit question and without the backup on exit, once
    // the notices standing (the one that says why) have gone.
    virtual void EndAfterRestore() = 0;
    // Locates and opens the database as the start-up does (data.ini, the
    // registry path, the open-file dialog), fills the login's operators, then
    // calls `done`: at once, or from the event loop after the pause of a
    // notice that must be read first (the upgrade of an old database).
    virtual void LocateDatabase(std::function<void()> done) = 0;
    // Closes the splash window, if it still stands.
    virtual void CloseSplash() = 0;
    // Opens the program's help window on its contents page, owned by `owner`
    // (a modal dialog's help stays usable while the dialog waits).
    virtual void ShowHelp(QWidget* owner) = 0;
    // Puts the picture of `path` into the background window and shows it
    // (the settings dialog's 浏览); false when the file holds no picture.
    virtual bool ShowBackgroundPicture(const QString& path) = 0;

    // Shows `window` as a child window of the frame (the first call adopts
    // it), maximised when asked, and activates it.
    virtual void ShowChild(QWidget* window, bool maximised) = 0;
    // Closes the main window the ordinary way (its exit question, the
    // backup on exit), as the end of the initial entry does.
    virtual void CloseFrame() = 0;
    // Lists the result of a SELECT in the one result list window, after the
    // right 业务查询 (the result list's own launcher; see queries/ShowQuery.h);
    // `params` are bound to the statement's placeholders. Answers the record
    // count of what was listed, or -1 when nothing was listed.
    // The settings dialog modal over `owner` on tab `tab` (1 to 4), the
    // numbering option marked red when asked (the initial entry's 设置);
    // answers the dialog's outcome: 0 cancelled, 1 saved, 2 the initial
    // entry reset.
    virtual int ShowSettings(QWidget* owner, int tab, bool markNumbering) = 0;
    virtual int ShowQuery(const QString& sql, const QString& title, int iListSUM, int iListSum1,
                           int iListSum2, const QVariantList& params) = 0;
};

// The frame of this run, or null.
Frame* TheFrame();
void SetTheFrame(Frame* frame);

}  // namespace core
