#include "core/db/Backup.h"

#include "platform/AppPath.h"
#include "platform/dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void(const QString&)>& Probe()
{
    static std::function<void(const QString&)> probe;
    return probe;
}

// A name for the new copy beside the target that nothing else uses. Starting
// with a dot keeps it out of the way of a person looking at the folder while
// the copy is being made.
QString NewTempPath(const QDir& folder, const QString& targetName)
{
    QTemporaryFile reserve(folder.filePath(QStringLiteral(".%1.XXXXXX%2").arg(targetName, kCopySuffix)));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw dao::DaoError(errBackupPermission,
                            QStringLiteral("不能在目录“%1”中写入文件，请确认该目录可写！")
                                .arg(QDir::toNativeSeparators(folder.absolutePath())));
    const QString path = reserve.fileName();
    reserve.close();
    // The engine writes only a file that does not exist yet.
    QFile::remove(path);
    return path;
}

void RemoveCopy(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

QSet<QString> TableSet(const QStringList& tables)
{
    QSet<QString> names;
    for (const QString& name : tables)
        names.insert(name.toLower());
    return names;
}

[[noreturn]] void CheckFailed(const QString& why)
{
    throw dao::DaoError(errBackupCheckFailed,
                        QStringLiteral("新复制的数据文件未通过检查（%1），原有文件未被改动。").arg(why));
}

// The tables a copy of `source` must hold.
QSet<QString> TablesOf(const QString& source, const QString& password)
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(source, password, false, true);
    const QSet<QString> names = TableSet(db->TableNames(true));
    db->Close();
    return names;
}

// The new copy must be a database that this program can use before anything
// is replaced by it.
void CheckCopy(const QString& copy, const QSet<QString>& expected, const QString& password)
{
    dao::Workspace ws;
    dao::DatabasePtr db;
    try {
        db = ws.OpenDatabase(copy, password, false, true);
    } catch (const dao::DaoError& e) {
        CheckFailed(QStringLiteral("不能用数据库密码打开：%1").arg(e.Description()));
    }
    // Every page is read back from the disk (and authenticated with the
    // key); that the engine wrote each index to match its table needs no
    // second look row by row, which would take many times as long on a
    // large file. A compacted copy has had the rows of every table compared
    // with its source; a byte copy holds the source's own pages.
    QStringList damage;
    try {
        damage = db->QuickCheck();
    } catch (const dao::DaoError& e) {
        damage = QStringList{e.Description()};
    }
    if (!damage.isEmpty())
        CheckFailed(QStringLiteral("数据结构损坏：%1").arg(damage.first()));
    const QSet<QString> found = TableSet(db->TableNames(true));
    db->Close();
    if (found != expected) {
        QStringList missing = QSet<QString>(expected).subtract(found).values();
        missing.sort();
        CheckFailed(missing.isEmpty() ? QStringLiteral("数据表与原数据不符")
                                      : QStringLiteral("缺少数据表 %1").arg(missing.join(QStringLiteral("、"))));
    }
}

