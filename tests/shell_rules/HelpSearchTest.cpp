// The help window's search over the pages of a help folder, and where the
// links of a page lead: tables of cases over small folders of pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "shell/HelpLinks.h"
#include "shell/HelpPages.h"
#include "shell/HelpSearch.h"
#include "support/TestEnv.h"

namespace {

// Makes the page's folders first, since some pages sit in folders that do not exist yet.
// ASSERT_TRUE here ends only this helper, not the test, so after a failed write the test goes on
// and its cases then find the wrong pages.
void Write(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text.toUtf8());
}

// "file|title" of each page found.
std::vector<std::string> Files(const std::vector<helppages::Hit>& hits)
{
    // Keeps only the file name, so the expectations do not depend on the fresh folder's path, and
    // keeps the order of the hits, so the cases also check the ranking.
    std::vector<std::string> out;
    for (const helppages::Hit& h : hits)
        out.push_back((QFileInfo(h.file).fileName() + QLatin1Char('|') + h.title).toStdString());
    return out;
}
using Found = std::vector<std::string>;

}  // namespace

TEST(HelpSearch, FindsThePagesWhoseTextHoldsTheWords)
{
    // Four pages and a text file; the text file holds the word of the "several" case yet is never
    // listed there, so only .html files count as pages.
    const QString folder = testenv::NewFolder(QStringLiteral("search"));
    // The contents page carries its words in table cells, beside a title, a style and tag
    // attributes that the "not the ..." cases must not find; its English cell serves the
    // case-insensitive case.
    Write(folder + QStringLiteral("/index.html"),
          QStringLiteral("<html><head><title>目录</title><style>td { color: red; }</style></head><body>"
                         "<table><tr><td class=\"cmd\">备份数据</td><td>Backup of DATA</td></tr></table></body></html>"));
    Write(folder + QStringLiteral("/toolbar.html"),
          QStringLiteral("<html><head><title>工具栏</title></head><body><p>备份 按钮 &lt;b&gt; A&amp;B</p></body></html>"));
    // The line break and spaces in the body and the comment after it serve the blank and comment
    // cases.
    Write(folder + QStringLiteral("/rights.html"),
          QStringLiteral("<html><head><title>权限</title></head><body><p>权限\n  设置</p><!-- 秘密 --></body></html>"));
    // No title and no html skeleton, so the page is listed under its file name.
    Write(folder + QStringLiteral("/about.html"), QStringLiteral("<p>备份之前</p>"));
    Write(folder + QStringLiteral("/notes.txt"), QStringLiteral("备份"));

    struct Case {
        const char* what;
        const char* text;
        Found found;
    };
    // Each case gives the exact list expected, in order; in the "several" case the contents page
    // leads, then about.html comes before toolbar.html by file name.
    const Case cases[] = {
        {"one page", "备份数据", {"index.html|目录"}},
        {"several, the contents first, the rest by name; a page without a title by its file name", "备份",
         {"index.html|目录", "about.html|about.html", "toolbar.html|工具栏"}},
        {"ignoring case", "backup OF data", {"index.html|目录"}},
        {"entities as the characters they stand for", "<b> a&b", {"toolbar.html|工具栏"}},
        {"blanks and line breaks as one blank", "权限 设置", {"rights.html|权限"}},
        {"typed blanks around the words", "  按钮 ", {"toolbar.html|工具栏"}},
        {"not the tags", "table", {}},
        {"not a tag's name", "td", {}},
        {"not an attribute", "cmd", {}},
        {"not the style", "color", {}},
        {"not the title", "目录", {}},
        {"not a comment", "秘密", {}},
        {"no such text", "不存在的字", {}},
        {"an empty text", "", {}},
        {"a blank text", "   ", {}},
    };
    // Each failure is labelled with the description of its case.
    for (const Case& c : cases)
        EXPECT_EQ(Files(helppages::SearchPages(folder, QString::fromUtf8(c.text))), c.found) << c.what;

    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(helppages::SearchPages(folder + QStringLiteral("/nothing"), QStringLiteral("备份")).empty());
}

