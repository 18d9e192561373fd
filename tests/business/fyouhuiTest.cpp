// The editor of the levels' fee formulas: what it shows, what it holds while
// the administrator works, and what reaches the file (and when) at 应用, 确定,
// 放弃 and the closing question; other seats write meanwhile.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "business/fMoneyMode.h"
#include "business/fyouhui.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

using testenv::Notices;

namespace {

const QString kLevels = QStringLiteral("SELECT * FROM \"电视费用\" WHERE \"级别名称\" <> ?");

// A level's two formulas as another seat reads them (Null stays Null).
struct Formulas {
    QVariant youHui;
    QVariant xueNaJing;
    bool operator==(const Formulas&) const = default;
};

void PrintTo(const Formulas& f, std::ostream* os)
{
    *os << "{" << f.youHui.toString().toStdString() << (f.youHui.isNull() ? "<null>" : "") << ", "
        << f.xueNaJing.toString().toStdString() << (f.xueNaJing.isNull() ? "<null>" : "") << "}";
}

class YouHui : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testenv::NewFolder("youhui") + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(path, DbPassword());
        wsMain = std::make_shared<dao::Workspace>();
        dbMain = wsMain->OpenDatabase(path, DbPassword());
        const QString add = QStringLiteral(
            "INSERT INTO \"电视费用\" (\"级别代码\", \"级别名称\", \"维护费\", \"优惠额计算方式\", \"滞纳金计算方式\") "
            "VALUES (?, ?, 20, ?, ?)");
        dbMain->Execute(add, {QStringLiteral("01"), QStringLiteral("普通"), QVariant(), QStringLiteral("Q*D*0.001")});
        dbMain->Execute(add, {QStringLiteral("02"), QStringLiteral("单位"), QStringLiteral("J*0.01"), QVariant()});
        dbMain->Execute(add, {QStringLiteral("03"), QStringLiteral("空白"), QVariant(), QVariant()});
    }
    void TearDown() override
    {
        if (dbMain)
            dbMain->Close();
        dbMain.reset();
        wsMain.reset();
    }

    // The editor as the settings menu opens it, on screen (not modal, so the
    // test can click on).
    std::unique_ptr<fyouhui> Open()
    {
        auto w = std::make_unique<fyouhui>();
        w->rFeiYong = dbMain->OpenRecordset(kLevels, dao::dbOpenDynaset, {QStringLiteral("付终端")});
        EXPECT_TRUE(w->Form_Load());
        w->show();
        return w;
    }

    // Another seat's reading: only what has been committed.
    Formulas Stored(const QString& level)
    {
        dao::Workspace ws;
        auto db = ws.OpenDatabase(path, DbPassword());
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT \"优惠额计算方式\", \"滞纳金计算方式\" FROM \"电视费用\" WHERE \"级别名称\" = ?"),
            dao::dbOpenSnapshot, {level});
        Formulas f{rs->Value(0), rs->Value(1)};
        rs->Close();
        db->Close();
        return f;
    }

    // The formulas of the seeded levels, for the next round of a test.
    void PutBack()
    {
        const QString set = QStringLiteral(
            "UPDATE \"电视费用\" SET \"优惠额计算方式\" = ?, \"滞纳金计算方式\" = ? WHERE \"级别名称\" = ?");
        dbMain->Execute(set, {QVariant(), QStringLiteral("Q*D*0.001"), QStringLiteral("普通")});
        dbMain->Execute(set, {QStringLiteral("J*0.01"), QVariant(), QStringLiteral("单位")});
    }

    QString path;
};

void Choose(fyouhui& w, const QString& level)
{
    const int i = w.cboName->findText(level);
    ASSERT_GE(i, 0) << level.toStdString();
    w.cboName->setCurrentIndex(i);
    emit w.cboName->activated(i);
}

void Type(fyouhui& w, const QString& level)
{
    w.cboName->setEditText(level);
    emit w.cboName->lineEdit()->editingFinished();
}

