#include "core/common/EntryForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "core/common/AppError.h"

namespace modFunctions {

namespace {

// The background colour a text or combo box had before HighLight painted it
// green. One for the whole program: a field's lost-focus handler runs before
// the next field's got-focus handler, so at most one box is highlighted.
QColor lSaveBackColor;

bool isTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QTextEdit*>(w);
}

bool isComboBox(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) != nullptr;
}

QPalette::ColorRole backRole(const QWidget* w)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable() ? QPalette::Base : QPalette::Button;
    if (isTextBox(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return QPalette::Base;
    return w->backgroundRole();
}

void setBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    if (f.bold() == bold)
        return;
    f.setBold(bold);
    w->setFont(f);
}

void setControlValue(QWidget* ctl, const QString& value)
{
    if (auto* le = qobject_cast<QLineEdit*>(ctl)) {
        // Putting a value in leaves the caret at its start, so that the
        // selection that follows covers the value.
        le->setText(value);
        le->setCursorPosition(0);
    } else if (auto* combo = qobject_cast<QComboBox*>(ctl)) {
        if (combo->isEditable()) {
            combo->setEditText(value);
            combo->lineEdit()->setCursorPosition(0);
        } else {
            const int i = combo->findText(value);
            if (i >= 0)
                combo->setCurrentIndex(i);
        }
    } else if (auto* pte = qobject_cast<QPlainTextEdit*>(ctl))
        pte->setPlainText(value);
    else if (auto* te = qobject_cast<QTextEdit*>(ctl))
        te->setPlainText(value);
    else if (auto* de = qobject_cast<QDateTimeEdit*>(ctl)) {
        QDate d = QDate::fromString(value, Qt::ISODate);
        if (d.isValid())
            de->setDate(d);
    }
}

// Selects `length` characters from the selection start, where the field has
// a selection at all.
void selectLength(QWidget* ctl, int length)
{
    QLineEdit* le = qobject_cast<QLineEdit*>(ctl);
    if (auto* combo = qobject_cast<QComboBox*>(ctl))
        le = combo->lineEdit();
    if (!le)
        return;
    const int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    const int len = std::min<int>(length, int(le->text().size()) - start);
    if (len > 0)
        le->setSelection(start, len);
}

void takeFocus(QWidget* ctl)
{
    if (ctl->isEnabled() && ctl->isVisible())
        ctl->setFocus(Qt::OtherFocusReason);
}

class KeyFilterObject : public QObject {
public:
    KeyFilterObject(QObject* parent, QString allowed, bool allowBackspace)
        : QObject(parent), allowed_(std::move(allowed)), allowBackspace_(allowBackspace)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backspace)
                return !allowBackspace_;
            const QString text = key->text();
            // Keys that type nothing, or only a control character (Enter,
            // Escape, Tab), are not the filter's business: they move the
            // focus, press the default button or cancel the dialog as usual.
            if (text.size() != 1 || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f)
                return false;
            // Ctrl/Alt combinations (copy, paste, accelerators) are commands.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            const QChar kept = KeyFilter(text.at(0), allowed_, allowBackspace_);
            if (kept.isNull())
                return true;
            if (kept != text.at(0)) {
                QKeyEvent replaced(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), QString(kept),
                                   key->isAutoRepeat(), ushort(key->count()));
                QCoreApplication::sendEvent(watched, &replaced);
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(event);
            const QString commit = im->commitString();
            if (commit.isEmpty())
                return false;
            QString kept;
            for (const QChar c : commit) {
                const QChar k = KeyFilter(c, allowed_, false);
                if (!k.isNull())
                    kept += k;
            }
            if (kept == commit)
                return false;
            QInputMethodEvent replaced(im->preeditString(), im->attributes());
            replaced.setCommitString(kept, im->replacementStart(), im->replacementLength());
            QCoreApplication::sendEvent(watched, &replaced);
            return true;
        }
        return false;
    }

private:
    QString allowed_;
    bool allowBackspace_;
};

