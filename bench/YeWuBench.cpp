// tunvex-bench-yewu PATH
//
// The business window itself on a file made by tunvex-bench-gendb (offscreen,
// settings in a folder of their own): a subscriber found by serial and put
// on screen with its TV record, its charge history and its fee, painted,
// beside plain SQLite doing the same reads in the same run (the reads of
// tunvex-bench-search (a): serial, subscriber, TV record, card row, history).
// Also the fee computation alone, and a subscriber's first load, which adds
// its card row in a short transaction of its own.
// Target: find and load <= 50 ms, ratio <= 1.5.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "business/fYeWu.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "platform/dao/Dao.h"

namespace {

long long sink = 0;

[[noreturn]] void fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "?");
    std::exit(1);
}

struct Stmt {
    sqlite3* db;
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* d, const char* sql) : db(d)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail(sql, db);
    }
    ~Stmt() { sqlite3_finalize(s); }
    void bind(const std::string& v) { sqlite3_bind_text(s, 1, v.data(), int(v.size()), SQLITE_TRANSIENT); }
    bool step()
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail("step", db);
        return rc == SQLITE_ROW;
    }
    void reset() { sqlite3_reset(s); }
    std::string text(int i) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return t ? std::string(t, size_t(sqlite3_column_bytes(s, i))) : std::string();
    }
    long long readRow() const
    {
        long long sum = 0;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                         sqlite3_column_bytes(s, i)).size();
            else
                sum += sqlite3_column_int64(s, i);
        return sum;
    }
};

std::string pragma(sqlite3* db, const char* name)
{
    sqlite3_stmt* s = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &s, nullptr) == SQLITE_OK
        && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return value;
}

// A plain connection with the layer's key, cipher and cache settings.
sqlite3* openPlain(const QString& path, sqlite3* like)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        fail("open", db);
    const std::string key = DbPassword().toStdString();
    if (sqlite3_key(db, key.data(), int(key.size())) != SQLITE_OK)
        fail("key", db);
    for (const char* name : {"cipher_page_size", "kdf_iter", "cipher_use_hmac", "cache_size", "journal_mode",
                             "synchronous", "temp_store"})
        if (const std::string v = pragma(like, name); !v.empty())
            sqlite3_exec(db, ("PRAGMA " + std::string(name) + " = " + v).c_str(), nullptr, nullptr, nullptr);
    return db;
}

double perOp(const std::function<void(size_t)>& op, size_t n)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (size_t i = 0; i < n; ++i)
            op(i);
        best = std::min(best, t.nsecsElapsed() / 1e6 / double(n));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    if (argc < 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: tunvex-bench-yewu PATH (a file made by tunvex-bench-gendb)\n");
        return 2;
    }
    sDataPath = QString::fromLocal8Bit(argv[1]);
    ModDatabase::RegisterSqlFunctions();
    if (ModDatabase::ConnectDb().state != ModDatabase::DbState::Ready) {
        std::fprintf(stderr, "cannot connect to %s\n", argv[1]);
        return 1;
    }
    sCaoZuoYuan = QStringLiteral("管理员");
    sqlite3* raw = openPlain(sDataPath, static_cast<sqlite3*>(dbMain->Handle()));

    std::vector<std::string> serials;
    {
        Stmt all(raw, R"(SELECT "流水号" FROM "用户资料")");
        while (all.step())
            serials.push_back(all.text(0));
    }
    std::mt19937 rng(7);
    std::vector<std::string> picks(300), fresh(100);
    for (auto& p : picks)
        p = serials[rng() % serials.size()];
    for (auto& p : fresh)
        p = serials[rng() % serials.size()];

    fYeWu::doSetOptions(2);
    fYeWu* w = fYeWu::Instance();
    if (!w)
        return 1;
    w->resize(1024, 640);
    QApplication::processEvents();

    auto load = [&](const std::string& serial) {
        w->ClearAllCtl();
        w->txtLiuShuiHao->setText(QString::fromStdString(serial));
        w->DoJianSuoYongHu();
        QApplication::processEvents();   // painted, as the cashier sees it
        sink += w->YongHuLoaded() ? 1 : 0;
    };

    // First loads: the card row is added then (a write of its own).
    QElapsedTimer t;
    t.start();
    for (const std::string& s : fresh)
        load(s);
    const double firstMs = t.nsecsElapsed() / 1e6 / double(fresh.size());
    for (const std::string& s : picks)
        load(s);   // every card row is there from now on

    const double ours = perOp([&](size_t i) { load(picks[i]); }, picks.size());
    const double unpainted = perOp(
        [&](size_t i) {
            w->ClearAllCtl();
            w->txtLiuShuiHao->setText(QString::fromStdString(picks[i]));
            w->DoJianSuoYongHu();
        },
        picks.size());
    QApplication::processEvents();

    Stmt bySerial(raw, R"(SELECT "流水号" FROM "用户资料" WHERE "流水号" = ?)");
    Stmt sub(raw, R"(SELECT * FROM "用户资料" WHERE "流水号" = ?)");
    Stmt tv(raw, R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)");
    Stmt card(raw, R"(SELECT * FROM "PrintRecord" WHERE "流水号" = ?)");
    Stmt charges(raw, R"(SELECT * FROM "收费资料" WHERE "用户编号"=? ORDER BY "收费日期" DESC,"收费编号" DESC)");
    const double plain = perOp(
        [&](size_t i) {
            const std::string& serial = picks[i];
            bySerial.bind(serial);
            sink += bySerial.step() ? 1 : 0;
            bySerial.reset();
            std::string number;
            sub.bind(serial);
            if (sub.step()) {
                sink += sub.readRow();
                number = sub.text(1);
            }
            sub.reset();
            for (Stmt* one : {&tv, &card}) {
                one->bind(serial);
                while (one->step())
                    sink += one->readRow();
                one->reset();
            }
            charges.bind(number);
            while (charges.step())
                sink += charges.readRow();
            charges.reset();
        },
        picks.size());

    // The fee alone, months typed, on the last subscriber loaded.
    w->txtYWMonth->setText(QStringLiteral("12"));
    const double fee = perOp([&](size_t) { w->DoCalcYingJiao(); }, 200);

    std::printf("find by serial + load into the window (painted): %.2f ms, plain SQLite reads %.3f ms, ratio %.1f%s\n",
                ours, plain, ours / plain, ours <= 50 ? "" : "  (target 50 ms)");
    std::printf("the same without painting: %.2f ms, ratio %.1f\n", unpainted, unpainted / plain);
    std::printf("the same, first load of a subscriber (adds its card row): %.2f ms\n", firstMs);
    std::printf("fee computation, one run: %.3f ms\n", fee);
    delete w;
    sqlite3_close(raw);
    ModDatabase::CloseDb();
    return sink == 42 ? 3 : 0;
}
