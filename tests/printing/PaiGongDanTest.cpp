// The work order on paper: a relocation and another transaction rendered to
// PDF by the renderer program and read back with pdftotext (every text at its
// place within 1 mm, nothing else on the page), the frame on the rasterised
// page, the modes that borrow the layout, and the edge cases on the surface
// that only measures.
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/Today.h"
#include "platform/Error.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"
#include "printing/DocRender.h"
#include "printing/TblPrint.h"
#include "printing/basPrintTv.h"
#include "support/TestEnv.h"
#include "DocCheck.h"

namespace {

using doccheck::CentredX;
using doccheck::Expected;

// The offsets of section Print5 in these tests, mm.
constexpr double kLeft = 14, kTop = 11;

const QString kFirm = QStringLiteral("有线电视收费系统");

// As the business window sends them: texts as shown, the time of the order.
const QVariantList kRelocation = {
    "1057", "电视", "迁移", "张三丰", "010203", "", "13800138000", "2", "1",
    "2025-03-07 09:30:15", "李会计", "城关镇解放路12号3单元501室", "城关镇建设路8号2单元302室",
};
const QVariantList kExtension = {
    "1058", "电视", "增机", "王小明", "010205", "", "0371-5551234", "3", "2",
    "2025-03-07 10:05:00", "李会计", "城关镇解放路14号1单元101室", "第十三项不属于增机",
};

const double kPlaces[13][2] = {{25, 16}, {75, 16}, {120, 16}, {32, 27}, {112, 27}, {32, 34}, {112, 34},
                               {32, 42}, {112, 42}, {32, 50}, {112, 50}, {32, 66}, {32, 74}};

// The firm's name and the items the layout prints: 13 for a relocation, 12
// for everything else.
std::vector<Expected> contentOf(const QVariantList& items)
{
    std::vector<Expected> e = {{kFirm, 0, 2, 9}};
    const int n = items[2].toString() == QStringLiteral("迁移") ? 13 : 12;
    for (int i = 0; i < n; ++i)
        e.push_back({items[i].toString(), kPlaces[i][0], kPlaces[i][1], 11});
    return e;
}

std::vector<Expected> labels(bool relocation)
{
    std::vector<Expected> e = {
        {"工单编号:", 1, 16, 11},  {"服务类型:", 50, 16, 11},   {"业务类别:", 95, 16, 11},
        {"用户名称", 2, 27, 11},    {"用户编号", 82, 27, 11},    {"联系人", 2, 34, 11},
        {"联系电话", 82, 34, 11},   {"终端数", 2, 42, 11},       {"选通数", 82, 42, 11},
        {"受理时间", 2, 50, 11},    {"受理人", 82, 50, 11},      {"预约完工日", 2, 58, 11},
        {"实际完工日", 82, 58, 11}, {"备 注", 2, 82, 11},        {"施工员签字:", 2, 92, 11},
        {"用户签字:", 80, 92, 11},  {"收费处盖章:", 118, 99, 11}, {"2025-03-07", 118, 106, 11},
    };
    const QString title = QStringLiteral("派 工 单");
    e.push_back({title, CentredX(0, 160, title, 14), 4, 14});
    if (relocation) {
        e.push_back({"原终端地址", 2, 66, 11});
        e.push_back({"新终端地址", 2, 74, 11});
    } else {
        e.push_back({"终端地址", 2, 66, 11});
    }
    return e;
}

class PaiGongDanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2025, 3, 7));
        SaveSetting("Kestrune", "Print5", "sngLeft", QString::number(kLeft));
        SaveSetting("Kestrune", "Print5", "sngTop", QString::number(kTop));
        dir = testenv::NewFolder(QStringLiteral("paigongdan"));
    }
    void TearDown() override
    {
        core::SetTodayForTests(QDate());
        basPrintTv::objOut = nullptr;
    }

    // The renderer's PDF of `items`, with extra --set arguments.
    QString render(const QVariantList& items, const QString& name, const QStringList& sets = {})
    {
        if (doccheck::Renderer().isEmpty())
            return QString();
        QByteArray json = "[";
        for (const QVariant& v : items)
            json += (json.size() > 1 ? ", \"" : "\"") + v.toString().toUtf8() + '"';
        json += ']';
        const QString content = doccheck::WriteFile(dir, name + QStringLiteral(".json"), json);
        const QString pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        QStringList args = {"--mode", "5", "--content", content, "--today", "2025-03-07", "--out", pdf};
        for (const QString& s : sets)
            args << "--set" << s;
        QString errors;
        EXPECT_EQ(doccheck::RunRenderer(args, &errors), 0) << errors.toStdString();
        return pdf;
    }

    // Which of the frame's lines are on the page rasterised at 200 dpi: the
    // rectangle's four edges, the seven row lines and the three column lines,
    // each sampled across the line away from any text.
    std::vector<bool> frameLines(const QString& pdf)
    {
        constexpr int dpi = 200;
        const QImage page = pdfwords::Raster(pdf, dpi, QRect(0, 0, 190 * dpi / 25.4, 130 * dpi / 25.4));
        EXPECT_FALSE(page.isNull());
        auto px = [](double mm) { return int(mm * dpi / 25.4); };
        auto darkAcross = [&](double xMm, double yMm, bool horizontal) {
            for (double d = -0.6; d <= 0.6; d += 0.05) {
                const int c = px(kLeft + xMm + (horizontal ? 0 : d)), r = px(kTop + yMm + (horizontal ? d : 0));
                if (qGray(page.pixel(c, r)) < 128)
                    return true;
            }
            return false;
        };
        std::vector<bool> seen;
        for (double y = 24; y <= 88; y += 8)   // the top edge, seven rows, the bottom edge
            seen.push_back(darkAcross(158, y, true));
        for (double x : {0.0, 30.0, 160.0})
            seen.push_back(darkAcross(x, 86, false));
        for (double x : {80.0, 110.0})
            seen.push_back(darkAcross(x, 62, false));
        return seen;
    }

    QString dir;
};

