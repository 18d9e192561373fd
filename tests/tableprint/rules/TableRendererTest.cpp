// The renderer program: what it refuses, that it only reads, and the pages it
// prints of a table with the stored settings.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/printer/PdfWords.h"
#include "TableFixture.h"

using tablefix::Table;

namespace {

// The renderer is looked for in the test executable's own folder, so it has to be built beside the
// tests; RefusesWhatItCannotPrint asserts it exists before running any case.
QString Renderer() { return QCoreApplication::applicationDirPath() + QStringLiteral("/tunvex-tableprint"); }

// Returns the renderer's exit code, or -1 when it has not finished within 60 seconds or ended
// other than normally, so a hang or crash never matches an expected 0, 1 or 2. Standard error is
// handed back only when a string is given.
int RunRenderer(const QStringList& args, QString* errors = nullptr)
{
    QProcess p;
    p.start(Renderer(), args);
    // waitForFinished also gives false when the process could not be started, so a renderer that
    // does not start yields -1 as well.
    if (!p.waitForFinished(60000))
        return -1;
    // Standard error is read only after the process has finished, so it holds everything the
    // renderer wrote.
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

TEST(TableRenderer, RefusesWhatItCannotPrint)
{
    ASSERT_TRUE(QFile::exists(Renderer()));
    Table t(Table::Numbered(3));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("t.pdf"));
    // base holds every argument except the source of the rows; most cases add the part that makes
    // the run fail.
    const QStringList base{"--db", t.path, "--title", "明细", "--out", out, "--password", "k"};
    struct Case {
        const char* name;
        QStringList args;
        int exit;
    };
    // The cases show two exit codes: 2 for arguments the renderer rejects before it opens
    // anything, and 1 for failures met while opening the file or running the table or statement.
    const Case cases[] = {
        {"no arguments", {}, 2},
        {"neither table nor select", base, 2},
        {"both table and select", base + QStringList{"--table", "明细", "--select", "SELECT 1"}, 2},
        {"a page that is no number", base + QStringList{"--table", "明细", "--page", "x"}, 2},
        {"a setting of another section", base + QStringList{"--table", "明细", "--set", "Print/a=1"}, 2},
        {"an unknown argument", base + QStringList{"--table", "明细", "--zoom", "2"}, 2},
        {"a missing file", QStringList{"--db", dir.filePath("none.Dat"), "--title", "x", "--out", out, "--table",
                                       "明细", "--password", "k"}, 1},
        {"a wrong password", QStringList{"--db", t.path, "--title", "x", "--out", out, "--table", "明细",
                                         "--password", "wrong"}, 1},
        {"a table that is not there", base + QStringList{"--table", "没有"}, 1},
        {"a statement that writes", base + QStringList{"--select", "DELETE FROM 明细"}, 1},
        {"two statements", base + QStringList{"--select", "SELECT * FROM 明细; DELETE FROM 明细"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString errors;
        // Each refusal must give its reason on standard error and leave no file at out; out is
        // shared by every case, so the existence check after each one also covers the cases before
        // it.
        EXPECT_EQ(RunRenderer(c.args, &errors), c.exit);
        EXPECT_FALSE(errors.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
    // After every case has run, the three records must still be there, so neither DELETE took
    // effect. MoveLast comes first because a DAO RecordCount counts only the records visited so
    // far.
    auto rs = t.Open(dao::dbOpenSnapshot);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 3) << "nothing was deleted";
}

TEST(TableRenderer, PrintsEveryPageFromTheOneAskedWithTheTextsOfThePanel)
{
    // 90 records at the 41 rows of the panel's first opening: 3 pages.
    Table t(Table::Numbered(90));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("t.pdf"));
    QString errors;
    // --all prints every page: 90 records at 41 rows a page make 41, 41 and 8 rows, hence the 3
    // pages. The texts are read from page 3.
    ASSERT_EQ(RunRenderer({"--db", t.path, "--table", "明细", "--title", "收费明细", "--all", "--out", out, "--password",
                   "k"},
                  &errors),
              0)
        << errors.toStdString();
    EXPECT_EQ(pdfwords::Pages(out), 3);
    const auto words = pdfwords::Read(out, 3);
    QStringList texts;
    for (const auto& w : words)
        texts << w.text;
    // The date line shows the day of the run, so the expected text is built from today's date in
    // yyyy-MM-dd form.
    for (const QString& expected :
         {QStringLiteral("收费明细"), QStringLiteral("共3页;第3页"), QStringLiteral("制表:"), QStringLiteral("说明"),
          QStringLiteral("打印时间:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();

    // A page past the end prints the last page.
    const QString last = dir.filePath(QStringLiteral("last.pdf"));
    // The statement keeps the 41 records with 数量 up to 41, which the counter shows as two pages.
    // Asking for page 7, past the end, must give a file with that one last page.
    ASSERT_EQ(RunRenderer({"--db", t.path, "--select", "SELECT * FROM 明细 WHERE 数量 <= 41", "--title", "收费明细", "--page",
                   "7", "--out", last, "--password", "k"}),
              0);
    EXPECT_EQ(pdfwords::Pages(last), 1);
    // counter becomes true once any word on the page is the counter of page 2 of 2.
    bool counter = false;
    for (const auto& w : pdfwords::Read(last, 1))
        counter = counter || w.text == QStringLiteral("共2页;第2页");
    EXPECT_TRUE(counter);
}

// The printout's text read back whole is the text printed: the title, the
// headings and the cells full of ideographs whose glyphs the CJK radicals
// share, and not one radical or compatibility ideograph among them.
TEST(TableRenderer, ThePrintoutReadsAsTheCharactersPrinted)
{
    // These names are checked in the text read back, together with the title and the aliased
    // headings of the select below.
    const QStringList names = {"用户金日月", "黄龙路门牌", "长车页马鸟", "角见鱼龙门"};
    std::vector<tablefix::Row> rows;
    for (int i = 0; i < names.size(); ++i)
        rows.push_back({names[i], i + 1, 10.5 * (i + 1), 1.5f, 0.25, i + 1});
    Table t(rows);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("t.pdf"));
    QString errors;
    ASSERT_EQ(RunRenderer({"--db", t.path, "--select", "SELECT 名称 AS 用户名称, 金额 AS 用户金额 FROM 明细", "--title",
                           "用户收费明细", "--all", "--out", out, "--password", "k"},
                          &errors),
              0)
        << errors.toStdString();
    // An empty text means pdftotext read nothing, and without this stop every check below would
    // fail with no hint of why.
    const QString text = pdfwords::Text(out);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext reads " << out.toStdString();
    for (const QString& printed : names + QStringList{"用户收费明细", "用户名称", "用户金额", "制表:", "打印时间:"})
        EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " in " << text.toStdString();
    // Comparing as std::string makes gtest show whatever LookAlikes found.
    EXPECT_EQ(pdfwords::LookAlikes(text).toStdString(), "") << text.toStdString();
}

// The charge list's 打印全部 balances on paper: 应收额 less the discounts of
// the calculated 优惠额 (negative for every kind of charge) is 实缴合计,
// whether the first charge's discount is 0 or empty. 服务项目 "01" is a
// text and gets no total.
TEST(TableRenderer, TheTotalsOfACalculatedDiscountBalance)
{
    // Numbered(1) supplies the database file; the 收费 table is created in it beside 明细.
    Table t(Table::Numbered(1));
    t.db->Execute(QStringLiteral("CREATE TABLE 收费 (单号 TEXT(10), 业务类型 TEXT(20), 服务项目 TEXT(10), 应收合计 SINGLE, "
                                 "优惠金额 SINGLE, 实缴合计 SINGLE)"));
    // Worked totals: 应收额 500+341+300 = 1141; 优惠额 is 0 (or empty), -4 (电视开户 negated) and -6, giving
    // -10; 实缴合计 500+337+294 = 1131 = 1141-10.
    const QString select = QStringLiteral(
        "SELECT 单号, 服务项目, 应收合计 AS 应收额, CASE WHEN 业务类型 = '电视开户' THEN -优惠金额 ELSE 优惠金额 END "
        "AS 优惠额, 实缴合计 FROM 收费 ORDER BY 单号");
    QTemporaryDir dir;
    // A1's discount is tried once as 0 and once as NULL; both runs must print the same -10, so an
    // empty discount counts as nothing.
    for (const char* first : {"0", "NULL"}) {
        SCOPED_TRACE(first);
        // The table is emptied first, so the second run totals three rows and not six.
        t.db->Execute(QStringLiteral("DELETE FROM 收费"));
        t.db->Execute(QStringLiteral("INSERT INTO 收费 VALUES ('A1', '维护费', '01', 500, %1, 500), "
                                     "('A2', '电视开户', '01', 341, 4, 337), ('A3', '维护费', '01', 300, -6, 294)")
                          .arg(QString::fromLatin1(first)));
        const QString out = dir.filePath(QStringLiteral("charges.pdf"));
        QString errors;
        ASSERT_EQ(RunRenderer({"--db", t.path, "--select", select, "--title", "电视收费资料", "--out", out,
                               "--password", "k"},
                              &errors),
                  0)
            << errors.toStdString();
        QStringList texts;
        for (const auto& w : pdfwords::Read(out, 1))
            texts << w.text;
        for (const char* expected : {"合计", "1141", "-10", "1131"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in "
                                                                     << texts.join(QLatin1Char('|')).toStdString();
        // 服务项目 is '01' in all three rows; summed as numbers it would print 3, so a 3 on the page
        // means the text column was totalled.
        EXPECT_FALSE(texts.contains(QStringLiteral("3"))) << "服务项目 is totalled";
    }
}
