#pragma once
// The state of the keyboard's Caps Lock and Num Lock, read from the X
// server's keyboard extension (its indicators). Where there is no X11
// display (offscreen, Wayland without X) the state is not known.
namespace platform {

struct LockKeys {
    bool known = false;  // false: no X11 display to ask
    bool caps = false;
    bool num = false;
};

LockKeys ReadLockKeys();

}  // namespace platform
