/*
 * Turns help pages into the text a reader sees and searches a folder's pages for it. PageText
 * removes hidden blocks, then inline tags without a gap, then other tags as a space; it finally
 * decodes entities and collapses whitespace. PageTitle decodes the title the same way. SearchPages
 * reads each .html file as UTF-8 and matches PageText case-insensitively.
 */
#include "shell/HelpSearch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace helppages {

namespace {

QString Decode(const QString& text)
{
    // Matches do not overlap and the output is not scanned again, so "&amp;lt;" decodes once to
    // "&lt;".
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString out;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        bool ok = false;
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt(&ok, 10);
        else if (name == QLatin1String("lt"))
            code = '<', ok = true;
        else if (name == QLatin1String("gt"))
            code = '>', ok = true;
        else if (name == QLatin1String("amp"))
            code = '&', ok = true;
        else if (name == QLatin1String("quot"))
            code = '"', ok = true;
        else if (name == QLatin1String("apos"))
            code = '\'', ok = true;
        else if (name == QLatin1String("nbsp"))
            code = ' ', ok = true;
        // An entity that could not be decoded is kept exactly as written.
        out += ok ? QString::fromUcs4(&code, 1) : m.captured(0);
    }
    return out + text.mid(from);
}

}  // namespace

QString PageText(const QString& html)
{
    QString text = html;
    // Nothing of the head shows in the page; nor comments, styles or scripts.
    static const QRegularExpression hidden(QStringLiteral("<head\\b.*?</head\\s*>|<!--.*?-->|<style\\b.*?</style\\s*>|<script\\b.*?</script\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Tags within a line of text join what they mark to its neighbours;
    // the others (cells, paragraphs, line breaks) part words.
    static const QRegularExpression inlineTag(QStringLiteral("</?(a|b|i|u|em|strong|span|code|font|small|big|sub|sup)\\b[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Hidden blocks go first, so their contents are dropped rather than left as text between
    // spaces. Inline tags go before the generic pattern, so "<b>帮</b>助" becomes "帮助", not "帮 助".
    text.remove(hidden);
    text.remove(inlineTag);
    text.replace(tag, QStringLiteral(" "));
    // Decoding comes after the tags are gone, so "&lt;b&gt;" survives as the visible text "<b>"
    // instead of being stripped as a tag.
    return Decode(text).simplified();
}

QString PageTitle(const QString& html)
{
    static const QRegularExpression title(QStringLiteral("<title\\b[^>]*>(.*?)</title\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    return m.hasMatch() ? Decode(m.captured(1)).simplified() : QString();
}

std::vector<Hit> SearchPages(const QString& folder, const QString& text)
{
    std::vector<Hit> hits;
    // The query's whitespace is collapsed like the page text's, so "  a   b " finds "a b".
    const QString wanted = text.simplified();
    if (wanted.isEmpty())
        return hits;
    QStringList files = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // index.html moves to the front only when it exists; the rest keep name order.
    if (files.removeOne(QStringLiteral("index.html")))
        files.prepend(QStringLiteral("index.html"));
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        // A page that cannot be opened is skipped without a report.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        if (!PageText(html).contains(wanted, Qt::CaseInsensitive))
            continue;
        const QString title = PageTitle(html);
        hits.push_back({file.fileName(), title.isEmpty() ? name : title});
    }
    return hits;
}

}  // namespace helppages
