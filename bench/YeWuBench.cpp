// tunvex-bench-yewu PATH
//
// The business window itself on a copy of a file made by tunvex-bench-gendb
// (the file itself is left as it is; offscreen,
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

#include "CommandLine.h"
#include "business/fYeWu.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "platform/dao/Dao.h"

#include "PlainSqlite.h"
#include "ProgramDb.h"
#include "Timing.h"

namespace {

using namespace bench;

long long sink = 0;

constexpr const char* kUsage =
    "usage: tunvex-bench-yewu PATH\n"
    "Times the business window finding and showing a subscriber on a copy of PATH (a file\n"
    "made by tunvex-bench-gendb), beside plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    if (argc < 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1])))
        return cmdline::Refuse("", kUsage);
    // A first load writes the subscriber's card row: the run works on a copy.
    QTemporaryDir work;
    if (!ConnectProgramDb(CopyForWriting(QString::fromLocal8Bit(argv[1]), work)))
        return 1;
    // A plain connection with the layer's key, cipher and cache settings.
    sqlite3* raw =
        openPlain(sDataPath, DbPassword().toStdString(), settingsOf(static_cast<sqlite3*>(dbMain->Handle())));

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

    Stmt bySerial(raw, R"(SELECT "流水号" FROM "用户资料" WHERE "流水号" = ?)");
    Stmt sub(raw, R"(SELECT * FROM "用户资料" WHERE "流水号" = ?)");
    Stmt tv(raw, R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)");
    Stmt card(raw, R"(SELECT * FROM "PrintRecord" WHERE "流水号" = ?)");
    Stmt charges(raw, R"(SELECT * FROM "收费资料" WHERE "用户编号"=? ORDER BY "收费日期" DESC,"收费编号" DESC)");
    auto plainLoad = [&](int i) {
        const std::string& serial = picks[size_t(i)];
        bySerial.bind(1, serial);
        sink += bySerial.step() ? 1 : 0;
        bySerial.reset();
        std::string number;
        sub.bind(1, serial);
        if (sub.step()) {
            sink += sub.readRow();
            number = sub.text(1);
        }
        sub.reset();
        for (Stmt* one : {&tv, &card}) {
            one->bind(1, serial);
            while (one->step())
                sink += one->readRow();
            one->reset();
        }
        charges.bind(1, number);
        while (charges.step())
            sink += charges.readRow();
        charges.reset();
    };
    const int n = int(picks.size());
    auto loadUnpainted = [&](int i) {
        w->ClearAllCtl();
        w->txtLiuShuiHao->setText(QString::fromStdString(picks[size_t(i)]));
        w->DoJianSuoYongHu();
    };
    // Each side's round in turn with ours, painted and not.
    const SideMs painted = bestBoth(n, [&](int i) { load(picks[size_t(i)]); }, plainLoad);
    const SideMs bare = bestBoth(n, loadUnpainted, plainLoad);
    QApplication::processEvents();
    const double ours = painted.dao / n;
    const double unpainted = bare.dao / n;
    const double plain = std::min(painted.plain, bare.plain) / n;

    // The fee alone, months typed, on the last subscriber loaded.
    w->txtYWMonth->setText(QStringLiteral("12"));
    const double fee = bestRound(200, [&](int) { w->DoCalcYingJiao(); }) / 200;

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
