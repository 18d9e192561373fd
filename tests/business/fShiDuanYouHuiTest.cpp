// The period-discount window: what it shows of the stored settings (and of
// one it cannot read), what OK stores and what it refuses, and that it is one
// modeless window over the main window. The rules it shares with the
// business window are tried in tests/rules/fShiDuanYouHuiRulesTest.cpp.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fShiDuanYouHui.h"
#include "business/fShiDuanYouHuiRules.h"
#include "core/common/Today.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "platform/settings/Settings.h"
#include "support/Keyboard.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

namespace {

// The date the window takes as today, fixed in SetUp: with nothing stored, the defaults it leads
// to are 1 January and 1 December of 2024.
const QDate kToday(2024, 5, 10);
const QString kNone = QStringLiteral("<none>");
// Stored, StoreAll and Shown all follow this order: index 2 is the month count, 3 the amount, and
// 4 the on/off flag, which is stored as "True" or "False".
const QStringList kKeys = {QStringLiteral("YouHuiDate1"), QStringLiteral("YouHuiDate2"), QStringLiteral("YouHuiMonth"),
                           QStringLiteral("YouHuiE"), QStringLiteral("isYouHui")};

void Store(const QString& key, const QString& value)
{
    // Writes into the same section that Stored reads back, which is the section the tests expect
    // the window to read on opening and write on OK.
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), key, value);
}

// The five settings as stored, in the order of kKeys.
QStringList Stored()
{
    QStringList out;
    for (const QString& key : kKeys)
        out << GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), key, kNone);
    return out;
}

// Takes values by index with no size check, so the list needs at least as many entries as kKeys.
void StoreAll(const QStringList& values)
{
    for (int i = 0; i < kKeys.size(); ++i)
        Store(kKeys[i], values[i]);
}

