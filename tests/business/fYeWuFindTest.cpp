// Finding a subscriber in the business window and putting it on screen: the
// serial typed in full, the search order, the picker, the number box with
// district numbering, and what a load shows and adds.
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "fYeWuTestSupport.h"

#include <functional>
#include "support/ModalHand.h"
#include "widgets/ListView.h"

using namespace yewutest;

namespace {

// The picker as the cashier works it: the rows it offers, then a click on
// row `choose` (none: -1) and OK, or Cancel.
struct PickerHand {
    explicit PickerHand(int choose, bool ok) : hand([this, choose, ok](QWidget* modal) {
        auto* picker = qobject_cast<fPayFind*>(modal);
        if (!picker)
            return;
        ++shown;
        rows = picker->lst->topLevelItemCount();
        for (int i = 0; i < rows; ++i)
            serials << picker->lst->topLevelItem(i)->toolTip(0);
        QTimer::singleShot(0, picker, [picker, choose, ok] {
            if (choose >= 0) {
                QTreeWidgetItem* item = picker->lst->topLevelItem(choose);
                picker->lst->scrollToItem(item);
                QTest::mouseClick(picker->lst->viewport(), Qt::LeftButton, {},
                                  picker->lst->visualItemRect(item).center());
            }
            (ok ? picker->OKButton : picker->CancelButton)->click();
        });
    }) {}
    int shown = 0;
    int rows = 0;
    QStringList serials;
    testenv::ModalHand hand;
};

}  // namespace

