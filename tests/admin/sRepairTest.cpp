// The check and structure walk of the database file: what it lists, how the
// progress bar moves, and what it tells the operator at the end.
#include "admin/sRepair.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "admin/AdminTestSupport.h"
#include "admin/sRepairReport.h"
#include "platform/Dialogs.h"
#include "core/common/basGlobal.h"
#include "core/db/Backup.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "support/Waits.h"

using namespace admintest;
using testenv::Notices;

namespace {

// Name of the saved query made by MakeWalkDatabase; the walk lists queries after the tables, so
// this name is expected as the last shown element.
const QString kQuery = QStringLiteral("欠费用户");

// A database with one saved query.
QString MakeWalkDatabase()
{
    // Each call makes a new folder, so the file is alone in it; the sound-file test later checks
    // the folder still holds only this file.
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(path, 2);
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
    // The query reads a table that MakeDatabase created, so the query definition refers to a real
    // table.
    db->CreateQueryDef(kQuery, QStringLiteral("SELECT * FROM \"区域代码\""));
    // Closed before returning: an open handle from another workspace makes the walk refuse the
    // file with InUse.
    db->Close();
    return path;
}

// Many log rows fill the last pages of the file; the last one spoilt.
QString MakeDamagedLog()
{
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    MakeDatabase(path, 1);
    {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        // One transaction around all 400 inserts, committed before the file is closed and its
        // bytes are spoilt.
        dao::Transaction tx(ws);
        // 400 rows, so the log fills the last pages; the repair test expects more than 250 but
        // fewer than 400 of them to survive.
        for (int i = 0; i < 400; ++i)
            db->Execute(QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"操作\") VALUES (?, ?)"),
                        {QStringLiteral("管理员"), QStringLiteral("操作%1").arg(i)});
        tx.Commit();
        db->Close();
    }
    QByteArray bytes = Bytes(path);
    // Overwrites bytes from size-512 up to size-17 (496 bytes) and leaves the last 16 alone; each
    // byte depends on its offset, e.g. offset 1000 gives 7000, whose low byte is 88.
    for (int i = bytes.size() - 512; i < bytes.size() - 16; ++i)
        bytes[i] = char(i * 7);
    WriteBytes(path, bytes);
    return path;
}

// Runs the walk's timer to its end, one tick at a time; the number of ticks.
int DriveToEnd(sRepair& w)
{
    // The million-tick cap turns a walk that never ends into a failed check instead of a hung
    // test.
    int ticks = 0;
    while (w.IsWalking() && ticks < 1000000) {
        w.tmrWalk_Timer();
        ++ticks;
    }
    return ticks;
}

}  // namespace

