// A subscriber's charge history, as the business window lists it (every
// field of 收费资料, twenty columns), printed from the result list: every
// heading and every cell on paper whole, never "…" nor "0…"; the preview
// shows the same landscape page. With TUNVEX_SHOTS set to a folder, the PDF
// and a picture of the preview stay there for a person to look at.
#include "QueriesTestSupport.h"

#include <QDir>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

#include <functional>

#include "platform/listprint/ListPrint.h"
#include "platform/printer/PdfWords.h"
#include "printing/modPrintOut.h"

using querytest::ConnectedDb;
using platform::ListPrint;

namespace {

// Newest first, with ties broken by the higher 收费编号. SELECT * brings every field, which makes
// twenty columns.
const QString kHistory = QStringLiteral("SELECT * FROM 收费资料 WHERE 用户编号=? ORDER BY 收费日期 DESC,收费编号 DESC");

class ChargeHistoryPrint : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        core::SetTodayForTests(QDate(2024, 5, 10));
        // Without TUNVEX_SHOTS, the PDF goes to a new folder made for the test.
        const QString folder = shots.isEmpty() ? testenv::NewFolder(QStringLiteral("out")) : shots;
        QDir().mkpath(folder);
        pdf = QDir(folder).filePath(QStringLiteral("charge-history.pdf"));
        // The print dialog's hook sends every print into the PDF file and accepts it. The other
        // hook is left empty.
        ListPrint::SetDialogs({[this](QPrinter& p) {
                                   p.setOutputFormat(QPrinter::PdfFormat);
                                   p.setOutputFileName(pdf);
                                   return true;
                               },
                               {}});
    }
    void TearDown() override
    {
        // The hooks are cleared so no later test prints into this file.
        ListPrint::SetDialogs({});
        ConnectedDb::TearDown();
    }

    // A year of monthly charges, an opening and a relocation with its
    // remark, as a cashier's subscriber has them.
    void addHistory(const QString& number)
    {
        const QString insert = QStringLiteral(
            "INSERT INTO 收费资料 (用户编号, 用户区域, 用户级别, 业务类型, 服务项目, 初装费, 维护费, 增机费, 付终端费, "
            "建设费, 业务费, 滞纳金, 应收合计, 优惠金额, 实缴合计, 收费日期, 服务期限, 操作员, 备注) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        dbMain->Execute(insert, {number, QStringLiteral("城东新区"), QStringLiteral("普通用户"), QStringLiteral("开户"),
                                 QStringLiteral("01"), 300.0, 20.0, 0.0, 0.0, 150.0, 0.0, 0.0, 470.0, 0.0, 470.0,
                                 QDate(2023, 4, 28), QStringLiteral("2023-05-01至2023-05-31"), QStringLiteral("李小红"),
                                 QStringLiteral("新装")});
        for (int m = 0; m < 11; ++m) {
            // Payments fall on the 25th, from 2023-05-25 to 2024-03-25, each for the following
            // month. For m = 0 the term runs from 2023-06-01 to 2023-06-30; the last day is found
            // as the next month's first day minus one.
            const QDate paid = QDate(2023, 5, 25).addMonths(m);
            const QDate from = QDate(2023, 6, 1).addMonths(m);
            // Only the fifth payment (m = 4) has a late fee, giving 26.5 due and 24 paid. This
            // puts amounts with and without a fraction in the same column.
            const double late = m == 4 ? 1.5 : 0.0;
            dbMain->Execute(insert, {number, QStringLiteral("城东新区"), QStringLiteral("普通用户"), QStringLiteral("缴费"),
                                     QStringLiteral("01"), 0.0, 20.0, 0.0, 5.0, 0.0, 0.0, late, 25.0 + late, 2.5,
                                     22.5 + late, paid,
                                     from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至") +
                                         from.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")),
                                     QStringLiteral("管理员"), QString()});
        }
        // The long remark is the widest cell the check must find whole.
        dbMain->Execute(insert, {number, QStringLiteral("河西片区"), QStringLiteral("普通用户"), QStringLiteral("迁移"),
                                 QStringLiteral("01"), 0.0, 0.0, 0.0, 0.0, 80.0, 30.0, 0.0, 110.0, 0.0, 110.0,
                                 QDate(2024, 4, 30), QString(), QStringLiteral("李小红"),
                                 QStringLiteral("由城东新区幸福路12号迁至河西片区滨江花园3栋2单元501室，已追缴暂挂费用")});
    }

    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    QString pdf;
};

TEST_F(ChargeHistoryPrint, EveryHeadingAndAmountWholeOnPaper)
{
    const QString number = QStringLiteral("A0010001");
    addHistory(number);
    // The returned count is the number of rows listed.
    ASSERT_EQ(ShowQuery(kHistory, number + QStringLiteral(" 历史缴费情况"), 0, 0, 0, {number}), 13);
    fPView* w = fPView::Existing();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Lvw->ColumnCount(), 20);

    w->cmdPrint->click();
    ASSERT_NE(modPrintOut::objListPrint, nullptr);
    const QStringList heads = modPrintOut::objListPrint->Heads();
    const QStringList cells = modPrintOut::objListPrint->Cells();
    ASSERT_EQ(heads.size(), 20);
    // cmdPrint went through the hook, so the PDF must exist with at least one page.
    ASSERT_GE(pdfwords::Pages(pdf), 1);

    std::vector<pdfwords::Word> words;
    // Words are gathered from every page, since the rows may spread over several pages.
    for (int p = 1; p <= pdfwords::Pages(pdf); ++p)
        for (const pdfwords::Word& word : pdfwords::Read(pdf, p))
            words.push_back(word);
    for (const QString& text : heads + cells) {
        if (text.isEmpty())
            continue;
        // Words of one line end at blanks: a text with blanks is looked for
        // piece by piece.
        for (const QString& piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(pdfwords::Whole(words, piece)) << piece.toStdString();
    }
    for (const pdfwords::Word& word : words)
        EXPECT_FALSE(word.text.contains(QStringLiteral("..."))) << word.text.toStdString();   // "…" folded
    // 297 mm is the long side of A4, so the page is landscape; the check allows a tolerance of 1
    // point.
    EXPECT_NEAR(pdfwords::PageSize(pdf).width(), 297 * pdfwords::kPtPerMm, 1);

    // The real preview: the page turned there too.
    ListPrint::SetDialogs({});
    w->resize(1000, 700);
    w->show();
    w->cmdPrV->click();
    QPointer<QDialog> preview = modPrintOut::objListPrint->OpenDialog();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    // The preview lays out its pages later, so the test waits up to five seconds for it to reach
    // the PDF's page count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->pageCount() == pdfwords::Pages(pdf); }, 5000));
    EXPECT_EQ(widget->orientation(), QPageLayout::Landscape);
    if (!shots.isEmpty()) {
        widget->fitInView();
        QTest::qWait(300);
        preview->grab().save(QDir(shots).filePath(QStringLiteral("charge-history-preview.png")));
    }
    preview->close();
    // The QPointer turns null only once the dialog object is deleted, so this waits for closing to
    // delete it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000));
}

}  // namespace
