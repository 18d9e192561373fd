// tunvex-bench-docs
//
// Every document of the business window printed once through TblPrint
// (SetInfo and doPrint, as the window prints it) from a sample content list:
// on the surface that only measures, and into a 600-dpi PDF file. The ratio
// says what putting the page on paper costs beside laying it out.
//
// Also: the print settings window's preview of the receipt made again, as
// after every arrow press (100 %, 200 %, 300 %), and a list of 1,000 and
// 20,000 rows (the result list's largest page) of eight columns printed by
// the list printer into a PDF, beside only measuring its columns.
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <QLineEdit>
#include <QPrinter>

#include "CommandLine.h"
#include "platform/listprint/ListPrint.h"
#include "platform/printer/Printer.h"
#include "printing/TblPrint.h"
#include "printing/fPrint.h"
#include "printing/fPrintPreview.h"
#include "printing/fPrintUpDown.h"

#include "Timing.h"

using namespace bench;

namespace {

struct Doc {
    int mode;
    const char* name;
    QVariantList content;
};

QVariantList receipt()
{
    return {"010203", "张三丰", "000123", "城关镇解放路12号3单元501室", "城区普通用户", "壹佰玖拾陆元伍角整",
            "196.50", "2025-01-01 至 2025-12-31", "李会计", "维护费(2025-01-01至2025-12-31)", "180.00",
            "副机费", "12.00", "滞纳金", "4.50"};
}

std::vector<Doc> documents()
{
    const QDate day(2025, 3, 7);
    return {
        {1, "registration form", {"000123", "010203", "张三丰", "13800000000", 2, day, "城关镇解放路12号3单元501室"}},
        {2, "business card line", {day, "迁移", "01"}},
        {3, "payment card line", {day, "2025-01-01 至 2025-12-31", "01", 184.5, 4.5, "李会计"}},
        {4, "receipt", receipt()},
        {5, "work order", {"000045", "电视", "迁移", "张三丰", "010203", "", "13800000000", 2, 1,
                           QDateTime(day, QTime(9, 30)), "李会计", "城关镇解放路12号", "城关镇新华路8号"}},
        {8, "charge detail", receipt()},
        {9, "maintenance-fee voucher", {"010203", "张三丰", 1, "城关镇解放路12号3单元501室",
                                         "2025-01-01 至 2025-12-31", day, 180.0, 4.5, 184.5, "李会计"}},
        {10, "invoice", receipt()},
    };
}

constexpr const char* kUsage =
    "usage: tunvex-bench-docs\n"
    "Times every document of the business window printed through TblPrint, measured and into\n"
    "a 600-dpi PDF.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));

    std::printf("%s %12s %12s %7s\n", padded("document (median of 30)", 34).c_str(), "measured", "PDF 600dpi",
                "ratio");
    for (const Doc& d : documents()) {
        TblPrint p;
        p.bWithPrinter = true;
        p.iPrintTvMode = d.mode;
        p.cContent = d.content;
        auto timeOn = [&](const platform::Printer::Factory& factory) {
            platform::Printer::SetPrinterFactory(factory);
            std::vector<double> ms;
            for (int i = 0; i < 31; ++i) {
                QElapsedTimer t;
                t.start();
                p.SetInfo();
                p.doPrint(3);
                if (i > 0)   // the first run loads the fonts
                    ms.push_back(msSince(t));
            }
            return median(ms);
        };
        const double measured = timeOn([] { return platform::Printer::ForNull(); });
        const double paper = timeOn([&] { return platform::Printer::ForPdf(pdf); });
        std::printf("%s %9.2f ms %9.2f ms %7.1f\n", padded(d.name, 34).c_str(), measured, paper, paper / measured);
    }
    platform::Printer::SetPrinterFactory(nullptr);

    // The settings window on the receipt; each step of the zoom arrow redraws
    // the page picture.
    {
        TblPrint p;
        p.bWithPrinter = true;
        p.iPrintTvMode = 4;
        p.cContent = receipt();
        p.SetInfo();
        p.doSetup();
        fPrint* w = fPrint::Instance();
        w->resize(1280, 1000);
        std::printf("\n%s %12s\n", padded("settings window preview (median of 30)", 40).c_str(), "redraw");
        for (int percent : {100, 200, 300}) {
            while (w->txtBi->text().toInt() < percent)
                w->UpdBi->StepUp();
            w->picP->Picture();
            std::vector<double> ms;
            for (int i = 0; i < 30; ++i) {
                QElapsedTimer t;
                t.start();
                w->picP->Refresh();
                w->picP->Picture();
                ms.push_back(msSince(t));
            }
            std::printf("%s %9.2f ms\n", padded(std::to_string(percent) + " %", 40).c_str(), median(ms));
        }
        delete w;
    }

    // The list printer into a PDF (the print dialog's answer given at once).
    {
        platform::ListPrint::SetDialogs({[&](QPrinter& printer) {
                                             printer.setOutputFormat(QPrinter::PdfFormat);
                                             printer.setOutputFileName(pdf);
                                             return true;
                                         },
                                         nullptr});
        const QStringList heads = {"收费编号", "用户编号", "用户名称", "业务类型", "实缴合计", "收费日期",
                                   "服务期限", "操作员"};
        std::printf("\n%s %12s %12s %7s\n", padded("list printer, 8 columns", 34).c_str(), "measured",
                    "PDF", "ratio");
        for (int rows : {1000, 20000}) {
            QStringList cells;
            for (int r = 0; r < rows; ++r)
                cells << QString::number(r + 1) << QStringLiteral("A%1").arg(r % 9000 + 1000, 6, 10, QChar('0'))
                      << QStringLiteral("张三丰%1").arg(r % 97) << QStringLiteral("缴费") << QString::number(20 * (r % 9))
                      << QStringLiteral("2025-03-07") << QStringLiteral("2025-01-01至2025-12-31")
                      << QStringLiteral("李会计");
            platform::ListPrint lp;
            lp.SetTitle(QStringLiteral("电视收费记录"));
            QElapsedTimer t;
            t.start();
            lp.LoadTable(heads, cells);
            const double measured = msSince(t);
            lp.PageSettings(false, nullptr, QStringLiteral("电视收费记录"));
            t.restart();
            lp.PrintRequest();
            const double paper = msSince(t);
            std::printf("%s %9.1f ms %9.1f ms %7.1f\n", padded(std::to_string(rows) + " rows", 34).c_str(), measured,
                        paper, paper / measured);
        }
        platform::ListPrint::SetDialogs({});
    }
    return 0;
}
