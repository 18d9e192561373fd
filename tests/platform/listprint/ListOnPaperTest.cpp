// A list on paper never loses a character: lists from a few columns to
// forty printed on the default page and read back from the PDF, every
// heading and every cell whole, the first column on every column page.
#include <QDir>
#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

#include "platform/listprint/ListPrint.h"
#include "platform/printer/PdfWords.h"
#include "support/TestEnv.h"

namespace {

using platform::ListPrint;

// The words of every page of a PDF.
QList<std::vector<pdfwords::Word>> pagesOf(const QString& pdf)
{
    QList<std::vector<pdfwords::Word>> pages;
    for (int p = 1; p <= pdfwords::Pages(pdf); ++p)
        pages << pdfwords::Read(pdf, p);
    return pages;
}

class ListOnPaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        // With TUNVEX_SHOTS set to a folder, the PDFs stay there to be looked at.
        dir = qEnvironmentVariable("TUNVEX_SHOTS");
        if (dir.isEmpty())
            dir = testenv::NewFolder(QStringLiteral("listfit"));
        QDir().mkpath(dir);
        ListPrint::SetDialogs({[this](QPrinter& p) {
                                   p.setOutputFormat(QPrinter::PdfFormat);
                                   p.setOutputFileName(pdf);
                                   return true;
                               },
                               {}});
        lp.SetErrorHandler([this](std::exception_ptr) { ++errors; });
    }
    void TearDown() override { ListPrint::SetDialogs({}); }

    // The list printed on the default page (A4 portrait, 10 pt).
    void print(const QString& name, const QStringList& heads, const QStringList& cells)
    {
        pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        lp.SetCount(1);
        lp.SetPreview(false);
        lp.SetTitle(QStringLiteral("收费资料一览"));
        lp.SetOperator(QStringLiteral("张三"));
        lp.SetPageHeadFoot({QStringLiteral("打印日期:"), QDate(2024, 5, 10)}, {QStringLiteral("备注:")});
        lp.SetAdminMode(false);
        ASSERT_TRUE(lp.LoadTable(heads, cells));
        lp.PageSettings(false, nullptr, QString());
        lp.PrintRequest();
        ASSERT_EQ(errors, 0);
    }

    ListPrint lp;
    QString dir, pdf;
    int errors = 0;
};

QStringList numberedHeads(int n, const QString& stem)
{
    QStringList heads;
    for (int c = 1; c <= n; ++c)
        heads << stem + QString::number(c);
    return heads;
}

// A row of `n` columns: a code first, then amounts.
QStringList amountRow(int row, int n)
{
    QStringList cells{QStringLiteral("A%1").arg(row, 4, 10, QLatin1Char('0'))};
    for (int c = 1; c < n; ++c)
        cells << QStringLiteral("%1.50").arg(row * 100 + c);
    return cells;
}

TEST_F(ListOnPaper, EveryHeadingAndCellWholeOnThePagesTheListNeeds)
{
    const QString longHead = QStringLiteral("本期应收维护费合计（含滞纳金及各项业务费用）");
    const QString bigNumber = QStringLiteral("123456789012.50");
    const struct {
        const char* name;
        int columns;
        QString firstHead;   // empty: numbered like the others
        QString bigCell;     // in row 1, column 1
        double pageWidth;    // mm
        int columnPages;     // at least
    } cases[] = {
        {"few columns: portrait", 4, {}, {}, 210, 1},
        {"ten columns: landscape", 10, {}, {}, 297, 1},
        {"fourteen columns: a smaller font", 14, {}, {}, 297, 1},
        {"a long heading wraps", 16, longHead, {}, 297, 1},
        {"a wide number whole", 20, {}, bigNumber, 297, 1},
        {"forty columns: column pages", 40, {}, {}, 297, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList heads = numberedHeads(c.columns, QStringLiteral("实缴金额"));
        if (!c.firstHead.isEmpty())
            heads[1] = c.firstHead;
        QStringList cells;
        for (int r = 1; r <= 3; ++r)
            cells << amountRow(r, c.columns);
        if (!c.bigCell.isEmpty())
            cells[1] = c.bigCell;
        print(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')), heads, cells);
        EXPECT_NEAR(pdfwords::PageSize(pdf).width(), c.pageWidth * pdfwords::kPtPerMm, 1);
        const auto pages = pagesOf(pdf);
        ASSERT_GE(pages.size(), c.columnPages);
        if (c.columnPages == 1) {
            EXPECT_EQ(pages.size(), 1);
        }
        for (const QString& text : heads + cells) {
            bool found = false;
            for (const auto& words : pages)
                found = found || pdfwords::Whole(words, text);
            EXPECT_TRUE(found) << text.toStdString();
        }
        for (const auto& words : pages) {
            EXPECT_TRUE(pdfwords::Whole(words, heads[0]));   // the first column on every page
            for (const pdfwords::Word& w : words)
                EXPECT_FALSE(w.text.contains(QStringLiteral("..."))) << w.text.toStdString();
        }
    }
}

// A row taller than a whole page goes on over the next pages; every
// character of its long text is printed once.
TEST_F(ListOnPaper, ARowTallerThanAPageGoesOnOverTheNext)
{
    const QString remark(5000, QChar(u'缴'));
    print(QStringLiteral("tall-row"), {QStringLiteral("编号"), QStringLiteral("备注")},
          {QStringLiteral("A0001"), remark, QStringLiteral("A0002"), QStringLiteral("新装")});
    const auto pages = pagesOf(pdf);
    ASSERT_GE(pages.size(), 2);
    qsizetype printed = 0;
    for (const auto& words : pages)
        for (const pdfwords::Word& w : words)
            if (w.text.count(QChar(u'缴')) == w.text.size())
                printed += w.text.size();
    EXPECT_EQ(printed, remark.size());
    EXPECT_TRUE(pdfwords::Whole(pages.back(), QStringLiteral("新装")));
}

}  // namespace