// The late-fee builder, opened from the editor, hands `formula` back as its OK
// does (the trial is the builder's own business) or is cancelled; the value
// list it was given comes back in `values`.
void Build(fyouhui& w, const std::optional<QString>& formula, QStringList* values = nullptr)
{
    bool seen = false;
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* b = qobject_cast<fMoneyMode*>(modal);
        if (!b)
            return;
        seen = true;
        EXPECT_FALSE(b->bYHE);
        if (values)
            for (int i = 0; i < b->Lst->count(); ++i)
                *values << b->Lst->item(i)->text();
        QTimer::singleShot(0, b, [b, formula] {
            if (formula) {
                b->Exresstion = *formula;
                b->accept();
            } else {
                b->reject();
            }
        });
    });
    w.cmdGetXueNaJing->click();
    EXPECT_TRUE(seen);
}

const Formulas kPuTong{QVariant(), QStringLiteral("Q*D*0.001")};
const Formulas kDanWei{QStringLiteral("J*0.01"), QVariant()};

}  // namespace

TEST_F(YouHui, LoadShowsTheLevels)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("优惠与滞纳金额"));
    QStringList names;
    for (int i = 0; i < w->cboName->count(); ++i)
        names << w->cboName->itemText(i);
    // The terminal rows are not levels.
    EXPECT_EQ(names, QStringList({"增机", "普通", "单位", "空白"}));
    EXPECT_FALSE(w->cmdGetYouhui->isEnabled());
    EXPECT_TRUE(w->txtYouHui->isReadOnly());
    EXPECT_TRUE(w->txtXueNaJing->isReadOnly());
    for (const char* note : {"  在同时设置时段优惠（推荐使用时段优惠）的情况下，优先采用时段优惠；",
                             "  在收取用户滞纳金时，将用户的滞纳金四舍五入方法实收，例如：系统自动计算滞纳金为2.54元，将按3元收取；",
                             "级别：", "级别代码:", "优惠额计算方式：", "滞纳金计算方式："}) {
        bool found = false;
        for (const QLabel* l : w->findChildren<QLabel*>())
            found = found || l->text() == QString::fromUtf8(note);
        EXPECT_TRUE(found) << note;
    }

    // The first row, without formulas: nothing to apply yet.
    EXPECT_TRUE(w->bSaved);
    EXPECT_FALSE(w->cmdYingYong->isEnabled());

    Choose(*w, QStringLiteral("普通"));
    EXPECT_EQ(w->lblBanHao->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtYouHui->text(), QString());
    EXPECT_EQ(w->txtXueNaJing->text(), QStringLiteral("Q*D*0.001"));
    // Showing another level's formulas counts as a change.
    EXPECT_FALSE(w->bSaved);
    EXPECT_TRUE(w->cmdYingYong->isEnabled());
    ASSERT_TRUE(w->cmdYingYong_Click());
    EXPECT_TRUE(w->bSaved);
    EXPECT_FALSE(w->cmdYingYong->isEnabled());
    // Both boxes of 空白 are empty; after 普通's formula that is a change too.
    Choose(*w, QStringLiteral("空白"));
    EXPECT_EQ(w->txtXueNaJing->text(), QString());
    EXPECT_TRUE(w->cmdYingYong->isEnabled());
    EXPECT_FALSE(w->bSaved);
    // Nothing was changed: the file stores what it stored.
    EXPECT_EQ(Stored(QStringLiteral("普通")), kPuTong);
}

