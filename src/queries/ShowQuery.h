#pragma once
// The one way the program shows the result of a SELECT: the query dialogs,
// the main window's view and statistics menus, the business window and the
// initial-entry window all come here.
#include <QString>
#include <QVariantList>

// Lists the result of sSql in the result list window (fPView) under sTitle,
// with the subtotal settings iListSUM, iListSum1 and iListSum2 (see
// fPView). An operator without the right 业务查询 gets the refusal notice and
// nothing else. Otherwise the statement is opened (a paged recordset: a
// result of millions of rows costs its count and the first page), every
// field is shown again (the window's bHideCol), and the one window, made
// when it is not standing, lists the first page with the count in its
// caption. A statement
// that cannot be opened is reported through ShowErr and leaves the window as
// it was. It runs as a query the person started (core/common/QueryRun.h): it
// can be cancelled, stops at the time limit and gives way to other seats'
// writes; a stopped one lists nothing. Values in the statement are bound: `params` holds them, in the order
// of the statement's placeholders.
// Answers the record count of what was listed, or -1 when nothing was
// listed (the right refused, or the statement failed).
int ShowQuery(const QString& sSql, const QString& sTitle, int iListSUM, int iListSum1, int iListSum2,
               const QVariantList& params = {});
