// The charge detail on paper: a sample payment rendered to PDF and read back
// with pdftotext (every text at its place within 1 mm, nothing else on the
// page), its frame on the rasterised page, and the layout's edge cases on the
// surface that only measures; the rule that draws the rows of the receipt
// and the detail closer when they outgrow their band.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

#include "core/common/Today.h"
#include "platform/Error.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"
#include "printing/DocRender.h"
#include "printing/LayoutKit.h"
#include "printing/basPrintTv.h"
#include "support/TestEnv.h"
#include "DocCheck.h"

namespace {

using doccheck::EmWidth;
using doccheck::Expected;
using pdfwords::kPtPerMm;
using pdfwords::Word;

// The offsets of section Print8 in these tests, mm.
constexpr double kLeft = 15, kTop = 12;

const QVariantList kPayment = {
    "010203", "张三丰", "000123", "城关镇解放路12号3单元501室", "城区普通用户", "壹佰玖拾陆元伍角整", "196.50",
    "2025-01-01 至 2025-12-31", "李会计",
    "维护费", "180.00", "副机费", "12.00", "滞纳金", "4.50", "Box2 机顶盒押金", "0.00",
};

std::vector<Expected> contentOf(const QVariantList& items, const QString& date)
{
    std::vector<Expected> e = {{date, 22, 11, 10}};
    const double places[9][2] = {{20, 17}, {63, 17}, {115, 17}, {20, 24.5}, {115, 24.5},
                                 {27, 71}, {105, 71}, {18, 78},  {20, 86}};
    for (int i = 0; i < 9; ++i)
        e.push_back({items[i].toString(), places[i][0], places[i][1], 10});
    for (int i = 9; i < items.size(); i += 2) {
        const double y = 35 + 4.5 * ((i - 9) / 2);
        e.push_back({items[i].toString(), 15, y, 10});
        if (i + 1 < items.size())
            e.push_back({items[i + 1].toString(), 80, y, 10});
    }
    return e;
}

std::vector<Expected> labels()
{
    return {{"收", 3, 37, 10}, {"费", 3, 45, 10}, {"详", 3, 53, 10}, {"单", 3, 61, 10},
            {"开票日期:", 1, 11, 10}, {"用户编号:", 1, 17, 10}, {"用户名称:", 47, 17, 10},
            {"用户地址:", 1, 24.5, 10}, {"收费流水号:", 95, 17, 10}, {"用户类型:", 95, 24.5, 10},
            {"实缴(大写):", 2, 71, 10}, {"(小写):", 85, 71, 10}, {"备 注:", 1, 78, 10},
            {"收费员:", 1, 86, 10}, {"复核员:", 50, 86, 10}, {"收款单位:", 96, 86, 10}};
}

class XiangDanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2025, 3, 7));
        SaveSetting("Kestrune", "Print8", "sngLeft", QString::number(kLeft));
        SaveSetting("Kestrune", "Print8", "sngTop", QString::number(kTop));
        dir = testenv::NewFolder(QStringLiteral("xiangdan"));
    }
    void TearDown() override { core::SetTodayForTests(QDate()); }

    // Renders the sample with the renderer program, in full or as on a
    // pre-printed form; checks every expected text and that nothing else is
    // on the page.
    void renderAndCheck(const QString& pdf, const std::vector<Expected>& expected, bool taoDa = false)
    {
        if (doccheck::Renderer().isEmpty())
            GTEST_SKIP() << "tunvex-docprint is not built";
        const QString content = doccheck::WriteFile(
            dir, QStringLiteral("payment.json"), QJsonDocument(QJsonArray::fromVariantList(kPayment)).toJson());
        QString errors;
        ASSERT_EQ(doccheck::RunRenderer({"--mode", "8", "--content", content, "--today", "2025-03-07", "--set",
                                         QStringLiteral("Print8/sngLeft=%1").arg(kLeft), "--set",
                                         QStringLiteral("Print8/sngTop=%1").arg(kTop), "--set",
                                         QStringLiteral("Print8/bTaoDa=%1").arg(taoDa ? "True" : "False"),
                                         "--out", pdf},
                                        &errors),
                  0)
            << errors.toStdString();
        doccheck::CheckPage(pdf, kLeft, kTop, expected);
    }

    // Dark pixels of the frame's rules: one sample across each rule, away from
    // any text, on the page rasterised at 200 dpi.
    int ruleHits(const QString& pdf)
    {
        constexpr int dpi = 200;
        const QImage page = pdfwords::Raster(pdf, dpi, QRect(0, 0, 180 * dpi / 25.4, 110 * dpi / 25.4));
        EXPECT_FALSE(page.isNull());
        auto px = [](double mm) { return int(mm * dpi / 25.4); };
        // Horizontal rules crossed at x = 138 mm, vertical ones at a y between rows.
        const double across[] = {15, 22.5, 30, 69, 77, 85};
        const double down[][2] = {{0, 50}, {12, 50}, {46, 19}, {94, 27}, {140, 50}};
        int hits = 0;
        for (double y : across) {
            int dark = 0;
            for (int r = px(kTop + y - 0.6); r <= px(kTop + y + 0.6); ++r)
                dark += qGray(page.pixel(px(kLeft + 138), r)) < 128;
            hits += dark > 0;
        }
        for (const auto& d : down) {
            int dark = 0;
            for (int c = px(kLeft + d[0] - 0.6); c <= px(kLeft + d[0] + 0.6); ++c)
                dark += qGray(page.pixel(c, px(kTop + d[1]))) < 128;
            hits += dark > 0;
        }
        return hits;
    }

    QString dir;
};

