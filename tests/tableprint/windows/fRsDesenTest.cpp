// The layout panel's frame and settings: its first opening, collapsed and
// expanded, its place on the screen, the bars and check boxes with what they
// set in the table printer, the texts, closing by the close box and the
// printer list.
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "fRsDesenTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/printer/CurrentPrinter.h"
#include "tableprint/TableCanvas.h"
#include "tableprint/TablePaper.h"
#include "tableprint/TableSettings.h"

using namespace paneltest;

namespace {

// Converts a top and left in twips, in that order, to the pixel point they mark from the primary
// screen's top-left corner.
QPoint ExpectedPlace(double top, double left)
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return {s.left() + platform::TwipsToPixelsX(left), s.top() + platform::TwipsToPixelsY(top)};
}

// These give the screen size in twips, so expected places can be written in the same units as the
// panel's sizes.
double ScreenW() { return platform::PixelsToTwipsX(QGuiApplication::primaryScreen()->geometry().width()); }
double ScreenH() { return platform::PixelsToTwipsY(QGuiApplication::primaryScreen()->geometry().height()); }

// Collects the nine boxes in a fixed order, so one joined string checks every default.
QStringList BoxTexts(fRsDesen& p)
{
    QStringList t;
    for (QLineEdit* b : {p.txtTitleSize, p.txtFontSize, p.txtRows, p.txtTop, p.txtLeft, p.txtRowHei, p.txtRow1, p.txtCol1, p.txtRect})
        t << b->text();
    return t;
}

}  // namespace