TEST(RepairWalk, ListsEveryTableWithItsFieldsPropertiesIndexesThenTheQueries)
{
    const QString path = MakeWalkDatabase();
    sRepair w;
    // DoRepairDb starts the walk without showing the window, so each step runs only when the test
    // calls tmrWalk_Timer.
    w.DoRepairDb(path);
    ASSERT_TRUE(w.IsWalking());
    // One element per tick: nothing is shown before the timer runs.
    EXPECT_TRUE(w.Shown().isEmpty());
    EXPECT_TRUE(w.Prb->isVisibleTo(&w));
    EXPECT_EQ(w.Prb->value(), 0);

    // The progress bar moves once per table, never backwards, up to the end.
    QList<int> progress;
    int ticks = 0;
    while (w.IsWalking() && ticks++ < 1000000) {
        w.tmrWalk_Timer();
        if (progress.isEmpty() || progress.last() != w.Prb->value())
            progress << w.Prb->value();
    }
    EXPECT_EQ(w.Result(), sRepair::Sound);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The bar may stop one below its maximum and still count as finished.
    EXPECT_GE(w.Prb->value(), w.Prb->maximum() - 1);

    dao::Workspace ws;
    // The expected tables are read from the file itself after the walk, when the walk's hold on
    // the file has ended.
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
    const QList<dao::TableDef> tables = db->TableDefs(true);
    db->Close();
    // The step is the bar's maximum shared over the tables, e.g. a maximum of 100 over 8 tables
    // gives 12.5 per table.
    EXPECT_FLOAT_EQ(w.sngStep(), float(w.Prb->maximum()) / float(tables.size()));

    // Every table (the engine's own as well), field, index and the query, in order.
    const QStringList& shown = w.Shown();
    EXPECT_TRUE(shown.contains(QStringLiteral("sqlite_sequence")));
    EXPECT_TRUE(shown.contains(QStringLiteral("上机日志")));
    // `at` only moves forward, so each indexOf from it also checks that the elements appear in the
    // expected order.
    int at = 0;
    for (const dao::TableDef& table : tables) {
        at = shown.indexOf(table.Name, at);
        ASSERT_GE(at, 0) << table.Name.toStdString();
        for (const dao::FieldDef& field : table.Fields) {
            // The search starts past the table's own entry, so a field named like its table is not
            // matched on the table line.
            at = shown.indexOf(field.Name, at + 1);
            ASSERT_GE(at, 0) << table.Name.toStdString() << "." << field.Name.toStdString();
            // Each property by its name, type number and inherited flag.
            const QStringList properties = shown.mid(at + 1, 18);
            EXPECT_EQ(properties.mid(0, 3), (QStringList{QStringLiteral("Name"), QStringLiteral("10"), QStringLiteral("False")}));
            EXPECT_EQ(properties.mid(3, 3), (QStringList{QStringLiteral("Type"), QStringLiteral("3"), QStringLiteral("False")}));
            EXPECT_EQ(properties.mid(6, 3), (QStringList{QStringLiteral("Size"), QStringLiteral("4"), QStringLiteral("False")}));
            EXPECT_TRUE(properties.contains(QStringLiteral("Required")));
            // Moves `at` onto the last property's flag, so the next field or index is searched
            // after it.
            at += 18;
        }
        for (const dao::IndexDef& index : table.Indexes) {
            // The indexes follow right after the last field's properties: each index name, then
            // the names of its fields.
            ASSERT_EQ(shown.value(++at), index.Name) << table.Name.toStdString() << " index " << index.Name.toStdString();
            for (const QString& field : index.Fields)
                EXPECT_EQ(shown.value(++at), field);
        }
    }
    EXPECT_EQ(shown.last(), kQuery);
    EXPECT_EQ(w.LblDbObj->text(), kQuery);

    // The exclusive hold on the file ends with the walk.
    EXPECT_FALSE(OthersHaveItOpen(path));
}

TEST(RepairWalk, TheIndexesOfATableAreListedWithTheirFields)
{
    const QString path = MakeWalkDatabase();
    sRepair w;
    w.DoRepairDb(path);
    DriveToEnd(w);
    const QStringList& shown = w.Shown();
    // 区域代码 has the unique indexes 区域代码 and 区域名称 on the columns of those names.
    const int table = shown.indexOf(QStringLiteral("区域代码"));
    ASSERT_GE(table, 0);
    // 说明 is taken as the last field of 区域代码, so the index list starts right after its properties.
    const int lastField = shown.indexOf(QStringLiteral("说明"), table);
    ASSERT_GT(lastField, table);
    // lastField + 19 skips that field and its 18 property entries; 4 entries cover two indexes of
    // one field each, and either index order is accepted.
    const QStringList indexes = shown.mid(lastField + 19, 4);
    EXPECT_TRUE(indexes == (QStringList{QStringLiteral("区域代码"), QStringLiteral("区域代码"), QStringLiteral("区域名称"),
                                        QStringLiteral("区域名称")})
                || indexes == (QStringList{QStringLiteral("区域名称"), QStringLiteral("区域名称"), QStringLiteral("区域代码"),
                                           QStringLiteral("区域代码")}))
        << indexes.join(',').toStdString();
}

