#pragma once
// The preview canvas's two pointers, painted here: a white four-headed arrow
// with a black outline (hot spot 13, 13) at the printed size, and a white
// four-headed arrow on a black diamond (hot spot 15, 15) when the page is
// reduced. Both 32 × 32.
#include <QCursor>

#include "tableprint/PreviewGeometry.h"

namespace tableprint {

QCursor PreviewCursor(PreviewPointer pointer);

}  // namespace tableprint
