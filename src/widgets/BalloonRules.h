#pragma once
#include <QString>
#include <optional>
#include <vector>

class QObject;

// The balloon pop-up: a pale yellow speech balloon whose tail points at a spot
// on the screen, with a title, an optional icon, a message and either up to
// three answer buttons (style "Balloon") or one or two input boxes with OK and
// Cancel (style "Input").
//
// Its layout is kept in twips, at 15 twips to the pixel whatever the screen
// says, as the balloon was drawn; everything here is plain arithmetic on those
// numbers, so the window only measures its texts and applies the result.

// What the caller asks for. Every field but Message has its usual value.
struct BalloonArgs {
    QString Message;
    QString title;                 // empty: the program's title
    int Icon = 0;                  // 0 none, 16 error, 48 warning, 64 information
    bool showClose = true;         // "Balloon": the close mark
    int autoCloseTime = 0;         // "Balloon": seconds until it closes by itself; 0 never
    int fontSize = 10;             // points, title and message
    QString fontFace = QStringLiteral("宋体");
    bool PutAtCurrentMousePos = true;
    int XinPixels = 0;             // the anchor, when not at the mouse and
    int YinPixels = 0;             // neither is 0
    bool Button1 = false;          // "Balloon": OK
    QString Caption1;
    bool Button2 = false;          // "Balloon": Yes and No
    QString Caption2;
    bool Button3 = false;          // "Balloon": all three
    QString Caption3;
    QObject* FormX = nullptr;      // gets MsgBack / InputBack; owns the modal balloon
    bool vbMod = true;             // modal: the call returns when the balloon has closed
    int intBoxes = 1;              // "Input": 1 or 2 boxes
    QString Style = QStringLiteral("Balloon");
};

namespace balloon {

inline constexpr int kTwipsPerPixel = 15;
// Twips to whole pixels, rounded to the nearest.
int Px(int twips);

// Sizes and places of the window's controls, in twips.
inline constexpr int kMinWidth = 3000;
inline constexpr int kMsgLeft = 180;
inline constexpr int kMsgTop = 720;
inline constexpr int kMsgWidth = 2940;
inline constexpr int kTitleTop = 450;
inline constexpr int kButtonWidth = 855;
inline constexpr int kButtonHeight = 285;
inline constexpr int kBoxHeight = 285;
inline constexpr int kIconSize = 240;
inline constexpr int kCloseSize = 270;
inline constexpr int kCloseTop = 360;
// The tail's tip lies this far right of the window's left edge.
inline constexpr int kTipOffset = 240;

// The icon picture an Icon value names: 1 error, 3 warning, 4 information, or
// 0 for none (0, and any value whose sixteenth names no picture).
int IconPicture(int Icon);

struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool operator==(const Place&) const = default;
};

// The window set up for one call, before it is placed on the screen.
struct Layout {
    int width = 0;
    int height = 0;
    int iconPicture = 0;
    Place imgIcon;
    Place lblTitle;    // its height is the text's own
    Place lblMsg;
    Place txtInput;
    Place txtInput2;
    Place cmdOK;
    Place cmdYes;
    Place cmdNo;
    QString okCaption = QStringLiteral("Ok");
    QString yesCaption = QStringLiteral("Yes");
    QString noCaption = QStringLiteral("No");
    bool closeMark = false;
    int closeAfterMs = 0;   // 0: it never closes by itself
};

// Lays the balloon out for `args`, given the measured width of the title (with
// its trailing blanks) and the height of the message wrapped at its width.
Layout LayOut(const BalloonArgs& args, int titleWidth, int messageHeight);

// The window's width after a change of size: never narrower than 3000.
int KeptWidth(int width);
// Where the close mark stands in a window of that width.
int CloseMarkLeft(int width);

// Where a window of width by height goes so that the tail's tip lies on the
// anchor (pixels, relative to the screen's corner), kept 50 twips inside the
// screen's right edge and 420 twips above its bottom. All results in twips.
struct Position {
    int left = 0;
    int top = 0;
    bool operator==(const Position&) const = default;
};
Position PlaceAt(int anchorX, int anchorY, int width, int height, int screenWidth, int screenHeight);

// The anchor is the mouse pointer unless the caller gave both coordinates and
// asked not to use the pointer.
bool AnchorAtMouse(const BalloonArgs& args);

// One row of the window's shape: pixels x0 to x1 (both included) of row y.
struct Row {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
    bool operator==(const Row&) const = default;
};
// The shape of a window of w by h pixels: the tail above, its tip at (16, 0),
// then the body with its corners rounded off.
std::vector<Row> ShapeRows(int w, int h);
// The black frame along the edge of that shape: the pixels of the shape next
// to a pixel outside it (above, below, left or right), as runs of a row.
std::vector<Row> FrameRows(int w, int h);

// The answer of OK in the input style: "text1,text2", or "text1," with one box;
// none while a box that shows is empty (OK then does nothing).
std::optional<QString> InputAnswer(const QString& text1, const QString& text2, bool twoBoxes);

}  // namespace balloon
