// The vacant-number finder: how typed bounds split and which prefix and
// width the numbers take, then the window on a small register — the
// searches a person makes, the limits of a range, a table that cannot be
// read, the printout, and its screen at 1024 × 768.
#include "QueriesTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "core/common/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/listprint/ListPrint.h"
#include "printing/modPrintOut.h"
#include "queries/VacantNumbers.h"
#include "queries/ffanwei.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using querytest::ConnectedDb;

namespace {

// SplitTyped puts everything before the first digit into the prefix and the rest from that digit
// onward into rest. value and width come only from the leading run of digits in rest: "12号" gives
// 12 and width 2 but keeps 号 in rest, and "00010000" counts its zeros for width 8. Text with no
// digit gives value 0, width 0 and the whole text in rest.
TEST(VacantNumberRules, TypedBoundsSplitAtTheFirstDigit)
{
    const struct {
        const char* text;
        bool hasDigit;
        const char* prefix;
        const char* rest;
        double value;
        int width;
    } cases[] = {
        {"00010000", true, "", "00010000", 10000, 8},
        {"AB0012", true, "AB", "0012", 12, 4},
        {"北区-0098", true, "北区-", "0098", 98, 4},
        {"12号", true, "", "12号", 12, 2},
        {"abc", false, "", "abc", 0, 0},
    };
    // Every check names the typed text, so a failing case can be told apart.
    for (const auto& c : cases) {
        const queries::TypedNumber t = queries::SplitTyped(QString::fromUtf8(c.text));
        EXPECT_EQ(t.hasDigit, c.hasDigit) << c.text;
        EXPECT_EQ(t.prefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(t.rest, QString::fromUtf8(c.rest)) << c.text;
        EXPECT_EQ(t.value, c.value) << c.text;
        EXPECT_EQ(t.width, c.width) << c.text;
    }
}

// The prefix of the end box when it has one, else the start's; the width
// of the start's digits, never cut; the bounds in order.
TEST(VacantNumberRules, PrefixWidthAndOrder)
{
    // MakeRange takes the end's prefix when it has one, otherwise the start's, so "0012" to
    // "AB0020" runs as AB0012..AB0020. The width is that of the start's digits.
    const struct {
        const char *start, *end, *prefix, *first, *last;
    } cases[] = {
        {"0098", "0101", "", "0098", "0101"},
        {"0101", "0098", "", "0101", "0098"},   // the start's width: 4 either way
        {"98", "101", "", "98", "101"},
        {"AB0012", "CD0020", "CD", "CD0012", "CD0020"},
        {"AB0012", "0020", "AB", "AB0012", "AB0020"},
        {"0012", "AB0020", "AB", "AB0012", "AB0020"},
    };
    // Bounds typed in reverse are put in order. So the test only checks that both typed numbers
    // appear as the two ends, in either position.
    for (const auto& c : cases) {
        const queries::VacantRange r = queries::MakeRange(queries::SplitTyped(QString::fromUtf8(c.start)),
                                                          queries::SplitTyped(QString::fromUtf8(c.end)));
        EXPECT_EQ(r.prefix, QString::fromUtf8(c.prefix)) << c.start << " " << c.end;
        // from is never above to, even for "0101" then "0098".
        EXPECT_LE(r.from, r.to);
        // Candidate builds the prefix plus the value zero-padded to the range width, e.g. 12 at
        // width 4 with "CD" gives "CD0012".
        const QStringList both{r.Candidate(r.from), r.Candidate(r.to)};
        EXPECT_TRUE(both.contains(QString::fromUtf8(c.first)) && both.contains(QString::fromUtf8(c.last)))
            << c.start << " " << c.end << ": " << both.join(',').toStdString();
    }
    // Seven numbers fill two printed rows of six, so the cell list is padded to 12.
    EXPECT_EQ(queries::VacantPrintCells({"1", "2", "3", "4", "5", "6", "7"}).size(), 12);
}

// A connected database plus a 1024 × 768 main window registered as the program's main window,
// which the finder window depends on.
class VacantFinder : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        // The size of the screen the screen test checks against.
        main.setGeometry(0, 0, 1024, 768);
        SetMainWindow(&main);
    }
    void TearDown() override
    {
        // The finder window is a single instance made by Show. Deleting it gives each test a fresh
        // one.
        delete ffanwei::Instance();
        // Unregistered before the base teardown, while main still exists.
        SetMainWindow(nullptr);
        ConnectedDb::TearDown();
    }

