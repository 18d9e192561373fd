// The database file: opening failures, keying, compaction, the integrity
// check and workspace transactions.
#include "DaoTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dao;
using daotest::ErrorOf;

namespace {

long countRows(Database& db, const QString& table)
{
    return db.OpenRecordset(QStringLiteral("SELECT count(*) FROM %1").arg(table), dbOpenSnapshot)->Value(0).toInt();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(DaoFileTest, OpenFailuresHaveTheirOwnNumbers)
{
    Workspace ws;
    const QString keyed = daotest::NewDbPath(QStringLiteral("keyed"));
    daotest::CreateFixture(ws, keyed)->Close();
    const QString plain = daotest::NewDbPath(QStringLiteral("plain"));
    daotest::CreateFixture(ws, plain, QString())->Close();
    const QString text = daotest::NewDbPath(QStringLiteral("text"));
    writeFile(text, QByteArray("这不是数据库。\n").repeated(50));
    const QString empty = daotest::NewDbPath(QStringLiteral("empty"));
    writeFile(empty, QByteArray());
    const QString missing = daotest::NewDbPath(QStringLiteral("missing"));
    // A keyed file whose first page is spoilt, and whole pages of noise: to
    // the cipher both look like a file opened with another password.
    const QString spoiltHead = daotest::NewDbPath(QStringLiteral("spoiltHead"));
    {
        QFile in(keyed);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        for (int i = 0; i < 4096; ++i)
            bytes[i] = char((i * 131 + 17) % 251);
        writeFile(spoiltHead, bytes);
    }
    const QString noise = daotest::NewDbPath(QStringLiteral("noise"));
    {
        QByteArray bytes(8192, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919 + 13) % 253);
        writeFile(noise, bytes);
    }

    struct Case {
        QString path;
        QString password;
        int error;
    };
    const Case cases[] = {
        {missing, daotest::kPassword, errFileNotFound},
        {keyed, QStringLiteral("wrong"), errWrongPassword},
        {keyed, QString(), errWrongPassword},
        {spoiltHead, daotest::kPassword, errWrongPassword},
        {noise, daotest::kPassword, errWrongPassword},
        {plain, daotest::kPassword, errNotOurDatabase},
        {text, daotest::kPassword, errNotADatabase},
        {text, QString(), errNotADatabase},
        {empty, daotest::kPassword, errNotADatabase},
        {keyed, daotest::kPassword, 0},
        {plain, QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / '%2'").arg(QFileInfo(c.path).dir().dirName(), c.password).toStdString());
        try {
            auto db = ws.OpenDatabase(c.path, c.password);
            EXPECT_EQ(c.error, 0);
            EXPECT_EQ(countRows(*db, QStringLiteral("用户资料")), 4);
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), c.error);
            EXPECT_FALSE(e.Description().isEmpty());
            // A plain SQLite file is not taken for a wrong password.
            EXPECT_EQ(e.Description().contains(QStringLiteral("不是本系统的加密数据库")), c.error == errNotOurDatabase);
            EXPECT_EQ(e.Description().contains(QStringLiteral("密码")), c.error == errWrongPassword);
            // A wrong password and a damaged file are told alike, as neither alone.
            if (c.error == errWrongPassword) {
                EXPECT_TRUE(e.Description().contains(QStringLiteral("密码不对或文件已损坏"))) << e.Description().toStdString();
            }
        }
    }
    // Held alone for a compaction or a restore, the plain file is named the same way.
    {
        ExclusiveFile hold(plain);
        EXPECT_EQ(ErrorOf([&] { hold.TableNames(daotest::kPassword); }), errNotOurDatabase);
    }
    // Opening never makes a file, and an empty file stays empty.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    // Creating refuses an existing file and leaves it as it was.
    const qint64 size = QFileInfo(text).size();
    EXPECT_EQ(ErrorOf([&] { CreateDatabase(ws, text, daotest::kPassword); }), errFileExists);
    EXPECT_EQ(QFileInfo(text).size(), size);
}