// With nothing stored the panel is a tool window owned by the owner widget, with no maximise
// button.
TEST_F(Panel, FirstOpeningWithNothingStored)
{
    fRsDesen* p = Open();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("打印记录集-设计"));
    EXPECT_EQ(p->parentWidget(), owner.get());
    EXPECT_TRUE(p->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(p->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Collapsed, 500 twips above the screen's bottom, centred.
    EXPECT_EQ(p->size(), QSize(platform::TwipsToPixelsX(1845), platform::TwipsToPixelsY(2040)));
    // The panel is placed with its bottom 500 twips above the screen's bottom and centred across.
    // On a 768-pixel screen at 15 twips a pixel the height is 11520 twips, so the top is 11520 −
    // 2040 − 500 = 8980 twips.
    EXPECT_EQ(p->pos(), ExpectedPlace(ScreenH() - 2040 - 500, (ScreenW() - 1845) / 2));
    EXPECT_FALSE(p->cmdMore->isHidden());
    EXPECT_TRUE(p->fraSet->isHidden());

    // The rows bar runs opposite to its box. Rows are 101 minus the bar's value: 60 shows 41, 59
    // shows 42, 1 shows 100 and 100 shows 1.
    EXPECT_EQ(p->vsRows->value(), 60);
    EXPECT_EQ(p->hscTop->value(), 980);
    EXPECT_EQ(BoxTexts(*p).join(QLatin1Char('/')), QStringLiteral("15/10/41/21/21/301/2/2/51"));
    QString checks;
    for (QCheckBox* c : {p->cekGrid, p->cekVerLines, p->cekHorLines, p->cekBoarder, p->cekWrap, p->cekTitleP1})
        checks += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    // Flags in order: grid, vertical lines, horizontal lines, border, word wrap and title on page
    // 1. Only the middle four start checked.
    EXPECT_EQ(checks, QStringLiteral("011110"));
    EXPECT_EQ(p->cboPrinter->currentIndex(), -1);
    ASSERT_NE(p->M, nullptr);
}

// Only a stored width of exactly 10980 twips, the expanded width that Form_Unload saves, reopens
// expanded. The cases check one twip less and a wider value too.
TEST_F(Panel, OnlyTheExpandedWidthOpensExpanded)
{
    // Expanded by 详细设置, kept when the preview closes.
    fRsDesen* p = Open();
    QTest::mouseClick(p->cmdMore, Qt::LeftButton);
    EXPECT_EQ(p->width(), platform::TwipsToPixelsX(10980));
    EXPECT_TRUE(p->cmdMore->isHidden());
    EXPECT_FALSE(p->fraSet->isHidden());
    p->Form_Unload();
    delete p;
    EXPECT_EQ(Stored(QStringLiteral("Width")), QStringLiteral("10980"));

    struct Case {
        const char* name;
        QString stored;
        bool expanded;
    } cases[] = {{"as kept", "10980", true}, {"one twip narrower", "10979", false}, {"wider", "12000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(QStringLiteral("Width"), c.stored);
        fRsDesen* q = Open();
        EXPECT_EQ(q->width(), platform::TwipsToPixelsX(c.expanded ? 10980 : 1845));
        EXPECT_EQ(q->cmdMore->isHidden(), c.expanded);
        EXPECT_EQ(q->fraSet->isHidden(), !c.expanded);
        if (c.expanded) {
            // Dragged narrower than the button column: collapsed again.
            q->show();
            // When the panel is dragged below its collapsed width it snaps back to the collapsed
            // 1845 × 2040 and shows cmdMore again.
            q->resize(platform::TwipsToPixelsX(1000), q->height());
            EXPECT_EQ(q->size(), QSize(platform::TwipsToPixelsX(1845), platform::TwipsToPixelsY(2040)));
            EXPECT_FALSE(q->cmdMore->isHidden());
        }
        delete q;
    }
}

// The cases show each stored place coming back to the screen. A Top below the screen leaves the
// bottom 300 twips above the screen's bottom, not 500. A Left past the right edge gives the
// default place, a negative Top becomes 0, and a Top on the screen is kept. Left stays centred in
// every case.
TEST_F(Panel, AStoredPlaceOffTheScreenComesBack)
{
    struct Case {
        const char* name;
        const char* key;
        QString stored;
        double top, left;
    } cases[] = {
        {"below the screen", "Top", "100000", ScreenH() - 2040 - 300, (ScreenW() - 1845) / 2},
        {"right of the screen", "Left", "100000", ScreenH() - 2040 - 500, (ScreenW() - 1845) / 2},
        {"above the screen", "Top", "-5000", 0, (ScreenW() - 1845) / 2},
        {"where it was", "Top", "150", 150, (ScreenW() - 1845) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each case keeps one case's stored key from reaching the next.
        testenv::ClearSettings();
        Store(QString::fromLatin1(c.key), c.stored);
        fRsDesen* p = Open();
        EXPECT_EQ(p->pos(), ExpectedPlace(c.top, c.left));
        delete p;
    }
}

TEST_F(Panel, BarsSetTheirBoxAndTheTablePrinter)
{
    fRsDesen* p = Open();
    // One click on the upper arrow of 每页行数.
    p->vsRows->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(p->vsRows->value(), 59);
    EXPECT_EQ(p->txtRows->text(), QStringLiteral("42"));
    EXPECT_EQ(p->M->RowsPerPage, 42);
    EXPECT_EQ(p->L.rows, 42);

    struct Case {
        const char* name;
        QScrollBar* bar;
        int position;
        QLineEdit* box;
        const char* shown;
        // member reads back the setting the bar drives; the rounding case returns −1 unless RoundX
        // and RoundY were both set to the same value.
        std::function<double()> member;
    } cases[] = {
        {"rows at the top of the bar", p->vsRows, 1, p->txtRows, "100", [p] { return p->M->RowsPerPage; }},
        {"rows at the bottom of the bar", p->vsRows, 100, p->txtRows, "1", [p] { return p->M->RowsPerPage; }},
        {"row height", p->vsRowHei, 10, p->txtRowHei, "991", [p] { return p->M->RowHeight; }},
        {"row spacing", p->vsRow1, 0, p->txtRow1, "51", [p] { return p->M->VSpace; }},
        {"column spacing", p->vsCol1, 40, p->txtCol1, "11", [p] { return p->M->HSpace; }},
        {"rounding", p->vsRect, 1000, p->txtRect, "1", [p] { return p->M->RoundX == p->M->RoundY ? p->M->RoundX : -1; }},
        {"top margin", p->hscTop, -500, p->txtTop, "1501", [p] { return p->L.top; }},
        {"text size", p->vsFontSize, 7, p->txtFontSize, "20", [p] { return p->L.fontSize; }},
    };
    // Each case sets a bar's value, then checks the box's text and the driven member against the
    // same number. The top margin is 1001 minus the value, so −500 shows 1501, matching 980
    // showing 21 at load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.bar->setValue(c.position);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(c.member(), QString::fromLatin1(c.shown).toDouble());
    }

    // A check box sets its switch of the table printer.
    QTest::mouseClick(p->cekGrid, Qt::LeftButton);
    EXPECT_TRUE(p->M->GridPrint);
    EXPECT_TRUE(p->L.grid);
    QTest::mouseClick(p->cekHorLines, Qt::LeftButton);
    EXPECT_FALSE(p->M->HorLines);
}

// Stored bar and check values apply through the same change handlers, so a stored rows value of 59
// shows 42 exactly as an arrow click does.
TEST_F(Panel, StoredBarsAndCheckBoxesRunTheirChange)
{
    Store(QStringLiteral("vsRows"), QStringLiteral("59"));
    Store(QStringLiteral("cekWrap"), QStringLiteral("0"));
    Store(QStringLiteral("vsRect"), QStringLiteral("1001"));   // beyond the bar
    fRsDesen* p = Open();
    EXPECT_EQ(p->txtRows->text(), QStringLiteral("42"));
    EXPECT_EQ(p->M->RowsPerPage, 42);
    EXPECT_FALSE(p->cekWrap->isChecked());
    EXPECT_FALSE(p->M->WordWrap);
    // A stored 1001 is refused. The bar keeps 950, which shows 51, the same as the default box,
    // and the caption carries error 380.
    EXPECT_EQ(p->vsRect->value(), 950);
    EXPECT_EQ(p->txtRect->text(), QStringLiteral("51"));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("异常错误:380,无效的属性值"));

    // Saved as set, in twips for the place.
    p->vsCol1->setValue(3);
    // Form_Unload writes every bar and box as it stands, the width in twips and the place as the
    // pixel position turned to twips and rounded, and leaves bDraw false.
    p->Form_Unload();
    EXPECT_EQ(Stored(QStringLiteral("vsRows")), QStringLiteral("59"));
    EXPECT_EQ(Stored(QStringLiteral("vsCol1")), QStringLiteral("3"));
    EXPECT_EQ(Stored(QStringLiteral("vsRect")), QStringLiteral("950"));
    EXPECT_EQ(Stored(QStringLiteral("cekWrap")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("cekVerLines")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("Width")), QStringLiteral("1845"));
    EXPECT_EQ(Stored(QStringLiteral("Top")), QString::number(qRound(platform::PixelsToTwipsY(p->pos().y()))));
    EXPECT_FALSE(p->bDraw);
}

// An empty answer or a cancel keeps the text, while a single blank is accepted. cmdS2 is expected
// to ask the same prompt as cmdS.
TEST_F(Panel, TextsKeepTheirValueOnAnEmptyAnswer)
{
    fRsDesen* p = OpenBound();
    const QString under = p->L.s1;
    ASSERT_TRUE(under.startsWith(QStringLiteral("打印时间:")));
    EXPECT_EQ(p->L.s2, QStringLiteral("制表:"));
    EXPECT_EQ(p->L.s3, QStringLiteral("说明"));

    struct Case {
        const char* name;
        QPushButton* button;
        QString answer;
        QString prompt;
        QString* text;
        QString result;
    } cases[] = {
        {"题下 answered empty", p->cmdS, "", "请输入标题下题注:", &p->L.s1, under},
        {"题下 cancelled", p->cmdS, "<cancel>", "请输入标题下题注:", &p->L.s1, under},
        {"题下 answered with one blank", p->cmdS, " ", "请输入标题下题注:", &p->L.s1, " "},
        {"页脚 edits the text at the right", p->cmdS2, "经办人:李四", "请输入标题下题注:", &p->L.s2, "经办人:李四"},
        {"标题", p->cmdTitle, "电视报停用户(一月)", "请输入标题:", &p->L.sTitle, "电视报停用户(一月)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one input request, proposing the text as it was before the
        // click.
        platform::ScriptedDialogs dialogs({c.answer});
        const QString before = *c.text;
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].text, c.prompt);
        EXPECT_EQ(dialogs.Requests()[0].proposed, before);
        EXPECT_EQ(*c.text, c.result);
    }
    EXPECT_EQ(p->L.s3, QStringLiteral("说明"));
}

