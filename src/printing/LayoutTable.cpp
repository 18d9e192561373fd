// Which routine draws which mode. Tests may take a layout away (nullptr), so
// that the business window's skipping of a missing document can be tried.
#include <map>

#include "printing/basPrintTv.h"

namespace basPrintTv {

namespace {

// Every mode that is not one of the named documents prints the work order.
int canonicalMode(int mode)
{
    switch (mode) {
    case 1: case 2: case 3: case 4: case 8: case 9: case 10:
        return mode;
    default:
        return 5;
    }
}

std::map<int, Layout>& testLayouts()
{
    static std::map<int, Layout> layouts;
    return layouts;
}

}  // namespace

Layout LayoutFor(int mode)
{
    const int m = canonicalMode(mode);
    if (auto it = testLayouts().find(m); it != testLayouts().end())
        return it->second;
    switch (m) {
    case 1: return &PrintDengJiBiao;
    case 2: return &PrintYeWuJiLuHang;
    case 3: return &PrintJiaoFeiJiLuHang;
    case 4: return &PrintShouJu;
    case 8: return &PrintXiangDan;
    case 9: return &PrintPingJu;
    case 10: return &PrintFaPiao;
    default: return &PrintPaiGongDan;
    }
}

bool LayoutBuilt(int mode) { return LayoutFor(mode) != nullptr; }

void SetLayoutForTests(int mode, Layout layout)
{
    if (layout)
        testLayouts()[canonicalMode(mode)] = layout;
    else
        testLayouts().erase(canonicalMode(mode));
}

void SetLayoutMissingForTests(int mode) { testLayouts()[canonicalMode(mode)] = nullptr; }

}  // namespace basPrintTv
