/*
 * Classifies a clicked help link step by step. A scheme other than none or file is refused, and an
 * empty path is an anchor only when it has a fragment. Otherwise the path resolves against the
 * page's own folder and must stay inside the help folder with an .html or .htm suffix. It must
 * then exist as a file and still lie inside once symbolic links are resolved.
 */
#include "shell/HelpLinks.h"

#include <QDir>
#include <QFileInfo>

namespace helppages {

namespace {

bool Inside(const QString& base, const QString& path)
{
    // The added slash keeps a sibling such as "/help2" from counting as inside "/help", and it
    // keeps the folder itself from counting as inside.
    return !base.isEmpty() && path.startsWith(base + QLatin1Char('/'));
}

}  // namespace

LinkTarget ResolveLink(const QString& folder, const QString& page, const QUrl& link)
{
    LinkTarget t;
    t.fragment = link.fragment(QUrl::FullyDecoded);
    const QString scheme = link.scheme().toLower();
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return t;
    const QString path = scheme.isEmpty() ? link.path(QUrl::FullyDecoded) : link.toLocalFile();
    if (path.isEmpty()) {
        if (scheme.isEmpty() && !t.fragment.isEmpty())
            t.kind = LinkTarget::Anchor;
        return t;
    }
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString file = QDir::cleanPath(QDir(QFileInfo(page).absolutePath()).absoluteFilePath(path));
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (!Inside(base, file) || (suffix != QLatin1String("html") && suffix != QLatin1String("htm")))
        return t;
    t.file = file;
    const QFileInfo info(file);
    if (!info.isFile()) {
        t.kind = LinkTarget::Missing;
        return t;
    }
    // A page that is a symbolic link to somewhere else stays unread.
    if (!Inside(QFileInfo(base).canonicalFilePath(), info.canonicalFilePath())) {
        // Clearing the file leaves the kind at its default, Refused, so nothing of the outside
        // target is passed on.
        t.file.clear();
        return t;
    }
    t.kind = LinkTarget::Page;
    return t;
}

}  // namespace helppages
