// tunvex-bench-gendb PATH [SUBSCRIBERS [CHARGES]]
//
// Writes a database the size of a large office: 200,000 subscribers with their
// TV records, 2,000,000 charges over ten years, 50 districts, 20 areas and 10
// fee levels. The file is made by CreateEmptyDatabase (so it has exactly the
// program's schema and key) and filled through the engine's own API in large
// transactions, which takes seconds rather than the hours row-by-row recordset
// work would. The data is the same on every run (fixed seed).
#include "CommandLine.h"
#include "platform/dao/Dao.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Subscribers draw a district and take area = district % kAreas, so each area gathers several
// districts: with 50 districts over 20 areas, indices 0, 20 and 40 share area 0, areas 0 to 9 get
// three districts and areas 10 to 19 get two.
constexpr int kAreas = 20;
constexpr int kDistricts = 50;
constexpr int kLevels = 10;
// Charges pick an operator with pick(6), which reaches every entry only while the array holds
// exactly six names.
const char* const kOperators[] = {"管理员", "张丽", "王芳", "李强", "赵敏", "陈静"};

// One prepared statement, reused row after row. A failed prepare or step prints SQLite's message
// and ends the process with status 1.
struct Stmt {
    sqlite3* db;
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* d, const char* sql) : db(d)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare failed: %s\n%s\n", sqlite3_errmsg(db), sql);
            std::exit(1);
        }
    }
    ~Stmt() { sqlite3_finalize(s); }
    // Each binder returns *this, so a row's columns chain into one expression ending in run().
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as "片区" + num(...) may be
    // destroyed before the step.
    Stmt& text(int i, const std::string& v)
    {
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& integer(int i, long long v)
    {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    Stmt& real(int i, double v)
    {
        sqlite3_bind_double(s, i, v);
        return *this;
    }
    Stmt& null(int i)
    {
        sqlite3_bind_null(s, i);
        return *this;
    }
    // A row counts as written only when the step returns SQLITE_DONE. Reset and clear_bindings
    // then leave every parameter NULL for the next row, not the previous row's values.
    void run()
    {
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

// Left-pads with zeros up to width and leaves longer values whole: num(7, 3) gives "007", while
// num(1234, 3) gives "1234".
std::string num(long long v, int width)
{
    std::string s = std::to_string(v);
    if (int(s.size()) < width)
        s.insert(0, size_t(width - int(s.size())), '0');
    return s;
}

std::string iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

struct Subscriber {
    std::string serial;
    std::string number;
    int area;
    int district;
    int level;
    QDate opened;
};

constexpr const char* kUsage =
    "usage: tunvex-bench-gendb PATH [SUBSCRIBERS [CHARGES]]\n"
    "Writes a large office's database at PATH (200000 subscribers and 2000000 charges unless\n"
    "told); never overwrites a file.\n";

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
    const int subscribers = args.size() > 2 ? args.at(2).toInt() : 200000;
    const long long charges = args.size() > 3 ? args.at(3).toLongLong() : 2000000;
    // An existing path is refused before CreateEmptyDatabase runs, so no file already present is
    // ever overwritten.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "tunvex-bench-gendb: %s already exists\n", qPrintable(path));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    CreateEmptyDatabase(path, DbPassword());

    dao::Workspace ws;
    dao::DatabasePtr database = ws.OpenDatabase(path, DbPassword());
    auto* db = static_cast<sqlite3*>(database->Handle());
    // A negative cache_size counts KiB: -262144 KiB is 256 MiB of page cache, and it applies to
    // this connection only.
    exec(db, "PRAGMA cache_size = -262144");   // 256 MB while filling

    // With a fixed seed and the same counts, every draw below comes out in the same order, so the
    // file's content repeats from run to run.
    std::mt19937_64 rng(20240601);
    // Returns 0 … n-1 by taking the 64-bit draw modulo n.
    auto pick = [&](int n) { return int(rng() % uint64_t(n)); };

    const QDate end = QDate(2024, 6, 30);
    const QDate start = end.addYears(-10);
    // From 2014-06-30 to 2024-06-30 this is 3650 days plus the leap days of 2016, 2020 and 2024,
    // so 3653.
    const int days = int(start.daysTo(end));

    // The lookup tables and all subscribers go into this one transaction, which is committed after
    // the counters are set.
    exec(db, "BEGIN");
    {
        Stmt area(db, R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用","单位","说明") VALUES (?,?,?,?,?))");
        for (int i = 1; i <= kAreas; ++i)
            area.text(1, num(i, 2)).text(2, "片区" + num(i, 2)).real(3, 100 + 10 * i).text(4, "广电站").null(5).run();
        Stmt district(db, R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号","责任人") VALUES (?,?,?,?))");
        for (int i = 1; i <= kDistricts; ++i)
            district.text(1, "A" + num(i, 3)).text(2, "小区" + num(i, 3)).integer(3, 0).text(4, "负责人").run();
        Stmt level(db, R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费",
                          "优惠额计算方式","滞纳金计算方式","说明") VALUES (?,?,?,?,?,?,?,?,?))");
        for (int i = 1; i <= kLevels; ++i)
            level.text(1, num(i, 2)).text(2, "级别" + num(i, 2)).real(3, 300).real(4, 10 + i).real(5, 150)
                .real(6, 5).text(7, "J*0.05").text(8, "Q*0.003*D").text(9, "").run();
    }

    // Subscribers, their TV records and their card counters.
    std::vector<Subscriber> subs;
    subs.reserve(size_t(subscribers));
    std::vector<int> districtNext(kDistricts, 1);
    const char* const surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭"};
    const char* const given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀英", "华", "建国"};
    const char* const roads[] = {"幸福路", "人民路", "解放路", "建设路", "和平街", "新华路", "中山路", "光明街"};
    {
        Stmt sub(db, R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","原用户名","身份证号",
                        "用户地址","区域名称","开户日期","小区名称") VALUES (?,?,?,?,?,?,?,?,?,?))");
        Stmt tv(db, R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期","缴费月数",
                       "操作时间","业务类型","报停状态","暂挂费用","施工单号","备注") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?))");
        Stmt card(db, R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES (?,?,?))");
        for (int i = 1; i <= subscribers; ++i) {
            Subscriber s;
            // Serials are the loop index padded to six digits, "000001" upward.
            s.serial = num(i, 6);
            s.district = pick(kDistricts);
            s.area = s.district % kAreas;
            s.level = pick(kLevels);
            // The district part is the district index + 1 on three digits, and the running part is
            // that district's next counter on four digits. For example, the third subscriber drawn
            // into district index 4 gets "A0050003".
            s.number = "A" + num(s.district + 1, 3) + num(districtNext[size_t(s.district)]++, 4);
            s.opened = start.addDays(pick(days));
            // A surname, one given character, and on about half the draws a second given
            // character.
            const std::string name = std::string(surnames[pick(16)]) + given[pick(20)] + (pick(2) ? given[pick(20)] : "");
            sub.text(1, s.serial).text(2, s.number).text(3, name).text(4, "0" + num(20000000 + pick(80000000), 8))
                .null(5).text(6, "4101" + num(pick(1000000000), 14))
                .text(7, std::string(roads[pick(8)]) + std::to_string(1 + pick(400)) + "号" + std::to_string(1 + pick(30)) + "栋")
                .text(8, "片区" + num(s.area + 1, 2)).text(9, iso(s.opened)).text(10, "小区" + num(s.district + 1, 3)).run();
            // The payment day is drawn from daysTo(end) + 1 choices, so it falls between opening
            // and end inclusive. The end date lies 1 to 12 months later and may pass end.
            const QDate paid = s.opened.addDays(pick(int(s.opened.daysTo(end)) + 1));
            const int months = 1 + pick(12);
            // About one record in 50 gets 1 in the tenth column. The work order number is i, so
            // the records carry 1 … subscribers.
            tv.text(1, s.serial).text(2, "级别" + num(s.level + 1, 2)).integer(3, 1 + pick(3)).integer(4, 1)
                .text(5, iso(paid)).text(6, iso(paid.addMonths(months))).integer(7, months).text(8, iso(paid))
                .text(9, "缴费").integer(10, pick(50) == 0 ? 1 : 0).real(11, 0).text(12, std::to_string(i)).null(13).run();
            card.text(1, s.serial).integer(2, pick(6)).integer(3, pick(16)).run();
            subs.push_back(std::move(s));
        }
        // districtNext now holds one past the last number handed out in each district, or 1 for a
        // district that drew nobody.
        Stmt maxNo(db, R"(UPDATE "小区代码" SET "最大编号" = ? WHERE "小区代码" = ?)");
        for (int d = 0; d < kDistricts; ++d)
            maxNo.integer(1, districtNext[size_t(d)]).text(2, "A" + num(d + 1, 3)).run();
        // The work-order counter stands after the last number given, as in
        // an office that has been handing them out.
        Stmt counter(db, R"(UPDATE "System" SET "ShiGongDan" = ?)");
        // The counter is set to subscribers + 1, one past the highest work order number written on
        // the records.
        counter.integer(1, subscribers + 1).run();
    }
    exec(db, "COMMIT");
    std::printf("subscribers: %d in %.1f s\n", subscribers, timer.elapsed() / 1000.0);

    // Charges arrive in date order over ten years, each for a subscriber who
    // had opened by then, so a subscriber's charges are spread over the file
    // as they are in a real office.
    struct Charge {
        int day;
        int sub;
    };
    std::vector<Charge> list;
    list.reserve(size_t(charges));
    // Each charge's day runs from the subscriber's opening offset to the last day inclusive, since
    // pick(days - from + 1) yields 0 … days - from.
    for (long long i = 0; i < charges; ++i) {
        const int s = pick(subscribers);
        const int from = int(start.daysTo(subs[size_t(s)].opened));
        list.push_back({from + pick(days - from + 1), s});
    }
    // Only the day orders the rows. std::sort is not stable, so charges within one day keep no
    // particular order.
    std::sort(list.begin(), list.end(), [](const Charge& a, const Charge& b) { return a.day < b.day; });

    {
        Stmt charge(db, R"(INSERT INTO "收费资料" ("用户编号","用户区域","用户级别","业务类型","服务项目","初装费","维护费",
                           "增机费","付终端费","建设费","业务费","滞纳金","应收合计","优惠金额","实缴合计","收费日期","服务期限",
                           "操作员","备注") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))");
        exec(db, "BEGIN");
        long long n = 0;
        for (const Charge& c : list) {
            const Subscriber& s = subs[size_t(c.sub)];
            const QDate day = start.addDays(c.day);
            const int months = 1 + pick(12);
            // This matches the level table's fee of 10 + i, where i = level + 1. For example,
            // level index 2 paying 5 months gives 13 × 5 = 65.
            const double fee = (11 + s.level) * months;
            // One charge in ten carries a late fee of 2.5, which is added to both totals.
            const double late = pick(10) == 0 ? 2.5 : 0;
            // One charge in twenty is an opening, with 300 in the sixth column and a different
            // business type.
            const bool open = pick(20) == 0;
            charge.text(1, s.number).text(2, "片区" + num(s.area + 1, 2)).text(3, "级别" + num(s.level + 1, 2))
                .text(4, open ? "电视开户" : "电视缴费").text(5, "01").real(6, open ? 300 : 0).real(7, fee).real(8, 0)
                .real(9, 0).real(10, 0).real(11, 0).real(12, late).real(13, fee + late).real(14, 0).real(15, fee + late)
                .text(16, iso(day)).text(17, iso(day) + "至" + iso(day.addMonths(months)))
                .text(18, kOperators[pick(6)]);
            if (pick(50) == 0)
                charge.text(19, "记入暂挂费用的系统自动记录");
            else
                charge.null(19);
            charge.run();
            // The rows are split into transactions of 200,000, each reported as it commits. fflush
            // makes each progress line appear at once even when stdout is piped.
            if (++n % 200000 == 0) {
                exec(db, "COMMIT");
                exec(db, "BEGIN");
                std::printf("charges: %lld\n", n);
                std::fflush(stdout);
            }
        }
        exec(db, "COMMIT");
    }
    // The file size is read only after both the database and the workspace are closed.
    database->Close();
    ws.Close();
    std::printf("done: %lld charges, %.1f s, %.0f MB\n", charges, timer.elapsed() / 1000.0,
                QFileInfo(path).size() / 1048576.0);
    return 0;
}
