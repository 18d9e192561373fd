#include "platform/listexport/ListExport.h"
#include "platform/listexport/Writers.h"

#include <QFileDevice>

namespace platform::listexport {

namespace {

// A text a spreadsheet would take for a formula gets a leading apostrophe,
// so that a list never runs anything when it is opened; a plain number such
// as "-12.5" is no formula and stays as it is. A tab or a carriage return in
// front is guarded too: spreadsheets drop it and read on, so "\t=1+1" would
// still be a formula.
QString guarded(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-') && first != QLatin1Char('@')
        && first != QLatin1Char('\t') && first != QLatin1Char('\r'))
        return text;
    if (NumberCell(text, nullptr))
        return text;
    return QLatin1Char('\'') + text;
}

void appendField(QByteArray& line, const QString& text)
{
    QString t = guarded(text);
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\r'))
        || t.contains(QLatin1Char('\n'))) {
        t.replace(QLatin1String("\""), QLatin1String("\"\""));
        t = QLatin1Char('"') + t + QLatin1Char('"');
    }
    line += t.toUtf8();
}

void appendLine(QByteArray& buffer, const QStringList& cells, qsizetype width)
{
    for (qsizetype c = 0; c < width; ++c) {
        if (c > 0)
            buffer += ',';
        if (c < cells.size())
            appendField(buffer, cells[c]);
    }
    buffer += "\r\n";
}

}  // namespace

void WriteCsv(QFileDevice& out, const Table& table)
{
    // The byte-order mark tells a spreadsheet the file is UTF-8; without it
    // the Chinese texts open garbled.
    QByteArray buffer("\xEF\xBB\xBF");
    const qsizetype width = table.heads.size();
    appendLine(buffer, table.heads, width);
    for (const QStringList& row : table.rows) {
        appendLine(buffer, row, width);
        if (buffer.size() >= 256 * 1024) {
            WriteAll(out, buffer);
            buffer.clear();
        }
    }
    WriteAll(out, buffer);
}

}  // namespace platform::listexport