TEST_F(YouHui, TypedLevelNames)
{
    auto w = Open();
    Notices notices;
    Type(*w, QStringLiteral("单位"));
    EXPECT_EQ(w->lblBanHao->text(), QStringLiteral("02"));
    EXPECT_EQ(w->txtYouHui->text(), QStringLiteral("J*0.01"));
    EXPECT_TRUE(notices.list.empty());

    // The secondary-terminal row is not among the levels; an unknown name
    // neither: 确定 is refused until a level is chosen.
    for (const QString name : {QStringLiteral("付终端"), QStringLiteral("不存在'")}) {
        notices.Restart();
        Type(*w, name);
        EXPECT_FALSE(w->cmdOk->isEnabled()) << name.toStdString();
        EXPECT_TRUE(w->lblBanHao->text().isEmpty());
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_EQ(notices.list[0].sound, sndError);
        EXPECT_EQ(notices.list[0].text, QStringLiteral("没有级别“") + name + QStringLiteral("”，请从列表中选择级别！"));
    }
    Choose(*w, QStringLiteral("普通"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_EQ(w->lblBanHao->text(), QStringLiteral("01"));
}

TEST_F(YouHui, NoLevelsNoWindow)
{
    dbMain->Execute(QStringLiteral("DELETE FROM \"电视费用\""));
    Notices notices;
    fyouhui w;
    w.rFeiYong = dbMain->OpenRecordset(kLevels, dao::dbOpenDynaset, {QStringLiteral("付终端")});
    EXPECT_FALSE(w.Form_Load());
    EXPECT_TRUE(notices.Has(QStringLiteral("必须设置级别代码！"), sndWarning));
}

TEST_F(YouHui, BuilderFillsTheLateFeeBox)
{
    auto w = Open();
    Choose(*w, QStringLiteral("普通"));
    ASSERT_TRUE(w->cmdYingYong_Click());

    QStringList values;
    Build(*w, QStringLiteral("Q*0.01"), &values);
    EXPECT_EQ(values, QStringList({"D 欠费天数", "Q 欠费额"}));
    EXPECT_EQ(w->txtXueNaJing->text(), QStringLiteral("Q*0.01"));
    EXPECT_EQ(w->Exresstion, QStringLiteral("Q*0.01"));
    EXPECT_TRUE(w->bChanged);
    EXPECT_FALSE(w->bSaved);
    EXPECT_TRUE(w->cmdYingYong->isEnabled());

    // Cancelled: the box stays.
    Build(*w, std::nullopt);
    EXPECT_EQ(w->txtXueNaJing->text(), QStringLiteral("Q*0.01"));
    EXPECT_TRUE(w->bChanged);

    // An empty formula clears the box (through the builder's own OK).
    testenv::ModalHand hand([](QWidget* modal) {
        if (auto* b = qobject_cast<fMoneyMode*>(modal))
            QTimer::singleShot(0, b, [b] { b->cmdOk->click(); });
    });
    w->cmdGetXueNaJing->click();
    EXPECT_EQ(w->txtXueNaJing->text(), QString());
    ASSERT_TRUE(w->cmdYingYong_Click());
    EXPECT_EQ(Stored(QStringLiteral("普通")), Formulas({QVariant(), QVariant()}));
}

// Apply writes every held level at once and commits; until then no other
// seat sees anything, and the file is not locked.
TEST_F(YouHui, ApplyWritesEveryHeldLevel)
{
    auto w = Open();
    Choose(*w, QStringLiteral("普通"));
    Build(*w, QStringLiteral("Q*D*0.002"));
    Choose(*w, QStringLiteral("单位"));
    EXPECT_FALSE(w->bChanged);
    EXPECT_EQ(w->HeldLevels(), 1);
    Build(*w, QStringLiteral("Q*0.1"));
    // Back on the first level: what is held for it shows.
    Choose(*w, QStringLiteral("普通"));
    EXPECT_EQ(w->txtXueNaJing->text(), QStringLiteral("Q*D*0.002"));
    EXPECT_EQ(w->HeldLevels(), 2);
    EXPECT_FALSE(wsMain->InTransaction());
    EXPECT_EQ(Stored(QStringLiteral("普通")), kPuTong);
    EXPECT_EQ(Stored(QStringLiteral("单位")), kDanWei);

    ASSERT_TRUE(w->cmdYingYong_Click());
    EXPECT_EQ(w->HeldLevels(), 0);
    EXPECT_FALSE(wsMain->InTransaction());
    EXPECT_EQ(Stored(QStringLiteral("普通")), Formulas({QVariant(), QStringLiteral("Q*D*0.002")}));
    EXPECT_EQ(Stored(QStringLiteral("单位")), Formulas({QStringLiteral("J*0.01"), QStringLiteral("Q*0.1")}));
    EXPECT_TRUE(w->isVisible());

    // 确定 then writes only what changed since.
    Build(*w, QStringLiteral("Q*D*0.003"));
    w->cmdOk->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(QStringLiteral("普通")), Formulas({QVariant(), QStringLiteral("Q*D*0.003")}));
}

// 放弃 (and Escape answered No) after the builder changed one level and
// another was chosen: nothing was written, and nothing is. Escape asks
// first; left unanswered, the window stays with what was built.
TEST_F(YouHui, CancelLeavesTheFileAsItWas)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "放弃");
        auto w = Open();
        Choose(*w, QStringLiteral("普通"));
        Build(*w, QStringLiteral("Q*D*0.002"));
        Choose(*w, QStringLiteral("单位"));
        Build(*w, QStringLiteral("Q*0.1"));
        if (escape) {
            platform::ScriptedDialogs unanswered({QStringLiteral("<cancel>")});
            QTest::keyClick(w.get(), Qt::Key_Escape);
            ASSERT_EQ(unanswered.Requests().size(), 1);
            EXPECT_EQ(unanswered.Requests()[0].text, QStringLiteral("提交所修改的资料吗？"));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->HeldLevels(), 1);
            platform::ScriptedDialogs no({QStringLiteral("No")});
            QTest::keyClick(w.get(), Qt::Key_Escape);
            EXPECT_EQ(no.Requests().size(), 1);
        } else {
            platform::ScriptedDialogs none;
            w->cmdCancel->click();
            EXPECT_TRUE(none.Requests().isEmpty());
        }
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(w->bSaved);
        EXPECT_EQ(Stored(QStringLiteral("普通")), kPuTong);
        EXPECT_EQ(Stored(QStringLiteral("单位")), kDanWei);
    }
}