    // The register holds exactly these subscriber numbers.
    void inUse(const QStringList& numbers)
    {
        // Clears the register first, so only the given numbers are in use.
        dbMain->Execute(QStringLiteral("DELETE FROM \"用户资料\""));
        // Each row gets a six-digit 流水号 counting up from 1, e.g. 1 becomes "000001".
        int serial = 0;
        for (const QString& n : numbers)
            dbMain->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\") VALUES (?, ?)"),
                            {QStringLiteral("%1").arg(++serial, 6, 10, QLatin1Char('0')), n});
    }

    // Opens the finder on 用户资料.用户编号 and returns the one instance.
    ffanwei* open()
    {
        ffanwei::Show(QStringLiteral("用户资料"), QStringLiteral("用户编号"));
        return ffanwei::Instance();
    }

    // The vacant numbers in list order.
    static QStringList listed(const ffanwei* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i)
            out << w->List1->item(i)->text();
        return out;
    }

    // Fills both boxes and clicks the check button, as a person would.
    static void search(ffanwei* w, const QString& start, const QString& end)
    {
        w->txtStart->setText(start);
        w->txtEnd->setText(end);
        w->cmdCheck->click();
    }

    // Declared in the fixture so it outlives each test body until TearDown.
    QWidget main;
};

TEST_F(VacantFinder, Searches)
{
    const struct {
        const char* name;
        QStringList used;
        const char *start, *end;
        int count;
        QStringList head;   // the first numbers listed
        const char* last;
        QStringList absent;
        const char *startShown, *endShown;
    } cases[] = {
        {"two in use", {"00010005", "00010050"}, "00010000", "00010099", 98,
         {"00010000", "00010001", "00010002", "00010003", "00010004", "00010006"}, "00010099",
         {"00010005", "00010050"}, "00010000", "00010099"},
        {"bounds reversed", {"00010005", "00010050"}, "00010099", "00010000", 98,
         {"00010000", "00010001", "00010002", "00010003", "00010004", "00010006"}, "00010099",
         {"00010005", "00010050"}, "00010099", "00010000"},
        {"a prefix", {}, "AB0012", "AB0020", 9, {"AB0012", "AB0013"}, "AB0020", {}, "AB0012", "AB0020"},
        {"the start's width", {}, "0098", "0101", 4, {"0098", "0099", "0100", "0101"}, "0101", {"00100"}, "0098",
         "0101"},
        {"in use in another letter case", {"ab0015", "AB0016"}, "AB0012", "AB0020", 7,
         {"AB0012", "AB0013", "AB0014", "AB0017"}, "AB0020", {"AB0015", "AB0016"}, "AB0012", "AB0020"},
        {"other numbers are not in the way", {"A0010005", "B0099"}, "A0010001", "A0010009", 8,
         {"A0010001", "A0010002", "A0010003", "A0010004", "A0010006"}, "A0010009", {"A0010005"}, "A0010001",
         "A0010009"},
    };
    // One window for every case; inUse resets the register between cases.
    ffanwei* w = open();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        inUse(c.used);
        // A new Notices for each case, so only alerts raised during that search are counted.
        testenv::Notices notices;
        search(w, QString::fromUtf8(c.start), QString::fromUtf8(c.end));
        const QStringList got = listed(w);
        EXPECT_EQ(got.size(), c.count) << c.name;
        EXPECT_EQ(got.mid(0, c.head.size()), c.head) << c.name;
        EXPECT_EQ(got.isEmpty() ? QString() : got.last(), QString::fromUtf8(c.last)) << c.name;
        for (const QString& a : c.absent)
            EXPECT_FALSE(got.contains(a)) << c.name << ": " << a.toStdString();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("共有:%1个空缺编号！").arg(c.count)) << c.name;
        // The boxes keep the text as typed, even when the bounds are reversed.
        EXPECT_EQ(w->txtStart->text(), QString::fromUtf8(c.startShown)) << c.name;
        EXPECT_EQ(w->txtEnd->text(), QString::fromUtf8(c.endShown)) << c.name;
        // A normal search raises no alert.
        EXPECT_TRUE(notices.list.empty()) << c.name;
    }

    // An empty box: nothing happens, the last search stays.
    for (const auto& [start, end] : {std::pair{"", "AB0020"}, std::pair{"AB0012", ""}}) {
        // The last search above listed 8 numbers. An empty box leaves that list and its caption
        // untouched.
        search(w, QString::fromUtf8(start), QString::fromUtf8(end));
        EXPECT_EQ(w->List1->count(), 8);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("共有:8个空缺编号！"));
    }
}

