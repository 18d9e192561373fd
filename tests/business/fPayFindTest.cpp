// The found-subscriber picker as the cashier uses it: a real modal window,
// worked by keys and clicks from the event loop.
#include "platform/Twips.h"
#include "platform/dao/Dao.h"
#include "business/fPayFind.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "widgets/ListView.h"
#include "support/ModalHand.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace dao;

namespace {

struct Row {
    const char* serial;
    const char* number;
    const char* name;
    const char* address;   // nullptr: none
};
const Row kRows[] = {
    {"000001", "N1", "张三", "人民路1号"},
    {"000002", "N2", "张四", "人民路2号"},
    {"000003", "N3", "张五", "人民路3号"},
    {"000004", "N4", "张六", nullptr},
};

class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = QDir(testenv::NewFolder(QStringLiteral("picker"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        db = ws.OpenDatabase(path, DbPassword());
        for (const Row& r : kRows)
            db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","用户地址") VALUES (?,?,?,?))"),
                        {QString::fromUtf8(r.serial), QString::fromUtf8(r.number), QString::fromUtf8(r.name),
                         r.address ? QVariant(QString::fromUtf8(r.address)) : QVariant()});
        fPayFind::SetChoiceBox(0, &box0);
        fPayFind::SetChoiceBox(2, &box2);
        picker = fPayFind::Instance();
    }
    void TearDown() override
    {
        picker->rUser.reset();
        fPayFind::SetChoiceBox(0, nullptr);
        fPayFind::SetChoiceBox(2, nullptr);
    }

