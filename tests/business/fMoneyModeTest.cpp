// The formula builder: what its lists put into the formula, what its trial
// tells the administrator, and which formulas it hands back.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fMoneyMode.h"
#include "support/Notices.h"
#include "widgets/cMsg.h"

using testenv::Notices;

namespace {

const QString kCorrect = QStringLiteral("测试表达式结果正确!");
const QString kIncorrect = QStringLiteral("表达式结果不正确!");

QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
}

// The builder as the late-fee editor opens it, on screen.
std::unique_ptr<fMoneyMode> LateFeeBuilder()
{
    auto b = std::make_unique<fMoneyMode>();
    b->Lst->addItems({QStringLiteral("D 欠费天数"), QStringLiteral("Q 欠费额")});
    b->bYHE = false;
    b->show();
    return b;
}

}  // namespace

TEST(MoneyMode, WindowTexts)
{
    fMoneyMode b;
    EXPECT_EQ(b.windowTitle(), QStringLiteral("金额表达式生成"));
    EXPECT_EQ(Items(b.LstF), QStringList({"* 乘", "/ 除", "+ 加", "- 减", "^ 乘方", "( 左括", ") 右括"}));
    EXPECT_EQ(b.Lst->count(), 0);
    EXPECT_TRUE(b.txtMoney->text().isEmpty());
    EXPECT_EQ(b.fraElements->title(), QStringLiteral("表达式元素"));
    EXPECT_EQ(b.cmdTest->text(), QStringLiteral("测试 &T"));
    EXPECT_EQ(b.cmdOk->text(), QStringLiteral("确定 &O"));
    EXPECT_TRUE(b.cmdOk->isDefault());
    EXPECT_EQ(b.cmdCancel->text(), QStringLiteral("取消 &C"));
    EXPECT_EQ(b.cmdHelp->text(), QStringLiteral("帮助 &H"));
    EXPECT_EQ(b.lblNote->text(),
              QStringLiteral("说明: 表达式由数字及操作符和取值组成。其中，取值用代号代替。例：滞纳金表达式\"Q*D*0.001\""
                             "表示滞纳金=欠费额乘于天数乘以千分之一。即欠费一天扣欠费额的千分之一罚金。"));
    QStringList labels;
    for (const QLabel* l : b.findChildren<QLabel*>())
        labels << l->text();
    for (const char* label : {"表达式:", "取值:", "操作符:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << label;
}

TEST(MoneyMode, ClicksAppendTheLetterOrOperator)
{
    auto b = LateFeeBuilder();
    ClickItem(b->Lst, QStringLiteral("Q 欠费额"));
    ClickItem(b->LstF, QStringLiteral("* 乘"));
    ClickItem(b->Lst, QStringLiteral("D 欠费天数"));
    ClickItem(b->LstF, QStringLiteral("* 乘"));
    EXPECT_EQ(b->txtMoney->text(), QStringLiteral("Q*D*"));
    // Numbers are typed; the next click goes on at the end, even onto the
    // item clicked last.
    QTest::keyClicks(b->txtMoney, QStringLiteral("0.001"));
    ClickItem(b->LstF, QStringLiteral("* 乘"));
    ClickItem(b->LstF, QStringLiteral("* 乘"));
    EXPECT_EQ(b->txtMoney->text(), QStringLiteral("Q*D*0.001**"));

    b->txtMoney->clear();
    for (int i = 0; i < b->LstF->count(); ++i)
        ClickItem(b->LstF, b->LstF->item(i)->text());
    EXPECT_EQ(b->txtMoney->text(), QStringLiteral("*/+-^()"));
}

// An empty formula needs no trial: OK hands it back (the editor's box is
// cleared with it). Cancel and Escape hand nothing back.
TEST(MoneyMode, EmptyFormulaAndCancel)
{
    {
        Notices notices;
        auto b = LateFeeBuilder();
        b->cmdOk->click();
        EXPECT_EQ(b->result(), QDialog::Accepted);
        EXPECT_FALSE(b->isVisible());
        EXPECT_TRUE(b->Exresstion.isEmpty());
        EXPECT_TRUE(notices.list.empty());
    }
    {
        // Tried, an empty formula is 0: not a usable formula.
        Notices notices;
        auto b = LateFeeBuilder();
        b->cmdTest->click();
        EXPECT_TRUE(notices.Has(kIncorrect, sndWarning));
    }
    for (bool escape : {false, true}) {
        auto b = LateFeeBuilder();
        b->txtMoney->setText(QStringLiteral("Q*D*0.001"));
        if (escape)
            QTest::keyClick(b.get(), Qt::Key_Escape);
        else
            b->cmdCancel->click();
        EXPECT_EQ(b->result(), QDialog::Rejected) << escape;
        EXPECT_FALSE(b->isVisible()) << escape;
        EXPECT_TRUE(b->Exresstion.isEmpty()) << escape;
    }
}

// The trial on the sample values (Q 1000000000, D 360, J 100000000): above 0
// is a usable formula; 0, below 0 and an error are not, and OK refuses them.
TEST(MoneyModeWithEvaluator, TrialAndOk)
{
    struct Case {
        const char* name;
        bool bYHE;
        const char* formula;
        bool correct;
        bool reportsError;   // the evaluator's error comes first
    };
    const Case cases[] = {
        {"late fee", false, "Q*D*0.001", true, false},
        {"lower case", false, "q*d*0.001", true, false},
        {"days only", false, "D/36", true, false},
        {"zero", false, "0", false, false},
        {"Q-Q", false, "Q-Q", false, false},
        {"D-360", false, "D-360", false, false},
        {"negative", false, "-Q", false, false},
        {"beyond money", false, "Q*Q*Q", false, true},
        {"J in a late fee", false, "J*0.1", false, true},
        {"digit before letter", false, "2Q", false, true},
        {"unbalanced", false, "(Q*D", false, true},
        {"discount", true, "J*0.05", true, false},
        {"Q in a discount", true, "Q*0.05", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString formula = QString::fromLatin1(c.formula);
        fMoneyMode b;
        b.bYHE = c.bYHE;
        b.show();
        b.txtMoney->setText(formula);

        Notices notices;
        b.cmdTest->click();
        std::vector<testenv::Notice> shown = notices.Take();
        ASSERT_EQ(shown.size(), c.reportsError ? 2u : 1u);
        if (c.reportsError)
            EXPECT_EQ(shown[0].sound, sndWarning);
        EXPECT_EQ(shown.back().text, c.correct ? kCorrect : kIncorrect);
        EXPECT_EQ(shown.back().sound, c.correct ? sndInfo : sndWarning);

        notices.Restart();
        b.cmdOk->click();
        if (c.correct) {
            EXPECT_EQ(b.result(), QDialog::Accepted);
            EXPECT_FALSE(b.isVisible());
            EXPECT_EQ(b.Exresstion, formula);
            EXPECT_TRUE(notices.list.empty());
        } else {
            EXPECT_TRUE(b.isVisible());
            EXPECT_TRUE(b.Exresstion.isEmpty());
            EXPECT_TRUE(notices.Has(kIncorrect, sndWarning));
        }
    }
    // The sample late fee of the example formula.
    EXPECT_EQ(TestFormula(false, QStringLiteral("Q*D*0.001")), 360000000.0);
    EXPECT_EQ(TestFormula(true, QStringLiteral("J")), kTestJ);
}