// A formula too long for its column makes the write fail: the error is
// shown, neither level is written (one transaction), and the window stays
// with its changes, to mend or drop.
TEST_F(YouHui, FailedWriteCommitsNothing)
{
    const QString tooLong = QStringLiteral("Q*D*0.001") + QStringLiteral("+0").repeated(130);
    enum How { Apply, Ok, CloseYes };
    for (How how : {Apply, Ok, CloseYes}) {
        SCOPED_TRACE(int(how));
        auto w = Open();
        Choose(*w, QStringLiteral("普通"));
        Build(*w, QStringLiteral("Q*D*0.002"));
        Choose(*w, QStringLiteral("单位"));
        Build(*w, tooLong);

        Notices notices;
        platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
        switch (how) {
        case Apply: EXPECT_FALSE(w->cmdYingYong_Click()); break;
        case Ok: w->cmdOk->click(); break;
        case CloseYes: EXPECT_FALSE(w->close()); break;
        }
        EXPECT_TRUE(notices.Has(QStringLiteral("记录内容太多!"), sndWarning)) << notices.Texts().join('|').toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->bSaved);
        EXPECT_TRUE(w->cmdYingYong->isEnabled());
        EXPECT_EQ(w->HeldLevels(), 2);
        EXPECT_FALSE(wsMain->InTransaction());
        EXPECT_EQ(Stored(QStringLiteral("普通")), kPuTong);
        EXPECT_EQ(Stored(QStringLiteral("单位")), kDanWei);
        // The window still shows the level it showed, and can be mended.
        EXPECT_EQ(w->cboName->currentText(), QStringLiteral("单位"));
        EXPECT_EQ(w->txtXueNaJing->text(), tooLong);
        Build(*w, QStringLiteral("Q*0.1"));
        ASSERT_TRUE(w->cmdYingYong_Click());
        EXPECT_EQ(Stored(QStringLiteral("普通")), Formulas({QVariant(), QStringLiteral("Q*D*0.002")}));
        EXPECT_EQ(Stored(QStringLiteral("单位")), Formulas({QStringLiteral("J*0.01"), QStringLiteral("Q*0.1")}));
        PutBack();
    }
}