// The numbers in use are looked up in the stretches of the range: a number
// written in another case (also by a letter that only folds to the typed
// one, as the Kelvin sign to k), in a stretch of more digits, or in a
// column that holds no text is found as a full read would find it.
TEST_F(VacantFinder, NumbersInUseAreFoundWhateverTheirCaseLengthOrColumn)
{
    // k02..k07 is six numbers. The Kelvin sign 03, k05 and K06 are in use, leaving k02, k04 and
    // k07. The long s 3 stands for s3. ä03 and Ä04 both block their Ä numbers. In 98..101, 99 and
    // 100 block while 0100 and 1010 are no candidates. In A5..A7 only A6 is a candidate in use;
    // A5x and A55 are not.
    const struct {
        const char* name;
        QStringList used;
        const char *start, *end;
        QStringList listed;
    } cases[] = {
        {"the Kelvin sign for k", {QString::fromUtf8("\u212A03"), "k05", "K06"}, "k02", "k07", {"k02", "k04", "k07"}},
        {"the long s for s", {QString::fromUtf8("\u017F3")}, "s2", "s4", {"s2", "s4"}},
        {"a letter beyond ASCII in the other case", {QString::fromUtf8("\u00E403"), QString::fromUtf8("\u00C404")},
         "\u00C402", "\u00C405", {"\u00C402", "\u00C405"}},
        {"stretches of two and three digits", {"99", "100", "0100", "1010"}, "98", "101", {"98", "101"}},
        {"numbers between the stretch's ends that are none of them", {"A5x", "A55", "A6"}, "A5", "A7", {"A5", "A7"}},
    };
    // Each case's inUse replaces the register before its search.
    ffanwei* w = open();
    for (const auto& c : cases) {
        inUse(c.used);
        search(w, QString::fromUtf8(c.start), QString::fromUtf8(c.end));
        QStringList expected;
        for (const QString& n : c.listed)
            expected << n;
        EXPECT_EQ(listed(w), expected) << c.name;
    }

    // A column of numbers: read whole, as before.
    dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\") VALUES (3, 'A1'), (5, 'A1')"));
    // The window's table and field are changed directly. 收费编号 holds numbers, not text, and 3 and 5
    // in use leave 1, 2, 4 and 6 out of 1..6.
    w->strTable = QStringLiteral("收费资料");
    w->strField = QStringLiteral("收费编号");
    search(w, QStringLiteral("1"), QStringLiteral("6"));
    EXPECT_EQ(listed(w), (QStringList{"1", "2", "4", "6"}));
}

