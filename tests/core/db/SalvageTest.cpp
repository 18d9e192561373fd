// The repair of a damaged database file: pages of a keyed file overwritten in
// the middle, so that their checksum fails, and what comes back of the rows.
#include "core/db/Salvage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include "platform/dao/Dao.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "support/ForkedSeat.h"
#include "support/TestEnv.h"

namespace {

constexpr int kSubscribers = 3000;
constexpr int kPage = 4096;

QVariantList Subscriber(int i)
{
    return {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("用户%1").arg(i), QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("幸福路%1号").arg(i)};
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Page `page` (from 1) overwritten from its middle on, as a bad sector or a
// torn write leaves it.
QByteArray Damaged(QByteArray bytes, const QList<int>& pages)
{
    for (int page : pages)
        for (int at = (page - 1) * kPage + 1500; at < (page - 1) * kPage + 1700; ++at)
            bytes[at] = char(0x5A ^ at);
    return bytes;
}

// Rows of a query, each as its fields; throws what the engine throws.
QList<QVariantList> Query(dao::Database& db, const QString& sql)
{
    QList<QVariantList> rows;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row << rs->Value(i);
        rows << row;
    }
    return rows;
}

const QString kSubscriberColumns = QStringLiteral(R"("流水号","用户编号","用户名称","电话号码","用户地址")");

// One sound file for the whole suite, and the pages whose damage shows in
// the subscribers' rows or only in an index of them.
class Salvage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture = QDir(testenv::NewFolder(QStringLiteral("fixture"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(fixture, DbPassword());
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(fixture, DbPassword());
        {
            dao::Transaction tx(ws);
            for (int i = 1; i <= kSubscribers; ++i)
                db->Execute(QStringLiteral("INSERT INTO \"用户资料\" (%1) VALUES (?, ?, ?, ?, ?)").arg(kSubscriberColumns),
                            Subscriber(i));
            for (int i = 1; i <= 30; ++i)
                db->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户编号\", \"实缴合计\") VALUES (?, ?)"),
                            {QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0')), 18.0 * i});
            // Numbers handed out once are never handed out again.
            db->Execute(QStringLiteral("DELETE FROM \"收费资料\" WHERE \"收费编号\" > 25"));
            for (int i = 1; i <= 50; ++i)
                db->Execute(QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"操作\") VALUES ('管理员', ?)"),
                            {QStringLiteral("操作%1").arg(i)});
            tx.Commit();
        }
        QSet<int> roots;
        for (const QVariantList& row : Query(*db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 0")))
            roots.insert(row[0].toInt());
        db->Close();

        const QByteArray sound = Bytes(fixture);
        const QString probe = QDir(testenv::NewFolder(QStringLiteral("probe"))).filePath(QStringLiteral("probe.dat"));
        const int pages = int(sound.size() / kPage);
        for (int d = 0; d < pages / 2 && (rowPages.size() < 2 || indexPage == 0); ++d) {
            for (int page : {pages / 2 + d, pages / 2 - d - 1}) {
                if (page <= 1 || roots.contains(page))
                    continue;
                QFile::remove(probe);
                WriteBytes(probe, Damaged(sound, {page}));
                dao::Workspace pws;
                dao::DatabasePtr pdb = pws.OpenDatabase(probe, DbPassword(), false, true);
                const auto fails = [&](const QString& sql) {
                    try {
                        Query(*pdb, sql);
                        return false;
                    } catch (const dao::DaoError&) {
                        return true;
                    }
                };
                const bool rows = fails(QStringLiteral("SELECT sum(length(\"用户名称\")) FROM \"用户资料\" NOT INDEXED"));
                const bool index = fails(QStringLiteral("SELECT count(*) FROM \"用户资料\" INDEXED BY \"用户资料__用户编号\""));
                pdb->Close();
                // Two pages of rows far enough apart to lie in two leaves.
                if (rows && (rowPages.isEmpty() || qAbs(rowPages.first() - page) > 3) && rowPages.size() < 2)
                    rowPages << page;
                else if (!rows && index && indexPage == 0)
                    indexPage = page;
            }
        }
        QFile::remove(probe);
    }

    void SetUp() override
    {
        ASSERT_EQ(rowPages.size(), 2) << "no two pages of subscribers' rows found";
        ASSERT_NE(indexPage, 0) << "no page of an index found";
        folder = testenv::NewFolder(QStringLiteral("live"));
        live = QDir(folder).filePath(QStringLiteral("tvdata.Dat"));
    }

    // What the live file's folder holds, by name.
    QStringList Files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    static QString fixture;
    static QList<int> rowPages;
    static int indexPage;
    QString folder, live;
};

QString Salvage::fixture;
QList<int> Salvage::rowPages;
int Salvage::indexPage = 0;

TEST_F(Salvage, DamagedPagesAreRepairedWithEveryReadableRowAndTheLossCounted)
{
    struct Case {
        const char* name;
        std::function<QList<int>()> pages;
        bool rowsLost;
    };
    const Case cases[] = {
        {"one page of subscribers", [] { return QList<int>{rowPages[0]}; }, true},
        {"two pages of subscribers", [] { return rowPages; }, true},
        {"a page of an index only", [] { return QList<int>{indexPage}; }, false},
    };
    dao::Workspace fws;
    dao::DatabasePtr fdb = fws.OpenDatabase(fixture, DbPassword(), false, true);
    const auto charges = Query(*fdb, QStringLiteral("SELECT * FROM \"收费资料\" ORDER BY rowid"));
    const auto log = Query(*fdb, QStringLiteral("SELECT * FROM \"上机日志\" ORDER BY rowid"));
    const auto system = Query(*fdb, QStringLiteral("SELECT * FROM \"System\""));
    const auto schema = Query(*fdb, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
    fdb->Close();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QByteArray damaged = Damaged(Bytes(fixture), c.pages());
        WriteBytes(live, damaged);

        QStringList progress;
        const RepairResult r = RepairLiveDatabase(live, DbPassword(), [&progress](const QString& table, int i, int n) {
            EXPECT_EQ(i, progress.size());
            EXPECT_GT(n, i);
            progress << table;
        });

        ASSERT_FALSE(r.damage.isEmpty());
        ASSERT_TRUE(r.repaired) << r.failure.toStdString();
        EXPECT_TRUE(progress.contains(QStringLiteral("用户资料")));
        // The damaged original beside the new file, byte for byte, and nothing else.
        EXPECT_EQ(Bytes(r.keptAs), damaged);
        EXPECT_EQ(QFileInfo(r.keptAs).absolutePath(), QFileInfo(live).absolutePath());
        EXPECT_EQ(Files(), (QStringList{QStringLiteral("tvdata.Dat"), QFileInfo(r.keptAs).fileName()}));

        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword());
        EXPECT_TRUE(db->IntegrityCheck().isEmpty());
        EXPECT_EQ(Query(*db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name")), schema);

        // Every subscriber read back is the one entered; the ones missing
        // are those the report counts.
        const auto subscribers =
            Query(*db, QStringLiteral("SELECT %1 FROM \"用户资料\" ORDER BY rowid").arg(kSubscriberColumns));
        for (const QVariantList& row : subscribers)
            ASSERT_EQ(row, Subscriber(row[0].toInt())) << row[0].toString().toStdString();
        qint64 lost = 0;
        for (const TableSalvage& t : r.tables) {
            SCOPED_TRACE(t.table.toStdString());
            EXPECT_TRUE(t.lostCounted);
            if (t.table == QStringLiteral("用户资料")) {
                EXPECT_EQ(t.rowsCopied, subscribers.size());
                EXPECT_EQ(t.rowsCopied + t.rowsLost, kSubscribers);
                lost = t.rowsLost;
            } else {
                EXPECT_EQ(t.rowsLost, 0);
            }
        }
        EXPECT_EQ(r.RowsLost(), lost);
        if (c.rowsLost) {
            EXPECT_GT(lost, 0);
            EXPECT_LT(lost, kSubscribers / 10);
        } else {
            EXPECT_EQ(lost, 0);
        }
        // The indexes are whole again: each finds every row that is there.
        EXPECT_EQ(Query(*db, QStringLiteral("SELECT count(*) FROM \"用户资料\" INDEXED BY \"用户资料__用户编号\""))[0][0].toInt(),
                  subscribers.size());

        // The other tables as they were, and the charges' numbers go on
        // past the last one ever handed out.
        EXPECT_EQ(Query(*db, QStringLiteral("SELECT * FROM \"收费资料\" ORDER BY rowid")), charges);
        EXPECT_EQ(Query(*db, QStringLiteral("SELECT * FROM \"上机日志\" ORDER BY rowid")), log);
        EXPECT_EQ(Query(*db, QStringLiteral("SELECT * FROM \"System\"")), system);
        auto rs = db->OpenRecordset(QStringLiteral("收费资料"), dao::dbOpenTable);
        rs->AddNew();
        EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 31);
        rs->CancelUpdate();
        db->Close();
    }
}

TEST_F(Salvage, ASoundFileIsLeftExactlyAsItWas)
{
    ASSERT_TRUE(QFile::copy(fixture, live));
    const QByteArray bytes = Bytes(live);
    const QDateTime modified = QFileInfo(live).lastModified();

    const RepairResult r = RepairLiveDatabase(live, DbPassword());

    EXPECT_TRUE(r.damage.isEmpty());
    EXPECT_FALSE(r.repaired);
    EXPECT_EQ(Bytes(live), bytes);
    EXPECT_EQ(QFileInfo(live).lastModified(), modified);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("tvdata.Dat")});
}

TEST_F(Salvage, NothingChangesWhenTheRepairCannotBeFinished)
{
    const QByteArray damaged = Damaged(Bytes(fixture), {rowPages[0]});

    // Another seat has the file open: refused before anything is read.
    {
        WriteBytes(live, damaged);
        dao::Workspace otherSeat;
        dao::DatabasePtr other = otherSeat.OpenDatabase(live, DbPassword());
        try {
            RepairLiveDatabase(live, DbPassword());
            ADD_FAILURE() << "repaired under another seat";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.Number(), dao::errInUse);
        }
        other->Close();
        EXPECT_EQ(Bytes(live), damaged);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("tvdata.Dat")});
    }

    // The new file fails its check on the way in: the damaged file stays,
    // the kept copy and the new file go.
    {
        SetCompactIntoProbe([](const QString& temp) {
            QByteArray bytes = Bytes(temp);
            bytes.replace(8 * kPage, 64, QByteArray(64, 'x'));
            WriteBytes(temp, bytes);
        });
        const RepairResult r = RepairLiveDatabase(live, DbPassword());
        SetCompactIntoProbe(nullptr);
        EXPECT_FALSE(r.damage.isEmpty());
        EXPECT_FALSE(r.repaired);
        EXPECT_EQ(r.failureNumber, errBackupCheckFailed);
        EXPECT_FALSE(r.failure.isEmpty());
        EXPECT_EQ(Bytes(live), damaged);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("tvdata.Dat")});
    }
}