// The cipher settings are written out, so a later SQLCipher (whose defaults
// differ) opens our files by setting the same values.
TEST(DaoFileTest, KeyedFilesUseTheStatedCipherSettings)
{
    Workspace ws;
    const QString path = daotest::NewDbPath();
    auto db = daotest::CreateFixture(ws, path);
    db->Close();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_EQ(bytes.size() % 4096, 0);
    EXPECT_FALSE(bytes.contains(QStringLiteral("O'Brien").toUtf8()));

    auto opens = [&](const char* const* pragmas) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray key = daotest::kPassword.toUtf8();
        sqlite3_key(raw, key.constData(), int(key.size()));
        for (const char* const* p = pragmas; *p; ++p)
            sqlite3_exec(raw, *p, nullptr, nullptr, nullptr);
        const int rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        return rc == SQLITE_OK;
    };
    const char* const stated[] = {"PRAGMA cipher_page_size = 4096", "PRAGMA kdf_iter = 64000",
                                  "PRAGMA cipher_use_hmac = ON", nullptr};
    const char* const defaults[] = {nullptr};
    EXPECT_TRUE(opens(stated));
    EXPECT_FALSE(opens(defaults));
}

TEST(DaoFileTest, CompactionWritesANewKeyedFile)
{
    Workspace ws;
    const QString src = daotest::NewDbPath(QStringLiteral("src"));
    auto db = daotest::CreateFixture(ws, src);
    db->CreateQueryDef(QStringLiteral("全部用户"), QStringLiteral("SELECT * FROM 用户资料"));
    db->Execute(QStringLiteral("DELETE FROM 收费资料 WHERE 收费编号 = 3"));   // the highest number is gone
    db->Close();

    const QString dst = daotest::NewDbPath(QStringLiteral("dst"));
    const QString newPassword = QStringLiteral("新口令");
    CompactDatabase(src, dst, daotest::kPassword, newPassword);

    EXPECT_EQ(ErrorOf([&] { ws.OpenDatabase(dst, daotest::kPassword); }), errWrongPassword);
    auto copy = ws.OpenDatabase(dst, newPassword);
    EXPECT_TRUE(copy->IntegrityCheck().isEmpty());
    EXPECT_EQ(countRows(*copy, QStringLiteral("用户资料")), 4);
    EXPECT_EQ(copy->QueryDefs().size(), 1);
    // Indexes, their names and the AutoNumber counter come along.
    auto rs = copy->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
    rs->SetIndex(QStringLiteral("用户编号"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("cd01")});
    EXPECT_FALSE(rs->NoMatch());
    auto charges = copy->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
    charges->AddNew();
    EXPECT_EQ(charges->Value(QStringLiteral("收费编号")).toInt(), 4);
    charges->CancelUpdate();
    copy->Close();

    // Never over an existing file; the source must exist and open.
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(src, dst, daotest::kPassword, newPassword); }), errFileExists);
    const QString other = daotest::NewDbPath(QStringLiteral("other"));
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(src, other, QStringLiteral("wrong"), newPassword); }), errWrongPassword);
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(src + QStringLiteral(".none"), other, daotest::kPassword, newPassword); }),
              errFileNotFound);
}

TEST(DaoFileTest, CopyDatabaseWritesTheFileAsItStands)
{
    Workspace ws;
    const QString src = daotest::NewDbPath(QStringLiteral("src"));
    daotest::CreateFixture(ws, src)->Close();
    QFile source(src);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();

    // Another seat has the file open and a transaction under way: the copy
    // holds what was committed when it was made.
    Workspace seat;
    auto open = seat.OpenDatabase(src, daotest::kPassword);
    seat.BeginTrans();
    open->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('LATER1')"));
    const QString dst = daotest::NewDbPath(QStringLiteral("dst"));
    CopyDatabase(src, dst, daotest::kPassword);
    seat.CommitTrans();

    QFile copy(dst);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    auto db = ws.OpenDatabase(dst, daotest::kPassword);
    EXPECT_EQ(countRows(*db, QStringLiteral("PrintRecord")), 2);
    EXPECT_TRUE(db->QuickCheck().isEmpty());
    db->Close();

    // Never over an existing file; the source must open with the password.
    struct Case {
        const char* name;
        QString from, to, password;
        int error;
    };
    const QString plain = daotest::NewDbPath(QStringLiteral("plain"));
    daotest::CreateFixture(ws, plain, QString())->Close();
    const QString none = daotest::NewDbPath(QStringLiteral("none"));
    const Case cases[] = {
        {"onto an existing file", src, dst, daotest::kPassword, errFileExists},
        {"another password", src, none, QStringLiteral("wrong"), errWrongPassword},
        {"a plain SQLite file", plain, none, daotest::kPassword, errNotOurDatabase},
        {"no such file", src + QStringLiteral(".none"), none, daotest::kPassword, errFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] { CopyDatabase(c.from, c.to, c.password); }), c.error);
        EXPECT_FALSE(QFileInfo::exists(none));
    }
    EXPECT_EQ(countRows(*ws.OpenDatabase(dst, daotest::kPassword), QStringLiteral("PrintRecord")), 2);
}

