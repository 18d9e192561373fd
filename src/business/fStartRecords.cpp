// Showing, checking and writing a subscriber and the TV record in the
// initial-entry window.
#include "business/fStart.h"

void fStart::DoSplashYongHu() {}
void fStart::DoSplashYeWuZiLiao() {}
bool fStart::CheckYongHu() { return false; }
bool fStart::CheckYeWu() { return false; }
bool fStart::doUpdateYongHuZiLiao() { return false; }
bool fStart::DoUpdateYeWu() { return false; }
