/*
 * Exports a table (heads, rows, column kinds, subtotal marks) to a file the operator picks, as an
 * xlsx workbook or a UTF-8 CSV. ExportTable proposes a name, asks through the save dialog and
 * settles the suffix, then WriteTable writes through QSaveFile and hands the bytes to WriteCsv or
 * WriteXlsx. Write failures become a NumberedError from ThrowFileError. ExportTable shows that
 * error, or a lack of memory, with the caller's hint and returns an empty path. NumberCell and
 * FieldNumber decide which texts count as numbers, and WrittenKind uses them to give each column
 * one kind.
 */
#include "platform/listexport/ListExport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <new>

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/listexport/Writers.h"

namespace platform::listexport {

namespace {

constexpr int kErrFile = 75;
constexpr int kErrDiskFull = 61;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Why a file could not be written, in the operator's words.
QString reasonOf(const QFileDevice& file)
{
    const QFileInfo info(file.fileName());
    // Running out of space is told first, because the path checks below may all pass when the disk
    // was the trouble.
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("磁盘空间不足");
    if (!info.absoluteDir().exists())
        return QStringLiteral("文件夹“%1”不存在").arg(shown(info.absolutePath()));
    if (info.isDir())
        return QStringLiteral("“%1”是一个文件夹").arg(shown(info.absoluteFilePath()));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("文件“%1”是只读的").arg(shown(info.absoluteFilePath()));
    if (file.error() == QFileDevice::OpenError || file.error() == QFileDevice::PermissionsError)
        return QStringLiteral("没有在文件夹“%1”中写入文件的权限").arg(shown(info.absolutePath()));
    return QStringLiteral("写入文件“%1”时出错").arg(shown(info.absoluteFilePath()));
}

// Overwriting a file is asked about by the save dialog for the name typed;
// a name that got its .xlsx here was never asked about.
bool mayReplace(QWidget* owner, const QString& path)
{
    // Only a name that had .xlsx appended here reaches this question, since the dialog already
    // asked about the name as typed.
    if (!QFileInfo::exists(path))
        return true;
    return AskYesNoDefaultNo(owner, QStringLiteral("“%1”已存在。\n要替换它吗？").arg(shown(path)), MsgIcon::Exclamation,
                             QStringLiteral("导出到文件"));
}

class WaitCursor {
public:
    WaitCursor()
    {
        // Without a QApplication no cursor is overridden and active_ is false, so the destructor
        // restores only what this constructor set.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active_ = false;
    }
    ~WaitCursor()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = true;
};

}  // namespace

void WriteAll(QFileDevice& out, const QByteArray& bytes)
{
    if (out.write(bytes) != bytes.size())
        ThrowFileError(out);
}

void ThrowFileError(const QFileDevice& file)
{
    // A full disk gets its own number; every other write failure shares kErrFile.
    const int number = file.error() == QFileDevice::ResourceError ? kErrDiskFull : kErrFile;
    throw NumberedError(number, reasonOf(file) + QStringLiteral("。"));
}

bool NumberCell(const QString& text, double* value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // A leading "-" is the only sign taken; a "+" or a blank makes the text no number.
    if (i < n && text[i] == QLatin1Char('-'))
        ++i;
    const qsizetype whole = i;
    while (i < n && isDigit(text[i]))
        ++i;
    // Leading zeros are refused, so "007" or "0123" stays text, while "0" and "0.5" pass.
    if (i == whole || (i - whole > 1 && text[whole] == QLatin1Char('0')))
        return false;
    if (i < n && text[i] == QLatin1Char('.')) {
        const qsizetype fraction = ++i;
        while (i < n && isDigit(text[i]))
            ++i;
        // A dot needs a digit after it, so "5." fails; ".5" already failed above for having no
        // whole digits.
        if (i == fraction)
            return false;
    }
    if (i != n)
        return false;
    // A double holds 15 significant digits exactly; more would change the
    // number on the way (an identity card number, a long account).
    int significant = 0;
    bool leading = true;
    for (const QChar c : text) {
        // Fraction digits count too, and zeros count once a nonzero digit was seen: "0.00120" has
        // 3 significant digits.
        if (!isDigit(c) || (leading && c == QLatin1Char('0')))
            continue;
        leading = false;
        ++significant;
    }
    if (significant > 15)
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return false;
    if (value)
        *value = v == 0 ? 0.0 : v;
    return true;
}

bool FieldNumber(const QString& text, double* value)
{
    if (NumberCell(text, value))
        return true;
    // vb::CStr's power of ten: a mantissa as NumberCell takes it, "E", a sign
    // and digits.
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    // The E may not be first and needs a sign and at least one digit after it. For "1.5E+15", e is
    // 3, the mantissa "1.5" passes NumberCell and "15" is all digits.
    if (e <= 0 || e + 2 >= text.size() || !NumberCell(text.left(e), nullptr))
        return false;
    const QChar sign = text[e + 1];
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    for (qsizetype i = e + 2; i < text.size(); ++i)
        if (!isDigit(text[i]))
            return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // A power beyond a double's range is refused rather than written as infinity.
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v == 0 ? 0.0 : v;
    return true;
}

ColumnKind WrittenKind(const Table& table, qsizetype column)
{
    const ColumnKind given = column < table.kinds.size() ? table.kinds[column] : ColumnKind::Unknown;
    // For any other kind, one cell that does not read as a number makes the whole column Text, and
    // subtotal rows and empty cells are not looked at.
    if (given == ColumnKind::Text)
        return ColumnKind::Text;
    bool any = false;
    bool decimals = false;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        if (r < table.subtotals.size() && table.subtotals[r])
            continue;
        const QStringList& cells = table.rows[r];
        if (column >= cells.size() || cells[column].isEmpty())
            continue;
        const QString& text = cells[column];
        double value = 0;
        // Columns judged by their cells take plain numbers only; columns filled from a field also
        // take the E form the number-to-text conversion writes.
        if (!(given == ColumnKind::Unknown ? NumberCell(text, &value) : FieldNumber(text, &value)))
            return ColumnKind::Text;
        any = true;
        // A dot alone counts as decimals, so a column of "1.0" and "2" becomes Amount rather than
        // Count.
        decimals = decimals || text.contains(QLatin1Char('.')) || value != std::floor(value);
    }
    if (given != ColumnKind::Unknown)
        return given;
    // A column with no filled data cell is Text.
    if (!any)
        return ColumnKind::Text;
    return decimals ? ColumnKind::Amount : ColumnKind::Count;
}

