// The one way a copy of the database is written: a keyed, compacted copy
// that replaces its target only once it is complete and checked.
#include "platform/AppPath.h"
#include "platform/dao/Dao.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "support/ForkedSeat.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace dao;

namespace {

// A database with `areas` rows in 区域代码, keyed with `password`.
void MakeDatabase(const QString& path, int areas, const QString& password = DbPassword())
{
    CreateEmptyDatabase(path, password);
    Workspace ws;
    DatabasePtr db = ws.OpenDatabase(path, password);
    for (int i = 1; i <= areas; ++i)
        db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\", \"建设费用\") VALUES (?, ?, ?)"),
                    {QStringLiteral("Q%1").arg(i), QStringLiteral("区域%1").arg(i), 100.5 * i});
    db->Close();
}

// The area names of a database, in code order.
QStringList Areas(const QString& path, const QString& password = DbPassword())
{
    Workspace ws;
    DatabasePtr db = ws.OpenDatabase(path, password, false, true);
    QStringList names;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT \"区域名称\" FROM \"区域代码\" ORDER BY \"区域代码\""),
                                dbOpenSnapshot);
    while (!rs->Eof()) {
        names << rs->Value(0).toString();
        rs->MoveNext();
    }
    db->Close();
    return names;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files left in a folder other than the ones expected.
QStringList Leftovers(const QString& folder, const QStringList& expected)
{
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        left.removeAll(name);
    return left;
}

struct ProbeGuard {
    explicit ProbeGuard(std::function<void(const QString&)> probe) { SetCompactIntoProbe(std::move(probe)); }
    ~ProbeGuard() { SetCompactIntoProbe(nullptr); }
};

}  // namespace

TEST(CompactInto, WritesAKeyedCopyWithTheSameRowsAndNothingElse)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 3);
    const QString folder = testenv::NewFolder();
    const QString target = QDir(folder).filePath(QStringLiteral("tvdata.dat"));

    CompactInto(live, target, DbPassword());

    EXPECT_EQ(Areas(target), Areas(live));
    EXPECT_EQ(Areas(target).size(), 3);
    Workspace ws;
    DatabasePtr db = ws.OpenDatabase(target, DbPassword(), false, true);
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    db->Close();
    // Keyed: neither another password nor none opens it.
    for (const QString& wrong : {QStringLiteral("another"), QString()}) {
        Workspace other;
        EXPECT_THROW(other.OpenDatabase(target, wrong), DaoError) << wrong.toStdString();
    }
    EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.dat")}), QStringList());
}

TEST(CompactInto, ReplacesAnExistingTargetOnceTheNewCopyIsChecked)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 4);
    const QString folder = testenv::NewFolder();
    const QString target = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
    MakeDatabase(target, 1);
    const QByteArray old = Bytes(target);

    // While the new copy is being checked, the old backup is still whole.
    bool probed = false;
    ProbeGuard guard([&](const QString&) {
        probed = true;
        EXPECT_EQ(Bytes(target), old);
    });
    CompactInto(live, target, DbPassword());

    EXPECT_TRUE(probed);
    EXPECT_EQ(Areas(target).size(), 4);
    EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.dat")}), QStringList());
}

// The two ways a copy is written beside the live file: compacted, and byte
// for byte (the day's copy of the backup from the menu).
struct Copier {
    const char* name;
    void (*copy)(const QString& source, const QString& target, const QString& password);
};
const Copier kCopiers[] = {{"CompactInto", CompactInto}, {"CopyInto", CopyInto}};

