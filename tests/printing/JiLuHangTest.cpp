// The record-card lines on paper: a line of the business record and of the
// payment record rendered by the renderer program on blank paper and on the
// card itself, read back with pdftotext (every text at its place within
// 1 mm, nothing else on the page) and rasterised for the card's rules; the
// line places, the amounts and short lists on the surface that only measures.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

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

// The offsets given to the renderer, mm.
constexpr double kLeft = 15, kTop = 12;

// A point to look at on the rasterised page: across a horizontal rule (the
// column of x, rows around y) or across a vertical one.
struct Sample {
    double x, y;
    bool acrossHorizontal;
};

bool darkNear(const QImage& page, const Sample& s)
{
    constexpr int dpi = 200;
    auto px = [](double mm) { return int(mm * dpi / 25.4); };
    for (int d = px(-0.6); d <= px(0.6); ++d) {
        const int c = px(kLeft + s.x) + (s.acrossHorizontal ? 0 : d);
        const int r = px(kTop + s.y) + (s.acrossHorizontal ? d : 0);
        if (qGray(page.pixel(c, r)) < 128)
            return true;
    }
    return false;
}

struct PaperCase {
    const char* name;
    int mode, line;
    QByteArray json;
    std::vector<Expected> content, heads;   // heads: blank paper only
    std::vector<Sample> rules, noRules;     // rules: on blank paper only; noRules: never
};

std::vector<PaperCase> paperCases()
{
    PaperCase business{"business record, line 3", 2, 3, R"(["2025-03-07", "报停", "01"])",
                       {{"2025-03-07", 1, 26, 10}, {"报停", 35, 26, 10}, {"01", 68, 26, 10}}, {}, {}, {}};
    // Six rows of 8 mm: the rules crossed at x 98, the columns in the empty last row.
    for (int i = 0; i <= 6; ++i)
        business.rules.push_back({98, 8.0 * i, true});
    for (double x : {0.0, 33.0, 66.0, 100.0})
        business.rules.push_back({x, 45, false});
    business.noRules = {{98, 56, true}, {33, 52, false}};

    // Line 9 lies past the eighth row: only the sixteen-row card has a row there.
    PaperCase payment{"payment record, line 9", 3, 9,
                      R"(["2025-03-07", "2025-01-01 至 2025-12-31", "01", 196.5, 4.5, "李会计"])",
                      {{"2025-03-07", 1, 66, 10}, {"2025-01-01 至 2025-12-31", 27, 66, 10}, {"01", 72, 66, 10},
                       {"196.50", 81, 66, 10}, {"4.50", 96, 66, 10}, {"李会计", 109, 66, 10}},
                      {{"交费时间", 4, 3, 10}, {"服 务 期 限", 35, 3, 10}, {"项目", 72, 3, 10},
                       {"金额", 83, 3, 10}, {"滞纳金", 97, 3, 10}, {"经手", 110, 3, 10}},
                      {}, {}};
    // The head row of 10 mm and sixteen rows of 6 mm, crossed at x 24; the
    // columns in the last row, where they end at 106 mm.
    payment.rules.push_back({24, 0, true});
    for (int i = 0; i <= 16; ++i)
        payment.rules.push_back({24, 10 + 6.0 * i, true});
    for (double x : {0.0, 25.0, 70.0, 80.0, 95.0, 108.0, 120.0})
        payment.rules.push_back({x, 103, false});
    payment.noRules = {{24, 112, true}, {25, 109, false}, {108, 109, false}};
    return {business, payment};
}

class JiLuHangTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        dir = testenv::NewFolder(QStringLiteral("jiluhang"));
    }
    QString dir;
};

TEST_F(JiLuHangTest, CardLinesOnBlankPaperAndOnTheCard)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    for (const PaperCase& c : paperCases()) {
        const QString items = doccheck::WriteFile(dir, QStringLiteral("mode%1.json").arg(c.mode), c.json);
        const QString section = QStringLiteral("Print%1").arg(c.mode);
        for (bool taoDa : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.name, taoDa ? "pre-printed" : "blank paper").toStdString());
            const QString pdf = QDir(dir).filePath(QStringLiteral("mode%1-%2.pdf").arg(c.mode).arg(taoDa));
            QStringList args = {"--mode", QString::number(c.mode), "--content", items, "--line",
                                QString::number(c.line), "--today", "2025-03-07",
                                "--set", QStringLiteral("%1/sngLeft=%2").arg(section).arg(kLeft),
                                "--set", QStringLiteral("%1/sngTop=%2").arg(section).arg(kTop), "--out", pdf};
            if (taoDa)
                args << "--set" << section + "/bTaoDa=True";
            QString errors;
            ASSERT_EQ(doccheck::RunRenderer(args, &errors), 0) << errors.toStdString();

            std::vector<Expected> expected = c.content;
            if (!taoDa)
                expected.insert(expected.end(), c.heads.begin(), c.heads.end());
            doccheck::CheckPage(pdf, kLeft, kTop, expected);

            const QImage page = pdfwords::Raster(pdf, 200, QRect(0, 0, 1200, 1100));
            ASSERT_FALSE(page.isNull());
            for (const Sample& s : c.rules)
                EXPECT_EQ(darkNear(page, s), !taoDa) << "rule at " << s.x << ", " << s.y << " mm";
            for (const Sample& s : c.noRules)
                EXPECT_FALSE(darkNear(page, s)) << "nothing at " << s.x << ", " << s.y << " mm";
        }
    }
}

