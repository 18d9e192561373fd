#pragma once
// The date box of every entry window: a date picker shown whole as
// "yyyy-MM-dd" with its calendar button, stepped section by section with the arrow keys
// as any date picker is.
//
// Over a selection that spans more than one part of the date (Ctrl+A, a
// drag across it), what the operator types is a whole new date, shown as
// typed: "2026-09-30", "2026-9-30", "2026/9/30" or "20260930". The picker
// on its own would put the typed digits into whichever part it stood in and
// keep the rest of the old date. It is taken whole when he leaves it (Enter, Tab, a function
// key, a click, the focus moving on); a text that is no date, or a date
// outside the box's range, is refused with a notice and the box shows the
// date it had before, so that no date is kept that he did not type. Escape
// drops the typing and keeps the date the box had. Pasting over such a
// selection is typing the pasted text.
#include <QDate>
#include <QDateEdit>
#include <QPointer>
#include <QString>

class QValidator;

// What the operator typed over the whole date, read as a date: an invalid
// date when the text is no date.
QDate ReadTypedDate(const QString& typed);

class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);
    ~DateBox() override;

    // A whole date is being typed and not yet taken.
    bool IsTyping() const { return typing_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The selection covers more than one part of the date.
    bool WholeSelected() const;
    void StartTyping();
    void ShowTyped();
    // Ends the typing: the typed date taken, or refused with a notice and
    // the earlier date shown again. True when taken.
    bool FinishTyping();
    void DropTyping();
    void LeaveTyping();

    bool typing_ = false;
    QString typed_;
    QDate before_;
    QPointer<QValidator> validator_;
};
