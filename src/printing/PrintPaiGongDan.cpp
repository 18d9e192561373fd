// Placeholder: replaced by its layout.
#include "printing/LayoutKit.h"

namespace basPrintTv {

void PrintPaiGongDan() {}

}  // namespace basPrintTv
