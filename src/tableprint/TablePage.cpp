#include "tableprint/TablePage.h"

namespace tableprint {

long PageCount(long records, int rowsPerPage) { return rowsPerPage > 0 ? records / rowsPerPage + 1 : 1; }
QString PageCounterText(long pages, long page) { return QStringLiteral("共%1页;第%2页").arg(pages).arg(page); }
QString ErrorCaption(std::exception_ptr, const QString&) { return QString(); }
PageOutcome DrawPage(TableLayout&, RsPrinter&, TableTarget&) { return {}; }
PageOutcome PrintPages(TableLayout&, RsPrinter&, TablePaper&, bool) { return {}; }

}  // namespace tableprint
