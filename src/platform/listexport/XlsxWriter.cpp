#include "platform/listexport/ListExport.h"
#include "platform/listexport/Writers.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Error.h"

namespace platform::listexport {

namespace {

constexpr int kErrXlsx = 75;
constexpr int kSheetNameMax = 31;
// How many rows besides the headings a column's width looks at.
constexpr qsizetype kWidthSample = 100;

QString reasonOf(lxw_error e)
{
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("无法写入临时文件（临时文件夹已满或不能写入）");
    default:
        return QStringLiteral("生成 Excel 文件时出错（%1）").arg(QString::fromUtf8(lxw_strerror(e)));
    }
}

[[noreturn]] void fail(lxw_error e)
{
    throw NumberedError(kErrXlsx, reasonOf(e) + QStringLiteral("。"));
}

// Columns as wide as their heading and the first rows need, within reason;
// an ideograph takes two character widths.
double displayWidth(const QString& text)
{
    double w = 0;
    for (const QChar ch : text)
        w += ch.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

std::vector<double> columnWidths(const Table& table)
{
    std::vector<double> widths(table.heads.size(), 0);
    auto widen = [&](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size() && c < table.heads.size(); ++c)
            widths[c] = std::max(widths[c], displayWidth(cells[c]));
    };
    widen(table.heads);
    for (qsizetype r = 0; r < table.rows.size() && r < kWidthSample; ++r)
        widen(table.rows[r]);
    for (double& w : widths)
        w = std::clamp(w + 2, 8.0, 50.0);
    return widths;
}

struct WorkbookDeleter {
    void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookDeleter>;

// One column's type as it goes out: the format of its numbers, or none for
// a column of texts.
struct Column {
    lxw_format* number = nullptr;
};

void check(lxw_error e, lxw_row_t row, lxw_col_t col)
{
    if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw NumberedError(kErrXlsx, QStringLiteral("第 %1 行第 %2 列的文字超过了 Excel 单元格能容纳的长度，"
                                                     "可改为导出 CSV 文件。")
                                          .arg(row + 1)
                                          .arg(col + 1));
    if (e != LXW_NO_ERROR)
        fail(e);
}

void writeText(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format)
{
    // Always a string, never a formula: "=1+1" stays the text "=1+1".
    check(worksheet_write_string(ws, row, col, text.toUtf8().constData(), format), row, col);
}

// A data cell of a column of numbers is a number (WrittenKind saw to it); a
// subtotal row's cell is one where it reads as one ("307.60") and its text
// where it does not ("总户数: 25").
void writeCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const QString& text, const Column& column)
{
    if (text.isEmpty())
        return;
    double value = 0;
    if (column.number && FieldNumber(text, &value))
        check(worksheet_write_number(ws, row, col, value, column.number), row, col);
    else
        writeText(ws, row, col, text, nullptr);
}

// The workbook, built in a private temporary file: libxlsxwriter writes to a
// file name only.
void buildWorkbook(const QString& file, const Table& table, const QString& sheetTitle)
{
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // Rows go out in order, so a long list never has to sit in memory whole.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    Workbook wb(workbook_new_opt(QFile::encodeName(file).constData(), &options));
    if (!wb)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED);

    const QByteArray name = SheetName(sheetTitle).toUtf8();
    const bool nameOk = workbook_validate_sheet_name(wb.get(), name.constData()) == LXW_NO_ERROR;
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nameOk ? name.constData() : nullptr);
    if (!ws)
        fail(LXW_ERROR_CREATING_TMPFILE);

    lxw_format* bold = workbook_add_format(wb.get());
    format_set_bold(bold);
    // One format per column of numbers: amounts with two decimals however
    // many a cell shows, counts whole.
    lxw_format* amount = workbook_add_format(wb.get());
    format_set_num_format(amount, "0.00");
    lxw_format* count = workbook_add_format(wb.get());
    format_set_num_format(count, "0");
    std::vector<Column> columns(size_t(table.heads.size()));
    for (qsizetype c = 0; c < table.heads.size(); ++c) {
        const ColumnKind kind = WrittenKind(table, c);
        columns[size_t(c)].number = kind == ColumnKind::Amount ? amount : kind == ColumnKind::Count ? count : nullptr;
    }

    const std::vector<double> widths = columnWidths(table);
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);

    for (qsizetype c = 0; c < table.heads.size(); ++c)
        writeText(ws, 0, lxw_col_t(c), table.heads[c], bold);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows[r];
        const qsizetype n = std::min(cells.size(), table.heads.size());
        for (qsizetype c = 0; c < n; ++c)
            writeCell(ws, lxw_row_t(r + 1), lxw_col_t(c), cells[c], columns[size_t(c)]);
    }

    // workbook_close frees the workbook whatever it answers.
    const lxw_error e = workbook_close(wb.release());
    if (e != LXW_NO_ERROR)
        fail(e);
}

}  // namespace

QString SheetName(const QString& title)
{
    QString name;
    for (const QChar ch : title) {
        const bool bad = QStringLiteral("[]:*?/\\").contains(ch) || ch.unicode() < 0x20;
        name += bad ? QLatin1Char('_') : ch;
    }
    if (name.size() > kSheetNameMax)
        name.truncate(name.at(kSheetNameMax - 1).isHighSurrogate() ? kSheetNameMax - 1 : kSheetNameMax);
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    if (name.endsWith(QLatin1Char('\'')))
        name[name.size() - 1] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("列表") : name;
}

void WriteXlsx(QFileDevice& out, const Table& table, const QString& sheetTitle)
{
    if (table.rows.size() + 1 > LXW_ROW_MAX || table.heads.size() > LXW_COL_MAX)
        throw NumberedError(kErrXlsx, QStringLiteral("列表超过了 Excel 工作表能容纳的 %1 行、%2 列，可改为导出 CSV 文件。")
                                          .arg(LXW_ROW_MAX)
                                          .arg(LXW_COL_MAX));
    QTemporaryFile built(QDir::tempPath() + QStringLiteral("/tunvex-export-XXXXXX.xlsx"));
    if (!built.open())
        ThrowFileError(built);
    built.close();
    buildWorkbook(built.fileName(), table, sheetTitle);

    QFile in(built.fileName());
    if (!in.open(QIODevice::ReadOnly))
        ThrowFileError(in);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1024 * 1024);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            ThrowFileError(in);
        WriteAll(out, chunk);
    }
}

}  // namespace platform::listexport
