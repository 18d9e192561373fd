/*
 * GoogleTest cases that pin down the form helpers' behaviour against real Qt widgets. They cover
 * key and paste filtering, combo auto-completion, one-time focus stops with defaults, highlighting
 * and locking, file and name checks, and scaling a form designed for 800 by 600 to another screen
 * size. Most tests build a small widget tree, show it so that key, focus and drag events are
 * delivered, and then drive it through QTest or sendEvent. Each case table holds the input and the
 * expected text, caret or selection, and is checked row by row.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/common/basGdi.h"
#include "core/common/EntryForm.h"
#include "support/TestEnv.h"

using namespace modFunctions;

namespace {

// Character code 8 is the backspace that KeyFilter passes or drops, depending on its third
// argument.
const QChar kBackspace(8);

// KeyFilter returns the key, a substitute for it, or a null QChar when the key is refused.
TEST(KeyFilter, KeepsOnlyAllowedCharacters)
{
    struct Case {
        QChar key;
        const char* allowed;
        bool allowBackspace;
        QChar result;   // null: dropped
    } cases[] = {
        {'7', "0123456789", true, '7'},
        {kBackspace, "0123456789", true, kBackspace},
        {kBackspace, "0123456789", false, QChar()},
        {'a', "0123456789", true, QChar()},
        {'.', "0123456789", true, QChar()},
        {QChar(13), "0123456789", true, QChar()},      // Enter
        {QChar(27), "0123456789", true, QChar()},      // Escape
        {QChar(0x3002), "0123456789.", true, '.'},     // 。 typed in Chinese mode
        {QChar(0x3002), "0123456789", true, QChar()},
        {'.', "0.123456789", true, '.'},
        {'-', "0123456789-", true, '-'},
        {'A', "abc", true, 'A'},                       // case ignored, the key kept as typed
        {'b', "ABC", true, 'b'},
        {'d', "abc", true, QChar()},
        {QChar(0x4E00), "0123456789", true, QChar()},  // a Chinese character
    };
    // The message names the key code and the allowed set, so a failing row can be found without a
    // debugger.
    for (const auto& c : cases)
        EXPECT_EQ(KeyFilter(c.key, c.allowed, c.allowBackspace), c.result)
            << "key " << int(c.key.unicode()) << " allowed " << c.allowed;
}

// The filter, once installed, must act on key presses and on input method commits, and must let
// Enter through.
TEST(KeyFilter, InstalledOnAFieldFiltersTypingAndInputMethods)
{
    QWidget w;
    auto* le = new QLineEdit(&w);
    // Digits and the full stop are allowed, and backspace is kept.
    InstallKeyFilter(le, "0123456789.", true);
    w.show();

    // Each refused letter is swallowed on its own, so "1a2.b3" becomes "12.3".
    QTest::keyClicks(le, "1a2.b3");
    EXPECT_EQ(le->text(), QString("12.3"));
    QTest::keyClick(le, Qt::Key_Backspace);
    EXPECT_EQ(le->text(), QString("12."));

    // A Chinese input method commits "。" and characters the field refuses.
    QInputMethodEvent im;
    // The commit is filtered character by character: "5" stays, "。" becomes ".", the other
    // character is dropped and "6" stays, so ".5.6" is appended to "12".
    im.setCommitString(QString::fromUtf8("5。元6"));
    QApplication::sendEvent(le, &im);
    EXPECT_EQ(le->text(), QString("12.5.6"));

    // A key press that types "。" arrives as ".".
    le->clear();
    // A key code of 0 with only text carries the character the way an input method key press can.
    QKeyEvent fullStop(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x3002)));
    QApplication::sendEvent(le, &fullStop);
    EXPECT_EQ(le->text(), QString("."));

    // Enter still reaches the field (and so the default button).
    int returns = 0;
    // Counts returnPressed signals, to show that the filter did not swallow Enter.
    QObject::connect(le, &QLineEdit::returnPressed, [&] { ++returns; });
    QTest::keyClick(le, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

// Pasted and dropped text goes through the same per-character rule, and the caret must end right
// after what was inserted.
TEST(KeyFilter, PastedAndDroppedTextPassesTheSameFilter)
{
    // The ways text reaches a box without a key for each character: Ctrl+V,
    // the context menu's paste (the box's paste slot), insert() over a
    // selection (what the middle click does with the X11 selection), a drop.
    enum class Way { CtrlV, MenuPaste, Insert, Drop };
    struct Case {
        Way way;
        bool combo;          // the edit field of an editable combo
        const char* allowed;
        // Put in with setText, which the filter leaves alone.
        const char* before;  // put in by the program, left as it is
        // When the length is 0 there is no selection and the start is where the caret stands.
        int selStart, selLength;
        const char* pasted;
        const char* after;
        int caret;
    } cases[] = {
        {Way::CtrlV, false, "0123456789", "", 0, 0, "12a3", "123", 3},
        {Way::CtrlV, true, "0123456789", "", 0, 0, "12a3", "123", 3},
        {Way::CtrlV, false, "0123456789.", "", 0, 0, "。", ".", 1},
        {Way::CtrlV, false, "0123456789", "5", 1, 0, "。", "5", 1},
        {Way::MenuPaste, false, "0123456789.", "1", 1, 0, "。5元", "1.5", 3},
        {Way::MenuPaste, true, "0123456789.", "", 0, 0, "3.5元", "3.5", 3},
        {Way::Insert, false, "0123456789", "1999", 1, 2, "a2b3c", "1239", 3},
        {Way::Insert, true, "0123456789.", "7", 0, 1, "4。5元", "4.5", 3},
        {Way::Insert, false, "0123456789-", "12", 0, 0, "-x", "-12", 1},
        {Way::Insert, false, "0123456789.", "abc", 3, 0, "1x", "abc1", 4},
        {Way::Drop, false, "0123456789", "12", 2, 0, "3x4", "1234", 4},
        {Way::Drop, true, "0123456789.", "", 0, 0, "0.5 元", "0.5", 3},
        // Nothing allowed: every character dropped, what stood there stays.
        {Way::CtrlV, false, "", "ab", 2, 0, "xyz", "ab", 2},
        {Way::Insert, true, "", "ab", 0, 2, "xyz", "", 0},
    };
    // The case number goes into the trace so that a failure points at its row.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n++ << " pasted " << c.pasted);
        // A fresh window for each row, so that no text, selection or filter carries over from the
        // row before.
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        QWidget* field;
        QLineEdit* box;
        // In an editable combo the filter is installed on the combo, but the text lives in its
        // inner line edit.
        if (c.combo) {
            auto* combo = new QComboBox(&w);
            combo->setEditable(true);
            combo->addItem(QStringLiteral("1"));
            field = combo;
            box = combo->lineEdit();
        } else {
            box = new QLineEdit(&w);
            field = box;
        }
        layout->addWidget(field);
        // Only the allowed set changes between rows; backspace is always allowed here.
        InstallKeyFilter(field, c.allowed, true);
        w.show();
        box->setText(QString::fromUtf8(c.before));
        // Confirms that program-set text is not filtered, so that "abc" survives a digits-only
        // filter. On failure the test stops here.
        ASSERT_EQ(box->text(), QString::fromUtf8(c.before));
        // Example for the Insert row over "1999" at 1 with length 2: "99" is selected, the
        // filtered "23" replaces it, which gives "1239" with the caret at 3.
        box->setSelection(c.selStart, c.selLength);
        // A zero-length selection gives no caret position, so the caret is placed at the case's
        // start.
        if (c.selLength == 0)
            box->setCursorPosition(c.selStart);

        const QString pasted = QString::fromUtf8(c.pasted);
        switch (c.way) {
        case Way::CtrlV:
            QApplication::clipboard()->setText(pasted);
            // The key goes to the field, which for a combo means the outer widget.
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::MenuPaste:
            QApplication::clipboard()->setText(pasted);
            // Calls the same slot the context menu's paste uses.
            box->paste();
            break;
        case Way::Insert:
            box->insert(pasted);
            break;
        case Way::Drop: {
            QMimeData mime;
            mime.setText(pasted);
            // Past the end of the text: the drop lands after it.
            const QPoint at(box->width() - 2, box->height() / 2);
            // A drag enter comes before the drop, as in a real drag.
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &drop);
            break;
        }
        }
        // With an empty allowed set and a selection, the selection is still removed, so "ab" with
        // all selected becomes "" with the caret at 0.
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(box->cursorPosition(), c.caret);
    }
}

// Fields with a rule of their own: DropInsertedText removes the listed characters, and
// FilterInsertedText maps each inserted character.
TEST(KeyFilter, BoxesWithARuleOfTheirOwnTakePastedTextByIt)
{
    // A number box that drops the space, a level list that is only chosen
    // from, and a rule that replaces characters.
    struct Case {
        // The part after "drop:" is the set to remove. "drop: " removes the space, and "drop:"
        // gives an empty set.
        const char* rule;   // "drop:<chars>", or "upper"
        bool combo;
        const char* before;
        const char* pasted;
        const char* after;
    } cases[] = {
        {"drop: ", false, "", "0101 0012", "01010012"},
        {"drop: ", false, "01", " 01 ", "0101"},
        {"drop:", true, "普通", "abc", "普通"},
        {"upper", false, "A", "bc", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        QWidget* field;
        QLineEdit* box;
        if (c.combo) {
            auto* combo = new QComboBox(&w);
            combo->setEditable(true);
            field = combo;
            box = combo->lineEdit();
        } else {
            box = new QLineEdit(&w);
            field = box;
        }
        layout->addWidget(field);
        const QString rule = QString::fromUtf8(c.rule);
        // mid(5) skips the five characters of "drop:". With the empty set on the combo, the paste
        // "abc" is expected to change nothing.
        if (rule.startsWith(QStringLiteral("drop:")))
            DropInsertedText(field, rule.mid(5));
        else
            FilterInsertedText(field, [](QChar ch) { return ch.toUpper(); });
        w.show();
        box->setText(QString::fromUtf8(c.before));
        // The caret goes to the end, so the paste appends: "01" with " 01 " pasted gives "0101".
        box->setCursorPosition(int(box->text().size()));
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        box->paste();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
    }
}

// Text the program sets is kept as given, while typed keys are still filtered at the caret.
TEST(KeyFilter, TextTheProgramPutsInStaysAndTypingIsFilteredAsBefore)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* le = new QLineEdit(&w);
    auto* combo = new QComboBox(&w);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("1"), QStringLiteral("甲")});
    layout->addWidget(le);
    layout->addWidget(combo);
    InstallKeyFilter(le, "0123456789", true);
    InstallKeyFilter(combo, "0123456789.", true);
    w.show();

    // Values the program puts in are its own.
    le->setText(QStringLiteral("a1"));
    EXPECT_EQ(le->text(), QStringLiteral("a1"));
    // setEditText and setCurrentIndex are program actions, so "x.y" and the item "甲" get past the
    // filter.
    combo->setEditText(QStringLiteral("x.y"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("x.y"));
    combo->setCurrentIndex(1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("甲"));

    // Typed keys: the refused ones never arrive, the rest where the caret is.
    le->setCursorPosition(1);
    // With the caret after "a", "2" and "3" go in and "b" is dropped: "a" + "23" + "1" gives
    // "a231".
    QTest::keyClicks(le, "2b3");
    EXPECT_EQ(le->text(), QStringLiteral("a231"));
    QTest::keyClick(le, Qt::Key_Backspace);
    EXPECT_EQ(le->text(), QStringLiteral("a21"));
    combo->setEditText(QString());
    QTest::keyClicks(combo, "1a.5");
    EXPECT_EQ(combo->currentText(), QStringLiteral("1.5"));
    // On the combo too, a key press carrying "。" arrives as ".".
    QKeyEvent fullStop(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x3002)));
    QApplication::sendEvent(combo, &fullStop);
    EXPECT_EQ(combo->currentText(), QStringLiteral("1.5."));
}

// ComboAutoComplete looks for the first item that starts with the text left of the caret, ignoring
// case. It shows that item's own text and selects the part after the caret.
TEST(ComboAutoComplete, CompletesFromTheFirstMatchingItem)
{
    struct Case {
        // Typed text placed in the line edit with setText, which leaves the caret at the end.
        const char* typed;   // the text, caret at its end
        const char* text;    // afterwards
        int caret;
        const char* selected;
        int index;
    } cases[] = {
        {"北", "北京路", 1, "京路", 0},           // two items begin with 北: the first
        {"北门", "北门", 2, "", 1},
        {"南", "南门外", 1, "门外", 2},
        {"xy", "XYZ小区", 2, "Z小区", 3},          // case ignored, the item's own text
        {"东", "东", 1, "", -1},                   // no match: the prefix, nothing selected
        {"北京路9", "北京路9", 4, "", -1},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({"北京路", "北门", "南门外", "XYZ小区"});
        // No item is chosen beforehand, so any index afterwards comes from the completion.
        combo.setCurrentIndex(-1);
        combo.lineEdit()->setText(QString::fromUtf8(c.typed));
        ComboAutoComplete(&combo);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(combo.currentText(), QString::fromUtf8(c.text));
        EXPECT_EQ(combo.currentIndex(), c.index);
        EXPECT_EQ(combo.lineEdit()->selectedText(), QString::fromUtf8(c.selected));
        // When a completion is selected, the caret column is checked as the selection start; "xy"
        // gives "XYZ小区" with the selection starting at 2.
        if (*c.selected == 0)
            EXPECT_EQ(combo.lineEdit()->cursorPosition(), c.caret);
        else
            EXPECT_EQ(combo.lineEdit()->selectionStart(), c.caret);
    }
}

// Only the text left of the caret counts as typed, and anything right of it goes when nothing
// matches.
TEST(ComboAutoComplete, TextRightOfTheCaretIsDroppedWithoutAMatch)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"北京路", "南门"});
    combo.lineEdit()->setText("东北京路");
    // The prefix is "东", which matches no item, so "北京路" to its right is removed.
    combo.lineEdit()->setCursorPosition(1);
    ComboAutoComplete(&combo);
    EXPECT_EQ(combo.currentText(), QString("东"));
    EXPECT_FALSE(combo.lineEdit()->hasSelectedText());

    // Typing over the selected completion completes anew.
    combo.lineEdit()->setText("北京路");
    // With "京路" selected, the prefix is "北", which matches item 0 again, and the same tail is
    // selected.
    combo.lineEdit()->setSelection(1, 2);
    ComboAutoComplete(&combo);
    EXPECT_EQ(combo.currentText(), QString("北京路"));
    EXPECT_EQ(combo.lineEdit()->selectedText(), QString("京路"));
}

// Once installed, completion runs on each typed key, but not after a deletion.
TEST(ComboAutoComplete, InstalledItCompletesAsTheOperatorTypes)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Apple", "apricot", "Banana"});
    combo.setCurrentIndex(-1);
    InstallComboAutoComplete(&combo);
    combo.show();

    // "a" matches "Apple" first because case is ignored, and "pple" is selected.
    QTest::keyClicks(&combo, "a");
    EXPECT_EQ(combo.currentText(), QString("Apple"));
    EXPECT_EQ(combo.lineEdit()->selectedText(), QString("pple"));
    // "p" replaces the selected tail, which gives "ap" and still "Apple". "r" then makes "apr",
    // whose first match is "apricot".
    QTest::keyClicks(&combo, "pr");   // typing replaces the selected completion
    EXPECT_EQ(combo.currentText(), QString("apricot"));
    EXPECT_EQ(combo.lineEdit()->selectedText(), QString("icot"));
    // Backspace deletes the completion and does not complete again.
    QTest::keyClick(&combo, Qt::Key_Backspace);
    EXPECT_EQ(combo.currentText(), QString("apr"));
    EXPECT_FALSE(combo.lineEdit()->hasSelectedText());
    // Without a match the text stays as typed and no item is current.
    QTest::keyClicks(&combo, "x");
    EXPECT_EQ(combo.currentText(), QString("aprx"));
    EXPECT_EQ(combo.currentIndex(), -1);
}

// A small entry form, shown and active, so that focus can move.
class FormFixture : public ::testing::Test {
protected:
    // The window must be active before focus can move; the ASSERT ends the test if it never
    // becomes active.
    void SetUp() override
    {
        form.resize(300, 200);
        auto* layout = new QVBoxLayout(&form);
        other = new QLineEdit(&form);
        count = new QLineEdit(&form);
        name = new QLineEdit(&form);
        date = new QDateEdit(QDate(2024, 5, 6), &form);
        combo = new QComboBox(&form);
        combo->setEditable(true);
        for (QWidget* w : {static_cast<QWidget*>(other), static_cast<QWidget*>(count),
                           static_cast<QWidget*>(name), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(combo)})
            layout->addWidget(w);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Starting the focus on "other" means the field under test is never already focused.
        other->setFocus();
        // Runs pending events so that the focus change has landed before the test body starts.
        QApplication::processEvents();
    }

    QWidget form;
    QLineEdit* other = nullptr;
    QLineEdit* count = nullptr;
    QLineEdit* name = nullptr;
    QDateEdit* date = nullptr;
    QComboBox* combo = nullptr;
};

// FocusOnce returns true and focuses the field on the first call, then returns false until the
// "Tag" mark is cleared.
TEST_F(FormFixture, FocusOnceStopsOnceWithItsDefault)
{
    // The empty field gets its default "1", selected whole so the next key replaces it.
    EXPECT_TRUE(FocusOnce(count, "1"));
    QApplication::processEvents();
    EXPECT_EQ(count->text(), QString("1"));
    EXPECT_EQ(count->selectedText(), QString("1"));
    EXPECT_TRUE(count->hasFocus());
    // "T" is the mark that records the visit.
    EXPECT_EQ(count->property("Tag").toString(), QString("T"));

    other->setFocus();
    count->setText("3");
    // Even though the text is now "3", the visited field is skipped and the focus stays on
    // "other".
    EXPECT_FALSE(FocusOnce(count, "1"));   // visited: changes nothing
    QApplication::processEvents();
    EXPECT_EQ(count->text(), QString("3"));
    EXPECT_TRUE(other->hasFocus());

    // Without a default the text the operator typed stays.
    name->setFocus();
    QTest::keyClicks(name, "abc");
    other->setFocus();
    // No default is passed, so the typed "abc" is kept.
    EXPECT_TRUE(FocusOnce(name));
    QApplication::processEvents();
    EXPECT_EQ(name->text(), QString("abc"));
    EXPECT_TRUE(name->hasFocus());

    // A disabled field cannot take the focus; it still stops the caller once.
    auto* off = new QLineEdit(&form);
    off->setEnabled(false);
    // The default is still written, and the call still counts as the visit.
    EXPECT_TRUE(FocusOnce(off, "9"));
    EXPECT_EQ(off->text(), QString("9"));
    EXPECT_FALSE(FocusOnce(off, "9"));

    // Clearing the marks (the form's job) starts the walk again.
    count->setProperty("Tag", QString());
    EXPECT_TRUE(FocusOnce(count, "1"));
}

// The default goes only into an empty field. Text that was typed earlier stays and is not
// selected.
TEST_F(FormFixture, FocusOnceGivesItsDefaultToAnEmptyFieldOnly)
{
    struct Case {
        const char* name;
        QWidget* field;
        const char* typed;   // typed key by key before the first visit; "" for nothing
        const char* def;
        const char* shown;      // after the visit
        const char* selected;   // from where the caret stood: a default put in is selected whole
    } cases[] = {
        {"count typed", count, "3", "1", "3", ""},
        {"count empty", count, "", "1", "1", "1"},
        {"combo typed", combo, "west", "east", "west", ""},
        {"combo empty", combo, "", "east", "east", "east"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the mark and the text so that each row starts unvisited and empty.
        c.field->setProperty("Tag", QString());
        if (auto* box = qobject_cast<QLineEdit*>(c.field))
            box->clear();
        else
            combo->setEditText(QString());
        c.field->setFocus();
        // Keys are typed so the field's text comes from the operator rather than from setText.
        if (*c.typed)
            QTest::keyClicks(c.field, QString::fromUtf8(c.typed));
        other->setFocus();
        QApplication::processEvents();

        EXPECT_TRUE(FocusOnce(c.field, QString::fromUtf8(c.def)));
        QApplication::processEvents();
        // ControlValue reads the text of either a line edit or a combo.
        EXPECT_EQ(ControlValue(c.field), QString::fromUtf8(c.shown));
        QLineEdit* edit = qobject_cast<QLineEdit*>(c.field);
        if (!edit)
            edit = combo->lineEdit();
        EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.selected));
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(c.field->property("Tag").toString(), QString("T"));
    }
}

// FocusIfEmpty stops every time the field is empty and never sets the "Tag" mark.
TEST_F(FormFixture, FocusIfEmptyStopsEveryTimeWhileEmpty)
{
    EXPECT_TRUE(FocusIfEmpty(name));
    QApplication::processEvents();
    EXPECT_TRUE(name->hasFocus());
    other->setFocus();
    EXPECT_TRUE(FocusIfEmpty(name));
    EXPECT_TRUE(name->property("Tag").toString().isEmpty());

    name->setText("李四");
    other->setFocus();
    QApplication::processEvents();
    // A filled field returns false and leaves the focus where it was.
    EXPECT_FALSE(FocusIfEmpty(name));
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());

    // An empty field with a default gets the default, selected whole, just as FocusOnce does.
    EXPECT_TRUE(FocusIfEmpty(count, "0"));
    EXPECT_EQ(count->text(), QString("0"));
    EXPECT_EQ(count->selectedText(), QString("0"));

    // A date picker always has a value.
    EXPECT_FALSE(FocusIfEmpty(date));
    // A combo is read through its text.
    EXPECT_TRUE(FocusIfEmpty(combo, "城区"));
    EXPECT_EQ(combo->currentText(), QString("城区"));
}

// HighLight(on) gives the field a green background and a bold font. HighLight(off) brings back the
// colour it had before and drops the bold.
TEST_F(FormFixture, HighLightPaintsAndRestores)
{
    const QColor green(0, 255, 0);
    const QColor yellow(255, 255, 200);
    // A non-default colour, so the restore is shown to return the saved colour and not a stock
    // one.
    SetBackColor(name, yellow);

    HighLight(name, true);
    EXPECT_EQ(BackColor(name), green);
    EXPECT_TRUE(name->font().bold());
    HighLight(name, false);
    EXPECT_EQ(BackColor(name), yellow);
    EXPECT_FALSE(name->font().bold());

    // An editable combo as well.
    const QColor before = BackColor(combo);
    HighLight(combo, true);
    EXPECT_EQ(BackColor(combo), green);
    EXPECT_TRUE(combo->font().bold());
    HighLight(combo, false);
    EXPECT_EQ(BackColor(combo), before);

    // A locked box: no colour, no bold.
    count->setReadOnly(true);
    const QColor lockedColour = BackColor(count);
    HighLight(count, true);
    EXPECT_EQ(BackColor(count), lockedColour);
    EXPECT_FALSE(count->font().bold());

    // A date picker: only bold; disabled, nothing.
    const QColor dateColour = BackColor(date);
    HighLight(date, true);
    EXPECT_TRUE(date->font().bold());
    EXPECT_EQ(BackColor(date), dateColour);
    HighLight(date, false);
    EXPECT_FALSE(date->font().bold());
    date->setEnabled(false);
    HighLight(date, true);
    EXPECT_FALSE(date->font().bold());
}

// Locking disables the field, makes it read-only where it can be, and paints it with the palette's
// Button colour. Unlocking brings back the Base colour.
TEST_F(FormFixture, SetCtlEnabledLocksWithTheButtonFace)
{
    // Read before any change, so that the colours the test expects come from the unmodified
    // palette.
    const QPalette system = QApplication::palette(name);
    SetCtlEnabled(name, false);
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(IsLocked(name));
    EXPECT_EQ(BackColor(name), system.color(QPalette::Active, QPalette::Button));

    SetCtlEnabled(name, true);
    EXPECT_TRUE(name->isEnabled());
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(BackColor(name), system.color(QPalette::Active, QPalette::Base));

    // A combo has no read-only state, so only enabled and IsLocked are checked.
    SetCtlEnabled(combo, false);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_TRUE(IsLocked(combo));
    SetCtlEnabled(date, false);
    EXPECT_TRUE(date->isReadOnly());
    EXPECT_FALSE(date->isEnabled());
}

// FileExists is true only for an existing regular file. An empty path, a folder or a missing name
// gives false.
TEST(FileExists, OnlyReadableFiles)
{
    const QString dir = testenv::NewFolder("files");
    const QString file = dir + "/data.ini";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(dir));
    EXPECT_FALSE(FileExists(dir + "/none.dat"));
    // The path steps up and back into the same folder, so ".." must resolve to the file.
    EXPECT_TRUE(FileExists(QDir(dir).filePath("../" + QDir(dir).dirName() + "/data.ini")));
}

// Only the first character counts, and only ASCII A-Z or a-z. Digits, "_", "[", an empty string
// and full-width letters give false.
TEST(IsLetter, LatinFirstCharacterOnly)
{
    struct Case { const char* text; bool letter; } cases[] = {
        {"SysUser", true}, {"PrintRecord", true}, {"queryDefs", true}, {"z", true},
        {"用户资料", false}, {"1Table", false}, {"_x", false}, {"[a", false}, {"", false},
        {"Ａ", false},   // a full-width letter is not Latin A-Z
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLetter(QString::fromUtf8(c.text)), c.letter) << c.text;
}

TEST(IsWinNT, NeverOnThisSystem)
{
    // The test expects false on every system it runs on.
    EXPECT_FALSE(basGdi::IsWinNT());
}

// A form designed for 800 by 600 with a frame, a line and a combo.
struct DesignedForm {
    DesignedForm()
    {
        form.resize(500, 400);
        QFont formFont = form.font();
        formFont.setPointSizeF(9);
        form.setFont(formFont);

        box = new QLineEdit(&form);
        box->setGeometry(100, 50, 200, 30);
        frame = new QGroupBox(&form);
        frame->setGeometry(10, 100, 300, 200);
        label = new QLabel("户名", frame);   // inherits the frame's font
        label->setGeometry(20, 30, 100, 20);
        combo = new QComboBox(&form);
        combo->setEditable(true);
        combo->setGeometry(400, 60, 125, 25);
        line = new QFrame(&form);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(0, 320, 500, 3);
        button = new QPushButton("确定", &form);
        button->setGeometry(350, 350, 75, 30);
        QFont big = button->font();
        // A font of its own, to show that each widget's point size is scaled from its own value.
        big.setPointSizeF(12);
        button->setFont(big);
    }

    QWidget form;
    QLineEdit* box;
    QGroupBox* frame;
    QLabel* label;
    QComboBox* combo;
    QFrame* line;
    QPushButton* button;
};

// rx is the screen width over 800 and ry the height over 600, and every geometry is rounded with
// qRound.
TEST(FitFormToScreen, ScalesByTheScreenOverTheDesignSize)
{
    struct Case {
        QSize screen;
        // For 1024 by 768 both are 1.28, so the box at 100,50 200x30 becomes 128,64 256x38.
        double rx, ry;
    } cases[] = {
        {{800, 600}, 1.0, 1.0},
        {{1024, 768}, 1.28, 1.28},
        {{1280, 1024}, 1.6, 1024.0 / 600.0},
        {{640, 480}, 0.8, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        DesignedForm d;
        basGdi::FitFormToScreen(&d.form, c.screen);
        // Mirrors the rounding the scaler is expected to use.
        auto x = [&](int v) { return qRound(v * c.rx); };
        auto y = [&](int v) { return qRound(v * c.ry); };

        EXPECT_EQ(d.form.size(), QSize(x(500), y(400)));
        // Only the top-level form keeps its font; children are scaled from their own sizes.
        EXPECT_DOUBLE_EQ(d.form.font().pointSizeF(), 9.0);   // its own font stays
        EXPECT_EQ(d.box->geometry(), QRect(x(100), y(50), x(200), y(30)));
        EXPECT_EQ(d.frame->geometry(), QRect(x(10), y(100), x(300), y(200)));
        EXPECT_EQ(d.label->geometry(), QRect(x(20), y(30), x(100), y(20)));
        EXPECT_EQ(d.combo->geometry(), QRect(x(400), y(60), x(125), y(25)));
        EXPECT_EQ(d.button->geometry(), QRect(x(350), y(350), x(75), y(30)));
        // The line's end points move; its thickness stays.
        EXPECT_EQ(d.line->geometry(), QRect(0, y(320), x(500), 3));

        // Fonts scale by rx alone, so 9 pt becomes 11.52 at 1.28 and the button's 12 pt becomes
        // 15.36.
        EXPECT_NEAR(d.box->font().pointSizeF(), 9.0 * c.rx, 0.01);
        EXPECT_NEAR(d.frame->font().pointSizeF(), 9.0 * c.rx, 0.01);
        EXPECT_NEAR(d.label->font().pointSizeF(), 9.0 * c.rx, 0.01);   // once, not twice
        EXPECT_NEAR(d.button->font().pointSizeF(), 12.0 * c.rx, 0.01);
        EXPECT_NEAR(d.combo->font().pointSizeF(), 9.0 * c.rx, 0.01);
        EXPECT_NEAR(d.combo->lineEdit()->font().pointSizeF(), 9.0 * c.rx, 0.01);
    }
}

// Without a size argument, the scaler takes the form's screen, which this test assumes is the
// primary one.
TEST(FitFormToScreen, UsesTheFormsScreen)
{
    DesignedForm d;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    basGdi::FitFormToScreen(&d.form);
    // Same float arithmetic as the expected scale: a 1920-wide screen gives 500 × 2.4 = 1200.
    EXPECT_EQ(d.form.width(), qRound(500 * float(screen.width()) / 800.0f));
}

} // namespace