// Text that reaches a box without a key press (Ctrl+V, the context menu's
// paste, the X11 selection by middle click, a drop, insert() by code) passes
// the same filter as typed keys: the part that was inserted is filtered
// character by character, and what the box held before stays as it was, even
// where the filter would not let it in (a value the program put there).
// A paste that is partly wrong keeps its right characters, as typing them
// one by one would have.
//
// Text put in by the program (setText, a combo's item) is its own and is left
// alone: Qt clears a box's modified flag before it checks such a text, and
// sets it for every edit before the check.
class InsertFilter : public QValidator {
public:
    InsertFilter(QLineEdit* box, std::function<QChar(QChar)> keep)
        : QValidator(box), box_(box), keep_(std::move(keep)), before_(box->text())
    {
        // The check runs on the new text only; what stood before is kept here.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (!box_->isModified() || input == before_)
            return Acceptable;
        // The inserted middle: what lies between the longest common start
        // and the longest common end of the text before and after.
        const qsizetype shorter = std::min(input.size(), before_.size());
        qsizetype head = 0;
        while (head < shorter && input.at(head) == before_.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && input.at(input.size() - 1 - tail) == before_.at(before_.size() - 1 - tail))
            ++tail;
        const qsizetype end = input.size() - tail;
        QString kept = input.left(head);
        int newPos = pos;
        for (qsizetype i = head; i < end; ++i) {
            const QChar k = keep_(input.at(i));
            if (!k.isNull())
                kept += k;
            else if (i < pos)
                --newPos;
        }
        kept += input.mid(end);
        input = kept;
        pos = std::clamp(newPos, 0, int(input.size()));
        return Acceptable;
    }

private:
    QLineEdit* box_;
    std::function<QChar(QChar)> keep_;
    QString before_;
};

class ComboAutoCompleteObject : public QObject {
public:
    explicit ComboAutoCompleteObject(QComboBox* combo) : QObject(combo), combo_(combo) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Backspace deletes the selected completion instead of completing
            // again; an auto-repeat is still the same key held down.
            if (key->key() != Qt::Key_Backspace && !key->isAutoRepeat())
                ComboAutoComplete(combo_);
        }
        return false;
    }

private:
    QComboBox* combo_;
};

}  // namespace

QChar KeyFilter(QChar key, const QString& allowed, bool allowBackspace)
{
    if (key == QChar(0x3002))   // 。
        key = QLatin1Char('.');
    if (key.isNull())
        return QChar();
    if (key == QChar(8))
        return allowBackspace ? key : QChar();
    if (allowed.toUpper().contains(QString(key).toUpper()))
        return key;
    return QChar();
}

QObject* InstallKeyFilter(QWidget* field, const QString& allowed, bool allowBackspace)
{
    auto* filter = new KeyFilterObject(field, allowed, allowBackspace);
    field->installEventFilter(filter);
    FilterInsertedText(field, [allowed](QChar c) { return KeyFilter(c, allowed, false); });
    return filter;
}

void FilterInsertedText(QWidget* field, std::function<QChar(QChar)> keep)
{
    QLineEdit* box = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        box = combo->lineEdit();
    if (box)
        box->setValidator(new InsertFilter(box, std::move(keep)));
}

void DropInsertedText(QWidget* field, const QString& dropped)
{
    FilterInsertedText(field, [dropped](QChar c) { return dropped.isEmpty() || dropped.contains(c) ? QChar() : c; });
}

void ComboAutoComplete(QComboBox* combo)
{
    QLineEdit* le = combo->lineEdit();
    if (!le)
        return;
    const int caret = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    const QString prefix = le->text().left(caret);

    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        combo->setCurrentIndex(found);
        // setCurrentIndex writes the item's text only when the index changes.
        if (le->text() != combo->itemText(found))
            le->setText(combo->itemText(found));
    } else {
        combo->setCurrentIndex(-1);
        le->setText(prefix);
    }
    const int rest = int(le->text().size()) - caret;
    if (rest > 0)
        le->setSelection(caret, rest);
    else
        le->setCursorPosition(caret);
}

QObject* InstallComboAutoComplete(QComboBox* combo)
{
    combo->setCompleter(nullptr);
    auto* filter = new ComboAutoCompleteObject(combo);
    combo->installEventFilter(filter);
    return filter;
}

void FillCombo(dao::Recordset& rs, QComboBox* combo, const QString& field)
{
    combo->clear();
    // The list shows what the table holds now. A standing recordset opened
    // while the table was empty still reads as empty after the grid editor,
    // the wizard or another seat added rows, and one opened earlier misses
    // the rows added since: it is read afresh.
    rs.Requery();
    if (rs.Bof() && rs.Eof())
        return;
    const QString terminal = QStringLiteral("终端");
    const QString extraTerminal = QStringLiteral("付终端");
    rs.MoveFirst();
    while (!rs.Eof()) {
        const QVariant v = rs.Value(field);
        if (v.isValid() && !v.isNull()) {
            const QString text = v.toString();
            if (text != terminal && text != extraTerminal)
                combo->addItem(text);
        }
        rs.MoveNext();
    }
}

void FillCombo(const std::shared_ptr<dao::Recordset>& rs, QComboBox* combo, const QString& field)
{
    // A recordset that was never opened is the caller's failure to report,
    // not a reason to bring the program down.
    if (!rs) {
        combo->clear();
        throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
    }
    FillCombo(*rs, combo, field);
}