// A repair killed midway leaves its new file beside the database (as large
// as the database) and the copy on its way in. The next repair removes what
// the earlier one left, by those files' own names only.
TEST_F(Salvage, TheNextRepairRemovesWhatAnInterruptedOneLeft)
{
    const QStringList neighbours = {QStringLiteral(".tvdata.Dat.keep.salvage"), QStringLiteral(".other.Dat.QwErTy.salvage"),
                                    QStringLiteral("tvdata.Dat.QwErTy.salvage"), QStringLiteral(".tvdata.Dat.QwErTy.tmp.old")};
    for (const QString& name : neighbours)
        WriteBytes(QDir(folder).filePath(name), "keep");
    WriteBytes(live, Damaged(Bytes(fixture), {rowPages[0]}));

    // Killed where both stand: the new file made, its copy written beside
    // the database and about to be checked.
    testenv::ForkedSeat cutOff([this](int in, int out) {
        SetCompactIntoProbe([in, out](const QString&) {
            testenv::ForkedSeat::Tell(out, 't');
            testenv::ForkedSeat::Hear(in);   // killed while waiting here
        });
        RepairLiveDatabase(live, DbPassword());
        return 0;
    });
    ASSERT_EQ(cutOff.Receive(), 't');
    cutOff.Kill();
    cutOff.Wait();
    const auto made = [this] {
        QStringList names;
        for (const QString& name : Files())
            if (name.startsWith(QStringLiteral(".tvdata.Dat.")) && !name.contains(QStringLiteral("keep")))
                names << name;
        return names;
    };
    ASSERT_FALSE(made().filter(QStringLiteral(".salvage")).isEmpty()) << Files().join(' ').toStdString();
    ASSERT_FALSE(made().filter(QStringLiteral(".tmp")).isEmpty()) << Files().join(' ').toStdString();

    const RepairResult r = RepairLiveDatabase(live, DbPassword());

    EXPECT_TRUE(r.repaired) << r.failure.toStdString();
    EXPECT_EQ(made(), QStringList{QStringLiteral(".tvdata.Dat.QwErTy.tmp.old")}) << Files().join(' ').toStdString();
    for (const QString& name : neighbours)
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
}

TEST(DamagedCopyPath, IsDatedAndNeverNamesAFileThatIsThere)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString base = live + QStringLiteral(".damaged-260304-050607");
    struct Case {
        const char* name;
        QStringList there;
        QString expected;
    };
    const Case cases[] = {
        {"free", {}, base},
        {"taken once", {base}, base + QStringLiteral("-2")},
        {"taken twice", {base, base + QStringLiteral("-2")}, base + QStringLiteral("-3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& path : c.there) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(DamagedCopyPath(live, when), c.expected);
        for (const QString& path : c.there)
            QFile::remove(path);
    }
}

}  // namespace
