#include "tableprint/TablePaper.h"

namespace tableprint {

std::unique_ptr<TablePaper> PdfPaper(const QString&, int) { return nullptr; }

}  // namespace tableprint
