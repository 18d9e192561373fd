#include "admin/sBeiFen.h"

#include "widgets/Cursors.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>

#include <optional>

#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "core/db/Backup.h"
#include "core/db/ModDatabase.h"
#include "core/db/DbPassword.h"
#include "core/Frame.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

QString FindBackupFile(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        if (name.compare(QLatin1String(kBackupFileName), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return QString();
}

QString FolderWithSlash(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

namespace {
const QString kSameFolder = QStringLiteral("当前账套数据与备份数据存放目录相同!");

// After a restore the program must start again on the new file: the main
// window closes without its exit question and without the backup on exit.
void EndProgramAfterRestore()
{
    if (core::Frame* frame = core::TheFrame())
        frame->EndAfterRestore();
}

// Why the file cannot serve as the new database, or an empty text when it can.
QString UnusableReason(const QString& file)
{
    try {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(file, DbPassword(), false, true);
        const QStringList damage = db->IntegrityCheck();
        db->Close();
        if (!damage.isEmpty())
            return QStringLiteral("数据已损坏：") + damage.first();
        return QString();
    } catch (const dao::DaoError& e) {
        return e.Description();
    }
}

}  // namespace

sBeiFen::sBeiFen(QWidget* owner) : QDialog(owner), bBackup(bBeiFen)
{
    setObjectName(QStringLiteral("sBeiFen"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    Lbl = new QLabel(this);
    Lbl->setObjectName(QStringLiteral("Lbl"));
    Label3 = new QLabel(QStringLiteral("数据路径:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    LblPath = new QLabel(this);
    LblPath->setObjectName(QStringLiteral("LblPath"));
    LblPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblTip = new QLabel(QStringLiteral("  用旧数据文件替换现有数据将导致数据丢失,除非原数据文件为最近所备份后数据已没有改变。 "
                                       "在没有确认原文件数据确实已损且不可恢复的情况下,最好不要这样做!"),
                        this);
    LblTip->setObjectName(QStringLiteral("LblTip"));
    LblTip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblTip->setWordWrap(true);
    LblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImgTip = new QLabel(this);
    ImgTip->setObjectName(QStringLiteral("ImgTip"));
    ImgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));

    dirModel = new QFileSystemModel(this);
    dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel->setRootPath(QDir::rootPath());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(dirModel);
    for (int column = 1; column < dirModel->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->header()->hide();

    CmdAdd = new QPushButton(QStringLiteral("确定 &O"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    CmdAdd->setDefault(true);
    CmdAdd->setEnabled(false);
    CmdCanCel = new QPushButton(QStringLiteral("取消 &C"), this);
    CmdCanCel->setObjectName(QStringLiteral("CmdCanCel"));

    // Places in twips by mode: the restore is wider and shows its warning at the left.
    const double left = bBackup ? 270 : 1935;
    const double width = bBackup ? 5475 : 7050;
    const double inner = width - left - 270;
    setWindowTitle(bBackup ? QStringLiteral("数据备份") : QStringLiteral("恢复数据"));
    Lbl->setText(bBackup ? QStringLiteral("数据存放目录:") : QStringLiteral("查找要替换的数据:"));
    platform::PlaceTwips(Lbl, left, 150, inner, 255);
    platform::PlaceTwips(Dir1, left, 450, inner, 2295);
    platform::PlaceTwips(Label3, bBackup ? 270 : 1935, 2895, inner, 255);
    platform::PlaceTwips(LblPath, left, 3195, inner, 315);
    platform::PlaceTwips(CmdAdd, bBackup ? 2565 : 4275, 3690, 1215, 375);
    platform::PlaceTwips(CmdCanCel, bBackup ? 3945 : 5655, 3690, 1215, 375);
    platform::PlaceTwips(ImgTip, 150, 150, 480, 480);
    platform::PlaceTwips(LblTip, 150, 750, 1620, 3315);
    LblTip->setVisible(!bBackup);
    ImgTip->setVisible(!bBackup);
    setFixedSize(platform::TwipsToPixelsX(width), platform::TwipsToPixelsY(4350));

    // The list starts on the program's current folder with nothing chosen:
    // OK waits for the operator to pick a folder.
    sDir1Path = QDir::currentPath();
    Dir1->setCurrentIndex(dirModel->index(sDir1Path));
    ShowCurrentFolder();
    // The folders are read in the background: keep the chosen one in view
    // as its parents fill in.
    connect(dirModel, &QFileSystemModel::directoryLoaded, this, [this] { ShowCurrentFolder(); });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    Dir1_Change(dirModel->filePath(current));
            });
    connect(CmdAdd, &QPushButton::clicked, this, &sBeiFen::CmdAdd_Click);
    connect(CmdCanCel, &QPushButton::clicked, this, &sBeiFen::CmdCanCel_Click);
}

void sBeiFen::Dir1_Change(const QString& folder)
{
    sDir1Path = folder;
    const QModelIndex index = dirModel->index(folder);
    if (index.isValid() && Dir1->currentIndex() != index) {
        const QSignalBlocker quiet(Dir1->selectionModel());
        Dir1->setCurrentIndex(index);
        ShowCurrentFolder();
    }
    DoSub();
}

void sBeiFen::ShowCurrentFolder()
{
    const QModelIndex current = Dir1->currentIndex();
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        Dir1->expand(parent);
    Dir1->scrollTo(current);
}

void sBeiFen::DoSub()
{
    try {
        const QString folder = FolderWithSlash(sDir1Path);
        if (bBackup) {
            LblPath->setText(sDir1Path);
            CmdAdd->setEnabled(true);
            return;
        }
        const QString found = FindBackupFile(folder);
        if (!found.isEmpty()) {
            CmdAdd->setEnabled(true);
            Label3->setText(QStringLiteral("找到文件在下列路径中:"));
            LblPath->setText(found);
        } else {
            Label3->setText(QStringLiteral("当前路径无待恢复数据!"));
            CmdAdd->setEnabled(false);
            LblPath->clear();
        }
    } catch (...) {
    }
}

void sBeiFen::Alert(const QString& text, int sound)
{
    objMsg()->DisplayAlert(this, text, 3000, sound);
}

void sBeiFen::CmdAdd_Click()
{
    try {
        if (bBackup)
            DoBackup();
        else
            DoRestore();
    } catch (const dao::DaoError& e) {
        if (e.Number() == errBackupPermission)
            ShowErr(e.Number(), QStringLiteral("数据已被写保护!确认没有其它用户打开原有数据!"));
        else
            ShowErr(e);
    } catch (...) {
        ShowErr();
    }
}

void sBeiFen::DoBackup()
{
    const QString target = FolderWithSlash(LblPath->text()) + QLatin1String(kBackupFileName);
    const QString dated = DatedCopyPath();
    if (SamePath(target, sDataPath) || SamePath(dated, sDataPath)) {
        Alert(kSameFolder, sndWarning);
        return;
    }
    // An existing backup is only replaced once the new one is complete and
    // checked, so the answer Yes deletes nothing yet.
    if (QFileInfo::exists(target)
        && !platform::AskYesNo(this,
                               QStringLiteral("当前目录 ' ") + LblPath->text()
                                   + QStringLiteral(" ' 已有目标数据!覆盖吗?"),
                               platform::MsgIcon::Question))
        return;

    const QString password = DbPassword();
    {
        WaitCursor wait;
        try {
            // The day's copy of the live file as it stands: this and other
            // seats wait only while its bytes are copied, not for the
            // compaction that follows.
            CopyInto(sDataPath, dated, password);
        } catch (const dao::DaoError& e) {
            ShowErr(e);
            Alert(QStringLiteral("取消备份操作到：") + target, sndWarning);
            close();
            return;
        }
        CompactInto(dated, target, password);
    }
    Alert(QStringLiteral("备份数据：") + target + QStringLiteral("成功!"), sndInfo);
    close();
}

void sBeiFen::DoRestore()
{
    const QString source = LblPath->text();
    if (SamePath(source, sDataPath)) {
        Alert(kSameFolder, sndWarning);
        return;
    }
    // The restore works on a closed file: this seat's own connection is let
    // go first (the login has usually closed it already).
    ModDatabase::CloseDb();
    // A look ahead, so that the operator is not asked in vain; the copy itself
    // holds the file and is refused as well when a seat came in meanwhile.
    const auto refuseInUse = [this] {
        Alert(QStringLiteral("其它用户正在使用数据 '") + sDataPath
                  + QStringLiteral("',不能恢复数据!请确认网络中其它联机的系统都已退出后再试。"),
              sndWarning);
    };
    if (OthersHaveItOpen(sDataPath)) {
        refuseInUse();
        return;
    }
    // The backup is only read, never written: one with a journal beside it
    // is read through a copy (see SourceToRead).
    std::optional<SourceToRead> readable;
    try {
        WaitCursor wait;
        readable.emplace(source);
    } catch (const dao::DaoError& e) {
        Alert(QStringLiteral("不能读取备份数据 '") + source + QStringLiteral("',不能用它恢复数据!(") + e.Description()
                  + QStringLiteral(")"),
              sndError);
        return;
    }
    const QString reason = UnusableReason(readable->Path());
    if (!reason.isEmpty()) {
        Alert(QStringLiteral("备份数据 '") + source
                  + QStringLiteral("'不能用数据库密码打开或已损坏,不能用它恢复数据!(") + reason
                  + QStringLiteral(")"),
              sndError);
        return;
    }

    // As a file copy does, it asks before it replaces the file that is
    // there; the answer No cancels the copy with nothing changed. Asked
    // before the file is held, so no seat is kept out while it waits.
    bool restored = false;
    if (!QFileInfo::exists(sDataPath)
        || platform::AskYesNo(this, sDataPath + QStringLiteral("已存在，要替换吗？"), platform::MsgIcon::Question)) {
        try {
            WaitCursor wait;
            ReplaceLiveDatabase(readable->Path(), sDataPath, DbPassword());
            restored = true;
        } catch (const dao::DaoError& e) {
            if (e.Number() == dao::errInUse) {
                refuseInUse();
                return;
            }
            ShowErr(e);
        }
    }
    if (restored)
        Alert(QStringLiteral("从:") + source + QStringLiteral("恢复数据成功!请重新启动系统！"), sndInfo);
    else
        Alert(QStringLiteral("取消恢复数据操作到：") + sDataPath, sndWarning);
    EndProgramAfterRestore();
    close();
}

void sBeiFen::CmdCanCel_Click()
{
    close();
}

void ShowBackupWindow(QWidget* owner)
{
    try {
        bBeiFen = true;
        sBeiFen window(owner);
        window.exec();
    } catch (...) {
        ShowErr();
    }
}

void ShowRestoreWindow(QWidget* owner)
{
    try {
        bBeiFen = false;
        sBeiFen window(owner);
        window.exec();
    } catch (...) {
        ShowErr();
    }
}
