// The balloon's layout, placement and shape, without a window: twips in,
// twips (or pixel rows) out.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "widgets/BalloonRules.h"

using namespace balloon;

namespace {
// A one-line message under a short title: the message decides the width,
// 180 + 2940 + 240 = 3360, and the height is 720 + 195 + 180 = 1095.
constexpr int kShortTitle = 900;
// Height in twips of one line of message; multiples of it stand for longer messages.
constexpr int kOneLine = 195;

// Default arguments hold only a message; edit, a plain function pointer that fits only
// capture-free lambdas, changes the rest before the copy is returned.
BalloonArgs Args(void (*edit)(BalloonArgs&) = nullptr)
{
    BalloonArgs a;
    a.Message = QStringLiteral("消息");
    if (edit)
        edit(a);
    return a;
}
}  // namespace

TEST(BalloonRules, SizeIconAndTitleFollowTheTextsAndTheIcon)
{
    struct Case {
        const char* name;
        int icon;
        int titleWidth;
        int messageHeight;
        int width, height, picture, iconTop, titleLeft;
    };
    // The width is the larger of 180 + 2940 + 240 = 3360 and title left + title width + 240: 120 +
    // 4000 + 240 = 4360, or with an icon 480 + 3000 + 240 = 3720. The height is 720 + message
    // height + 180, e.g. 720 + 585 + 180 = 1485. In these cases the picture is the icon value
    // divided by 16 when that gives 1, 3 or 4 (31 gives 1, 63 gives 3); 32, 5, 80 and -16 give
    // none, and only 48 itself lifts the icon to 360.
    const Case cases[] = {
        {"message only", 0, kShortTitle, kOneLine, 3360, 1095, 0, 420, 120},
        {"a title wider than the message", 0, 4000, kOneLine, 4360, 1095, 0, 420, 120},
        {"three lines of message", 0, kShortTitle, 3 * kOneLine, 3360, 1485, 0, 420, 120},
        {"error: the title moves right and may widen", 16, 3000, kOneLine, 3720, 1095, 1, 420, 480},
        {"error, any value of the same sixteenth", 31, kShortTitle, kOneLine, 3360, 1095, 1, 420, 480},
        {"warning stands higher", 48, kShortTitle, kOneLine, 3360, 1095, 3, 360, 480},
        {"warning picture, not 48 itself", 63, kShortTitle, kOneLine, 3360, 1095, 3, 420, 480},
        {"information", 64, kShortTitle, kOneLine, 3360, 1095, 4, 420, 480},
        {"32 names no picture", 32, kShortTitle, kOneLine, 3360, 1095, 0, 420, 120},
        {"below 16", 5, kShortTitle, kOneLine, 3360, 1095, 0, 420, 120},
        {"beyond information", 80, kShortTitle, kOneLine, 3360, 1095, 0, 420, 120},
        {"negative", -16, kShortTitle, kOneLine, 3360, 1095, 0, 420, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonArgs a = Args();
        a.Icon = c.icon;
        const Layout l = LayOut(a, c.titleWidth, c.messageHeight);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.iconPicture, c.picture);
        EXPECT_EQ(l.imgIcon.visible, c.picture != 0);
        if (c.picture) {
            EXPECT_EQ(l.imgIcon, (Place{120, c.iconTop, 240, 240, true}));
        }
        EXPECT_EQ(l.lblTitle.left, c.titleLeft);
        EXPECT_EQ(l.lblTitle.top, 450);
        // The message label keeps its place and width in every case; only its height follows the
        // measured text.
        EXPECT_EQ(l.lblMsg, (Place{180, 720, 2940, c.messageHeight, true}));
    }
}