TEST(CompactInto, AFailureLeavesTheOldTargetAndNoTemporaryFile)
{
    struct Case {
        const char* name;
        std::function<void(const QString& source)> spoilSource;  // before the copy
        std::function<void(const QString& temp)> spoilCopy;      // after the export
    };
    const auto overwrite = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
    };
    const Case cases[] = {
        {"source is no database", overwrite(QByteArray(8192, 'x')), nullptr},
        {"source keyed with another password",
         [](const QString& source) {
             QFile::remove(source);
             MakeDatabase(source, 2, QStringLiteral("not-the-key"));
         },
         nullptr},
        {"new copy emptied", nullptr, overwrite(QByteArray())},
        {"new copy damaged", nullptr, overwrite(QByteArray(16384, '\x5a'))},
        // The check reads every page back: one spoilt page deep in the file
        // is found, not only a head that no longer opens.
        {"one page of the new copy damaged", nullptr,
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_GE(f.size(), 8 * 4096);
             f.seek(f.size() - 2 * 4096 + 100);
             f.write(QByteArray(64, '\x5a'));
         }},
        {"source is a plain SQLite file",
         [](const QString& source) {
             QFile::remove(source);
             MakeDatabase(source, 2, QString());
         },
         nullptr},
    };
    for (const Copier& copier : kCopiers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(copier.name) + ": " + c.name);
            const QString source = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
            MakeDatabase(source, 3);
            if (c.spoilSource)
                c.spoilSource(source);
            const QString folder = testenv::NewFolder();
            const QString target = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
            MakeDatabase(target, 1);
            const QByteArray old = Bytes(target);

            ProbeGuard guard(c.spoilCopy);
            EXPECT_THROW(copier.copy(source, target, DbPassword()), DaoError);

            EXPECT_EQ(Bytes(target), old);
            EXPECT_EQ(Areas(target).size(), 1);
            EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.dat")}), QStringList());
        }
    }
}

// A copy cut off on its way (the program killed) leaves its temporary file
// beside the target, as large as the database. The next copy into that
// target clears it, by its name alone: files of similar names stay, and so
// does the file of a copy that another seat is making at that very moment.
TEST(CompactInto, TheNextCopyClearsWhatACutOffOneLeftButNoCopyUnderWay)
{
    const QStringList neighbours = {
        QStringLiteral(".tvdata.dat.QwErTy.tmp.keep"), QStringLiteral(".tvdata.dat.short.tmp"),
        QStringLiteral(".tvdata.dat.QwErTy.salvage"),  QStringLiteral(".other.dat.QwErTy.tmp"),
        QStringLiteral("tvdata.dat.QwErTy.tmp"),       QStringLiteral("tvdata.dat.bak")};
    for (const Copier& copier : kCopiers) {
        SCOPED_TRACE(copier.name);
        const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
        MakeDatabase(live, 3);
        const QString folder = testenv::NewFolder();
        const QString target = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
        for (const QString& name : neighbours) {
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }

        // A copy killed while its new file stands beside the target.
        testenv::ForkedSeat cutOff([&](int in, int out) {
            SetCompactIntoProbe([in, out](const QString&) {
                testenv::ForkedSeat::Tell(out, 't');
                testenv::ForkedSeat::Hear(in);   // killed while waiting here
            });
            copier.copy(live, target, DbPassword());
            return 0;
        });
        ASSERT_EQ(cutOff.Receive(), 't');
        cutOff.Kill();
        cutOff.Wait();
        const QStringList left = Leftovers(folder, neighbours);
        ASSERT_FALSE(left.isEmpty());
        for (const QString& name : left)
            EXPECT_TRUE(name.startsWith(QStringLiteral(".tvdata.dat."))) << name.toStdString();

        // The next copy; while it is checked, another seat copies into the
        // same target from start to end.
        bool another = false;
        ProbeGuard guard([&](const QString& temp) {
            if (another)
                return;
            another = true;
            copier.copy(live, target, DbPassword());
            EXPECT_TRUE(QFileInfo::exists(temp)) << "a copy under way was taken for a leftover";
        });
        copier.copy(live, target, DbPassword());

        EXPECT_TRUE(another);
        EXPECT_EQ(Areas(target).size(), 3);
        EXPECT_EQ(Leftovers(folder, QStringList(neighbours) << QStringLiteral("tvdata.dat")), QStringList());
        for (const QString& name : neighbours)
            EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
    }
}

TEST(CopyInto, WritesTheFileAsItStandsAndNothingElse)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 3);
    const QString folder = testenv::NewFolder();
    const QString target = QDir(folder).filePath(QStringLiteral("140314.dat"));
    MakeDatabase(target, 1);   // yesterday's copy of the same name goes

    CopyInto(live, target, DbPassword());

    EXPECT_EQ(Bytes(target), Bytes(live));
    EXPECT_EQ(Areas(target).size(), 3);
    EXPECT_EQ(Leftovers(folder, {QStringLiteral("140314.dat")}), QStringList());

    // Never onto the file itself, however the path is written.
    const QByteArray before = Bytes(live);
    const QString sameFile = QFileInfo(live).absolutePath() + QStringLiteral("/./tvdata.Dat");
    EXPECT_THROW(CopyInto(live, sameFile, DbPassword()), DaoError);
    EXPECT_EQ(Bytes(live), before);
    EXPECT_EQ(Leftovers(QFileInfo(live).absolutePath(), {QStringLiteral("tvdata.Dat")}), QStringList());
}

