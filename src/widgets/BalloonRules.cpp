/*
 * Turns a caller's balloon request into sizes and places in twips, screen positions and pixel
 * outlines, all by plain arithmetic with no window involved. LayOut first gives every control its
 * drawn place, then sets the icon, title and message from the measured texts and derives the
 * window's size. The Input or Balloon style then moves and shows its boxes and buttons; any other
 * style shows only the title, message and any icon. FrameRows builds on ShapeRows' runs, one per
 * row in rising order.
 */
#include "widgets/BalloonRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace balloon {

int Px(int twips)
{
    // Rounds to the nearest pixel: 22 twips is 1.47 pixels, giving 1; 23 twips is 1.53, giving 2.
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int IconPicture(int Icon)
{
    // Integer division: 16 gives 1, 48 gives 3, 64 gives 4, and 50 also gives 3. 32 gives 2, which
    // names no picture, so it becomes 0.
    const int picture = Icon / 16;
    return picture == 1 || picture == 3 || picture == 4 ? picture : 0;
}

namespace {
// Where the form was drawn; a style moves and shows what it uses.
void DesignedPlaces(Layout& l)
{
    l.txtInput = {240, 1080, 1815, kBoxHeight, false};
    l.txtInput2 = {240, 1440, 1815, kBoxHeight, false};
    l.cmdOK = {2400, 1320, kButtonWidth, kButtonHeight, false};
    l.cmdYes = {2400, 960, kButtonWidth, kButtonHeight, false};
    l.cmdNo = {2400, 1680, kButtonWidth, kButtonHeight, false};
}

void InputStyle(const BalloonArgs& a, Layout& l)
{
    // With a title no wider than the message, the width is 180 + 2940 + 240 = 3360 before this
    // line and 4215 after it.
    l.width += kButtonWidth;
    l.noCaption = QStringLiteral("Cancel");
    // Any number of boxes but one shows the second box, and then it gets its
    // place below the first.
    const bool twoBoxes = a.intBoxes != 1;
    for (Place* box : {&l.txtInput, &l.txtInput2}) {
        box->width = l.width - 430;
        box->left = 240;
    }
    l.txtInput.visible = true;
    l.txtInput.top = l.lblMsg.top + l.lblMsg.height + 100;
    l.height = l.txtInput.top + 450;
    l.cmdOK.visible = true;
    l.cmdOK.top = 480;
    l.cmdOK.left = l.width - 1050;
    l.cmdNo.visible = true;
    l.cmdNo.top = 840;
    l.cmdNo.left = l.width - 1050;
    // The second box lies 430 below the first, and the height is taken again from it, replacing
    // the one-box height.
    if (twoBoxes) {
        l.txtInput2.visible = true;
        l.txtInput2.top = l.txtInput.top + 430;
        l.height = l.txtInput2.top + 420;
    }
}

void BalloonStyle(const BalloonArgs& a, Layout& l)
{
    l.okCaption = a.Caption1;
    l.yesCaption = a.Caption2;
    l.noCaption = a.Caption3;
    l.closeMark = a.showClose;
    // Seconds become milliseconds in 64 bits. A negative time becomes 0, so the balloon never
    // closes by itself, and anything past INT_MAX is clamped to it rather than wrapping.
    const long long ms = std::max(0LL, (long long)a.autoCloseTime * 1000);
    l.closeAfterMs = int(std::min<long long>(ms, INT_MAX));

    // Button3 shows all three buttons, Button2 shows Yes and No, and Button1 shows OK alone. Any
    // of them adds a 600-twip button row, and the buttons stand 570 above the new bottom.
    l.cmdOK.visible = a.Button1 || a.Button3;
    l.cmdYes.visible = l.cmdNo.visible = a.Button2 || a.Button3;
    if (a.Button1 || a.Button2 || a.Button3)
        l.height += 600;

    const int w = kButtonWidth;
    for (Place* b : {&l.cmdOK, &l.cmdYes, &l.cmdNo})
        b->top = l.height - 570;
    // In a 3360-wide window, OK starts at 1680 - 427 = 1253, Yes at 840 - 427 = 413 and No at 2520
    // - 427 = 2093.
    l.cmdOK.left = l.width / 2 - w / 2;
    l.cmdYes.left = l.width / 4 - w / 2;
    l.cmdNo.left = (l.width / 4) * 3 - w / 2;
}
}  // namespace

Layout LayOut(const BalloonArgs& a, int titleWidth, int messageHeight)
{
    Layout l;
    DesignedPlaces(l);

    l.iconPicture = IconPicture(a.Icon);
    const bool icon = l.iconPicture != 0;
    // Only an Icon of exactly 48 sits 60 twips higher. The title moves right of the icon only when
    // there is a picture.
    l.imgIcon = {120, a.Icon == 48 ? 360 : 420, kIconSize, kIconSize, icon};
    l.lblTitle = {icon ? 480 : 120, kTitleTop, titleWidth, 0, true};
    l.lblMsg = {kMsgLeft, kMsgTop, kMsgWidth, messageHeight, true};

    // Whichever of message and title reaches further right sets the width: with no icon and a
    // title 3500 wide, 120 + 3500 + 240 = 3860.
    l.width = std::max(l.lblMsg.left + l.lblMsg.width, l.lblTitle.left + l.lblTitle.width) + 240;
    l.height = l.lblMsg.top + l.lblMsg.height + 180;

    if (a.Style == QStringLiteral("Input"))
        InputStyle(a, l);
    else if (a.Style == QStringLiteral("Balloon"))
        BalloonStyle(a, l);
    return l;
}

int KeptWidth(int width)
{
    return std::max(width, kMinWidth);
}

int CloseMarkLeft(int width)
{
    // In a 3360-wide window: 3360 - 405 - 1 = 2954.
    return width - (kCloseSize * 3) / 2 - 1;
}

Position PlaceAt(int anchorX, int anchorY, int width, int height, int screenWidth, int screenHeight)
{
    Position p;
    // Anchor (100, 50) gives left 1500 - 240 = 1260 and top 750. Only the right and bottom edges
    // are pulled back.
    p.left = anchorX * kTwipsPerPixel - kTipOffset;
    if (p.left + width > screenWidth - 50)
        p.left = screenWidth - width - 50;
    p.top = anchorY * kTwipsPerPixel;
    if (p.top + height > screenHeight - 420)
        p.top = screenHeight - height - 420;
    return p;
}

bool AnchorAtMouse(const BalloonArgs& a)
{
    // A 0 in either coordinate falls back to the pointer.
    return a.PutAtCurrentMousePos || a.XinPixels == 0 || a.YinPixels == 0;
}

std::vector<Row> ShapeRows(int w, int h)
{
    // Row y of the tail spans x 16 to 16 + y, clipped to the width: row 0 is the tip alone and row
    // 18 spans 16 to 34.
    std::vector<Row> rows;
    // The tail: a right triangle, its vertical edge at x = 16.
    for (int y = 0; y <= 18 && y < h; ++y)
        rows.push_back({y, 16, std::min(16 + y, w - 1)});
    // The body, its four corners cut in by a few pixels.
    const auto inset = [](int fromEdge) {
        // The body's first and last rows are cut in by 5 pixels, then 3, 2, 1, 1, then none.
        static const int d[] = {5, 3, 2, 1, 1};
        return fromEdge < 5 ? d[fromEdge] : 0;
    };
    for (int y = 19; y < h; ++y) {
        // The deeper of the top and bottom cuts wins. Rows whose two cuts cross are left out.
        const int d = std::max(inset(y - 19), inset(h - 1 - y));
        if (d <= w - 1 - d)
            rows.push_back({y, d, w - 1 - d});
    }
    return rows;
}

std::vector<Row> FrameRows(int w, int h)
{
    const std::vector<Row> shape = ShapeRows(w, h);
    std::vector<Row> frame;
    const auto add = [&frame](int y, int x0, int x1) {
        if (x0 > x1)
            return;
        // Runs of one row that touch or overlap become one.
        if (!frame.empty() && frame.back().y == y && x0 <= frame.back().x1 + 1) {
            frame.back().x1 = std::max(frame.back().x1, x1);
            return;
        }
        frame.push_back({y, x0, x1});
    };
    // Each row of the shape is one run; the shape has no holes.
    for (size_t i = 0; i < shape.size(); ++i) {
        const Row& r = shape[i];
        // Only the adjacent row counts as a neighbour. The first and last rows have none, so they
        // are frame from end to end.
        const Row* above = i > 0 && shape[i - 1].y == r.y - 1 ? &shape[i - 1] : nullptr;
        const Row* below = i + 1 < shape.size() && shape[i + 1].y == r.y + 1 ? &shape[i + 1] : nullptr;
        // Pixels with no shape above or below them: the parts of the row that
        // stick out past the row above or the row below.
        std::vector<std::pair<int, int>> open;
        for (const Row* n : {above, below}) {
            if (!n) {
                open.push_back({r.x0, r.x1});
                continue;
            }
            // Row 1 of the tail (16 to 17) under row 0 (16 to 16) gives the empty range 16..15 and
            // then 17..17.
            open.push_back({r.x0, std::min(r.x1, n->x0 - 1)});
            open.push_back({std::max(r.x0, n->x1 + 1), r.x1});
        }
        // A row's two end pixels border the outside on the left or right.
        open.push_back({r.x0, r.x0});
        open.push_back({r.x1, r.x1});
        // add merges only with the last run it pushed, so the ranges must come in order of their
        // start.
        std::sort(open.begin(), open.end());
        for (const auto& [x0, x1] : open)
            add(r.y, x0, x1);
    }
    return frame;
}

std::optional<QString> InputAnswer(const QString& text1, const QString& text2, bool twoBoxes)
{
    // With one box, text2 is ignored even when it is not empty.
    if (text1.isEmpty() || (twoBoxes && text2.isEmpty()))
        return std::nullopt;
    return text1 + QLatin1Char(',') + (twoBoxes ? text2 : QString());
}

}  // namespace balloon
