// The grid editor under the operator's keys: Esc asks before typed data is
// lost (and only ends the typing of a cell being typed into), and a refused
// value is named with its line, column and reason, with the keyboard back in
// that cell to mend it.
#include "GridTestSupport.h"
#include "platform/Dialogs.h"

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

TEST_F(GridWindow, EscAsksBeforeTypedDataIsLost)
{
    struct Case {
        const char* name;
        const char* code;     // typed into a spare line's 区域代码, "" for nothing
        bool enter;           // the typing of the cell ended with Enter
        QStringList answers;  // to the question
        bool asked;
        bool open;            // the window still open after the Esc
        bool written;
    };
    const Case cases[] = {
        {"nothing typed", "", true, {}, false, false, false},
        {"a row typed, No", "09", true, {U("No")}, true, false, false},
        {"a row typed, Yes", "09", true, {U("Yes")}, true, false, true},
        {"a row typed, Yes to a code taken already", "01", true, {U("Yes")}, true, true, false},
        {"a row typed, Esc at the question", "09", true, {U("<cancel>")}, true, true, false},
        {"a cell still being typed into", "09", false, {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        OtherSeat(U(R"(DELETE FROM "区域代码" WHERE "区域代码" = '09')"));
        fZiLiaoSet* w = Open(kAreas, U("区域代码"));
        ASSERT_TRUE(Activate(w));
        const int line = w->Model().Rows().size() + 1;
        if (*c.code) {
            TypeKeys(w, line, U("区域名称"), U("North"));
            TypeKeys(w, line, U("区域代码"), U(c.code), c.enter);
        }
        platform::ScriptedDialogs dialogs(c.answers);
        QTest::keyClick(Keyboard(w), Qt::Key_Escape);

        EXPECT_EQ(dialogs.Requests().size(), c.asked ? 1 : 0);
        if (c.asked && !dialogs.Requests().isEmpty()) {
            EXPECT_EQ(dialogs.Requests().first().text, U("提交所修改的资料吗？"));
        }
        EXPECT_EQ(w->isVisible(), c.open);
        EXPECT_EQ(Count(U("区域代码"), U("\"区域名称\" = 'North'")), c.written ? 1 : 0);
        if (!c.open)
            continue;
        if (c.answers == QStringList{U("<cancel>")}) {
            // Left unanswered: nothing written, nothing let go.
            EXPECT_TRUE(notices.Texts().isEmpty());
            EXPECT_EQ(Shown(w, line, U("区域代码")), U("09"));
            EXPECT_EQ(Shown(w, line, U("区域名称")), U("North"));
            w->cmdCancel->click();
            continue;
        }
        if (c.enter) {
            // Refused: every key typed is still there to mend.
            EXPECT_EQ(notices.Texts(), QStringList{U("第%1行'区域代码'的'01'").arg(line + 1) + kInvalid});
            EXPECT_EQ(Shown(w, line, U("区域代码")), U("01"));
            EXPECT_EQ(Shown(w, line, U("区域名称")), U("North"));
            w->cmdCancel->click();
            continue;
        }
        // Esc ended only the cell's typing, as in any grid: the cell is as it
        // was, the name typed before is held, and the next Esc asks.
        EXPECT_EQ(Shown(w, line, U("区域代码")), QString());
        EXPECT_EQ(Shown(w, line, U("区域名称")), U("North"));
        platform::ScriptedDialogs no({U("No")});
        QTest::keyClick(Keyboard(w), Qt::Key_Escape);
        EXPECT_EQ(no.Requests().size(), 1);
        EXPECT_FALSE(w->isVisible());
    }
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
