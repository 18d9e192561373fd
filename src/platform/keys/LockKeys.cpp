#include "platform/keys/LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

// The application's own X connection when Qt runs on xcb; else none.
Display* XDisplay()
{
    auto* app = qGuiApp;
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        return x11->display();
    return nullptr;
}

// One indicator by the atom of its name ("Caps Lock", "Num Lock"); false
// when the keyboard has no such indicator.
bool Indicator(Display* d, Atom atom, bool& on)
{
    if (atom == None)
        return false;
    Bool state = False;
    if (!XkbGetNamedIndicator(d, atom, nullptr, &state, nullptr, nullptr))
        return false;
    on = state;
    return true;
}

}  // namespace

LockKeys ReadLockKeys()
{
    LockKeys keys;
    Display* d = XDisplay();
    if (!d)
        return keys;
    // The indicators' names are asked of the server once: it is read every
    // second.
    static const Atom capsLock = XInternAtom(d, "Caps Lock", True);
    static const Atom numLock = XInternAtom(d, "Num Lock", True);
    const bool caps = Indicator(d, capsLock, keys.caps);
    const bool num = Indicator(d, numLock, keys.num);
    keys.known = caps || num;
    return keys;
}

}  // namespace platform