TEST_F(XiangDanTest, SamplePaymentOnBlankPaper)
{
    const QString pdf = QDir(dir).filePath(QStringLiteral("detail.pdf"));
    std::vector<Expected> expected = contentOf(kPayment, QStringLiteral("2025年03月07日"));
    for (const auto& l : labels())
        expected.push_back(l);
    // The title, centred over 145 mm in 16 points.
    const QString title = QStringLiteral("2025 年 有 线 电 视 收 费 专 用 收 据");
    expected.push_back({title, (145 - EmWidth(title) * 16 / kPtPerMm) / 2, 3, 16});
    renderAndCheck(pdf, expected);
    EXPECT_EQ(pdfwords::Pages(pdf), 1);
    EXPECT_EQ(ruleHits(pdf), 11) << "the rectangle and its seven rules";
}

TEST_F(XiangDanTest, PrePrintedFormGetsTheContentOnlyAtTheSamePlaces)
{
    const QString pdf = QDir(dir).filePath(QStringLiteral("taoda.pdf"));
    renderAndCheck(pdf, contentOf(kPayment, QStringLiteral("2025年03月07日")), true);
    EXPECT_EQ(ruleHits(pdf), 0) << "no frame on a pre-printed form";
}

// What each run prints, read from the surface's record: the short and long
// lists, numbers as items, the title setting, the half-size preview.
TEST_F(XiangDanTest, EdgesOfTheContentList)
{
    auto run = [](const QVariantList& items, float scale = 1) { return doccheck::RunMeasured(8, items, scale); };
    using doccheck::Find;
    auto mm = [](double twips, double offset) { return twips / 56.7 - offset; };

    QVariantList nine = kPayment.mid(0, 9);
    EXPECT_EQ(run(nine)->Texts().size(), 1u + 16 + 1 + 9) << "title, labels, date, nine items, no rows";
    EXPECT_EQ(run(kPayment.mid(0, 5))->Texts().size(), 1u + 16 + 1 + 5) << "missing places stay empty";

    QVariantList odd = nine;
    odd << QStringLiteral("初装费");
    auto p = run(odd);
    EXPECT_EQ(p->Texts().size(), 1u + 16 + 1 + 10) << "a name without its amount";
    ASSERT_TRUE(Find(*p, "初装费"));
    EXPECT_NEAR(mm(Find(*p, "初装费")->y, kTop), 35, 0.01);

    QVariantList eight = nine;
    for (int i = 1; i <= 8; ++i)
        eight << QStringLiteral("项目%1").arg(i) << 12.5 * i;
    p = run(eight);
    ASSERT_TRUE(Find(*p, "项目7") && Find(*p, "项目8"));
    EXPECT_NEAR(mm(Find(*p, "项目8")->y, kTop), 62, 0.01) << "eight rows share the band of seven";
    EXPECT_NEAR(mm(Find(*p, "项目8")->y - Find(*p, "项目7")->y, 0), 27.0 / 7, 0.01);
    EXPECT_EQ(Find(*p, "项目8")->size, 10.f) << "still a 10-point line apart";
    ASSERT_TRUE(Find(*p, " 100")) << "a number prints in its general form with a blank for the sign";
    EXPECT_NEAR(mm(Find(*p, " 100")->x, kLeft), 80, 0.01);

    // Bold only for the amount paid; the surface is left at 10 points, normal.
    p = run(kPayment);
    for (const auto& t : p->Texts())
        EXPECT_EQ(t.bold, t.text == kPayment[5].toString() || t.text == kPayment[6].toString() || t.size == 16)
            << t.text.toStdString();
    EXPECT_EQ(p->FontSize(), 10.f);
    EXPECT_FALSE(p->FontBold());
    EXPECT_EQ(p->DrawWidth(), 1);

    // The preview at half size: places from the halved origin, fonts halved.
    p = run(kPayment, 0.5f);
    ASSERT_TRUE(Find(*p, "010203"));
    EXPECT_NEAR(Find(*p, "010203")->x, (kLeft + 20) * 56.7 * 0.5, 0.01);
    EXPECT_NEAR(Find(*p, "010203")->y, (kTop + 17) * 56.7 * 0.5, 0.01);
    EXPECT_EQ(Find(*p, "010203")->size, 5.f);

    // The title follows its setting; an empty one prints nothing visible.
    SaveSetting("Kestrune", "Print", "收费单", "某某有线收费收据");
    p = run(nine);
    ASSERT_TRUE(Find(*p, "某某有线收费收据"));
    EXPECT_NEAR(mm(Find(*p, "某某有线收费收据")->x, kLeft), (145 - 8 * 16 / kPtPerMm) / 2, 0.05);
    SaveSetting("Kestrune", "Print", "收费单", "");
    p = run(nine);
    EXPECT_TRUE(Find(*p, ""));
    EXPECT_EQ(p->Texts().size(), 1u + 16 + 1 + 9);
}

