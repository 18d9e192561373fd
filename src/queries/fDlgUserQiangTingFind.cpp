/*
 * Runs the forced-stop query on the shared query frame. Open sets the line of business before
 * Form_Load, so the advanced lists load for it. OK's Chosen then packs the period and the advanced
 * options into a StopChoice for QiangTingList.
 */
#include "queries/fDlgUserQiangTingFind.h"

#include "core/common/MainWindow.h"
#include "queries/QueryForm.h"

void fDlgUserQiangTingFind::Open(bool tv)
{
    fDlgUserQiangTingFind dialog(MainWindow());
    dialog.bDsBaoTing = tv;
    dialog.Form_Load();
    dialog.exec();
}

fDlgUserQiangTingFind::fDlgUserQiangTingFind(QWidget* owner)
    : fDlgUserQueryFrame(owner, QStringLiteral("强停用户查询"), QStringLiteral("被强停的时间"), true)
{
    setObjectName(QStringLiteral("fDlgUserQiangTingFind"));
}

queries::StopChoice fDlgUserQiangTingFind::Choice() const
{
    return queries::StopChoice{bDsBaoTing, Days(), Frame1->Taken()};
}

queries::SubscriberList fDlgUserQiangTingFind::Chosen() const
{
    return queries::QiangTingList(Choice());
}
