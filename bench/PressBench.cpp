// tunvex-bench-press PATH
//
// One press of 确认 on the business window, on a copy of a file made by
// tunvex-bench-gendb (the file itself is left as it is; offscreen, settings in
// a folder of their own): for random subscribers a payment of 3 months is
// typed on tab 2 with every field already walked, and the press runs the
// checks, builds the plan, reserves the charge number, prints the payment's
// documents on a surface that only measures (the charge detail as built),
// asks its questions (answered Yes at once by the bench) and writes. Timed:
// the whole press, and the part from the final Yes to the end of the press
// (the write and its commit, the window cleared).
// Targets: the whole press without the questions' waits <= 50 ms; from the
// final Yes to the commit <= 20 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "business/fYeWu.h"
#include "core/common/basGlobal.h"
#include "core/db/ModDatabase.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/printer/Printer.h"

#include "ProgramDb.h"
#include "Timing.h"

using namespace bench;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    if (argc < 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: tunvex-bench-press PATH (a file made by tunvex-bench-gendb)\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("bench.Dat"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), copy)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    if (!ConnectProgramDb(copy))
        return 1;

    std::vector<QString> serials;
    {
        dao::RecordsetPtr rs = dbMain->OpenRecordset(QStringLiteral(R"(SELECT "流水号" FROM "电视资料")"),
                                                     dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            serials.push_back(rs->Value(0).toString());
        rs->Close();
    }
    std::printf("subscribers with a TV record %zu\n", serials.size());

    long jobs = 0;
    platform::Printer::SetPrinterFactory([&jobs] {
        ++jobs;
        return platform::Printer::ForNull();
    });
    QElapsedTimer sinceYes;
    int finals = 0;
    platform::SetDialogAnswerer([&](const platform::DialogRequest& r) {
        if (r.text.startsWith(QStringLiteral("系统将记录此次您的'"))) {
            ++finals;
            sinceYes.start();
            return platform::DialogAnswer{true, {}};
        }
        // The date question of a subscriber in arrears: go on without it.
        return platform::DialogAnswer{!r.text.contains(QStringLiteral("小于系统今天日期")), {}};
    });

    fYeWu::doSetOptions(2);
    fYeWu* w = fYeWu::Instance();
    if (!w)
        return 1;
    w->resize(1024, 640);
    QApplication::processEvents();

    std::mt19937 rng(13);
    std::vector<double> press, afterYes;
    int notWritten = 0;
    constexpr int kPresses = 200;
    for (int i = 0; i < kPresses + 5; ++i) {
        const QString serial = serials[rng() % serials.size()];
        w->ClearAllCtl();
        w->txtLiuShuiHao->setText(serial);
        w->DoJianSuoYongHu();
        if (!w->YongHuLoaded()) {
            ++notWritten;
            continue;
        }
        w->txtYWMonth->setText(QStringLiteral("3"));
        w->DoCalcYingJiao();
        // Every field walked, as after the cashier's first presses.
        for (QWidget* c : w->findChildren<QWidget*>())
            c->setProperty("Tag", QStringLiteral("T"));
        const int before = finals;
        QElapsedTimer t;
        t.start();
        w->cmdOk_Click();
        const double whole = msSince(t);
        const double tail = finals > before ? msSince(sinceYes) : -1;
        QApplication::processEvents();
        if (i < 5)
            continue;   // warm-up
        if (tail < 0 || w->YongHuLoaded()) {
            ++notWritten;
            continue;
        }
        press.push_back(whole);
        afterYes.push_back(tail);
    }
    std::printf("presses %zu written, %d not (refused by a check or not found); print jobs %ld\n", press.size(),
                notWritten, jobs);
    if (press.empty())
        return 1;
    const Spread p = spread(press);
    const Spread y = spread(afterYes);
    print("whole press (questions answered at once)", p);
    print("final Yes to the end of the press", y);
    std::printf("targets: whole press <= 50 ms: %s; final Yes to commit <= 20 ms: %s\n",
                p.median <= 50 ? "met (median)" : "NOT met", y.median <= 20 ? "met (median)" : "NOT met");
    delete w;
    ModDatabase::CloseDb();
    return 0;
}
