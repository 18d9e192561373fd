#pragma once
// Filling a list view from a recordset in one pass, without pages (the
// business window's charge history and other short lists).
class ListView;
namespace dao {
class Recordset;
}

// Clears the list's columns and rows; with no records answers False (the list
// stays without columns). Otherwise one column per field not hidden by
// bHideCol (field 0 always shown), one row per record, values as their texts
// ("性别" 女/男, "报停状态" 已停/未停, other Booleans 是/否, Null empty), the
// main window's progress bar advancing; answers True.
bool FillLvwFromRs(dao::Recordset& rs, ListView* lvw);