// The copy's bytes and its new name must both be on the disk before the old
// file can be considered gone. A new copy may still have most of its bytes
// waiting for the disk: they are sent in windows of a few MB, each waited
// for, so that a cashier's commit meanwhile queues behind one window rather
// than behind the whole file.
void SyncPath(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return;
    if (!folder) {
        constexpr off_t kWindow = off_t(8) << 20;
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            for (off_t at = 0; at < st.st_size; at += kWindow)
                ::sync_file_range(fd, at, kWindow,
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
    ::fsync(fd);
    ::close(fd);
}

// The folder the new copy is written in, with the target's checks.
QDir TargetFolder(const QFileInfo& targetInfo)
{
    const QDir folder = targetInfo.absoluteDir();
    if (!folder.exists())
        throw dao::DaoError(dao::errCannotOpen, QStringLiteral("目录“%1”不存在！")
                                                    .arg(QDir::toNativeSeparators(folder.absolutePath())));
    if (targetInfo.isDir())
        throw dao::DaoError(dao::errCannotOpen, QStringLiteral("“%1”是一个目录，不能作为数据文件！")
                                                    .arg(QDir::toNativeSeparators(targetInfo.filePath())));
    return folder;
}

// The written copy is checked and renamed over the target; whatever fails,
// the copy is removed and the target left as it was.
void CheckAndPutInPlace(const QString& temp, const QFileInfo& targetInfo, const QSet<QString>& expected,
                        const QString& password)
{
    if (Probe())
        Probe()(temp);
    CheckCopy(temp, expected, password);
    // The engine makes a new file for this user alone; the file it
    // replaces may be the shared database that the other seats' users
    // write as well, and must stay writable for them.
    const QString targetPath = targetInfo.absoluteFilePath();
    if (QFileInfo::exists(targetPath))
        QFile::setPermissions(temp, QFile::permissions(targetPath));
    SyncPath(temp, false);
    // A journal left beside the old file by a seat that died inside a
    // transaction belongs to that file: the engine would play it back into
    // the new one at the next open and damage it. It goes with the old file,
    // and comes back if the old file stays.
    const QByteArray journal = QFile::encodeName(targetPath + QStringLiteral("-journal"));
    const QByteArray stash = QFile::encodeName(temp + QStringLiteral("-oldjournal"));
    const bool stashed = QFileInfo::exists(QFile::decodeName(journal))
                         && std::rename(journal.constData(), stash.constData()) == 0;
    // rename() replaces an existing target in one step: there is no moment
    // at which neither the old nor the new file is there.
    const bool renamed =
        std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(targetPath).constData()) == 0;
    const int failure = renamed ? 0
                        : errno == EACCES || errno == EPERM || errno == EROFS ? int(errBackupPermission)
                                                                               : int(errBackupRename);
    if (stashed) {
        if (renamed)
            QFile::remove(QFile::decodeName(stash));
        else
            std::rename(stash.constData(), journal.constData());
    }
    if (!renamed)
        throw dao::DaoError(failure, QStringLiteral("不能用新复制的数据替换“%1”，原有文件未被改动。")
                                         .arg(QDir::toNativeSeparators(targetInfo.filePath())));
    SyncPath(targetInfo.absolutePath(), true);
}

// Seats that write copies into one folder (a backup folder several seats
// share) each hold a shared claim on the folder while their temporary file
// is there. What an earlier copy left is cleared only while the claim is
// held alone, so that no copy in progress is taken for a leftover. Where the
// file system has no such claims, nothing is cleared.
class FolderClaim {
public:
    explicit FolderClaim(const QDir& folder)
        : fd_(::open(QFile::encodeName(folder.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~FolderClaim()
    {
        if (fd_ >= 0)
            ::close(fd_);   // lets go of the claim
    }
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // True when no other seat has a claim on the folder; held alone then,
    // until Share().
    bool Alone() { return fd_ >= 0 && Lock(LOCK_EX | LOCK_NB); }
    // The claim shared with the other seats that copy into the folder.
    void Share()
    {
        if (fd_ >= 0)
            Lock(LOCK_SH);
    }

private:
    bool Lock(int how)
    {
        int rc;
        do
            rc = ::flock(fd_, how);
        while (rc != 0 && errno == EINTR);
        return rc == 0;
    }
    int fd_;
};

// The folder of a copy's target claimed for the copy, with what an earlier
// copy into that target left cleared first when no other seat is copying
// there.
void ClaimForCopy(FolderClaim& claim, const QFileInfo& targetInfo)
{
    if (claim.Alone())
        RemoveLeftovers(targetInfo.absoluteFilePath(), kCopySuffix);
    claim.Share();
}

// One file on disk, however the two paths are written.
bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void CompactInto(const QString& source, const QString& target, const QString& password)
{
    if (SameFile(source, target)) {
        ReplaceLiveDatabase(source, target, password);
        return;
    }
    const QFileInfo targetInfo(target);
    const QDir folder = TargetFolder(targetInfo);
    FolderClaim claim(folder);
    ClaimForCopy(claim, targetInfo);
    const QString temp = NewTempPath(folder, targetInfo.fileName());
    try {
        dao::CompactDatabase(source, temp, password, password);
        CheckAndPutInPlace(temp, targetInfo, TablesOf(source, password), password);
    } catch (...) {
        RemoveCopy(temp);
        throw;
    }
}

void CopyInto(const QString& source, const QString& target, const QString& password)
{
    if (SameFile(source, target))
        throw dao::DaoError(errBackupRename, QStringLiteral("“%1”就是要复制的数据文件本身！")
                                                 .arg(QDir::toNativeSeparators(target)));
    const QFileInfo targetInfo(target);
    const QDir folder = TargetFolder(targetInfo);
    FolderClaim claim(folder);
    ClaimForCopy(claim, targetInfo);
    const QString temp = NewTempPath(folder, targetInfo.fileName());
    try {
        dao::CopyDatabase(source, temp, password);
        CheckAndPutInPlace(temp, targetInfo, TablesOf(source, password), password);
    } catch (...) {
        RemoveCopy(temp);
        throw;
    }
}

void ReplaceLiveDatabase(const QString& source, const QString& live, const QString& password)
{
    const QFileInfo liveInfo(live);
    const QDir folder = TargetFolder(liveInfo);
    const bool inPlace = SameFile(source, live);
    // Held from before the first byte is copied until the new file is in
    // place: a seat connecting meanwhile is refused instead of writing into
    // the file that is about to be replaced. A missing file needs no hold:
    // no seat makes one by connecting.
    std::optional<dao::ExclusiveFile> hold;
    if (liveInfo.exists() || inPlace) {
        hold.emplace(live);
        // Only a seat that holds the file makes copies beside it.
        RemoveLeftovers(liveInfo.absoluteFilePath(), kCopySuffix);
    }
    const QString temp = NewTempPath(folder, liveInfo.fileName());
    try {
        if (inPlace) {
            const QSet<QString> expected = TableSet(hold->TableNames(password));
            hold->ExportTo(temp, password);
            CheckAndPutInPlace(temp, liveInfo, expected, password);
        } else {
            dao::CompactDatabase(source, temp, password, password);
            CheckAndPutInPlace(temp, liveInfo, TablesOf(source, password), password);
        }
    } catch (...) {
        RemoveCopy(temp);
        throw;
    }
    hold.reset();
}

void RemoveLeftovers(const QString& file, const QString& suffix)
{
    const QFileInfo info(file);
    const QRegularExpression made(QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}%2(-journal)?$")
                                      .arg(QRegularExpression::escape(info.fileName()),
                                           QRegularExpression::escape(suffix)));
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (made.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

SourceToRead::SourceToRead(const QString& file) : path_(file)
{
    const QString journal = file + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal))
        return;
    folder_ = std::make_unique<QTemporaryDir>();
    const QString copy = folder_->isValid() ? folder_->filePath(QFileInfo(file).fileName()) : QString();
    const auto copied = [](const QString& from, const QString& to) {
        // The copy is this seat's own, to be written by the engine.
        return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    };
    if (copy.isEmpty() || !copied(file, copy) || !copied(journal, copy + QStringLiteral("-journal")))
        throw dao::DaoError(dao::errCannotOpen,
                            QStringLiteral("“%1”旁有一次中断的写入留下的日志文件，读取前要先复制它们，但复制到临时目录“%2”时失败。")
                                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(QDir::tempPath())));
    path_ = copy;
}

SourceToRead::~SourceToRead() = default;

void SetCompactIntoProbe(std::function<void(const QString& tempPath)> probe)
{
    Probe() = std::move(probe);
}

namespace {
// The path as the file system resolves it; for a file that does not exist
// yet, its folder resolved and the name appended.
QString ResolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}
}  // namespace

bool SamePath(const QString& a, const QString& b)
{
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    if (ResolvedPath(a).compare(ResolvedPath(b), Qt::CaseInsensitive) == 0)
        return true;
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return false;
}

bool OthersHaveItOpen(const QString& path)
{
    try {
        dao::ExclusiveFile hold(path);
        return false;
    } catch (const dao::DaoError& e) {
        return e.Number() == dao::errInUse;
    }
}

QString DatedCopyPath(const QDate& day)
{
    return QDir(platform::AppPath()).filePath(day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".dat"));
}
