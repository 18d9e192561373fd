#pragma once
// A whole date typed into a date box. Wherever the caret stands and
// whatever is selected (a click into the box, Home, one part of the date,
// the whole of it), the first digit typed begins a whole new date, shown as
// typed: "2026-09-30", "2026-9-30", "2026/9/30" or "20260930", and in a box
// that shows the time of day also "2026-09-30 8:30" or "2026-09-30 08:30:00".
// The picker on its own would put the digits into the part of the date the
// caret stands in and keep the rest of the old date. Backspace takes back
// the last character of the date shown.
//
// The typed date is taken whole when the operator leaves the typing: Enter,
// Tab, a function key, a click, the focus moving on, before the window
// acts on that key or click. A text that is no date, or a date outside the
// box's range, is refused with a notice: the box shows the date it had
// before, and the key or click that left it is spent, the focus staying in
// the box, so that no date is kept that he did not type. Escape drops the typing and
// keeps the date the box had. Pasted text (Ctrl+V, Shift+Insert, the
// box's menu) and text from an input method are typed text; pasted text is
// taken at once. The arrow keys still step the part of the date they stand
// in, and the calendar button still chooses a date.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QValidator;

class DateTyping : public QObject {
public:
    // Watches `box`, whose text `edit` is, for as long as it lives (a
    // child of it).
    DateTyping(QDateTimeEdit* box, QLineEdit* edit);
    ~DateTyping() override;

    // A whole date is being typed and not yet taken.
    bool IsTyping() const { return typing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The keys of the box; true when the typing took the key.
    bool BoxKey(QKeyEvent* k);
    // Any event of the program while a date is typed or a refused key or
    // click is to be spent; true when it ends there.
    bool Leaving(QEvent* e);
    void HookMenu(QMenu* menu);
    // One character typed; false when it is none of a date's.
    bool TypeChar(QChar c);
    void Paste(const QString& text);
    void Start();
    void Show();
    // Ends the typing: the typed date taken, or refused with a notice and
    // the earlier date shown again. True when taken.
    bool Finish();
    void Drop();
    void Leave();
    // Watches the whole program while there is something to watch for.
    void Watch();
    bool WithTime() const;

    QDateTimeEdit* box_;
    QLineEdit* edit_;
    QObject* program_ = nullptr;
    bool typing_ = false;
    bool watching_ = false;
    QString typed_;
    QDateTime before_;
    QPointer<QValidator> validator_;
    // A refused date's leaving key, or the click that took the focus away.
    int spendKey_ = 0;
    bool spendClick_ = false;
    bool spendRelease_ = false;
};