// A seat killed in the middle of a transaction leaves its journal and
// half-written pages in the file. A copy made then holds the file as it was
// before that transaction, never half of it.
TEST(CopyInto, ACopyLeavesOutTheHalfTransactionOfAKilledSeat)
{
    for (const Copier& copier : kCopiers) {
        SCOPED_TRACE(copier.name);
        const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
        MakeDatabase(live, 3);
        testenv::ForkedSeat victim([&](int in, int out) {
            Workspace ws;
            DatabasePtr db = ws.OpenDatabase(live, DbPassword());
            // A small cache makes the engine write changed pages into the
            // file before the commit.
            db->Execute(QStringLiteral("PRAGMA cache_size = 8"));
            dao::Transaction tx(ws);
            db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                       "INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") "
                                       "SELECT 'K' || i, '中断' || i FROM n"));
            testenv::ForkedSeat::Tell(out, 'w');
            testenv::ForkedSeat::Hear(in);   // killed while waiting here
            tx.Commit();
            return 0;
        });
        ASSERT_EQ(victim.Receive(), 'w');
        ASSERT_TRUE(QFileInfo::exists(live + QStringLiteral("-journal")));
        victim.Kill();
        victim.Wait();

        const QString target = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.dat"));
        copier.copy(live, target, DbPassword());

        EXPECT_EQ(Areas(target).size(), 3);
        Workspace ws;
        DatabasePtr db = ws.OpenDatabase(target, DbPassword(), false, true);
        EXPECT_TRUE(db->IntegrityCheck().isEmpty());
        db->Close();
    }
}

// The file is read out in steps with no lock held between them: a seat that
// pays during a backup commits at once, not after the whole copy, and the
// copy still ends (at the latest with one pass under one lock) and holds
// every row committed before it returned. Here the seat commits at chosen
// steps and the copy waits for its answer, so a copy that held the file
// across those steps would never see one.
TEST(CopyInto, ASeatWritingDuringTheCopyIsNotKeptWaitingAndTheCopyHoldsItsRows)
{
    struct Case {
        const char* name;
        std::function<bool(int step)> commitsAfter;
    };
    const Case cases[] = {
        {"a few commits early on", [](int step) { return step >= 2 && step <= 4; }},
        {"a commit after every step", [](int) { return true; }},
    };
    constexpr int kAreas = 2000;
    constexpr qint64 kStep = 16 * 1024;
    for (const Copier& copier : kCopiers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(copier.name) + ": " + c.name);
            const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
            MakeDatabase(live, 0);
            {
                Workspace ws;
                DatabasePtr db = ws.OpenDatabase(live, DbPassword());
                db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                           "INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") "
                                           "SELECT 'Q' || i, '区域' || i FROM n")
                                .arg(kAreas));
                db->Close();
            }
            const qint64 steps = QFileInfo(live).size() / kStep;
            ASSERT_GE(steps, 8);
            // 'c' committed, 'x' failed; 'w' asks for a row, 'q' ends.
            testenv::ForkedSeat seat([&](int in, int out) {
                Workspace ws;
                DatabasePtr db = ws.OpenDatabase(live, DbPassword());
                testenv::ForkedSeat::Tell(out, 'o');
                for (int n = 1; testenv::ForkedSeat::Hear(in) == 'w'; ++n) {
                    try {
                        dao::Transaction tx(ws);
                        db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES (?, ?)"),
                                    {QStringLiteral("W%1").arg(n), QStringLiteral("备份期间%1").arg(n)});
                        tx.Commit();
                        testenv::ForkedSeat::Tell(out, 'c');
                    } catch (const DaoError&) {
                        testenv::ForkedSeat::Tell(out, 'x');
                    }
                }
                return 0;
            });
            ASSERT_EQ(seat.Receive(), 'o');
            int step = 0, committed = 0, refused = 0;
            SetCopyStepsForTests(kStep, [&] {
                if (!c.commitsAfter(++step))
                    return;
                seat.Send('w');
                const char answer = seat.Receive();
                committed += answer == 'c';
                refused += answer != 'c';
            });
            const QString target = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.dat"));
            try {
                copier.copy(live, target, DbPassword());
            } catch (...) {
                SetCopyStepsForTests(0, nullptr);
                throw;
            }
            SetCopyStepsForTests(0, nullptr);
            seat.Send('q');
            EXPECT_EQ(seat.Wait(), 0);

            EXPECT_EQ(refused, 0);
            EXPECT_GT(committed, 0);
            // Every pass reads the file in steps but the last, held one.
            EXPECT_LE(step, 3 * (steps + 2));
            EXPECT_EQ(Areas(target).size(), kAreas + committed);
            EXPECT_EQ(Areas(live).size(), kAreas + committed);
            Workspace ws;
            DatabasePtr db = ws.OpenDatabase(target, DbPassword(), false, true);
            EXPECT_TRUE(db->IntegrityCheck().isEmpty());
            db->Close();
        }
    }
}