// Runs the layout of `mode` for card line `line` on the measuring surface,
// whose pen stands at 3 beforehand.
std::unique_ptr<platform::Printer> run(int mode, int line, const QVariantList& items, bool taoDa)
{
    auto surface = platform::Printer::ForNull();
    surface->SetDrawWidth(3);
    basPrintTv::objOut = surface.get();
    basPrintTv::cItems = items;
    basPrintTv::bTaoDa = taoDa;
    basPrintTv::sngLeft = kLeft;
    basPrintTv::sngTop = kTop;
    basPrintTv::sngScale = 1;
    basPrintTv::iCardLine = line;
    basPrintTv::LayoutFor(mode)();
    basPrintTv::objOut = nullptr;
    return surface;
}

struct Placed {
    QString text;
    double x, y;
};

// On the card itself: exactly the line's texts, in order, at their places.
TEST_F(JiLuHangTest, LinePlacesAndAmounts)
{
    const QVariantList business = {QDate(2025, 3, 7), "复机", "01"};
    auto payment = [](QVariant amount, QVariant lateFee) {
        return QVariantList{"2025-03-07", "2025-03-01 至 2025-03-31", "01", amount, lateFee, "王"};
    };
    auto paymentLine = [](double y, const QString& amount, const QString& lateFee) {
        return std::vector<Placed>{{"2025-03-07", 1, y}, {"2025-03-01 至 2025-03-31", 27, y}, {"01", 72, y},
                                   {amount, 81, y},      {lateFee, 96, y},                  {"王", 109, y}};
    };
    struct Case {
        const char* name;
        int mode, line;
        QVariantList items;
        std::vector<Placed> expected;
    } cases[] = {
        {"business line 0, the first row", 2, 0, business, {{"2025-03-07", 1, 2}, {"复机", 35, 2}, {"01", 68, 2}}},
        {"business line 5, the last row", 2, 5, business, {{"2025-03-07", 1, 42}, {"复机", 35, 42}, {"01", 68, 42}}},
        {"payment line 0", 3, 0, payment(12.5, 0), paymentLine(12, "12.50", "0.00")},
        {"payment line 7", 3, 7, payment("0.00", "1.5"), paymentLine(54, "0.00", "1.50")},
        {"payment line 8", 3, 8, payment(180, -2.345), paymentLine(60, "180.00", "-2.35")},
        {"payment line 15, the last", 3, 15, payment("免收", ""), paymentLine(102, "免收", "")},
        {"payment, a Null amount", 3, 1, payment(QVariant(), "abc"), paymentLine(18, "", "abc")},
        {"payment, three items", 3, 2, payment(1, 1).mid(0, 3),
         {{"2025-03-07", 1, 24}, {"2025-03-01 至 2025-03-31", 27, 24}, {"01", 72, 24}}},
        {"business, nothing", 2, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = run(c.mode, c.line, c.items, true);
        ASSERT_EQ(p->Texts().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const auto& t = p->Texts()[i];
            EXPECT_EQ(t.text, c.expected[i].text);
            EXPECT_NEAR(t.x / 56.7 - kLeft, c.expected[i].x, 0.01) << t.text.toStdString();
            EXPECT_NEAR(t.y / 56.7 - kTop, c.expected[i].y, 0.01) << t.text.toStdString();
            EXPECT_EQ(t.size, 10.f);
            EXPECT_FALSE(t.bold || t.underline);
        }
        EXPECT_EQ(p->DrawWidth(), 3) << "the pen is left as the surface had it";
    }
}

// On blank paper the payment card adds its six column heads, the business
// card nothing: neither prints a title or the firm's name. The lines keep the
// surface's pen.
TEST_F(JiLuHangTest, BlankPaperAddsOnlyTheHeads)
{
    auto p = run(3, 4, {"2025-03-07", "", "01", 1, 0, "王"}, false);
    ASSERT_EQ(p->Texts().size(), 6u + 6);
    EXPECT_EQ(p->Texts()[0].text, QStringLiteral("交费时间"));
    EXPECT_EQ(p->DrawWidth(), 3);
    p = run(2, 4, {"2025-03-07", "增机", "01"}, false);
    ASSERT_EQ(p->Texts().size(), 3u);
    EXPECT_EQ(p->Texts()[0].text, QStringLiteral("2025-03-07"));
    EXPECT_EQ(p->DrawWidth(), 3);
}

// A printer that cannot be opened ends the line at its first drawing, the
// rule or the text, though every other failure is skipped.
TEST_F(JiLuHangTest, PrinterErrorReachesTheCaller)
{
    for (int mode : {2, 3})
        for (bool taoDa : {false, true}) {
            SCOPED_TRACE(mode * 10 + taoDa);
            SaveSetting("Kestrune", QStringLiteral("Print%1").arg(mode), "bTaoDa", taoDa ? "True" : "False");
            try {
                printing::RenderDocument(mode, {"2025-03-07", "报停", "01"}, {}, 1,
                                         QDir(dir).filePath(QStringLiteral("none/card.pdf")));
                ADD_FAILURE() << "no error";
            } catch (const platform::NumberedError& e) {
                EXPECT_EQ(e.Number(), 482);
            }
        }
}

}  // namespace
