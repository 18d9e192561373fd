#pragma once
// A window with a text box that has the keyboard, as the cashier's window
// while she types: for the windows that must come up without taking it.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testenv {

struct TypingWindow {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);

    // Shows the window and gives its box the keyboard.
    ::testing::AssertionResult Open()
    {
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return ::testing::AssertionFailure() << "the typing window never became active";
        edit->setFocus();
        return ::testing::AssertionSuccess();
    }

    // The window still has the keyboard: `typed` goes on into its box,
    // which then reads `expected`.
    ::testing::AssertionResult KeepsTyping(const QString& typed, const QString& expected)
    {
        if (QApplication::activeWindow() != &window)
            return ::testing::AssertionFailure() << "another window is active";
        if (QApplication::focusWidget() != edit)
            return ::testing::AssertionFailure() << "the box lost the focus";
        QTest::keyClicks(QApplication::focusWidget(), typed);
        if (edit->text() != expected)
            return ::testing::AssertionFailure() << "the box reads " << edit->text().toStdString();
        return ::testing::AssertionSuccess();
    }
};

}  // namespace testenv
