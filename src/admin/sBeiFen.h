#pragma once
#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

// The backup file's name in a backup folder.
inline constexpr const char* kBackupFileName = "tvdata.dat";

// The file in `folder` whose name is "tvdata.dat" in any letter case (the
// backups have been written as tvdata.dat, tvData.dat and tvdata.Dat), or an
// empty text when the folder has none.
QString FindBackupFile(const QString& folder);

// The folder with exactly one "/" at its end, so that a file name can follow
// (a root "/" stays "/").
QString FolderWithSlash(const QString& folder);

// Backup and restore of the database (caption "数据备份" or "恢复数据").
// The program-wide flag bBeiFen chooses the mode before the window is made:
// True backs the live database up into tvdata.dat in a chosen folder, False
// replaces the live database by the tvdata.dat of a chosen folder (at the
// login, with the connection closed).
//
// Nothing is replaced before its replacement is complete and checked: the
// backup goes through CompactInto, the restore through ReplaceLiveDatabase
// (core/db/Backup.h), which keeps other seats out while it replaces the
// database. The restore asks before it replaces the database file. The drive and folder lists of
// old are one folder tree here (Dir1), since this system has one file tree.
class sBeiFen : public QDialog {
    Q_OBJECT
public:
    explicit sBeiFen(QWidget* owner = nullptr);

    // True: backup; False: restore. Read from bBeiFen when the window is made.
    bool BackupMode() const { return bBackup; }

    QLabel* Lbl = nullptr;       // "数据存放目录:" / "查找要替换的数据:"
    QLabel* Label3 = nullptr;    // "数据路径:", or what the restore search found
    QLabel* LblPath = nullptr;   // the chosen folder (backup) or the backup file found (restore)
    QLabel* LblTip = nullptr;    // the restore's warning
    QLabel* ImgTip = nullptr;
    QTreeView* Dir1 = nullptr;   // the folder list
    QPushButton* CmdAdd = nullptr;     // "确定 &O"
    QPushButton* CmdCanCel = nullptr;  // "取消 &C"

    // The folder the list stands on.
    QString Dir1Path() const { return sDir1Path; }
    // The operator chose another folder: the list moves there, then DoSub.
    void Dir1_Change(const QString& folder);
    // Takes in the chosen folder: shows it (backup) or looks for the backup
    // file in it (restore), and enables OK when there is something to do.
    void DoSub();

    void CmdAdd_Click();
    void CmdCanCel_Click();

private:
    void DoBackup();
    void DoRestore();
    void Alert(const QString& text, int sound);
    void ShowCurrentFolder();

    bool bBackup = true;
    QString sDir1Path;
    QFileSystemModel* dirModel = nullptr;
};

// The main window's "备份数据(&B)": the window in backup mode, modal over `owner`.
void ShowBackupWindow(QWidget* owner);
// The login's "从备份数据中恢复数据；": the window in restore mode, modal over `owner`.
void ShowRestoreWindow(QWidget* owner);
