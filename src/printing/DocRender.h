#pragma once
// One document drawn through TblPrint into a file, as the business window
// would print it, with the current settings and today's date: the renderer
// tool (tunvex-docprint) and the layouts' tests use it.
#include <QByteArray>
#include <QString>
#include <QVariantList>

#include "printing/basPrintTv.h"

namespace printing {

// The content list from JSON: an array whose numbers become numbers, texts
// "yyyy-MM-dd" dates, other texts texts, true/false Booleans and null a Null
// item. Throws AppError 13 with the reason for anything else.
QVariantList ContentFromJson(const QByteArray& json);

// The business-window values the invoice reads, from a JSON object with the
// keys cboQiYi, txtDSxuantong, lblYWjifeiSUM, txtYouHui, dateEnd
// ("yyyy-MM-dd"), dtpDSEnd, sngWeiHuFei, sngWeiHuFeiSUM, sngXieNaJing; keys
// left out stay empty or 0. Throws AppError 13 for a value of the wrong kind.
basPrintTv::InvoiceValues WindowFromJson(const QByteArray& json);

// Draws the document of `mode` once (TblPrint::doPrint with `line`) into
// `file`: a PDF at 600 dpi, or, for a name ending in ".png", the page as an
// image at 150 dpi. The paper is the seat's (settings Printer/PageSize and
// Orientation), A4 portrait when none is set. Throws AppError 5 when the
// mode's layout is not built, and the printer's and layouts' errors.
void RenderDocument(int mode, const QVariantList& content, const basPrintTv::InvoiceValues& window, int line,
                    const QString& file);

}  // namespace printing
