// The receipt on paper: sample payments drawn by the renderer program into
// PDFs and read back with pdftotext (every text at its place within 1 mm,
// nothing else on the page), its frame on the rasterised page, and the
// layout's edge cases on the surface that only measures.
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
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

using doccheck::CentredX;
using doccheck::Expected;

// The offsets of section Print4 in these tests, mm.
constexpr double kLeft = 15, kTop = 12;

const QVariantList kPayment = {
    "010203", "张三丰", "000123", "城关镇解放路12号3单元501室", "城区普通用户", "壹佰玖拾陆元伍角整", "196.50",
    "2025-01-01 至 2025-12-31", "李会计",
    "维护费", "180.00", "副机费", "12.00", "滞纳金", "4.50", "Box2 机顶盒押金", "0.00",
};

// The nine fixed items and `pairs` name/amount pairs.
QVariantList withPairs(int pairs)
{
    QVariantList items = kPayment.mid(0, 9);
    for (int i = 1; i <= pairs; ++i)
        items << QStringLiteral("项目%1").arg(i) << QStringLiteral("%1.00").arg(10 * i);
    return items;
}

// The content at its places: the date line, items 1 to 9, then the rows from
// 40 mm, `pitch` apart in `pairSize` points.
std::vector<Expected> contentOf(const QVariantList& items, double pitch = 4.5, double pairSize = 10)
{
    std::vector<Expected> e = {{QStringLiteral("(2025年03月07日)"), 60, 12, 10}};
    const double places[9][2] = {{20, 19}, {80, 19}, {125, 19}, {20, 24}, {125, 24},
                                 {22, 65}, {118, 65}, {22, 71},  {22, 77.5}};
    for (int i = 0; i < 9; ++i)
        e.push_back({items[i].toString(), places[i][0], places[i][1], 10});
    for (int i = 9; i < items.size(); i += 2) {
        const double y = 40 + pitch * ((i - 9) / 2);
        e.push_back({items[i].toString(), 5, y, pairSize});
        if (i + 1 < items.size())
            e.push_back({items[i + 1].toString(), 110, y, pairSize});
    }
    return e;
}

std::vector<Expected> labelsAndTitle()
{
    const QString title = QStringLiteral("2025 年 有 线 电 视 收 费 专 用 收 据");
    return {{title, CentredX(0, 145, title, 16), 5, 16},
            {"项            目", 25, 33, 10}, {"金     额", 105, 33, 10},
            {"用户编号:", 0, 19, 10}, {"用户名称:", 60, 19, 10}, {"用户地址:", 0, 24, 10},
            {"收费流水号:", 105, 19, 10}, {"用户类型:", 105, 24, 10},
            {"实缴(大写):", 2, 65, 10}, {"(小写):", 98, 65, 10}, {"备 注:", 2, 71, 10},
            {"制 票:", 2, 77.5, 10}, {"收费员:", 70, 77.5, 10}, {"收款单位:", 108, 77.5, 10},
            {"说 明: 本收据经收款员盖章方为有效。", 2, 83, 10}};
}

QByteArray json(const QVariantList& items)
{
    return QJsonDocument(QJsonArray::fromVariantList(items)).toJson();
}

class ShouJuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2025, 3, 7));
        SaveSetting("Kestrune", "Print4", "sngLeft", QString::number(kLeft));
        SaveSetting("Kestrune", "Print4", "sngTop", QString::number(kTop));
        dir = testenv::NewFolder(QStringLiteral("shouju"));
    }
    void TearDown() override
    {
        basPrintTv::objOut = nullptr;
        core::SetTodayForTests(QDate());
    }

    // Dark pixels across each frame line, one sample each, away from any
    // text, on the page rasterised at 200 dpi.
    int frameHits(const QString& pdf)
    {
        constexpr int dpi = 200;
        const QImage page = pdfwords::Raster(pdf, dpi, QRect(0, 0, 180 * dpi / 25.4, 110 * dpi / 25.4));
        EXPECT_FALSE(page.isNull());
        auto px = [](double mm) { return int(mm * dpi / 25.4); };
        // The rectangle's edges and the three rules, crossed at x = 138 mm;
        // the vertical edges and the column line at y = 50 mm.
        const double across[] = {30, 38.5, 64, 70, 30 + 2569 / 56.7};
        const double down[] = {0, 84, 140};
        int hits = 0;
        for (double y : across) {
            int dark = 0;
            for (int r = px(kTop + y - 0.6); r <= px(kTop + y + 0.6); ++r)
                dark += qGray(page.pixel(px(kLeft + 138), r)) < 128;
            hits += dark > 0;
        }
        for (double x : down) {
            int dark = 0;
            for (int c = px(kLeft + x - 0.6); c <= px(kLeft + x + 0.6); ++c)
                dark += qGray(page.pixel(c, px(kTop + 50))) < 128;
            hits += dark > 0;
        }
        return hits;
    }

    QString dir;
};

// Blank paper and the pre-printed form, and a receipt with more pairs than
// its band holds: drawn by the renderer program, read back word by word.
TEST_F(ShouJuTest, SamplesDrawnByTheRenderer)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    const double pitch8 = 18.0 / 7;
    const struct {
        const char* name;
        QVariantList items;
        bool taoDa;
        double pitch, pairSize;
    } cases[] = {
        {"blank paper", kPayment, false, 4.5, 10},
        {"pre-printed", kPayment, true, 4.5, 10},
        {"eight pairs, drawn closer", withPairs(8), false, pitch8, 10 * pitch8 / 3.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString content = doccheck::WriteFile(dir, QStringLiteral("receipt.json"), json(c.items));
        const QString pdf = QDir(dir).filePath(QStringLiteral("%1.pdf").arg(QString::fromUtf8(c.name)));
        QString errors;
        ASSERT_EQ(doccheck::RunRenderer({"--mode", "4", "--content", content, "--today", "2025-03-07", "--set",
                                         QStringLiteral("Print4/bTaoDa=%1").arg(c.taoDa ? "True" : "False"),
                                         "--out", pdf},
                                        &errors),
                  0)
            << errors.toStdString();
        std::vector<Expected> expected = contentOf(c.items, c.pitch, c.pairSize);
        if (!c.taoDa)
            for (const auto& l : labelsAndTitle())
                expected.push_back(l);
        doccheck::CheckPage(pdf, kLeft, kTop, expected);
        EXPECT_EQ(pdfwords::Pages(pdf), 1);
        EXPECT_EQ(frameHits(pdf), c.taoDa ? 0 : 8) << "the rectangle, its three rules and the column line";
    }
}