TEST_F(YeWuWindow, ASerialTypedInFullLoadsAtItsSixthCharacter)
{
    AddSubscriber(QStringLiteral("000123"), QStringLiteral("A0010001"), QStringLiteral("张三"), QStringLiteral("5550001"),
                  QStringLiteral("城东路1号"));
    AddTv(QStringLiteral("000123"), QStringLiteral("普通"), 1, 1);
    AddCharge(QStringLiteral("A0010001"), QStringLiteral("2023-05-02"), 240);
    AddCharge(QStringLiteral("A0010001"), QStringLiteral("2024-02-03"), 60);
    fYeWu* w = Open(2);

    Type(w->txtLiuShuiHao, QStringLiteral("00012"));
    EXPECT_FALSE(w->YongHuLoaded());
    Type(w->txtLiuShuiHao, QStringLiteral("3"));
    ASSERT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("A0010001"));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    EXPECT_EQ(w->txtAddress->text(), QStringLiteral("城东路1号"));
    EXPECT_EQ(w->Values().oldAddress, QStringLiteral("城东路1号"));
    EXPECT_EQ(w->txtDianHua->text(), QStringLiteral("5550001"));
    EXPECT_EQ(w->txtShenFenZheng->text(), QString());   // Null
    EXPECT_EQ(w->cboQiYi->currentText(), QStringLiteral("城东"));
    EXPECT_EQ(w->lblkaihu->text(), QStringLiteral("2020-03-01"));
    EXPECT_EQ(w->lblYuanYongHu->text(), QStringLiteral("前户主"));
    EXPECT_EQ(w->cboDSJiBue->currentText(), QStringLiteral("普通"));
    EXPECT_EQ(w->txtDSzhongduan->text(), QStringLiteral("1"));
    EXPECT_EQ(w->dtpYWjiaofei->text(), QStringLiteral("2024-02-03"));
    EXPECT_EQ(w->dtpDSEnd->text(), QStringLiteral("2024-05-31"));
    EXPECT_EQ(w->lblShiGongDan->text(), QStringLiteral("77"));
    EXPECT_EQ(w->txtBeiZhu->text(), QStringLiteral("备注一"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    // The history, newest first, every field of the charge table.
    ASSERT_EQ(w->Lvw->topLevelItemCount(), 2);
    EXPECT_EQ(w->Lvw->columnCount(), 20);
    EXPECT_EQ(w->Lvw->topLevelItem(0)->text(13), QStringLiteral("60"));
    EXPECT_EQ(w->Lvw->topLevelItem(1)->text(13), QStringLiteral("240"));

    // Enter does not search again while a subscriber is loaded.
    Key(w->txtLiuShuiHao, Qt::Key_Return);
    EXPECT_TRUE(w->YongHuLoaded());
    // A seventh character drops the subscriber first.
    Type(w->txtLiuShuiHao, QStringLiteral("4"));
    EXPECT_FALSE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(w->txtBanHao->text(), QString());
    EXPECT_EQ(w->Lvw->topLevelItemCount(), 0);
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("0001234"));
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(YeWuWindow, TheSearchTriesSerialNumberThenTheFirstFieldWithAnyMatch)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("甲"), QStringLiteral("1391234"),
                  QStringLiteral("北街1号"));
    AddSubscriber(QStringLiteral("000002"), QStringLiteral("B0020001"), QStringLiteral("乙1391"), QStringLiteral("777"),
                  QStringLiteral("南街"));
    AddSubscriber(QStringLiteral("000003"), QStringLiteral("B0020002"), QStringLiteral("丙'子"), QStringLiteral("888"),
                  QStringLiteral("100%街"));
    AddSubscriber(QStringLiteral("000004"), QStringLiteral("B0020003"), QStringLiteral("丁"), QStringLiteral("999"),
                  QStringLiteral("1000街"));
    for (const char* s : {"000001", "000002", "000003", "000004"})
        AddTv(QString::fromLatin1(s), QStringLiteral("普通"), 1, 1);

    struct Case {
        const char* typed;
        const char* loaded;      // "" = nothing
        int pickerRows;          // 0 = no picker
    } cases[] = {
        {"000002", "000002", 0},        // a serial beats another subscriber's number
        {"B0020003", "000004", 0},      // the exact subscriber number
        {"b0020003", "000004", 0},      // as the database compares, without case
        {"1391", "000001", 1},          // the phone decides; the name 乙1391 is never looked at
        {"'", "000003", 1},             // a quote is a character
        {"%", "000003", 1},             // and so is a percent sign
        {"0%", "000003", 1},
        {"街", "*", 4},                 // the first row is chosen as the picker opens
        {"无此人", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fYeWu* w = Open(2);
        w->txtLiuShuiHao->clear();
        PickerHand picker(-1, true);
        // The search box takes the typed text; Enter searches.
        w->txtLiuShuiHao->setText(QString::fromUtf8(c.typed));
        Key(w->txtLiuShuiHao, Qt::Key_Return);
        EXPECT_EQ(picker.shown, c.pickerRows ? 1 : 0);
        EXPECT_EQ(picker.rows, c.pickerRows);
        EXPECT_EQ(w->YongHuLoaded(), *c.loaded != 0);
        const QString loaded = QString::fromLatin1(c.loaded);
        if (loaded == QStringLiteral("*"))
            EXPECT_EQ(w->txtLiuShuiHao->text(), picker.serials.value(0));
        else if (!loaded.isEmpty())
            EXPECT_EQ(w->txtLiuShuiHao->text(), loaded);
        else
            EXPECT_EQ(w->txtLiuShuiHao->text(), QString::fromUtf8(c.typed));
        Key(w->txtLiuShuiHao, Qt::Key_F9);
    }
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(YeWuWindow, ThePickerOffersAtMostAHundredAndCancelLoadsNothing)
{
    for (int i = 1; i <= 150; ++i) {
        const QString serial = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        AddSubscriber(serial, QStringLiteral("N%1").arg(i), QStringLiteral("王%1").arg(i), QString(),
                      QStringLiteral("幸福路%1号").arg(i));
        AddTv(serial, QStringLiteral("普通"), 1, 1);
    }
    const QString tooMany = QStringLiteral("查找到的用户数量太多！已列出一部分！");
    fYeWu* w = Open(3);

    {
        PickerHand picker(2, false);
        w->txtLiuShuiHao->setText(QStringLiteral("王"));
        Key(w->txtLiuShuiHao, Qt::Key_F3);
        EXPECT_EQ(picker.rows, 100);
        EXPECT_TRUE(notices.Has(tooMany, sndWarning));
        EXPECT_FALSE(w->YongHuLoaded());
        EXPECT_EQ(w->txtName->text(), QString());
    }
    {
        // Exactly 100: all of them, and the notice all the same.
        Exec(R"(DELETE FROM "用户资料" WHERE CAST("流水号" AS INTEGER) > 100)");
        notices.Restart();
        PickerHand picker(2, true);
        w->txtLiuShuiHao->setText(QStringLiteral("幸福路"));
        w->cmdOk->click();
        EXPECT_EQ(picker.rows, 100);
        EXPECT_TRUE(notices.Has(tooMany, sndWarning));
        EXPECT_TRUE(w->YongHuLoaded());
        EXPECT_EQ(w->txtLiuShuiHao->text(), picker.serials.value(2));
        EXPECT_EQ(w->txtName->text(), QStringLiteral("王%1").arg(picker.serials.value(2).toInt()));
    }
    {
        // One match still goes through the picker.
        Key(w->txtLiuShuiHao, Qt::Key_F9);
        PickerHand picker(-1, true);
        w->txtLiuShuiHao->setText(QStringLiteral("幸福路77号"));
        Key(w->txtLiuShuiHao, Qt::Key_Enter);
        EXPECT_EQ(picker.shown, 1);
        EXPECT_EQ(picker.rows, 1);
        EXPECT_EQ(w->txtName->text(), QStringLiteral("王77"));
    }
}

TEST_F(YeWuWindow, TheNumberBoxProposesTheDistrictsNextNumber)
{
    Exec(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('A001','花园',37))");
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1);
    fYeWu* w = Open(1);
    w->txtBanHao->clear();
    w->txtBanHao->setFocus();

    Type(w->txtBanHao, QStringLiteral("A001"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("A0010037"));
    Key(w->txtBanHao, Qt::Key_Backspace);
    Key(w->txtBanHao, Qt::Key_Backspace);
    Key(w->txtBanHao, Qt::Key_Backspace);
    Key(w->txtBanHao, Qt::Key_Backspace);
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("A001"));
    // A space is never part of a number.
    Type(w->txtBanHao, QStringLiteral(" "));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("A001"));

    w->txtBanHao->clear();
    Type(w->txtBanHao, QStringLiteral("Z999"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("Z999"));
    EXPECT_TRUE(notices.HasStart(QStringLiteral("没有找到小区代码'Z999")));

    // On tab 2 a number looks the subscriber up; a number of nobody clears.
    Open(2);
    Load(w, QStringLiteral("000001"));
    ASSERT_TRUE(w->YongHuLoaded());
    Key(w->txtBanHao, Qt::Key_End);
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    w->txtBanHao->setText(QStringLiteral("A0019999"));
    Key(w->txtBanHao, Qt::Key_End);
    EXPECT_FALSE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("A0019999"));
    w->txtBanHao->setText(QStringLiteral("A0010001"));
    Key(w->txtBanHao, Qt::Key_End);
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000001"));

    // Without district numbering the box does nothing on a key.
    bXiaoQiBanHao = false;
    w->txtBanHao->setText(QStringLiteral("A0019999"));
    Key(w->txtBanHao, Qt::Key_End);
    EXPECT_TRUE(w->YongHuLoaded());
}

