// The initial-entry window's boxes as one entry: what it stores is what it
// shows when the subscriber is loaded again, and arrears no amount can hold
// are refused instead of stored.
#include "fStartTestSupport.h"

#include "business/StartEntry.h"
#include "business/StartRules.h"

using namespace starttest;
using business::kForcedStop;
using business::kNotStopped;
using business::kRunning;
using business::kSuspended;

namespace {

using StartEntryWindow = StartWindow;

void SetStatus(fStart* w, const QString& status)
{
    w->cboStatus->setCurrentIndex(w->cboStatus->findText(status));
    w->cboStatus_Click();
}

// The TV record of the subscriber shown, written as the TV tab writes it.
bool StoreTv(fStart* w, const QString& serial)
{
    w->rYeWu->Seek(QStringLiteral("="), {serial});
    if (w->rYeWu->NoMatch())
        w->rYeWu->AddNew();
    else
        w->rYeWu->Edit();
    return w->DoUpdateYeWu();
}

}  // namespace

TEST_F(StartEntryWindow, WhatIsStoredShowsAgainAsItWasTyped)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);

    // A new subscriber, every box of his filled.
    w->txtBanHao->setText(s("01010012"));
    w->txtName->setText(s("张三"));
    w->txtDianHua->setText(s("13900000001"));
    w->txtShenFenZheng->setText(s("110101"));
    w->txtYuanYongHu->setText(s("前户主"));
    w->txtAddress->setText(s("东街1号"));
    w->cboQiYi->setEditText(s("城西"));
    w->dtpkaihu->setDate(QDate(2019, 6, 1));
    const business::Subscriber typed = w->Entry().subscriber;
    w->rYongHu->AddNew();
    ASSERT_TRUE(w->doUpdateYongHuZiLiao());
    const QString serial = typed.serial;

    w->SelectTab(fStart::TabTv);
    const struct {
        QString status;
        QDate stop;
        const char* arrears;
    } cases[] = {
        {kRunning, kNotStopped, "0"},
        {kSuspended, QDate(2024, 2, 1), "0"},
        // To the fen: the box shows what the business window reads.
        {kForcedStop, QDate(2024, 3, 1), "12.345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        Load(w, serial);
        ASSERT_TRUE(w->bFind);
        w->cboDSJiBue->setCurrentIndex(w->cboDSJiBue->findText(s("高级")));
        w->txtDSzhongduan->setText(s("3"));
        w->txtDSxuantong->setText(s("2"));
        SetStatus(w, c.status);
        w->dtpBaoTing->setDate(c.stop);
        w->dtpYWjiaofei->setDate(QDate(2024, 1, 10));
        w->dtpDSEnd->setDate(QDate(2024, 2, 29));
        w->txtQianFei->setText(s(c.arrears));
        w->txtBeiZhu->setText(s("初始"));
        const business::StartEntry before = w->Entry();
        ASSERT_TRUE(StoreTv(w, serial));

        w->ClearAllCtl();
        Load(w, serial);
        EXPECT_EQ(w->Entry(), before);
        EXPECT_EQ(w->Entry().subscriber, typed);
    }
    EXPECT_EQ(w->txtQianFei->text(), s("12.35"));
    EXPECT_FLOAT_EQ(Row("电视资料", "流水号", serial).value(s("暂挂费用")).toFloat(), 12.35f);
}

TEST_F(StartEntryWindow, ForcedStopArrearsNoAmountCanHoldAreRefusedAndTheRowStaysOpen)
{
    platform::ScriptedDialogs none;   // no question on this path
    AddSubscriber(s("000001"), s("01010001"), s("张三"));
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    Load(w, s("000001"));
    w->cboDSJiBue->setCurrentIndex(w->cboDSJiBue->findText(s("普通")));
    w->txtDSzhongduan->setText(s("1"));
    w->txtDSxuantong->setText(s("1"));
    SetStatus(w, kForcedStop);
    w->dtpBaoTing->setDate(QDate(2024, 3, 1));
    w->dtpYWjiaofei->setDate(QDate(2024, 1, 10));
    w->dtpDSEnd->setDate(QDate(2024, 2, 29));
    w->txtQianFei->setText(s("99999999999999999"));

    EXPECT_FALSE(StoreTv(w, s("000001")));
    EXPECT_TRUE(notices.HasStart(s("由于数据类型不同或转换错误")));
    EXPECT_EQ(w->rYeWu->EditMode(), dao::dbEditAdd);
    EXPECT_TRUE(Row("电视资料", "流水号", s("000001")).isEmpty());

    // Corrected, the same pending row is stored.
    w->txtQianFei->setText(s("35"));
    EXPECT_TRUE(w->DoUpdateYeWu());
    EXPECT_FLOAT_EQ(Row("电视资料", "流水号", s("000001")).value(s("暂挂费用")).toFloat(), 35.0f);
}
