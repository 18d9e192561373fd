/*
 * Opens the subscriber query modally and builds its boxes: the base frame's period doubles as the
 * opening-date frame, and a keyword frame shares its cell. The check box chooses which of the two
 * is shown, and Choice copies every box into a UserFindChoice for UserFindList.
 */
#include "queries/fDlgUserFind.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/common/MainWindow.h"
#include "queries/QueryForm.h"

void fDlgUserFind::Open(bool tv)
{
    fDlgUserFind dialog(MainWindow());
    dialog.bDs = tv;
    dialog.Form_Load();
    dialog.exec();
}

fDlgUserFind::fDlgUserFind(QWidget* owner)
    : fDlgUserQueryFrame(owner, QStringLiteral("用户查询"), QStringLiteral("开户日期为"), true)
{
    setObjectName(QStringLiteral("fDlgUserFind"));
    // The opening-date frame is the base class's period frame under a second name, not a new
    // widget.
    FraKaiHuShiJian = FraPeriod;
    FraKaiHuShiJian->setObjectName(QStringLiteral("FraKaiHuShiJian"));

    FraYongHuZiLiao = new QGroupBox(QStringLiteral("用户资料"), this);
    FraYongHuZiLiao->setObjectName(QStringLiteral("FraYongHuZiLiao"));
    const auto text = [this](const char* name) {
        auto* t = new QLineEdit(FraYongHuZiLiao);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    txtMingCheng = text("txtMingCheng");
    txtOldName = text("txtOldName");
    txtBeiZhu = text("txtBeiZhu");
    auto* form = new QFormLayout(FraYongHuZiLiao);
    form->addRow(QStringLiteral("用户名称："), txtMingCheng);
    form->addRow(QStringLiteral("原用户名："), txtOldName);
    form->addRow(QStringLiteral("备注关键字："), txtBeiZhu);
    // The keyword frame goes into cell 0,0 of the shared place.
    m_place->addWidget(FraYongHuZiLiao, 0, 0);

    // The two frames share one place and one size: switching between them
    // does not move the check box.
    for (QWidget* frame : {static_cast<QWidget*>(FraKaiHuShiJian), static_cast<QWidget*>(FraYongHuZiLiao)}) {
        QSizePolicy policy = frame->sizePolicy();
        // Keeping the size while hidden lets the hidden frame still hold its room.
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
    }

    cekKaiHuShiJian = new QCheckBox(QStringLiteral("按用户开户日期查询"), this);
    cekKaiHuShiJian->setObjectName(QStringLiteral("cekKaiHuShiJian"));
    m_place->addWidget(cekKaiHuShiJian, 1, 0);
    connect(cekKaiHuShiJian, &QCheckBox::clicked, this, [this] { cekKaiHuShiJian_Click(); });
    // Run once at construction so the shown frame matches the box, which starts clear: the
    // keywords are shown.
    cekKaiHuShiJian_Click();
}

void fDlgUserFind::cekKaiHuShiJian_Click()
{
    const bool byDate = cekKaiHuShiJian->isChecked();
    FraKaiHuShiJian->setVisible(byDate);
    FraYongHuZiLiao->setVisible(!byDate);
}

queries::UserFindChoice fDlgUserFind::Choice() const
{
    // Both the period and the keywords are copied whatever the check box shows; UserFindList
    // decides from byOpening which of them counts.
    return queries::UserFindChoice{bDs,
                                   cekKaiHuShiJian->isChecked(),
                                   Days(),
                                   txtMingCheng->text(),
                                   txtOldName->text(),
                                   txtBeiZhu->text(),
                                   Frame1->Taken()};
}

queries::SubscriberList fDlgUserFind::Chosen() const
{
    return queries::UserFindList(Choice());
}
