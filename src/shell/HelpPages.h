#pragma once
// The help pages, written from the main window's command table: the
// contents page lists every menu command with its status-bar help text, the
// right it needs and what it opens; the other pages the toolbar and the
// rights. The pages in the repository's help/ folder are these pages; a
// test holds them equal.
#include <QString>

#include <vector>

namespace helppages {

struct Page {
    QString file;  // the file name inside the help folder, e.g. "index.html"
    QString html;  // UTF-8 HTML
};

// A text as it goes into a page: markup characters escaped, so that a
// caption holding "<" or "&" shows as typed and makes no markup.
QString Escape(const QString& text);

// Every page, the contents page first.
std::vector<Page> Pages();

// Writes every page into `folder` (made when missing); false with `error`
// set when a file cannot be written.
bool WritePages(const QString& folder, QString* error = nullptr);

}  // namespace helppages
