#pragma once
// An operator's hands on an entry form: typing into a box as from the
// keyboard, a whole date, a list entry picked with the arrow
// keys, and Enter after Enter through the fields that stop the focus.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace testenv {

// Types into a box as from the keyboard, its old text replaced; Chinese
// characters arrive as an input method sends them.
inline void TypeInto(QWidget* box, const QString& text)
{
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    else if (auto* date = qobject_cast<QDateEdit*>(target))
        date->selectAll();
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(target, char(ch.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }
}

// Types a date into a date box as the operator does: the whole date, key
// by key, wherever the caret stood. The box shows it as typed and takes it
// when he leaves it (Enter, Tab, another box).
inline void TypeDate(QDateTimeEdit* box, const QDate& day)
{
    box->setFocus();
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    QTest::keyClicks(box, text);
    ASSERT_EQ(box->text(), text) << box->objectName().toStdString();
}

// A click into a date box's text just before character `at`: the caret
// stands there, in a part of the date, nothing selected.
inline void ClickIntoDate(QDateTimeEdit* box, int at)
{
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const int x = edit->textMargins().left() + 2 + edit->fontMetrics().horizontalAdvance(edit->text().left(at));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    ASSERT_EQ(edit->cursorPosition(), at);
    ASSERT_FALSE(edit->hasSelectedText());
}

// Picks an entry of a list with the arrow keys.
inline void Choose(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    for (int n = 0; n < combo->count() && combo->currentIndex() != target; ++n)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentText(), text);
}

// Enter, where the operator's focus stands in `w`.
inline void PressEnter(QWidget* w)
{
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
}

// What the operator does when the focus stops at a field (the first time).
struct At {
    QWidget* field;
    std::function<void()> act;
};

// Enter after Enter in `w`, doing at each stop what the plan says, until
// `done`. The presses it took, -1 when `limit` was not enough.
inline int Operate(QWidget* w, const std::vector<At>& plan, const std::function<bool()>& done, int limit = 20)
{
    std::set<QWidget*> acted;
    const auto actHere = [&] {
        QWidget* f = w->focusWidget();
        for (const At& a : plan)
            if (f && (f == a.field || a.field->isAncestorOf(f)) && !acted.count(a.field)) {
                acted.insert(a.field);
                a.act();
                return;
            }
    };
    actHere();
    for (int n = 1; n <= limit; ++n) {
        PressEnter(w);
        if (done())
            return n;
        actHere();
    }
    return -1;
}

}  // namespace testenv