// While other seats have the file open, the compaction reads a copy of it
// made in the temporary folder, and leaves nothing there.
TEST(DaoFileTest, CompactionOfAFileOthersHaveOpenLeavesNoCopyBehind)
{
    const QString tmp = QFileInfo(daotest::NewDbPath(QStringLiteral("tmp"))).absolutePath();
    struct TempFolder {
        QByteArray old = qgetenv("TMPDIR");
        explicit TempFolder(const QString& folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
        ~TempFolder() { old.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old); }
    } tempFolder(tmp);
    Workspace ws;
    const QString src = daotest::NewDbPath(QStringLiteral("src"));
    auto open = daotest::CreateFixture(ws, src);
    open->Execute(QStringLiteral("DELETE FROM 收费资料 WHERE 收费编号 = 2"));
    const QString dst = daotest::NewDbPath(QStringLiteral("dst"));
    CompactDatabase(src, dst, daotest::kPassword, daotest::kPassword);

    EXPECT_EQ(QDir(tmp).entryList(QDir::Files | QDir::Hidden), QStringList());
    auto copy = ws.OpenDatabase(dst, daotest::kPassword);
    EXPECT_EQ(countRows(*copy, QStringLiteral("收费资料")), 2);
    EXPECT_EQ(countRows(*copy, QStringLiteral("用户资料")), 4);
    EXPECT_TRUE(copy->IntegrityCheck().isEmpty());
    // The seat that had it open goes on writing the original.
    open->Execute(QStringLiteral("DELETE FROM 收费资料"));
    EXPECT_EQ(countRows(*copy, QStringLiteral("收费资料")), 2);
}

TEST(DaoFileTest, IntegrityCheckFindsADamagedFile)
{
    // Unkeyed, the check lists what is wrong; keyed, the damaged page fails
    // its authentication code and the engine reports the file damaged.
    for (const QString& password : {QString(), daotest::kPassword}) {
        SCOPED_TRACE(password.toStdString());
        Workspace ws;
        const QString path = daotest::NewDbPath();
        auto db = daotest::CreateFixture(ws, path, password);
        db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                   "INSERT INTO 收费资料 (用户编号, 收费日期) SELECT 'U' || (i % 97), '2020-01-01' FROM n"));
        EXPECT_TRUE(db->IntegrityCheck().isEmpty());
        db->Close();

        // Overwrite part of a page in the middle of the file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2 / 4096 * 4096 + 100);
        f.write(QByteArray(2000, '\x5a'));
        f.close();

        auto damaged = ws.OpenDatabase(path, password);
        // The quick check finds it as well as the full one: it reads every page.
        for (auto check : {&Database::IntegrityCheck, &Database::QuickCheck}) {
            QStringList problems;
            const int error = ErrorOf([&] { problems = ((*damaged).*check)(); });
            if (password.isEmpty()) {
                EXPECT_EQ(error, 0);
                EXPECT_FALSE(problems.isEmpty());
            } else {
                // Thrown at the first page that fails, or listed page by page
                // once the engine has given up on that page.
                EXPECT_TRUE(error == errCorrupt || (error == 0 && !problems.isEmpty())) << error;
            }
        }
    }
}