TEST(HelpSearch, FindsWhatTheProgramsOwnPagesSay)
{
    const QString folder = testenv::NewFolder(QStringLiteral("searchown"));
    // Searches the pages the program writes itself; without them the expectations below would say
    // nothing, so the test stops here.
    ASSERT_TRUE(helppages::WritePages(folder));
    EXPECT_EQ(Files(helppages::SearchPages(folder, QStringLiteral("费用设置"))), (Found{"index.html|目录", "rights.html|权限"}));
    EXPECT_EQ(Files(helppages::SearchPages(folder, QStringLiteral("分隔线"))), Found{"toolbar.html|工具栏"});
    // Mixed case is matched, as in the "ignoring case" case above.
    EXPECT_EQ(Files(helppages::SearchPages(folder, QStringLiteral("SHIFT+f12"))), Found{"index.html|目录"});
    // A caption and its link read as one: "同菜单命令“备份数据”".
    EXPECT_EQ(Files(helppages::SearchPages(folder, QStringLiteral("菜单命令“备份数据”"))), Found{"toolbar.html|工具栏"});
    EXPECT_EQ(Files(helppages::SearchPages(folder, QStringLiteral("mnuBackUp"))), Found{});
}

TEST(HelpLinks, OnlyPagesOfTheHelpFolderAreFollowed)
{
    // The help folder sits inside the root with outside.html beside it, so links can aim just past
    // the folder's edge.
    const QString root = testenv::NewFolder(QStringLiteral("links"));
    const QString help = root + QStringLiteral("/help");
    for (const char* page : {"/help/index.html", "/help/toolbar.html", "/help/sub/page.html", "/outside.html", "/help/pic.png"})
        Write(root + QString::fromLatin1(page), QStringLiteral("<p>x</p>"));
    // A symbolic link inside the help folder whose target lies outside it; its refused case below
    // shows that the target, not where the link sits, decides.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside.html"), help + QStringLiteral("/away.html")));
    const QString index = help + QStringLiteral("/index.html");
    const QString sub = help + QStringLiteral("/sub/page.html");
    using K = helppages::LinkTarget;

    // An empty file means the target must carry no file; the fragment is compared only for targets
    // that are not refused.
    struct Case {
        const char* what;
        QString page;
        QUrl link;
        K::Kind kind;
        QString file;      // relative to the root
        QString fragment;
    };
    // A missing page inside the folder is Missing with its path, while a missing page outside is
    // Refused, so the folder is checked before existence; an anchor on this page carries no file.
    const Case cases[] = {
        {"a page beside", index, QUrl(QStringLiteral("toolbar.html")), K::Page, "help/toolbar.html", ""},
        {"a place on a page beside", index, QUrl(QStringLiteral("toolbar.html#mnuBackUp")), K::Page, "help/toolbar.html", "mnuBackUp"},
        {"a place on this page", index, QUrl(QStringLiteral("#mnuBackUp")), K::Anchor, "", "mnuBackUp"},
        {"as the browser resolves it", index, QUrl::fromLocalFile(help + QStringLiteral("/toolbar.html")), K::Page, "help/toolbar.html", ""},
        {"a page in a folder below", index, QUrl(QStringLiteral("sub/page.html")), K::Page, "help/sub/page.html", ""},
        {"up to the help folder from below", sub, QUrl(QStringLiteral("../index.html")), K::Page, "help/index.html", ""},
        {"down and up again", index, QUrl(QStringLiteral("sub/../toolbar.html")), K::Page, "help/toolbar.html", ""},
        {"a missing page", index, QUrl(QStringLiteral("gone.html")), K::Missing, "help/gone.html", ""},
        {"out of the folder", index, QUrl(QStringLiteral("../outside.html")), K::Refused, "", ""},
        {"out of the folder, resolved", index, QUrl::fromLocalFile(root + QStringLiteral("/outside.html")), K::Refused, "", ""},
        {"a missing page out of the folder", index, QUrl(QStringLiteral("../gone.html")), K::Refused, "", ""},
        {"a symbolic link out of the folder", index, QUrl(QStringLiteral("away.html")), K::Refused, "", ""},
        {"an absolute path", index, QUrl(QStringLiteral("/etc/hostname")), K::Refused, "", ""},
        {"not a page", index, QUrl(QStringLiteral("pic.png")), K::Refused, "", ""},
        {"the web", index, QUrl(QStringLiteral("http://example.com/index.html")), K::Refused, "", ""},
        {"mail", index, QUrl(QStringLiteral("mailto:office@example.com")), K::Refused, "", ""},
        {"nothing", index, QUrl(), K::Refused, "", ""},
    };
    for (const Case& c : cases) {
        const helppages::LinkTarget t = helppages::ResolveLink(help, c.page, c.link);
        EXPECT_EQ(t.kind, c.kind) << c.what;
        // An empty expected file becomes a null QString, and null and empty both turn into an
        // empty std::string, so the target's file must then be empty.
        EXPECT_EQ(t.file.toStdString(), (c.file.isEmpty() ? QString() : root + QLatin1Char('/') + c.file).toStdString()) << c.what;
        if (c.kind != K::Refused) {
            EXPECT_EQ(t.fragment.toStdString(), c.fragment.toStdString()) << c.what;
        }
    }
}
