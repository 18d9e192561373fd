// Placeholder: replaced by its layout.
#include "printing/LayoutKit.h"

namespace basPrintTv {

void PrintYeWuJiLuHang() {}

void PrintJiaoFeiJiLuHang() {}

}  // namespace basPrintTv