// The width of a range decides: up to 100000 it is searched, up to 500000
// after the question, beyond it refused; a search ends after 30001 numbers
// with its alert.
TEST_F(VacantFinder, LimitsOfTheRange)
{
    // From 1, an end of N is N − 1 apart. The question is asked only beyond 100000 apart, and
    // beyond 500000 the range is refused without asking. With an empty register, every number up
    // to the end is vacant, so the 30001 cap applies.
    const struct {
        const char* name;
        int end;
        const char* answer;   // to the question, "" when none is asked
        int count;            // -1: nothing listed, the caption as it was
        bool cut;
        bool refused;
    } cases[] = {
        {"30000 found", 30000, "", 30000, false, false},
        {"30001 found", 30001, "", 30001, true, false},
        {"100000 apart", 100001, "", 30001, true, false},
        {"100001 apart, No", 100002, "No", -1, false, false},
        {"100001 apart, Yes", 100002, "Yes", 30001, true, false},
        {"500000 apart", 500001, "Yes", 30001, true, false},
        {"500001 apart", 500002, "", -1, false, true},
    };
    ffanwei* w = open();
    inUse({});
    for (const auto& c : cases) {
        // Each case starts from a search of 1..3 that lists 3. That gives "the caption as it was"
        // a known value.
        search(w, QStringLiteral("1"), QStringLiteral("3"));
        ASSERT_EQ(w->List1->count(), 3);
        testenv::Notices notices;
        // Scripted answers to the question; an empty script when no question should be asked.
        platform::ScriptedDialogs dialogs(*c.answer ? QStringList{QString::fromUtf8(c.answer)} : QStringList{});
        search(w, QStringLiteral("1"), QString::number(c.end));
        if (*c.answer) {
            ASSERT_EQ(dialogs.Requests().size(), 1) << c.name;
            EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("太大的范围！继续吗？"));
            EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Exclamation);
        } else {
            EXPECT_TRUE(dialogs.Requests().isEmpty()) << c.name;
        }
        // Answering No, or being refused, clears the list but leaves the caption at 3.
        if (c.count < 0) {
            EXPECT_EQ(w->List1->count(), 0) << c.name;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("共有:3个空缺编号！")) << c.name;
        } else {
            EXPECT_EQ(w->List1->count(), c.count) << c.name;
            // With nothing in use, item i shows number i + 1, so the last item's text equals the
            // count.
            EXPECT_EQ(w->List1->item(c.count - 1)->text(), QString::number(c.count)) << c.name;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("共有:%1个空缺编号！").arg(c.count)) << c.name;
        }
        EXPECT_EQ(notices.Has(QStringLiteral("找到的编号已超过3万个，超过的未予列出！"), sndInfo), c.cut) << c.name;
        EXPECT_EQ(notices.Has(QStringLiteral("数值太大!"), sndError), c.refused) << c.name;
        // At most one notice: the cut alert or the refusal.
        EXPECT_EQ(notices.list.size(), size_t(c.cut || c.refused)) << c.name;
    }
}

// A table that cannot be read lists nothing, rather than numbers that may
// be in use; a Null holds no number and is passed over.
TEST_F(VacantFinder, ReadingTheNumbersInUse)
{
    // A0001..A0005 with A0001 in use leaves 4. That known list shows that the failed read below
    // clears it.
    ffanwei* w = open();
    inUse({QStringLiteral("A0001")});
    search(w, QStringLiteral("A0001"), QStringLiteral("A0005"));
    ASSERT_EQ(w->List1->count(), 4);

    testenv::Notices notices;
    // A field the table lacks: the read fails, so nothing is listed and one warning is raised.
    w->strField = QStringLiteral("没有的字段");
    search(w, QStringLiteral("A0001"), QStringLiteral("A0005"));
    EXPECT_EQ(w->List1->count(), 0);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].sound, sndWarning);

    // 用户名称 of three subscribers: "1", Null, "3".
    dbMain->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\") VALUES "
                                   "('000011', 'X1', '1'), ('000012', 'X2', NULL), ('000013', 'X3', '3')"));
    // Serials from 000011 up avoid the 000001 that inUse wrote. Of 1..3, only 2 is neither "1" nor
    // "3", and the Null gives no number.
    notices.Restart();
    w->strField = QStringLiteral("用户名称");
    search(w, QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(notices.list.empty());
}