// Closing the window otherwise asks, unless nothing waits to be written.
TEST_F(YouHui, ClosingQuestion)
{
    struct Case {
        const char* answer;
        Formulas puTong;
    };
    const Case cases[] = {
        {"Yes", {QVariant(), QStringLiteral("Q*D*0.002")}},
        {"No", kPuTong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto w = Open();
        Choose(*w, QStringLiteral("普通"));
        Build(*w, QStringLiteral("Q*D*0.002"));
        Choose(*w, QStringLiteral("单位"));
        platform::ScriptedDialogs dialogs({QString::fromLatin1(c.answer)});
        EXPECT_TRUE(w->close());
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::YesNo);
        EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("提交所修改的资料吗？"));
        EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Question);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Stored(QStringLiteral("普通")), c.puTong);
        EXPECT_EQ(Stored(QStringLiteral("单位")), kDanWei);
        PutBack();
    }
    // Esc or the close box at the question: the window stays with what was built.
    {
        auto w = Open();
        Choose(*w, QStringLiteral("普通"));
        Build(*w, QStringLiteral("Q*D*0.002"));
        platform::ScriptedDialogs dialogs({QStringLiteral("<cancel>")});
        EXPECT_FALSE(w->close());
        EXPECT_EQ(dialogs.Requests().size(), 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Stored(QStringLiteral("普通")), kPuTong);
        platform::ScriptedDialogs yes({QStringLiteral("Yes")});
        EXPECT_TRUE(w->close());
        EXPECT_EQ(Stored(QStringLiteral("普通")), (Formulas{QVariant(), QStringLiteral("Q*D*0.002")}));
        PutBack();
    }
    // Applied: nothing to ask.
    auto w = Open();
    Choose(*w, QStringLiteral("普通"));
    ASSERT_TRUE(w->cmdYingYong_Click());
    platform::ScriptedDialogs dialogs;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(dialogs.Requests().isEmpty());
}

// While the administrator works, another seat pays, edits levels, and is
// never kept waiting; what it wrote survives the editor's apply.
TEST_F(YouHui, OtherSeatsWriteMeanwhile)
{
    auto w = Open();
    Choose(*w, QStringLiteral("普通"));
    Build(*w, QStringLiteral("Q*D*0.002"));
    Choose(*w, QStringLiteral("单位"));
    ASSERT_FALSE(w->bSaved);

    {
        dao::Workspace seat;
        // Short of the usual wait: a lock held by the editor would fail it.
        seat.SetBusyTimeout(1000);
        auto db = seat.OpenDatabase(path, DbPassword());
        dao::Transaction tx(seat);
        db->Execute(QStringLiteral("UPDATE \"电视费用\" SET \"说明\" = ? WHERE \"级别名称\" = ?"),
                    {QStringLiteral("另一座位"), QStringLiteral("普通")});
        EXPECT_NO_THROW(tx.Commit());
        db->Close();
    }

    ASSERT_TRUE(w->cmdYingYong_Click());
    auto rs = dbMain->OpenRecordset(QStringLiteral("SELECT \"说明\", \"滞纳金计算方式\" FROM \"电视费用\" WHERE \"级别名称\" = ?"),
                                    dao::dbOpenSnapshot, {QStringLiteral("普通")});
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("另一座位"));
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("Q*D*0.002"));
}

// The whole way through the builder: clicks and a typed number, its trial,
// its OK, into the editor and the file.
TEST_F(YouHui, BuiltFormulaReachesTheFile)
{
    auto w = Open();
    Choose(*w, QStringLiteral("空白"));
    testenv::ModalHand hand([](QWidget* modal) {
        auto* b = qobject_cast<fMoneyMode*>(modal);
        if (!b)
            return;
        QTimer::singleShot(0, b, [b] {
            auto click = [](QListWidget* list, const char* text) {
                QListWidgetItem* item = list->findItems(QString::fromUtf8(text), Qt::MatchExactly).value(0);
                ASSERT_NE(item, nullptr) << text;
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            };
            click(b->Lst, "Q 欠费额");
            click(b->LstF, "* 乘");
            click(b->Lst, "D 欠费天数");
            click(b->LstF, "* 乘");
            QTest::keyClicks(b->txtMoney, QStringLiteral("0.001"));
            b->cmdOk->click();
        });
    });
    w->cmdGetXueNaJing->click();
    EXPECT_EQ(w->txtXueNaJing->text(), QStringLiteral("Q*D*0.001"));
    w->cmdOk->click();
    EXPECT_EQ(Stored(QStringLiteral("空白")), Formulas({QVariant(), QStringLiteral("Q*D*0.001")}));
}