TEST(RepairWalk, ShownAtTheLoginItWalksThenSaysSoAndCloses)
{
    // The window reads the file to walk from sDataPath when it is shown.
    sDataPath = MakeWalkDatabase();
    // The bytes and the modification time are captured first, to prove the walk of a sound file
    // writes nothing.
    const QByteArray bytes = Bytes(sDataPath);
    const QDateTime modified = QFileInfo(sDataPath).lastModified();
    Notices notices;
    sRepair w;
    // Showing the window starts the walk; the test waits up to 60 s for it to close by itself.
    w.show();
    EXPECT_TRUE(testenv::WaitUntilClosed(&w, 60000));
    EXPECT_EQ(w.Result(), sRepair::Sound);
    // A sound file is only read: nothing beside it, not a byte changed.
    EXPECT_EQ(Bytes(sDataPath), bytes);
    EXPECT_EQ(QFileInfo(sDataPath).lastModified(), modified);
    // Hidden files are listed too, so no backup or temporary copy may be left beside the file.
    EXPECT_EQ(QDir(QFileInfo(sDataPath).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tvdata.Dat")});
    EXPECT_EQ(w.LblTip->text(), QStringLiteral("正在核实当前数据结构:..."));
    EXPECT_TRUE(notices.Has(QStringLiteral("数据 '") + sDataPath + QStringLiteral("'已修复完毕!"), sndInfo))
        << notices.Texts().join('\n').toStdString();
}

TEST(RepairWalk, AFileThatCannotBeWalkedIsNeverReportedRepaired)
{
    struct Case {
        const char* name;
        std::function<QString()> make;
        sRepair::Outcome outcome;
    };
    const Case cases[] = {
        {"missing", [] { return QDir(testenv::NewFolder()).filePath(QStringLiteral("none.dat")); }, sRepair::CannotOpen},
        {"another password",
         [] {
             const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
             // Made with a different password, so the walk cannot open it and the result is
             // CannotOpen.
             MakeDatabase(path, 1, QStringLiteral("another"));
             return path;
         },
         sRepair::CannotOpen},
        {"damaged rows, and the repaired copy spoilt on its way in",
         [] {
             const QString path = MakeDamagedLog();
             // The probe receives the temporary repaired copy and overwrites 64 bytes at offset
             // 32768 (8 × 4096) with 'x', so the repair itself yields a damaged file.
             SetCompactIntoProbe([](const QString& temp) {
                 QByteArray bytes = Bytes(temp);
                 bytes.replace(8 * 4096, 64, QByteArray(64, 'x'));
                 WriteBytes(temp, bytes);
             });
             return path;
         },
         sRepair::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sDataPath = c.make();
        Notices notices;
        sRepair w;
        w.show();
        EXPECT_TRUE(testenv::WaitUntilClosed(&w, 60000));
        // Cleared as soon as the window closes, so the probe cannot reach the next case or later
        // tests.
        SetCompactIntoProbe(nullptr);
        EXPECT_EQ(w.Result(), c.outcome);
        // No outcome in these cases may produce the repaired message, even as a prefix, and each
        // case must produce exactly one notice.
        EXPECT_FALSE(notices.HasStart(QStringLiteral("数据 '") + sDataPath + QStringLiteral("'已修复完毕")));
        ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
        // Only the damaged case must give a non-empty Damage list, an 已损坏 message and the error
        // sound.
        if (c.outcome == sRepair::Damaged) {
            EXPECT_FALSE(w.Damage().isEmpty());
            EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("数据 '") + sDataPath + QStringLiteral("'已损坏:")))
                << notices.list.front().text.toStdString();
            EXPECT_EQ(notices.list.front().sound, sndError);
        }
    }
}

// Needs the seat lock of the database layer.
TEST(RepairWalk, IsRefusedWhileAnotherSeatHasTheFileOpen)
{
    sDataPath = MakeWalkDatabase();
    dao::Workspace otherSeat;
    // This handle is opened before the window is shown and closed only after it closes, so the
    // file is open elsewhere for the whole attempt.
    dao::DatabasePtr db = otherSeat.OpenDatabase(sDataPath, DbPassword());
    Notices notices;
    sRepair w;
    w.show();
    EXPECT_TRUE(testenv::WaitUntilClosed(&w, 60000));
    db->Close();

    EXPECT_EQ(w.Result(), sRepair::InUse);
    // A refused file is not walked at all: nothing is shown.
    EXPECT_TRUE(w.Shown().isEmpty());
    ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
    EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("其它用户正在使用数据 '") + sDataPath + QStringLiteral("',")))
        << notices.list.front().text.toStdString();
    EXPECT_EQ(notices.list.front().sound, sndWarning);
}

