// tunvex-bench-search PATH
//
// The business window's search box on a file made by tunvex-bench-gendb,
// through our code and the DAO layer, each beside plain SQLite doing the
// same reads in the same run (same key, cipher and cache settings, prepared
// statements reused, values read as QString and numbers):
//   (a) a subscriber found by serial (and by subscriber number) and the
//       reads of loading it: the 用户资料, 电视资料 and PrintRecord rows by
//       serial, and the whole charge history, newest first;
//   (b) a contains-search on a name that matches nothing (all four fields
//       scanned), with four scans of one field each for comparison;
//   (c) partial searches that match: part of a phone number, part of a
//       name, reading the rows the picker lists (100 at most);
//   (d) the highest serial, found once per run.
// Targets: (a) <= 50 ms and ratio <= 1.5; (b) <= 300 ms.
#include "CommandLine.h"
#include "platform/dao/Dao.h"
#include "business/SubscriberSearch.h"
#include "core/db/DbPassword.h"
#include "core/db/Numbering.h"

#include "PlainSqlite.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

long long sink = 0;   // keeps the reads from being optimised away

struct Row {
    std::string name;
    int reps;
    double daoMs;     // per operation
    double plainMs;
    double targetMs;  // 0: none
    double targetRatio;
};

// Both sides of one operation, each its best round (see bothSides), per
// operation.
Row compare(const std::string& name, int reps, double targetMs, double targetRatio,
            const std::function<void(int)>& dao, const std::function<void(int)>& plain)
{
    const SideMs best = bothSides(reps, dao, plain);
    return {name, reps, best.dao / reps, best.plain / reps, targetMs, targetRatio};
}

std::string pattern(const char* typed)
{
    return business::ContainsPattern(QString::fromUtf8(typed)).toStdString();
}