// Column settings are keyed by title plus a suffix, so a renamed report saves under the new title,
// slash included, and writes nothing under the old one.
TEST_F(Panel, ARenamedReportKeepsItsColumnsUnderTheNewTitle)
{
    fRsDesen* p = OpenBound(QStringLiteral("旧标题"));
    p->lst->item(1)->setCheckState(Qt::Unchecked);
    {
        platform::ScriptedDialogs dialogs({QStringLiteral("新/标题")});
        QTest::mouseClick(p->cmdTitle, Qt::LeftButton);
    }
    p->Form_Unload();
    delete p;
    // The saved check list has no trailing comma, while the width list keeps the one its default
    // carries.
    EXPECT_EQ(Stored(QStringLiteral("新/标题_Check")), QStringLiteral("1,0,1,1,1,1"));
    EXPECT_EQ(Stored(QStringLiteral("新/标题_sColWidStr")), QStringLiteral("730,630,2030,530,530,530,"));
    EXPECT_EQ(Stored(QStringLiteral("旧标题_Check")), QStringLiteral("<none>"));

    // The same list printed again under its old title finds nothing.
    fRsDesen* again = OpenBound(QStringLiteral("旧标题"));
    EXPECT_EQ(again->lst->item(1)->checkState(), Qt::Checked);
    fRsDesen* renamed = OpenBound(QStringLiteral("新/标题"));
    EXPECT_EQ(renamed->lst->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(Panel, TheCloseBoxOnlyHides)
{
    owner->show();
    fRsDesen* p = Open();
    p->show();
    // close() is refused and only hides the panel, and nothing is saved until Form_Unload runs;
    // after that, close() succeeds.
    EXPECT_FALSE(p->close());
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(owner->isVisible());
    EXPECT_EQ(Stored(QStringLiteral("Width")), QStringLiteral("<none>"));

    // The preview closing unloads it: the settings are kept.
    p->Form_Unload();
    EXPECT_EQ(Stored(QStringLiteral("Width")), QStringLiteral("1845"));
    EXPECT_TRUE(p->close());
}

// A printer set in code is not taken as chosen; only a change made from the keyboard sets both the
// current printer name and the list's printer name.
TEST_F(Panel, ChoosingAPrinterMakesItThisRunsPrinter)
{
    fRsDesen* p = Open();
    p->cboPrinter->addItems({QStringLiteral("前台"), QStringLiteral("财务室")});
    p->cboPrinter->setCurrentIndex(-1);
    platform::SetCurrentPrinterName(QString());

    // Shown by the program: nothing chosen yet.
    p->cboPrinter->setCurrentIndex(0);
    EXPECT_EQ(platform::CurrentPrinterName(), QString());

    QTest::keyClick(p->cboPrinter, Qt::Key_Down);
    EXPECT_EQ(p->cboPrinter->currentText(), QStringLiteral("财务室"));
    EXPECT_EQ(platform::CurrentPrinterName(), QStringLiteral("财务室"));
    EXPECT_EQ(platform::ListPrinterName(), QStringLiteral("财务室"));
    // The printer name is reset so later tests start with none chosen.
    platform::SetCurrentPrinterName(QString());
}

TEST_F(Panel, PrintingGivesTheCanvasBackWhateverHappens)
{
    fRsDesen* p = OpenBound();
    // After either print button, bDraw is back to true and bPrintCur to false.
    for (QPushButton* b : {p->cmdPrint, p->cmdPrintAll}) {
        SCOPED_TRACE(b->objectName().toStdString());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(p->bDraw);
        EXPECT_FALSE(p->bPrintCur);
    }
}

TEST_F(Panel, DrawsThePageShownOnlyWhenAllowed)
{
    fRsDesen* p = OpenBound();
    // The page buttons move the page shown.
    QTest::mouseClick(p->cmdNext, Qt::LeftButton);
    QTest::mouseClick(p->cmdNext, Qt::LeftButton);
    EXPECT_EQ(p->L.PageNumber, 3);
    QTest::mouseClick(p->cmdPrevious, Qt::LeftButton);
    EXPECT_EQ(p->L.PageNumber, 2);

    TableCanvas canvas;
    canvas.SetPageSize(QSize(300, 400));
    const QColor untouched(Qt::red);

    struct Case {
        const char* name;
        bool allowed;
        TableCanvas* canvas;
        bool drawn;
    } cases[] = {
        {"before the preview allows it", false, &canvas, false},
        {"without a canvas", true, nullptr, false},
        {"allowed", true, &canvas, true},
    };
    // Draw paints only when bDraw is true and V is not null; a changed corner pixel on a
    // red-filled page shows that it drew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Page().fill(untouched);
        p->bDraw = c.allowed;
        p->V = c.canvas;
        p->Draw();
        EXPECT_EQ(canvas.Page().pixelColor(0, 0) != untouched, c.drawn);
    }
    // The page is drawn at the screen's resolution.
    EXPECT_NEAR(canvas.Page().dotsPerMeterX() * 0.0254, 1440.0 / platform::TwipsPerPixelX(), 0.05);
}

TEST_F(Panel, ATableWiderThanThePaperIsToldBeforeAnythingIsPrinted)
{
    // 28000 twips of columns on 11275 between the margins.
    Store(kTitle + QStringLiteral("_sColWidStr"), QStringLiteral("3000,5000,5000,5000,5000,5000"));
    fRsDesen* p = OpenBound();
    TableCanvas canvas;
    canvas.SetPageSize(QSize(300, 400));
    p->V = &canvas;
    // Draw alone puts the width warning in the caption and adds the column-page warning to the
    // list's tooltip.
    p->Draw();
    EXPECT_TRUE(p->windowTitle().endsWith(QStringLiteral("表格比纸宽300毫米"))) << p->windowTitle().toStdString();
    EXPECT_TRUE(p->lst->toolTip().contains(QStringLiteral("右边的列接着打印在后面的页上")));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.pdf"));
    // The paper factory and dialog answerer are swapped in so printing goes to a PDF file and the
    // question is answered by yes; both are restored afterwards.
    tableprint::PaperFactory before = tableprint::SetPaperFactory([&] { return tableprint::PdfPaper(file); });
    QStringList asked;
    bool yes = false;
    const platform::DialogAnswerer previous = platform::SetDialogAnswerer([&](const platform::DialogRequest& r) {
        asked << r.text;
        return platform::DialogAnswer{yes, QString()};
    });
    // No: nothing goes to the paper, and the operator can narrow the columns.
    QTest::mouseClick(p->cmdPrintAll, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("表格比纸宽300毫米，右边的列接着打印在后面的页上"))) << asked[0].toStdString();
    // Answering no writes no file and still gives drawing back.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(p->bDraw);
    // Yes: every column page.
    yes = true;
    p->L.PageNumber = 1;
    QTest::mouseClick(p->cmdPrintAll, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(QFile::exists(file));
    platform::SetDialogAnswerer(previous);
    tableprint::SetPaperFactory(std::move(before));

    // Narrowed to fit, it is neither told nor asked.
    p->L.sColWidStr = QStringLiteral("3000,1000,1000,1000,1000,1000");
    p->Draw();
    EXPECT_FALSE(p->windowTitle().contains(QStringLiteral("纸宽")));
    EXPECT_EQ(p->lst->toolTip(), QStringLiteral("请将要打印的字段打√"));
}
