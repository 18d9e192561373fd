// The help window "帮助": one modeless window over its owner, on the
// contents page or with its search ready; links followed only within the
// help folder; a missing page or contents file told in a notice. With
// TUNVEX_SHOTS set, the contents page and a search are saved as pictures.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "shell/HelpPages.h"
#include "shell/fHelp.h"
#include "support/Keyboard.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "support/TestEnv.h"

namespace {

// Writes the page as UTF-8. A failed open ends only this helper, because an ASSERT inside a void
// function returns from that function, so the calling test goes on and fails later on the missing
// page.
void Write(const QString& path, const QString& html)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(html.toUtf8());
}

// Clicks the link whose text is `text` in the page shown, as a person does.
void ClickLink(QTextBrowser* b, const QString& text)
{
    // find searches from the start of the document, so the first place the text occurs is the one
    // clicked; a null cursor means the text is not on the page.
    QTextCursor found = b->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(b->document());
    // One character into the match, so the cursor lies inside the link text rather than on its
    // boundary with the text before it: for "权限" starting at position p, the cursor sits at p+1,
    // between 权 and 限.
    inside.setPosition(found.selectionStart() + 1);
    b->setTextCursor(inside);
    // Scrolls first so the point clicked lies inside the viewport; cursorRect gives viewport
    // coordinates, which is where the click is sent.
    b->ensureCursorVisible();
    const QPoint at = b->cursorRect(inside).center();
    QTest::mouseClick(b->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Counts visible top-level help windows. The tests use it to show that repeated commands leave one
// window, not several.
int HelpWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<fHelp*>(w) && w->isVisible())
            ++n;
    return n;
}

class HelpWindow : public ::testing::Test {
protected:
    // Each test gets a new folder: the standard help pages in root/help, outside.html one level
    // above them, and links.html inside with one link of each kind the window must handle.
    void SetUp() override
    {
        const QString root = testenv::NewFolder(QStringLiteral("helpwin"));
        folder = root + QStringLiteral("/help");
        ASSERT_TRUE(helppages::WritePages(folder));
        index = folder + QStringLiteral("/index.html");
        Write(root + QStringLiteral("/outside.html"), QStringLiteral("<html><body><p>外面的页</p></body></html>"));
        // %1 becomes root and %2 becomes 200 filler paragraphs, which push the "end" anchor well
        // below the first screen so a jump to it must scroll.
        Write(folder + QStringLiteral("/links.html"),
              QStringLiteral("<html><head><meta charset=\"utf-8\"><title>链接</title></head><body>"
                             "<p><a href=\"toolbar.html\">工具栏页</a></p>"
                             "<p><a href=\"http://example.com/index.html\">网上的页</a></p>"
                             "<p><a href=\"../outside.html\">外层的页</a></p>"
                             "<p><a href=\"file://%1/outside.html\">外层的文件</a></p>"
                             "<p><a href=\"gone.html\">丢失的页</a></p>"
                             "<p><a href=\"#end\">页尾</a></p>"
                             "%2<p><a name=\"end\">到页尾了</a></p></body></html>")
                  .arg(root, QStringLiteral("<p>行</p>").repeated(200)));
        // The owner is shown so the help window has a visible parent to sit over.
        owner.resize(800, 600);
        owner.show();
    }
    // Deletes whichever help window the test left behind, including one opened after another was
    // closed.
    void TearDown() override { delete fHelp::Instance(); }

    QString folder;
    QString index;
    QWidget owner;
    // Collects the notices raised during a test; most tests expect it to stay empty.
    testenv::Notices notices;
};

}  // namespace