TEST_F(PaiGongDanTest, RelocationAndOtherTransactionOnBlankPaper)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    for (const QVariantList* items : {&kRelocation, &kExtension}) {
        const bool relocation = items == &kRelocation;
        SCOPED_TRACE(relocation ? "relocation" : "extension");
        const QString pdf = render(*items, relocation ? QStringLiteral("move") : QStringLiteral("extension"));
        std::vector<Expected> expected = contentOf(*items);
        for (const Expected& l : labels(relocation))
            expected.push_back(l);
        doccheck::CheckPage(pdf, kLeft, kTop, expected);
        EXPECT_EQ(pdfwords::Pages(pdf), 1);
        EXPECT_EQ(frameLines(pdf), std::vector<bool>(14, true)) << "the rectangle, seven rows, five columns";
    }
}

TEST_F(PaiGongDanTest, PrePrintedFormGetsTheFirmAndTheContentOnly)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    for (const QVariantList* items : {&kRelocation, &kExtension}) {
        const QString pdf = render(*items, QStringLiteral("taoda"), {"Print5/bTaoDa=True"});
        doccheck::CheckPage(pdf, kLeft, kTop, contentOf(*items));
        EXPECT_EQ(frameLines(pdf), std::vector<bool>(14, false)) << "no frame on a pre-printed form";
    }
}

// What the surface recorded, by place.
const platform::Printer::Text* at(const platform::Printer& p, double xMm, double yMm, double left, double top)
{
    for (const auto& t : p.Texts())
        if (std::abs(t.x / 56.7 - left - xMm) < 0.01 && std::abs(t.y / 56.7 - top - yMm) < 0.01)
            return &t;
    return nullptr;
}

// Modes without a layout of their own print the work order with the
// offsets and pre-printed setting of their own section.
TEST_F(PaiGongDanTest, OtherModesUseTheirOwnSection)
{
    struct Case {
        int mode;
        const char* left;   // nullptr: the section is empty (10, 10, blank paper)
        const char* top;
        bool taoDa;
    };
    const Case cases[] = {{0, "3", "8", false}, {6, "22.5", "15", true}, {7, nullptr, nullptr, false},
                          {11, "0", "30", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString section = QStringLiteral("Print%1").arg(c.mode);
        if (c.left) {
            SaveSetting("Kestrune", section, "sngLeft", c.left);
            SaveSetting("Kestrune", section, "sngTop", c.top);
        }
        if (c.taoDa)
            SaveSetting("Kestrune", section, "bTaoDa", "True");
        auto surface = platform::Printer::ForNull();
        TblPrint print;
        print.pObj = surface.get();
        print.iPrintTvMode = c.mode;
        print.cContent = kExtension;
        print.SetInfo();
        print.doPrint(0);

        const double left = c.left ? QString(c.left).toDouble() : 10, top = c.top ? QString(c.top).toDouble() : 10;
        const auto* number = at(*surface, 25, 16, left, top);
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text, QStringLiteral("1058"));
        ASSERT_TRUE(at(*surface, 0, 2, left, top));
        EXPECT_EQ(at(*surface, 0, 2, left, top)->text, kFirm);
        EXPECT_EQ(surface->Texts().size(), 1u + 12 + (c.taoDa ? 0 : 20)) << "firm, 12 items, title and labels";
    }
}

