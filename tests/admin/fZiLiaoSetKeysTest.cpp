// The grid editor under the operator's keys: a refused value is named with
// its line, column and reason, with the keyboard back in that cell to mend it.
#include "GridTestSupport.h"

using namespace gridtest;

namespace {

// The window active, as the operator has it in front of him.
::testing::AssertionResult Activate(fZiLiaoSet* w)
{
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return ::testing::AssertionFailure() << "the editor never became active";
    return ::testing::AssertionSuccess();
}

QWidget* Keyboard(fZiLiaoSet* w)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : w->Grid;
}

// Keys where the keyboard stands, as typed (plain characters only).
void Keys(fZiLiaoSet* w, const QString& text)
{
    for (const QChar ch : text)
        QTest::keyClick(Keyboard(w), char(ch.unicode()));
}

// Enter in a cell's editor: the grid takes the text once the editor has seen
// the key (a queued call), as the next event the operator makes would find it.
void Enter(fZiLiaoSet* w)
{
    QTest::keyClick(Keyboard(w), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A cell made current and typed into: its first key opens the cell's editor;
// Enter ends the typing unless it is to stay open.
void TypeKeys(fZiLiaoSet* w, int line, const QString& column, const QString& text, bool enter = true)
{
    w->Grid->setFocus();
    w->Grid->setCurrentCell(line, w->Model().ColumnOf(column));
    Keys(w, text);
    if (enter)
        Enter(w);
}

TEST_F(GridWindow, ARefusalNamesTheCellAndHandsItTheKeyboard)
{
    struct Case {
        const char* name;
        QString source;
        const char* caption;
        QList<QPair<QString, QString>> typed;   // column, keys, on a spare line
        const char* column;                     // the cell refused
        QString notice;                         // after "第<line>行"
        const char* mend;                       // keys that mend it
        const char* stored;                     // the district or area code written then
    };
    const Case cases[] = {
        {"letters after a fee's digits", kAreas, "区域代码",
         {{U("区域代码"), U("07")}, {U("区域名称"), U("Middle")}, {U("建设费用"), U("12abc")}}, "建设费用",
         U("'建设费用'不是数字,请输入数字!"), "12", "07"},
        {"a district code of 30 characters", U("小区代码"), "小区代码",
         {{U("小区代码"), QString(30, QLatin1Char('A'))}, {U("小区名称"), U("Garden")}}, "小区代码",
         U("'小区代码'太长,最多只能有4个字符!"), "A002", "A002"},
        {"a code taken already", kAreas, "区域代码", {{U("区域代码"), U("01")}, {U("区域名称"), U("Centre")}},
         "区域代码", U("'区域代码'的'01'") + kInvalid, "08", "08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        fZiLiaoSet* w = Open(c.source, U(c.caption));
        ASSERT_TRUE(Activate(w));
        const int line = w->Model().Rows().size() + 1;
        for (const auto& [column, keys] : c.typed)
            TypeKeys(w, line, column, keys);
        const QString table = c.source == kAreas ? U("区域代码") : U("小区代码");
        const long before = Count(table);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);

        EXPECT_EQ(notices.Texts(), QStringList{U("第%1行").arg(line + 1) + c.notice});
        EXPECT_EQ(Count(table), before);
        // The keyboard is in the refused cell, not in a box below the grid.
        EXPECT_EQ(QApplication::focusWidget(), w->Grid);
        EXPECT_EQ(w->Grid->currentRow(), line);
        EXPECT_EQ(w->Grid->currentColumn(), w->Model().ColumnOf(U(c.column)));

        // Typed over at once and saved.
        Keys(w, U(c.mend));
        Enter(w);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        EXPECT_EQ(Count(table), before + 1);
        EXPECT_EQ(Count(table, dao::QuoteIdent(table) + U(" = ?"), {U(c.stored)}), 1);
        w->cmdCancel->click();
    }
}

}  // namespace