TEST_F(HelpWindow, ContentsOpensOneModelessWindowOverItsOwner)
{
    fHelp* w = fHelp::ShowContents(&owner, index);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(fHelp::Instance(), w);
    EXPECT_EQ(w->windowTitle().toStdString(), "帮助");
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &owner);
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Data().page.toStdString(), index.toStdString());
    EXPECT_EQ(w->Data().folder.toStdString(), folder.toStdString());
    EXPECT_FALSE(w->fraSearch->isVisible());
    // Text from the contents page written by helppages, proving index.html is what is shown.
    EXPECT_TRUE(w->brwPage->toPlainText().contains(QStringLiteral("将数据备份起来，以防范数据万一丢掉后可以恢复")));

    // A page left, then 目录 again: the same window, back on the contents.
    ClickLink(w->brwPage, QStringLiteral("权限"));
    // After a link, Data().page holds the absolute path of the page now shown.
    EXPECT_EQ(w->Data().page.toStdString(), (folder + QStringLiteral("/rights.html")).toStdString());
    // 目录 again returns the same pointer and resets the page to the contents.
    EXPECT_EQ(fHelp::ShowContents(&owner, index), w);
    EXPECT_EQ(w->Data().page.toStdString(), index.toStdString());
    EXPECT_EQ(fHelp::ShowSearch(&owner, index), w);
    EXPECT_EQ(HelpWindows(), 1);

    // Closing deletes it; the next command opens a new one.
    const QPointer<fHelp> closed(w);
    w->close();
    QTRY_VERIFY(closed.isNull());
    EXPECT_EQ(fHelp::Instance(), nullptr);
    EXPECT_NE(fHelp::ShowContents(&owner, index), nullptr);
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(HelpWindow, AModalDialogAskingForHelpTakesTheOneWindowOver)
{
    fHelp* w = fHelp::ShowContents(&owner, index);
    ASSERT_NE(w, nullptr);
    ClickLink(w->brwPage, QStringLiteral("权限"));
    QDialog dialog(&owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // Still one window, now the dialog's, on the contents and usable.
    EXPECT_EQ(fHelp::ShowContents(&dialog, index), w);
    // The window is moved under the application-modal dialog. A child of the modal dialog is not
    // blocked by it, which keeps the help usable while the dialog is up.
    EXPECT_EQ(w->parentWidget(), &dialog);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Data().page.toStdString(), index.toStdString());
    EXPECT_EQ(HelpWindows(), 1);
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(HelpWindow, SearchListsThePagesAsYouTypeAndOpensTheOneClicked)
{
    fHelp* w = fHelp::ShowSearch(&owner, index);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->fraSearch->isVisible());
    EXPECT_EQ(w->txtSearch->placeholderText().toStdString(), "搜索");
    // QTRY because focus reaches the line edit only through the event loop.
    QTRY_VERIFY(w->txtSearch->hasFocus());

    testenv::TypeInto(w->txtSearch, QStringLiteral("费用设置"));
    // Two pages contain 费用设置. Each result is listed by its page title, contents first.
    ASSERT_EQ(w->lstResults->count(), 2);
    EXPECT_EQ(w->lstResults->item(0)->text().toStdString(), "目录");
    EXPECT_EQ(w->lstResults->item(1)->text().toStdString(), "权限");
    EXPECT_EQ(w->Data().search.toStdString(), "费用设置");

    // Case is ignored; markup is not text.
    w->txtSearch->setText(QStringLiteral("shift+F12"));
    EXPECT_EQ(w->lstResults->count(), 1);
    w->txtSearch->setText(QStringLiteral("table"));
    EXPECT_EQ(w->lstResults->count(), 0);

    w->txtSearch->setText(QStringLiteral("分隔线"));
    ASSERT_EQ(w->lstResults->count(), 1);
    const QRect row = w->lstResults->visualItemRect(w->lstResults->item(0));
    // A real click on the row's centre, which is what opens the page.
    QTest::mouseClick(w->lstResults->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(w->Data().page.toStdString(), (folder + QStringLiteral("/toolbar.html")).toStdString());
    // The opened page arrives with the searched words selected.
    EXPECT_EQ(w->brwPage->textCursor().selectedText().toStdString(), "分隔线");

    // 目录 hides the search; the last one is kept for the next 搜索.
    fHelp::ShowContents(&owner, index);
    EXPECT_FALSE(w->fraSearch->isVisible());
    fHelp::ShowSearch(&owner, index);
    EXPECT_EQ(w->txtSearch->text().toStdString(), "分隔线");
    // The kept search is also selected, so typing replaces it.
    EXPECT_EQ(w->txtSearch->selectedText().toStdString(), "分隔线");
}

TEST_F(HelpWindow, LinksAreFollowedOnlyWithinTheHelpFolder)
{
    const QString links = folder + QStringLiteral("/links.html");
    struct Case {
        const char* link;
        const char* page;    // the page shown after the click
        const char* notice;  // the notice, or null
    };
    // Web, parent-relative and absolute-file links are refused and leave links.html shown with no
    // notice. The missing page also leaves it shown but warns with the full path.
    const Case cases[] = {
        {"网上的页", "links.html", nullptr},
        {"外层的页", "links.html", nullptr},
        {"外层的文件", "links.html", nullptr},
        {"丢失的页", "links.html", "gone.html"},
        {"工具栏页", "toolbar.html", nullptr},
    };
    for (const Case& c : cases) {
        // Each case opens links.html afresh in the same window, so one case's click cannot affect
        // the next.
        fHelp* w = fHelp::ShowContents(&owner, links);
        ASSERT_NE(w, nullptr);
        // Clears notices from the previous case before this click.
        notices.Restart();
        ClickLink(w->brwPage, QString::fromUtf8(c.link));
        EXPECT_EQ(w->Data().page.toStdString(), (folder + QLatin1Char('/') + QString::fromLatin1(c.page)).toStdString()) << c.link;
        // The browser's own source must agree with Data().page, so a refused link cannot leave the
        // browser on some other document.
        EXPECT_EQ(w->brwPage->source().toLocalFile().toStdString(), w->Data().page.toStdString()) << c.link;
        if (c.notice) {
            EXPECT_TRUE(notices.Has(QStringLiteral("找不到帮助文件：") + folder + QLatin1Char('/') + QString::fromLatin1(c.notice), sndWarning))
                << notices.Texts().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(notices.list.empty()) << c.link << ": " << notices.Texts().join(QLatin1Char('|')).toStdString();
        }
    }

    // A place on the page itself: the page stays, scrolled down to it.
    fHelp* w = fHelp::ShowContents(&owner, links);
    // Starts from the top, so a value above 0 afterwards proves the anchor scrolled the page.
    w->brwPage->verticalScrollBar()->setValue(0);
    ClickLink(w->brwPage, QStringLiteral("页尾"));
    EXPECT_EQ(w->Data().page.toStdString(), links.toStdString());
    EXPECT_GT(w->brwPage->verticalScrollBar()->value(), 0);
    // 后退 goes back through the pages followed.
    ClickLink(w->brwPage, QStringLiteral("工具栏页"));
    // 后退 is enabled only once a link has been followed.
    ASSERT_TRUE(w->cmdBack->isEnabled());
    w->cmdBack->click();
    EXPECT_EQ(w->Data().page.toStdString(), links.toStdString());
}

TEST_F(HelpWindow, AMissingContentsFileGivesTheNoticeAndNoWindow)
{
    // Only the new folder exists; no help pages are written into it, so index.html is missing.
    const QString missing = testenv::NewFolder(QStringLiteral("nohelp")) + QStringLiteral("/help/index.html");
    EXPECT_EQ(fHelp::ShowContents(&owner, missing), nullptr);
    EXPECT_TRUE(notices.Has(QStringLiteral("找不到帮助文件：") + missing, sndWarning)) << notices.Texts().join(QLatin1Char('|')).toStdString();
    notices.Restart();
    EXPECT_EQ(fHelp::ShowSearch(&owner, missing), nullptr);
    EXPECT_TRUE(notices.Has(QStringLiteral("找不到帮助文件：") + missing, sndWarning));
    EXPECT_EQ(fHelp::Instance(), nullptr);
    EXPECT_EQ(HelpWindows(), 0);
}

namespace {

// Same fixture under its own name so SCREENS_TEST_F can run it as the picture suite.
class HelpScreens : public HelpWindow {};

}  // namespace

SCREENS_TEST_F(HelpScreens, HelpContents)
{
    fHelp* w = fHelp::ShowContents(&owner, index);
    ASSERT_NE(w, nullptr);
    // Clipped lists what screencheck finds cut off in the window; the join puts those items into
    // the failure message.
    EXPECT_TRUE(screencheck::Clipped(w).isEmpty()) << screencheck::Clipped(w).join(QLatin1Char('|')).toStdString();
    screencheck::Shot(w, QStringLiteral("help-contents"));
    // With its caption, over its owner.
    screencheck::ShotScreen(QStringLiteral("help-contents-screen"));
}

SCREENS_TEST_F(HelpScreens, HelpSearch)
{
    fHelp* w = fHelp::ShowSearch(&owner, index);
    ASSERT_NE(w, nullptr);
    testenv::TypeInto(w->txtSearch, QStringLiteral("费用"));
    ASSERT_EQ(w->lstResults->count(), 2);
    // The second result is selected and then clicked, so the picture shows that page opened with
    // the list still filled.
    w->lstResults->setCurrentRow(1);
    const QRect row = w->lstResults->visualItemRect(w->lstResults->item(1));
    QTest::mouseClick(w->lstResults->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_TRUE(screencheck::Clipped(w).isEmpty()) << screencheck::Clipped(w).join(QLatin1Char('|')).toStdString();
    screencheck::Shot(w, QStringLiteral("help-search"));
}