// What each run prints, read from the surface's record.
TEST_F(ShouJuTest, EdgesOfTheContentList)
{
    auto run = [](const QVariantList& items, float scale = 1) { return doccheck::RunMeasured(4, items, scale); };
    using doccheck::Find;
    auto mm = [](double twips, double offset) { return twips / 56.7 - offset; };
    constexpr size_t kHead = 1 + 1 + 14;   // title, date line, labels

    // Rows by the number of pairs: where the first and last stand, in which
    // font; nothing moves while five fit, six and more share the band.
    const struct {
        const char* name;
        QVariantList items;
        size_t texts;
        double lastY;
        float size;
    } rows[] = {
        {"nine items: no rows", withPairs(0), kHead + 9, 0, 0},
        {"five items: the rest stays empty", kPayment.mid(0, 5), kHead + 5, 0, 0},
        {"a name without its amount", kPayment.mid(0, 10), kHead + 10, 40, 10},
        {"five pairs", withPairs(5), kHead + 19, 58, 10},
        {"six pairs, 3.6 mm apart", withPairs(6), kHead + 21, 58, 10},
        {"eight pairs", withPairs(8), kHead + 25, 58, float(10 * (18.0 / 7) / 3.6)},
        {"twenty pairs", withPairs(20), kHead + 49, 58, float(10 * (18.0 / 19) / 3.6)},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.name);
        auto p = run(c.items);
        EXPECT_EQ(p->Texts().size(), c.texts);
        if (c.lastY == 0)
            continue;
        const auto& first = p->Texts().at(kHead + 9);
        const auto& last = p->Texts().back();
        EXPECT_NEAR(mm(first.y, kTop), 40, 0.01);
        EXPECT_NEAR(mm(last.y, kTop), c.lastY, 0.01) << "never past the last row that fits";
        EXPECT_FLOAT_EQ(first.size, c.size);
        EXPECT_FLOAT_EQ(last.size, c.size);
        EXPECT_EQ(p->FontSize(), 10.f) << "the surface is left at 10 points";
    }

    // Numbers print in their general form with a blank for the sign.
    auto p = run(withPairs(0) + QVariantList{QStringLiteral("历欠"), 45.5});
    ASSERT_TRUE(Find(*p, " 45.5"));
    EXPECT_NEAR(mm(Find(*p, " 45.5")->x, kLeft), 110, 0.01);

    // Bold only for the amount paid; the title underlined in the surface's
    // weight; the surface left at 10 points, normal, pen 1.
    p = run(kPayment);
    for (const auto& t : p->Texts()) {
        EXPECT_EQ(t.bold, t.text == kPayment[5].toString() || t.text == kPayment[6].toString()) << t.text.toStdString();
        EXPECT_EQ(t.underline, t.size == 16) << t.text.toStdString();
    }
    EXPECT_FALSE(p->FontBold());
    EXPECT_EQ(p->DrawWidth(), 1);

    // The preview at half size: places from the halved origin, fonts halved.
    p = run(kPayment, 0.5f);
    ASSERT_TRUE(Find(*p, "维护费"));
    EXPECT_NEAR(Find(*p, "维护费")->x, (kLeft + 5) * 56.7 * 0.5, 0.01);
    EXPECT_NEAR(Find(*p, "维护费")->y, (kTop + 40) * 56.7 * 0.5, 0.01);
    EXPECT_EQ(Find(*p, "维护费")->size, 5.f);

    // The title follows its setting; an empty one prints nothing visible.
    SaveSetting("Kestrune", "Print", "收费单", "某某有线收费收据");
    p = run(withPairs(0));
    ASSERT_TRUE(Find(*p, "某某有线收费收据"));
    EXPECT_NEAR(mm(Find(*p, "某某有线收费收据")->x, kLeft), CentredX(0, 145, "某某有线收费收据", 16), 0.05);
    SaveSetting("Kestrune", "Print", "收费单", "");
    p = run(withPairs(0));
    EXPECT_TRUE(Find(*p, ""));
    EXPECT_EQ(p->Texts().size(), kHead + 9);
}

// The head's failures reach the caller: no surface bound, and a printer that
// cannot be opened, which the date line meets first on a pre-printed form.
TEST_F(ShouJuTest, HeadErrorsReachTheCaller)
{
    for (bool taoDa : {false, true}) {
        SCOPED_TRACE(taoDa ? "pre-printed" : "blank paper");
        basPrintTv::objOut = nullptr;
        basPrintTv::bTaoDa = taoDa;
        try {
            basPrintTv::PrintShouJu();
            ADD_FAILURE() << "no error";
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 91);
        }

        SaveSetting("Kestrune", "Print4", "bTaoDa", taoDa ? "True" : "False");
        try {
            printing::RenderDocument(4, kPayment, {}, 0, QDir(dir).filePath(QStringLiteral("no-such-folder/r.pdf")));
            ADD_FAILURE() << "no error";
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 482);
        }
    }
}

}  // namespace
