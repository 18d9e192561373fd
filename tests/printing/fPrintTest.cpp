// The print settings window: its controls as the operator finds them, the
// arrows moving the offsets and the zoom with the page picture following,
// 套打 at once on the preview and stored for its layout on close, the
// window's own copy of the document, a second document brought in, titles.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <cmath>

#include "core/common/VbConv.h"
#include "fPrintSupport.h"
#include "platform/Dialogs.h"
#include "printing/fPrintUpDown.h"

using namespace fprinttest;

namespace {

// The page picture of A4 at 15 twips a pixel is 11906 / 1.5 / 15 = 529 by
// 16838 / 1.5 / 15 = 748 pixels before the offsets take their half.
constexpr int kPageWidth = 529, kPageHeight = 748;
constexpr double kTwipsPerMm = 56.7;

// Dark pixels in a column of the picture.
int darkInColumn(const QImage& image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// The longest run of dark pixels along any row: the frame's rules.
int longestRule(const QImage& image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

}  // namespace

TEST_F(PrintWindow, OpensOnTheBoundDocumentWithItsControls)
{
    SaveSetting("Kestrune", "Print8", "sngTop", "12");
    SaveSetting("Kestrune", "Print8", "sngLeft", "15.5");
    SaveSetting("Kestrune", "Print8", "sngBi", "1.5");
    SaveSetting("Kestrune", "Print8", "bTaoDa", "True");
    SaveSetting("Kestrune", "Print8", "cekSize", "0");
    fPrint* w = Setup(8, kDetail);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("打印设置"));

    EXPECT_EQ(w->Frame1->title(), QStringLiteral("标准设置"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("上边距(mm):"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("左边距(mm):"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("比例:(%)"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("标题:"));
    EXPECT_EQ(w->cekSize->text().remove(QLatin1Char('\n')), QStringLiteral("启用打印设置自定义尺寸"));
    EXPECT_EQ(w->cekTaoDa->text(), QStringLiteral("套打资料"));
    EXPECT_EQ(w->cmdPrint->text(), QStringLiteral("打印 &P"));
    EXPECT_EQ(w->cmdSetup->text(), QStringLiteral("设置 &S"));
    QStringList titles;
    for (int i = 0; i < w->cboTitle->count(); ++i)
        titles << w->cboTitle->itemText(i);
    EXPECT_EQ(titles, QStringList({"收费单", "派工单", "用户登记表", "移机"}));
    EXPECT_EQ(w->cboTitle->currentText(), QString());
    const struct {
        UpDown* arrows;
        QLineEdit* box;
        int min, max, step;
        const char* shown;
    } arrows[] = {{w->UpDown3, w->txtTop, 1, 100, 1, "12"},
                  {w->UpDown4, w->txtLeft, 1, 100, 1, "15.5"},
                  {w->UpdBi, w->txtBi, 10, 300, 5, "150"}};
    for (const auto& a : arrows) {
        EXPECT_EQ(a.arrows->Buddy(), a.box);
        EXPECT_EQ(a.arrows->Min(), a.min);
        EXPECT_EQ(a.arrows->Max(), a.max);
        EXPECT_EQ(a.arrows->Increment(), a.step);
        EXPECT_TRUE(a.box->isReadOnly());
        EXPECT_EQ(a.box->text(), QString::fromLatin1(a.shown)) << "the stored settings of the layout";
    }
    EXPECT_TRUE(w->cekTaoDa->isChecked());
    EXPECT_FALSE(w->cekSize->isEnabled());
    EXPECT_FALSE(w->cekSize->isChecked()) << "as stored";

    // The help text, broken by hand to fit its narrow box.
    EXPECT_TRUE(w->Text1->isReadOnly());
    EXPECT_TRUE(w->Text1->toPlainText().startsWith(QStringLiteral("纸张大小设置：")));
    const QFontMetrics fm(w->Text1->font());
    const int room = w->Text1->viewport()->width() - 2 * int(w->Text1->document()->documentMargin());
    for (QTextBlock b = w->Text1->document()->begin(); b.isValid(); b = b.next())
        EXPECT_LE(fm.horizontalAdvance(b.text()), room) << b.text().toStdString();

    // The page picture stands centred on the grey backdrop.
    const QRect page = w->picP->geometry();
    EXPECT_EQ(w->picP->parentWidget(), w->Picture1);
    EXPECT_LE(std::abs(page.left() - (w->Picture1->width() - page.right() - 1)), 1);
    EXPECT_GT(w->Picture1->width(), page.width());
    EXPECT_EQ(QColor(w->Picture1->grab().toImage().pixel(2, 2)), QColor(0xC0, 0xC0, 0xC0));
}

// Every press of an arrow takes effect on the preview at once: the page
// picture loses half of each offset, the drawing moves with the offsets and
// grows with the zoom, and at 300 % what passes the picture's edge is cut
// off there. Nothing is stored yet.
TEST_F(PrintWindow, ArrowsMoveOffsetsAndZoomAndThePreviewFollows)
{
    fPrint* w = Setup(8, kDetail);
    const float baseScale = w->Doc().scale;
    EXPECT_NEAR(baseScale, kPageWidth * 15.0 / 11906, 1e-4) << "two thirds of the zoom";
    const struct {
        const char* name;
        UpDown* arrows;
        int presses;   // up when positive
        float top, left;
        int percent;
    } steps[] = {
        {"as stored", w->UpDown3, 0, 10, 10, 100},
        {"top 14", w->UpDown3, 4, 14, 10, 100},
        {"left 16", w->UpDown4, 6, 14, 16, 100},
        {"200 %", w->UpdBi, 20, 14, 16, 200},
        {"300 %", w->UpdBi, 20, 14, 16, 300},
        {"held at 300 %", w->UpdBi, 3, 14, 16, 300},
        {"top down to its least", w->UpDown3, -20, 1, 16, 300},
        {"back to 100 %", w->UpdBi, -40, 1, 16, 100},
    };
    for (const auto& s : steps) {
        for (int i = 0; i < std::abs(s.presses); ++i)
            s.presses > 0 ? s.arrows->StepUp() : s.arrows->StepDown();
        EXPECT_EQ(w->txtTop->text(), vb::CStr(s.top)) << s.name;
        EXPECT_EQ(w->txtLeft->text(), vb::CStr(s.left)) << s.name;
        EXPECT_EQ(w->txtBi->text(), QString::number(s.percent)) << s.name;
        EXPECT_EQ(w->Doc().top, s.top) << s.name;
        EXPECT_EQ(w->Doc().left, s.left) << s.name;
        EXPECT_FLOAT_EQ(w->Doc().bi, s.percent / 100.f) << s.name;

        const QSize page = w->picP->size();
        EXPECT_NEAR(page.width(), kPageWidth - s.left * kTwipsPerMm / 2 / 15, 1) << s.name;
        EXPECT_NEAR(page.height(), kPageHeight - s.top * kTwipsPerMm / 2 / 15, 1) << s.name;
        const float scale = w->Doc().scale;
        EXPECT_NEAR(scale, baseScale * s.percent / 100, 1e-4) << s.name;

        // The issue date's caption at (1, 11) mm from the layout origin.
        const platform::Printer::Text* caption = Shown(w, QStringLiteral("开票日期:"));
        ASSERT_NE(caption, nullptr) << s.name;
        EXPECT_NEAR(caption->x, (s.left + 1) * kTwipsPerMm * scale, 1) << s.name;
        EXPECT_NEAR(caption->y, (s.top + 11) * kTwipsPerMm * scale, 1) << s.name;
        EXPECT_NEAR(caption->size, 10 * scale, 1e-3) << s.name;

        // The frame is 140 mm wide: inside the picture at 100 %, past its
        // right edge from 200 % on, where the picture ends with it.
        const QImage picture = w->picP->Picture();
        EXPECT_EQ(picture.size(), page) << s.name;
        const bool past = (s.left + 140) * kTwipsPerMm * scale / 15 > page.width();
        EXPECT_EQ(past, s.percent > 100) << s.name;
        EXPECT_EQ(darkInColumn(picture, page.width() - 1) > 0, past) << s.name;
    }
    EXPECT_EQ(Stored(8, "sngTop"), QStringLiteral("<none>")) << "stored only when the window closes";
}

// 套打资料 hides the title, labels and frame on the preview at once and keeps
// the data; closing the window stores it for this layout, and only for it.
TEST_F(PrintWindow, TaoDaShowsAtOnceAndIsStoredForItsLayoutOnClose)
{
    fPrint* w = Setup(8, kDetail);
    EXPECT_NE(Shown(w, QStringLiteral("用户编号:")), nullptr);
    EXPECT_NE(Shown(w, QStringLiteral("2024 年 有 线 电 视 收 费 专 用 收 据")), nullptr);
    EXPECT_GT(longestRule(w->picP->Picture()), 300) << "the frame's rules";

    w->cekTaoDa->click();
    EXPECT_TRUE(w->Doc().taoDa);
    EXPECT_EQ(Shown(w, QStringLiteral("用户编号:")), nullptr);
    EXPECT_EQ(Shown(w, QStringLiteral("2024 年 有 线 电 视 收 费 专 用 收 据")), nullptr);
    EXPECT_NE(Shown(w, QStringLiteral("张三丰")), nullptr) << "the data stays";
    EXPECT_LT(longestRule(w->picP->Picture()), 100) << "no rules left";
    EXPECT_EQ(Stored(8, "bTaoDa"), QStringLiteral("<none>"));

    w->close();
    EXPECT_EQ(fPrint::Instance(), nullptr) << "the next print-setup opens a new window";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Stored(8, "bTaoDa"), QStringLiteral("True"));
    EXPECT_EQ(Stored(8, "sngTop"), QStringLiteral("10"));
    EXPECT_EQ(Stored(8, "sngLeft"), QStringLiteral("10"));
    EXPECT_EQ(Stored(8, "sngBi"), QStringLiteral("1"));
    EXPECT_EQ(Stored(8, "bSale"), QStringLiteral("False"));
    EXPECT_EQ(Stored(8, "cekSize"), QStringLiteral("1"));
    for (int other : {1, 4, 10})
        EXPECT_EQ(Stored(other, "bTaoDa"), QStringLiteral("<none>")) << other;

    // The next print of the layout reads it.
    Bind(tbl, 8, kDetail);
    EXPECT_TRUE(basPrintTv::bTaoDa);
}

// Documents printed while the window is open change neither what it shows
// nor what it stores; its drawing leaves the shared state as it found it.
TEST_F(PrintWindow, KeepsItsOwnCopyOfTheDocument)
{
    fPrint* w = Setup(8, kDetail);
    w->UpDown3->StepUp();

    SaveSetting("Kestrune", "Print5", "sngTop", "30");
    auto surface = platform::Printer::ForNull();
    TblPrint other;
    other.bWithPrinter = false;
    other.pObj = surface.get();
    other.iPrintTvMode = 5;
    other.cContent = {QStringLiteral("派工"), QStringLiteral("李四")};
    other.SetInfo();
    other.doPrint(3);

    EXPECT_EQ(w->Doc().mode, 8);
    EXPECT_EQ(w->Doc().items, kDetail);
    EXPECT_EQ(w->Doc().top, 11.f);
    w->picP->Refresh();
    EXPECT_NE(Shown(w, QStringLiteral("张三丰")), nullptr);
    EXPECT_EQ(Shown(w, QStringLiteral("李四")), nullptr);
    EXPECT_EQ(basPrintTv::cItems, other.cContent) << "the shared state is put back";
    EXPECT_EQ(basPrintTv::iPrintMode, 5);
    EXPECT_EQ(basPrintTv::sngTop, 30.f);
    EXPECT_EQ(basPrintTv::objOut, surface.get());
    EXPECT_EQ(basPrintTv::iCardLine, 3);

    delete w;
    EXPECT_EQ(Stored(8, "sngTop"), QStringLiteral("11"));
    EXPECT_EQ(Stored(5, "sngTop"), QStringLiteral("30")) << "the other layout is left alone";
    EXPECT_EQ(Stored(5, "bTaoDa"), QStringLiteral("<none>"));
}

// A second print-setup while the window is open stores the first layout as
// the window has it, then shows the second with its stored settings.
TEST_F(PrintWindow, SecondSetupStoresTheFirstLayoutAndShowsTheNext)
{
    SaveSetting("Kestrune", "Print4", "sngTop", "20");
    SaveSetting("Kestrune", "Print4", "sngBi", "2");
    fPrint* w = Setup(8, kDetail);
    for (int i = 0; i < 3; ++i)
        w->UpDown3->StepUp();
    w->cekTaoDa->click();

    TblPrint second;
    Bind(second, 4, kDetail.mid(0, 9));
    second.doSetup();
    EXPECT_EQ(fPrint::Instance(), w) << "the same window";
    EXPECT_EQ(Stored(8, "sngTop"), QStringLiteral("13"));
    EXPECT_EQ(Stored(8, "bTaoDa"), QStringLiteral("True"));
    EXPECT_EQ(w->Doc().mode, 4);
    EXPECT_EQ(w->Doc().items, kDetail.mid(0, 9));
    EXPECT_EQ(w->txtTop->text(), QStringLiteral("20"));
    EXPECT_EQ(w->txtLeft->text(), QStringLiteral("10"));
    EXPECT_EQ(w->txtBi->text(), QStringLiteral("200"));
    EXPECT_FALSE(w->cekTaoDa->isChecked());
    EXPECT_NEAR(w->picP->height(), kPageHeight - 20 * kTwipsPerMm / 2 / 15, 1);
}

// A title picked in the list is asked for with what is stored (or the
// title's default) filled in; Cancel or an empty answer stores nothing. The
// preview shows a new title at once.
TEST_F(PrintWindow, TitleEditing)
{
    fPrint* w = Setup(8, kDetail);
    const struct {
        const char* key;
        const char* answer;
        const char* proposed;
        const char* stored;   // null: nothing stored
    } cases[] = {
        {"收费单", "<cancel>", "2024 年 有 线 电 视 收 费 专 用 收 据", nullptr},
        {"派工单", "", "派 工 单", nullptr},
        {"用户登记表", "用户登记卡", "用 户 登 记 表", "用户登记卡"},
        {"移机", "移机单", "移 机 登 记", "移机单"},
        {"移机", "<cancel>", "移机单", "移机单"},
        {"收费单", "有线电视收费详单", "2024 年 有 线 电 视 收 费 专 用 收 据", "有线电视收费详单"},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        platform::ScriptedDialogs d({QString::fromUtf8(c.answer)});
        const int index = w->cboTitle->findText(key);
        w->cboTitle->setCurrentIndex(index);
        emit w->cboTitle->activated(index);
        ASSERT_EQ(d.Requests().size(), 1) << c.key;
        EXPECT_EQ(d.Requests()[0].kind, platform::DialogKind::Input);
        EXPECT_EQ(d.Requests()[0].text, QStringLiteral("请输入") + key + QStringLiteral(" 标题：")) << c.key;
        EXPECT_EQ(d.Requests()[0].proposed, QString::fromUtf8(c.proposed)) << c.key;
        EXPECT_EQ(GetSetting("Kestrune", "Print", key, QStringLiteral("<none>")),
                  c.stored ? QString::fromUtf8(c.stored) : QStringLiteral("<none>"))
            << c.key;
    }
    EXPECT_NE(Shown(w, QStringLiteral("有线电视收费详单")), nullptr) << "the preview shows the new title";
    EXPECT_EQ(Stored(8, "sngTop"), QStringLiteral("<none>")) << "a title does not store the layout";
}
