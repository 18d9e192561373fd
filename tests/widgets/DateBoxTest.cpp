// The date box every entry window uses: whatever the caret or selection, a
// whole date typed (or pasted) is taken whole or refused with a notice,
// never mixed with the date it replaced; the arrow keys, the calendar and
// Escape keep working.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "support/Keyboard.h"
#include "support/Notices.h"
#include "widgets/DateBox.h"

namespace {

const QDate kShown(2027, 2, 28);
const QString kShownText = QStringLiteral("2027-02-28");

// A click into the box's text just before character `at`.
void ClickInto(QDateTimeEdit* box, int at)
{
    testenv::ClickIntoDate(box, at);
}

// The box's own menu (the right mouse button), its "Paste" chosen.
bool PasteFromMenu(QDateTimeEdit* box)
{
    bool chosen = false;
    QTimer::singleShot(0, box, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QStringLiteral("&Paste")) && a->isEnabled()) {
                menu->setActiveAction(a);
                chosen = true;
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
    const QPoint at = box->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &e);
    // The offscreen screen leaves no window active once a menu has closed.
    box->window()->activateWindow();
    return QTest::qWaitForWindowActive(box->window()) && chosen;
}

// What an input method sends when it commits a text.
void Commit(QDateTimeEdit* box, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(box, &e);
}

TEST(DateBox, WhatATypedDateReadsAs)
{
    struct Case {
        const char* typed;
        QDate date;   // invalid: no date
    } cases[] = {
        {"2026-09-30", QDate(2026, 9, 30)},
        {"2026-9-3", QDate(2026, 9, 3)},
        {"2026/9/30", QDate(2026, 9, 30)},
        {"2026.09.30", QDate(2026, 9, 30)},
        {"20260930", QDate(2026, 9, 30)},
        {" 2026-09-30 ", QDate(2026, 9, 30)},
        {"２０２６－０９－３０", QDate(2026, 9, 30)},   // through a Chinese input method
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2026-02-29", QDate()},
        {"2026-02-30", QDate()},
        {"2026-13-01", QDate()},
        {"2026-00-10", QDate()},
        {"2026-09", QDate()},
        {"2026-09-", QDate()},
        {"26-9-30", QDate()},
        {"2026-009-30", QDate()},
        {"2026930", QDate()},
        {"2026-09-30-", QDate()},
        {"2026--09", QDate()},
        {"2026-09-30 08:30", QDate()},
        {"", QDate()},
        {"二〇二六年", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.typed)), c.date) << c.typed;
}

TEST(DateBox, WhatATypedDateAndTimeReadsAs)
{
    const QDate day(2026, 8, 31);
    struct Case {
        const char* typed;
        QDateTime when;   // invalid: none
    } cases[] = {
        {"2026-08-31 23:59", QDateTime(day, QTime(23, 59))},
        {"2026-8-31 8:30:15", QDateTime(day, QTime(8, 30, 15))},
        {"20260831  08:30", QDateTime(day, QTime(8, 30))},
        {"２０２６－０８－３１　０８：３０", QDateTime(day, QTime(8, 30))},
        {"2026-08-31", QDateTime(day, QTime(0, 0))},   // a day alone: its start
        {"2026-02-30 10:00", QDateTime()},
        {"2026-08-31 24:00", QDateTime()},
        {"2026-08-31 8", QDateTime()},
        {"2026-08-31 8:5", QDateTime()},
        {"2026-08-31 08:30 1", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTypedDateTime(QString::fromUtf8(c.typed)), c.when) << c.typed;
}

class DateBoxKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* v = new QVBoxLayout(&form);
        box = new DateBox(&form);
        next = new QLineEdit(&form);
        button = new QPushButton(QStringLiteral("确认"), &form);
        v->addWidget(box);
        v->addWidget(next);
        v->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { readByButton << box->date(); });
        // A function key of the window, as a menu's or a toolbar's.
        auto* f12 = new QAction(&form);
        f12->setShortcut(Qt::Key_F12);
        form.addAction(f12);
        QObject::connect(f12, &QAction::triggered, [this] { readByF12 << box->date(); });
        box->setDate(kShown);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
    }
    // Ctrl+A, then the text key by key.
    void TypeWhole(const char* text)
    {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromUtf8(text));
    }

public:
    QWidget form;
    DateBox* box = nullptr;
    QLineEdit* next = nullptr;
    QPushButton* button = nullptr;
    QList<QDate> readByButton;
    QList<QDate> readByF12;
    testenv::Notices notices;
};

