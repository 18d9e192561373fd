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
// objLvw.
void UseListMenu(ListView* lvw);

// The colour and font choices for the current list; a cancel, or no current
// list, changes nothing.
void SetListBackColor();
void SetListForeColor();
void SetListFont();

}  // namespace modFunctions
