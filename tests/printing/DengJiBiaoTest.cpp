// The registration form on paper: a sample subscriber rendered by the
// renderer program on blank paper and on a pre-printed form and read back
// with pdftotext (every text at its place within 1 mm, nothing else on the
// page), the box's rules on the rasterised page, and the address split and a
// short content list on the surface that only measures.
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
using pdfwords::kPtPerMm;

// The offsets given to the renderer, mm.
constexpr double kLeft = 15, kTop = 12;
// The data's indent: ten capital A's at 10 points on the monospaced face.
constexpr double kIndent = 10 * 0.5 * 10 / kPtPerMm;

const QString kAddress = QStringLiteral("城关镇解放路十二号幸福家园三单元五零一室东侧门面房");   // 25 characters

const QByteArray kSubscriber = R"(["000123", "0101002003", "张三丰", "0931-8801234", "2", "2024-05-06",
                                 "城关镇解放路十二号幸福家园三单元五零一室东侧门面房"])";

std::vector<Expected> content()
{
    return {{"有线电视收费系统", 0, -7, 9},
            {"000123", 2 + kIndent, 2, 10},        {"0101002003", 52 + kIndent, 2, 10},
            {"张三丰", 2 + kIndent, 11, 10},        {"0931-8801234", 52 + kIndent, 11, 10},
            {"2", 2 + kIndent, 19, 10},             {"2024-05-06", 52 + kIndent, 19, 10},
            {kAddress.left(21), 2 + kIndent, 27, 10}, {kAddress.mid(21), 2, 35, 10}};
}

std::vector<Expected> form()
{
    const QString title = QStringLiteral("用 户 登 记 表");
    return {{title, doccheck::CentredX(0, 100, title, 14), -8, 14},
            {"流 水 号", 2, 1, 10}, {"用户编号", 52, 1, 10}, {"姓    名", 2, 10, 10}, {"联系电话", 52, 10, 10},
            {"接收终端", 2, 18, 10}, {"登记日期", 52, 18, 10}, {"接收地址:", 2, 26, 10}};
}

// Samples across the box's rules at 200 dpi, away from every text: the
// horizontal rules crossed at x 98, the vertical ones in the rows they divide.
struct Sample {
    double x, y;
    bool acrossHorizontal;
};
constexpr Sample kRules[] = {
    {98, 0, true}, {98, 8, true}, {98, 16, true}, {98, 24, true}, {98, 40, true},
    {0, 7, false}, {17, 7, false}, {50, 15, false}, {67, 23, false}, {100, 32, false},
};
// No rule between the address and its continuation, none to the right of
// the label in the address row.
constexpr Sample kNoRules[] = {{98, 32, true}, {17, 33, false}, {50, 33, false}};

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

class DengJiBiaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        dir = testenv::NewFolder(QStringLiteral("dengjibiao"));
    }
    QString dir;
};

TEST_F(DengJiBiaoTest, SampleOnBlankPaperAndPrePrintedForm)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    const QString items = doccheck::WriteFile(dir, QStringLiteral("subscriber.json"), kSubscriber);
    for (bool taoDa : {false, true}) {
        SCOPED_TRACE(taoDa ? "pre-printed" : "blank paper");
        const QString pdf = QDir(dir).filePath(taoDa ? QStringLiteral("taoda.pdf") : QStringLiteral("full.pdf"));
        QStringList args = {"--mode", "1", "--content", items, "--today", "2025-03-07", "--set",
                            QStringLiteral("Print1/sngLeft=%1").arg(kLeft), "--set",
                            QStringLiteral("Print1/sngTop=%1").arg(kTop), "--out", pdf};
        if (taoDa)
            args << "--set" << "Print1/bTaoDa=True";
        QString errors;
        ASSERT_EQ(doccheck::RunRenderer(args, &errors), 0) << errors.toStdString();

        std::vector<Expected> expected = content();
        if (!taoDa)
            for (const auto& e : form())
                expected.push_back(e);
        doccheck::CheckPage(pdf, kLeft, kTop, expected);

        const QImage page = pdfwords::Raster(pdf, 200, QRect(0, 0, 1000, 500));
        ASSERT_FALSE(page.isNull());
        for (const Sample& s : kRules)
            EXPECT_EQ(darkNear(page, s), !taoDa) << "rule at " << s.x << ", " << s.y << " mm";
        for (const Sample& s : kNoRules)
            EXPECT_FALSE(darkNear(page, s)) << "nothing at " << s.x << ", " << s.y << " mm";
    }
}

// Runs the layout on the measuring surface with the offsets above.
std::unique_ptr<platform::Printer> run(const QVariantList& items, bool taoDa = false, float scale = 1)
{
    auto surface = platform::Printer::ForNull();
    basPrintTv::objOut = surface.get();
    basPrintTv::cItems = items;
    basPrintTv::bTaoDa = taoDa;
    basPrintTv::sngLeft = kLeft;
    basPrintTv::sngTop = kTop;
    basPrintTv::sngScale = scale;
    basPrintTv::PrintDengJiBiao();
    basPrintTv::objOut = nullptr;
    basPrintTv::sngScale = 1;
    return surface;
}