// What each run prints, read from the surface's record.
TEST_F(PaiGongDanTest, EdgesOfTheContentList)
{
    auto run = [](const QVariantList& items, float scale = 1) { return doccheck::RunMeasured(5, items, scale); };
    using doccheck::Texts;
    constexpr unsigned kLabels = 1 + 18 + 1;   // title, fixed texts and date, one address label

    // A blank after 迁移 is no relocation: one address label, twelve items.
    QVariantList almost = kRelocation;
    almost[2] = QStringLiteral("迁移 ");
    auto p = run(almost);
    EXPECT_EQ(p->Texts().size(), 1 + kLabels + 12);
    EXPECT_TRUE(Texts(*p).contains(QStringLiteral("终端地址")));
    EXPECT_FALSE(Texts(*p).contains(kRelocation[12].toString()));
    EXPECT_FALSE(at(*p, 32, 74, kLeft, kTop)) << "the seventh row stays empty";

    p = run(kRelocation);
    EXPECT_EQ(p->Texts().size(), 1 + kLabels + 1 + 13);
    ASSERT_TRUE(at(*p, 32, 74, kLeft, kTop));
    EXPECT_EQ(at(*p, 32, 74, kLeft, kTop)->text, kRelocation[12].toString());

    // A short list leaves the missing places empty and still draws the form;
    // a relocation without its new address prints both labels.
    p = run(kRelocation.mid(0, 5));
    EXPECT_EQ(p->Texts().size(), 1 + kLabels + 1 + 5);
    p = run(kExtension.mid(0, 2));
    EXPECT_EQ(p->Texts().size(), 1 + kLabels + 2) << "no position 3: not a relocation";

    // The time of the order as the window sends it; today under the stamp.
    QVariantList timed = kExtension;
    timed[9] = QDateTime(QDate(2025, 3, 7), QTime(8, 5, 9));
    p = run(timed);
    ASSERT_TRUE(at(*p, 32, 50, kLeft, kTop));
    EXPECT_EQ(at(*p, 32, 50, kLeft, kTop)->text, QStringLiteral("2025-03-07 08:05:09"));
    ASSERT_TRUE(at(*p, 118, 106, kLeft, kTop));
    EXPECT_EQ(at(*p, 118, 106, kLeft, kTop)->text, QStringLiteral("2025-03-07"));

    // Bold for the title, the stamp text and the date only; the surface is
    // left at 11 points, normal, the grid's pen.
    for (const auto& t : p->Texts())
        EXPECT_EQ(t.bold, t.size == 14 || t.text == QStringLiteral("收费处盖章:") || t.text == QStringLiteral("2025-03-07"))
            << t.text.toStdString();
    EXPECT_EQ(p->FontSize(), 11.f);
    EXPECT_FALSE(p->FontBold());
    EXPECT_FALSE(p->FontUnderline());
    EXPECT_EQ(p->DrawWidth(), 1);

    // The preview at half size: places from the halved origin, fonts halved.
    p = run(kExtension, 0.5f);
    const auto& first = p->Texts().front();
    EXPECT_EQ(first.text, kFirm);
    EXPECT_NEAR(first.y, (kTop + 2) * 56.7 * 0.5, 0.01);
    EXPECT_EQ(first.size, 4.5f);
    const auto* address = at(*p, 32 / 2.0, 66 / 2.0, kLeft / 2, kTop / 2);   // all halved
    ASSERT_TRUE(address);
    EXPECT_EQ(address->size, 5.5f);

    // The title follows its setting; an empty one prints nothing visible.
    SaveSetting("Kestrune", "Print", "派工单", "迁移派工单");
    p = run(kExtension);
    EXPECT_NEAR(p->Texts().at(1).x / 56.7 - kLeft, (160 - 5 * 14 / pdfwords::kPtPerMm) / 2, 0.05);
    EXPECT_EQ(p->Texts().at(1).text, QStringLiteral("迁移派工单"));
    SaveSetting("Kestrune", "Print", "派工单", "");
    p = run(kExtension);
    EXPECT_EQ(p->Texts().at(1).text, QString());
}

// The head's failures reach the caller: with no surface the firm's line
// fails at once; a printer that cannot be opened ends the order on blank
// paper and on a pre-printed form alike.
TEST_F(PaiGongDanTest, HeadErrorsReachTheCaller)
{
    basPrintTv::objOut = nullptr;
    basPrintTv::cItems = kRelocation;
    for (bool taoDa : {false, true}) {
        basPrintTv::bTaoDa = taoDa;
        try {
            basPrintTv::PrintPaiGongDan();
            ADD_FAILURE() << "no error, taoDa " << taoDa;
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 91);
        }
    }

    for (const char* taoDa : {"False", "True"}) {
        SaveSetting("Kestrune", "Print5", "bTaoDa", taoDa);
        const QString pdf = QDir(dir).filePath(QStringLiteral("no-such-folder/order.pdf"));
        try {
            printing::RenderDocument(5, kRelocation, {}, 0, pdf);
            ADD_FAILURE() << "no error, bTaoDa " << taoDa;
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 482);
        }
    }
}

}  // namespace
