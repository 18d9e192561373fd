#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <memory>

#include "platform/dao/Dao.h"

class QTemporaryDir;

// The one way this program writes a copy of its database file: the backup from
// the menu, the backup on exit, the compaction at the login and the restore.
//
// The copy is read through an open connection (SQLCipher's export, or the
// file's bytes under the engine's shared lock), never by copying a file that
// another seat may be writing at that moment. It is first
// written as a temporary file beside the target, then checked, and only then
// renamed over the target, so a failure at any point leaves the old target
// (an earlier backup, or the live database) exactly as it was.
//
// A copy cut off on its way (the program killed, the machine turned off)
// leaves its temporary file behind, as large as the database. The next copy
// into the same target removes what an earlier one left there, by the
// temporary files' own names only (RemoveLeftovers), and never a copy that
// another seat is writing at that moment: several seats may keep their
// backups in one shared folder.

// Writes a keyed, compacted copy of `source` at `target`, both keyed with
// `password`:
//   1. the export goes into a new temporary file in the target's folder;
//   2. the temporary file must open with the password, hold every table of
//      the source with as many rows as the source had when it was read, and
//      every page of it must read back sound (dao::Database::QuickCheck);
//   3. only then is it renamed over `target` (an existing file there is
//      replaced at that moment, not before).
// Before step 1 the temporary files an earlier copy into `target` left are
// removed, unless another seat is copying into the same folder just then.
// On any failure the temporary file is removed, the target is left as it was,
// and a dao::DaoError is thrown: the engine's own number, or one of the
// numbers below for this function's checks, with a description that says what
// went wrong.
// When `source` and `target` are one file, this is the compaction of the live
// database in place, done by ReplaceLiveDatabase.
void CompactInto(const QString& source, const QString& target, const QString& password);

// Writes a copy of `source` at `target` byte for byte, as the file stands at
// one moment (the day's copy of the backup from the menu):
//   1. the copy goes into a new temporary file in the target's folder, read
//      in steps under the engine's shared lock (dao::CopyDatabase): a seat
//      that pays meanwhile waits at most for one step, or for the last pass
//      of a copy that seats kept changing (a read of the file's bytes under
//      one lock, about 0.2 s for 1.8 GB);
//   2. and 3. as in CompactInto: checked with `password`, then renamed.
// Failures as in CompactInto; a target that is `source` itself is refused
// (errBackupRename) before anything is written.
void CopyInto(const QString& source, const QString& target, const QString& password);

// Puts a keyed, compacted copy of `source` in place of the shared database
// `live` (the compaction at the login passes the live file as `source`, the
// restore a backup) while no other seat can use `live`:
//   1. `live` is held alone (dao::ExclusiveFile): errInUse (3045) when
//      another seat has it open, and then nothing has been touched; from here
//      on every seat that tries to connect is refused with 3045;
//   2. the copy is exported into a temporary file beside `live` (from the
//      holding connection itself when `source` is `live`) and checked as in
//      CompactInto;
//   3. it is renamed over `live`, with the permission bits of the file it
//      replaces, and only then is the hold let go.
// Once `live` is held, the temporary files an earlier replacement left
// beside it are removed: while it is held no other seat makes any.
// So no seat can write rows into the old file that the rename would throw
// away. Failures as in CompactInto: `live` stays exactly as it was. The file
// held need not be readable (a damaged database is restored), nor be there
// at all, but `source` must be a database keyed with `password`. The caller lets go of its own
// connection first; it would count as another seat.
void ReplaceLiveDatabase(const QString& source, const QString& live, const QString& password);

// True when `a` and `b` name the same file: their canonical paths are equal
// without regard to letter case (the program has always compared its paths
// that way), or, when both exist, they are the same file on disk (one inode,
// reached through a link). A backup target or restore source that is the live
// database is refused with this test.
bool SamePath(const QString& a, const QString& b);

// True when another seat has the database file open, so that operations that
// need the file alone (compaction, restore, repair) must wait. Tried by
// holding the file alone for a moment (dao::ExclusiveFile). A missing file is
// not "in use" (false); the operation itself then reports why it cannot run.
// Only a look ahead, before a question: the operation holds the file itself
// and is refused when a seat came in meanwhile.
bool OthersHaveItOpen(const QString& path);

// The dated copy in the program folder that the backups go through: the
// program folder, today's date as "yymmdd", ".dat".
QString DatedCopyPath(const QDate& day = QDate::currentDate());

// The suffix of the temporary file a copy is written into beside its target:
// ".<target's name>.XXXXXX.tmp" (six letters in place of the X's).
inline const QString kCopySuffix = QStringLiteral(".tmp");

// Removes what a copy cut off earlier left beside `file`: the files
// ".<file's name>.XXXXXX" + `suffix` (six letters or digits) and their
// journals. Nothing else is touched, not even a file of a similar name. The
// caller makes sure that no copy into that name is under way meanwhile.
void RemoveLeftovers(const QString& file, const QString& suffix);

// A database file that is only read (the backup an import or a restore
// reads) is never written. The engine would write it the first time it
// opens it if a journal lies beside it (a write to it was cut off, and the
// engine plays the journal back into the file). Such a file is read through
// a copy: the file and its journal are copied into a temporary folder of
// this object's own, where the engine may undo that write; the folder goes
// with the object. Without a journal beside it the file itself is read.
class SourceToRead {
public:
    // Throws a dao::DaoError (errCannotOpen) when the copy cannot be made.
    explicit SourceToRead(const QString& file);
    ~SourceToRead();
    SourceToRead(const SourceToRead&) = delete;
    SourceToRead& operator=(const SourceToRead&) = delete;

    // The file to open: the file itself, or its copy.
    QString Path() const { return path_; }
    bool IsCopy() const { return folder_ != nullptr; }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString path_;
};

// For tests: called with the temporary file's path after the export (or the
// copy of CopyInto) and before its check (in ReplaceLiveDatabase while the live file is held), so a
// test can damage the new copy and see that the old target survives, or let
// another seat try to connect at that moment. Pass nullptr to remove it.
void SetCompactIntoProbe(std::function<void(const QString& tempPath)> probe);

// Numbers of the dao::DaoError thrown by CompactInto for its own checks.
enum BackupError {
    errBackupPermission = 70,                // the folder or the target may not be written
    errBackupCheckFailed = dao::errCorrupt,  // the new copy does not open, is damaged or lacks tables
    errBackupRename = dao::errCannotOpen,    // the checked copy could not be put in place
};
