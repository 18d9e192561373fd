// tunvex-bench-start PATH
//
// The initial-entry window on a copy of a file made by tunvex-bench-gendb
// (offscreen, settings in a folder of their own), beside plain SQLite doing
// the same reads and writes in the same run:
//   - opening the window (the counts, the level list, the area list);
//   - F3 by subscriber number, and by part of a name (the chain's last steps
//     before the address: number, serial and name tried first);
//   - one subscriber entered from the keyboard: every Enter press of the
//     first tab and the TV tab, the questions answered at once, until the
//     window stands on the next subscriber. The plain side runs the checks'
//     look-ups and the two inserts and the district raise.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "business/fStart.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "platform/Dialogs.h"

#include "PlainSqlite.h"
#include "ProgramDb.h"
#include "Timing.h"

namespace {

using namespace bench;

long long sink = 0;

void row(const char* name, int reps, double ours, double plain)
{
    std::printf("%-44s %5d %10.2f %10.3f %8.1f\n", name, reps, ours, plain, plain > 0 ? ours / plain : 0.0);
}

constexpr const char* kUsage =
    "usage: tunvex-bench-start PATH\n"
    "Times the initial-entry window on a copy of PATH (a file made by tunvex-bench-gendb),\n"
    "beside plain SQLite.\n";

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
    // Entering subscribers writes: the run works on a copy.
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("tvdata.Dat"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    if (!ConnectProgramDb(path))
        return 1;
    sqlite3* raw = openPlain(sDataPath, DbPassword().toStdString(), settingsOf(static_cast<sqlite3*>(dbMain->Handle())));
    // Every question answered Yes at once.
    platform::SetDialogAnswerer([](const platform::DialogRequest&) { return platform::DialogAnswer{true, {}}; });

    std::vector<std::string> numbers, names;
    {
        Stmt all(raw, R"(SELECT "用户编号", "用户名称" FROM "用户资料")");
        while (all.step()) {
            numbers.push_back(all.text(0));
            names.push_back(all.text(1));
        }
    }
    std::mt19937 rng(11);
    std::vector<std::string> pickNumbers(100), pickNames(30);
    for (auto& p : pickNumbers)
        p = numbers[rng() % numbers.size()];
    for (auto& p : pickNames)
        p = names[rng() % names.size()].substr(3);   // the given name: a part of the whole

    std::printf("%-44s %5s %10s %10s %8s\n", "work (ms per operation)", "ops", "ours", "SQLite", "ratio");

    bXiaoQiBanHao = true;   // numbers by district, as the setting's default

    // Opening the window: the first time (the program's first window of
    // this kind) and again after closing it.
    QElapsedTimer t;
    t.start();
    fStart::Show();
    QApplication::processEvents();
    const double firstOpenMs = msSince(t);
    // The window's subscribers are a keyset moved to its last row: every
    // rowid read, then the last row; the TV records counted; the two lists.
    const SideMs open = bestBoth(1, [&](int) {
        delete fStart::Instance();
        fStart::Show();
        QApplication::processEvents();
    }, [&](int) {
        std::vector<long long> keyset;
        {
            Stmt keys(raw, R"(SELECT rowid FROM "用户资料")");
            while (keys.step())
                keyset.push_back(sqlite3_column_int64(keys.s, 0));
        }
        Stmt last(raw, R"(SELECT * FROM "用户资料" WHERE rowid = ?)");
        last.bind(1, keyset.empty() ? 0LL : keyset.back());
        while (last.step())
            sink += last.readRow();
        for (const char* sql : {R"(SELECT count(*) FROM "电视资料")", R"(SELECT "级别名称" FROM "电视费用")",
                                R"(SELECT "区域名称" FROM "区域代码")"}) {
            Stmt s(raw, sql);
            while (s.step())
                sink += s.readRow();
        }
    });
    fStart* w = fStart::Instance();
    if (!w)
        return 1;
    row("open the window, first time", 1, firstOpenMs, open.plain);
    row("open the window again (best of 3)", 1, open.dao, open.plain);

    // F3 on the TV tab.
    w->SelectTab(fStart::TabTv);
    auto f3 = [&](const std::string& number, const std::string& name) {
        w->ClearAllCtl();
        w->txtLiuShuiHao->clear();
        w->txtBanHao->setText(QString::fromStdString(number));
        w->txtName->setText(QString::fromStdString(name));
        sink += w->SearchChain() ? 1 : 0;
    };
    const int nNum = int(pickNumbers.size());
    Stmt plainNumber(raw, R"(SELECT * FROM "用户资料" WHERE "用户编号" = ?)");
    Stmt plainSerial(raw, R"(SELECT * FROM "用户资料" WHERE "流水号" = ?)");
    Stmt plainTv(raw, R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)");
    const SideMs byNumber = bestBoth(nNum, [&](int i) { f3(pickNumbers[size_t(i)], std::string()); }, [&](int i) {
        plainNumber.bind(1, pickNumbers[size_t(i)]);
        std::string serial;
        if (plainNumber.step()) {
            sink += plainNumber.readRow();
            serial = plainNumber.text(0);
        }
        plainNumber.reset();
        for (Stmt* s : {&plainSerial, &plainTv}) {
            s->bind(1, serial);
            while (s->step())
                sink += s->readRow();
            s->reset();
        }
    });
    row("F3 by subscriber number, shown", nNum, byNumber.dao / nNum, byNumber.plain / nNum);

    const int nName = int(pickNames.size());
    Stmt plainEq(raw, R"(SELECT * FROM "用户资料" WHERE "用户名称" = ?)");
    Stmt plainLike(raw, R"(SELECT * FROM "用户资料" WHERE "用户名称" LIKE ? ESCAPE '\')");
    const SideMs byName = bestBoth(nName, [&](int i) { f3("无此编号", pickNames[size_t(i)]); }, [&](int i) {
        const std::string& part = pickNames[size_t(i)];
        for (Stmt* s : {&plainNumber, &plainSerial, &plainEq}) {
            s->bind(1, s == &plainEq ? part : std::string("无此编号"));
            while (s->step())
                sink += s->readRow();
            s->reset();
        }
        plainLike.bind(1, "%" + part + "%");
        int rows = 0;
        while (plainLike.step() && ++rows <= 500)
            sink += rows == 1 ? plainLike.readRow() : 0;
        plainLike.reset();
    });
    row("F3 by part of a name (first of up to 500)", nName, byName.dao / nName, byName.plain / nName);

    // One subscriber entered from the keyboard.
    w->SelectTab(fStart::TabBase);
    const int nNew = 40;
    int presses = 0;
    auto enter = [&](int i) {
        w->cmdOkTag.clear();
        w->SelectTab(fStart::TabBase);
        w->txtBanHao->setText(QStringLiteral("A001"));
        w->txtBanHao_KeyUp(Qt::Key_1);   // the district's proposal
        w->txtName->setText(QStringLiteral("新用户%1").arg(i));
        w->txtAddress->setText(QStringLiteral("幸福路%1号").arg(i));
        for (int guard = 0; guard < 40 && w->cmdOkTag.isEmpty(); ++guard) {
            w->cmdOk_Click();
            ++presses;
        }
    };
    Stmt dupNumber(raw, R"(SELECT 1 FROM "用户资料" WHERE "用户编号" = ?)");
    Stmt freeSerial(raw, R"(SELECT 1 FROM "用户资料" WHERE "流水号" = ?)");
    Stmt district(raw, R"(SELECT * FROM "小区代码" WHERE "小区代码" = ?)");
    Stmt addSub(raw, R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","用户地址","区域名称","开户日期","小区名称") VALUES (?,?,?,?,?,?,?))");
    Stmt raise(raw, R"(UPDATE "小区代码" SET "最大编号" = "最大编号" + 1 WHERE "小区代码" = ?)");
    Stmt addTv(raw, R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","业务类型","终止日期","缴费日期","暂挂费用","操作时间","报停状态") VALUES (?,?,1,1,'开户','2026-12-31','2026-01-01',0,'2026-01-01',0))");
    long long plainSerialNo = 900000000;
    const SideMs entered = bestBoth(nNew, enter, [&](int i) {
        const std::string serial = std::to_string(++plainSerialNo);
        const std::string number = "P" + serial;
        for (Stmt* s : {&district, &dupNumber, &freeSerial, &plainSerial, &plainTv}) {
            s->bind(1, s == &district ? std::string("A001") : s == &dupNumber ? number : serial);
            while (s->step())
                sink += s->readRow();
            s->reset();
        }
        exec(raw, "BEGIN");
        addSub.bind(1, serial);
        addSub.bind(2, number);
        addSub.bind(3, "新用户" + std::to_string(i));
        addSub.bind(4, "幸福路");
        addSub.bind(5, "片区01");
        addSub.bind(6, "2026-01-01");
        addSub.bind(7, "小区001");
        addSub.step();
        addSub.reset();
        raise.bind(1, std::string("A001"));
        raise.step();
        raise.reset();
        exec(raw, "COMMIT");
        addTv.bind(1, serial);
        addTv.bind(2, "级别01");
        addTv.step();
        addTv.reset();
    });
    row("one subscriber entered (every Enter press)", nNew, entered.dao / nNew, entered.plain / nNew);
    std::printf("(%.1f Enter presses per subscriber; %lld)\n", double(presses) / (3.0 * nNew), sink % 7);
    delete w;
    return 0;
}