TEST(RepairWalk, ADamagedFileIsRepairedThenWalkedAndTheReportSaysWhatWasLost)
{
    sDataPath = MakeDamagedLog();
    // The damaged bytes are kept so the file set aside by the repair can be compared with them
    // byte for byte.
    const QByteArray damaged = Bytes(sDataPath);
    Notices notices;
    // Scripted dialogs record each request and answer the report with OK, so the window can close.
    platform::ScriptedDialogs dialogs({QStringLiteral("OK")});
    sRepair w;
    w.show();
    EXPECT_TRUE(testenv::WaitUntilClosed(&w, 60000));

    ASSERT_EQ(w.Result(), sRepair::Repaired) << w.Damage().join('\n').toStdString();
    EXPECT_TRUE(w.Shown().contains(QStringLiteral("上机日志")));
    EXPECT_EQ(w.LblTip->text(), QStringLiteral("正在核实当前数据结构:..."));

    // The report stays until it is read.
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('\n').toStdString();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    const platform::DialogRequest& report = dialogs.Requests().front();
    EXPECT_EQ(report.kind, platform::DialogKind::Message);
    EXPECT_EQ(report.icon, platform::MsgIcon::Exclamation);
    // The dialog text must equal RepairReportText built from the window's own repair result.
    EXPECT_EQ(report.text, RepairReportText(sDataPath, w.Repair()));
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("数据 '") + sDataPath + QStringLiteral("'已修复完毕!")));
    EXPECT_TRUE(report.text.contains(w.Repair().keptAs));
    EXPECT_TRUE(report.text.contains(QStringLiteral("    上机日志：")));

    // The damaged file kept whole, the new one sound with the log rows that
    // could be read.
    EXPECT_EQ(Bytes(w.Repair().keptAs), damaged);
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword(), false, true);
    // An empty integrity check means the rebuilt file has no reported problems.
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM \"上机日志\""), dao::dbOpenSnapshot);
    const int logRows = rs->Value(0).toInt();
    rs->Close();
    db->Close();
    // The spoilt pages cost some log rows, but most of the 400 are still readable.
    EXPECT_GT(logRows, 250);
    EXPECT_LT(logRows, 400);
    EXPECT_EQ(AreaCount(sDataPath), 1);
}

TEST(RepairReport, SaysWhereTheDamagedFileIsAndWhatEachTableLost)
{
    // Every table reports 10 rows copied; only the lost count and whether it was counted vary.
    const auto table = [](const char* name, qint64 lost, bool counted) {
        TableSalvage t;
        t.table = QString::fromUtf8(name);
        t.rowsCopied = 10;
        t.rowsLost = lost;
        t.lostCounted = counted;
        return t;
    };
    struct Case {
        const char* name;
        QList<TableSalvage> tables;
        QStringList lines;   // after the first three
    };
    const Case cases[] = {
        {"nothing lost",
         {table("用户资料", 0, true)},
         {QStringLiteral("所有记录均已读出，没有丢失数据。")}},
        {"counted, bounded and unknown losses, in the tables' order",
         {table("用户资料", 37, true), table("收费资料", 0, true), table("上机日志", 12, false), table("PrintSetup", -1, false)},
         {QStringLiteral("下列数据表中有记录无法读出，已经丢失："), QStringLiteral("    用户资料：37 条记录"),
          QStringLiteral("    上机日志：最多 12 条记录"), QStringLiteral("    PrintSetup：若干条记录（数目不明）"),
          QStringLiteral("请核对这些数据，必要时从备份数据中补录。")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairResult r;
        r.repaired = true;
        r.keptAs = QStringLiteral("/data/tvdata.Dat.damaged-260304-050607");
        r.tables = c.tables;
        // The report is split on newlines, so each table's loss must occupy its own line.
        const QStringList lines = RepairReportText(QStringLiteral("/data/tvdata.Dat"), r).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("数据 '/data/tvdata.Dat'已修复完毕!"));
        EXPECT_EQ(lines[2], QStringLiteral("原损坏的数据文件保留为：/data/tvdata.Dat.damaged-260304-050607"));
        EXPECT_EQ(lines.mid(3), c.lines);
    }
}
