// The invoice on paper: a relocation charge with a late fee and a discount
// rendered to PDF by the renderer program with the business window's values
// and read back with pdftotext (every text at its place within 1 mm, nothing
// else on the page), its rectangle on the rasterised page, and the places of
// the charged items and the amount paid on the surface that only measures.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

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

using doccheck::CentredX;
using doccheck::Expected;

// The offsets of section Print10 in these tests, mm: the head line stands
// 7 mm above the origin.
constexpr double kLeft = 12, kTop = 14;

const QVariantList kHead = {
    "010203", "张三丰", "000124", "城关镇解放路12号3单元501室", "城区普通用户", "壹佰玖拾陆元伍角", "196.50",
    "迁往建设路", "李会计",
};
const QVariantList kPairs = {
    "维护费(2025-01-01至2025-12-31)", "180.00", "迁移费", "20.00", "建设费", "5.00",
    "滞纳金", "4.50", "优惠金额", "-13",
};

const QByteArray kWindowJson = R"({"cboQiYi": "城区", "txtDSxuantong": "1", "lblYWjifeiSUM": "209.50",
    "txtYouHui": "13", "dateEnd": "2024-12-31", "dtpDSEnd": "2025-12-31", "sngWeiHuFei": 15,
    "sngWeiHuFeiSUM": 184.5, "sngXieNaJing": 4.5})";

// Everything but the title: the same on blank paper and on the form.
std::vector<Expected> data()
{
    return {
        {"有线电视收费系统", 0, -7, 9},
        {"2025", 60, 17, 10},        {"3", 72, 17, 10},          {"7", 80, 17, 10},
        {"010203", 115, 34, 10},     {"张三丰", 25, 23, 10},      {"城区普通用户", 115, 23, 10},
        {"城区", 72, 34, 10},         {"1", 115, 28, 10},         {"城关镇解放路12号3单元501室", 25, 28, 10},
        {"壹佰玖拾陆元伍角", 25, 64, 10}, {"196.50", 120, 64, 10},
        {"李会计", 125, 84, 10},      {"2024-12-31", 80, 71, 10}, {"2025-12-31", 80, 75, 10},
        {"15", 135, 47, 10},
        {"180.00", 72, 47, 10},      // the maintenance pair, without the late fee
        {"20.00", 25, 53, 10},       // the transfer fee
        {"4.50", 72, 59, 10},        // the late fee
        {"-8.00", 135, 59, 10},      // construction fee 5.00 and discount -13 together
    };
}

class FaPiaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2025, 3, 7));
        SaveSetting("Kestrune", "Print10", "sngLeft", QString::number(kLeft));
        SaveSetting("Kestrune", "Print10", "sngTop", QString::number(kTop));
        dir = testenv::NewFolder(QStringLiteral("fapiao"));
        basPrintTv::invoice = {};
    }
    void TearDown() override
    {
        core::SetTodayForTests(QDate());
        basPrintTv::objOut = nullptr;
        basPrintTv::invoice = {};
    }

    QString render(const QString& name, const QStringList& sets = {})
    {
        QByteArray json = "[";
        for (const QVariant& v : kHead + kPairs)
            json += (json.size() > 1 ? ", \"" : "\"") + v.toString().toUtf8() + '"';
        json += ']';
        const QString content = doccheck::WriteFile(dir, QStringLiteral("charge.json"), json);
        const QString window = doccheck::WriteFile(dir, QStringLiteral("window.json"), kWindowJson);
        const QString pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        QStringList args = {"--mode", "10", "--content", content, "--window", window, "--today", "2025-03-07",
                            "--out", pdf};
        for (const QString& s : sets)
            args << "--set" << s;
        QString errors;
        EXPECT_EQ(doccheck::RunRenderer(args, &errors), 0) << errors.toStdString();
        return pdf;
    }

    // How many of the rectangle's four edges are on the page at 200 dpi.
    int edges(const QString& pdf)
    {
        constexpr int dpi = 200;
        const QImage page = pdfwords::Raster(pdf, dpi, QRect(0, 0, 180 * dpi / 25.4, 110 * dpi / 25.4));
        EXPECT_FALSE(page.isNull());
        auto px = [](double mm) { return int(mm * dpi / 25.4); };
        auto dark = [&](double xMm, double yMm, bool horizontal) {
            for (double d = -0.6; d <= 0.6; d += 0.05)
                if (qGray(page.pixel(px(kLeft + xMm + (horizontal ? 0 : d)), px(kTop + yMm + (horizontal ? d : 0))))
                    < 128)
                    return 1;
            return 0;
        };
        return dark(150, 21, true) + dark(150, 83, true) + dark(0, 40, false) + dark(154, 40, false);
    }

    QString dir;
};