// The texts drawn at (x, y) mm from the origin.
QStringList textsAt(const platform::Printer& p, double x, double y)
{
    QStringList found;
    for (const auto& t : p.Texts())
        if (std::abs(t.x / 56.7 - kLeft - x) < 0.05 && std::abs(t.y / 56.7 - kTop - y) < 0.05)
            found << t.text;
    return found;
}

// The address: 21 characters beside its label, the rest under it; a
// character outside the basic plane counts once and stays whole.
TEST_F(DengJiBiaoTest, AddressSplitsAfterTwentyOneCharacters)
{
    const QString wide = QString::fromUcs4(U"𠀋");   // one character, two UTF-16 units
    const QString twenty = QString(20, QChar(u'路'));
    struct Case {
        const char* name;
        QVariant address;
        QString first, second;
    } cases[] = {
        {"short", "城关镇", "城关镇", ""},
        {"exactly 21", twenty + "号", twenty + "号", ""},
        {"30: 21 and 9", twenty + "号" + QString(9, QChar(u'室')), twenty + "号", QString(9, QChar(u'室'))},
        {"wide 21st", twenty + wide + QString(9, QChar(u'室')), twenty + wide, QString(9, QChar(u'室'))},
        {"wide 22nd", twenty + "号" + wide + QString(8, QChar(u'室')), twenty + "号", wide + QString(8, QChar(u'室'))},
        {"latin", QString(25, QChar(u'x')), QString(21, QChar(u'x')), "xxxx"},
        {"null", QVariant(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantList items = {"000123", "0101002003", "张三丰", "", "1", "2024-05-06", c.address};
        auto p = run(items);
        // The first line's indent is measured on the same surface: ten A's.
        const double indent = 10 * p->TextWidth("A") / 56.7;
        EXPECT_NEAR(indent, kIndent, 0.01);
        EXPECT_EQ(textsAt(*p, 2 + indent, 27), QStringList{c.first});
        EXPECT_EQ(textsAt(*p, 2, 35), QStringList{c.second}) << "an empty second line is still printed";
    }
}

// A short list leaves places empty without an error; the title is the
// setting's; a pre-printed form gets the firm's name and the content only; at half size the indent halves with
// the font, so the data keep their place beside the labels.
TEST_F(DengJiBiaoTest, ShortListsPrePrintedFormAndPreview)
{
    const QVariantList six = {"000123", "0101002003", "张三丰", "0931-8801234", "2", "2024-05-06"};
    auto p = run(six);
    EXPECT_EQ(p->Texts().size(), 1u + 1 + 7 + 6) << "firm, title, labels, six items, no address";
    EXPECT_TRUE(textsAt(*p, 2, 35).isEmpty());
    EXPECT_EQ(run({})->Texts().size(), 1u + 1 + 7) << "no content at all";

    // The title follows its setting, centred over the box.
    SaveSetting("Kestrune", "Print", "用户登记表", "住户登记");
    p = run(six);
    ASSERT_EQ(textsAt(*p, 50 - 2 * 14 / kPtPerMm, -8), QStringList{"住户登记"});
    EXPECT_EQ(p->Texts()[1].size, 14.f);

    QVariantList seven = six;
    seven << kAddress;
    p = run(seven, true);
    ASSERT_EQ(p->Texts().size(), 1u + 8);
    EXPECT_EQ(p->Texts()[0].text, QStringLiteral("有线电视收费系统"));
    EXPECT_EQ(p->Texts()[0].size, 9.f);
    EXPECT_EQ(textsAt(*p, 2 + kIndent, 2), QStringList{"000123"}) << "the same place as on blank paper";
    for (const auto& t : p->Texts()) {
        EXPECT_FALSE(t.bold || t.underline) << t.text.toStdString();
    }

    p = run(seven, false, 0.5f);
    int seen = 0;
    for (const auto& t : p->Texts())
        if (t.text == "张三丰") {
            ++seen;
            EXPECT_NEAR(t.x / 56.7, (kLeft + 2 + kIndent) * 0.5, 0.01);
            EXPECT_NEAR(t.y / 56.7, (kTop + 11) * 0.5, 0.01);
            EXPECT_EQ(t.size, 5.f);
        }
    EXPECT_EQ(seen, 1);
}

// A printer that cannot be opened ends the form at its first text, though
// every other failure is skipped.
TEST_F(DengJiBiaoTest, PrinterErrorReachesTheCaller)
{
    try {
        printing::RenderDocument(1, {"000123"}, {}, 0, QDir(dir).filePath(QStringLiteral("none/form.pdf")));
        FAIL() << "no error";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 482);
    }
}

}  // namespace
