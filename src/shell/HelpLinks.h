#pragma once
// Where a link of a help page leads. The help window follows links only
// within its help folder: no other file is shown and no other program started.
#include <QString>
#include <QUrl>

namespace helppages {

struct LinkTarget {
    enum Kind {
        Page,     // a page of the help folder: `file`, scrolled to `fragment` when set
        Anchor,   // a place in the page shown: `fragment`
        Missing,  // a page inside the help folder that is not there: `file`
        Refused,  // anything else: another scheme, a file outside the folder, not a page
    };
    Kind kind = Refused;
    QString file;
    QString fragment;
};

// The target of `link` clicked in the page `page` (a full path) shown from
// the help folder `folder`. Relative links resolve against the page's own
// folder; "../" that leaves the help folder, a symbolic link out of it, and
// files that are not .html or .htm are refused.
LinkTarget ResolveLink(const QString& folder, const QString& page, const QUrl& link);

}  // namespace helppages