// Ctrl+A in the number box selects the number to be typed over, however its
// keys are let go: no key of it clears what was typed or proposes a number.
TEST_F(YeWuWindow, CtrlAInTheNumberBoxSelectsItAndClearsNothing)
{
    Exec(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('A001','花园',37))");
    fYeWu* w = Open(1);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtBanHao->clear();
    w->txtBanHao->setFocus();
    Type(w->txtBanHao, QStringLiteral("A001"));
    ASSERT_EQ(w->txtBanHao->text(), QStringLiteral("A0010037"));
    TypeChar(w->txtName, QStringLiteral("王"));

    const std::function<void()> orders[] = {
        [&] { Key(w->txtBanHao, Qt::Key_A, Qt::ControlModifier); },
        [&] {
            // Ctrl let go before the A.
            QTest::keyPress(w->txtBanHao, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyPress(w->txtBanHao, Qt::Key_A, Qt::ControlModifier);
            QTest::keyRelease(w->txtBanHao, Qt::Key_Control);
            QTest::keyRelease(w->txtBanHao, Qt::Key_A);
        },
    };
    for (const auto& selectAll : orders) {
        w->txtBanHao->setFocus();
        w->txtBanHao->setCursorPosition(0);
        selectAll();
        EXPECT_EQ(w->txtBanHao->selectedText(), QStringLiteral("A0010037"));
        EXPECT_EQ(w->txtName->text(), QStringLiteral("王"));
    }
    // The next character types over the number, as any key there does.
    Type(w->txtBanHao, QStringLiteral("B"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("B"));
    EXPECT_EQ(w->txtName->text(), QString());
}

TEST_F(YeWuWindow, WhatALoadShowsDependsOnTheTab)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"), QString(),
                  QStringLiteral("城东路1号"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1, QVariant());   // no end date
    for (int tab : {2, 5, 6}) {
        SCOPED_TRACE(tab);
        fYeWu* w = Open(tab);
        Load(w, QStringLiteral("000001"));
        ASSERT_TRUE(w->YongHuLoaded());
        EXPECT_EQ(w->lblYuanYongHu->text(),
                  tab == 2 ? QStringLiteral("前户主") : QStringLiteral("张三 原址:城东路1号"));
        EXPECT_EQ(w->lblYuanYongHu->toolTip(), QStringLiteral("前户主"));
        EXPECT_EQ(w->Values().oldConstruction, tab == 5 ? 15000 : 0);
        EXPECT_EQ(w->dtpDSEnd->text(), QString());
        EXPECT_EQ(w->Values().dateEnd, kToday);
        EXPECT_TRUE(w->Lvw->topLevelItemCount() == 0);
        Key(w->txtLiuShuiHao, Qt::Key_F9);
    }
    // On tab 1 the buttons wait for the new subscriber's entries.
    fYeWu* w = Open(1);
    w->txtLiuShuiHao->setText(QStringLiteral("000001"));
    w->DoSplashYongHu();
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    // Each load found the subscriber's card row; the first added it.
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "PrintRecord" WHERE "流水号" = ?)", {QStringLiteral("000001")}), 1);
    EXPECT_EQ(Count(R"(SELECT "业务打印" + "缴费打印" FROM "PrintRecord")"), 0);
}

