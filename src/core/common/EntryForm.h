#pragma once
// The helpers that give every entry form the same feel: the key filter,
// combo completion and filling, the walk through the fields of a
// confirmation, the focus highlight, locking a field.
#include <QChar>
#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QWidget;

namespace dao {
class Recordset;
}

namespace modFunctions {

// Controls are Qt widgets: a text box is a QLineEdit (or a QPlainTextEdit /
// QTextEdit), a combo box a QComboBox, a date picker a QDateEdit. "Locked"
// is read-only (see IsLocked). The visit mark of a field is its dynamic
// property "Tag": empty = not visited, "T" = FocusOnce has stopped on it.

// The key filter of numeric fields. Returns the key to keep, or a null QChar
// to drop it. The ideographic full stop "。" (typed in Chinese input mode)
// counts as "."; the key is looked up in `allowed` without regard to case,
// and Backspace (8) passes only when allowBackspace. Enter, Escape and every
// other control character are dropped.
QChar KeyFilter(QChar key, const QString& allowed, bool allowBackspace);

// Puts KeyFilter in front of a field: typed characters (and text committed
// by an input method) that the filter drops never reach it, and "。" arrives
// as ".". Keys that type nothing (arrows, Delete, Enter, Escape) go on as
// usual, so Enter still presses the default button and Escape still cancels.
// The filter object is a child of the field.
// A text box (QLineEdit) or the edit field of an editable combo also gets a
// validator that filters text arriving without keys (Ctrl+V, the context
// menu's paste, the middle click, a drop, insert()) character by character
// through the same filter: "12a3" pasted into a digits box gives "123", and
// what the box held before stays. Text the program puts in (setText, a
// combo's item) is left as it is. The validator replaces one the field had;
// a validator set on the field afterwards replaces this one.
QObject* InstallKeyFilter(QWidget* field, const QString& allowed, bool allowBackspace = true);

// What InstallKeyFilter does to pasted and dropped text, for a field whose
// typed keys a window filters by its own rule: each inserted character goes
// through `keep` (a null QChar drops it; another character replaces it);
// what the field held before, and text put in by the program, stay as they
// are. A text box or an editable combo; other fields are left alone.
void FilterInsertedText(QWidget* field, std::function<QChar(QChar)> keep);
// The same for a field that drops the characters of `dropped` (the space of
// a number box), or every character when `dropped` is empty (a list that is
// only chosen from).
void DropInsertedText(QWidget* field, const QString& dropped);

// Type-ahead from the combo's own list, for its key-up handler (every key
// but Backspace): the text left of the caret is completed to the first item,
// from the top, that begins with it (case ignored), and the completed rest is
// selected; with no such item the text is cut back to that prefix, with
// nothing selected. A combo without an edit field is left alone.
void ComboAutoComplete(QComboBox* combo);
// Calls ComboAutoComplete on the release of every key but Backspace, in place
// of the combo's own completer (which is removed). The filter object is a
// child of the combo.
QObject* InstallComboAutoComplete(QComboBox* combo);

// Clears the combo and adds the field's value of every record the table or
// query holds now (the recordset is read afresh: rows added since it was
// opened, by this seat or another, are listed; an edit it held pending is
// cancelled), in record order, duplicates kept; Null values and the two
// built-in rows "终端" and "付终端" are left out. The recordset ends at its
// end. Throws what the recordset throws (a missing field: 3265); a
// recordset that is not there (null) empties the combo and throws AppError 91.
void FillCombo(dao::Recordset& rs, QComboBox* combo, const QString& field);
void FillCombo(const std::shared_ptr<dao::Recordset>& rs, QComboBox* combo, const QString& field);
// Puts `text` back as the combo's choice after its list was filled again:
// the typed text of an editable combo, the entry of that text otherwise.
void KeepChoice(QComboBox* combo, const QString& text);

// The first visit of an optional field during a confirmation: when its Tag is
// empty, marks it "T", puts `def` in when `def` is not empty and the field
// is empty (a value typed before the walk reached the field stays), selects
// the value, gives it the focus and answers True (the caller stops there).
// Otherwise False and nothing changes.
bool FocusOnce(QWidget* ctl, const QString& def = QString());
// A required field: when its value is empty, puts `def` in (when not empty),
// selects it, gives it the focus and answers True, at every call. False for a
// field with a value.
bool FocusIfEmpty(QWidget* ctl, const QString& def = QString());

// Esc in an entry window. With nothing typed that closing would lose
// (`typed` false) the window closes at once: Close, nothing asked. Otherwise
// the operator is asked first, as the program's editors ask at their close
// box, "提交所修改的资料吗？": Yes keeps what he typed for the window's
// confirmation (Confirm; the window stays open), No lets it go (Close), Esc
// or the close box at the question leaves everything as it was (Stay).
enum class EscAnswer { Close, Confirm, Stay };
EscAnswer AskBeforeEscCloses(QWidget* owner, bool typed);

// The focus highlight, from the got-focus (true) and lost-focus (false)
// handlers. Text and combo boxes that are not locked turn pure green and bold
// while they hold the focus and get their colour back after; other enabled
// controls only turn bold.
void HighLight(QWidget* ctl, bool gotFocus);

// Enables a field with the window-background colour, or disables and locks
// it with the button-face colour.
void SetCtlEnabled(QWidget* ctl, bool enabled);

// True when the file can be opened for reading (false for "", a folder, a
// missing or unreadable file).
bool FileExists(const QString& path);

// True when the first character is a Latin letter A-Z (either case).
bool IsLetter(const QString& text);

// The value of a control as text (a text box's or combo's text, a date
// picker's date), and its locked (read-only) state, as the helpers above see
// them.
QString ControlValue(const QWidget* ctl);
bool IsLocked(const QWidget* ctl);
void SetLocked(QWidget* ctl, bool locked);
// The background colour of a field (the base of a text box, the button of a
// non-editable combo).
QColor BackColor(const QWidget* ctl);
void SetBackColor(QWidget* ctl, const QColor& color);

}  // namespace modFunctions