TEST(DaoFileTest, TransactionsCommitAndRollBack)
{
    Workspace ws;
    auto db = daotest::CreateFixture(ws, daotest::NewDbPath());
    auto rs = db->OpenRecordset(QStringLiteral("PrintRecord"), dbOpenTable);
    auto add = [&](const char* serial) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("流水号"), QString::fromLatin1(serial));
        rs->Update();
    };
    EXPECT_EQ(ErrorOf([&] { ws.CommitTrans(); }), errTransaction);
    EXPECT_EQ(ErrorOf([&] { ws.Rollback(); }), errTransaction);

    ws.BeginTrans();
    add("100001");
    db->Execute(QStringLiteral("UPDATE PrintRecord SET 业务打印 = 5 WHERE 流水号 = '000001'"));
    ws.Rollback();
    EXPECT_EQ(countRows(*db, QStringLiteral("PrintRecord")), 2);
    EXPECT_EQ(countRows(*db, QStringLiteral("PrintRecord WHERE 业务打印 = 5")), 0);

    ws.BeginTrans();
    add("100002");
    ws.BeginTrans();   // an inner level rolled back alone
    add("100003");
    ws.Rollback();
    ws.BeginTrans();
    add("100004");
    ws.CommitTrans();
    EXPECT_EQ(ws.TransactionLevel(), 1);
    ws.CommitTrans();
    EXPECT_FALSE(ws.InTransaction());
    auto seen = db->OpenRecordset(QStringLiteral("SELECT 流水号 FROM PrintRecord ORDER BY 流水号"), dbOpenSnapshot);
    EXPECT_EQ(daotest::TextsToEnd(*seen, QStringLiteral("流水号")), (QStringList{"000001", "000003", "100002", "100004"}));

    // A transaction that only reads writes nothing and needs no lock.
    ws.BeginTrans();
    EXPECT_EQ(countRows(*db, QStringLiteral("PrintRecord")), 4);
    ws.CommitTrans();

    for (int i = 0; i < 5; ++i)
        ws.BeginTrans();
    EXPECT_EQ(ErrorOf([&] { ws.BeginTrans(); }), errTooManyTransactions);
    add("100005");
    for (int i = 0; i < 5; ++i)
        ws.Rollback();
    EXPECT_EQ(countRows(*db, QStringLiteral("PrintRecord")), 4);

    // A failure inside a transaction leaves it open for the program's Rollback.
    ws.BeginTrans();
    add("100006");
    rs->AddNew();
    rs->SetValue(QStringLiteral("流水号"), QStringLiteral("100006"));
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), errDuplicateKey);
    rs->CancelUpdate();
    ws.Rollback();
    EXPECT_EQ(countRows(*db, QStringLiteral("PrintRecord")), 4);
}

TEST(DaoFileTest, ReadOnlyDatabasesRefuseWrites)
{
    Workspace ws;
    const QString path = daotest::NewDbPath();
    daotest::CreateFixture(ws, path)->Close();
    auto db = ws.OpenDatabase(path, daotest::kPassword, false, true);
    EXPECT_TRUE(db->ReadOnly());
    auto rs = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenDynaset);
    EXPECT_FALSE(rs->Updatable());
    EXPECT_EQ(ErrorOf([&] { rs->Edit(); }), errNotUpdatable);
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("DELETE FROM 用户资料")); }), errNotUpdatable);
    EXPECT_EQ(countRows(*db, QStringLiteral("用户资料")), 4);
}

