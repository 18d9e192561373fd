#pragma once
// The main window's commands as one table: the menu bar's layout, each
// item's right and what it opens, the status-bar help texts and icons, and
// the toolbar. The main window builds its menus from it, the help pages are
// written from it, and the tests walk it. Plain data: no widgets.
#include <QString>

#include <span>
#include <vector>

namespace maincmd {

// What a command does when its right is granted.
enum class Opens {
    Menu,       // a submenu (or a menu of the bar): the entries whose parent it is
    Separator,  // a separator line
    Grid,       // the code-table grid editor, titled `window`
    Dialog,     // a modal window captioned `window`
    Window,     // a modeless window captioned `window` (brought forward when open)
    List,       // the result list titled `window`
    Tab,        // the business window on tab `tab`
    Arrange,    // arranges the child windows
    Help,       // the help window `window`
    Exit,       // closes the main window (after the exit question)
    ListTool,   // works on the list the pop-up menu was opened on
    Nothing,    // never offered: disabled, no command
};

struct Command {
    const char* parent;   // the control name of its menu; empty: a menu of the bar
    const char* name;     // the control name
    const char* caption;  // the caption ("-" for a separator)
    const char* keys;     // the shortcut as QKeySequence reads it, or null
    const char* right;    // the right the operator needs, or null
    const char* right2;   // a second right needed, or null
    Opens opens;
    const char* window;   // the caption of what opens (see Opens), or null
    int tab;              // Opens::Tab: the transaction number
    bool rightInWindow;   // the right is checked by the window it opens, not the menu
};

// Every entry of the menu bar and of the list pop-up menu, in menu order.
std::span<const Command> Commands();
// The entry of a control name; null when there is none.
const Command* Find(const QString& name);
// The entries of one menu (empty: the menus of the bar), in order.
std::vector<const Command*> Children(const QString& menu);

// The status-bar help text of an item (empty when it has none) and the key
// of its icon in the menu icons (empty: no icon).
QString HelpText(const QString& name);
QString IconKey(const QString& name);

// The toolbar, by button index 1 to 18; a null caption is a separator.
struct Button {
    int index;
    const char* caption;
    const char* tip;      // null: no tooltip
    const char* repeats = nullptr;  // the menu item whose command the button runs, or null
    // A button that repeats no item: what it does, and the caption of what
    // opens or the notice's text.
    Opens opens = Opens::Nothing;
    const char* window = nullptr;
};
std::span<const Button> Buttons();
const Button* FindButton(int index);

// A caption as the help pages name it: without its access key, whether
// written "(&X)" or "&X" ("备份数据(&B)" → "备份数据", "前景色 &F" → "前景色",
// "搜索帮助在(&S)..." → "搜索帮助在...").
QString PlainCaption(const QString& caption);

// The items that are never offered: disabled from the start, whatever the
// operator's rights (the broadband line and the other business).
bool NeverOffered(const Command& c);

}  // namespace maincmd
