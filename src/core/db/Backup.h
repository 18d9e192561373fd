#pragma once
#include <QDate>
#include <QString>

#include <functional>

// The one way this program writes a copy of its database file: the backup from
// the menu, the backup on exit, the compaction at the login and the restore.
//
// The copy is read through an open connection (SQLCipher's export), never by
// copying a file that another seat may be writing at that moment. It is first
// written as a temporary file beside the target, then checked, and only then
// renamed over the target, so a failure at any point leaves the old target
// (an earlier backup, or the live database) exactly as it was.

// Writes a keyed, compacted copy of `source` at `target`, both keyed with
// `password`:
//   1. the export goes into a new temporary file in the target's folder;
//   2. the temporary file must open with the password, pass the integrity
//      check and hold the same tables as the source;
//   3. only then is it renamed over `target` (an existing file there is
//      replaced at that moment, not before).
// On any failure the temporary file is removed, the target is left as it was,
// and a dao::DaoError is thrown: the engine's own number, or one of the
// numbers below for this function's checks, with a description that says what
// went wrong.
// `source` and `target` may name the same file: that is the compaction of the
// live database in place; the caller makes sure no other seat has it open.
void CompactInto(const QString& source, const QString& target, const QString& password);

// True when `a` and `b` name the same file: their canonical paths are equal
// without regard to letter case (the program has always compared its paths
// that way), or, when both exist, they are the same file on disk (one inode,
// reached through a link). A backup target or restore source that is the live
// database is refused with this test.
bool SamePath(const QString& a, const QString& b);

// True when another seat has the database file open, so that operations that
// need the file alone (compaction, restore, repair) must wait. Tried by
// opening the file exclusively with the database password: a refusal of the
// "in use" kind means another seat holds it. A missing or unreadable file is
// not "in use" (false); the operation itself then reports why it cannot run.
bool OthersHaveItOpen(const QString& path);

// The dated copy in the program folder that the backups go through: the
// program folder, today's date as "yymmdd", ".dat".
QString DatedCopyPath(const QDate& day = QDate::currentDate());

// For tests: called with the temporary file's path after the export and
// before its check, so a test can damage the new copy and see that the old
// target survives. Pass nullptr to remove it.
void SetCompactIntoProbe(std::function<void(const QString& tempPath)> probe);

// Numbers of the dao::DaoError thrown by CompactInto for its own checks.
enum BackupError {
    errBackupPermission = 70,      // the folder or the target may not be written
    errBackupCheckFailed = 3049,   // the new copy does not open, is damaged or lacks tables
    errBackupRename = 3051,        // the checked copy could not be put in place
};
