// The date box every entry window uses: a whole date typed over the whole
// date is taken whole or refused with a notice, never mixed with the date
// it replaced; section typing, the arrow keys and Escape keep working.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/Notices.h"
#include "widgets/DateBox.h"

namespace {

const QDate kShown(2027, 2, 28);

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
        {"", QDate()},
        {"二〇二六年", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.typed)), c.date) << c.typed;
}

class DateBoxKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* v = new QVBoxLayout(&form);
        box = new DateBox(&form);
        next = new QLineEdit(&form);
        v->addWidget(box);
        v->addWidget(next);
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

    QWidget form;
    DateBox* box = nullptr;
    QLineEdit* next = nullptr;
    testenv::Notices notices;
};

TEST_F(DateBoxKeys, AWholeDateTypedOverTheSelectedDateIsTakenWholeWhenLeft)
{
    // How the operator leaves the box: each key goes on to do its work.
    const struct {
        const char* name;
        std::function<void()> leave;
    } leaves[] = {
        {"Tab", [this] { QTest::keyClick(box, Qt::Key_Tab); }},
        {"Enter", [this] { QTest::keyClick(box, Qt::Key_Return); }},
        {"focus moved", [this] { next->setFocus(); }},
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
            box->setDate(kShown);
            box->setFocus();
            TypeWhole(typing.typed);
            // Shown as typed while it is typed, every separator as "-".
            EXPECT_EQ(box->text(), QString::fromUtf8(typing.typed).replace(QLatin1Char('/'), QLatin1Char('-')));
            EXPECT_TRUE(box->IsTyping());
            leave.leave();
            EXPECT_FALSE(box->IsTyping());
            EXPECT_EQ(box->date(), typing.taken);
            EXPECT_EQ(box->text(), typing.taken.toString(QStringLiteral("yyyy-MM-dd")));
        }
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(DateBoxKeys, ATextThatIsNoDateIsRefusedWithANoticeAndTheDateBeforeStays)
{
    const char* const typings[] = {"2026-02-30", "2026-13-01", "2026-09", "26-9-30", ""};
    for (const char* typed : typings) {
        SCOPED_TRACE(typed);
        notices.list.clear();
        box->setDate(kShown);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, '2');   // something typed, then the typing itself
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromUtf8(typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->date(), kShown);
        EXPECT_EQ(box->text(), QStringLiteral("2027-02-28"));
        EXPECT_TRUE(box->hasFocus());
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_TRUE(notices.list[0].text.contains(QStringLiteral("不是日期"))) << notices.list[0].text.toStdString();
        EXPECT_EQ(notices.list[0].sound, int(sndWarning));
        // The whole date stands selected again: the next typing replaces it.
        TypeWhole("2026-09-30");
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), QDate(2026, 9, 30));
    }

    // Outside the box's range is refused as well, never brought into it.
    notices.list.clear();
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
    EXPECT_EQ(box->text(), QStringLiteral("2027-02-28"));

    // Backspace takes back the last character typed; a letter is not typed.
    TypeWhole("2026-09-31");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("0x"));
    EXPECT_EQ(box->text(), QStringLiteral("2026-09-30"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->date(), QDate(2026, 9, 30));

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

TEST_F(DateBoxKeys, SectionsAreTypedAndSteppedAsInAnyDatePicker)
{
    EXPECT_EQ(box->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(box->calendarPopup());
    // One section selected: the digits replace that section only.
    box->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(box, QStringLiteral("2026"));
    EXPECT_FALSE(box->IsTyping());
    EXPECT_EQ(box->date(), QDate(2026, 2, 28));
    box->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(box, QStringLiteral("11"));
    EXPECT_EQ(box->date(), QDate(2026, 11, 28));
    // The arrows step the section they stand in.
    box->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->date(), QDate(2026, 11, 29));
    box->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->date(), QDate(2025, 11, 29));
    EXPECT_TRUE(notices.list.empty());
}

}  // namespace
