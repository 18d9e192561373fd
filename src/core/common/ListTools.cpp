// Placeholder until the list menu's tools arrive: lists take no part yet.
#include "core/common/ListTools.h"

namespace modFunctions {

void UseListMenu(ListView*) {}
void SetListBackColor() {}
void SetListForeColor() {}
void SetListFont() {}

}  // namespace modFunctions
