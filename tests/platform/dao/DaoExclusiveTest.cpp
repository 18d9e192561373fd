// Holding a shared file alone while it is replaced, and the seats that come
// to it meanwhile. Connections of this process count as seats of their own.
#include "DaoTestSupport.h"

#include "platform/dao/DaoPrivate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace dao;
using daotest::ErrorOf;

namespace {

class ExclusiveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = daotest::NewDbPath();
        Workspace ws;
        daotest::CreateFixture(ws, path)->Close();
    }
    long Rows(const QString& file, const QString& table)
    {
        Workspace ws;
        auto db = ws.OpenDatabase(file, daotest::kPassword, false, true);
        return db->OpenRecordset(QStringLiteral("SELECT count(*) FROM ") + table, dbOpenSnapshot)->Value(0).toInt();
    }
    QString path;
};

TEST_F(ExclusiveFileTest, KeepsEverySeatOutUntilReleasedAndIsRefusedWhileOneIsIn)
{
    {
        Workspace seat;
        auto db = seat.OpenDatabase(path, daotest::kPassword);
        EXPECT_EQ(ErrorOf([&] { ExclusiveFile hold(path); }), errInUse);
        db->Close();
    }

    ExclusiveFile hold(path);
    for (const bool exclusive : {false, true}) {
        Workspace seat;
        try {
            seat.OpenDatabase(path, daotest::kPassword, exclusive);
            ADD_FAILURE() << "a seat came in while the file was held";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), errInUse);
            EXPECT_TRUE(e.Description().contains(path)) << e.what();
        }
    }
    hold.Release();
    Workspace seat;
    EXPECT_NO_THROW(seat.OpenDatabase(path, daotest::kPassword)->Close());
}

TEST_F(ExclusiveFileTest, ExportsTheHeldFileThroughItsOwnConnection)
{
    const QString copy = path + QStringLiteral(".copy");
    ExclusiveFile hold(path);
    EXPECT_TRUE(hold.TableNames(daotest::kPassword).contains(QStringLiteral("收费资料")));
    hold.ExportTo(copy, daotest::kPassword);
    EXPECT_EQ(ErrorOf([&] { hold.ExportTo(copy, daotest::kPassword); }), errFileExists);
    hold.Release();
    EXPECT_EQ(Rows(copy, QStringLiteral("PrintRecord")), Rows(path, QStringLiteral("PrintRecord")));
    EXPECT_EQ(ErrorOf([&] { Workspace ws; ws.OpenDatabase(copy, QStringLiteral("another")); }), errWrongPassword);
}

TEST_F(ExclusiveFileTest, ReadingWithAnotherPasswordOrANonDatabaseFails)
{
    {
        ExclusiveFile hold(path);
        EXPECT_EQ(ErrorOf([&] { hold.TableNames(QStringLiteral("another")); }), errWrongPassword);
    }
    const QString junk = path + QStringLiteral(".junk");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'j'));
    }
    ExclusiveFile hold(junk);   // held all the same: a damaged file is replaced this way
    EXPECT_EQ(ErrorOf([&] { hold.ExportTo(junk + QStringLiteral(".copy"), daotest::kPassword); }), errNotADatabase);
    EXPECT_FALSE(QFileInfo::exists(junk + QStringLiteral(".copy")));
    EXPECT_EQ(ErrorOf([&] { ExclusiveFile missing(path + QStringLiteral(".missing")); }), errFileNotFound);
}

// A seat whose engine opened the old file just before another seat renamed a
// new one over it, and that reaches its seat lock only after that seat let
// go, would work on a file nobody sees again: it is refused.
TEST_F(ExclusiveFileTest, ASeatThatOpenedTheFileBeforeItWasReplacedIsRefused)
{
    detail::DatabaseImpl late;
    late.path = path;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &late.db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const QString replacement = daotest::NewDbPath(QStringLiteral("new"));
    {
        Workspace ws;
        daotest::CreateFixture(ws, replacement)->Close();
    }
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);

    EXPECT_EQ(ErrorOf([&] { late.takeSeatLock(false); }), errInUse);
    late.close();
}

}  // namespace
