#include "widgets/DateTyping.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>

#include <functional>

#include "widgets/TypedDate.h"
#include "widgets/cMsg.h"

namespace {

// The whole program's events, handed to the typing: a filter of its own,
// apart from the one on the box, so that the two are told apart.
class ProgramWatch : public QObject {
public:
    ProgramWatch(QObject* parent, std::function<bool(QEvent*)> f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override { return f_(e); }

private:
    std::function<bool(QEvent*)> f_;
};

// Keys that only qualify another key: they neither type nor leave the typing.
bool Modifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

// A key that types a character: no Ctrl, Alt or Meta held.
bool Printable(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return mods == Qt::NoModifier && k->text().size() == 1 && k->text().at(0).isPrint();
}

// The keys the box itself takes while a date is typed.
bool TypingKey(const QKeyEvent* k)
{
    return Printable(k) || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete
           || k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Paste);
}

}  // namespace

DateTyping::DateTyping(QDateTimeEdit* box, QLineEdit* edit) : QObject(box), box_(box), edit_(edit)
{
    program_ = new ProgramWatch(this, [this](QEvent* e) { return Leaving(e); });
    box_->installEventFilter(this);
    edit_->installEventFilter(this);
}

DateTyping::~DateTyping()
{
    qApp->removeEventFilter(program_);
}

bool DateTyping::WithTime() const
{
    return box_->displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

void DateTyping::Watch()
{
    const bool wanted = typing_ || spendKey_ != 0 || spendClick_ || spendRelease_;
    if (wanted == watching_)
        return;
    watching_ = wanted;
    if (wanted)
        qApp->installEventFilter(program_);
    else
        qApp->removeEventFilter(program_);
}

void DateTyping::Start()
{
    typing_ = true;
    typed_.clear();
    before_ = box_->dateTime();
    // The typed text is no date until it is whole: the picker's own
    // checking of each key stays out of it until then.
    validator_ = const_cast<QValidator*>(edit_->validator());
    edit_->setValidator(nullptr);
    // Enter, Tab and the function keys end the typing before the window
    // acts on them: the filter installed last is asked first, before a
    // window's key preview.
    watching_ = true;
    qApp->installEventFilter(program_);
}

void DateTyping::Show()
{
    const QSignalBlocker quiet(edit_);
    edit_->setText(typed_);
    edit_->setCursorPosition(int(typed_.size()));
}

void DateTyping::Leave()
{
    typing_ = false;
    typed_.clear();
    if (validator_)
        edit_->setValidator(validator_);
    validator_.clear();
    Watch();
}

void DateTyping::Drop()
{
    Leave();
    // Setting the date it kept shows that date again in place of the typing.
    box_->setDateTime(before_);
    box_->selectAll();
}

bool DateTyping::Finish()
{
    const QString typed = typed_;
    const QDateTime when = WithTime() ? ReadTypedDateTime(typed) : ReadTypedDate(typed).startOfDay();
    if (when.isValid() && when >= box_->minimumDateTime() && when <= box_->maximumDateTime()) {
        Leave();
        if (WithTime())
            box_->setDateTime(when);
        else
            box_->setDate(when.date());
        return true;
    }
    Drop();
    const QString shown = typed.isEmpty() ? QStringLiteral("（空）") : typed;
    const QString example = QDateTime(QDate(2024, 12, 31), QTime(8, 30)).toString(box_->displayFormat());
    objMsg()->DisplayAlert(box_->window(),
                           QStringLiteral("“%1”不是日期！请输入完整的日期，如 %2。").arg(shown, example), 3000,
                           sndWarning);
    return false;
}

bool DateTyping::TypeChar(QChar typed)
{
    const QChar c = TypedDateChar(typed);
    if (c.isNull() || (!WithTime() && (c == QLatin1Char(':') || c == QLatin1Char(' '))))
        return false;
    if (!typing_) {
        // Only a digit begins a date.
        if (!c.isDigit())
            return false;
        Start();
    } else if (edit_->hasSelectedText()) {
        // Over the typed text selected again, a new date begins.
        typed_.clear();
    }
    if (typed_.size() >= (WithTime() ? 19 : 10))
        return false;
    typed_ += c;
    Show();
    return true;
}

void DateTyping::Paste(const QString& text)
{
    if (!typing_)
        Start();
    typed_ = text.trimmed();
    Finish();
}

bool DateTyping::BoxKey(QKeyEvent* k)
{
    if (box_->isReadOnly())
        return false;
    if (k->matches(QKeySequence::Paste)) {
        Paste(QApplication::clipboard()->text());
        return true;
    }
    if (Printable(k)) {
        if (!TypeChar(k->text().at(0)))
            QApplication::beep();
        return true;
    }
    if (k->key() == Qt::Key_Backspace) {
        // Takes back the last character of the date shown, or all of it
        // when it is selected.
        const bool selected = edit_->hasSelectedText();
        if (!typing_) {
            Start();
            typed_ = edit_->text();
        }
        if (selected)
            typed_.clear();
        else
            typed_.chop(1);
        Show();
        return true;
    }
    if (k->key() == Qt::Key_Delete) {
        // A date is edited at its end only.
        QApplication::beep();
        return true;
    }
    if (typing_ && k->matches(QKeySequence::SelectAll)) {
        edit_->selectAll();
        return true;
    }
    return false;
}

bool DateTyping::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edit_) {
        if (e->type() == QEvent::ChildPolished)
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(e)->child()))
                HookMenu(menu);
        return false;
    }
    if (watched != box_)
        return false;
    switch (e->type()) {
    case QEvent::KeyPress:
        return BoxKey(static_cast<QKeyEvent*>(e));
    case QEvent::InputMethod: {
        if (box_->isReadOnly())
            return false;
        // What an input method sends is typed, character by character.
        const QString committed = static_cast<QInputMethodEvent*>(e)->commitString();
        for (const QChar c : committed)
            if (!TypeChar(c)) {
                QApplication::beep();
                break;
            }
        return true;
    }
    case QEvent::FocusOut:
        if (typing_ && !Finish() && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
            // The click that took the focus away is spent, as a key that
            // leaves a refused date is.
            spendClick_ = true;
            Watch();
            QTimer::singleShot(0, this, [this] {
                spendClick_ = false;
                Watch();
            });
        }
        return false;
    default:
        return false;
    }
}

