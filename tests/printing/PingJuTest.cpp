// The maintenance-fee voucher on paper: a sample payment drawn by the
// renderer program into PDFs and read back with pdftotext (every text at its
// place within 1 mm, nothing else on the page), its grid on the rasterised
// page, and the layout's edge cases on the surface that only measures.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "core/common/Today.h"
#include "platform/Error.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"
#include "printing/DocRender.h"
#include "printing/basPrintTv.h"
#include "support/TestEnv.h"
#include "DocCheck.h"

namespace {

using doccheck::Expected;

// The offsets of section Print9 in these tests, mm: the head line and the
// title stand above the origin.
constexpr double kLeft = 15, kTop = 20;

// Eleven "A" of the 10-point face: the values' indent, mm.
constexpr double kIndent = 11 * 0.5 * 10 / (72 / 25.4);

const QVariantList kPayment = {"010203", "张三丰", "2", "城关镇解放路12号3单元501室", "2025-01-01 至 2025-12-31",
                               QDate(2025, 3, 7), 180.0, 4.5, 184.5, "李会计"};
const char kJson[] = R"(["010203", "张三丰", "2", "城关镇解放路12号3单元501室", "2025-01-01 至 2025-12-31",
                        "2025-03-07", 180, 4.5, 184.5, "李会计"])";

std::vector<Expected> contentOf()
{
    return {{"有线电视收费系统", 0, -7, 9},
            {"010203", 2 + kIndent, 2, 10},
            {"张三丰", 52 + kIndent, 2, 10},
            {"2", 92 + kIndent, 2, 10},
            {"城关镇解放路12号3单元501室", 2 + kIndent, 11, 10},
            {"2025-01-01 至 2025-12-31", 2 + kIndent, 19, 10},
            {"2025-03-07", 73 + kIndent, 19, 10},
            {"180.00", 2 + kIndent, 26, 10},
            {"4.50", 92, 26, 10},
            {"184.50 大写:壹佰捌拾肆元伍角", 2 + kIndent, 34, 10},
            {"李会计", 92, 34, 10}};
}

std::vector<Expected> titleAndLabels()
{
    return {{"维护收视费凭据", 40, -8, 14},
            {"用户编号", 2, 2, 10}, {"姓    名", 52, 2, 10},  {"选 通 数", 92, 2, 10},  {"地    址", 2, 10, 10},
            {"缴费期限", 2, 18, 10}, {"缴费日期", 72, 18, 10}, {"维 护 费", 2, 26, 10}, {"滞 纳 金", 72, 26, 10},
            {"合    计", 2, 34, 10}, {"操 作 员", 72, 34, 10}};
}

class PingJuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2025, 3, 7));
        SaveSetting("Kestrune", "Print9", "sngLeft", QString::number(kLeft));
        SaveSetting("Kestrune", "Print9", "sngTop", QString::number(kTop));
        dir = testenv::NewFolder(QStringLiteral("pingju"));
    }
    void TearDown() override
    {
        basPrintTv::objOut = nullptr;
        core::SetTodayForTests(QDate());
    }

    // Dark pixels across the grid's lines, sampled away from any text on the
    // page rasterised at 200 dpi: {hits where a line is, hits where none is}.
    std::pair<int, int> gridHits(const QString& pdf)
    {
        constexpr int dpi = 200;
        const QImage page = pdfwords::Raster(pdf, dpi, QRect(0, 0, 160 * dpi / 25.4, 80 * dpi / 25.4));
        EXPECT_FALSE(page.isNull());
        auto px = [](double mm) { return int(mm * dpi / 25.4); };
        auto darkAcross = [&](double x, double y) {   // a horizontal line at y
            int dark = 0;
            for (int r = px(kTop + y - 0.6); r <= px(kTop + y + 0.6); ++r)
                dark += qGray(page.pixel(px(kLeft + x), r)) < 128;
            return dark > 0;
        };
        auto darkDown = [&](double x, double y) {   // a vertical line at x
            int dark = 0;
            for (int c = px(kLeft + x - 0.6); c <= px(kLeft + x + 0.6); ++c)
                dark += qGray(page.pixel(c, px(kTop + y))) < 128;
            return dark > 0;
        };
        int present = 0;
        for (double y : {0, 8, 16, 24, 32, 40})
            present += darkAcross(118, y);
        const double down[][2] = {{0, 20}, {20, 20}, {120, 20}, {50, 4}, {70, 4}, {90, 4}, {110, 4}, {70, 20}, {90, 20}};
        for (const auto& d : down)
            present += darkDown(d[0], d[1]);
        // The first row's cells stop at its foot; the rows below have no line at 110.
        const int absent = darkDown(110, 12) + darkDown(110, 28);
        return {present, absent};
    }

    QString dir;
};

TEST_F(PingJuTest, SamplesDrawnByTheRenderer)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    const QString content = doccheck::WriteFile(dir, QStringLiteral("voucher.json"), kJson);
    for (bool taoDa : {false, true}) {
        SCOPED_TRACE(taoDa ? "pre-printed" : "blank paper");
        const QString pdf = QDir(dir).filePath(taoDa ? QStringLiteral("taoda.pdf") : QStringLiteral("full.pdf"));
        QString errors;
        ASSERT_EQ(doccheck::RunRenderer({"--mode", "9", "--content", content, "--today", "2025-03-07", "--set",
                                         QStringLiteral("Print9/bTaoDa=%1").arg(taoDa ? "True" : "False"), "--out",
                                         pdf},
                                        &errors),
                  0)
            << errors.toStdString();
        std::vector<Expected> expected = contentOf();
        if (!taoDa)
            for (const auto& l : titleAndLabels())
                expected.push_back(l);
        doccheck::CheckPage(pdf, kLeft, kTop, expected);
        EXPECT_EQ(pdfwords::Pages(pdf), 1);
        const auto [present, absent] = gridHits(pdf);
        EXPECT_EQ(present, taoDa ? 0 : 15) << "the rectangle, four rows, seven column lines";
        EXPECT_EQ(absent, 0);
    }
}

