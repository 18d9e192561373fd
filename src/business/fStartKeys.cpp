// The initial-entry window from the keyboard: the keys, the search chain,
// the serial and number boxes, the status, the remaining months and the
// focus highlight.
#include "business/fStart.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>

#include <functional>
#include <utility>

#include "business/StartKeysRules.h"
#include "business/StartRules.h"
#include "business/SubscriberSearch.h"
#include "core/common/AppError.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "business/NumberBox.h"
#include "widgets/KeyPreview.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {


// The columns a look-up may compare: the fields of 用户资料 an operator types.
bool searchable(const QString& column)
{
    static const QStringList columns = {
        QStringLiteral("流水号"),   QStringLiteral("用户编号"), QStringLiteral("用户名称"),
        QStringLiteral("电话号码"), QStringLiteral("身份证号"), QStringLiteral("用户地址"),
        QStringLiteral("原用户名"), QStringLiteral("区域名称"), QStringLiteral("小区名称")};
    return columns.contains(column);
}

}  // namespace

// ---------------------------------------------------------------------------
// Wiring

void fStart::ConnectHandlers()
{
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCanCel, &QPushButton::clicked, this, [this] { cmdCanCel_Click(); });
    connect(cmdSetting, &QPushButton::clicked, this, [this] { cmdSetting_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdFindLiuShuiHao, &QPushButton::clicked, this, [this] { cmdFindLiuShuiHao_Click(); });
    // QComboBox::activated fires only when the user picks an item, not when the code calls
    // setCurrentIndex, which is why ShowTvRecord calls cboStatus_Click itself; dateChanged fires
    // for programmatic setDate too.
    connect(cboStatus, &QComboBox::activated, this, [this] { cboStatus_Click(); });
    connect(dtpDSEnd, &QDateEdit::dateChanged, this, [this] { dtpDSEnd_Change(); });

    // Numbers only, typed or pasted.
    const auto numbers = [](QLineEdit* box, const QString& allowed, const char* pattern) {
        // The key filter stops characters outside the allowed set as they are typed; the validator
        // also covers pasted text. The validator is parented to the box, so the box deletes it.
        modFunctions::InstallKeyFilter(box, allowed, true);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), box));
    };
    numbers(txtLiuShuiHao, QStringLiteral("0123456789"), "[0-9]*");
    numbers(txtDSzhongduan, QStringLiteral("0123456789"), "[0-9]*");
    numbers(txtDSxuantong, QStringLiteral("0123456789"), "[0-9]*");
    // The arrears box takes any mix of digits and dots; turning the text into an amount is left to
    // ArrearsFromBox.
    numbers(txtQianFei, QStringLiteral("0123456789."), "[0-9.]*");
    // The level is chosen from the list: no character is typed into it.
    modFunctions::InstallKeyFilter(cboDSJiBue, QString(), false);
    // A subscriber number has no blanks, typed or pasted.
    connect(txtBanHao, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Example: the operator types a blank so the text is "12 34" with the caret at 3. One
        // blank lies before the caret, so the text becomes "1234" and the caret moves to 2.
        if (!text.contains(QLatin1Char(' ')))
            return;
        const int caret = txtBanHao->cursorPosition();
        const int before = int(text.left(caret).count(QLatin1Char(' ')));
        txtBanHao->setText(QString(text).remove(QLatin1Char(' ')));
        // setText clears the modified flag, and SearchChain only counts boxes whose flag is set.
        txtBanHao->setModified(true);   // still the operator's text
        txtBanHao->setCursorPosition(caret - before);
    });
    // F3 looks for what the operator typed last.
    for (QLineEdit* box : {txtBanHao, txtLiuShuiHao, txtName, txtDianHua, txtShenFenZheng, txtAddress})
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            // typedOrder holds each box once, with the most recently edited box last. changedBoxes
            // marks a box whose text changed since its last acted-on key release.
            typedOrder.removeAll(box);
            typedOrder.append(box);
            changedBoxes.insert(box);
        });

    // The highlighted fields get this window's event filter for the focus highlight. txtLiuShuiHao
    // is not in that list but still needs its key events, so it is added separately.
    for (QWidget* w : HighlightedFields())
        w->installEventFilter(this);
    txtLiuShuiHao->installEventFilter(this);

    keyPreview = new KeyPreview(
        this,
        [this](QKeyEvent* e) {
            // An exception from a key handler is reported, and the key counts as handled so it
            // goes no further.
            try {
                return Form_KeyDown(e);
            } catch (...) {
                ShowErr();
                return true;
            }
        });
}