TEST(BalloonRules, AnswerButtonsStandAtAQuarterTheMiddleAndThreeQuarters)
{
    struct Case {
        const char* name;
        bool b1, b2, b3;
        int titleWidth;
        int height;
        Place ok, yes, no;
    };
    // 3360 wide: 3360 \ 2 - 855 \ 2 = 1253, 840 - 427 = 413, 2520 - 427 = 2093;
    // 4360 wide: 1753, 663, 2843. Buttons stand 570 above the bottom.
    const Case cases[] = {
        {"no buttons", false, false, false, kShortTitle, 1095,
         {1253, 525, 855, 285, false}, {413, 525, 855, 285, false}, {2093, 525, 855, 285, false}},
        {"Button1: OK in the middle", true, false, false, kShortTitle, 1695,
         {1253, 1125, 855, 285, true}, {413, 1125, 855, 285, false}, {2093, 1125, 855, 285, false}},
        {"Button2 alone: Yes and No", false, true, false, kShortTitle, 1695,
         {1253, 1125, 855, 285, false}, {413, 1125, 855, 285, true}, {2093, 1125, 855, 285, true}},
        {"Button3: all three", false, false, true, kShortTitle, 1695,
         {1253, 1125, 855, 285, true}, {413, 1125, 855, 285, true}, {2093, 1125, 855, 285, true}},
        {"Button1 and Button2", true, true, false, kShortTitle, 1695,
         {1253, 1125, 855, 285, true}, {413, 1125, 855, 285, true}, {2093, 1125, 855, 285, true}},
        {"a wide title spreads them", false, false, true, 4000, 1695,
         {1753, 1125, 855, 285, true}, {663, 1125, 855, 285, true}, {2843, 1125, 855, 285, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonArgs a = Args();
        // Button1 alone shows only OK, Button2 alone Yes and No; Button3, or Button1 with Button2,
        // shows all three.
        a.Button1 = c.b1;
        a.Button2 = c.b2;
        a.Button3 = c.b3;
        a.Caption1 = QStringLiteral("确定");
        a.Caption2 = QStringLiteral("是");
        a.Caption3 = QStringLiteral("否");
        const Layout l = LayOut(a, c.titleWidth, kOneLine);
        // Any shown button adds 600 to the height, 1095 to 1695, and the buttons stand at 1695 -
        // 570 = 1125; without buttons they sit hidden at 1095 - 570 = 525.
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.cmdOK, c.ok);
        EXPECT_EQ(l.cmdYes, c.yes);
        EXPECT_EQ(l.cmdNo, c.no);
        EXPECT_EQ(l.okCaption, QStringLiteral("确定"));
        EXPECT_EQ(l.yesCaption, QStringLiteral("是"));
        EXPECT_EQ(l.noCaption, QStringLiteral("否"));
        EXPECT_FALSE(l.txtInput.visible || l.txtInput2.visible);
    }
}

TEST(BalloonRules, TheCloseMarkAndTheTimerBelongToTheBalloonStyle)
{
    struct Case {
        const char* name;
        const char* style;
        bool showClose;
        int seconds;
        bool closeMark;
        int ms;
    };
    // Close mark and timer apply only to the style named exactly Balloon: seconds become
    // milliseconds with no cap, 40 giving 40000, a negative time gives 0 and so no closing, and
    // any other style gets neither whatever was asked.
    const Case cases[] = {
        {"balloon, defaults", "Balloon", true, 0, true, 0},
        {"balloon without the mark, 5 s", "Balloon", false, 5, false, 5000},
        {"longer than 32 s", "Balloon", true, 40, true, 40000},
        {"a negative time never closes it", "Balloon", true, -3, true, 0},
        {"input keeps neither", "Input", true, 5, false, 0},
        {"another style keeps neither", "Tip", true, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonArgs a = Args();
        a.Style = QString::fromLatin1(c.style);
        a.showClose = c.showClose;
        a.autoCloseTime = c.seconds;
        const Layout l = LayOut(a, kShortTitle, kOneLine);
        EXPECT_EQ(l.closeMark, c.closeMark);
        EXPECT_EQ(l.closeAfterMs, c.ms);
    }
}

TEST(BalloonRules, TheInputStyleGrowsByAButtonAndHoldsOneOrTwoBoxes)
{
    struct Case {
        const char* name;
        int boxes;
        int height;
        Place box2;
    };
    // 3360 + 855 = 4215 wide; the first box 100 below the message (1015),
    // 4215 - 430 = 3785 wide; OK and Cancel at 4215 - 1050 = 3165.
    const Case cases[] = {
        {"one box", 1, 1015 + 450, {240, 1440, 3785, 285, false}},
        {"two boxes", 2, 1445 + 420, {240, 1445, 3785, 285, true}},
        {"any other number shows and places the second box", 3, 1445 + 420, {240, 1445, 3785, 285, true}},
    };
    // One box: height 1015 + 450 = 1465, the second box hidden though placed at 1440. Two boxes or
    // any other count: the second box at 1445 and the height 1445 + 420 = 1865.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonArgs a = Args();
        a.Style = QStringLiteral("Input");
        a.intBoxes = c.boxes;
        a.Button1 = a.Button2 = a.Button3 = true; // the balloon style's, not looked at
        // The width 3360 grows by 855 to 4215; boxes start 240 from the left and are 4215 - 430 =
        // 3785 wide; OK and Cancel stand at 4215 - 1050 = 3165 on cmdOK and cmdNo, with cmdYes
        // hidden.
        const Layout l = LayOut(a, kShortTitle, kOneLine);
        EXPECT_EQ(l.width, 4215);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.txtInput, (Place{240, 1015, 3785, 285, true}));
        EXPECT_EQ(l.txtInput2, c.box2);
        EXPECT_EQ(l.cmdOK, (Place{3165, 480, 855, 285, true}));
        EXPECT_EQ(l.cmdNo, (Place{3165, 840, 855, 285, true}));
        EXPECT_FALSE(l.cmdYes.visible);
        // The Input style names its buttons Ok and Cancel, replacing the captions that came in.
        EXPECT_EQ(l.okCaption, QStringLiteral("Ok"));
        EXPECT_EQ(l.noCaption, QStringLiteral("Cancel"));
    }
}

