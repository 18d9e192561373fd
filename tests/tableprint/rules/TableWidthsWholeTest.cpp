// Widths that never lose a number, read back from the renderer's PDF: a first
// printout fits what comes after its first pages, stored widths hold a later,
// larger printout's numbers and totals, the totals row's 合计 fits its
// column, and a one-column printout keeps its title to the margin.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/common/VbConv.h"
#include "platform/printer/PdfWords.h"
#include "support/TestEnv.h"
#include "tableprint/RsPrinter.h"
#include "tableprint/TableWidths.h"

using namespace tableprint;

namespace {

using Words = std::vector<pdfwords::Word>;

struct Ledger {
    dao::Workspace ws;
    dao::DatabasePtr db;
    QString path;
    explicit Ledger(const QString& columns)
    {
        path = testenv::NewFolder(QStringLiteral("whole")) + QStringLiteral("/t.Dat");
        db = dao::CreateDatabase(ws, path, QStringLiteral("k"));
        db->Execute(QStringLiteral("CREATE TABLE 账目 (%1)").arg(columns));
    }
    void Add(const QString& sql)
    {
        dao::Transaction t(ws);
        db->Execute(sql);
        t.Commit();
    }
};

// Prints 账目 through the renderer; the words of every page.
std::vector<Words> Render(const Ledger& ledger, const QString& title, QStringList settings, const QString& pdf,
                          const QStringList& pages = {QStringLiteral("--all")})
{
    QStringList args{"--db", ledger.path, "--table", "账目", "--title", title, "--out", pdf, "--password", "k"};
    for (const QString& s : settings)
        args << QStringLiteral("--set") << QStringLiteral("RecordPrint/") + s;
    args << pages;
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tunvex-tableprint"), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<Words> read;
    for (int page = 1; page <= pdfwords::Pages(pdf); ++page)
        read.push_back(pdfwords::Read(pdf, page));
    return read;
}

const pdfwords::Word* Find(const Words& words, const QString& text)
{
    for (const auto& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

bool Anywhere(const std::vector<Words>& pages, const QString& text)
{
    for (const Words& words : pages)
        if (Find(words, text))
            return true;
    return false;
}

// Words made of "#" alone: a number its column could not hold.
int Marks(const std::vector<Words>& pages)
{
    int n = 0;
    for (const Words& words : pages)
        for (const auto& w : words)
            n += !w.text.isEmpty() && w.text.count(QLatin1Char('#')) == w.text.size();
    return n;
}

QString Joined(const Words& words)
{
    QStringList s;
    for (const auto& w : words)
        s << w.text;
    return s.join(QLatin1Char('|'));
}

}  // namespace

// 150 records: amounts under 100 and no time for the first 100, then an
// amount of 12345.67 and a time; the first printout of the title holds them
// and the total whole.
TEST(TableWidthsWhole, AFirstPrintoutFitsWhatFollowsItsFirstPages)
{
    Ledger ledger(QStringLiteral("名称 TEXT(20), 时间 TEXT(30), 金额 DOUBLE"));
    ledger.Add(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                              "INSERT INTO 账目 SELECT '户' || i, CASE i WHEN 130 THEN '2024-01-01 10:30:00' END, "
                              "CASE i WHEN 120 THEN 12345.67 ELSE (i % 99) + 0.5 END FROM n"));
    double total = 0;
    for (int i = 1; i <= 150; ++i)
        total += PrintedNumber(i == 120 ? 12345.67 : (i % 99) + 0.5);
    QTemporaryDir dir;
    const auto pages = Render(ledger, QStringLiteral("账目一览"), {QStringLiteral("cekWrap=0")},
                              dir.filePath(QStringLiteral("first.pdf")));
    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(Anywhere(pages, QStringLiteral("12345.67")));
    EXPECT_TRUE(Anywhere(pages, vb::CStr(total))) << "the total " << vb::CStr(total).toStdString();
    bool time = false;
    for (const Words& words : pages) {
        const auto* day = Find(words, QStringLiteral("2024-01-01"));
        const auto* hour = Find(words, QStringLiteral("10:30:00"));
        time = time || (day && hour && std::fabs(day->y0 - hour->y0) < 0.5 && hour->x0 > day->x1);
    }
    EXPECT_TRUE(time) << "the text whole, on one line";
    EXPECT_EQ(Marks(pages), 0);
}

// Widths stored by a printout of 3 records (the widths its first printout
// measured), then 4,000 records under the same title: the last page's
// amounts and the total print whole; a name longer than its stored column is
// still cut.
TEST(TableWidthsWhole, StoredWidthsHoldALargerPrintoutsNumbers)
{
    Ledger ledger(QStringLiteral("名称 TEXT(20), 数量 INTEGER, 金额 DOUBLE"));
    ledger.Add(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                              "INSERT INTO 账目 SELECT '户' || i, i % 7, i * 25.37 FROM n"));
    double total = 0;
    long count = 0;
    for (int i = 1; i <= 4000; ++i) {
        total += PrintedNumber(i * 25.37);
        count += i % 7;
    }
    // 3 records of 户1..户3, 1..3 and 25.37..76.11 (total 152.22), measured
    // at 10 points.
    const QString stored = QStringLiteral("530,530,730");
    QTemporaryDir dir;
    const auto pages = Render(ledger, QStringLiteral("账目一览"),
                              {QStringLiteral("cekWrap=0"), QStringLiteral("账目一览_sColWidStr=") + stored},
                              dir.filePath(QStringLiteral("stored.pdf")), {QStringLiteral("--page"), "9999"});
    ASSERT_EQ(pages.size(), 1u);
    const Words& last = pages[0];
    EXPECT_TRUE(Find(last, QStringLiteral("101480"))) << Joined(last).toStdString();
    EXPECT_TRUE(Find(last, vb::CStr(total))) << "the total " << vb::CStr(total).toStdString();
    EXPECT_TRUE(Find(last, QString::number(count))) << "the count's total";
    EXPECT_EQ(Marks(pages), 0) << Joined(last).toStdString();
    EXPECT_FALSE(Find(last, QStringLiteral("户4000"))) << "a text is cut at its stored width";
}

