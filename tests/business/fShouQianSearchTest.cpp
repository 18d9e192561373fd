// The discount-code window's subscriber box: a serial or a number is taken
// at once; a part of a name, else of a phone number, else of an address
// brings the picker; what the picker answers decides the subscriber.
#include "fShouQianTestSupport.h"

using shouqiantest::ShouQianWindow;

namespace {

// The added subscriber's name "8866超市" also matches 000001 by phone, which lets the tests see that
// a name match wins over a phone match.
class ShouQianSearch : public ShouQianWindow {
protected:
    void SetUp() override
    {
        ShouQianWindow::SetUp();
        // Its name also stands in 000001's phone number.
        AddSubscriber("000004", "A004", "8866超市", "0731-55550000", "人民路9号");
    }
    // New mode with `text` typed into the subscriber box.
    fShouQian* NewWith(const QString& text)
    {
        // In browse mode the first button starts a new code, and that puts the focus in the
        // subscriber box.
        fShouQian* w = Open();
        w->cmdOk->click();
        TypeChinese(w, text);
        return w;
    }
};

// The row index follows the order shown by Listed: in the address search, row 1 is 000003.
void Choose(fPayFind* picker, int row)
{
    picker->lst->setCurrentItem(picker->lst->topLevelItem(row));
}

}  // namespace

TEST_F(ShouQianSearch, NamePartListsTheNameMatchesOnlyAndTheChoiceIsSaved)
{
    // "8866" matches 000004 by name and 000001 by phone, but only the name match is listed.
    fShouQian* w = NewWith(QStringLiteral("8866"));
    QStringList listed;
    EXPECT_EQ(EnterWithPicker(w,
                              [&](fPayFind* p) {
                                  listed = Listed(p);
                                  EXPECT_EQ(p->iYeWu, 2);
                                  p->OKButton->click();
                              }),
              1);
    EXPECT_EQ(listed, QStringList{"000004"});
    EXPECT_EQ(w->txtEnter->text(), QStringLiteral("000004"));
    EXPECT_EQ(w->lblName->text(), QStringLiteral("8866超市"));
    EXPECT_EQ(w->lblAddress->text(), QStringLiteral("人民路9号"));
    EXPECT_TRUE(w->bFindUser);
    EXPECT_EQ(w->focusWidget(), w->txtEnter);

    w->txtYouHuiE->setText(QStringLiteral("30"));
    w->txtbeiZhu->setText(QStringLiteral("开业优惠"));
    // With the subscriber already found, Enter saves the code straight away.
    Key(w, Qt::Key_Return);
    EXPECT_EQ(Code("00008"), (QStringList{"000004", "30", "开业优惠", "张会计"}));
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(ShouQianSearch, CancelledPickerLeavesItsLastChoiceInTheBoxForTheNextPress)
{
    fShouQian* w = NewWith(QStringLiteral("人民路"));
    QStringList listed;
    EnterWithPicker(w, [&](fPayFind* p) {
        listed = Listed(p);
        Choose(p, 1);
        p->CancelButton->click();
    });
    EXPECT_EQ(listed, (QStringList{"000001", "000003", "000004"}));
    // The choice made before Cancel stays in the box, but as an unfound subscriber with empty
    // labels; the next Enter looks up 000003 by serial.
    EXPECT_EQ(w->txtEnter->text(), QStringLiteral("000003"));
    EXPECT_FALSE(w->bFindUser);
    EXPECT_EQ(w->lblName->text(), QString());
    EXPECT_EQ(w->lblAddress->text(), QString());
    EXPECT_EQ(w->focusWidget(), w->txtEnter);

    Key(w, Qt::Key_Return);
    EXPECT_TRUE(w->bFindUser);
    EXPECT_EQ(w->lblName->text(), QStringLiteral("王五"));
}

TEST_F(ShouQianSearch, TextsThatMatchNothingSayNothing)
{
    // "人民路" alone lists three subscribers, while "人民路%" lists none, so % and _ are taken as
    // literal text, not as wildcards.
    for (const QString& text : {QStringLiteral("无此人"), QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("人民路%")}) {
        SCOPED_TRACE(text.toStdString());
        fShouQian* w = NewWith(text);
        w->lblName->setText(QStringLiteral("旧"));
        EXPECT_EQ(EnterWithPicker(w, [](fPayFind* p) { p->OKButton->click(); }), 0);
        EXPECT_FALSE(w->bFindUser);
        EXPECT_EQ(w->lblName->text(), QString());
        EXPECT_EQ(w->focusWidget(), w->txtEnter);
        // The count is still 2, so no code was stored.
        EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui")"), 2);
        w->cmdCancel->click();
    }
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(ShouQianSearch, TheHundredthMatchIsFollowedByTheWarning)
{
    for (const int many : {99, 100}) {
        SCOPED_TRACE(many);
        // Clears the rows left by the previous pass so that pass 100 holds exactly 100 matches.
        Exec(R"(DELETE FROM "用户资料" WHERE "用户名称" LIKE '赵%')");
        {
            dao::Transaction tx(*wsMain);
            for (int i = 0; i < many; ++i)
                Exec(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称") VALUES (?,?,?))",
                     {QStringLiteral("1%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Z%1").arg(i),
                      QStringLiteral("赵%1").arg(i)});
            tx.Commit();
        }
        notices.Restart();
        fShouQian* w = NewWith(QStringLiteral("赵"));
        int rows = 0;
        EnterWithPicker(w, [&](fPayFind* p) {
            rows = p->lst->topLevelItemCount();
            p->OKButton->click();
        });
        EXPECT_EQ(rows, many);
        // All the rows are listed either way; the warning appears only when the count reaches 100.
        EXPECT_EQ(notices.Has(QStringLiteral("查找到的用户数量太多！已列出一部分！"), sndWarning), many == 100);
        EXPECT_EQ(w->txtEnter->text(), QStringLiteral("100000"));
        EXPECT_TRUE(w->bFindUser);
        // Leaves new mode so that the next pass starts clean.
        w->cmdCancel->click();
    }
}
