// The list export as a person meets it: the numbers and names it decides, the
// spreadsheet and the CSV file it writes (read back as a spreadsheet would
// read them), the save dialog, and what a failure leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <functional>
#include <optional>
#include <unistd.h>
#include <sys/stat.h>

#include "XlsxReader.h"
#include "platform/Dialogs.h"
#include "platform/listexport/ListExport.h"
#include "platform/listexport/Writers.h"
#include "support/TestEnv.h"

// gtest looks up PrintTo for a value's type, so a failing QString comparison prints the quoted
// UTF-8 text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace platform::listexport;

const QString kHint = QStringLiteral("如有问题，请与程序供应商联系!");

// Gives an empty array when the file cannot be opened, so a missing file never equals any expected
// nonempty content.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT inside a void helper ends only this helper; the calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entries(const QString& folder)
{
    // Hidden entries are included and . and .. are left out, sorted by name. A leftover hidden
    // temporary therefore makes the list non-empty.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The Documents folder the desktop names, pointed into the test's own folders.
void setDocuments(const QString& folder)
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    writeFile(dirs, "XDG_DOCUMENTS_DIR=\"" + folder.toUtf8() + "\"\n");
}

// A folder nobody at this seat may write into; root is made nobody meanwhile.
class Unwritable {
public:
    // Mode 0555 takes write permission from everyone, but root ignores permission bits. Under root
    // the effective ids are therefore switched, after opening the test root to others so they can
    // still pass through it.
    explicit Unwritable(const QString& folder) : folder_(folder)
    {
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        if (::geteuid() == 0) {
            ::chmod(QFile::encodeName(testenv::Root()).constData(), 0755);
            // The group id is changed first, because once the effective user id is no longer 0 the
            // process may no longer change it. asNobody_ is true only when both calls succeed.
            asNobody_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
        }
    }
    ~Unwritable()
    {
        // The user id is restored before the group id, since setegid(0) needs the privilege back.
        // The folder mode is restored last so that it can be written and removed again.
        if (asNobody_) {
            [[maybe_unused]] int rc = ::seteuid(0);
            rc = ::setegid(0);
        }
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
    }
    // Copying is deleted so the ids and the mode are restored exactly once.
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

private:
    QString folder_;
    bool asNobody_ = false;
};