TEST(CompactInto, CompactsTheLiveFileInPlace)
{
    const QString folder = testenv::NewFolder();
    const QString live = QDir(folder).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 5);
    {
        Workspace ws;
        DatabasePtr db = ws.OpenDatabase(live, DbPassword());
        db->Execute(QStringLiteral("DELETE FROM \"区域代码\" WHERE \"区域代码\" IN ('Q2', 'Q4')"));
        db->Close();
    }

    CompactInto(live, live, DbPassword());

    EXPECT_EQ(Areas(live), (QStringList{QStringLiteral("区域1"), QStringLiteral("区域3"), QStringLiteral("区域5")}));
    EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.Dat")}), QStringList());
}

// The database of a shared folder is written by the other seats' users too:
// the file that replaces it (a compaction, a restore) keeps its permissions.
TEST(CompactInto, TheNewFileKeepsThePermissionsOfTheOneItReplaces)
{
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                      | QFile::ReadGroup | QFile::WriteGroup;
    const QFile::Permissions ownOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    for (const QFile::Permissions wanted : {shared, ownOnly}) {
        const QString folder = testenv::NewFolder();
        const QString live = QDir(folder).filePath(QStringLiteral("tvdata.Dat"));
        MakeDatabase(live, 2);
        ASSERT_TRUE(QFile::setPermissions(live, wanted));
        const QString backup = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
        MakeDatabase(backup, 4);

        CompactInto(live, live, DbPassword());
        EXPECT_EQ(QFile::permissions(live), wanted);
        ReplaceLiveDatabase(backup, live, DbPassword());
        EXPECT_EQ(QFile::permissions(live), wanted);
        EXPECT_EQ(Areas(live).size(), 4);
    }
}

TEST(CompactInto, RefusesAMissingFolder)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 1);
    const QString target = QDir(testenv::NewFolder()).filePath(QStringLiteral("gone/tvdata.dat"));
    EXPECT_THROW(CompactInto(live, target, DbPassword()), DaoError);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The two ways the live database is replaced: compacted in place at the
// login, and restored from a backup.
struct Replacement {
    const char* name;
    bool restore;
};
const Replacement kReplacements[] = {{"compaction in place", false}, {"restore from a backup", true}};

// The live database (3 areas) in a folder of its own, and what replaces it:
// the live file itself for a compaction, a backup with 5 areas for a restore.
struct Files {
    QString folder, live, source;
};
Files MakeFiles(const Replacement& r)
{
    Files f;
    f.folder = testenv::NewFolder();
    f.live = QDir(f.folder).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(f.live, 3);
    f.source = f.live;
    if (r.restore) {
        f.source = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.dat"));
        MakeDatabase(f.source, 5);
    }
    return f;
}

// A seat that adds an area row in one transaction as the program writes.
void AddArea(const QString& live, const QString& code, const QString& name)
{
    Workspace ws;
    DatabasePtr db = ws.OpenDatabase(live, DbPassword());
    dao::Transaction tx(ws);
    db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES (?, ?)"), {code, name});
    tx.Commit();
    db->Close();
}