QString ProposedName(const QString& title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar ch : title) {
        // Characters a Windows file name cannot hold, and control characters, become "_": "3/4月"
        // gives "3_4月".
        const bool bad = QStringLiteral("/\\:*?\"<>|").contains(ch) || ch.category() == QChar::Other_Control;
        name += bad ? QLatin1Char('_') : ch;
    }
    return name.isEmpty() ? QStringLiteral("列表") : name;
}

Format FormatOf(const QString& path)
{
    // Any suffix but csv (in any case) writes a workbook.
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? Format::Csv
                                                                                           : Format::Xlsx;
}

void WriteTable(const QString& path, const Table& table, Format format, const QString& sheetTitle)
{
    // QSaveFile writes beside the target and renames over it on commit; a
    // failure before that removes its temporary file and leaves the target
    // as it was.
    QSaveFile out(path);
    // A path that names a folder is refused before opening, so reasonOf can say it is a folder.
    if (QFileInfo(path).isDir() || !out.open(QIODevice::WriteOnly))
        ThrowFileError(out);
    if (format == Format::Csv)
        WriteCsv(out, table);
    else
        WriteXlsx(out, table, sheetTitle);
    if (!out.commit())
        ThrowFileError(out);
}

QString ExportTable(QWidget* owner, const Table& table, const QString& hint, const QString& programFolder,
                    const QString& title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a usable documents folder the proposal falls back to the program's folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = programFolder;
    const QString proposed = QDir(folder).filePath(ProposedName(title) + QStringLiteral(".xlsx"));
    QString path = GetSaveFileName(owner, QStringLiteral("导出到文件"), proposed,
                                   QStringLiteral("Excel 工作簿|*.xlsx|CSV 文件 (UTF-8)|*.csv"));
    if (path.isEmpty())
        return QString();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv")) {
        // A name such as "a.txt" becomes "a.txt.xlsx", which the dialog never asked about.
        path += QStringLiteral(".xlsx");
        if (!mayReplace(owner, path))
            return QString();
    }

    QString reason;
    try {
        // The cursor lives inside the try block, so it is restored before the failure message box
        // appears.
        WaitCursor wait;
        WriteTable(path, table, FormatOf(path), title);
        return path;
    } catch (const NumberedError& e) {
        reason = e.Description();
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("内存不足。");
    }
    MsgBox(owner, QStringLiteral("导出失败：") + reason + QLatin1Char('\n') + hint, MsgIcon::Critical,
           QStringLiteral("导出"));
    return QString();
}

}  // namespace platform::listexport