constexpr const char* kUsage =
    "usage: tunvex-bench-search PATH\n"
    "Times the business window's search box on PATH (a file made by tunvex-bench-gendb),\n"
    "beside plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return cmdline::Refuse("", kUsage);
    const QString path = args.at(1);
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "tunvex-bench-search: %s does not exist (make it with tunvex-bench-gendb)\n",
                     qPrintable(path));
        return 1;
    }
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
    // The plain connection: the layer's key, cipher and cache settings, read
    // back from the layer's own connection.
    const Settings settings = settingsOf(static_cast<sqlite3*>(db->Handle()));
    std::printf("plain side:%s\n", settings.describe().c_str());
    sqlite3* raw = openPlain(path, DbPassword().toStdString(), settings);

    // The same subscribers on both sides, and a piece of a phone number
    // that occurs in the file.
    std::vector<std::string> serials, numbers, phones;
    {
        Stmt all(raw, QStringLiteral(R"(SELECT "流水号","用户编号","电话号码" FROM "用户资料")"));
        while (all.step()) {
            serials.push_back(all.text(0));
            numbers.push_back(all.text(1));
            phones.push_back(all.text(2));
        }
    }
    if (serials.empty()) {
        std::fprintf(stderr, "no subscribers in %s\n", qPrintable(path));
        return 1;
    }
    std::mt19937 rng(11);
    std::vector<size_t> picks(4000);
    for (auto& p : picks)
        p = rng() % serials.size();
    auto at = [&](int i) { return picks[size_t(i) % picks.size()]; };

    std::vector<Row> rows;

    // (a) Found and loaded. The window's table recordsets stand open.
    {
        auto rYongHu = db->OpenRecordset(QStringLiteral("用户资料"), dao::dbOpenTable);
        rYongHu->SetIndex(QStringLiteral("流水号"));
        auto rDianShi = db->OpenRecordset(QStringLiteral("电视资料"), dao::dbOpenTable);
        rDianShi->SetIndex(QStringLiteral("流水号"));
        auto rPrint = db->OpenRecordset(QStringLiteral("PrintRecord"), dao::dbOpenTable);
        rPrint->SetIndex(QStringLiteral("流水号"));
        const QString history = QStringLiteral(
            R"(SELECT * FROM "收费资料" WHERE "用户编号"=? ORDER BY "收费日期" DESC,"收费编号" DESC)");

        auto daoLoad = [&](const std::string& typed) {
            const QString serial = business::FindExactSerial(*db, QString::fromStdString(typed));
            const QVariantList key{serial};
            rYongHu->Seek(QStringLiteral("="), key);
            sink += readAll(*rYongHu);
            const QString number = rYongHu->Value(QStringLiteral("用户编号")).toString();
            rDianShi->Seek(QStringLiteral("="), key);
            if (!rDianShi->NoMatch())
                sink += readAll(*rDianShi);
            rPrint->Seek(QStringLiteral("="), key);
            if (!rPrint->NoMatch())
                sink += readAll(*rPrint);
            auto charges = db->OpenRecordset(history, dao::dbOpenSnapshot, {number});
            for (; !charges->Eof(); charges->MoveNext())
                sink += readAll(*charges);
        };

        Stmt bySerial(raw, QStringLiteral(R"(SELECT "流水号" FROM "用户资料" WHERE "流水号" = ?)"));
        Stmt byNumber(raw, QStringLiteral(R"(SELECT "流水号" FROM "用户资料" WHERE "用户编号" = ?)"));
        Stmt sub(raw, QStringLiteral(R"(SELECT * FROM "用户资料" WHERE "流水号" = ?)"));
        Stmt tv(raw, QStringLiteral(R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)"));
        Stmt card(raw, QStringLiteral(R"(SELECT * FROM "PrintRecord" WHERE "流水号" = ?)"));
        Stmt charges(raw, history);
        auto plainLoad = [&](const std::string& typed) {
            std::string serial;
            for (Stmt* find : {&bySerial, &byNumber}) {
                find->bind(1, typed);
                if (find->step())
                    serial = find->text(0);
                find->reset();
                if (!serial.empty())
                    break;
            }
            std::string number;
            sub.bind(1, serial);
            if (sub.step()) {
                sink += sub.readRow();
                number = sub.text(1);
            }
            sub.reset();
            for (Stmt* one : {&tv, &card}) {
                one->bind(1, serial);
                if (one->step())
                    sink += one->readRow();
                one->reset();
            }
            charges.bind(1, number);
            while (charges.step())
                sink += charges.readRow();
            charges.reset();
        };
        rows.push_back(compare("(a) find by serial + load", 2000, 50, 1.5,
                               [&](int i) { daoLoad(serials[at(i)]); }, [&](int i) { plainLoad(serials[at(i)]); }));
        rows.push_back(compare("(a) find by number + load", 2000, 50, 1.5,
                               [&](int i) { daoLoad(numbers[at(i)]); }, [&](int i) { plainLoad(numbers[at(i)]); }));
    }

    // The partial search: the pass that finds the field, then the rows.
    Stmt passSt(raw, business::PartialPassSql());
    std::vector<std::unique_ptr<Stmt>> rowsSt;
    for (const char* f : business::kPartialFields)
        rowsSt.push_back(std::make_unique<Stmt>(raw, business::PartialRowsSql(QString::fromUtf8(f))));
    auto plainPartial = [&](const std::string& p) {
        int best = 4;
        long long first = 0, last = LLONG_MAX;
        bool whole = true;
        passSt.bind(1, p);
        while (passSt.step()) {
            const int f = sqlite3_column_int(passSt.s, 0);
            const long long rowid = sqlite3_column_int64(passSt.s, 1);
            if (f < best) {
                best = f;
                first = rowid;
            }
            if (f == best)
                last = rowid;
            if (best == 0) {
                whole = false;
                break;
            }
        }
        passSt.reset();
        if (best == 4)
            return;
        Stmt& st = *rowsSt[size_t(best)];
        st.bind(1, first);
        st.bind(2, whole ? last : LLONG_MAX);
        st.bind(3, p);
        st.bind(4, (long long)business::kPickerRows);
        while (st.step())
            sink += st.readRow();
        st.reset();
    };
    auto daoPartial = [&](const QString& typed) {
        const business::PartialMatches m = business::FindPartial(*db, typed);
        if (m.rows)
            for (int n = 0; n < business::kPickerRows && !m.rows->Eof(); ++n, m.rows->MoveNext())
                sink += readAll(*m.rows);
    };

    // (b) Nothing matches: every field of every row is looked at.
    const char* const nobody = "欧阳无名氏";
    rows.push_back(compare("(b) name matching nothing", 5, 300, 0,
                           [&](int) { daoPartial(QString::fromUtf8(nobody)); },
                           [&](int) { plainPartial(pattern(nobody)); }));
    {
        // For comparison: one scan per field, as four statements would do.
        std::vector<std::unique_ptr<Stmt>> scans;
        for (const char* f : business::kPartialFields)
            scans.push_back(std::make_unique<Stmt>(
                raw, QStringLiteral(R"(SELECT * FROM "用户资料" WHERE %1 LIKE ? ESCAPE '\')")
                         .arg(dao::QuoteIdent(QString::fromUtf8(f)))));
        QElapsedTimer t;
        double best = 1e300;
        for (int round = 0; round < 3; ++round) {
            t.restart();
            for (auto& s : scans) {
                s->bind(1, pattern(nobody));
                while (s->step())
                    sink += s->readRow();
                s->reset();
            }
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
        std::printf("(b) for comparison, plain SQLite with four scans, one per field: %.1f ms\n", best);
    }

    // (c) A piece of a phone number, and a piece of a name (the whole table
    // is passed, since no phone holds it).
    rows.push_back(compare("(c) part of a phone, 100 rows", 20, 0, 0,
                           [&](int i) {
                               daoPartial(QString::fromStdString(phones[at(i)].substr(3, 4)));
                           },
                           [&](int i) { plainPartial("%" + phones[at(i)].substr(3, 4) + "%"); }));
    rows.push_back(compare("(c) part of a name, 100 rows", 5, 0, 0,
                           [&](int) { daoPartial(QStringLiteral("建国")); },
                           [&](int) { plainPartial(pattern("建国")); }));

    // (d) The next serial, once per run.
    {
        Stmt highest(raw, QStringLiteral(R"(SELECT max(CAST("流水号" AS INTEGER)) FROM "用户资料"
                                            WHERE "流水号" <> '' AND "流水号" NOT GLOB '*[^0-9]*')"));
        rows.push_back(compare("(d) highest serial", 5, 0, 0,
                               [&](int) { sink += (long long)ModDatabase::HighestSerial(*db); },
                               [&](int) {
                                   if (highest.step())
                                       sink += sqlite3_column_int64(highest.s, 0);
                                   highest.reset();
                               }));
    }

    sqlite3_close(raw);
    db->Close();
    ws.Close();

    std::printf("\n%s %6s %10s %10s %7s\n", padded("work", 32).c_str(), "ops", "ours ms", "SQLite ms", "ratio");
    bool ok = true;
    for (const Row& r : rows) {
        const double ratio = r.daoMs / r.plainMs;
        std::string note;
        if (r.targetMs > 0 && r.daoMs > r.targetMs)
            note += "  (target " + std::to_string(int(r.targetMs)) + " ms)";
        if (r.targetRatio > 0 && ratio > r.targetRatio)
            note += "  (target ratio 1.5)";
        ok = ok && note.empty();
        std::printf("%s %6d %10.2f %10.2f %7.2f%s\n", padded(r.name, 32).c_str(), r.reps, r.daoMs, r.plainMs, ratio,
                    note.c_str());
    }
    std::printf("\n%s\n", ok ? "all targets met" : "some targets missed");
    return sink == 42 ? 3 : 0;
}
