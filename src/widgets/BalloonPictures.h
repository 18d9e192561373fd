#pragma once
#include <QPixmap>

// The balloon's pictures, drawn here so the window needs no picture files.
namespace balloon {
// The close mark of 18 by 18 pixels: 0 at rest, 1 under the mouse, 2 pressed.
QPixmap CloseMarkPicture(int state);
// The icons of 16 by 16 pixels: 1 error (a red disc with a white cross),
// 3 warning (a yellow triangle), 4 information (a white bubble). Any other
// number gives a null picture.
QPixmap IconPicturePixmap(int picture);
}