TEST_F(FaPiaoTest, ChargeOnBlankPaperAndOnTheForm)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    std::vector<Expected> full = data();
    const QString title = QStringLiteral("Orvandel收费专用发票");
    full.push_back({title, CentredX(0, 154, title, 14), 0, 14});
    const QString pdf = render(QStringLiteral("full"));
    doccheck::CheckPage(pdf, kLeft, kTop, full);
    EXPECT_EQ(pdfwords::Pages(pdf), 1);
    EXPECT_EQ(edges(pdf), 4);

    const QString form = render(QStringLiteral("taoda"), {"Print10/bTaoDa=True"});
    doccheck::CheckPage(form, kLeft, kTop, data());
    EXPECT_EQ(edges(form), 0) << "no rectangle on the form";

    // An empty title prints nothing; the rectangle stays.
    const QString untitled = render(QStringLiteral("untitled"), {"Print/收费单="});
    doccheck::CheckPage(untitled, kLeft, kTop, data());
    EXPECT_EQ(edges(untitled), 4);
}

// The invoice drawn on the surface that only measures, from the bound values.
std::unique_ptr<platform::Printer> run(const QVariantList& items) { return doccheck::RunMeasured(10, items); }

// The texts printed at a layout point, in order.
QStringList textsAt(const platform::Printer& p, double xMm, double yMm)
{
    QStringList found;
    for (const auto& t : p.Texts())
        if (std::abs(t.x / 56.7 - kLeft - xMm) < 0.01 && std::abs(t.y / 56.7 - kTop - yMm) < 0.01)
            found << t.text;
    return found;
}