void KeepChoice(QComboBox* combo, const QString& text)
{
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

bool FocusOnce(QWidget* ctl, const QString& def)
{
    if (!ctl->property("Tag").toString().isEmpty())
        return false;
    ctl->setProperty("Tag", QStringLiteral("T"));
    // The default fills an empty field only: what the operator typed before
    // the walk reached the field is his, and stays.
    if (!def.isEmpty() && ControlValue(ctl).isEmpty())
        setControlValue(ctl, def);
    selectLength(ctl, int(ControlValue(ctl).size()));
    takeFocus(ctl);
    return true;
}

bool FocusIfEmpty(QWidget* ctl, const QString& def)
{
    if (!ControlValue(ctl).isEmpty())
        return false;
    if (!def.isEmpty())
        setControlValue(ctl, def);
    selectLength(ctl, int(ControlValue(ctl).size()));
    takeFocus(ctl);
    return true;
}

EscAnswer AskBeforeEscCloses(QWidget* owner, bool typed)
{
    if (!typed)
        return EscAnswer::Close;
    switch (platform::AskYesNoOrCancel(owner, QStringLiteral("提交所修改的资料吗？"), platform::MsgIcon::Question)) {
    case platform::Answer::Yes: return EscAnswer::Confirm;
    case platform::Answer::No: return EscAnswer::Close;
    case platform::Answer::Cancel: break;
    }
    return EscAnswer::Stay;
}

void HighLight(QWidget* ctl, bool gotFocus)
{
    if (!ctl)
        return;
    if (isTextBox(ctl) || isComboBox(ctl)) {
        if (IsLocked(ctl))
            return;
        if (gotFocus) {
            lSaveBackColor = BackColor(ctl);
            SetBackColor(ctl, QColor(0, 255, 0));
            setBold(ctl, true);
        } else {
            if (lSaveBackColor.isValid())
                SetBackColor(ctl, lSaveBackColor);
            setBold(ctl, false);
        }
        return;
    }
    if (!ctl->isEnabled())
        return;
    setBold(ctl, gotFocus);
}

void SetCtlEnabled(QWidget* ctl, bool enabled)
{
    ctl->setEnabled(enabled);
    const QPalette system = QApplication::palette(ctl);
    // The window background of a field (white as a rule) and the button face.
    SetBackColor(ctl, enabled ? system.color(QPalette::Active, QPalette::Base)
                              : system.color(QPalette::Active, QPalette::Button));
    SetLocked(ctl, !enabled);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    return true;
}

bool IsLetter(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0).toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

QString ControlValue(const QWidget* ctl)
{
    if (const auto* le = qobject_cast<const QLineEdit*>(ctl))
        return le->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(ctl))
        return combo->currentText();
    if (const auto* pte = qobject_cast<const QPlainTextEdit*>(ctl))
        return pte->toPlainText();
    if (const auto* te = qobject_cast<const QTextEdit*>(ctl))
        return te->toPlainText();
    if (const auto* de = qobject_cast<const QDateTimeEdit*>(ctl))
        return de->text();
    return ctl->property("Value").toString();
}

bool IsLocked(const QWidget* ctl)
{
    if (const auto* le = qobject_cast<const QLineEdit*>(ctl))
        return le->isReadOnly();
    if (const auto* pte = qobject_cast<const QPlainTextEdit*>(ctl))
        return pte->isReadOnly();
    if (const auto* te = qobject_cast<const QTextEdit*>(ctl))
        return te->isReadOnly();
    if (const auto* sb = qobject_cast<const QAbstractSpinBox*>(ctl))
        return sb->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(ctl)) {
        if (combo->lineEdit() && combo->lineEdit()->isReadOnly())
            return true;
    }
    return ctl->property("Locked").toBool();
}

void SetLocked(QWidget* ctl, bool locked)
{
    if (auto* le = qobject_cast<QLineEdit*>(ctl))
        le->setReadOnly(locked);
    else if (auto* pte = qobject_cast<QPlainTextEdit*>(ctl))
        pte->setReadOnly(locked);
    else if (auto* te = qobject_cast<QTextEdit*>(ctl))
        te->setReadOnly(locked);
    else if (auto* sb = qobject_cast<QAbstractSpinBox*>(ctl))
        sb->setReadOnly(locked);
    else if (auto* combo = qobject_cast<QComboBox*>(ctl)) {
        if (combo->lineEdit())
            combo->lineEdit()->setReadOnly(locked);
        ctl->setProperty("Locked", locked);
    } else
        ctl->setProperty("Locked", locked);
}

QColor BackColor(const QWidget* ctl)
{
    return ctl->palette().color(QPalette::Active, backRole(ctl));
}

void SetBackColor(QWidget* ctl, const QColor& color)
{
    QPalette pal = ctl->palette();
    pal.setColor(backRole(ctl), color);   // every colour group
    ctl->setPalette(pal);
}

}  // namespace modFunctions
