/*
 * Opens the suspension query modally and turns its boxes into a StopChoice that BaoTingList turns
 * into the list.
 */
#include "queries/fDlgUserBaoTingFind.h"

#include "core/common/MainWindow.h"
#include "queries/QueryForm.h"

void fDlgUserBaoTingFind::Open(bool tv)
{
    fDlgUserBaoTingFind dialog(MainWindow());
    dialog.bDsBaoTing = tv;
    dialog.Form_Load();
    dialog.exec();
}

fDlgUserBaoTingFind::fDlgUserBaoTingFind(QWidget* owner)
    : fDlgUserQueryFrame(owner, QStringLiteral("报停用户查询"), QStringLiteral("办理报停的时间"), true)
{
    setObjectName(QStringLiteral("fDlgUserBaoTingFind"));
}

queries::StopChoice fDlgUserBaoTingFind::Choice() const
{
    // The boxes in the field order of StopChoice: line, period, advanced options.
    return queries::StopChoice{bDsBaoTing, Days(), Frame1->Taken()};
}

queries::SubscriberList fDlgUserBaoTingFind::Chosen() const
{
    return queries::BaoTingList(Choice());
}
