#include "tableprint/TablePaper.h"

namespace tableprint {

std::unique_ptr<TablePaper> CurrentPaper() { return nullptr; }
PaperFactory SetPaperFactory(PaperFactory) { return {}; }

}  // namespace tableprint
