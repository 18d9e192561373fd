// 打印全部 of the arrears list and of the forced-stop list puts on paper what
// the list shows: the arrears owed now under "欠费额(月数)", the stop state in
// words, and a 合计 of the arrears that reads as the list's 列表小计. Other
// lists print their stored values as before. With TUNVEX_SHOTS set to a
// folder, the PDFs stay there for a person to look at.
#include "QueriesTestSupport.h"

#include <QApplication>
#include <QDir>

#include "core/common/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/printer/PdfWords.h"
#include "queries/SubscriberQueries.h"
#include "tableprint/TablePaper.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsPrv.h"
#include "widgets/ListView.h"

using querytest::ConnectedDb;

namespace {

const QDate kToday(2024, 6, 15);

class ArrearsPaper : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        main = std::make_unique<QWidget>();
        SetMainWindow(main.get());
        core::SetTodayForTests(kToday);
        folder = shots.isEmpty() ? testenv::NewFolder(QStringLiteral("out")) : shots;
        QDir().mkpath(folder);
        dbMain->Execute(QStringLiteral("INSERT INTO \"电视费用\" (\"级别代码\", \"级别名称\", \"维护费\") VALUES "
                                       "('21', '月付', 20), ('22', '半价', 12.5), ('23', '高档', 32.5)"));
        // The levels as the query dialogs leave them for the list.
        rJiBue = dbMain->OpenRecordset(QStringLiteral("电视费用"), dao::dbOpenSnapshot);
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        main.reset();   // takes the previews along
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ConnectedDb::TearDown();
    }

    void addSubscriber(const QString& number, const QString& level, const QDate& end, bool stopped,
                       const QString& business, const QDate& done, float pending)
    {
        dbMain->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\", \"用户地址\") "
                                       "VALUES (?, ?, '张三', '幸福路1号')"),
                        {QStringLiteral("s") + number, number});
        dbMain->Execute(QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"级别名称\", \"终止日期\", \"报停状态\", "
                                       "\"业务类型\", \"操作时间\", \"暂挂费用\", \"终端数量\", \"选通数量\") "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                        {QStringLiteral("s") + number, level, end, stopped, business, done, pending});
    }

    // The list of `list` as the query dialogs open it.
    fPView* show(const queries::SubscriberList& list)
    {
        const int rows = ShowQuery(list.statement.sql, list.title, list.iListSUM, list.iListSum1, list.iListSum2,
                                   list.statement.params);
        EXPECT_GT(rows, 0);
        return fPView::Existing();
    }

    // 打印全部 of the list, then the panel's 打印全部 onto a PDF: the words
    // of its first page.
    std::vector<pdfwords::Word> printAll(fPView* w, const QString& name)
    {
        w->cmdPrintAll->click();
        fRsPrv* preview = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<fRsPrv*>(t))
                preview = p;
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return {};
        const QString pdf = QDir(folder).filePath(name);
        tableprint::PaperFactory before = tableprint::SetPaperFactory([&] { return tableprint::PdfPaper(pdf); });
        // A list this wide asks first whether to print it on column pages.
        platform::DialogAnswerer asked = platform::SetDialogAnswerer([](const platform::DialogRequest& r) {
            platform::DialogAnswer yes;
            yes.accepted = r.kind == platform::DialogKind::YesNo && r.text.contains(QStringLiteral("继续打印"));
            return yes;
        });
        preview->Desen->cmdPrintAll->click();
        platform::SetDialogAnswerer(std::move(asked));
        tableprint::SetPaperFactory(std::move(before));
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pdfwords::Read(pdf, 1);
    }

    static const pdfwords::Word* find(const std::vector<pdfwords::Word>& words, const QString& text)
    {
        for (const auto& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
    static int count(const std::vector<pdfwords::Word>& words, const QString& text)
    {
        return int(std::count_if(words.begin(), words.end(), [&](const auto& w) { return w.text == text; }));
    }
    // The word on the line of `row` that stands under `heading`.
    static QString under(const std::vector<pdfwords::Word>& words, const pdfwords::Word& row,
                         const pdfwords::Word& heading)
    {
        for (const auto& w : words) {
            const double middle = (w.y0 + w.y1) / 2;
            if (middle > row.y0 && middle < row.y1 && w.x1 > heading.x0 && w.x0 < heading.x1)
                return w.text;
        }
        return QStringLiteral("(none)");
    }
    static int column(const ListView* lvw, const QString& heading)
    {
        for (int c = 0; c < lvw->ColumnCount(); ++c)
            if (lvw->ColumnText(c) == heading)
                return c;
        return -1;
    }

    // Each row's cells of the arrears column and of 状态 stand on paper as
    // the list shows them, on the subscriber's line and under the heading.
    void expectRowsAsListed(const fPView* w, const std::vector<pdfwords::Word>& words)
    {
        const ListView* lvw = w->Lvw;
        const int arrears = column(lvw, QStringLiteral("欠费额(月数)"));
        const int status = column(lvw, QStringLiteral("状态"));
        const int number = column(lvw, QStringLiteral("用户编号"));
        ASSERT_GE(arrears, 0);
        ASSERT_GE(status, 0);
        const auto* amountHead = find(words, QStringLiteral("欠费额(月数)"));
        const auto* statusHead = find(words, QStringLiteral("状态"));
        ASSERT_TRUE(amountHead && statusHead);
        for (int r = 0; r < lvw->RowCount(); ++r) {
            const QString listed = lvw->Text(r, number);
            if (!listed.startsWith(QLatin1Char('A')))
                continue;   // the subtotal row
            SCOPED_TRACE(listed.toStdString());
            const auto* line = find(words, listed);
            ASSERT_TRUE(line);
            EXPECT_EQ(under(words, *line, *amountHead), lvw->Text(r, arrears));
            EXPECT_EQ(under(words, *line, *statusHead), lvw->Text(r, status));
        }
        for (const auto& word : words)
            EXPECT_FALSE(word.text.contains(QLatin1Char('#'))) << word.text.toStdString();
    }

    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    QString folder;
    std::unique_ptr<QWidget> main;
};

// Three subscribers owe 3, 1 and 14 months at 20, 12.5 and 32.5 a month;
// nothing is stored in their 欠费. The paper prints 60(3), 12.5(1) and
// 455(14) under "欠费额(月数)", 未停 for each, and a 合计 of 527.50, the
// list's 列表小计.
TEST_F(ArrearsPaper, ArrearsListPrintsTheArrearsOwedNow)
{
    addSubscriber(QStringLiteral("A001"), QStringLiteral("月付"), QDate(2024, 3, 31), false, QStringLiteral("缴费"),
                  QDate(2024, 2, 28), 0);
    addSubscriber(QStringLiteral("A002"), QStringLiteral("半价"), QDate(2024, 5, 31), false, QStringLiteral("缴费"),
                  QDate(2024, 4, 30), 0);
    addSubscriber(QStringLiteral("A003"), QStringLiteral("高档"), QDate(2023, 4, 30), false, QStringLiteral("缴费"),
                  QDate(2023, 3, 30), 0);
    fPView* w = show(queries::QianFeiList({true, kToday, {}}));
    ASSERT_NE(w, nullptr);
    const ListView* lvw = w->Lvw;
    const int arrears = column(lvw, QStringLiteral("欠费额(月数)"));
    ASSERT_GE(arrears, 0);
    ASSERT_EQ(lvw->RowCount(), 4);
    EXPECT_EQ(lvw->Text(0, arrears), QStringLiteral("60(3)"));
    EXPECT_EQ(lvw->Text(1, arrears), QStringLiteral("12.5(1)"));
    EXPECT_EQ(lvw->Text(2, arrears), QStringLiteral("455(14)"));
    ASSERT_EQ(lvw->Text(3, 0), QStringLiteral("列表小计："));
    const QString subtotal = lvw->Text(3, arrears);
    EXPECT_EQ(subtotal, QStringLiteral("527.50"));

    const auto words = printAll(w, QStringLiteral("arrears-list.pdf"));
    ASSERT_FALSE(words.empty());
    expectRowsAsListed(w, words);
    EXPECT_EQ(count(words, QStringLiteral("未停")), 3);
    EXPECT_FALSE(find(words, QStringLiteral("欠费"))) << "the field's own name is not the heading";
    EXPECT_FALSE(find(words, QStringLiteral("√")));
    const auto* label = find(words, QStringLiteral("合计"));
    const auto* heading = find(words, QStringLiteral("欠费额(月数)"));
    ASSERT_TRUE(label && heading);
    EXPECT_EQ(under(words, *label, *heading), subtotal);
}

// On the forced-stop list every row is forced-stopped: 已强停, and under
// "欠费额(月数)" the stored 暂挂费用 as the list shows it, totalled as the
// list totals amounts. The subscriber list with the same columns keeps its
// stored values on paper.
TEST_F(ArrearsPaper, ForcedStopListPrintsItsStatusInWords)
{
    addSubscriber(QStringLiteral("A004"), QStringLiteral("月付"), QDate(2024, 1, 31), true, QStringLiteral("强停"),
                  QDate(2024, 6, 2), 30);
    addSubscriber(QStringLiteral("A005"), QStringLiteral("半价"), QDate(2023, 12, 31), true, QStringLiteral("强停"),
                  QDate(2024, 6, 3), 12.5f);
    fPView* w = show(queries::QiangTingList({true, {QDate(2024, 6, 1), QDate(2024, 6, 30)}, {}}));
    ASSERT_NE(w, nullptr);
    const int arrears = column(w->Lvw, QStringLiteral("欠费额(月数)"));
    ASSERT_GE(arrears, 0);
    ASSERT_EQ(w->Lvw->RowCount(), 2);
    EXPECT_EQ(w->Lvw->Text(0, arrears), QStringLiteral("30"));
    EXPECT_EQ(w->Lvw->Text(1, arrears), QStringLiteral("12.5"));

    auto words = printAll(w, QStringLiteral("forced-stop-list.pdf"));
    ASSERT_FALSE(words.empty());
    expectRowsAsListed(w, words);
    EXPECT_EQ(count(words, QStringLiteral("已强停")), 2);
    EXPECT_FALSE(find(words, QStringLiteral("暂挂费用")));
    EXPECT_FALSE(find(words, QStringLiteral("√")));
    const auto* label = find(words, QStringLiteral("合计"));
    const auto* heading = find(words, QStringLiteral("欠费额(月数)"));
    ASSERT_TRUE(label && heading);
    EXPECT_EQ(under(words, *label, *heading), QStringLiteral("42.50"));

    // Any other list prints what is stored, under the fields' names.
    queries::UserFindChoice everyone;
    w = show(queries::UserFindList(everyone));
    ASSERT_NE(w, nullptr);
    words = printAll(w, QStringLiteral("subscriber-list.pdf"));
    ASSERT_FALSE(words.empty());
    EXPECT_TRUE(find(words, QStringLiteral("暂挂费用")));
    EXPECT_EQ(count(words, QStringLiteral("√")), 2);
    EXPECT_FALSE(find(words, QStringLiteral("已强停")));
    EXPECT_FALSE(find(words, QStringLiteral("欠费额(月数)")));
}

}  // namespace