// Every way the operator puts a date into the box, with the dates people
// typed: taken whole, or refused with the notice, the box keeping its date.
TEST_F(DateBoxKeys, AWholeDateTypedOrPastedIsTheDateWhereverTheCaretStood)
{
    const struct {
        const char* name;
        bool shownAsTyped;   // typed keys; pasted text is taken at once
        std::function<void(DateBox*, const QString&)> put;
    } ways[] = {
        {"click into the day, then type", true,
         [](DateBox* b, const QString& t) {
             ClickInto(b, 9);
             QTest::keyClicks(b, t);
         }},
        {"click into the year, then type", true,
         [](DateBox* b, const QString& t) {
             ClickInto(b, 2);
             QTest::keyClicks(b, t);
         }},
        {"Home, then type", true,
         [](DateBox* b, const QString& t) {
             b->setFocus();
             QTest::keyClick(b, Qt::Key_Home);
             QTest::keyClicks(b, t);
         }},
        {"the year selected, then type", true,
         [](DateBox* b, const QString& t) {
             b->setFocus();
             b->setSelectedSection(QDateTimeEdit::YearSection);
             QTest::keyClicks(b, t);
         }},
        {"the month selected, then type", true,
         [](DateBox* b, const QString& t) {
             b->setFocus();
             b->setSelectedSection(QDateTimeEdit::MonthSection);
             QTest::keyClicks(b, t);
         }},
        {"the whole selected, then type", true,
         [](DateBox* b, const QString& t) {
             b->setFocus();
             QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(b, t);
         }},
        {"an input method, the caret in the month", true,
         [](DateBox* b, const QString& t) {
             ClickInto(b, 6);
             Commit(b, t);
         }},
        {"click into the day, then Ctrl+V", false,
         [](DateBox* b, const QString& t) {
             QApplication::clipboard()->setText(t);
             ClickInto(b, 9);
             QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
         }},
        {"the year selected, then Shift+Insert", false,
         [](DateBox* b, const QString& t) {
             QApplication::clipboard()->setText(t);
             b->setFocus();
             b->setSelectedSection(QDateTimeEdit::YearSection);
             QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"click into the day, then the menu's Paste", false,
         [](DateBox* b, const QString& t) {
             QApplication::clipboard()->setText(t);
             ClickInto(b, 9);
             EXPECT_TRUE(PasteFromMenu(b));
         }},
    };
    const struct {
        const char* typed;
        QDate taken;   // invalid: refused
    } typings[] = {
        {"2020-03-05", QDate(2020, 3, 5)},
        {"2021-06-01", QDate(2021, 6, 1)},
        {"2026-08-31", QDate(2026, 8, 31)},
        {"2021-07-15", QDate(2021, 7, 15)},
        {"2026-02-30", QDate()},
    };
    for (const auto& way : ways)
        for (const auto& typing : typings) {
            SCOPED_TRACE(std::string(way.name) + " " + typing.typed);
            notices.list.clear();
            fPopTip::sTipText.clear();   // the same notice again is shown again
            next->setFocus();
            box->setDate(kShown);
            const QString typed = QString::fromUtf8(typing.typed);
            way.put(box, typed);
            if (way.shownAsTyped) {
                EXPECT_EQ(box->text(), typed);
                EXPECT_TRUE(box->IsTyping());
            }
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_FALSE(box->IsTyping());
            if (typing.taken.isValid()) {
                EXPECT_EQ(box->date(), typing.taken);
                EXPECT_EQ(box->text(), typed);
                EXPECT_TRUE(notices.list.empty());
            } else {
                EXPECT_EQ(box->date(), kShown);
                EXPECT_EQ(box->text(), kShownText);
                ASSERT_EQ(notices.list.size(), 1u);
                EXPECT_TRUE(notices.list[0].text.startsWith(QStringLiteral("“2026-02-30”不是日期！")))
                    << notices.list[0].text.toStdString();
                EXPECT_EQ(notices.list[0].sound, int(sndWarning));
            }
        }
}

// How the operator leaves a typed date: the date is taken before the key or
// click goes on to do its work, so that what the window reads is the date
// typed.
TEST_F(DateBoxKeys, AWholeDateTypedIsTakenBeforeTheKeyOrClickThatLeavesItActs)
{
    const struct {
        const char* name;
        std::function<void()> leave;
        QList<QDate> DateBoxKeys::*read;   // what the window read, where it reads
    } leaves[] = {
        {"Tab", [this] { QTest::keyClick(box, Qt::Key_Tab); }, nullptr},
        {"Enter", [this] { QTest::keyClick(box, Qt::Key_Return); }, nullptr},
        {"focus moved", [this] { next->setFocus(); }, nullptr},
        {"click on the other box", [this] { QTest::mouseClick(next, Qt::LeftButton); }, nullptr},
        {"click on the button", [this] { QTest::mouseClick(button, Qt::LeftButton); }, &DateBoxKeys::readByButton},
        {"the window's F12", [this] { QTest::keyClick(box, Qt::Key_F12); }, &DateBoxKeys::readByF12},
    };
    const struct {
        const char* typed;
        QDate taken;
    } typings[] = {
        {"2026-09-30", QDate(2026, 9, 30)},
        {"2026-9-3", QDate(2026, 9, 3)},
        {"20260930", QDate(2026, 9, 30)},
        {"2026/9/30", QDate(2026, 9, 30)},
    };
    for (const auto& leave : leaves)
        for (const auto& typing : typings) {
            SCOPED_TRACE(std::string(leave.name) + " " + typing.typed);
            readByButton.clear();
            readByF12.clear();
            box->setDate(kShown);
            ClickInto(box, 9);
            QTest::keyClicks(box, QString::fromUtf8(typing.typed));
            // Shown as typed while it is typed, every separator as "-".
            EXPECT_EQ(box->text(), QString::fromUtf8(typing.typed).replace(QLatin1Char('/'), QLatin1Char('-')));
            EXPECT_TRUE(box->IsTyping());
            leave.leave();
            EXPECT_FALSE(box->IsTyping());
            EXPECT_EQ(box->date(), typing.taken);
            EXPECT_EQ(box->text(), typing.taken.toString(QStringLiteral("yyyy-MM-dd")));
            if (leave.read)
                EXPECT_EQ(this->*leave.read, QList<QDate>{typing.taken});
        }
    EXPECT_TRUE(notices.list.empty());
}

// A text that is no date is refused however the operator leaves it: the
// notice, the date the box had, the focus kept, and the key or click that
// left it spent, so that the window never acts on the date he did not type.
TEST_F(DateBoxKeys, ATextThatIsNoDateIsRefusedAndTheKeyOrClickThatLeftItIsSpent)
{
    const struct {
        const char* name;
        std::function<void()> leave;
        bool focusStays;   // a focus moved by the program moves on
    } leaves[] = {
        {"Tab", [this] { QTest::keyClick(box, Qt::Key_Tab); }, true},
        {"Enter", [this] { QTest::keyClick(box, Qt::Key_Return); }, true},
        {"the window's F12", [this] { QTest::keyClick(box, Qt::Key_F12); }, true},
        {"click on the button", [this] { QTest::mouseClick(button, Qt::LeftButton); }, true},
        {"click on the other box", [this] { QTest::mouseClick(next, Qt::LeftButton); }, true},
        {"focus moved", [this] { next->setFocus(); }, false},
    };
    const char* const typings[] = {"2026-02-30", "2026-13-01", "2026-09", "26-9-30"};
    for (const auto& leave : leaves)
        for (const char* typed : typings) {
            SCOPED_TRACE(std::string(leave.name) + " " + typed);
            notices.list.clear();
            fPopTip::sTipText.clear();   // the same notice again is shown again
            readByButton.clear();
            readByF12.clear();
            box->setDate(kShown);
            ClickInto(box, 6);
            QTest::keyClicks(box, QString::fromUtf8(typed));
            leave.leave();
            EXPECT_EQ(box->date(), kShown);
            EXPECT_EQ(box->text(), kShownText);
            EXPECT_EQ(box->hasFocus(), leave.focusStays);
            EXPECT_TRUE(readByButton.isEmpty());
            EXPECT_TRUE(readByF12.isEmpty());
            ASSERT_EQ(notices.list.size(), 1u);
            EXPECT_TRUE(notices.list[0].text.startsWith(QStringLiteral("“%1”不是日期！").arg(QString::fromUtf8(typed))))
                << notices.list[0].text.toStdString();
            EXPECT_EQ(notices.list[0].sound, int(sndWarning));
            if (!leave.focusStays)
                continue;
            // The whole date stands selected again: the next typing replaces it.
            QTest::keyClicks(box, QStringLiteral("2026-09-30"));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(box->date(), QDate(2026, 9, 30));
        }

    // Outside the box's range is refused as well, never brought into it.
    notices.list.clear();
    fPopTip::sTipText.clear();   // the same notice again is shown again
    box->setDateRange(QDate(2000, 1, 1), QDate(2049, 12, 31));
    box->setDate(kShown);
    box->setFocus();
    TypeWhole("2050-01-01");
    next->setFocus();
    EXPECT_EQ(box->date(), kShown);
    EXPECT_EQ(notices.list.size(), 1u);
}

TEST_F(DateBoxKeys, EscapeBackspaceAndPasteWhileTypingAWholeDate)
{
    // Escape drops the typing and keeps the date.
    TypeWhole("2026-0");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->IsTyping());
    EXPECT_EQ(box->date(), kShown);
    EXPECT_EQ(box->text(), kShownText);

    // Backspace takes back the last character typed; a letter is not typed.
    TypeWhole("2026-09-31");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("0x"));
    EXPECT_EQ(box->text(), QStringLiteral("2026-09-30"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->date(), QDate(2026, 9, 30));

    // Clicked into, Backspace takes back the end of the date shown.
    box->setDate(kShown);
    ClickInto(box, 3);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("2027-02-"));
    QTest::keyClicks(box, QStringLiteral("15"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->date(), QDate(2027, 2, 15));

    // A letter or a separator typed first begins no date.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x-"));
    EXPECT_FALSE(box->IsTyping());
    EXPECT_EQ(box->text(), QStringLiteral("2027-02-15"));

    // Pasted over the whole date, a date is taken; a text that is none is refused.
    QApplication::clipboard()->setText(QStringLiteral("2025-12-01"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->date(), QDate(2025, 12, 1));
    QApplication::clipboard()->setText(QStringLiteral("明天"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->date(), QDate(2025, 12, 1));
    EXPECT_EQ(notices.list.size(), 1u);
}

TEST_F(DateBoxKeys, TheArrowsStepThePartTheyStandInAndTheCalendarChoosesADate)
{
    EXPECT_EQ(box->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(box->calendarPopup());
    box->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->date(), QDate(2027, 2, 27));
    box->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->date(), QDate(2026, 2, 27));
    // Clicked into the month, the arrows step the month.
    ClickInto(box, 6);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->date(), QDate(2026, 3, 27));
    EXPECT_FALSE(box->IsTyping());

    // The calendar button opens the calendar, where a day is chosen.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QCalendarWidget* calendar = box->calendarWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }));
    calendar->setSelectedDate(QDate(2026, 3, 20));
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(2026, 3, 20));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_TRUE(notices.list.empty());
}