// Before the fix, a seat that connected while the copy was being made wrote
// into the old file and the rename threw its row away. Now it is refused at
// the door, and once the new file is in place it connects and writes there.
TEST(ReplaceLiveDatabase, ASeatConnectingDuringTheCopyIsRefusedAndLosesNothing)
{
    for (const Replacement& r : kReplacements) {
        SCOPED_TRACE(r.name);
        const Files f = MakeFiles(r);
        const QString& folder = f.folder;
        const QString& live = f.live;
        const QString& source = f.source;
        const QStringList expected = Areas(source);

        // 'r' refused with 3045, 'c' connected and wrote, 'x' another failure.
        testenv::ForkedSeat seat([&](int in, int out) {
            testenv::ForkedSeat::Hear(in);
            try {
                AddArea(live, QStringLiteral("Q7"), QStringLiteral("复制期间"));
                testenv::ForkedSeat::Tell(out, 'c');
            } catch (const DaoError& e) {
                testenv::ForkedSeat::Tell(out, e.Number() == errInUse ? 'r' : 'x');
            }
            testenv::ForkedSeat::Hear(in);
            AddArea(live, QStringLiteral("Q8"), QStringLiteral("复制之后"));
            testenv::ForkedSeat::Tell(out, 'w');
            return 0;
        });
        char during = 0;
        ProbeGuard guard([&](const QString&) {
            seat.Send('g');
            during = seat.Receive();
        });
        ReplaceLiveDatabase(source, live, DbPassword());

        EXPECT_EQ(during, 'r');
        seat.Send('d');
        EXPECT_EQ(seat.Receive(), 'w');
        EXPECT_EQ(seat.Wait(), 0);
        EXPECT_EQ(Areas(live), QStringList(expected) << QStringLiteral("复制之后"));
        EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.Dat")}), QStringList());
    }
}

// A seat already connected keeps the file: the replacement is refused before
// anything is written, and the seat goes on writing into the one live file.
TEST(ReplaceLiveDatabase, IsRefusedWhileAnotherSeatHasTheFileOpen)
{
    for (const Replacement& r : kReplacements) {
        SCOPED_TRACE(r.name);
        const Files f = MakeFiles(r);
        const QString& folder = f.folder;
        const QString& live = f.live;
        const QString& source = f.source;

        testenv::ForkedSeat seat([&](int in, int out) {
            Workspace ws;
            DatabasePtr db = ws.OpenDatabase(live, DbPassword());
            db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('Q7', '已连接')"));
            testenv::ForkedSeat::Tell(out, 'o');
            testenv::ForkedSeat::Hear(in);
            db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('Q8', '拒绝之后')"));
            db->Close();
            return 0;
        });
        ASSERT_EQ(seat.Receive(), 'o');
        const QByteArray before = Bytes(live);
        bool probed = false;
        ProbeGuard guard([&](const QString&) { probed = true; });

        try {
            ReplaceLiveDatabase(source, live, DbPassword());
            ADD_FAILURE() << "replaced while another seat had the file open";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), errInUse);
        }
        EXPECT_FALSE(probed);
        EXPECT_EQ(Bytes(live), before);
        EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.Dat")}), QStringList());
        seat.Send('g');
        EXPECT_EQ(seat.Wait(), 0);
        EXPECT_EQ(Areas(live).mid(3), (QStringList{QStringLiteral("已连接"), QStringLiteral("拒绝之后")}));
    }
}

