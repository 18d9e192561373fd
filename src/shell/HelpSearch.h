#pragma once
// The search of the help window: which pages of the help folder hold a text.
// Plain functions over the files, so that the window only shows the answer.
#include <QString>

#include <vector>

namespace helppages {

struct Hit {
    QString file;   // the page's full path
    QString title;  // its <title>, or its file name when it has none
};

// The pages (*.html) of `folder` whose text holds `text`, ignoring case, in
// the order of their file names with index.html first. Only what a reader
// sees counts: tags, attributes and the head do not, and character entities
// count as the characters they stand for. A blank text finds nothing.
std::vector<Hit> SearchPages(const QString& folder, const QString& text);

// The text a reader sees of a page (its body without the markup), and its title.
QString PageText(const QString& html);
QString PageTitle(const QString& html);

}  // namespace helppages
