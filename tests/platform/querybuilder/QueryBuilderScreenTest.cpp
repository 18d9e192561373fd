// The builder's window driven as an operator drives it: a source chosen,
// condition lines and a sort added, 确定 or 取消; and what a person sees of it
// at 1024 × 768. With TUNVEX_SHOTS set to a folder the picture is saved there.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "QueryBuilderTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/querybuilder/QueryBuilder.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace querybuilder;
using buildertest::BuilderDb;

namespace {

// What the FindUnload signal last carried, and how often it fired. The tests read count to see
// that closing raised the signal exactly once.
struct Unload {
    int count = 0;
    QString all;
    QString condition;
};

class Builder : public BuilderDb {
protected:
    // Each test gets a new window opened on 其它, 资料 and 大额, in that order, so index 1 is the table
    // 资料 and index 2 is the saved query 大额.
    void SetUp() override
    {
        BuilderDb::SetUp();
        w = std::make_unique<QueryBuilder>();
        w->Open({ReadSource(*db, QStringLiteral("其它")), ReadSource(*db, QStringLiteral("资料")),
                 ReadSource(*db, QStringLiteral("大额"))});
        // The handler copies both strings and leaves the bool reference untouched. Reading CboView
        // inside it checks that the chosen source is still set while the signal is being
        // delivered.
        QObject::connect(w.get(), &QueryBuilder::FindUnload, [this](const QString& all, const QString& cond, bool&) {
            ++unload.count;
            unload.all = all;
            unload.condition = cond;
            // The chosen source is still there to be asked for.
            sourceAtUnload = w->CboView();
        });
        w->show();
        w->activateWindow();
        // A fatal assertion in SetUp skips the test body, so keyboard steps never run against a
        // window that has no focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Chooses the source as the operator does, with the keyboard.
    void chooseSource(int index)
    {
        w->cboView->setFocus();
        // The index is only ever moved down, so a target below the current index leaves the choice
        // as it is. Each Down press changes the source the way an operator's press does.
        while (w->cboView->currentIndex() < index)
            QTest::keyClick(w->cboView, Qt::Key_Down);
    }

    // The result is null when the cell holds no combo box, so callers must pass a column that
    // holds one.
    QComboBox* cell(int row, int col) const { return qobject_cast<QComboBox*>(w->grdWhere->cellWidget(row, col)); }
    QLineEdit* value(int row) const
    {
        return qobject_cast<QLineEdit*>(w->grdWhere->cellWidget(row, QueryBuilder::colValue));
    }

    // Fills line `row` as the operator would: field, condition, value.
    void fillLine(int row, const QString& field, const QString& op, const QString& text)
    {
        cell(row, QueryBuilder::colField)->setCurrentText(field);
        cell(row, QueryBuilder::colOp)->setCurrentText(op);
        value(row)->setFocus();
        value(row)->insert(text);   // as typed; QTest types Latin keys only
    }

    std::unique_ptr<QueryBuilder> w;
    Unload unload;
    QString sourceAtUnload;
};

// Two lines joined by 或者, the second negated, plus one sort. Row 2 (金额 0) and row 5 (金额 3) pass
// NOT (金额 >= 12.5). Row 3 has a NULL 金额, so NOT gives NULL and the row drops out, and no 名称
// contains 50%. That leaves 2, 5 in 编号 order.
TEST_F(Builder, OkRaisesTheConditionAndTheWholeStatement)
{
    chooseSource(1);
    EXPECT_EQ(w->CboView(), QStringLiteral("资料"));
    QTest::mouseClick(w->cmdAddWhere, Qt::LeftButton);
    QTest::mouseClick(w->cmdAddWhere, Qt::LeftButton);
    ASSERT_EQ(w->grdWhere->rowCount(), 2);
    fillLine(0, QStringLiteral("名称"), QStringLiteral("包含"), QStringLiteral("50%"));
    cell(0, QueryBuilder::colJoin)->setCurrentText(QStringLiteral("或者"));
    fillLine(1, QStringLiteral("金额"), QStringLiteral(">="), QStringLiteral("12.5"));
    // The NOT check box sits inside a container in the cell, which is why it is found with
    // findChild rather than by casting the cell widget.
    w->grdWhere->cellWidget(1, QueryBuilder::colNot)->findChild<QCheckBox*>()->setChecked(true);
    // One click on the sort button adds the first field, 编号, ascending, as the expected ORDER BY
    // shows.
    QTest::mouseClick(w->cmdAddOrder, Qt::LeftButton);
    const QString expected =
        QStringLiteral(" WHERE \"名称\" LIKE '%50\\%%' ESCAPE '\\' OR NOT (\"金额\" >= 12.5) ORDER BY \"编号\" ASC");
    // The preview shows the condition without its leading space, while the raised condition below
    // keeps that space.
    EXPECT_EQ(w->txtSQL->text(), expected.trimmed());

    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(unload.count, 1);
    EXPECT_EQ(unload.condition, expected);
    EXPECT_TRUE(unload.all.startsWith(QStringLiteral("SELECT \"编号\", \"名称\", \"金额\"")));
    EXPECT_TRUE(unload.all.endsWith(QStringLiteral(" FROM \"资料\"") + expected));
    // The predicate lets every table through, so the statement is checked only for whether it
    // compiles.
    EXPECT_NO_THROW(db->CheckQuery(unload.all, anyTable));
    EXPECT_EQ(ids(unload.all), (QList<int>{2, 5}));
    EXPECT_EQ(sourceAtUnload, QStringLiteral("资料"));
    EXPECT_EQ(w->CboView(), QStringLiteral("资料"));
    EXPECT_EQ(w->Chosen().name, QStringLiteral("资料"));
}

TEST_F(Builder, CancelEscapeAndTheCloseBoxRaiseAnEmptyCondition)
{
    // Each way of closing is tried on a window opened again, now on two sources, so index 1 is 大额
    // here.
    const struct {
        const char* name;
        std::function<void(QueryBuilder&)> close;
    } cases[] = {
        {"取消", [](QueryBuilder& b) { QTest::mouseClick(b.cmdCancel, Qt::LeftButton); }},
        {"Esc", [](QueryBuilder& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
        {"close box", [](QueryBuilder& b) { b.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is reset so that each case counts only its own signal.
        unload = Unload();
        w->Open({ReadSource(*db, QStringLiteral("资料")), ReadSource(*db, QStringLiteral("大额"))});
        w->show();
        chooseSource(1);
        QTest::mouseClick(w->cmdAddWhere, Qt::LeftButton);
        QTest::keyClicks(value(0), QStringLiteral("1"));
        c.close(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(unload.count, 1);
        // A half-filled line must not reach the condition when the window is closed without 确定.
        EXPECT_TRUE(unload.condition.isEmpty());
        // Closing without 确定 still keeps the source that was chosen.
        EXPECT_EQ(w->CboView(), QStringLiteral("大额"));
    }
}

// With nothing set, or a line that does not build, 确定 says why and the
// window stays; mended, it closes.
TEST_F(Builder, OkSaysWhatIsMissingAndStays)
{
    // Both message boxes that 确定 opens below are answered in turn, and their text is kept for the
    // checks.
    platform::ScriptedDialogs answers({QStringLiteral("OK"), QStringLiteral("OK")});
    chooseSource(1);
    // With neither a line nor a sort, 确定 gives the first message and nothing is raised.
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    QTest::mouseClick(w->cmdAddWhere, Qt::LeftButton);
    fillLine(0, QStringLiteral("金额"), QStringLiteral("="), QStringLiteral("abc"));
    // While a line does not build, the preview shows the error instead of a statement.
    EXPECT_TRUE(w->txtSQL->text().contains(QStringLiteral("不是数字")));
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    ASSERT_EQ(answers.Requests().size(), 2);
    EXPECT_EQ(answers.Requests().at(0).text, QStringLiteral("请先设定查询条件或排序!"));
    EXPECT_TRUE(answers.Requests().at(1).text.contains(QStringLiteral("'abc'")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(unload.count, 0);

    // The line is mended in place, and 确定 now closes the window and raises the number unquoted.
    value(0)->clear();
    QTest::keyClicks(value(0), QStringLiteral("3"));
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    EXPECT_EQ(unload.count, 1);
    EXPECT_EQ(unload.condition, QStringLiteral(" WHERE \"金额\" = 3"));
}

// The lines follow the operator: 为空 needs no value; 删除条件 removes the
// line being worked on; another source keeps the lines whose fields it has.
TEST_F(Builder, LinesFollowTheOperator)
{
    chooseSource(1);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w->cmdAddWhere, Qt::LeftButton);
    fillLine(0, QStringLiteral("编号"), QStringLiteral("="), QStringLiteral("1"));
    fillLine(1, QStringLiteral("名称"), QStringLiteral("为空"), QString());
    fillLine(2, QStringLiteral("金额"), QStringLiteral("="), QStringLiteral("3"));
    // 为空 disables the value box of its line.
    EXPECT_FALSE(value(1)->isEnabled());
    cell(1, QueryBuilder::colOp)->setFocus();
    QTest::mouseClick(w->cmdDelWhere, Qt::LeftButton);
    ASSERT_EQ(w->Choice().terms.size(), 2);
    EXPECT_EQ(w->Choice().terms.at(1).field, QStringLiteral("金额"));
    EXPECT_EQ(w->txtSQL->text(), QStringLiteral("WHERE \"编号\" = 1 AND \"金额\" = 3"));

    // The remaining fields all exist in 大额, so both lines keep their fields and the 金额 line keeps
    // its value.
    chooseSource(2);   // 大额: 编号, 名称, 金额
    ASSERT_EQ(w->Choice().terms.size(), 2);
    EXPECT_EQ(w->Choice().terms.at(1).field, QStringLiteral("金额"));
    EXPECT_EQ(value(1)->text(), QStringLiteral("3"));
}

SCREENS_TEST_F(Builder, QueryBuilder)
{
    chooseSource(1);
    QTest::mouseClick(w->cmdAddWhere, Qt::LeftButton);
    QTest::mouseClick(w->cmdAddWhere, Qt::LeftButton);
    // Index 1 in the open and close bracket cells puts one bracket around the two lines.
    cell(0, QueryBuilder::colOpen)->setCurrentIndex(1);
    fillLine(0, QStringLiteral("名称"), QStringLiteral("开头是"), QStringLiteral("张"));
    cell(0, QueryBuilder::colJoin)->setCurrentText(QStringLiteral("或者"));
    fillLine(1, QStringLiteral("日期"), QStringLiteral(">="), QStringLiteral("2024-01-01"));
    cell(1, QueryBuilder::colClose)->setCurrentIndex(1);
    QTest::mouseClick(w->cmdAddOrder, Qt::LeftButton);
    const QRect frame = w->frameGeometry();
    EXPECT_LE(frame.width(), 1024);
    EXPECT_LE(frame.height(), 768);
    // Clipped lists the widgets that are cut off. The join is compared with an empty string so any
    // clipped names appear in the failure message.
    EXPECT_EQ(screencheck::Clipped(w.get()).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(w.get(), QStringLiteral("创建查询报表"));
}

}  // namespace
