#include "widgets/DateBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QValidator>

#include "widgets/cMsg.h"

namespace {

// The longest whole date typed: "2026-09-30".
constexpr int kLongest = 10;

// A character typed into a whole date, as a plain digit or "-"; a null
// character for anything else. Digits and separators typed through a
// Chinese input method arrive in their full-width forms.
QChar DateChar(QChar c)
{
    if (c.isDigit())
        return QChar(u'0' + c.digitValue());
    switch (c.unicode()) {
    case u'-':
    case u'/':
    case u'.':
    case 0xFF0D:   // －
    case 0xFF0F:   // ／
    case 0xFF0E:   // ．
        return QLatin1Char('-');
    default:
        return {};
    }
}

// Keys that only qualify another key: they neither type nor end the typing.
bool Modifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

}  // namespace

QDate ReadTypedDate(const QString& typed)
{
    QString text;
    for (const QChar c : typed.trimmed()) {
        const QChar d = DateChar(c);
        if (d.isNull())
            return {};
        text += d;
    }
    static const QRegularExpression dashed(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch m = dashed.match(text);
    if (!m.hasMatch())
        m = packed.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    // The whole date beside the calendar button, whatever the style.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 48);
}

DateBox::~DateBox()
{
    if (typing_)
        qApp->removeEventFilter(this);
}

bool DateBox::WholeSelected() const
{
    const QString selected = lineEdit()->selectedText();
    return !selected.isEmpty() && (selected == lineEdit()->text() || selected.contains(QLatin1Char('-')));
}

void DateBox::StartTyping()
{
    typing_ = true;
    typed_.clear();
    before_ = date();
    // The typed text is no date until it is whole: the picker's own
    // checking of each key stays out of it until then.
    validator_ = const_cast<QValidator*>(lineEdit()->validator());
    lineEdit()->setValidator(nullptr);
    // Enter, Tab and the function keys end the typing before the window
    // acts on them: the filter that comes last is asked first.
    qApp->installEventFilter(this);
}

void DateBox::ShowTyped()
{
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typed_);
    lineEdit()->setCursorPosition(int(typed_.size()));
}

void DateBox::LeaveTyping()
{
    typing_ = false;
    typed_.clear();
    qApp->removeEventFilter(this);
    if (validator_)
        lineEdit()->setValidator(validator_);
    validator_.clear();
}

void DateBox::DropTyping()
{
    LeaveTyping();
    // Setting the date it kept shows that date again in place of the typing.
    setDate(before_);
    selectAll();
}

bool DateBox::FinishTyping()
{
    const QString typed = typed_;
    const QDate day = ReadTypedDate(typed);
    if (day.isValid() && day >= minimumDate() && day <= maximumDate()) {
        LeaveTyping();
        setDate(day);
        return true;
    }
    DropTyping();
    const QString shown = typed.isEmpty() ? QStringLiteral("（空）") : typed;
    objMsg()->DisplayAlert(window(),
                           QStringLiteral("“%1”不是日期！请输入完整的日期，如 %2。")
                               .arg(shown, QDate(2024, 12, 31).toString(displayFormat())),
                           3000, sndWarning);
    return false;
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = e->text();
    const bool paste = e->matches(QKeySequence::Paste);
    const bool printable = mods == Qt::NoModifier && text.size() == 1 && text.at(0).isPrint();
    if (!typing_ && (printable || paste) && !isReadOnly() && WholeSelected())
        StartTyping();
    if (!typing_) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    if (paste) {
        typed_ = QApplication::clipboard()->text().trimmed();
        FinishTyping();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        lineEdit()->selectAll();
        return;
    }
    if (printable) {
        // Over the whole typed text selected again, a new date begins.
        if (lineEdit()->hasSelectedText())
            typed_.clear();
        const QChar c = DateChar(text.at(0));
        if (c.isNull() || typed_.size() >= kLongest) {
            QApplication::beep();
            return;
        }
        typed_ += c;
        ShowTyped();
        return;
    }
    if (e->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
        if (lineEdit()->hasSelectedText())
            typed_.clear();
        else
            typed_.chop(1);
        ShowTyped();
        return;
    }
    // The other editing keys would move about a text the picker does not
    // know: the typed date is edited at its end only.
    QApplication::beep();
}

bool DateBox::eventFilter(QObject* watched, QEvent* e)
{
    if (!typing_ || (watched != this && watched != lineEdit()))
        return QDateEdit::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (Modifier(k->key()))
            return false;
        if (k->key() == Qt::Key_Escape) {
            DropTyping();
            return true;
        }
        const bool typing = k->key() == Qt::Key_Backspace
                            || ((k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier
                                && k->text().size() == 1 && k->text().at(0).isPrint())
                            || k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Paste);
        if (typing)
            return false;
        // Any other key leaves the typed date: taken, the key goes on
        // (Enter confirms what was typed); refused, the key is spent.
        return !FinishTyping();
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return !FinishTyping();
    default:
        return false;
    }
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    if (typing_)
        FinishTyping();
    QDateEdit::focusOutEvent(e);
}
