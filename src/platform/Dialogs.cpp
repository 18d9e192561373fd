/*
 * Shows the program's message, input, file, folder, colour and font dialogs, each first offered to
 * a process-wide answerer and shown with Qt only when none is set. Each public function builds a
 * DialogRequest, passes it to ask and reads the DialogAnswer back. SetDialogAnswerer swaps the
 * answerer and returns the one it replaces. ScriptedDialogs installs an answerer that records
 * every request and replies from a list of strings in turn, and puts the previous answerer back
 * when it is destroyed.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QTreeView>
#include <algorithm>

namespace platform {
namespace {
// One answerer for the whole process, made on first use; while it is an empty function, the real
// dialogs are shown.
DialogAnswerer& answerer()
{
    static DialogAnswerer a;
    return a;
}

// An empty title becomes the application's display name, or the fixed program name when that is
// empty too.
QString defaultTitle(const QString& title)
{
    if (!title.isEmpty())
        return title;
    QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QStringLiteral("Kestrune") : t;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// "数据文件|*.dat|所有文件|*.*" → "数据文件 (*.dat);;所有文件 (*.*)"
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts go in pairs of name and pattern; an odd last part has no pattern and is dropped.
    // Semicolons inside a pattern become spaces, so "*.dat;*.mdb" turns into "(*.dat *.mdb)", the
    // separator Qt expects.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

// The file list's sizes and dates in the program's language: the file system
// model writes them in the language of the machine's settings, which on many
// seats is not Chinese.
class LocalisedFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display text of column 1 (size) and column 3 (date modified) is rewritten, in
        // the default QLocale; every other column and role passes through unchanged.
        if (role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
            const QFileInfo info(QIdentityProxyModel::data(index, QFileSystemModel::FilePathRole).toString());
            if (info.exists() || info.isSymLink()) {
                const QLocale locale;
                if (index.column() == 3)
                    return locale.toString(info.lastModified(), QLocale::ShortFormat);
                // A folder gets no size here and falls through to the model's own text.
                if (info.isFile())
                    return locale.formattedDataSize(info.size());
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

enum class FileMode { Open, Save, Folder };

// Qt's own file dialog, the same on every desktop, parented to the owner so
// that it opens over it, with the list's columns as wide as what they show.
QString runFileDialog(QWidget* owner, const QString& title, const QString& proposed,
                      const QString& filter, FileMode mode)
{
    QFileDialog dialog(owner, title, proposed, qtFilter(filter));
    // Qt's dialog rather than the desktop's, so the proxy model and the column sizing below can
    // take effect.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setViewMode(QFileDialog::Detail);
    switch (mode) {
    case FileMode::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileMode::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case FileMode::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    dialog.setProxyModel(new LocalisedFileColumns(&dialog));
    // The list view is found by the object name Qt's own dialog gives it; when no such view is
    // found, the columns keep their default sizing.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // Grows the dialog to at least 720 by 440 but never shrinks a larger one.
    dialog.resize(std::max(dialog.width(), 720), std::max(dialog.height(), 440));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    // Cancel, or an accepted dialog with nothing selected, gives an empty string.
    return chosen.isEmpty() ? QString() : chosen.first();
}

// Returns false, leaving out untouched, when no answerer is set; the caller then shows the real
// dialog.
bool ask(const DialogRequest& r, DialogAnswer& out)
{
    if (!answerer())
        return false;
    out = answerer()(r);
    return true;
}
}

DialogAnswerer SetDialogAnswerer(DialogAnswerer a)
{
    // The old answerer is handed back so a caller can restore it later, as ~ScriptedDialogs does.
    DialogAnswerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}

namespace {
// A message box that Esc and the close box leave without pressing any of its
// buttons: a Yes/No box would otherwise take them for No.
class LeavableBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Esc rejects the box directly instead of letting QMessageBox press its escape button,
        // which for a Yes/No box would be No.
        if (e->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    // Skips QMessageBox's close handling, so closing the window presses no button either.
    void closeEvent(QCloseEvent* e) override { QDialog::closeEvent(e); }
};

bool askYesNo(QWidget* owner, const QString& text, MsgIcon icon, const QString& title, bool defaultNo)
{
    // The request carries defaultNo so an answerer sees which button the real box would have
    // preselected.
    DialogRequest r{DialogKind::YesNo, text, defaultTitle(title), icon, {}, {}, defaultNo};
    DialogAnswer a;
    if (ask(r, a))
        return a.accepted;
    QMessageBox box(qtIcon(icon), r.title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}
}

bool AskYesNo(QWidget* owner, const QString& text, MsgIcon icon, const QString& title)
{
    return askYesNo(owner, text, icon, title, false);
}

bool AskYesNoDefaultNo(QWidget* owner, const QString& text, MsgIcon icon, const QString& title)
{
    return askYesNo(owner, text, icon, title, true);
}

Answer AskYesNoOrCancel(QWidget* owner, const QString& text, MsgIcon icon, const QString& title)
{
    DialogRequest r{DialogKind::YesNo, text, defaultTitle(title), icon, {}, {}};
    r.cancellable = true;
    DialogAnswer a;
    if (ask(r, a))
        return a.cancelled ? Answer::Cancel : a.accepted ? Answer::Yes : Answer::No;
    LeavableBox box(qtIcon(icon), r.title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    // Esc or the close box leave neither Yes nor No as the clicked button, which falls through to
    // Cancel.
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return Answer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return Answer::No;
    return Answer::Cancel;
}

void MsgBox(QWidget* owner, const QString& text, MsgIcon icon, const QString& title)
{
    DialogRequest r{DialogKind::Message, text, defaultTitle(title), icon, {}, {}};
    DialogAnswer a;
    if (ask(r, a))
        return;
    QMessageBox box(qtIcon(icon), r.title, text, QMessageBox::Ok, owner);
    box.exec();
}

bool InputBox(QWidget* owner, const QString& prompt, const QString& title, QString& value)
{
    // The current value is sent as the proposal, and value changes only on acceptance, so a cancel
    // keeps the caller's text.
    DialogRequest r{DialogKind::Input, prompt, defaultTitle(title), MsgIcon::None, value, {}};
    DialogAnswer a;
    if (!ask(r, a)) {
        bool ok = false;
        QString t = QInputDialog::getText(owner, r.title, prompt, QLineEdit::Normal, value, &ok);
        a.accepted = ok;
        a.text = t;
    }
    if (a.accepted)
        value = a.text;
    return a.accepted;
}

bool PasswordBox(QWidget* owner, const QString& prompt, const QString& title, QString& value)
{
    // No proposal is sent for a password, and value is cleared on cancel, unlike InputBox.
    DialogRequest r{DialogKind::Input, prompt, defaultTitle(title), MsgIcon::None, {}, {}};
    r.masked = true;
    DialogAnswer a;
    if (!ask(r, a)) {
        bool ok = false;
        QString t = QInputDialog::getText(owner, r.title, prompt, QLineEdit::Password, QString(), &ok);
        a.accepted = ok;
        a.text = t;
    }
    value = a.accepted ? a.text : QString();
    return a.accepted;
}

QString GetOpenFileName(QWidget* owner, const QString& title, const QString& proposed,
                        const QString& filter)
{
    DialogRequest r{DialogKind::OpenFile, {}, title, MsgIcon::None, proposed, filter};
    DialogAnswer a;
    if (ask(r, a))
        return a.accepted ? a.text : QString();
    return runFileDialog(owner, title, proposed, filter, FileMode::Open);
}

QString GetSaveFileName(QWidget* owner, const QString& title, const QString& proposed,
                        const QString& filter)
{
    DialogRequest r{DialogKind::SaveFile, {}, title, MsgIcon::None, proposed, filter};
    DialogAnswer a;
    if (ask(r, a))
        return a.accepted ? a.text : QString();
    return runFileDialog(owner, title, proposed, filter, FileMode::Save);
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder)
{
    DialogRequest r{DialogKind::Folder, {}, title, MsgIcon::None, startFolder, {}};
    DialogAnswer a;
    if (ask(r, a))
        return a.accepted ? a.text : QString();
    return runFileDialog(owner, title, startFolder, QString(), FileMode::Folder);
}

bool ChooseColor(QWidget* owner, QColor& color, const QString& title)
{
    // The colour travels as its name text (such as "#ff0000") and is parsed back with QColor; a
    // text that names no valid colour, like a cancel, returns false and leaves color unchanged.
    DialogRequest r{DialogKind::Color, {}, title, MsgIcon::None, color.name(), {}};
    DialogAnswer a;
    QColor chosen;
    if (ask(r, a)) {
        if (a.accepted)
            chosen = QColor(a.text);
    } else {
        chosen = QColorDialog::getColor(color, owner, title);
    }
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool ChooseFont(QWidget* owner, QFont& font, const QString& title)
{
    DialogRequest r{DialogKind::Font, {}, title, MsgIcon::None, font.toString(), {}};
    DialogAnswer a;
    QFont chosen;
    if (ask(r, a)) {
        // The font travels as QFont::toString text; a reply that fromString cannot parse is
        // treated as a cancel.
        if (!a.accepted || !chosen.fromString(a.text))
            return false;
    } else {
        bool ok = false;
        chosen = title.isEmpty() ? QFontDialog::getFont(&ok, font, owner) : QFontDialog::getFont(&ok, font, owner, title);
        if (!ok)
            return false;
    }
    font = chosen;
    return true;
}

ScriptedDialogs::ScriptedDialogs(QStringList answers)
    : answers_(std::move(answers))
{
    previous_ = SetDialogAnswerer([this](const DialogRequest& r) {
        // Each request is recorded, whether or not a scripted answer remains.
        requests_.append(r);
        DialogAnswer a;
        if (answers_.isEmpty())
            return a;  // nothing scripted: No / Cancel
        const QString next = answers_.takeFirst();
        // For Yes/No, "Yes" accepts, "<cancel>" cancels, and any other string answers No.
        if (r.kind == DialogKind::YesNo) {
            a.accepted = next == QStringLiteral("Yes");
            a.cancelled = next == QStringLiteral("<cancel>");
        } else if (next != QStringLiteral("<cancel>")) {
            a.accepted = true;
            a.text = next;
        }
        return a;
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Puts back the answerer that was in place at construction, so scripts nested in scope unwind
    // in order.
    SetDialogAnswerer(std::move(previous_));
}
}
