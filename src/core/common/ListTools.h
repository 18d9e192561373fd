#pragma once
// The list pop-up menu's tools: every list window hands its list view here
// once (UseListMenu), and from then on a right click on the list makes it
// the current list objLvw and pops up the main window's list menu, whose
// items act on the current list through the procedures below.
class ListView;

namespace modFunctions {

// Makes `lvw` take part: a right click (or the list getting the focus) makes
// it objLvw; a right click then sets the menu's check marks (SyncListMenu)
// and pops the menu up at the pointer. A list that goes away stops being
// objLvw. Handing the same list over again changes nothing.
void UseListMenu(ListView* lvw);

// The colour and font choices for the current list; a cancel, or no current
// list, changes nothing.
void SetListBackColor();
void SetListForeColor();
void SetListFont();

// The current list's view: 0 large icons, 1 small icons, 2 list, 3 report.
// Nothing without a current list.
void SetListView(int view);

// The switches of the menu's three check-marked items, set on the current
// list (nothing without one).
enum class ListOption { MultiSelect, FullRowSelect, GridLines };
void SetListOption(ListOption option, bool on);

}  // namespace modFunctions