// The controls that get the focus highlight. txtLiuShuiHao is left out, and ControlEvent skips it
// as well.
QList<QWidget*> fStart::HighlightedFields() const
{
    return {txtBanHao, txtName,    txtShenFenZheng, txtDianHua, txtYuanYongHu, dtpkaihu,     cboQiYi,   txtAddress, cboDSJiBue,
            txtDSzhongduan, txtDSxuantong, cboStatus, dtpBaoTing, dtpYWjiaofei, dtpDSEnd, txtQianFei, txtBeiZhu};
}

// ---------------------------------------------------------------------------
// Keys

bool fStart::Form_KeyDown(QKeyEvent* e)
{
    const int key = e->key();
    // The keypad modifier is masked off so keypad Enter with no other modifier counts as plain
    // Enter.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Tab && mods == Qt::ControlModifier) {
        // Ctrl+Tab steps through the five tabs and wraps around, for example from tab 4 back to 0.
        SelectTab((CurrentTab() + 1) % 5);
        return true;
    }
    switch (key) {
    case Qt::Key_F3:
        SearchChain();
        return true;
    case Qt::Key_F5:
        F5NewSubscriber();
        return true;
    case Qt::Key_F9:
        cmdCanCel_Click();
        return true;
    case Qt::Key_F12:
        // F12 is consumed even while 确认 is disabled, but only presses it when enabled.
        if (cmdOk->isEnabled())
            cmdOk_Click();
        return true;
    case Qt::Key_Escape:
        Form_Escape();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Only plain Enter or Shift+Enter is handled here; any other modifier lets the focused
        // widget have the key.
        if (mods & ~Qt::ShiftModifier)
            return false;
        // Enter on another button presses that button; anywhere else it
        // presses the default button, 确认.
        PressForEnter(this, cmdOk, [this] { cmdOk_Click(); });
        return true;
    }
    default:
        return false;
    }
}

void fStart::F5NewSubscriber()
{
    ClearAllCtl();
    // F5 keeps the first three characters of the number, for example "0102345" becomes "010", and
    // puts the caret after them.
    txtBanHao->setText(txtBanHao->text().left(3));
    txtBanHao->setCursorPosition(txtBanHao->text().size());
    cmdOk->setEnabled(true);
    cmdCanCel->setEnabled(true);
    YongHuEnabled(true, false);
    txtName->setFocus();
    NoteShown();
}

void fStart::Form_Escape()
{
    // The window deletes itself on close, and it may be gone once the question returns, so each
    // later step first checks self.
    const QPointer<fStart> self(this);
    // Whether to ask depends on whether the boxes now differ from the entry recorded as shown.
    const bool typed = business::TypedSince(shownEntry, Entry());
    const modFunctions::EscAnswer answer = modFunctions::AskBeforeEscCloses(this, typed);
    if (answer == modFunctions::EscAnswer::Close) {
        if (self)
            CloseWindow();
        return;
    }
    // Confirm presses 确认 only if the window still exists and the button is enabled.
    if (answer == modFunctions::EscAnswer::Confirm && self && cmdOk->isEnabled())
        cmdOk_Click();
}

bool fStart::eventFilter(QObject* watched, QEvent* event)
{
    // An exception must not escape into Qt's event dispatch. It is reported, and the event then
    // goes on to the base filter.
    try {
        if (ControlEvent(watched, event))
            return true;
    } catch (...) {
        ShowErr();
    }
    // The base filter returns false, so the event still reaches the control unless ControlEvent
    // consumed it.
    return QWidget::eventFilter(watched, event);
}

