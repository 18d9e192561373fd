/*
 * Reads a written .xlsx back for tests. Read opens the zip once to list its members, then fetches
 * the workbook, the first sheet, the shared strings and the styles through Member, which reopens
 * the zip for each call. Shared strings and cell styles become lists in file order, and each
 * cell's s and t attributes index into them. Book.ok needs only a non-empty workbook and sheet1;
 * missing strings or styles leave lookups at their defaults.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <unzip.h>

namespace xlsxread {

namespace {

// Walks the entries in zip order; an entry whose info cannot be read is skipped, so the list can
// be shorter than the zip.
QStringList memberNames(unzFile zip)
{
    QStringList names;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names << QString::fromUtf8(name);
    }
    return names;
}

// Reads the entry the zip is positioned on in 64 KiB chunks until the read returns zero or a
// negative error; the bytes read before an error are kept.
QByteArray readCurrent(unzFile zip)
{
    QByteArray data;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return data;
    char buf[65536];
    int n;
    while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
        data.append(buf, n);
    unzCloseCurrentFile(zip);
    return data;
}

// The texts of <t> elements inside the current element, joined (rich-text runs).
QString innerText(QXmlStreamReader& xml)
{
    QString text;
    // The current element's own name ends the scan, so every <t> inside its rich-text runs is
    // joined; readElementText consumes each </t>, so the loop never stops on it.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

QStringList sharedStrings(const QByteArray& data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        // Each <si> adds one entry, even an empty one, keeping positions equal to the indexes that
        // cells of type s store.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << innerText(xml);
    }
    return strings;
}

struct Style {
    bool bold = false;
    QString numFmt;
};

QList<Style> cellStyles(const QByteArray& data)
{
    // Only custom formats appear as numFmt elements, so a built-in numFmtId maps to an empty
    // string.
    QMap<int, QString> formats;
    QList<bool> fontBold;
    QList<Style> styles;
    QXmlStreamReader xml(data);
    // The flags confine matches; xf elements under cellStyleXfs are ignored because only cellXfs
    // sets inXfs.
    bool inFonts = false, inXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == QLatin1String("numFmt"))
                formats[xml.attributes().value("numFmtId").toInt()] = xml.attributes().value("formatCode").toString();
            else if (name == QLatin1String("fonts"))
                inFonts = true;
            else if (name == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inFonts && name == QLatin1String("font"))
                fontBold << false;
            else if (inFonts && name == QLatin1String("b") && !fontBold.isEmpty())
                fontBold.last() = true;
            else if (inXfs && name == QLatin1String("xf")) {
                Style s;
                // An out-of-range fontId reads as not bold; with fonts [plain, bold], fontId 1 is
                // bold and fontId 2 is not.
                s.bold = fontBold.value(xml.attributes().value("fontId").toInt());
                s.numFmt = formats.value(xml.attributes().value("numFmtId").toInt());
                styles << s;
            }
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("fonts"))
                inFonts = false;
            else if (name == QLatin1String("cellXfs"))
                inXfs = false;
        }
    }
    return styles;
}

}  // namespace

QByteArray Member(const QString& zipPath, const QString& member)
{
    unzFile zip = unzOpen(QFile::encodeName(zipPath).constData());
    if (!zip)
        return {};
    QByteArray data;
    // The final 1 asks for a case-sensitive name match.
    if (unzLocateFile(zip, member.toUtf8().constData(), 1) == UNZ_OK)
        data = readCurrent(zip);
    unzClose(zip);
    return data;
}

Book Read(const QString& path)
{
    Book book;
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip)
        return book;
    book.members = memberNames(zip);
    unzClose(zip);

    const QByteArray workbook = Member(path, QStringLiteral("xl/workbook.xml"));
    const QByteArray sheet = Member(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Only these two parts are required for ok; sharedStrings and styles may be missing.
    if (workbook.isEmpty() || sheet.isEmpty())
        return book;
    book.ok = true;
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            // Only the first <sheet> element names the book, matching sheet1.xml.
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                book.sheetName = xml.attributes().value("name").toString();
                break;
            }
        }
    }
    const QStringList strings = sharedStrings(Member(path, QStringLiteral("xl/sharedStrings.xml")));
    const QList<Style> styles = cellStyles(Member(path, QStringLiteral("xl/styles.xml")));

    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("col")) {
            const auto a = xml.attributes();
            // The range is inclusive: min 2, max 4, width 12.5 gives columns 2, 3 and 4 that
            // width.
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                book.widths[c] = a.value("width").toDouble();
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const auto a = xml.attributes();
        const QString ref = a.value("r").toString();
        const QString type = a.value("t").toString();
        // A missing s reads as 0, the first style.
        const Style style = styles.value(a.value("s").toInt());
        Cell cell;
        cell.bold = style.bold;
        cell.numFmt = style.numFmt;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                const QString v = xml.readElementText();
                // Type s stores an index into the shared strings; other types keep the stored
                // text. Only an absent t or n counts as a number.
                if (type == QLatin1String("s"))
                    cell.text = strings.value(v.toInt());
                else
                    cell.text = v;
                cell.number = type.isEmpty() || type == QLatin1String("n");
            } else if (xml.name() == QLatin1String("f")) {
                cell.formula = true;
            } else if (xml.name() == QLatin1String("is")) {
                // An inline string carries its text in <is> runs and no <v>, so number stays
                // false.
                cell.text = innerText(xml);
            }
        }
        // A repeated reference overwrites the earlier cell.
        book.cells[ref] = cell;
    }
    return book;
}

}  // namespace xlsxread
