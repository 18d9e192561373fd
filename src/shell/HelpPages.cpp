/*
 * Builds the help pages as HTML strings from maincmd's command and button tables, and writes them
 * into a folder. Head and kTail wrap each page. MenuSection walks the menu tree depth first,
 * emitting a menu's table before the sections of its submenus. OpensText and RightsText produce
 * cells shared by the contents, toolbar and rights pages. Text from the tables passes through
 * Escape before Row inserts it, and Pages fixes the order in which WritePages saves the files.
 */
#include "shell/HelpPages.h"

#include <QDir>
#include <QSaveFile>

#include "shell/MainCommands.h"

namespace helppages {

namespace {

using maincmd::Command;
using maincmd::Opens;

QString U(const char* text)
{
    // Many Command and Button fields are nullptr when unset (keys, rights, window), and they
    // become a null QString here rather than being read.
    return text ? QString::fromUtf8(text) : QString();
}

QString Plain(const char* caption)
{
    // Drops the key-letter markers, so "设置(&S)" shows as "设置".
    return maincmd::PlainCaption(U(caption));
}

// The head, the title and the links to the other pages; Tail closes it.
QString Head(const QString& title)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n");
    h += QStringLiteral("<title>%1</title>\n").arg(Escape(title));
    h += QStringLiteral(
        "<style>\n"
        "body { font-family: \"Noto Sans CJK SC\", sans-serif; }\n"
        "table { border-collapse: collapse; margin-bottom: 12px; }\n"
        "th, td { border: 1px solid #999; padding: 3px 6px; text-align: left; vertical-align: top; }\n"
        "th { background: #e8eef6; }\n"
        "</style>\n</head>\n<body>\n");
    // The links are relative, so every page must sit in the same folder. This bar reaches three of
    // the four pages.
    h += QStringLiteral(
        "<p><a href=\"index.html\">目录</a> | <a href=\"toolbar.html\">工具栏</a> | "
        "<a href=\"rights.html\">权限</a></p>\n");
    h += QStringLiteral("<h1>%1</h1>\n").arg(Escape(title));
    return h;
}

const QString kTail = QStringLiteral("</body>\n</html>\n");
const QString kTable = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");

QString Row(const QStringList& cells, const QString& tag = QStringLiteral("td"))
{
    QString r = QStringLiteral("<tr>");
    // Cells go in unchanged, so callers escape their text first. The two-argument arg fills the
    // tag into both %1 places and the cell into %2 in one pass, so a cell holding "%1" is not
    // substituted again.
    for (const QString& c : cells)
        r += QStringLiteral("<%1>%2</%1>").arg(tag, c);
    return r + QStringLiteral("</tr>\n");
}

QString Link(const QString& href, const QString& text)
{
    // The href is escaped as well, so a quote in it cannot end the attribute.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(Escape(href), Escape(text));
}

// What a command opens, in one short phrase of its kind (already escaped).
QString OpensText(const Command& c)
{
    // The window name is escaped once here, and each phrase below embeds it directly.
    const QString w = Escape(U(c.window));
    if (c.opens == Opens::Menu) {
        // Links to the submenu's own section on the same page, whose heading MenuSection anchors
        // with the menu's name.
        const QString sub = QStringLiteral("子菜单「%1」").arg(Link(QStringLiteral("#") + U(c.name), Plain(c.caption)));
        // For mnuKuanDai this gives "子菜单「宽带业务」，不可用".
        return maincmd::NeverOffered(c) ? sub + QStringLiteral("，不可用") : sub;
    }
    // This catches every Opens::Nothing command before the switch, whatever its window field
    // holds.
    if (maincmd::NeverOffered(c))
        return QStringLiteral("不可用");
    switch (c.opens) {
    case Opens::Grid:
        return QStringLiteral("代码表「%1」").arg(w);
    case Opens::Dialog:
        return QStringLiteral("对话框「%1」").arg(w);
    case Opens::Window:
        return QStringLiteral("窗口「%1」").arg(w);
    case Opens::List:
        return QStringLiteral("结果列表「%1」").arg(w);
    case Opens::Tab:
        return QStringLiteral("业务窗口「%1」页").arg(w);
    case Opens::Arrange:
        return QStringLiteral("排列子窗口");
    case Opens::Help:
        return QStringLiteral("帮助窗口");
    case Opens::Exit:
        return QStringLiteral("退出系统");
    case Opens::ListTool:
        return QStringLiteral("当前列表");
    // Reached by Separator, and by any kind not listed above. The result is an empty cell.
    default:
        return QString();
    }
}

QString RightsText(const Command& c)
{
    QStringList rights;
    // Both right fields are read in order. mnuTjYouHui, for example, yields "优惠金设置、业务查询".
    for (const char* r : {c.right, c.right2})
        if (r)
            rights << Escape(U(r));
    if (rights.isEmpty())
        return QString();
    QString text = rights.join(QStringLiteral("、"));
    if (c.rightInWindow)
        text += QStringLiteral("（由打开的窗口检查）");
    return text;
}

// One menu's table, and after it the sections of its submenus.
QString MenuSection(const Command& menu, int level, const QString& heading)
{
    // The anchor is the menu's name and the heading level grows with depth. Top-level menus get
    // h2, and mnuDianShi's section, headed "业务 › 电视业务", gets h3.
    QString s = QStringLiteral("<h%1><a name=\"%2\">%3</a></h%1>\n").arg(level).arg(U(menu.name), Escape(heading));
    // Submenus are collected here and given their own sections after the closing table tag,
    // because a table cannot hold a section.
    std::vector<const Command*> subs;
    s += kTable;
    s += Row({QStringLiteral("命令"), QStringLiteral("快捷键"), QStringLiteral("说明"), QStringLiteral("权限"), QStringLiteral("打开")},
             QStringLiteral("th"));
    for (const Command* c : maincmd::Children(U(menu.name))) {
        // Separators shape the menu but carry nothing to document.
        if (c->opens == Opens::Separator)
            continue;
        if (c->opens == Opens::Menu) {
            subs.push_back(c);
            // A submenu's row has no anchor of its own; its section heading carries it.
            s += Row({Escape(Plain(c->caption)), QString(), QString(), QString(), OpensText(*c)});
            continue;
        }
        // Anchors named after the command let the toolbar and rights pages link "index.html#name".
        // The help text is trimmed because several dress texts begin with a blank.
        s += Row({QStringLiteral("<a name=\"%1\">%2</a>").arg(U(c->name), Escape(Plain(c->caption))), Escape(U(c->keys)),
                  Escape(maincmd::HelpText(U(c->name)).trimmed()), RightsText(*c), OpensText(*c)});
    }
    s += QStringLiteral("</table>\n");
    for (const Command* sub : subs)
        s += MenuSection(*sub, level + 1, Plain(menu.caption) + QStringLiteral(" › ") + Plain(sub->caption));
    return s;
}

QString IndexPage()
{
    QString p = Head(QStringLiteral("目录"));
    p += QStringLiteral(
        "<p>主窗口的菜单命令：每项的快捷键、状态栏说明、所需权限和它打开的窗口。"
        "工具栏按钮见“工具栏”，各权限对应的命令见“权限”，"
        "备份数据、从备份恢复数据和导入备份见“备份与恢复”。</p>\n");
    std::vector<std::pair<const Command*, QString>> menus;
    // Children of the empty name are the top-level menus in table order, the pop-up menu included.
    for (const Command* m : maincmd::Children(QString())) {
        // The list pop-up menu has an empty caption, so it gets a fixed name here instead of a
        // blank heading and link.
        const QString caption = m->caption[0] ? Plain(m->caption) : QStringLiteral("列表弹出菜单");
        menus.emplace_back(m, caption);
    }
    QStringList toc;
    for (const auto& [m, caption] : menus)
        toc << Link(QStringLiteral("#") + U(m->name), caption);
    p += QStringLiteral("<p>%1</p>\n").arg(toc.join(QStringLiteral(" | ")));
    for (const auto& [m, caption] : menus)
        p += MenuSection(*m, 2, caption);
    return p + kTail;
}

QString ToolbarPage()
{
    QString p = Head(QStringLiteral("工具栏"));
    p += QStringLiteral("<p>主窗口工具栏的按钮，按序号排列：标题、提示和按下时执行的命令。</p>\n");
    p += kTable;
    p += Row({QStringLiteral("序号"), QStringLiteral("标题"), QStringLiteral("提示"), QStringLiteral("执行")}, QStringLiteral("th"));
    for (const maincmd::Button& b : maincmd::Buttons()) {
        QString runs;
        // A button without a caption is a toolbar separator.
        if (!b.caption) {
            runs = QStringLiteral("分隔线");
        } else if (const Command* c = b.repeats ? maincmd::Find(U(b.repeats)) : nullptr) {
            runs = QStringLiteral("同菜单命令“%1”：%2")
                       .arg(Link(QStringLiteral("index.html#") + U(c->name), Plain(c->caption)), OpensText(*c));
        } else if (b.opens == Opens::Nothing) {
            // A Nothing button only shows its window text as a message, e.g. "该功能尚待扩展!" for button
            // 11.
            runs = QStringLiteral("提示“%1”").arg(Escape(U(b.window)));
        } else {
            // A throwaway command with an empty name, so NeverOffered sees only its kind. Button 2
            // gives "对话框「更换操作员」".
            Command own{"", "", "", nullptr, nullptr, nullptr, b.opens, b.window, 0, false};
            runs = OpensText(own);
        }
        // Trimming turns " 交接班 " into "交接班".
        p += Row({QString::number(b.index), Escape(U(b.caption).trimmed()), Escape(U(b.tip)), runs});
    }
    p += QStringLiteral("</table>\n");
    return p + kTail;
}

QString RightsPage()
{
    QString p = Head(QStringLiteral("权限"));
    p += QStringLiteral(
        "<p>操作员的权限级别须含有的权限，以及需要它的菜单命令。"
        "注明“由打开的窗口检查”的命令，菜单本身不检查，由它打开的窗口检查。</p>\n");
    // Rights are listed in the order they first appear in the table, each once, so "权限设置" from
    // mnuSetIn comes first.
    QStringList order;
    for (const Command& c : maincmd::Commands())
        for (const char* r : {c.right, c.right2})
            if (r && !order.contains(U(r)))
                order << U(r);
    p += kTable;
    p += Row({QStringLiteral("权限"), QStringLiteral("命令")}, QStringLiteral("th"));
    for (const QString& right : order) {
        QStringList uses;
        for (const Command& c : maincmd::Commands()) {
            // An unset right becomes a null QString, which never equals a named right.
            if (U(c.right) != right && U(c.right2) != right)
                continue;
            const Command* menu = maincmd::Find(U(c.parent));
            QString use = Link(QStringLiteral("index.html#") + U(c.name), Plain(c.caption));
            // The parent's caption is added unless it is empty, as the pop-up menu's is. For a
            // top-level entry Find returns nullptr.
            if (menu && menu->caption[0])
                use += QStringLiteral("（%1）").arg(Escape(Plain(menu->caption)));
            if (c.rightInWindow)
                use += QStringLiteral("，由打开的窗口检查");
            uses << use;
        }
        p += Row({Escape(right), uses.join(QStringLiteral("<br>\n"))});
    }
    p += QStringLiteral("</table>\n");
    return p + kTail;
}

// Backing the data up, restoring it and importing a backup: the login's
// options are where a new office least expects the restore, so it is told
// step by step.
QString BackupPage()
{
    // One string whose %1 to %4 are filled in a single multi-argument arg call with links into the
    // contents page.
    QString p = Head(QStringLiteral("备份与恢复"));
    p += QStringLiteral(
        "<h2><a name=\"backup\">备份数据</a></h2>\n"
        "<ol>\n"
        "<li>选择菜单 %1 → %2，在“数据备份”窗口中选定存放备份的目录，按“确定”。</li>\n"
        "<li>该目录中写入压缩并加密的备份文件 tvdata.dat；程序目录中留下当天的副本（年月日.dat，如 261215.dat）。</li>\n"
        "<li>%3 的“系统退出时自动备份数据”选中时，每次退出系统也自动备份到所设的目录。</li>\n"
        "</ol>\n"
        "<p>备份文件不能存放在当前数据库所在的目录并同名，否则提示“当前账套数据与备份数据存放目录相同!”。</p>\n"
        "<h2><a name=\"restore\">从备份恢复数据</a></h2>\n"
        "<p>恢复在登录时进行，会用备份文件替换现有数据库，备份之后录入的数据将丢失。</p>\n"
        "<ol>\n"
        "<li>启动系统，在登录窗口选定操作员并输入密码。</li>\n"
        "<li>按“确定”和“取消”下面的按钮“∨”，在显示出的“选择操作”中选定“从备份数据中恢复数据；”，按“确定”。</li>\n"
        "<li>在“恢复数据”窗口中选定存放备份文件 tvdata.dat 的目录，找到文件后按“确定”。</li>\n"
        "<li>系统问“…/tvdata.Dat已存在，要替换吗？”（前面是当前数据库文件的路径）：按“是”用备份替换现有数据库，"
        "按“否”则现有数据库不变。其它联机的站点须先退出。</li>\n"
        "<li>无论是否替换，系统随后自动退出，请重新启动系统。</li>\n"
        "</ol>\n"
        "<h2><a name=\"import\">导入备份数据</a></h2>\n"
        "<p>菜单 %4（需要权限“权限设置”）用一个备份文件中的数据替换当前数据库中除系统参数外的全部数据（此前录入的现数据将被删除），"
        "已有的收费编号不会重复使用。导入成功后请退出系统重新登录。</p>\n")
             .arg(Link(QStringLiteral("index.html#mnuSetting"), QStringLiteral("设置")),
                  Link(QStringLiteral("index.html#mnuBackUp"), QStringLiteral("备份数据")),
                  Link(QStringLiteral("index.html#mnuSetOptions"), QStringLiteral("系统设置")),
                  Link(QStringLiteral("index.html#mnuSetIn"), QStringLiteral("设置 → 导入数据")));
    return p + kTail;
}

}  // namespace

QString Escape(const QString& text)
{
    // Replaces <, >, & and the double quote with entities, which is enough for both element text
    // and quoted attributes.
    return text.toHtmlEscaped();
}

std::vector<Page> Pages()
{
    // Each call regenerates the HTML from the tables, so the pages reflect the current table
    // contents.
    return {
        {QStringLiteral("index.html"), IndexPage()},
        {QStringLiteral("toolbar.html"), ToolbarPage()},
        {QStringLiteral("rights.html"), RightsPage()},
        {QStringLiteral("backup.html"), BackupPage()},
    };
}

bool WritePages(const QString& folder, QString* error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("无法建立文件夹 %1").arg(folder);
        return false;
    }
    for (const Page& page : Pages()) {
        // QSaveFile writes to a temporary file and replaces the target only on commit. A failed
        // page keeps its old content, but pages written before it stay new.
        QSaveFile file(QDir(folder).filePath(page.file));
        // The checks run in order, and the first one to fail stops the loop with its error text.
        if (!file.open(QIODevice::WriteOnly) || file.write(page.html.toUtf8()) < 0 || !file.commit()) {
            if (error)
                *error = QStringLiteral("无法写入 %1：%2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}

}  // namespace helppages