bool fStart::ControlEvent(QObject* watched, QEvent* event)
{
    // The static_cast holds because this filter is only installed on widgets.
    auto* ctl = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (ctl != txtLiuShuiHao)
            modFunctions::HighLight(ctl, event->type() == QEvent::FocusIn);
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Keys pressed with Ctrl, Alt or Meta in the serial or number box are remembered, so that
        // their release can be recognised as a command key even if the modifier was let go first.
        if ((ctl == txtLiuShuiHao || ctl == txtBanHao)
            && (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            commandKeys.insert(k->key());
        // Typed blanks never reach the number box; pasted ones are removed by the textEdited
        // handler.
        if (ctl == txtBanHao && k->key() == Qt::Key_Space)
            return true;
        if (ctl == cboDSJiBue && k->key() == Qt::Key_Delete)
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are skipped, so a held key triggers at most one look-up, at its
        // real release.
        if (k->isAutoRepeat())
            break;
        if (ctl != txtLiuShuiHao && ctl != txtBanHao)
            break;
        // Ctrl+A selects what the box holds to be typed over: no look-up or
        // clearing may take the selection away before the first digit.
        const bool command = commandKeys.remove(k->key());
        if (business::ReleaseTypedNothing(k->key(), command, changedBoxes.contains(ctl)))
            break;
        // The changed mark is cleared only on a release that is acted on, so a release that typed
        // nothing keeps it for later.
        changedBoxes.remove(ctl);
        if (ctl == txtLiuShuiHao)
            txtLiuShuiHao_KeyUp(k->key());
        else if (ctl == txtBanHao)
            txtBanHao_KeyUp(k->key());
        break;
    }
    case QEvent::MouseButtonRelease:
        // A mouse release on the address box may fill in the default address.
        if (ctl == txtAddress)
            txtAddress_Click();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Look-ups

bool fStart::SearchChain()
{
    try {
        // If the recordsets cannot be opened, the error is reported and the search stops before
        // any box is read.
        NeedRecordsets();
    } catch (...) {
        ShowErr();
        return false;
    }
    business::SearchInput typed{txtBanHao->text(),   txtLiuShuiHao->text(),   txtName->text(),
                                txtDianHua->text(), txtShenFenZheng->text(), txtAddress->text()};
    // The boxes whose text the operator typed, not the window: a subscriber
    // shown, a serial given or a number proposed is no search of his.
    const std::pair<QLineEdit*, business::SearchBox> boxes[] = {
        {txtBanHao, business::SearchBox::Number}, {txtLiuShuiHao, business::SearchBox::Serial},
        {txtName, business::SearchBox::Name},     {txtDianHua, business::SearchBox::Phone},
        {txtShenFenZheng, business::SearchBox::Id}, {txtAddress, business::SearchBox::Address}};
    // The typed boxes are taken in typedOrder, keeping only those still modified, because text the
    // program set is not a search. Example: name typed, then phone gives Name, Phone.
    for (QLineEdit* box : typedOrder)
        for (const auto& [edit, which] : boxes)
            if (edit == box && box->isModified())
                typed.typed.append(which);
    // A look-up may show a message, and the window can be closed meanwhile, so self is checked
    // after each find.
    const QPointer<fStart> self(this);
    // The first step that finds someone ends the chain. A failure while showing that subscriber is
    // reported, but the search still returns true.
    for (const business::SearchStep& step : business::SearchChainSteps(typed)) {
        if (!FindYongHu(step.column, step.value, step.contains))
            continue;
        if (!self)
            return false;
        try {
            DoSplashYongHu();
        } catch (...) {
            ShowErr();
        }
        return true;
    }
    if (!self)
        return false;
    // When no step finds anyone, the operator is warned and the boxes are cleared.
    ShowMessage(QStringLiteral("没有找到用户!请重新输入检索条件!"), sndWarning);
    ClearAllCtl();
    NoteShown();
    return false;
}

bool fStart::FindYongHu(const QString& column, const QString& value, bool contains)
{
    // A column outside the list returns false without touching bFind or the database.
    if (!searchable(column))
        return false;
    try {
        // With no database, the result is false and bFind keeps its value.
        if (!dbMain)
            return false;
        const business::FirstMatch m = business::FindFirstSubscriber(*dbMain, column, value, contains);
        if (!m.found) {
            bFind = false;
            return false;
        }
        // Only the first match's serial is shown; when there are too many matches, a warning is
        // added but that first match is still used.
        txtLiuShuiHao->setText(m.serial);
        if (m.tooMany)
            ShowMessage(QStringLiteral("太多用户!"), sndWarning);
        // While bFind is true, key releases in the serial and number boxes start no look-up.
        bFind = true;
        return true;
    } catch (...) {
        // A look-up that fails counts as finding nothing.
        return false;
    }
}

void fStart::cmdFindLiuShuiHao_Click()
{
    // The serial is copied before the look-up because ClearAllCtl empties the box; it is put back
    // afterwards with the caret at its end.
    const QString kept = txtLiuShuiHao->text();
    try {
        NeedRecordsets();
        if (FindYongHu(QStringLiteral("流水号"), kept)) {
            DoSplashYongHu();
            return;
        }
        ClearAllCtl();
        txtLiuShuiHao->setText(kept);
        txtLiuShuiHao->setCursorPosition(kept.size());
        // A look-up that found nobody leaves nothing of the operator's but its key.
        NoteShown();
    } catch (...) {
        ShowErr();
    }
}

void fStart::txtLiuShuiHao_KeyUp(int key)
{
    // Serials longer than five characters start a look-up: "123456" searches, "12345" does not.
    if (business::SerialBoxIgnores(key) || bFind)
        return;
    if (txtLiuShuiHao->text().size() > 5)
        cmdFindLiuShuiHao_Click();
    else
        bFind = false;
}

void fStart::txtBanHao_KeyUp(int key)
{
    if (business::NumberBoxIgnores(key))
        return;
    // Number look-ups run only when bXiaoQiBanHao is set and no subscriber is already found.
    if (!bXiaoQiBanHao || bFind)
        return;
    try {
        const QString number = txtBanHao->text();
        const bool baseTab = CurrentTab() == TabBase;
        // Off the base tab, five or more characters search, so "01021" searches while "0102" only
        // clears. On the base tab, four or more characters propose a number, and Backspace is
        // passed on to ProposeNumber.
        if (!baseTab && number.size() > 4) {
            NeedRecordsets();
            if (FindYongHu(QStringLiteral("用户编号"), number)) {
                DoSplashYongHu();
            } else {
                ClearAllCtl();
                txtBanHao->setText(number);
                txtBanHao->setCursorPosition(number.size());
                NoteShown();
            }
            return;
        }
        bFind = false;
        ClearAllCtl();
        if (baseTab && number.size() >= 4)
            NumberBox::ProposeNumber(txtBanHao, key == Qt::Key_Backspace);
    } catch (...) {
        ShowErr();
    }
}

// ---------------------------------------------------------------------------
// Fields

void fStart::cboStatus_Click()
{
    const QString status = cboStatus->currentText();
    const bool running = status == QStringLiteral("未报停");
    // Any text other than the two named statuses counts as forced, including the empty text: it
    // gives the 强停时间 caption and an enabled arrears box.
    const bool forced = !running && status != QStringLiteral("已报停");
    lblStatus->setText(forced ? QStringLiteral("强停时间") : QStringLiteral("报停时间"));
    lblStatus->setEnabled(!running);
    dtpBaoTing->setEnabled(!running);
    txtQianFei->setEnabled(forced);
    // The enabled arrears box is white; the disabled one takes the window colour.
    modFunctions::SetBackColor(txtQianFei, forced ? QColor(Qt::white) : palette().color(QPalette::Active, QPalette::Window));
}

void fStart::dtpDSEnd_Change()
{
    const int months = business::RemainingMonths(cboStatus->currentText(), dtpDSEnd->date(), core::Today());
    lblMonth->setText(QString::number(months));
    QPalette pal = lblMonth->palette();
    // A negative count of remaining months is shown in red.
    pal.setColor(QPalette::WindowText, months < 0 ? QColor(Qt::red) : QColor(Qt::black));
    lblMonth->setPalette(pal);
}

void fStart::txtAddress_Click()
{
    // The default address is filled in only when the box is empty and enabled.
    if (txtAddress->text().isEmpty() && txtAddress->isEnabled())
        txtAddress->setText(sDiZhi);
}