// The box's menu: its paste is typing the pasted text, as Ctrl+V is. The
// item is known by its caption, in the words the text box gives it.
void DateTyping::HookMenu(QMenu* menu)
{
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu->actions()) {
        if (a->text().section(QLatin1Char('\t'), 0, 0) != paste)
            continue;
        QObject::disconnect(a, &QAction::triggered, edit_, nullptr);
        connect(a, &QAction::triggered, this, [this] {
            if (!box_->isReadOnly())
                Paste(QApplication::clipboard()->text());
        });
    }
}

bool DateTyping::Leaving(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (spendKey_ != 0 && e->type() == QEvent::KeyPress) {
            const bool spent = k->key() == spendKey_;
            spendKey_ = 0;
            Watch();
            return spent;
        }
        if (!typing_ || Modifier(k->key()) || TypingKey(k))
            return false;
        if (k->key() == Qt::Key_Escape) {
            // Escape comes as a key, never as a shortcut of the window.
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            Drop();
            return true;
        }
        // Any other key leaves the typed date: taken, the key goes on
        // (Enter confirms what was typed); refused, the key is spent.
        if (Finish())
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            // Kept from the shortcuts, the key comes next as a key press,
            // which is spent.
            e->accept();
            spendKey_ = k->key();
            Watch();
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (spendClick_) {
            spendClick_ = false;
            spendRelease_ = e->type() != QEvent::Wheel;
            Watch();
            box_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (!typing_ || Finish())
            return false;
        spendRelease_ = e->type() != QEvent::Wheel;
        Watch();
        return true;
    case QEvent::MouseButtonRelease:
        if (!spendRelease_)
            return false;
        spendRelease_ = false;
        Watch();
        return true;
    default:
        return false;
    }
}