// The libraries' own temporary files go to a folder of this test.
class PrivateTemp {
public:
    // previous_ is declared before folder_, so it is initialised first and the old TMPDIR is
    // captured before the body overwrites it.
    PrivateTemp() : previous_(qgetenv("TMPDIR")), folder_(testenv::NewFolder(QStringLiteral("tmp")))
    {
        qputenv("TMPDIR", QFile::encodeName(folder_));
    }
    // An empty previous value is treated as unset, so a TMPDIR that was set but empty ends up
    // unset.
    ~PrivateTemp() { previous_.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", previous_); }
    QString Folder() const { return folder_; }

private:
    QByteArray previous_;
    QString folder_;
};

// ------------------------------------------------------------------ rules

TEST(ListExportRules, NumberCellTakesOnlyPlainNumbersAsAListShowsThem)
{
    // The accepted form is an optional minus, an integer part without leading zeros (a single 0 is
    // allowed), and an optional fraction with digits after the point, at most 15 significant
    // digits in all. Zeros right after the point are not significant, so 0.000123456789012345
    // still counts 15.
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"12", true, 12},
        {"-12.5", true, -12.5},
        {"0", true, 0},
        {"0.25", true, 0.25},
        {"320.10", true, 320.1},
        {"123456789012345", true, 123456789012345.0},   // 15 digits
        {"0.000123456789012345", true, 0.000123456789012345},  // leading zeros are not significant
        {"1234567890123456", false, 0},                 // 16 digits would change
        {"12.34567890123456", false, 0},
        {"00010005", false, 0},   // a subscriber number keeps its zeros
        {"01.5", false, 0},
        {"-012", false, 0},
        {"1e5", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"12.", false, 0},
        {".5", false, 0},
        {"+5", false, 0},
        {"-", false, 0},
        {"--1", false, 0},
        {"1,234", false, 0},
        {"", false, 0},
        {"１２", false, 0},        // full-width digits are text
        {"=1+1", false, 0},
        {"+86 138", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The value is preset to -99 so an untouched out-parameter would be noticed; it is only
        // checked when the text is accepted.
        double value = -99;
        EXPECT_EQ(NumberCell(QString::fromUtf8(c.text), &value), c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
    // A null out-parameter is allowed when only the yes/no answer is wanted.
    EXPECT_TRUE(NumberCell(QStringLiteral("7"), nullptr));
}

TEST(ListExportRules, NamesOfFilesAndSheetsAndFormats)
{
    const struct {
        const char* title;
        const char* file;
        const char* sheet;
    } names[] = {
        {"用户资料查询", "用户资料查询", "用户资料查询"},
        {"", "列表", "列表"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j", "a_b_c_d_e_f\"g<h>i|j"},
        {"收费[2024]", "收费[2024]", "收费_2024_"},
        {"行\t列\n", "行_列_", "行_列_"},
        {"'引号'", "'引号'", "_引号_"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.title);
        EXPECT_EQ(ProposedName(QString::fromUtf8(n.title)), QString::fromUtf8(n.file));
        EXPECT_EQ(SheetName(QString::fromUtf8(n.title)), QString::fromUtf8(n.sheet));
    }

    // Only the last suffix counts, in any case: .csv gives Csv, and anything else gives Xlsx,
    // including no suffix and a folder that merely ends in .csv.
    const struct {
        const char* path;
        Format format;
    } formats[] = {
        {"/a/list.csv", Format::Csv},     {"/a/list.CSV", Format::Csv},   {"/a/list.xlsx", Format::Xlsx},
        {"/a/list.XLSX", Format::Xlsx},   {"/a/list", Format::Xlsx},      {"/a/list.csv.xlsx", Format::Xlsx},
        {"/a/list.xlsx.csv", Format::Csv}, {"/a.csv/list", Format::Xlsx},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.path);
        EXPECT_EQ(FormatOf(QString::fromUtf8(f.path)), f.format);
    }
}

// ------------------------------------------------------------------ files

Table chargeTable()
{
    // The rows exercise each rule: codes with leading zeros, cells starting with + - = @, a name
    // with quotes and a comma, a line break inside a cell, and a subtotal row with empty cells. No
    // kinds are set, so the cells decide each column.
    Table t;
    t.heads = {QStringLiteral("用户编号"), QStringLiteral("用户名称"), QStringLiteral("电话"),
               QStringLiteral("实缴金额"), QStringLiteral("备注")};
    t.rows = {
        {QStringLiteral("00010005"), QStringLiteral("张建国"), QStringLiteral("+86 138"), QStringLiteral("320.10"),
         QStringLiteral("=1+1")},
        {QStringLiteral("00010006"), QStringLiteral("李\"小\"红, 二楼"), QStringLiteral("-"), QStringLiteral("-12.5"),
         QStringLiteral("第一行\n第二行")},
        {QStringLiteral("列表小计："), QString(), QString(), QStringLiteral("307.60"), QStringLiteral("@sum")},
    };
    return t;
}

TEST(ListExportFiles, TheSpreadsheetHoldsTheListAsShown)
{
    // PrivateTemp routes the libraries' temporary files into a folder of their own, so the last
    // check can require that folder to be empty.
    PrivateTemp temp;
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("收费.xlsx"));
    WriteTable(path, chargeTable(), Format::Xlsx, QStringLiteral("收费明细/2024"));

    const xlsxread::Book book = xlsxread::Read(path);
    ASSERT_TRUE(book.ok);
    // The '/' in the given sheet title is written as '_'.
    EXPECT_EQ(book.sheetName, QStringLiteral("收费明细_2024"));
    // Headings, bold.
    const QStringList heads = chargeTable().heads;
    for (int c = 0; c < heads.size(); ++c) {
        // QChar('A' + c) builds the column letter, which works only up to column Z; this table has
        // five columns.
        const xlsxread::Cell cell = book.cells.value(QChar('A' + c) + QStringLiteral("1"));
        EXPECT_EQ(cell.text, heads[c]);
        EXPECT_TRUE(cell.bold) << c;
        EXPECT_FALSE(cell.number) << c;
    }
    // Numbers as numbers, an amount column with two decimals in every row; everything else text.
    const struct {
        const char* ref;
        const char* text;
        bool number;
        const char* numFmt;
    } cells[] = {
        {"A2", "00010005", false, ""},  {"B2", "张建国", false, ""},  {"C2", "+86 138", false, ""},
        {"D2", "320.1", true, "0.00"},  {"E2", "=1+1", false, ""},   {"B3", "李\"小\"红, 二楼", false, ""},
        {"C3", "-", false, ""},         {"D3", "-12.5", true, "0.00"}, {"E3", "第一行\n第二行", false, ""},
        {"A4", "列表小计：", false, ""}, {"D4", "307.6", true, "0.00"}, {"E4", "@sum", false, ""},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.ref);
        const xlsxread::Cell cell = book.cells.value(QString::fromUtf8(c.ref));
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
        EXPECT_EQ(cell.number, c.number);
        EXPECT_FALSE(cell.formula);
        EXPECT_FALSE(cell.bold);
        if (c.number) {
            EXPECT_EQ(cell.numFmt, QString::fromUtf8(c.numFmt));
        }
    }
    // The subtotal row's empty cells stay empty.
    EXPECT_FALSE(book.cells.contains(QStringLiteral("B4")));
    EXPECT_FALSE(book.cells.contains(QStringLiteral("A5")));
    // Widths follow the texts: the Chinese name column is wider than the amount's minimum.
    EXPECT_GT(book.widths.value(2), book.widths.value(4) - 0.01);
    EXPECT_GE(book.widths.value(1), 8.0);
    // Nothing of the libraries' own left in the temporary folder.
    EXPECT_EQ(entries(temp.Folder()), QStringList());
}