// Where each pair of a charge lands: its own place, the maintenance amount
// without the late fee, and one text for all the other numeric pairs.
TEST_F(FaPiaoTest, ChargedItemPlaces)
{
    struct Case {
        const char* name;
        QVariantList pairs;
        double lateFee;
        std::map<std::pair<double, double>, QString> printed;   // every pair place not named prints nothing
    };
    const std::pair<double, double> setUp{25, 47}, relocation{25, 53}, suspension{25, 59}, maintenance{72, 47},
        lateFee{72, 59}, others{135, 59};
    const Case cases[] = {
        {"maintenance and late fee", {"维护费(2025-01-01至2025-12-31)", "180.00", "滞纳金", "4.50"}, 4.5,
         {{maintenance, "180.00"}, {lateFee, "4.50"}}},
        {"construction fee and discount summed", {"迁移费", "20.00", "建设费", "5.00", "优惠金额", "-10"}, 0,
         {{relocation, "20.00"}, {others, "-5.00"}}},
        {"sum in decimal", {"建设费", "0.10", "历史余额", "0.20"}, 0, {{others, "0.30"}}},
        {"one other amount as it is", {"恢复费", "30.00", "历欠", 12.5}, 0, {{suspension, "30.00"}, {others, " 12.5"}}},
        {"a non-numeric pair prints nothing", {"过户费", "十二元", "增机费", "12.00"}, 0, {{others, "12.00"}}},
        {"set-up, 收视费 and suspension", {"入网费", "300.00", "收视费", "60.00", "报停费", "5.00"}, 0,
         {{setUp, "300.00"}, {maintenance, "60.00"}, {suspension, "5.00"}}},
        {"a name without its amount", {"维护费(2025-01-01至2025-12-31)"}, 0, {}},
        {"nine items, no pairs", {}, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        basPrintTv::invoice.sngXieNaJing = c.lateFee;
        basPrintTv::invoice.sngWeiHuFeiSUM = 999;   // never printed
        auto p = run(kHead + c.pairs);
        for (auto place : {setUp, relocation, suspension, maintenance, lateFee, others}) {
            const auto it = c.printed.find(place);
            EXPECT_EQ(textsAt(*p, place.first, place.second), it == c.printed.end() ? QStringList() : QStringList{it->second})
                << place.first << ", " << place.second;
        }
        EXPECT_EQ(p->Texts().size(), 17u + c.printed.size()) << "firm, title, date, head and values, pairs";
    }
}

// The amount paid is the total's leading number less the discount's, as
// decimal text reads it; the window's other values in their forms.
TEST_F(FaPiaoTest, AmountPaidAndWindowValues)
{
    const struct {
        const char* total;
        const char* discount;
        const char* words;
        const char* figures;
    } cases[] = {
        {"60.3", "0.1", "陆拾元贰角", "60.20"},
        {"209.50元", "", "贰佰零玖元伍角", "209.50"},
        {" 100", "优惠", "壹佰元整", "100.00"},
        {"", "", "零元整", "0.00"},
        {"50", "60", "负壹拾元整", "-10.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        basPrintTv::invoice.lblYWjifeiSUM = c.total;
        basPrintTv::invoice.txtYouHui = c.discount;
        auto p = run(kHead);
        EXPECT_EQ(textsAt(*p, 25, 64), QStringList{c.words});
        EXPECT_EQ(textsAt(*p, 120, 64), QStringList{c.figures});
    }

    // A Single fee in its general text; a date that is not set prints empty.
    basPrintTv::invoice.sngWeiHuFei = double(25.3f);
    basPrintTv::invoice.dateEnd = QDate();
    basPrintTv::invoice.dtpDSEnd = QStringLiteral("2026-02-28");
    auto p = run(kHead);
    EXPECT_EQ(textsAt(*p, 135, 47), QStringList{"25.3"});
    EXPECT_EQ(textsAt(*p, 80, 71), QStringList{""});
    EXPECT_EQ(textsAt(*p, 80, 75), QStringList{"2026-02-28"});

    // The title is the receipts' setting once it is set.
    SaveSetting("Kestrune", "Print", "收费单", "城关有线收费发票");
    p = run(kHead);
    const auto& title = p->Texts().at(1);
    EXPECT_EQ(title.text, QStringLiteral("城关有线收费发票"));
    EXPECT_NEAR(title.x / 56.7 - kLeft, CentredX(0, 154, title.text, 14), 0.05);
    EXPECT_EQ(title.size, 14.f);
    EXPECT_EQ(p->FontSize(), 10.f) << "left at the data's size";
    EXPECT_EQ(p->DrawWidth(), 2);
}

// Every statement is skipped on failure, the head included; a printer that
// cannot be opened still reaches the caller.
TEST_F(FaPiaoTest, Errors)
{
    basPrintTv::objOut = nullptr;
    basPrintTv::cItems = kHead + kPairs;
    for (bool taoDa : {false, true}) {
        basPrintTv::bTaoDa = taoDa;
        EXPECT_NO_THROW(basPrintTv::PrintFaPiao());
    }
    auto p = run(kHead.mid(0, 3));
    EXPECT_EQ(textsAt(*p, 25, 28), QStringList()) << "a missing position leaves its place empty";
    EXPECT_EQ(textsAt(*p, 115, 23), QStringList());
    EXPECT_EQ(textsAt(*p, 125, 84), QStringList());
    EXPECT_EQ(p->Texts().size(), 17u - 3);

    for (const char* taoDa : {"False", "True"}) {
        SaveSetting("Kestrune", "Print10", "bTaoDa", taoDa);
        try {
            printing::RenderDocument(10, kHead + kPairs, {}, 0,
                                     QDir(dir).filePath(QStringLiteral("no-such-folder/invoice.pdf")));
            ADD_FAILURE() << "no error, bTaoDa " << taoDa;
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 482);
        }
    }
}

}  // namespace
