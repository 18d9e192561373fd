#pragma once
// Filling list views from recordsets, and the list tools the list windows
// share (the subtotal row, the check marks of the list pop-up menu).
#include <QList>
#include <QString>
#include <QVariant>

#include "core/common/ListText.h"
#include "platform/listexport/ColumnKind.h"

class ListView;
namespace dao {
class Field;
class Recordset;
}

// What a list column filled from `field` holds, for the export
// (platform::listexport::FieldKind of its type, name and kind).
platform::listexport::ColumnKind ColumnKindOf(const dao::Field& field);

// Filling a list view from a recordset in one pass, without pages (the
// business window's charge history and other short lists).
//
// Clears the list's columns and rows; with no records answers False (the list
// stays without columns). Otherwise one column per field not hidden by
// hideCol (index i = field i; field 0 always shown; none hidden when it is
// left out; each with its ColumnKindOf), one row per record, values as their texts
// ("性别" 女/男, "报停状态" 已停/未停, other Booleans 是/否, Null empty), the
// main window's progress bar advancing; answers True. A value that cannot be
// read leaves its cell empty and the filling goes on.
bool FillLvwFromRs(dao::Recordset& rs, ListView* lvw, const QList<bool>& hideCol = {});

// Appends the row "列表小计：" to a list that has rows: sub-item iSumCol holds
// the total of the leading numbers (vb::Val) of that sub-item's texts over
// every row already there (earlier subtotal rows included), each rounded to
// the fen and added in fen, formatted "0.00"; when iFrom is not 0,
// sub-items iFrom to iTo hold their totals likewise. A list without rows
// gets nothing. The row is marked as a subtotal row. A sum column outside the list's sub-items (iSumCol, or any
// of iFrom to iTo) throws AppError 380 before anything is added.
void AddListSubTotal(ListView* lvw, int iSumCol, int iFrom, int iTo);

// Sets the check marks of the list pop-up menu's items 多行选择, 整行选择 and
// 网格行 (actions named mnuMulicSel, mnuPopFullRow, mnuPopGrid) from the
// current list objLvw. Nothing without a frame, a menu or a current list.
void SyncListMenu();