TEST_F(YeWuWindow, ASubscriberWithoutTvRecordIsSentToTheSettingTab)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    AddCharge(QStringLiteral("A0010001"), QStringLiteral("2024-02-03"), 60);
    const QString noTv = QStringLiteral("该用户仍未设置有线电视资料!");
    fYeWu* w = Open(2);
    Load(w, QStringLiteral("000001"));
    EXPECT_TRUE(notices.Has(noTv, sndWarning));
    EXPECT_EQ(w->YeWuOption(), 13);
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_FALSE(w->HasYeWuZiLiao());
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    EXPECT_EQ(w->Lvw->topLevelItemCount(), 1);
    EXPECT_FALSE(w->cboQiYi->isEnabled());
    EXPECT_TRUE(w->cboDSJiBue->isEnabled());
    EXPECT_TRUE(w->txtDSxuantong->isEnabled());

    // On tab 13 already: the notice, and the tab stays.
    notices.Restart();
    Key(w->txtLiuShuiHao, Qt::Key_F9);
    Load(w, QStringLiteral("000001"));
    EXPECT_TRUE(notices.Has(noTv, sndWarning));
    EXPECT_EQ(w->YeWuOption(), 13);
    EXPECT_EQ(w->tbsOptions->currentIndex(), 12);
}