// Every printed column totalled, the first sized from its one-character
// heading: "合计" stands whole in it, clear of the next column's total; a
// one-column table likewise.
TEST(TableWidthsWhole, TheTotalsLabelFitsItsColumn)
{
    Ledger ledger(QStringLiteral("数 INTEGER, 额 DOUBLE"));
    ledger.Add(QStringLiteral("INSERT INTO 账目 VALUES (1, 1), (2, 1), (3, 1)"));
    struct Case {
        const char* what;
        QString checks;
    } cases[] = {
        {"two columns", QStringLiteral("1,1")},
        {"one column", QStringLiteral("1,0")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pages = Render(ledger, QStringLiteral("数额"),
                                  {QStringLiteral("数额_Check=") + c.checks, QStringLiteral("数额_ColAlignStr=0,0")},
                                  dir.filePath(c.checks + QStringLiteral(".pdf")));
        ASSERT_EQ(pages.size(), 1u);
        const Words& words = pages[0];
        const auto* label = Find(words, QStringLiteral("合计"));
        const auto* six = Find(words, QStringLiteral("6"));
        ASSERT_TRUE(label && six) << Joined(words).toStdString();
        if (c.checks == QStringLiteral("1,1")) {
            // 额's total, 3, on the line of 数's.
            const pdfwords::Word* three = nullptr;
            for (const auto& w : words)
                if (w.text == QStringLiteral("3") && std::fabs(w.y0 - six->y0) < 0.5)
                    three = &w;
            ASSERT_TRUE(three) << Joined(words).toStdString();
            EXPECT_LT(label->x1, three->x0) << "clear of the next column";
        }
    }
}

// A one-column table narrower than its title: the title starts at the
// table's left margin, where the text under it starts, not at the paper's
// edge.
TEST(TableWidthsWhole, AOneColumnPrintoutKeepsItsTitleToTheMargin)
{
    Ledger ledger(QStringLiteral("数 INTEGER"));
    ledger.Add(QStringLiteral("INSERT INTO 账目 VALUES (1), (2)"));
    QTemporaryDir dir;
    const QString title = QStringLiteral("有线电视用户收费明细表");
    const auto pages = Render(ledger, title, {}, dir.filePath(QStringLiteral("one.pdf")));
    ASSERT_EQ(pages.size(), 1u);
    const auto* drawn = Find(pages[0], title);
    ASSERT_TRUE(drawn) << Joined(pages[0]).toStdString();
    const pdfwords::Word* under = nullptr;
    for (const auto& w : pages[0])
        if (w.text.startsWith(QStringLiteral("打印时间")))
            under = &w;
    ASSERT_TRUE(under);
    EXPECT_GT(under->x0, 5);
    EXPECT_GE(drawn->x0, under->x0 - 0.5) << "the title at " << drawn->x0;
}

// The length of a number's cell text, told without making it, is the
// length of the text wherever it is told: amounts, fractions of every scale,
// the largest and smallest, a Single's seven digits.
TEST(TableWidthsWhole, ANumbersPrintedLengthIsItsTextsLength)
{
    std::vector<std::pair<QVariant, int>> values = {
        {0.0, dao::dbDouble},         {0.5, dao::dbDouble},      {-0.5, dao::dbDouble},
        {12345.67, dao::dbDouble},    {1e-4, dao::dbDouble},     {1e-5, dao::dbDouble},
        {0.1 + 0.2, dao::dbDouble},   {1e14 + 0.5, dao::dbDouble}, {99999999999.9999, dao::dbDouble},
        {1e15, dao::dbDouble},        {320.1f, dao::dbSingle},   {100000.25f, dao::dbSingle},
        {1e7f, dao::dbSingle},        {1234567.f, dao::dbSingle}, {9999999.f, dao::dbSingle},
        {-42, dao::dbLong},           {qlonglong(-1e12), dao::dbLong}, {9.995, dao::dbCurrency},
        {-0.001, dao::dbCurrency},    {32767, dao::dbInteger},
    };
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, int(random() % 20) - 8);
        const double x = (double(random() % 2000001) - 1000000) * scale;
        values.push_back({x, dao::dbDouble});
        values.push_back({std::nearbyint(x * 100) / 100, dao::dbDouble});
        values.push_back({float(x), dao::dbSingle});
    }
    int told = 0;
    for (const auto& [value, type] : values) {
        const int length = PrintedLength(value, type);
        if (length < 0)
            continue;
        ++told;
        EXPECT_EQ(length, CellText(value, type).size()) << CellText(value, type).toStdString();
    }
    EXPECT_GT(told, 10000) << "most amounts are told without their text";
}
