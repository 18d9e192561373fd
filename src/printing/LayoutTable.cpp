// Which routine draws which mode. Layouts not built yet give nullptr, so the
// business window skips their documents without asking its questions.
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
    case 8:
        return &PrintXiangDan;
    default:
        return nullptr;   // registration form, card lines, receipt, voucher, invoice, work order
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
