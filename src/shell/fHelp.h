#pragma once
// The program's help window "帮助": the help pages of the help folder, with
// a search over them. Modeless and one only: a second command brings it
// forward on the page asked for.
#include <QWidget>

class fHelp : public QWidget {
    Q_OBJECT
public:
    // Opens (or brings forward) the help window on the contents page
    // `contentsFile` (a file in the help folder); a missing file gives the
    // notice "找不到帮助文件：" and the path, and no window.
    static fHelp* ShowContents(QWidget* owner, const QString& contentsFile);
    // The same window with its search box ready for typing.
    static fHelp* ShowSearch(QWidget* owner, const QString& contentsFile);
    // The open help window, or null.
    static fHelp* Instance();

    explicit fHelp(QWidget* owner = nullptr);
    ~fHelp() override;
};