// The box of a date with its time of day: the whole text typed is the date
// and time, a day alone its start.
TEST(DateTimeBox, AWholeDateAndTimeTypedIsTakenOrRefused)
{
    QWidget form;
    auto* v = new QVBoxLayout(&form);
    auto* box = new DateTimeBox(&form);
    auto* next = new QLineEdit(&form);
    v->addWidget(box);
    v->addWidget(next);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(box->displayFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime shown(QDate(2027, 2, 28), QTime(14, 5, 9));
    const QDate day(2026, 8, 31);
    const struct {
        const char* typed;
        QDateTime taken;   // invalid: refused
    } typings[] = {
        {"2026-08-31 23:59", QDateTime(day, QTime(23, 59))},
        {"2026-08-31 08:30:15", QDateTime(day, QTime(8, 30, 15))},
        {"2026-08-31", QDateTime(day, QTime(0, 0))},
        {"2026-02-30 10:00", QDateTime()},
        {"2026-08-31 24:00", QDateTime()},
    };
    testenv::Notices notices;
    for (const auto& typing : typings) {
        SCOPED_TRACE(typing.typed);
        notices.list.clear();
        fPopTip::sTipText.clear();   // the same notice again is shown again
        box->setDateTime(shown);
        ClickInto(box, 15);   // in the minutes
        QTest::keyClicks(box, QString::fromUtf8(typing.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(typing.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->IsTyping());
        EXPECT_EQ(box->dateTime(), typing.taken.isValid() ? typing.taken : shown);
        EXPECT_EQ(notices.list.size(), typing.taken.isValid() ? 0u : 1u);
    }
}

}  // namespace