// Each test starts with no settings, today fixed and a shown main window registered as the parent;
// TearDown deletes whatever window a test left open before clearing both again.
class ShiDuan : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(kToday);
        main.resize(800, 600);
        SetMainWindow(&main);
        main.show();
    }
    void TearDown() override
    {
        // After Closed() has succeeded, Instance is null and deleting it does nothing; a window a
        // test left open is destroyed here, before the fixture's main goes.
        delete fShiDuanYouHui::Instance();
        SetMainWindow(nullptr);
        core::SetTodayForTests(QDate());
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; callers ASSERT on the result themselves. Waiting for the window to become
    // active makes sure later key clicks reach it.
    fShiDuanYouHui* Open()
    {
        fShiDuanYouHui::Show();
        fShiDuanYouHui* w = fShiDuanYouHui::Instance();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // qWaitFor keeps processing events until its default timeout; Instance turns null once the
    // closed window is gone.
    static bool Closed()
    {
        return QTest::qWaitFor([] { return fShiDuanYouHui::Instance() == nullptr; });
    }
    // The selection is made on the line edit, but the keys go to the outer box, so that for the
    // combo the inner edit receives them. Backspace clears the selection, and the typed keys then
    // pass through whatever filtering the box applies, which setText would skip.
    static void Retype(QWidget* box, QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // What the window shows, in the order of kKeys.
    static QStringList Shown(fShiDuanYouHui* w)
    {
        // Dates are given in ISO form and the amount is the combo's editable text; "on" means the
        // first option button is checked.
        return {w->dtpDate1->date().toString(Qt::ISODate), w->dtpDate2->date().toString(Qt::ISODate),
                w->txtMonth->text(), w->cbo->currentText(),
                w->optYouHui[0]->isChecked() ? QStringLiteral("on") : QStringLiteral("off")};
    }
    // The first option means on; the frame, all five labels and all four boxes must be enabled
    // exactly when the discount is on.
    static void ExpectConditionsOpen(fShiDuanYouHui* w, bool open)
    {
        EXPECT_EQ(w->optYouHui[0]->isChecked(), open);
        EXPECT_EQ(w->optYouHui[1]->isChecked(), !open);
        for (QWidget* c : std::initializer_list<QWidget*>{w->Frame1, w->lbl[0], w->lbl[1], w->lbl[2], w->lbl[3],
                                                          w->lbl[4], w->dtpDate1, w->dtpDate2, w->txtMonth, w->cbo})
            EXPECT_EQ(c->isEnabled(), open) << c->objectName().toStdString();
    }

    // Outlives the window: TearDown deletes the window before the fixture destroys this member.
    QWidget main;
    testenv::Notices notices;
};

TEST_F(ShiDuan, OneModelessWindowOverTheMainWindowWithTheDefaults)
{
    fShiDuanYouHui* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &main);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(QApplication::activeWindow(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("时段优惠"));
    EXPECT_TRUE(w->cmdOk->isDefault());

    // Nothing stored: 1 January and 1 December of this year, 12 months,
    // 12 yuan, the discount off and its conditions closed.
    EXPECT_EQ(Shown(w), QStringList({"2024-01-01", "2024-12-01", "12", "12", "off"}));
    ExpectConditionsOpen(w, false);
    // The amount list holds twelve entries, and the default amount 12 is its last.
    EXPECT_EQ(w->cbo->count(), 12);
    EXPECT_EQ(w->cbo->itemText(11), QStringLiteral("12"));
    EXPECT_TRUE(notices.list.empty());

    // Asked for again, the same window comes to the front.
    main.activateWindow();
    // The window already exists, so Show brings that same instance forward rather than making a
    // second one.
    fShiDuanYouHui::Show();
    EXPECT_EQ(fShiDuanYouHui::Instance(), w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));

    // Cancel and Esc store nothing.
    w->optYouHui[0]->click();
    ExpectConditionsOpen(w, true);
    // The discount was switched on just before this, so cancelling has to drop that change.
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(Closed());
    w = Open();
    EXPECT_EQ(Shown(w).last(), QStringLiteral("off"));
    QTest::keyClick(w->txtMonth, Qt::Key_Escape);
    EXPECT_TRUE(Closed());
    // Neither Cancel nor Esc wrote anything, not even the discount switched on before Cancel.
    EXPECT_EQ(Stored(), QStringList({kNone, kNone, kNone, kNone, kNone}));
}

TEST_F(ShiDuan, OkStoresWhatItShowsAndTheNextOpeningShowsIt)
{
    fShiDuanYouHui* w = Open();
    w->optYouHui[0]->click();
    // The dates may stand in any order.
    w->dtpDate1->setDate(QDate(2024, 11, 30));
    w->dtpDate2->setDate(QDate(2024, 3, 1));
    Retype(w->txtMonth, w->txtMonth, QStringLiteral("6"));
    // The amount is typed into the combo's own line edit; 0.5 need not be one of the list entries.
    Retype(w->cbo, w->cbo->lineEdit(), QStringLiteral("0.5"));
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(Closed());
    // The dates are stored as typed, 30 November before 1 March, without being swapped into order.
    EXPECT_EQ(Stored(), QStringList({"2024-11-30", "2024-03-01", "6", "0.5", "True"}));

    w = Open();
    EXPECT_EQ(Shown(w), QStringList({"2024-11-30", "2024-03-01", "6", "0.5", "on"}));
    ExpectConditionsOpen(w, true);

    // Off: the conditions are stored as well, and Enter presses OK.
    w->optYouHui[1]->click();
    ExpectConditionsOpen(w, false);
    w->cmdOk->setFocus();
    QTest::keyClick(w->cmdOk, Qt::Key_Return);
    EXPECT_TRUE(Closed());
    // Switching off still stores the dates, months and amount; only the flag changes to "False".
    EXPECT_EQ(Stored(), QStringList({"2024-11-30", "2024-03-01", "6", "0.5", "False"}));
}

TEST_F(ShiDuan, OkRefusesAMonthCountOrAnAmountThatCannotBeUsed)
{
    // The texts come from the stored settings (the boxes take only digits
    // and "." from the operator, so "-1" or "abc" are what an older seat or
    // a hand-edited file leaves).
    struct Case {
        const char* months;
        const char* amount;
        bool monthsRefused;
        bool amountRefused;
    } cases[] = {
        {"", "5", true, false},
        {"0", "5", true, false},
        {"1.5", "5", true, false},
        {"abc", "5", true, false},
        {"abc", "abc", true, false},   // the months first
        {"6", "", false, true},
        {"6", "-1", false, true},
        {"6", "abc", false, true},
        {"6", ".", false, true},
        {"6", "0.5", false, false},
        {"6", "0", false, false},
        {" 12 ", "12", false, false},
    };
    // Each case starts from cleared settings, stores both texts with the discount on, and then
    // presses OK.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.months) + " / " + c.amount);
        testenv::ClearSettings();
        const QStringList before = {"2024-02-01", "2024-11-30", QString::fromUtf8(c.months),
                                    QString::fromUtf8(c.amount), "True"};
        StoreAll(before);
        fShiDuanYouHui* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Shown(w), QStringList({"2024-02-01", "2024-11-30", before[2], before[3], "on"}));
        // The change is made before OK so that a refusal can be seen to store nothing at all.
        w->dtpDate1->setDate(QDate(2024, 3, 1));   // a change that must not be stored either
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        if (c.monthsRefused || c.amountRefused) {
            // When both texts are bad ("abc" and "abc"), the month box is the one reported,
            // because the months are checked first.
            QLineEdit* box = c.monthsRefused ? w->txtMonth : w->cbo->lineEdit();
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(box->hasFocus());
            // A refusal is shown by focusing the box and selecting its whole text, which is left
            // unchanged.
            EXPECT_EQ(box->selectedText(), box->text());
            EXPECT_EQ(box->text(), c.monthsRefused ? before[2] : before[3]);
            EXPECT_EQ(Stored(), before);
            // The refused window stays open; it is deleted so that the next case's Open builds a
            // new one from the newly stored settings.
            delete w;
        } else {
            EXPECT_TRUE(Closed());
            // Accepted texts are stored exactly as they were shown: " 12 " keeps its spaces, and
            // an amount of 0 passes.
            EXPECT_EQ(Stored(), QStringList({"2024-03-01", "2024-11-30", before[2], before[3], "True"}));
        }
        // Refusals raise no notice; the focus and the selection are the only signal.
        EXPECT_TRUE(notices.list.empty());
    }
}

