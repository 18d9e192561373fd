// The widths a title without stored widths starts with: every heading, value
// and total prints whole (read back from the renderer's PDF), a long remark
// is held to a quarter of A4, a stored width list is printed as stored (its
// texts cut).
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "platform/printer/PdfWords.h"
#include "support/TestEnv.h"
#include "tableprint/RsPrinter.h"
#include "tableprint/TableFacts.h"
#include "tableprint/TableSettings.h"
#include "tableprint/TableWidths.h"

using namespace tableprint;

namespace {

const QString kRemark = QStringLiteral("该户于二〇二七年二月迁入新址，原线路拆除，新线路由维护班负责敷设并登记在案。").repeated(4);

// A new office's list: names, phones, dates and times, numbers of every
// kind, a Yes/No and a remark.
struct Office {
    dao::Workspace ws;
    dao::DatabasePtr db;
    QString path;
    Office()
    {
        path = testenv::NewFolder(QStringLiteral("widths")) + QStringLiteral("/t.Dat");
        db = dao::CreateDatabase(ws, path, QStringLiteral("k"));
        db->Execute(QStringLiteral("CREATE TABLE 用户 (姓名 TEXT(20), 电话 TEXT(11), 开户日期 DATE, 登记时间 DATETIME, "
                                   "用量 SINGLE, 折扣 DOUBLE, 编号 LONG, 金额 CURRENCY, 在用 BOOLEAN, 备注 LONGTEXT)"));
        dao::Transaction t(ws);
        const auto add = [&](const QVariantList& row) {
            db->Execute(QStringLiteral("INSERT INTO 用户 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), row);
        };
        add({QStringLiteral("欧阳明月"), QStringLiteral("13912345678"), QStringLiteral("2027-02-14"),
             QStringLiteral("2027-02-14 08:30:00"), 320.1f, 15.5, 1001, 12345.67, true, QStringLiteral("迁址")});
        add({QStringLiteral("李四"), QStringLiteral("13800000000"), QStringLiteral("2027-12-31"),
             QStringLiteral("2027-12-31 23:59:59"), 15.5f, 0.25, 2, 0.5, false, kRemark});
        t.Commit();
    }
    dao::RecordsetPtr Open() { return db->OpenRecordset(QStringLiteral("SELECT * FROM 用户"), dao::dbOpenPaged); }
};

int Render(const QStringList& args, QString* errors)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tunvex-tableprint"), args);
    if (!p.waitForFinished(60000))
        return -1;
    *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The widths a first printout measures over the recordset's records.
QList<int> Measured(const dao::RecordsetPtr& rs, double points)
{
    RsPrinter M;
    M.SetRowSource(rs);
    return MeasuredWidths(M.ReadFacts(true), points);
}

QStringList Words(const QString& pdf)
{
    QStringList texts;
    for (const auto& w : pdfwords::Read(pdf, 1))
        texts << w.text;
    return texts;
}

}  // namespace

TEST(TableWidths, EveryValueOfATitleWithoutWidthsPrintsWhole)
{
    Office office;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("office.pdf"));
    QString errors;
    // Wrapping off: a value its column cannot hold is cut at the column's
    // edge, so what the text layer holds whole was drawn whole.
    ASSERT_EQ(Render({"--db", office.path, "--table", "用户", "--title", "用户一览", "--set", "RecordPrint/cekWrap=0",
                      "--out", pdf, "--password", "k"},
                     &errors),
              0)
        << errors.toStdString();
    const QStringList words = Words(pdf);
    ASSERT_FALSE(words.isEmpty());
    struct Case {
        const char* what;
        QString text;
    } cases[] = {
        {"a heading", QStringLiteral("姓名")},
        {"a long heading", QStringLiteral("登记时间")},
        {"the Yes/No heading", QStringLiteral("在用")},
        {"a name", QStringLiteral("欧阳明月")},
        {"a phone", QStringLiteral("13912345678")},
        {"a date", QStringLiteral("2027-02-14")},
        {"a time's date", QStringLiteral("2027-12-31")},
        {"a time", QStringLiteral("23:59:59")},
        {"a Single", QStringLiteral("320.1")},
        {"a Double", QStringLiteral("15.5")},
        {"a Long", QStringLiteral("1001")},
        {"a Currency", QStringLiteral("12345.67")},
        {"a Yes", QStringLiteral("√")},
        {"the Single's total", QStringLiteral("335.6")},
        {"the Currency's total", QStringLiteral("12346.17")},
        {"the Double's total", QStringLiteral("15.75")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(words.contains(c.text)) << c.what << ": " << c.text.toStdString() << " in "
                                            << words.join(QLatin1Char('|')).toStdString();
}

TEST(TableWidths, ColumnsFitTheirTextsAndARemarkIsHeldToAQuarterOfA4)
{
    Office office;
    dao::RecordsetPtr rs = office.Open();
    rs->Move(1);
    const QList<int> w = Measured(rs, 10);
    ASSERT_EQ(w.size(), 10);
    // 10 points: an ideograph 200 twips, a digit 100; the text 45 twips in
    // from each side.
    struct Case {
        const char* what;
        int field;
        int least, most;
    } cases[] = {
        {"four ideographs", 0, 4 * 200 + 90, 4 * 200 + 200},
        {"eleven digits", 1, 11 * 100 + 90, 11 * 100 + 200},
        {"a time, date and all", 3, 19 * 100 + 90, 19 * 100 + 200},
        {"a Yes/No: its heading", 8, 2 * 200 + 90, 2 * 200 + 200},
        {"the remark at the cap", 9, kWidestTextColumn, kWidestTextColumn},
    };
    for (const Case& c : cases) {
        EXPECT_GE(w[c.field], c.least) << c.what;
        EXPECT_LE(w[c.field], c.most) << c.what;
    }
    EXPECT_EQ(rs->AbsolutePosition(), 1) << "left on the record it stood on";
    // A larger print font, wider columns.
    EXPECT_GT(Measured(rs, 14)[0], w[0]);
}

TEST(TableWidths, ATitlesStoredWidthsAreKeptWithoutWalkingTheRecords)
{
    struct Case {
        const char* name;
        QString stored;   // null: none
        QString widths;
        int made;         // times the defaults were made
    } cases[] = {
        {"no stored list: the defaults as made", QString(), QStringLiteral("11,22,33,"), 1},
        {"a list too short: the defaults", QStringLiteral("5,6"), QStringLiteral("11,22,33"), 1},
        {"a list for every field: as stored", QStringLiteral("700,,9"), QStringLiteral("700,,9"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int made = 0;
        const SettingReader read = [&](const QString& key, const QString& defaultValue) {
            return key == QStringLiteral("T_sColWidStr") && !c.stored.isNull() ? c.stored : defaultValue;
        };
        const ColumnSettings s = ReadColumnSettings(read, QStringLiteral("T"), 3, [&] {
            ++made;
            return QStringLiteral("11,22,33,");
        });
        EXPECT_EQ(s.sColWidStr, c.widths);
        EXPECT_EQ(made, c.made);
    }

    // The renderer prints a stored list as stored: a column of 300 twips
    // cuts the name its measured width would have held.
    Office office;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stored.pdf"));
    QString errors;
    ASSERT_EQ(Render({"--db", office.path, "--table", "用户", "--title", "用户一览", "--set", "RecordPrint/cekWrap=1",
                      "--set", "RecordPrint/用户一览_sColWidStr=300,300,300,300,300,300,300,300,300,300", "--out", pdf,
                      "--password", "k"},
                     &errors),
              0)
        << errors.toStdString();
    const QStringList words = Words(pdf);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_FALSE(words.contains(QStringLiteral("欧阳明月"))) << words.join(QLatin1Char('|')).toStdString();
}

// A result of many records is measured over every record in one pass of the
// engine: a date's time and a number of the last record fit as the first
// record's do, and the total of every record.
TEST(TableWidths, AResultOfManyRecordsIsMeasuredOverEveryRecordInOnePass)
{
    Office office;
    office.db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                      "INSERT INTO 用户 (姓名, 开户日期, 登记时间, 金额, 编号) "
                                      "SELECT '户' || i, '2028-01-01', '2028-01-01 00:00:00', 1, i FROM n"));
    office.db->Execute(QStringLiteral("UPDATE 用户 SET 登记时间 = '2028-01-01 10:30:00', 编号 = 123456789 "
                                      "WHERE 姓名 = '户20000'"));
    long read = 0;
    office.db->CreateFunction(QStringLiteral("读过"), 1, [&](const QVariantList& a) -> QVariant {
        ++read;
        return a.value(0);
    });
    dao::RecordsetPtr rs =
        office.db->OpenRecordset(QStringLiteral("SELECT * FROM 用户 WHERE 读过(1) ORDER BY 编号"), dao::dbOpenPaged);
    // The result list counted its records before it was handed over.
    ASSERT_EQ(rs->RecordCount(), 20002);
    read = 0;
    RsPrinter M;
    M.SetRowSource(rs);
    const TableFacts facts = M.ReadFacts(true);
    EXPECT_EQ(read, 20002) << "every record, once";
    const QList<int> w = MeasuredWidths(facts, 10);
    ASSERT_EQ(w.size(), 10);
    // At 10 points a digit, a blank and a dash are 100 twips, the text 45
    // twips in from each side and 20 to spare on each.
    struct Case {
        const char* what;
        int field;
        int width;
    } cases[] = {
        {"dates alone", 2, 10 * 100 + 130},
        {"the one time of the last record", 3, 19 * 100 + 130},
        {"the Currency's total, 32346.17", 7, 8 * 100 + 130},
        {"the last record's Long, 123456789", 6, 9 * 100 + 130},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(w[c.field], c.width, 1) << c.what;
    // The pass's totals serve the totals row.
    M.HoldFacts(facts);
    EXPECT_TRUE(M.bCalcSUM);
    EXPECT_DOUBLE_EQ(M.Totals()[7], 32346.17);
}

// A paged result hands the pass its texts as their bytes, and only a text
// that may be the widest is made a string: of every two texts, in either
// order, the pass finds the widest and the widths that a walk reading every
// text as a string finds, in any script, past the plane or broken.
TEST(TableWidths, TheWidestTextFromItsBytesIsTheWidestOfItsCharacters)
{
    // As SQL: a text cut short in the middle of a character among them.
    const QStringList texts = {
        QStringLiteral("'abcdefghijkl'"),             // 12 bytes, 6 ems
        QStringLiteral("'欧阳明月'"),                  // 12 bytes, 4 ems
        QStringLiteral("'张三丰李四王五'"),            // 21 bytes, 7 ems
        QStringLiteral("'Zoë Ågren-Łukasz'"),         // two-byte letters
        QStringLiteral("'𠀀𠀁𠀂𠀃'"),                   // past the plane
        QStringLiteral("'a' || char(9) || 'b'"),       // a control character
        QStringLiteral("CAST(X'E4B8E4B8E4B8E4B8E4B8E4B8' AS TEXT)"),
        QStringLiteral("''"),
        QStringLiteral("NULL"),
    };
    tablefix::Table table({});
    table.db->Execute(QStringLiteral("CREATE TABLE 两个 (组 LONG, 序 LONG, 名称 TEXT(40))"));
    const int n = int(texts.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            table.db->Execute(QStringLiteral("INSERT INTO 两个 VALUES (%1, 1, %2), (%1, 2, %3)")
                                  .arg(i * n + j)
                                  .arg(texts[i], texts[j]));
    for (int g = 0; g < n * n; ++g) {
        SCOPED_TRACE((texts[g / n] + QStringLiteral(" then ") + texts[g % n]).toStdString());
        const QString sql = QStringLiteral("SELECT 名称 FROM 两个 WHERE 组 = %1 ORDER BY 序").arg(g);
        RsPrinter paged, walked;
        paged.SetRowSource(table.db->OpenRecordset(sql, dao::dbOpenPaged));
        walked.SetRowSource(table.db->OpenRecordset(sql, dao::dbOpenSnapshot));
        const TableFacts bytes = paged.ReadFacts(true);
        const TableFacts strings = walked.ReadFacts(true);
        ASSERT_FALSE(bytes.error);
        ASSERT_FALSE(strings.error);
        EXPECT_EQ(bytes.columns[0].widestText, strings.columns[0].widestText);
        EXPECT_EQ(MeasuredWidths(bytes, 10), MeasuredWidths(strings, 10));
    }
}
