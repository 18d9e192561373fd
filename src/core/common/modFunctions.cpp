#include "core/common/modFunctions.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>

#include <functional>
#include <QWidget>

#include <algorithm>

#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "core/common/basGlobal.h"
#include "widgets/cMsg.h"

namespace modFunctions {

namespace {

constexpr int kNoticeMs = 3000;

QString contactSupplier()
{
    return QStringLiteral("如有问题，请与程序供应商联系!");
}

// Shows a program-wide notice; answers the failure text when it could not be
// shown (empty on success).
QString notice(const QString& text, int sound)
{
    try {
        return objMsg()->DisplayAlert(MainWindow(), text, kNoticeMs, sound);
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what());
        return what.isEmpty() ? QStringLiteral("不能显示提示") : what;
    } catch (...) {
        return QStringLiteral("不能显示提示");
    }
}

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

// ---------------------------------------------------------------------------
// Errors

void ShowErr(int number, const QString& description)
{
    if (description.isEmpty())
        return;
    if (number == 364)
        return;

    QString text;
    switch (number) {
    case dao::errFieldTooSmall: text = QStringLiteral("记录内容太多!"); break;
    case dao::errNoCurrentRecord: text = QStringLiteral("没有当前记录!"); break;
    case dao::errDuplicateKey: text = QStringLiteral("由于号码重复等原因,导致不能更新记录!"); break;
    case dao::errConversion: text = QStringLiteral("由于数据类型不同或转换错误，导致更新数据失败!"); break;
    default: text = description + contactSupplier(); break;
    }
    const QString failure = notice(text, sndWarning);
    if (!failure.isEmpty())
        notice(failure + contactSupplier(), sndError);
}

void ShowErr(const platform::NumberedError& e)
{
    // The statement goes to the program's log for whoever looks into the
    // failure; the operator's notice never shows it.
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e); dao && !dao->Statement().isEmpty())
        qWarning().noquote() << "DAO" << e.Number() << e.Description() << "in:" << dao->Statement();
    ShowErr(e.Number(), e.Description());
}

void ShowErr(const std::exception& e)
{
    if (const auto* numbered = dynamic_cast<const platform::NumberedError*>(&e)) {
        ShowErr(*numbered);
        return;
    }
    ShowErr(0, QString::fromUtf8(e.what()));
}

void ShowErr(const std::exception_ptr& error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowErr(e);
    } catch (...) {
        ShowErr(0, QStringLiteral("未知错误!"));
    }
}

void ShowErr()
{
    ShowErr(std::current_exception());
}

// ---------------------------------------------------------------------------
// Rights and the log

namespace {

enum class RightState { Granted, NoLevel, Refused };

RightState rightState(const QString& sRight, QString& level)
{
    try {
        if (!dbMain || !rSysUser)
            return RightState::Refused;
        // The operator's level and the level's rights as the file holds them
        // now, not as they stood when this seat connected: a change saved at
        // any seat counts at the next check. One look-up of two tiny tables
        // by their indexes; the operator's key is bound.
        const QVariant key = rSysUser->Value(QStringLiteral("编号"));
        auto rights = dbMain->OpenRecordset(
            QStringLiteral(R"(SELECT u."权限级别" AS "__operator_level", p."编号" AS "__level_row", p.*
                              FROM "SysUser" u LEFT JOIN "权限设置" p ON p."权限级别" = u."权限级别"
                              WHERE u."编号" = ?)"),
            dao::dbOpenSnapshot, {key});
        if (rights->Eof())
            return RightState::Refused;   // the operator's row is gone
        // A Null level reads as the empty text, which names no level.
        level = rights->Value(QStringLiteral("__operator_level")).toString();
        const QVariant levelRow = rights->Value(QStringLiteral("__level_row"));
        if (!levelRow.isValid() || levelRow.isNull())
            return RightState::NoLevel;
        if (rights->Fields().Contains(sRight)) {
            const QVariant allowed = rights->Value(sRight);
            if (allowed.isValid() && !allowed.isNull() && allowed.toBool())
                return RightState::Granted;
        }
    } catch (...) {
        // Fails closed: a check that cannot be made refuses the command.
    }
    return RightState::Refused;
}

}  // namespace

bool NoRight(const QString& sRight)
{
    QString level;
    switch (rightState(sRight, level)) {
    case RightState::Granted:
        return false;
    case RightState::NoLevel:
        notice(QStringLiteral("没有权限为 '") + level, sndWarning);
        return true;
    case RightState::Refused:
        break;
    }
    notice(QStringLiteral("对不起，您无'") + sRight + QStringLiteral("'权限!请通过管理员为您设置该权限!"),
           sndError);
    return true;
}

bool HasRight(const QString& sRight)
{
    QString level;
    return rightState(sRight, level) == RightState::Granted;
}

QString FirmName()
{
    return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("FirmName"),
                      QStringLiteral("有线电视收费系统"));
}

bool WriteLog(const QString& sOperation, bool bDone)
{
    try {
        if (!rRiZhi)
            throw AppError(AppError::errInvalidCall, QStringLiteral("日志记录集没有打开!"));
        // A row left pending by a failed call is completed, not doubled.
        if (rRiZhi->EditMode() == dao::dbEditNone)
            rRiZhi->AddNew();
        rRiZhi->SetValue(QStringLiteral("操作员"), sCaoZuoYuan);
        rRiZhi->SetValue(QStringLiteral("操作"), sOperation);
        rRiZhi->SetValue(QStringLiteral("是否完成"), bDone);
        rRiZhi->SetValue(QStringLiteral("时间"), QDateTime::currentDateTime());
        rRiZhi->Update();
        return true;
    } catch (...) {
        ShowErr();
        notice(QStringLiteral("不能更新日志文件!"), sndError);
        return false;
    }
}

// ---------------------------------------------------------------------------
// Entry-form helpers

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
    if (!def.isEmpty())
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