TEST_F(ShiDuan, TheBoxesTakeDigitsAndThePointTypedOrPasted)
{
    fShiDuanYouHui* w = Open();
    w->optYouHui[0]->click();
    // Only the digits get through from "1a-2", which leaves "12".
    Retype(w->txtMonth, w->txtMonth, QStringLiteral("1a-2"));
    // The event carries key code 0 and only the ideographic full stop as text, so the box acts on
    // the text alone and turns it into ".".
    QKeyEvent fullStop(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x3002)));
    QApplication::sendEvent(w->txtMonth, &fullStop);
    EXPECT_EQ(w->txtMonth->text(), QStringLiteral("12."));
    // Inserting text takes the same filter as typing: "5个月" adds only the 5.
    w->txtMonth->insert(QStringLiteral("5个月"));
    EXPECT_EQ(w->txtMonth->text(), QStringLiteral("12.5"));
    Retype(w->cbo, w->cbo->lineEdit(), QStringLiteral("x3.5y"));
    EXPECT_EQ(w->cbo->currentText(), QStringLiteral("3.5"));
    w->cbo->lineEdit()->selectAll();
    // The minus and 元 are dropped and 。 becomes ".", so "-0。8元" gives "0.8".
    w->cbo->lineEdit()->insert(QStringLiteral("-0。8元"));
    EXPECT_EQ(w->cbo->currentText(), QStringLiteral("0.8"));

    // Enter presses OK: the month count 12.5 is refused.
    w->txtMonth->setFocus();
    // 12.5 is not a whole month count, so OK refuses it, just as it refused "1.5" from the stored
    // settings.
    QTest::keyClick(w->txtMonth, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtMonth->selectedText(), QStringLiteral("12.5"));
    EXPECT_EQ(Stored(), QStringList({kNone, kNone, kNone, kNone, kNone}));
}

