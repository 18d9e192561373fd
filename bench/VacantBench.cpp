// tunvex-bench-vacant PATH
//
// The vacant-number finder over a file made by tunvex-bench-gendb (200,000
// subscribers, numbers "A" + district + four digits): one press of 确定 on a
// range 100,000 wide (offscreen), from the click to the list filled, and
// its parts: the numbers in use read in one pass, and the candidates.
// Target: the whole press <= 500 ms.
#include "core/common/basGlobal.h"
#include "queries/VacantNumbers.h"
#include "queries/ffanwei.h"

#include "ProgramDb.h"
#include "Timing.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    if (!bench::ConnectProgramDb(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QString start = QStringLiteral("A0010001");
    const QString end = QStringLiteral("A0110001");

    const queries::VacantRange range =
        queries::MakeRange(queries::SplitTyped(start), queries::SplitTyped(end));
    int inUse = 0;
    const double readMs = bench::bestRound(1, [&](int) {
        inUse = int(queries::NumbersInUse(*dbMain, QStringLiteral("用户资料"), QStringLiteral("用户编号"), range).size());
    });
    const QSet<QString> used = queries::NumbersInUse(*dbMain, QStringLiteral("用户资料"), QStringLiteral("用户编号"), range);
    int found = 0;
    const double candMs = bench::bestRound(1, [&](int) { found = int(queries::FindVacant(range, used).numbers.size()); });

    ffanwei::Show(QStringLiteral("用户资料"), QStringLiteral("用户编号"));
    ffanwei* w = ffanwei::Instance();
    w->txtStart->setText(start);
    w->txtEnd->setText(end);
    const double pressMs = bench::bestRound(1, [&](int) {
        w->txtStart->setText(start);
        w->txtEnd->setText(end);
        w->cmdCheck->click();
        QCoreApplication::processEvents();
    });
    std::printf("numbers in use read (%d in range): %.1f ms\n", inUse, readMs);
    std::printf("candidates (%d listed):          %.1f ms\n", found, candMs);
    std::printf("one press of 确定, list shown:    %.1f ms (target <= 500)\n", pressMs);
    std::printf("listed: %lld\n", static_cast<long long>(w->List1->count()));
    return pressMs <= 500 ? 0 : 1;
}
