/*
 * Runs python3 with an inline openpyxl script on a workbook and parses the JSON it prints into
 * rows of Cells. Read either fills Sheet.rows or leaves them empty and sets Sheet.error. At turns
 * any out-of-range index into an empty cell, so Column can walk every row without checking
 * lengths. Shown renders each cell as the string tests compare.
 */
#include "support/SheetReadBack.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace sheetread {

namespace {

// Every cell of the first sheet as JSON, texts escaped to ASCII so that the
// pipe's encoding does not matter.
const char* const kScript = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = [[{"t": c.data_type, "f": c.number_format, "v": c.value, "b": bool(c.font is not None and c.font.b)}
         for c in row] for row in ws.iter_rows()]
print(json.dumps(rows, default=str))
)";

// Debian's own Python first: the one found first on the way may be another
// without the Debian packages.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3");
}

}  // namespace

Cell Sheet::At(int r, int c) const
{
    // Short rows and missing rows read as an empty number cell; its null value makes Shown return
    // "".
    if (r < 0 || r >= rows.size() || c < 0 || c >= rows[r].size())
        return Cell{QStringLiteral("n"), QStringLiteral("General"), QJsonValue(), false};
    return rows[r][c];
}

Sheet Read(const QString& path)
{
    Sheet sheet;
    QProcess p;
    // The script goes as the -c argument and the workbook path becomes its sys.argv[1].
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    if (!p.waitForStarted(30000)) {
        sheet.error = QStringLiteral("python3 did not start: ") + p.errorString();
        return sheet;
    }
    p.closeWriteChannel();
    // A timeout, a crash or a nonzero exit, such as openpyxl missing or a broken file, leaves rows
    // empty and puts the script's stderr in error.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        sheet.error = QStringLiteral("openpyxl could not read %1: %2")
                          .arg(path, QString::fromUtf8(p.readAllStandardError()));
        return sheet;
    }
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &parsed);
    if (!doc.isArray()) {
        sheet.error = QStringLiteral("openpyxl's answer is no list: ") + parsed.errorString();
        return sheet;
    }
    // A row that is not an array reads as an empty row; numbers arrive as doubles in the
    // QJsonValue.
    for (const QJsonValue& row : doc.array()) {
        QList<Cell> cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonObject o = cell.toObject();
            cells.append({o.value(QStringLiteral("t")).toString(), o.value(QStringLiteral("f")).toString(),
                          o.value(QStringLiteral("v")), o.value(QStringLiteral("b")).toBool()});
        }
        sheet.rows.append(cells);
    }
    return sheet;
}

QString Shown(const Cell& cell)
{
    if (cell.value.isNull())
        return QString();
    if (cell.type == QLatin1String("s"))
        return QLatin1Char('\'') + cell.value.toString()
               + (cell.format == QLatin1String("General") ? QString() : QStringLiteral(" [%1]").arg(cell.format));
    // For example, 12.5 with format "0.00" reads "12.5 [0.00]". Fifteen significant digits make
    // 0.1+0.2 read "0.3", not its binary tail.
    if (cell.type == QLatin1String("n"))
        return QString::number(cell.value.toDouble(), 'g', 15) + QStringLiteral(" [%1]").arg(cell.format);
    // Any other type is its letter, a colon and the value's text; a boolean cell of type "b" reads
    // "b:true".
    return cell.type + QLatin1Char(':') + cell.value.toVariant().toString();
}

QStringList Column(const Sheet& sheet, int c)
{
    QStringList cells;
    // Starts at 1 to pass over the heading row.
    for (int r = 1; r < sheet.rows.size(); ++r)
        cells << Shown(sheet.At(r, c));
    return cells;
}

}  // namespace sheetread