TEST_F(ShiDuan, AStoredDateThatCannotBeReadIsReportedAndTheRestKeepsTheDesign)
{
    struct Case {
        const char* date1;
        const char* date2;
        QStringList shown;
    } cases[] = {
        {"abc", "2024-06-01", {"2024-01-01", "2024-12-01", "12", "12", "off"}},
        {"2024-02-01", "2024-02-30", {"2024-02-01", "2024-12-01", "12", "12", "off"}},
        {"2024/2/1", "2024-6-1", {"2024-02-01", "2024-06-01", "6", "5", "on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date1 + std::string(" ") + c.date2);
        // No ClearSettings here: StoreAll overwrites all five keys, and Restart clears the
        // previous case's notices.
        notices.Restart();
        StoreAll({c.date1, c.date2, "6", "5", "True"});
        fShiDuanYouHui* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Shown(w), c.shown);
        ExpectConditionsOpen(w, c.shown.last() == QStringLiteral("on"));
        // Every case stores "True", so a window showing off means reading stopped at a bad date
        // and the design defaults took over.
        const bool bad = c.shown.last() == QStringLiteral("off");
        EXPECT_EQ(notices.list.size(), bad ? 1u : 0u) << notices.Texts().join('|').toStdString();
        if (bad) {
            // If the first date shows its default, the first stored text was the one not read;
            // otherwise it was the second.
            const QString text = c.shown[0] == QStringLiteral("2024-01-01") ? QString::fromUtf8(c.date1)
                                                                              : QString::fromUtf8(c.date2);
            EXPECT_TRUE(notices.HasStart(QStringLiteral("时段优惠的日期“%1”不是日期!").arg(text)))
                << notices.Texts().join('|').toStdString();
        }
        delete w;
    }
}

}  // namespace

TEST_F(ShiDuan, AWholeDateTypedIsStoredWholeOrRefusedWhereverTheCaretStood)
{
    StoreAll({"2027-02-28", "2027-12-01", "6", "5", "True"});
    fShiDuanYouHui* w = Open();
    ASSERT_NE(w, nullptr);
    // No date: Enter is spent on the refusal, the window stays, nothing is stored.
    w->dtpDate1->setFocus();
    // Ctrl+A selects all of the date, so the typed text replaces it whole; 30 February is no date,
    // so Enter goes to the refusal.
    QTest::keyClick(w->dtpDate1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->dtpDate1, QStringLiteral("2026-02-30"));
    QTest::keyClick(w->dtpDate1, Qt::Key_Return);
    EXPECT_EQ(fShiDuanYouHui::Instance(), w);
    EXPECT_EQ(w->dtpDate1->date(), QDate(2027, 2, 28));
    EXPECT_TRUE(notices.HasStart(QStringLiteral("“2026-02-30”不是日期！")));
    EXPECT_EQ(Stored().first(), QStringLiteral("2027-02-28"));

    // A whole date in each box, the first clicked into at its day, the
    // second with its year selected; Enter then presses OK with them.
    testenv::ClickIntoDate(w->dtpDate1, 9);
    QTest::keyClicks(w->dtpDate1, QStringLiteral("2026-08-31"));
    // Leaving by Tab keeps the whole typed date; the final check finds 2026-08-31 stored.
    QTest::keyClick(w->dtpDate1, Qt::Key_Tab);
    w->dtpDate2->setFocus();
    // Only the year is selected, yet the full date typed replaces the whole date, not just the
    // year.
    w->dtpDate2->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(w->dtpDate2, QStringLiteral("2026-12-31"));
    QTest::keyClick(w->dtpDate2, Qt::Key_Return);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Stored(), QStringList({"2026-08-31", "2026-12-31", "6", "5", "True"}));
}