// One window, without an owner; it goes with the main window.
TEST_F(VacantFinder, OneWindowWithoutOwner)
{
    // The window has no parent, yet hiding the main window deletes it. The QPointer shows this
    // once deferred deletes have run.
    main.show();
    ffanwei* w = open();
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    search(w, QStringLiteral("1"), QStringLiteral("3"));
    // A second Show reuses the window and switches its table, keeping the last list of 3.
    ffanwei::Show(QStringLiteral("销户资料"), QStringLiteral("用户编号"));
    EXPECT_EQ(ffanwei::Instance(), w);
    EXPECT_EQ(w->strTable, QStringLiteral("销户资料"));
    EXPECT_EQ(w->List1->count(), 3);
    QPointer<ffanwei> alive = w;
    main.hide();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// Seven numbers print as two rows of six columns under "空缺编号".
TEST_F(VacantFinder, ThePrintout)
{
    // Printing reads the PrintSetup recordset once bPrintSetup is set. Both are reset after the
    // click so later tests see neither.
    rPrintSetup = dbMain->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
    bPrintSetup = true;
    int previews = 0;
    // The first print hook returns false and the second only counts, so no real dialog opens and
    // the preview is seen exactly once.
    platform::ListPrint::SetDialogs({[](QPrinter&) { return false; },
                                     [&previews](QPrinter&, const std::function<void(QPrinter*)>&) { ++previews; }});
    ffanwei* w = open();
    // N01..N08 with N03 in use leaves seven numbers.
    inUse({QStringLiteral("N03")});
    search(w, QStringLiteral("N01"), QStringLiteral("N08"));
    ASSERT_EQ(w->List1->count(), 7);
    w->cmdPrint->click();
    // The hooks are removed before any check can fail and leave them in place.
    platform::ListPrint::SetDialogs({});
    rPrintSetup.reset();
    bPrintSetup = false;

    EXPECT_EQ(previews, 1);
    ASSERT_FALSE(modPrintOut::objListPrint.isNull());
    EXPECT_EQ(modPrintOut::objListPrint->Title(), QStringLiteral("空缺编号"));
    EXPECT_EQ(modPrintOut::objListPrint->Heads(),
              (QStringList{" 编号(1列)", " 编号(2列)", " 编号(3列)", " 编号(4列)", " 编号(5列)", " 编号(6列)"}));
    // The cells fill row by row. The second row holds N08 and then five empty cells.
    EXPECT_EQ(modPrintOut::objListPrint->Cells(),
              (QStringList{"N01", "N02", "N04", "N05", "N06", "N07", "N08", "", "", "", "", ""}));
}

// The window as a person sees it: it fits 1024 × 768 and nothing is clipped.
SCREENS_TEST_F(VacantFinder, VacantNumberFinder)
{
    inUse({QStringLiteral("00010005"), QStringLiteral("00010050")});
    ffanwei* w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    search(w, QStringLiteral("00010000"), QStringLiteral("00010099"));
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_EQ(screencheck::Clipped(w).join(QLatin1Char('|')).toStdString(), "");
    // Three columns of numbers, each shown whole.
    const QRect first = w->List1->visualItemRect(w->List1->item(0));
    // The first item must be wide enough for a full eight-digit number.
    EXPECT_GE(first.width(), w->List1->fontMetrics().horizontalAdvance(QStringLiteral("00010000")));
    int columns = 0;
    for (int i = 0; i < w->List1->count(); ++i) {
        const QRect r = w->List1->visualItemRect(w->List1->item(i));
        // Counts the items in the first row whose right edge lies inside the viewport, so a column
        // that is cut off is not counted.
        if (r.top() == first.top() && r.right() <= w->List1->viewport()->width())
            ++columns;
    }
    EXPECT_EQ(columns, 3);
    // Saves a screenshot of the finder window under the name ffanwei.
    screencheck::Shot(w, QStringLiteral("ffanwei"));
}

}  // namespace
