/*
 * The registered frame is a plain pointer that SetTheFrame replaces and TheFrame returns; it is
 * null until set.
 */
#include "core/Frame.h"

namespace core {
namespace {
Frame* theFrame = nullptr;
}

Frame* TheFrame()
{
    return theFrame;
}

void SetTheFrame(Frame* frame)
{
    theFrame = frame;
}

}  // namespace core