// What each run prints, read from the surface's record.
TEST_F(PingJuTest, EdgesOfTheContentList)
{
    auto run = [](const QVariantList& items, float scale = 1) { return doccheck::RunMeasured(9, items, scale); };
    using doccheck::Texts;
    const QString firm = QStringLiteral("有线电视收费系统");
    constexpr int kHead = 1 + 1 + 10;   // firm, title, labels

    auto with = [](int position, const QVariant& value) {
        QVariantList items = kPayment;
        items[position - 1] = value;
        return items;
    };
    const struct {
        const char* name;
        QVariantList items;
        int texts;
        QString totalLine;   // empty: none printed
    } cases[] = {
        {"the sample", kPayment, kHead + 10, QStringLiteral("184.50 大写:壹佰捌拾肆元伍角")},
        {"five items: the rest stays empty", kPayment.mid(0, 5), kHead + 5, QString()},
        {"total 0", with(9, 0.0), kHead + 10, QStringLiteral("0.00 大写:零元整")},
        {"total as text", with(9, QStringLiteral("12.5")), kHead + 10, QStringLiteral("12.50 大写:壹拾贰元伍角")},
        {"a total that is not a number", with(9, QStringLiteral("abc")), kHead + 9, QString()},
        {"a total beyond the words", with(9, 1e16), kHead + 10, QStringLiteral("10000000000000000.00 大写:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = run(c.items);
        const QStringList all = Texts(*p);
        EXPECT_EQ(all.size(), c.texts) << all.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(all.first(), firm);
        if (!c.totalLine.isEmpty()) {
            EXPECT_TRUE(all.contains(c.totalLine)) << all.join(QLatin1Char('|')).toStdString();
        }
    }

    // The indent is eleven "A" of the font in force, measured at each scale:
    // every value but the late fee and the operator moves with it.
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        auto p = run(kPayment, scale);
        p->SetFontSize(10 * scale);
        const double w = p->TextWidth(QStringLiteral("A"));
        const double mm = 56.7 * scale;
        const struct {
            int index;        // in the record: after the firm, the title and the labels
            double base, y;
            bool indented;
        } places[] = {{kHead, 2, 2, true},       {kHead + 1, 52, 2, true},  {kHead + 2, 92, 2, true},
                      {kHead + 3, 2, 11, true},  {kHead + 4, 2, 19, true},  {kHead + 5, 73, 19, true},
                      {kHead + 6, 2, 26, true},  {kHead + 7, 92, 26, false}, {kHead + 8, 2, 34, true},
                      {kHead + 9, 92, 34, false}};
        ASSERT_EQ(p->Texts().size(), size_t(kHead + 10));
        for (const auto& at : places) {
            const auto& t = p->Texts().at(at.index);
            EXPECT_NEAR(t.x, (kLeft + at.base) * mm + (at.indented ? 11 * w : 0), 0.01) << t.text.toStdString();
            EXPECT_NEAR(t.y, (kTop + at.y) * mm, 0.01) << t.text.toStdString();
            EXPECT_FLOAT_EQ(t.size, 10 * scale);
        }
        EXPECT_NEAR(p->Texts().at(0).y, (kTop - 7) * mm, 0.01) << "the head line above the grid";
        EXPECT_EQ(p->DrawWidth(), scale == 1 ? 2 : 1) << "the grid's pen, scaled";
    }

    // On a pre-printed form: the head line and the ten values, at the same places.
    SaveSetting("Kestrune", "Print9", "bTaoDa", "True");
    auto full = run(kPayment);
    EXPECT_EQ(Texts(*full), (QStringList{firm, "010203", "张三丰", "2", "城关镇解放路12号3单元501室",
                                         "2025-01-01 至 2025-12-31", "2025-03-07", "180.00", "4.50",
                                         "184.50 大写:壹佰捌拾肆元伍角", "李会计"}));

    // An empty firm name leaves the head line empty and nothing else changes.
    SaveSetting("Kestrune", "System", "FirmName", "");
    EXPECT_EQ(Texts(*run(kPayment)).first(), QString());
}

// Every statement is under the skip rule, except that a printer which cannot
// be opened ends the voucher and reaches the caller.
TEST_F(PingJuTest, OnlyThePrinterErrorReachesTheCaller)
{
    basPrintTv::objOut = nullptr;
    basPrintTv::cItems = kPayment;
    EXPECT_NO_THROW(basPrintTv::PrintPingJu()) << "no surface: every statement skipped";

    for (const char* taoDa : {"False", "True"}) {
        SaveSetting("Kestrune", "Print9", "bTaoDa", taoDa);
        try {
            printing::RenderDocument(9, kPayment, {}, 0, QDir(dir).filePath(QStringLiteral("no-such-folder/v.pdf")));
            ADD_FAILURE() << "no error, bTaoDa " << taoDa;
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 482);
        }
    }
}

}  // namespace
