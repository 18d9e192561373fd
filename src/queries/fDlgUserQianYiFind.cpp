/*
 * Runs the relocation query on the shared query frame. Open makes a fresh modal dialog and sets
 * the line of business before Form_Load, so that the advanced lists load for it. OK's Chosen then
 * packs the period, the check box and the advanced options into a QianYiChoice for QianYiList.
 */
#include "queries/fDlgUserQianYiFind.h"

#include <QCheckBox>
#include <QGridLayout>

#include "core/common/MainWindow.h"
#include "queries/QueryForm.h"

void fDlgUserQianYiFind::Open(bool tv)
{
    fDlgUserQianYiFind dialog(MainWindow());
    dialog.bDsBaoTing = tv;
    dialog.Form_Load();
    dialog.exec();
}

fDlgUserQianYiFind::fDlgUserQianYiFind(QWidget* owner)
    : fDlgUserQueryFrame(owner, QStringLiteral("电视迁移用户查询"), QStringLiteral("办理迁移的时间"), true)
{
    setObjectName(QStringLiteral("fDlgUserQianYiFind"));
    cekQianQi = new QCheckBox(QStringLiteral("找出最后办理业务为拆迁的用户"), this);
    cekQianQi->setObjectName(QStringLiteral("cekQianQi"));
    cekQianQi->setChecked(true);
    // Row 1 of m_place, under the period frame in row 0.
    m_place->addWidget(cekQianQi, 1, 0);
}

queries::QianYiChoice fDlgUserQianYiFind::Choice() const
{
    return queries::QianYiChoice{bDsBaoTing, Days(), cekQianQi->isChecked(), Frame1->Taken()};
}

queries::SubscriberList fDlgUserQianYiFind::Chosen() const
{
    return queries::QianYiList(Choice());
}
