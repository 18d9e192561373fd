/*
 * Builds the new-installation query on the shared query frame. It adds one checkbox in row 1,
 * column 0 of the frame's grid, and packs the table flag, the frame's Days(), the checkbox and
 * Frame1's Taken() into a XinZhangChoice, which queries::XinZhangList turns into the listed
 * subscribers.
 */
#include "queries/fDlgXinZhangFind.h"

#include <QCheckBox>
#include <QGridLayout>

#include "core/common/MainWindow.h"
#include "queries/QueryForm.h"

void fDlgXinZhangFind::Open(bool tv)
{
    fDlgXinZhangFind dialog(MainWindow());
    dialog.bDsBaoTing = tv;
    dialog.Form_Load();
    dialog.exec();
}

fDlgXinZhangFind::fDlgXinZhangFind(QWidget* owner)
    : fDlgUserQueryFrame(owner, QStringLiteral("新装用户查询"), QStringLiteral("新装的时间"), true)
{
    setObjectName(QStringLiteral("fDlgXinZhangFind"));
    cekXinZhuang = new QCheckBox(QStringLiteral("仅找出在此时间开户并无办理迁移等其它业务的用户。"), this);
    cekXinZhuang->setObjectName(QStringLiteral("cekXinZhuang"));
    cekXinZhuang->setChecked(true);
    m_place->addWidget(cekXinZhuang, 1, 0);
}

queries::XinZhangChoice fDlgXinZhangFind::Choice() const
{
    return queries::XinZhangChoice{bDsBaoTing, Days(), cekXinZhuang->isChecked(), Frame1->Taken()};
}

queries::SubscriberList fDlgXinZhangFind::Chosen() const
{
    return queries::XinZhangList(Choice());
}