// A copy of the file and its journal taken while a transaction is half
// written: to the engine, a seat that died in the middle of writing.
QString copyWithHotJournal(const QString& hint)
{
    const QString path = daotest::NewDbPath(hint);
    const QString source = daotest::NewDbPath(hint + QStringLiteral("-src"));
    Workspace ws;
    auto db = daotest::CreateFixture(ws, source);
    db->Execute(QStringLiteral("PRAGMA cache_size = 8"));
    Transaction tx(ws);
    db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO 收费资料 (用户编号, 收费日期, 次数) SELECT 'H' || i, '2024-01-01', i FROM n"));
    QFile::copy(source, path);
    QFile::copy(source + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    return path;
}

// Runs f in a child process that may not write the test's files (root
// becomes nobody there); its exit code, or -1.
int asNobody(const QString& path, const std::function<int()>& f)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    ::chmod(QFile::encodeName(folder.absolutePath()).constData(), 0755);
    ::chmod(QFile::encodeName(QFileInfo(folder.absolutePath()).absolutePath()).constData(), 0755);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(98);
        int rc = 97;
        try {
            rc = f();
        } catch (const DaoError& e) {
            rc = 100 + (e.Number() % 100);
            std::fprintf(stderr, "%s\n", e.what());
        }
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DaoFileTest, DamagedReadOnlyAndInterruptedFilesSayWhatTheyAre)
{
    // A keyed file cut short (a copy that stopped half way).
    const QString truncated = daotest::NewDbPath(QStringLiteral("cut"));
    {
        Workspace ws;
        auto db = daotest::CreateFixture(ws, truncated);
        db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO 收费资料 (用户编号, 收费日期, 次数) SELECT 'T' || i, '2024-01-01', i FROM n"));
        for (int i = 0; i < 30; ++i)
            db->Execute(QStringLiteral("CREATE TABLE \"表%1\" (\"名称%1\" TEXT(50), \"说明%1\" LONGTEXT)").arg(i));
        db->Close();
        QFile f(truncated);
        ASSERT_TRUE(f.resize(4096 * 2));
    }
    // An unkeyed file whose table of tables is overwritten.
    const QString malformed = daotest::NewDbPath(QStringLiteral("malformed"));
    {
        Workspace ws;
        daotest::CreateFixture(ws, malformed, QString())->Close();
        QFile f(malformed);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write(QByteArray(400, '\x7f'));
    }
    const QString hot = copyWithHotJournal(QStringLiteral("hot"));
    const QString hotWritable = copyWithHotJournal(QStringLiteral("hotw"));

    struct Case {
        const char* name;
        QString path;
        QString password;
        bool readOnly;
        int error;
        const char* says;   // a word the description must hold
    };
    const Case cases[] = {
        {"cut short", truncated, daotest::kPassword, false, errCorrupt, "损坏"},
        {"malformed", malformed, QString(), false, errCorrupt, "损坏"},
        {"interrupted, opened read-only where it may be written", hotWritable, daotest::kPassword, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        try {
            auto db = ws.OpenDatabase(c.path, c.password, false, c.readOnly);
            EXPECT_EQ(c.error, 0);
            // The half transaction is gone: the fixture's rows only.
            EXPECT_EQ(countRows(*db, QStringLiteral("收费资料")), 3);
            EXPECT_TRUE(db->IntegrityCheck().isEmpty());
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), c.error) << qPrintable(e.Description());
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.says))) << qPrintable(e.Description());
        }
    }

    // A file this seat may not write: open for reading, and it says so at once.
    const QString sealed = daotest::NewDbPath(QStringLiteral("sealed"));
    {
        Workspace ws;
        daotest::CreateFixture(ws, sealed)->Close();
        ::chmod(QFile::encodeName(sealed).constData(), 0444);
    }
    EXPECT_EQ(asNobody(sealed, [&] {
                  Workspace ws;
                  auto db = ws.OpenDatabase(sealed, daotest::kPassword);
                  if (!db->ReadOnly())
                      return 1;
                  if (countRows(*db, QStringLiteral("用户资料")) != 4)
                      return 2;
                  return ErrorOf([&] { db->Execute(QStringLiteral("DELETE FROM 用户资料")); }) == errNotUpdatable ? 0 : 3;
              }),
              0);
    // A file with a dead seat's journal that this seat may not roll back: a
    // clear word instead of "read-only"; the file stays as it was.
    ::chmod(QFile::encodeName(hot).constData(), 0444);
    EXPECT_EQ(asNobody(hot, [&] {
                  Workspace ws;
                  try {
                      ws.OpenDatabase(hot, daotest::kPassword);
                  } catch (const DaoError& e) {
                      return e.Number() == errCannotOpen && e.Description().contains(QStringLiteral("日志")) ? 0 : 4;
                  }
                  return 5;
              }),
              0);
    EXPECT_TRUE(QFileInfo::exists(hot + QStringLiteral("-journal")));
}

TEST(DaoFileTest, AnExclusiveSeatKeepsOthersOut)
{
    const QString path = daotest::NewDbPath();
    {
        Workspace ws;
        daotest::CreateFixture(ws, path)->Close();
    }
    Workspace owner;
    auto db = owner.OpenDatabase(path, daotest::kPassword, true);
    db->Execute(QStringLiteral("DELETE FROM 收费资料"));
    Workspace other;
    other.SetBusyTimeout(100);
    EXPECT_EQ(ErrorOf([&] { other.OpenDatabase(path, daotest::kPassword); }), errInUse);
    EXPECT_EQ(ErrorOf([&] { other.OpenDatabase(path, daotest::kPassword, true); }), errInUse);
    db->Close();
    auto after = other.OpenDatabase(path, daotest::kPassword);
    EXPECT_EQ(countRows(*after, QStringLiteral("收费资料")), 0);

    // An idle seat, even a read-only one, keeps an exclusive open out until it closes.
    EXPECT_EQ(ErrorOf([&] { owner.OpenDatabase(path, daotest::kPassword, true); }), errInUse);
    after->Close();
    auto reader = other.OpenDatabase(path, daotest::kPassword, false, true);
    EXPECT_EQ(ErrorOf([&] { owner.OpenDatabase(path, daotest::kPassword, true); }), errInUse);
    reader->Close();
    owner.OpenDatabase(path, daotest::kPassword, true)->Close();
    // The seat lock leaves no file of its own beside the database.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

}  // namespace
