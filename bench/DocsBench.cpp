// tunvex-bench-docs
//
// Every document of the business window printed once through TblPrint
// (SetInfo and doPrint, as the window prints it) from a sample content list:
// on the surface that only measures, and into a 600-dpi PDF file. The ratio
// says what putting the page on paper costs beside laying it out.
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "platform/printer/Printer.h"
#include "printing/TblPrint.h"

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

}  // namespace

int main(int argc, char** argv)
{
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
    return 0;
}