    // What a caller does: the rows of the search, its recordset, its box.
    void fill(std::initializer_list<int> rows, int iYeWu)
    {
        picker->lst->clear();
        for (int i : rows) {
            const Row& r = kRows[i];
            picker->AddRow(QString::fromUtf8(r.number), QString::fromUtf8(r.name),
                           r.address ? QString::fromUtf8(r.address) : QString(), QString::fromUtf8(r.serial));
        }
        picker->rUser = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
        picker->iYeWu = iYeWu;
    }
    // Shows the picker; `act` works it once it is up. The dialog's result.
    int show(std::function<void(fPayFind*)> act)
    {
        bool reached = false;
        testenv::ModalHand hand([&](QWidget* w) {
            EXPECT_EQ(w, picker);
            reached = true;
            // The operator acts on a window that has become active (and has
            // run its choice for the first row), as on a screen.
            EXPECT_TRUE(QTest::qWaitForWindowActive(picker));
            act(picker);
        });
        picker->ShowModal();
        EXPECT_TRUE(reached);
        EXPECT_FALSE(picker->isVisible());
        return picker->result();
    }
    void click(int row, bool twice = false)
    {
        QTreeWidgetItem* item = picker->lst->topLevelItem(row);
        const QPoint at = picker->lst->visualItemRect(item).center();
        if (twice)
            QTest::mouseDClick(picker->lst->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(picker->lst->viewport(), Qt::LeftButton, {}, at);
    }
    static void key(fPayFind* p, Qt::Key k)
    {
        QWidget* target = p->focusWidget() ? p->focusWidget() : p;
        QTest::keyClick(target, k);
    }

    Workspace ws;
    DatabasePtr db;
    QLineEdit box0, box2;
    fPayFind* picker = nullptr;
};

TEST_F(Picker, LooksAsLaidOut)
{
    EXPECT_EQ(fPayFind::Instance(), picker);   // loaded once, then reused
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("查找到的用户"));
    EXPECT_TRUE(picker->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(picker->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(picker->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(picker->size(), QSize(platform::TwipsToPixelsX(8175), platform::TwipsToPixelsY(4545)));
    EXPECT_EQ(picker->lst->geometry(), platform::TwipsRect(165, 165, 7815, 3570));
    const QStringList heads{QStringLiteral("用户编号"), QStringLiteral("用户名称"), QStringLiteral("用户地址")};
    const int widths[] = {1440, 1440, 4440};
    ASSERT_EQ(picker->lst->columnCount(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(picker->lst->headerItem()->text(c), heads[c]);
        EXPECT_EQ(picker->lst->columnWidth(c), platform::TwipsToPixelsX(widths[c]));
    }
    EXPECT_EQ(picker->lblHint->text(), QStringLiteral("  请选中您要选择的用户后按确定."));
    EXPECT_EQ(picker->OKButton->text(), QStringLiteral("确定"));
    EXPECT_TRUE(picker->OKButton->isDefault());
    EXPECT_EQ(picker->CancelButton->text(), QStringLiteral("取消"));
    // The hint and the buttons stand below the list, inside the window.
    const QRect list = picker->lst->geometry();
    for (QWidget* w : {static_cast<QWidget*>(picker->lblHint), static_cast<QWidget*>(picker->OKButton),
                       static_cast<QWidget*>(picker->CancelButton)}) {
        EXPECT_GE(w->geometry().top(), list.bottom());
        EXPECT_TRUE(picker->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    EXPECT_GE(picker->OKButton->geometry().left(), picker->lblHint->geometry().right());
    EXPECT_GE(picker->CancelButton->geometry().left(), picker->OKButton->geometry().right());

    fill({0}, 0);
    QTreeWidgetItem* item = picker->lst->topLevelItem(0);
    EXPECT_EQ(item->text(0), QStringLiteral("N1"));
    EXPECT_EQ(item->text(1), QStringLiteral("张三"));
    EXPECT_EQ(item->text(2), QStringLiteral("人民路1号"));
    EXPECT_EQ(item->toolTip(0), QStringLiteral("000001"));
    EXPECT_EQ(fPayFind::RowTag(item), QStringLiteral("人民路1号"));
}

TEST_F(Picker, OneMatchEnterAtOnceTakesTheFirstRow)
{
    fill({1}, 0);
    const int result = show([](fPayFind* p) {
        EXPECT_EQ(p->focusWidget(), p->lst);
        key(p, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker->sName, QStringLiteral("000002"));
    EXPECT_EQ(box0.text(), QStringLiteral("000002"));
    EXPECT_TRUE(box2.text().isEmpty());
}

TEST_F(Picker, ThirdRowClickedThenEscChoosesNothingButTheBoxShowsIt)
{
    fill({0, 1, 2}, 0);
    const int result = show([this](fPayFind* p) {
        click(2);
        EXPECT_EQ(p->sName, QStringLiteral("000003"));
        key(p, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(picker->sName, QString());
    EXPECT_EQ(box0.text(), QStringLiteral("000003"));
    // An activation the window system reports late, after the answer, changes nothing.
    QEvent late(QEvent::WindowActivate);
    QApplication::sendEvent(picker, &late);
    EXPECT_EQ(picker->sName, QString());

    // Shown again, the first row is the choice once more.
    fill({0, 1, 2}, 0);
    show([](fPayFind* p) { p->OKButton->click(); });
    EXPECT_EQ(picker->sName, QStringLiteral("000001"));
}

TEST_F(Picker, TheDiscountWindowsBoxReceivesTheChoiceForIYeWu2)
{
    box0.setText(QStringLiteral("untouched"));
    fill({0, 1, 2}, 2);
    show([this](fPayFind* p) {
        click(1, true);   // a double click chooses and leaves the window open
        EXPECT_TRUE(p->isVisible());
        key(p, Qt::Key_Down);   // a row reached with the keys is chosen too
        QTest::mouseClick(p->OKButton, Qt::LeftButton);
    });
    EXPECT_EQ(picker->sName, QStringLiteral("000003"));
    EXPECT_EQ(box2.text(), QStringLiteral("000003"));
    EXPECT_EQ(box0.text(), QStringLiteral("untouched"));

    // Any other caller: chosen, written nowhere.
    box2.clear();
    fill({0}, 1);
    show([](fPayFind* p) { key(p, Qt::Key_Return); });
    EXPECT_EQ(picker->sName, QStringLiteral("000001"));
    EXPECT_TRUE(box2.text().isEmpty());
    EXPECT_EQ(box0.text(), QStringLiteral("untouched"));
}

TEST_F(Picker, TheCloseBoxActsAsCancel)
{
    fill({0, 1}, 0);
    const int result = show([](fPayFind* p) { p->close(); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(picker->sName.isEmpty());
    EXPECT_EQ(box0.text(), QStringLiteral("000001"));
}

// The address check: a subscriber whose address no longer exists is not
// chosen; one listed without an address is.
TEST_F(Picker, TheAddressCheckOfTheChoice)
{
    fill({0, 3}, 0);
    db->Execute(QStringLiteral(R"(UPDATE "用户资料" SET "用户地址" = '别处' WHERE "流水号" = '000001')"));
    box0.setText(QStringLiteral("before"));
    show([this](fPayFind* p) {
        EXPECT_TRUE(p->sName.isEmpty());
        EXPECT_EQ(box0.text(), QStringLiteral("before"));
        click(1);
        EXPECT_EQ(p->sName, QStringLiteral("000004"));
        key(p, Qt::Key_Return);
    });
    EXPECT_EQ(picker->sName, QStringLiteral("000004"));
    EXPECT_EQ(box0.text(), QStringLiteral("000004"));
    // The choice leaves rUser on its address index.
    EXPECT_EQ(picker->rUser->Index(), QStringLiteral("用户地址"));
}

}  // namespace
