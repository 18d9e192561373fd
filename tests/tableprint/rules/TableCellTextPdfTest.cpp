// Cell texts as they read on paper: a Yes/No field as a tick or nothing, and
// of a centred text too wide for its cell the characters that fit, from its
// beginning (read back from the PDF by pdftotext).
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/printer/PdfWords.h"
#include "support/TestEnv.h"
#include "tableprint/TablePage.h"

using namespace tableprint;

namespace {

const QString kLongHead = QStringLiteral("一个很长很长的字段名");
const QString kLongName = QStringLiteral("一个很长很长的名称");

// 字段名 (long, centred) | 在用 Yes/No | 名称 (centred), two rows.
struct DeviceTable {
    dao::Workspace ws;
    dao::DatabasePtr db;
    DeviceTable()
    {
        const QString path = testenv::NewFolder(QStringLiteral("cells")) + QStringLiteral("/t.Dat");
        db = dao::CreateDatabase(ws, path, QStringLiteral("k"));
        db->Execute(QStringLiteral("CREATE TABLE 设备 (%1 TEXT(40), 在用 YESNO, 名称 TEXT(40))").arg(kLongHead));
        dao::Transaction t(ws);
        db->Execute(QStringLiteral("INSERT INTO 设备 VALUES (?, ?, ?)"), {QStringLiteral("甲"), true, kLongName});
        db->Execute(QStringLiteral("INSERT INTO 设备 VALUES (?, ?, ?)"), {QStringLiteral("乙"), false, QStringLiteral("短")});
        t.Commit();
    }
};

const pdfwords::Word* Starting(const std::vector<pdfwords::Word>& words, const QString& start)
{
    for (const auto& w : words)
        if (w.text.startsWith(start))
            return &w;
    return nullptr;
}

}  // namespace

TEST(TableCellTextPdf, YesNoReadsAsATickAndCutCentredTextsFromTheirBeginning)
{
    DeviceTable t;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cells.pdf"));
    RsPrinter M;
    M.SetRowSource(t.db->OpenRecordset(QStringLiteral("SELECT * FROM 设备"), dao::dbOpenPaged));
    TableLayout layout;
    layout.sTitle = QStringLiteral("设备表");
    layout.wrap = false;
    layout.sColWidStr = QStringLiteral("600,900,600");
    layout.sColAlignStr = QStringLiteral("1,1,1");
    layout.printed = QList<bool>(3, true);
    auto paper = PdfPaper(pdf);
    ASSERT_TRUE(PrintPages(layout, M, *paper, false).caption.isEmpty());
    const auto words = pdfwords::Read(pdf, 1);
    ASSERT_FALSE(words.empty());

    int ticks = 0;
    for (const auto& w : words) {
        ticks += int(w.text.count(QStringLiteral("√")));
        EXPECT_FALSE(w.text.contains(QStringLiteral("True")) || w.text.contains(QStringLiteral("False"))) << w.text.toStdString();
        EXPECT_FALSE(w.text.contains(QStringLiteral("否"))) << "a no prints nothing";
    }
    EXPECT_EQ(ticks, 1) << "the one yes";

    // At 600 dpi a screen pixel is 6.25 device pixels: the first cell starts
    // at 131.25 + 37.5 px, its text 3 screen pixels further in; the columns
    // are 250 and 375 px, 6.25 px apart.
    const double px = 72.0 / 600;
    const double firstText = (131.25 + 37.5 + 18.75) * px;
    const double thirdText = (131.25 + 37.5 + 250 + 6.25 + 375 + 6.25 + 18.75) * px;
    // The text boxes (34 screen pixels) hold two characters whole; the rest
    // is not printed at all, so that the text of the page holds it neither.
    const pdfwords::Word* head = nullptr;
    const pdfwords::Word* name = nullptr;
    for (const auto& w : words) {
        if (w.text.startsWith(QStringLiteral("一个")))
            (std::abs(w.x0 - firstText) < std::abs(w.x0 - thirdText) ? head : name) = &w;
        EXPECT_FALSE(w.text.contains(QStringLiteral("长"))) << w.text.toStdString();
    }
    ASSERT_TRUE(head && name);
    EXPECT_EQ(head->text, QStringLiteral("一个"));
    EXPECT_EQ(name->text, QStringLiteral("一个"));
    EXPECT_NEAR(head->x0, firstText, 1.5) << "the heading from its first character";
    EXPECT_NEAR(name->x0, thirdText, 1.5) << "the value from its first character";
    // A text that fits stays centred in its cell.
    const auto* shortName = Starting(words, QStringLiteral("短"));
    ASSERT_TRUE(shortName);
    EXPECT_GT(shortName->x0, thirdText + 5);
}