TEST(ListExportFiles, TheCsvFileIsUtf8WithQuotingAndTheFormulaGuard)
{
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("收费.csv"));
    WriteTable(path, chargeTable(), Format::Csv, QStringLiteral("收费"));
    // The file starts with the UTF-8 byte order mark and ends each row with CRLF. A field holding
    // a quote, a comma or a line break is quoted, with inner quotes doubled and the LF kept. Cells
    // starting with + - = @ get a leading apostrophe, while a number such as -12.5 does not.
    // Numbers keep their text, so 320.10 is not shortened.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
                                + QStringLiteral("用户编号,用户名称,电话,实缴金额,备注\r\n"
                                                 "00010005,张建国,'+86 138,320.10,'=1+1\r\n"
                                                 "00010006,\"李\"\"小\"\"红, 二楼\",'-,-12.5,\"第一行\n第二行\"\r\n"
                                                 "列表小计：,,,307.60,'@sum\r\n")
                                      .toUtf8();
    EXPECT_EQ(bytesOf(path), expected);
}

// ------------------------------------------------------------------ the export

class ExportTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        // Each test gets fresh Documents and program folders, and the desktop's Documents folder
        // is pointed at docs.
        docs = testenv::NewFolder(QStringLiteral("docs"));
        program = testenv::NewFolder(QStringLiteral("app"));
        setDocuments(docs);
    }
    QString run(platform::ScriptedDialogs& dialogs, const QString& title = QStringLiteral("收费/统计"))
    {
        return ExportTable(nullptr, chargeTable(), kHint, program, title);
    }
    QString docs, program;
};

TEST_F(ExportTableTest, TheSaveDialogProposesTheDocumentsFolderAndCancelWritesNothing)
{
    platform::ScriptedDialogs dialogs({QStringLiteral("<cancel>")});
    EXPECT_EQ(run(dialogs), QString());
    ASSERT_EQ(dialogs.Requests().size(), 1);
    const platform::DialogRequest& r = dialogs.Requests()[0];
    EXPECT_EQ(r.kind, platform::DialogKind::SaveFile);
    EXPECT_EQ(r.title, QStringLiteral("导出到文件"));
    EXPECT_EQ(r.proposed, docs + QStringLiteral("/收费_统计.xlsx"));
    // The filter alternates a label and its pattern, separated by '|'; the xlsx pair comes first.
    EXPECT_EQ(r.filter, QStringLiteral("Excel 工作簿|*.xlsx|CSV 文件 (UTF-8)|*.csv"));
    EXPECT_EQ(entries(docs), QStringList());

    // Without a Documents folder the program folder is proposed.
    setDocuments(docs + QStringLiteral("/none"));
    platform::ScriptedDialogs again({QStringLiteral("<cancel>")});
    run(again);
    ASSERT_EQ(again.Requests().size(), 1);
    EXPECT_EQ(again.Requests()[0].proposed, program + QStringLiteral("/收费_统计.xlsx"));
}

