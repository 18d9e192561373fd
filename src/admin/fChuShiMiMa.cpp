/*
 * A modal dialog that asks for a new operator's initial password twice and hands it back only when
 * both boxes hold the same non-empty text. Ask builds the dialog, runs it and copies the password
 * out on OK, while cmdOk_Click decides whether OK closes it.
 */
#include "admin/fChuShiMiMa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both boxes hide what is typed, take at most 64 characters and are wide enough for about 24
// digits; the name is shown as given.
fChuShiMiMa::fChuShiMiMa(QWidget* owner, const QString& name) : QDialog(owner)
{
    setObjectName(QStringLiteral("fChuShiMiMa"));
    setWindowTitle(QStringLiteral("初始密码"));
    lblName = new QLabel(QStringLiteral("请为新操作员'") + name + QStringLiteral("'设置初始密码:"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtConfirm = new QLineEdit(this);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    for (QLineEdit* box : {txtPassword, txtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(64);
        box->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
    }
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setStyleSheet(QStringLiteral("color: #ff0000;"));
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOk, &QPushButton::clicked, this, &fChuShiMiMa::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("密码:"), txtPassword);
    form->addRow(QStringLiteral("确认密码:"), txtConfirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblName);
    all->addLayout(form);
    all->addWidget(lblMsg);
    all->addLayout(buttons);
}

void fChuShiMiMa::cmdOk_Click()
{
    // Text is compared as typed, without trimming, so a single blank is accepted as a password.
    if (txtPassword->text().isEmpty()) {
        lblMsg->setText(QStringLiteral("密码不能为空!"));
        txtPassword->setFocus();
        return;
    }
    if (txtPassword->text() != txtConfirm->text()) {
        lblMsg->setText(QStringLiteral("两次输入的密码不一致,请重新输入!"));
        // Only the confirmation is cleared, so the first box keeps its text for the retry.
        txtConfirm->clear();
        txtConfirm->setFocus();
        return;
    }
    accept();
}

QString fChuShiMiMa::Password() const
{
    return txtPassword->text();
}

// Returns false when the dialog is cancelled or closed, and leaves `password` untouched then.
bool fChuShiMiMa::Ask(QWidget* owner, const QString& name, QString& password)
{
    fChuShiMiMa dialog(owner, name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = dialog.Password();
    return true;
}