// The restore is for a database that no longer opens: the live file is held
// without being read, whatever is in it, and one that is gone is written anew.
TEST(ReplaceLiveDatabase, RestoresOverALiveFileThatIsNoDatabaseOrIsGone)
{
    const struct {
        const char* name;
        bool present;
        QByteArray bytes;
    } cases[] = {{"no database", true, QByteArray(8192, 'x')}, {"empty file", true, QByteArray()}, {"gone", false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = testenv::NewFolder();
        const QString live = QDir(folder).filePath(QStringLiteral("tvdata.Dat"));
        if (c.present) {
            QFile f(live);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const QString backup = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.dat"));
        MakeDatabase(backup, 4);

        ReplaceLiveDatabase(backup, live, DbPassword());

        EXPECT_EQ(Areas(live), Areas(backup));
        EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.Dat")}), QStringList());
    }
}

// A seat that died inside a transaction left its journal beside the old
// file; played back into the restored file at the next open it would damage
// it. The journal goes with the old file.
TEST(ReplaceLiveDatabase, AJournalOfTheOldFileIsNotPlayedBackIntoTheNewOne)
{
    const QString folder = testenv::NewFolder();
    const QString live = QDir(folder).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 3);
    {
        // A small cache makes the seat write changed pages into the file,
        // and their old contents into the journal, before it commits.
        testenv::ForkedSeat seat([&](int, int out) {
            Workspace ws;
            DatabasePtr db = ws.OpenDatabase(live, DbPassword());
            db->Execute(QStringLiteral("PRAGMA cache_size = 4"));
            ws.BeginTrans();
            for (int i = 0; i < 400; ++i)
                db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES (?, ?)"),
                            {QStringLiteral("K%1").arg(i), QString(40, QChar(u'死')) + QString::number(i)});
            testenv::ForkedSeat::Tell(out, 'w');
            pause();
            return 0;
        });
        ASSERT_EQ(seat.Receive(), 'w');
    }   // killed inside its transaction
    ASSERT_TRUE(QFileInfo::exists(live + QStringLiteral("-journal")));
    const QString backup = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.dat"));
    MakeDatabase(backup, 6);

    ReplaceLiveDatabase(backup, live, DbPassword());

    EXPECT_FALSE(QFileInfo::exists(live + QStringLiteral("-journal")));
    EXPECT_EQ(Areas(live), Areas(backup));
    Workspace ws;
    DatabasePtr db = ws.OpenDatabase(live, DbPassword(), false, true);
    EXPECT_EQ(db->IntegrityCheck(), QStringList());
    db->Close();
    EXPECT_EQ(Leftovers(folder, {QStringLiteral("tvdata.Dat")}), QStringList());
}

TEST(SamePath, NamesOneFileHoweverItIsWritten)
{
    const QString folder = testenv::NewFolder();
    const QString live = QDir(folder).filePath(QStringLiteral("tvdata.Dat"));
    QFile(live).open(QIODevice::WriteOnly);
    const QString other = QDir(folder).filePath(QStringLiteral("other.dat"));
    QFile(other).open(QIODevice::WriteOnly);
    QDir(folder).mkdir(QStringLiteral("sub"));
    const QString symlink = QDir(folder).filePath(QStringLiteral("sub/link.dat"));
    ASSERT_TRUE(QFile::link(live, symlink));
    const QString hardlink = QDir(folder).filePath(QStringLiteral("sub/hard.dat"));
    ASSERT_EQ(::link(QFile::encodeName(live).constData(), QFile::encodeName(hardlink).constData()), 0);

    struct Case {
        QString a, b;
        bool same;
    };
    const Case cases[] = {
        {live, live, true},
        {live, QDir(folder).filePath(QStringLiteral("TVDATA.DAT")), true},   // letter case ignored
        {live, folder + QStringLiteral("/sub/../tvdata.dat"), true},
        {live, folder + QStringLiteral("//./tvdata.Dat"), true},
        {live, symlink, true},
        {live, hardlink, true},
        {live, other, false},
        {live, QDir(folder).filePath(QStringLiteral("sub/tvdata.Dat")), false},
        {QDir(folder).filePath(QStringLiteral("a/missing.dat")), QDir(folder).filePath(QStringLiteral("A/MISSING.dat")), true},
        {live, QString(), false},
        {QString(), QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SamePath(c.a, c.b), c.same) << c.a.toStdString() << " | " << c.b.toStdString();
}

TEST(OthersHaveItOpen, FileAloneOrMissingIsNotInUse)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 1);
    EXPECT_FALSE(OthersHaveItOpen(live));
    EXPECT_FALSE(OthersHaveItOpen(live + QStringLiteral(".missing")));
}

// Needs the seat lock of the database layer: an exclusive open fails while
// another connection has the file open.
TEST(OthersHaveItOpen, AnotherSeatHoldingTheFileIsSeen)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(live, 1);
    Workspace seat;
    DatabasePtr db = seat.OpenDatabase(live, DbPassword());
    EXPECT_TRUE(OthersHaveItOpen(live));
    db->Close();
    seat.Close();
    EXPECT_FALSE(OthersHaveItOpen(live));
}

TEST(DatedCopyPath, IsTheDayInTheProgramFolder)
{
    EXPECT_EQ(DatedCopyPath(QDate(2009, 3, 7)), QDir(platform::AppPath()).filePath(QStringLiteral("090307.dat")));
    EXPECT_EQ(DatedCopyPath(QDate(2010, 12, 31)), QDir(platform::AppPath()).filePath(QStringLiteral("101231.dat")));
}