// The rows of name/amount pairs: how many a list makes, how far apart they
// stand in a band (the receipt's 18 mm, the detail's 27 mm), and their font.
TEST(PairRows, PitchAndFontByTheNumberOfRows)
{
    using namespace basPrintTv::kit;
    const struct {
        int items;
        double band;
        int rows;
        double pitch;
        float size;
    } cases[] = {
        {0, 18, 0, 4.5, 10},      {9, 18, 0, 4.5, 10},       {10, 18, 1, 4.5, 10},
        {11, 18, 1, 4.5, 10},     {19, 18, 5, 4.5, 10},      {20, 18, 6, 3.6, 10},    // an odd name makes a row
        {21, 18, 6, 3.6, 10},     {25, 18, 8, 18.0 / 7, float(10 * 18.0 / 7 / 3.6)},
        {23, 27, 7, 4.5, 10},     {25, 27, 8, 27.0 / 7, 10}, {29, 27, 10, 3, float(10 * 3 / 3.6)},
        {209, 27, 100, 27.0 / 99, float(10 * 27.0 / 99 / 3.6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, band " << c.band);
        EXPECT_EQ(PairRows(c.items), c.rows);
        EXPECT_DOUBLE_EQ(PairPitch(c.rows, c.band), c.pitch);
        EXPECT_FLOAT_EQ(PairFontSize(PairPitch(c.rows, c.band)), c.size);
        EXPECT_LE((c.rows - 1) * PairPitch(c.rows, c.band), c.band + 1e-9) << "the last row within the band";
    }
}

// The head's failures reach the caller; a printer error is never swallowed,
// not even on a pre-printed form where the first text is drawn in the body.
TEST_F(XiangDanTest, ErrorsThatReachTheCaller)
{
    basPrintTv::objOut = nullptr;
    basPrintTv::bTaoDa = false;
    try {
        basPrintTv::PrintXiangDan();
        FAIL() << "no error";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 91);
    }

    SaveSetting("Kestrune", "Print8", "bTaoDa", "True");
    const QString pdf = QDir(dir).filePath(QStringLiteral("no-such-folder/detail.pdf"));
    try {
        printing::RenderDocument(8, kPayment, {}, 0, pdf);
        FAIL() << "no error";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 482);
    }
}

// The renderer as a program: settings given with --set count for the drawing
// and are put back; a document whose layout is not built is refused.
TEST_F(XiangDanTest, RendererProgram)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tunvex-docprint");
    if (!QFile::exists(program))
        GTEST_SKIP() << "tunvex-docprint is not built";
    const QString content = QDir(dir).filePath(QStringLiteral("payment.json"));
    {
        QFile f(content);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(["010203", "张三丰", "000123", "城关镇", "城区普通用户", "壹佰元整", "100.00", "", "李会计",
                    "维护费", 100])");
    }
    auto runTool = [&](const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };
    const QString pdf = QDir(dir).filePath(QStringLiteral("tool.pdf"));
    ASSERT_EQ(runTool({"--mode", "8", "--content", content, "--set", "Print8/bTaoDa=True", "--set",
                       "Print8/sngLeft=40", "--out", pdf}),
              0);
    const auto words = pdfwords::Read(pdf);
    ASSERT_FALSE(words.empty());
    auto date = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text.contains("年"); });
    ASSERT_NE(date, words.end());
    EXPECT_NEAR(date->x0 / kPtPerMm, 40 + 22, 1) << "the date, at the offset given";
    EXPECT_EQ(words.size(), 1u + 8 + 2) << "date, items (the remark empty), one row; no labels";
    EXPECT_EQ(GetSetting("Kestrune", "Print8", "bTaoDa", "缺省"), QString("缺省")) << "put back";
    EXPECT_EQ(GetSetting("Kestrune", "Print8", "sngLeft"), QString::number(kLeft)) << "put back";

    const QString png = QDir(dir).filePath(QStringLiteral("tool.png"));
    ASSERT_EQ(runTool({"--mode", "8", "--content", content, "--out", png}), 0);
    EXPECT_EQ(QImage(png).size(), QSize(1240, 1754)) << "A4 at 150 dpi";

    EXPECT_EQ(runTool({"--mode", "8", "--content", content, "--today", "2025-13-01", "--out", pdf + "x"}), 2);
    EXPECT_FALSE(QFile::exists(pdf + "x"));
    EXPECT_EQ(runTool({"--mode", "8", "--out", pdf}), 2);
}

}  // namespace
