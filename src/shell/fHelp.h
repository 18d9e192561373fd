#pragma once
// The program's help window "帮助": the help pages of the help folder, with
// a search over them. Modeless and one only: a second command brings it
// forward on the page asked for. Links lead only to pages of the help
// folder (HelpLinks.h); the search is HelpSearch.h's.
#include <QWidget>

#include <vector>

#include "shell/HelpSearch.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;
class QUrl;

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

    // What the window shows, as plain values.
    struct Model {
        QString folder;    // the help folder: the contents page's folder
        QString contents;  // the contents page (full path)
        QString page;      // the page shown (full path)
        QString search;    // the text last searched for
        std::vector<helppages::Hit> hits;  // … and the pages that hold it
    };
    const Model& Data() const { return m; }

    QPushButton* cmdContents = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdSearch = nullptr;
    QWidget* fraSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QListWidget* lstResults = nullptr;
    QTextBrowser* brwPage = nullptr;

    void cmdContents_Click();
    void cmdSearch_Click();
    void txtSearch_Change();
    void lstResults_Click(QListWidgetItem* item);
    void brwPage_AnchorClicked(const QUrl& link);

private:
    static fHelp* Open(QWidget* owner, const QString& contentsFile, bool search);
    // Shows a page of the help folder; false with the notice when it is gone.
    bool ShowPage(const QString& file, const QString& fragment = QString());

    Model m;
};
