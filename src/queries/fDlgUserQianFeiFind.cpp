/*
 * Opens the arrears query modally, with a single end picker instead of a period, and hands its
 * choice to QianFeiList.
 */
#include "queries/fDlgUserQianFeiFind.h"

#include "core/common/MainWindow.h"
#include "queries/QueryForm.h"

void fDlgUserQianFeiFind::Open(bool tv)
{
    fDlgUserQianFeiFind dialog(MainWindow());
    dialog.bDsQianFei = tv;
    dialog.Form_Load();
    dialog.exec();
}

// One end picker, shown with its time of day; the presets set the end.
fDlgUserQianFeiFind::fDlgUserQianFeiFind(QWidget* owner)
    : fDlgUserQueryFrame(owner, QStringLiteral("未停用户欠费查询"), QStringLiteral("服务期限超出"), false,
                         QStringLiteral("服务期限超出:"))
{
    setObjectName(QStringLiteral("fDlgUserQianFeiFind"));
}

queries::QianFeiChoice fDlgUserQianFeiFind::Choice() const
{
    // Only the end of the period boxes is used; QianFeiList ignores its time of day.
    return queries::QianFeiChoice{bDsQianFei, Days().end, Frame1->Taken()};
}

queries::SubscriberList fDlgUserQianFeiFind::Chosen() const
{
    return queries::QianFeiList(Choice());
}
