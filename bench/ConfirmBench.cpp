// tunvex-bench-confirm PATH
//
// The final write of a confirmation, on a copy of a file made by
// tunvex-bench-gendb (the file itself is left as it is): for random
// subscribers, a payment of 3 months is planned from their stored rows as the
// window loads them, its charge number reserved (a short write of its own, as
// before the documents print), and WritePlan timed from the call to its
// commit: the TV record read afresh under the lock and compared, updated, the
// charge row added. Beside it plain SQLite runs the same statements (the TV
// record read and updated, the charge row added, one transaction) on the
// same copy in the same run.
// Payments alternate with the plain ones, one of each in turn, so both meet
// the machine as it is at that moment.
// Target: WritePlan of a payment <= 1.25 x the plain transaction (medians).
// The earlier 20 ms was the commit's cost on a faster disk: on this one the
// plain transaction alone takes about 20 ms, and so does the one-row write
// that reserves the charge number, so nearly all of it is the commit's syncs
// and what the layer adds is what can be held to a bound.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "business/ConfirmPlan.h"
#include "business/FeeCalc.h"
#include "core/db/DbPassword.h"
#include "platform/dao/Dao.h"

#include "PlainSqlite.h"
#include "Timing.h"

namespace {

using namespace bench;

constexpr double kTargetRatio = 1.25;

// The window's values for a payment of 3 months (or another tab with the
// same boxes), from the stored rows.
business::Session valuesOf(dao::Database& db, const QString& serial, const QDate& today, int tab = 2)
{
    using namespace business;
    dao::RecordsetPtr yh = db.OpenRecordset(QStringLiteral(R"(SELECT * FROM "用户资料" WHERE "流水号" = ?)"),
                                            dao::dbOpenSnapshot, {serial});
    dao::RecordsetPtr tv = db.OpenRecordset(QStringLiteral(R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)"),
                                            dao::dbOpenSnapshot, {serial});
    Session v;
    v.tab = tab;
    v.today = today;
    v.now = QDateTime(today, QTime(10, 0));
    v.operatorName = QStringLiteral("张丽");
    v.loaded = true;
    v.subscriber = ReadSubscriber(*yh);
    v.tv = ReadTvRecord(*tv);
    const TvRecord& t = v.tv;
    dao::RecordsetPtr fee = db.OpenRecordset(QStringLiteral(R"(SELECT * FROM "电视费用" WHERE "级别名称" = ?)"),
                                             dao::dbOpenSnapshot, {t.level});
    Entry& e = v.entry;
    e.serial = serial;
    e.number = v.subscriber.number;
    e.name = v.subscriber.name;
    e.address = v.subscriber.address;
    e.area = v.subscriber.area;
    e.level = t.level;
    e.terminals = Typed::Of(t.terminals ? QString::number(*t.terminals) : QString());
    e.enabled = Typed::Of(t.enabled ? QString::number(*t.enabled) : QString());
    e.months = Typed::Of(QStringLiteral("3"));
    e.received = Typed::Of(QStringLiteral("0"));
    v.fees.weiHuFei = StoredFen(fee->Value(QStringLiteral("维护费")));
    v.fees.fuWeiHuFei = StoredFen(fee->Value(QStringLiteral("付终端维护费")));
    v.fees.lateFeeFormula = fee->Value(QStringLiteral("滞纳金计算方式")).toString();
    v.fees.baoTingFei = 1000;
    v.settings.constructionFee = false;
    v.oldTerminals = t.terminals.value_or(0);
    v.dateEnd = t.endDate.value_or(today);

    v.result = CalcYingJiao(FeeInput(v));
    if (v.result.forcedMonths)
        e.months = Typed::Of(QString::number(*v.result.forcedMonths));
    return v;
}

constexpr const char* kUsage =
    "usage: tunvex-bench-confirm PATH\n"
    "Times a payment's final write on a copy of PATH (a file made by tunvex-bench-gendb),\n"
    "beside plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    QCoreApplication app(argc, argv);
    if (argc < 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1])))
        return cmdline::Refuse("", kUsage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.Dat"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
    sqlite3* raw = openPlain(path, DbPassword().toStdString(), settingsOf(static_cast<sqlite3*>(db->Handle())));

    std::vector<QString> serials;
    {
        Stmt all(raw, R"(SELECT "流水号" FROM "用户资料")");
        while (all.step())
            serials.push_back(QString::fromStdString(all.text(0)));
    }
    std::printf("subscribers %zu\n", serials.size());
    constexpr int kPayments = 300;
    std::mt19937 rng(11);
    const QDate today = QDate::currentDate();

    // The same statements through the engine alone.
    Stmt begin(raw, "BEGIN IMMEDIATE");
    Stmt readTv(raw, R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)");
    Stmt updateTv(raw, R"(UPDATE "电视资料" SET "终止日期" = ?, "缴费日期" = ?, "缴费月数" = 3, "备注" = '',
                          "业务类型" = '缴费', "操作时间" = ? WHERE "流水号" = ?)");
    Stmt addCharge(raw, R"(INSERT INTO "收费资料" ("用户编号","用户区域","用户级别","维护费","业务类型","付终端费","滞纳金",
                           "服务期限","服务项目","应收合计","实缴合计","优惠金额","收费日期","操作员","备注")
                           VALUES (?,'片区01','级别01',30,'电视缴费',0,0,?,'01',30,30,0,?,'张丽',''))");
    Stmt commit(raw, "COMMIT");
    std::vector<double> plain;
    const std::string day = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // One payment through the engine alone, timed from BEGIN to COMMIT.
    const auto plainPayment = [&](const std::string& serial) {
        QElapsedTimer t;
        t.start();
        begin.step();
        begin.reset();
        readTv.bind(1, serial);
        while (readTv.step())
            readTv.readRow();
        readTv.reset();
        updateTv.bind(1, day);
        updateTv.bind(2, day);
        updateTv.bind(3, day);
        updateTv.bind(4, serial);
        updateTv.step();
        updateTv.reset();
        addCharge.bind(1, serial);
        addCharge.bind(2, day + "至" + day);
        addCharge.bind(3, day);
        addCharge.step();
        addCharge.reset();
        commit.step();
        commit.reset();
        plain.push_back(msSince(t));
    };

    std::vector<double> build, reserve, write;
    int refused = 0;
    for (int i = 0; i < kPayments; ++i) {
        const QString serial = serials[rng() % serials.size()];
        const business::Session v = valuesOf(*db, serial, today);
        if (!v.result.valid) {
            ++refused;
            continue;
        }
        QElapsedTimer t;
        t.start();
        business::ConfirmPlan plan = business::BuildPlan(v);
        build.push_back(msSince(t));
        t.restart();
        plan.chargeNumber = business::ReserveChargeNumber(*db);
        reserve.push_back(msSince(t));
        t.restart();
        const business::WriteOutcome out = business::WritePlan(*db, plan);
        write.push_back(msSince(t));
        if (out.result != business::WriteOutcome::Written)
            ++refused;
        // The plain side's payment right after ours, so that both meet the
        // machine as it is at that moment.
        plainPayment(serials[rng() % serials.size()].toStdString());
    }

    // A suspension: the work order searched from System.ShiGongDan past every
    // number a TV record carries (one indexed probe per number), the counter
    // raised by 1. The generator leaves the counter at 1 while its records
    // carry 1 … 200000, so each search there walks the whole run; a file
    // whose counter is in line with its records finds a free number at once.
    const auto suspensions = [&](int count) {
        std::vector<double> ms;
        for (int i = 0; i < count; ++i) {
            const business::Session v = valuesOf(*db, serials[rng() % serials.size()], today, 3);
            if (!v.result.valid)
                continue;
            const business::ConfirmPlan plan = business::BuildPlan(v);
            QElapsedTimer t;
            t.start();
            business::WritePlan(*db, plan);
            ms.push_back(msSince(t));
        }
        return ms;
    };
    // First with the work-order counter as the file has it (behind the
    // numbers on the records in files from older generators: every search
    // then walks the run of numbers taken), then in line with them.
    const std::vector<double> suspendLagging = suspensions(5);
    db->Execute(QStringLiteral(R"(UPDATE "System" SET "ShiGongDan" = (SELECT count(*) + 10 FROM "电视资料"))"));
    const std::vector<double> suspend = suspensions(kPayments / 3);

    sqlite3_close(raw);

    std::printf("payments %zu written, %d refused (fee or record)\n", write.size(), refused);
    print("BuildPlan", spread(build));
    print("ReserveChargeNumber (own write)", spread(reserve));
    const Spread w = spread(write);
    const Spread p = spread(plain);
    print("WritePlan, call to commit", w);
    print("plain SQLite, same statements", p);
    print("WritePlan of a suspension", spread(suspend));
    print("the same, counter as in the file (5 runs)", spread(suspendLagging));
    const double ratio = w.median / p.median;
    std::printf("WritePlan / plain (medians) %.2f   target: WritePlan <= %.2f x plain: %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met (median)" : "NOT met");
    std::printf("(a commit here is the disk's syncs: the plain transaction takes %.1f ms and the reserve of one "
                "number, a one-row write, %.1f ms; WritePlan <= 20 ms %s)\n",
                p.median, spread(reserve).median, w.median <= 20.0 ? "met as well" : "holds only on a disk that syncs faster");
    return 0;
}