TEST_F(ExportTableTest, EachFormatIsWrittenByItsNameAndANameWithoutOneGetsXlsx)
{
    // Only a .csv or .xlsx suffix is kept as typed; any other suffix, such as .txt, gets .xlsx
    // appended rather than replaced. The format is checked from the written bytes: a readable
    // workbook for xlsx, and the byte order mark for CSV.
    const struct {
        const char* typed;
        const char* written;
        bool xlsx;
    } cases[] = {
        {"a.csv", "a.csv", false},
        {"b.XLSX", "b.XLSX", true},
        {"c", "c.xlsx", true},
        {"d.txt", "d.txt.xlsx", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        platform::ScriptedDialogs dialogs({QDir(docs).filePath(QString::fromUtf8(c.typed))});
        const QString written = QDir(docs).filePath(QString::fromUtf8(c.written));
        EXPECT_EQ(run(dialogs), written);
        EXPECT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(xlsxread::Read(written).ok, c.xlsx);
        EXPECT_EQ(bytesOf(written).startsWith("\xEF\xBB\xBF"), !c.xlsx);
    }
}

// The dialog asked about replacing "c", not "c.xlsx": a file of that name is
// replaced only after a question of its own.
TEST_F(ExportTableTest, ANameCompletedHereAsksBeforeReplacingAFile)
{
    const QString existing = QDir(docs).filePath(QStringLiteral("c.xlsx"));
    writeFile(existing, "keep me");
    // ScriptedDialogs answers requests in order: the save path first, then the reply to the Yes/No
    // question. The question defaults to No and must name the completed file.
    platform::ScriptedDialogs no({QDir(docs).filePath(QStringLiteral("c")), QStringLiteral("No")});
    EXPECT_EQ(run(no), QString());
    ASSERT_EQ(no.Requests().size(), 2);
    EXPECT_EQ(no.Requests()[1].kind, platform::DialogKind::YesNo);
    EXPECT_TRUE(no.Requests()[1].defaultNo);
    EXPECT_TRUE(no.Requests()[1].text.contains(QStringLiteral("c.xlsx")));
    EXPECT_EQ(bytesOf(existing), QByteArray("keep me"));

    platform::ScriptedDialogs yes({QDir(docs).filePath(QStringLiteral("c")), QStringLiteral("Yes")});
    EXPECT_EQ(run(yes), existing);
    EXPECT_TRUE(xlsxread::Read(existing).ok);
}

// A failure is said with its reason and the hint, answers empty and leaves a
// file already there as it was, with nothing half-written beside it.
TEST_F(ExportTableTest, AFailureIsShownAndLeavesTheExistingFileAsItWas)
{
    // 40000 characters is more than a spreadsheet cell can hold, so that case fails only for xlsx,
    // and its reason must mention CSV.
    const struct {
        const char* name;
        const char* file;
        bool unwritable;
        bool longCell;
        const char* reason;
    } cases[] = {
        {"spreadsheet into a folder that cannot be written", "list.xlsx", true, false, "没有在文件夹"},
        {"csv into a folder that cannot be written", "list.csv", true, false, "没有在文件夹"},
        {"a cell too long for a spreadsheet", "list.xlsx", false, true, "CSV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateTemp temp;
        const QString folder = testenv::NewFolder(QStringLiteral("out"));
        const QString path = QDir(folder).filePath(QString::fromUtf8(c.file));
        writeFile(path, "the earlier export");
        Table table = chargeTable();
        if (c.longCell)
            table.rows[1][4] = QString(40000, QLatin1Char('x'));

        QString answer;
        QList<platform::DialogRequest> requests;
        {
            platform::ScriptedDialogs dialogs({path});
            std::optional<Unwritable> sealed;
            if (c.unwritable)
                sealed.emplace(folder);
            answer = ExportTable(nullptr, table, kHint, program, QStringLiteral("收费"));
            requests = dialogs.Requests();
        }
        EXPECT_EQ(answer, QString());
        // Exactly two requests are expected, the save dialog and the error message. There is no
        // replace question, because the chosen name already had its suffix.
        ASSERT_EQ(requests.size(), 2);
        const platform::DialogRequest& msg = requests[1];
        EXPECT_EQ(msg.kind, platform::DialogKind::Message);
        EXPECT_EQ(msg.icon, platform::MsgIcon::Critical);
        EXPECT_EQ(msg.title, QStringLiteral("导出"));
        EXPECT_TRUE(msg.text.startsWith(QStringLiteral("导出失败："))) << msg.text.toStdString();
        EXPECT_TRUE(msg.text.endsWith(QLatin1Char('\n') + kHint)) << msg.text.toStdString();
        EXPECT_TRUE(msg.text.contains(QString::fromUtf8(c.reason))) << msg.text.toStdString();
        // The earlier file must be unchanged byte for byte and alone in its folder, and no
        // temporary file may be left behind.
        EXPECT_EQ(bytesOf(path), QByteArray("the earlier export"));
        EXPECT_EQ(entries(folder), QStringList{QString::fromUtf8(c.file)});
        EXPECT_EQ(entries(temp.Folder()), QStringList());
    }
}

}  // namespace