TEST(BalloonRules, AnotherStyleLeavesTheControlsAsDrawn)
{
    BalloonArgs a = Args();
    a.Style = QStringLiteral("input"); // styles are told apart by case
    a.Button3 = true;
    // With neither named style the size still follows the texts, but every control stays hidden in
    // its drawn place and the No caption keeps its default.
    const Layout l = LayOut(a, kShortTitle, kOneLine);
    EXPECT_EQ(l.width, 3360);
    EXPECT_EQ(l.height, 1095);
    EXPECT_EQ(l.cmdOK, (Place{2400, 1320, 855, 285, false}));
    EXPECT_EQ(l.cmdYes, (Place{2400, 960, 855, 285, false}));
    EXPECT_EQ(l.cmdNo, (Place{2400, 1680, 855, 285, false}));
    EXPECT_EQ(l.txtInput, (Place{240, 1080, 1815, 285, false}));
    EXPECT_EQ(l.noCaption, QStringLiteral("No"));
}

TEST(BalloonRules, TheTipLiesOnTheAnchorUnlessTheScreenEdgeIsNear)
{
    // 1024 by 768 pixels: 15360 by 11520 twips; a balloon of 3360 by 1095.
    struct Case {
        const char* name;
        int x, y;
        Position at;
    };
    // At 15 twips a pixel the anchor (200, 150) is (3000, 2250), and the window starts 240 left of
    // it so the tail's tip lies on it: 2760. At 812 px, 12180 - 240 = 11940 ends at 15300, within
    // 15360 - 50 = 15310; at 813, 11955 would end at 15315, so 11950 is used. Nothing holds it at
    // the left or top, hence -240.
    const Case cases[] = {
        {"in the open", 200, 150, {2760, 2250}},
        {"near the right edge: 50 inside", 1000, 150, {15360 - 3360 - 50, 2250}},
        {"near the bottom: 420 above it", 200, 740, {2760, 11520 - 1095 - 420}},
        {"in the bottom right corner", 1023, 767, {11950, 10005}},
        {"just fits on the right", 812, 150, {11940, 2250}},
        {"a pixel further is held back", 813, 150, {11950, 2250}},
        {"at the top left corner the window starts off the screen", 0, 0, {-240, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceAt(c.x, c.y, 3360, 1095, 15360, 11520), c.at);
    }
}

TEST(BalloonRules, TheAnchorIsTheMouseUnlessBothCoordinatesAreGiven)
{
    struct Case {
        bool atMouse;
        int x, y;
        bool mouse;
    };
    // The mouse is the anchor when asked for, or when either coordinate is 0; a negative
    // coordinate still counts as given.
    const Case cases[] = {
        {true, 300, 200, true}, {false, 300, 200, false}, {false, 0, 200, true}, {false, 300, 0, true},
        {false, -5, 200, false},
    };
    for (const Case& c : cases) {
        BalloonArgs a = Args();
        a.PutAtCurrentMousePos = c.atMouse;
        a.XinPixels = c.x;
        a.YinPixels = c.y;
        EXPECT_EQ(AnchorAtMouse(a), c.mouse) << c.atMouse << " " << c.x << "," << c.y;
    }
}

TEST(BalloonRules, AWindowIsNeverNarrowerThan3000AndKeepsItsCloseMarkAtTheRight)
{
    // Requests below 3000 are raised to 3000; larger ones are kept as asked.
    const std::pair<int, int> widths[] = {{0, 3000}, {2999, 3000}, {3000, 3000}, {3360, 3360}};
    for (const auto& [asked, kept] : widths)
        EXPECT_EQ(KeptWidth(asked), kept) << asked;
    // 1.5 widths of the mark and a twip in from the right edge.
    EXPECT_EQ(CloseMarkLeft(3360), 3360 - 405 - 1);
}

TEST(BalloonRules, TheShapeIsATailAboveARoundedBody)
{
    // Rows come as y, first x and last x, both inclusive, one per pixel row of the window.
    const std::vector<Row> rows = ShapeRows(40, 40);
    ASSERT_EQ(rows.size(), 40u);
    // Rows 0 to 18 widen the tail from its one-pixel tip; the body from row 19 rounds its corners
    // over five rows at top and bottom.
    const Row expected[] = {
        {0, 16, 16},  {1, 16, 17},  {18, 16, 34}, // the tail, its tip at (16, 0)
        {19, 5, 34},  {20, 3, 36},  {21, 2, 37},  {22, 1, 38}, {23, 1, 38},
        {24, 0, 39},  {34, 0, 39},                // straight sides down to H - 6
        {35, 1, 38},  {36, 1, 38},  {37, 2, 37},  {38, 3, 36}, {39, 5, 34},
    };
    for (const Row& r : expected)
        EXPECT_EQ(rows[r.y], r) << "row " << r.y;
    // A window narrower than the tail cuts it at its right edge.
    EXPECT_EQ(ShapeRows(20, 30)[18], (Row{18, 16, 19}));
}

TEST(BalloonRules, TheFrameRunsAlongEveryEdgeOfTheShapeAndNowhereElse)
{
    for (const auto& [w, h] : {std::pair{40, 40}, std::pair{224, 73}, std::pair{20, 30}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        // Every pixel inside the shape, collected from its inclusive rows.
        std::set<std::pair<int, int>> inside;
        for (const Row& r : ShapeRows(w, h))
            for (int x = r.x0; x <= r.x1; ++x)
                inside.insert({x, r.y});
        // An edge pixel is an inside pixel with at least one of its four neighbours outside the
        // shape.
        std::set<std::pair<int, int>> edge;
        for (const auto& [x, y] : inside)
            if (!inside.count({x - 1, y}) || !inside.count({x + 1, y}) || !inside.count({x, y - 1})
                || !inside.count({x, y + 1}))
                edge.insert({x, y});
        std::set<std::pair<int, int>> frame;
        // Insert fails on a pixel already drawn, so overlapping frame rows are caught as well as
        // missing or extra ones.
        for (const Row& r : FrameRows(w, h))
            for (int x = r.x0; x <= r.x1; ++x)
                EXPECT_TRUE(frame.insert({x, r.y}).second) << "drawn twice: " << x << "," << r.y;
        EXPECT_EQ(frame, edge);
    }
}

TEST(BalloonRules, OkOfTheInputStyleAnswersOnlyWhenTheBoxesHoldText)
{
    struct Case {
        const char* text1;
        const char* text2;
        bool twoBoxes;
        std::optional<QString> answer;
    };
    // With one box the answer is the first text and a comma, whatever the second box holds; with
    // two, both texts joined by a comma; an empty shown box gives no answer.
    const Case cases[] = {
        {"abc", "", false, QStringLiteral("abc,")},
        {"a", "left over", false, QStringLiteral("a,")},
        {"12", "34", true, QStringLiteral("12,34")},
        {"", "", false, std::nullopt},
        {"", "x", true, std::nullopt},
        {"x", "", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputAnswer(QString::fromUtf8(c.text1), QString::fromUtf8(c.text2), c.twoBoxes), c.answer)
            << c.text1 << "|" << c.text2 << "|" << c.twoBoxes;
}
