/*
 * Builds the formula dialog. Clicking a value code or an operator appends its first character to
 * the formula box. Test evaluates the formula on the fixed sample values and reports whether it
 * came out above 0. OK hands the formula back through Exresstion only when it is empty or tests
 * above 0. The caller sets bYHE and fills Lst before showing; bYHE chooses the discount or the
 * late-fee formula for every trial.
 */
#include "business/fMoneyMode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/basMoneyCalc.h"
#include "widgets/cMsg.h"

namespace {
const QString kCorrect = QStringLiteral("测试表达式结果正确!");
const QString kIncorrect = QStringLiteral("表达式结果不正确!");

QPushButton* Button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // No button becomes default on focus, so Enter goes to the one made default below, OK.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

double TestFormula(bool bYHE, const QString& formula)
{
    // Goes through the reporting forms, so a refused formula shows its error to the administrator
    // and then counts as 0.
    return bYHE ? basMoney::CalcYouHuiE(kTestJ, formula) : basMoney::CalcZhiNaJin(kTestQ, kTestD, formula);
}

fMoneyMode::fMoneyMode(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fMoneyMode"));
    setWindowTitle(QStringLiteral("金额表达式生成"));

    txtMoney = new QLineEdit(this);
    txtMoney->setObjectName(QStringLiteral("txtMoney"));
    auto* lblMoney = new QLabel(QStringLiteral("表达式:"), this);
    lblMoney->setBuddy(txtMoney);

    fraElements = new QGroupBox(QStringLiteral("表达式元素"), this);
    Lst = new QListWidget(fraElements);
    Lst->setObjectName(QStringLiteral("Lst"));
    LstF = new QListWidget(fraElements);
    LstF->setObjectName(QStringLiteral("LstF"));
    // Each entry begins with the operator itself; Append copies only that first character, so "^
    // 乘方" adds "^".
    LstF->addItems({QStringLiteral("* 乘"), QStringLiteral("/ 除"), QStringLiteral("+ 加"), QStringLiteral("- 减"),
                    QStringLiteral("^ 乘方"), QStringLiteral("( 左括"), QStringLiteral(") 右括")});
    auto* elements = new QGridLayout(fraElements);
    elements->addWidget(new QLabel(QStringLiteral("取值:"), fraElements), 0, 0);
    elements->addWidget(new QLabel(QStringLiteral("操作符:"), fraElements), 0, 1);
    elements->addWidget(Lst, 1, 0);
    elements->addWidget(LstF, 1, 1);

    lblNote = new QLabel(QStringLiteral("说明: 表达式由数字及操作符和取值组成。其中，取值用代号代替。例：滞纳金表达式"
                                        "\"Q*D*0.001\""
                                        "表示滞纳金=欠费额乘于天数乘以千分之一。即欠费一天扣欠费额的千分之一罚金。"),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);

    cmdTest = Button(this, "测试 &T", "cmdTest");
    cmdOk = Button(this, "确定 &O", "cmdOk");
    cmdOk->setDefault(true);
    cmdCancel = Button(this, "取消 &C", "cmdCancel");
    cmdHelp = Button(this, "帮助 &H", "cmdHelp");

    auto* left = new QVBoxLayout;
    auto* formula = new QHBoxLayout;
    formula->addWidget(lblMoney);
    formula->addWidget(txtMoney, 1);
    left->addLayout(formula);
    left->addWidget(fraElements, 1);
    left->addWidget(lblNote);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdTest, cmdOk, cmdCancel, cmdHelp})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    resize(480, 330);

    // The clicked item is not passed on: Append reads the list's current item instead.
    connect(Lst, &QListWidget::itemClicked, this, [this] { Lst_Click(); });
    connect(LstF, &QListWidget::itemClicked, this, [this] { LstF_Click(); });
    connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, &fMoneyMode::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fMoneyMode::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &fMoneyMode::cmdHelp_Click);
}

void fMoneyMode::Append(QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    if (!item || item->text().isEmpty())
        return;
    // Text is appended at the end, not at the cursor, and nothing separates it from what is
    // already there.
    txtMoney->setText(txtMoney->text() + item->text().at(0));
}

void fMoneyMode::Lst_Click()
{
    Append(Lst);
}

void fMoneyMode::LstF_Click()
{
    Append(LstF);
}

bool fMoneyMode::cmdTest_Click()
{
    // A result of exactly 0 counts as incorrect, like an error, which has already shown its own
    // message.
    if (TestFormula(bYHE, txtMoney->text()) > 0) {
        objMsg()->DisplayAlert(this, kCorrect, 3000, sndInfo);
        return true;
    }
    objMsg()->DisplayAlert(this, kIncorrect, 3000, sndWarning);
    return false;
}

void fMoneyMode::cmdOk_Click()
{
    const QString formula = txtMoney->text();
    // The formula is evaluated again here even if Test already passed, so an error message may
    // show a second time.
    if (!formula.isEmpty() && !(TestFormula(bYHE, formula) > 0)) {
        objMsg()->DisplayAlert(this, kIncorrect, 3000, sndWarning);
        return;
    }
    // Exresstion is set only on acceptance, so after Cancel it keeps whatever the caller left in
    // it.
    Exresstion = formula;
    accept();
}

void fMoneyMode::cmdCancel_Click()
{
    reject();
}

void fMoneyMode::cmdHelp_Click() {}
