#pragma once
// A window that must know when it becomes the active one (a list window
// makes its list the current list then): on its own as a top-level window,
// or inside the frame, where its child window turning active tells.
#include <functional>

class QWidget;

namespace modFunctions {

// Calls `activated` each time `window` becomes active, for as long as it lives.
void WhenActivated(QWidget* window, std::function<void()> activated);

}  // namespace modFunctions
