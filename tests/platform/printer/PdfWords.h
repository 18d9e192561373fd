#pragma once
// Reading a PDF back the way a checker would: pdftotext -bbox gives each word
// with its box in points from the page's top-left corner; pdftoppm gives the
// page as pixels. The words are compared as they stand: the text layer holds
// the characters printed.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace pdfwords {

constexpr double kPtPerMm = 72.0 / 25.4;

struct Word {
    QString text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // points
};

// The characters of `text` from the blocks whose code points share their
// glyphs with the unified ideographs (the CJK radicals and the compatibility
// ideographs): a PDF whose text layer names them where 用 or 户 was printed
// reads wrong although the page looks right. Empty when there are none.
inline QString LookAlikes(const QString& text)
{
    QString found;
    for (QChar c : text)
        if ((c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) || (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF))
            found += c;
    return found;
}

inline QString Unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// The words of one page (1 first); empty when pdftotext is missing or fails.
inline std::vector<Word> Read(const QString& pdf, int page = 1)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        words.push_back({Unescape(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// The words of one page, in reading order, without their boxes.
inline QStringList Texts(const QString& pdf, int page = 1)
{
    QStringList texts;
    for (const Word& w : Read(pdf, page))
        texts << w.text;
    return texts;
}

// The text of every page as pdftotext reads it (its reading order, the
// pages parted by form feeds); empty when pdftotext is missing or fails.
inline QString Text(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Pages:" of pdfinfo, 0 when it cannot be read.
inline int Pages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return 0;
    static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

// "Page size:" of pdfinfo in points.
inline QSizeF PageSize(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const auto m = size.match(QString::fromUtf8(p.readAllStandardOutput()));
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// Page 1 as a grey image at `dpi`, the part `crop` (pixels at that
// resolution) when one is given: a whole page at 600 dpi is too big to load.
inline QImage Raster(const QString& pdf, int dpi, const QRect& crop = QRect())
{
    QTemporaryDir dir;
    QStringList args{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                     QStringLiteral("1")};
    if (crop.isValid())
        args << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y") << QString::number(crop.y())
             << QStringLiteral("-W") << QString::number(crop.width()) << QStringLiteral("-H")
             << QString::number(crop.height());
    args << pdf << dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_Grayscale8);
}

// Rows of column x that are darker than mid-grey, between rows from and to.
inline int DarkRows(const QImage& image, int x, int from, int to)
{
    int n = 0;
    for (int y = std::max(0, from); y < std::min(image.height(), to); ++y)
        if (qGray(image.pixel(x, y)) < 128)
            ++n;
    return n;
}

// True when `text` stands on the page whole: one word, or words one under
// another (a wrapped text) that read it in order.
inline bool Whole(const std::vector<Word>& words, const QString& text)
{
    const std::function<bool(const Word&, const QString&)> rest = [&](const Word& above,
                                                                                const QString& left) {
        if (left.isEmpty())
            return true;
        for (const Word& w : words) {
            const bool below = w.y0 > above.y0 + 1 && w.y0 < above.y1 + (above.y1 - above.y0);
            const bool overlaps = w.x0 < above.x1 && w.x1 > above.x0;
            if (below && overlaps && left.startsWith(w.text) && rest(w, left.mid(w.text.size())))
                return true;
        }
        return false;
    };
    for (const Word& w : words)
        if (!w.text.isEmpty() && text.startsWith(w.text) && rest(w, text.mid(w.text.size())))
            return true;
    return false;
}

}  // namespace pdfwords
