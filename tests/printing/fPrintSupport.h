#pragma once
// The print settings window on a document bound as the business window binds
// it, with the seat printing to a PDF of A4 (so the page picture's page is
// the whole sheet, 11906 × 16838 twips, whatever printers the machine has)
// and today fixed.
#include <QDir>
#include <gtest/gtest.h>

#include "core/common/Today.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"
#include "printing/TblPrint.h"
#include "printing/basPrintTv.h"
#include "printing/fPrint.h"
#include "printing/fPrintPreview.h"
#include "support/TestEnv.h"

namespace fprinttest {

// A charge detail (mode 8) as the business window fills it.
inline const QVariantList kDetail = {
    "010203", "张三丰", "000123", "城关镇解放路12号3单元501室", "城区普通用户", "壹佰玖拾陆元伍角整", "196.50",
    "2025-01-01 至 2025-12-31", "李会计", "维护费", "180.00", "副机费", "12.00", "滞纳金", "4.50",
};

class PrintWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2024, 5, 10));
        dir = testenv::NewFolder(QStringLiteral("fprint"));
        SaveSetting("Kestrune", "Printer", "OutputFile", QDir(dir).filePath(QStringLiteral("seat.pdf")));
        SaveSetting("Kestrune", "Printer", "PageSize", "A4");
    }
    void TearDown() override
    {
        delete fPrint::Instance();
        for (int mode : {1, 2, 3, 4, 5, 8, 9, 10})
            basPrintTv::SetLayoutForTests(mode, nullptr);
        platform::Printer::SetPrinterFactory(nullptr);
        core::SetTodayForTests(QDate());
    }

    // The document bound by the window's dispatcher, then print-setup.
    fPrint* Setup(int mode, const QVariantList& items)
    {
        Bind(tbl, mode, items);
        tbl.doSetup();
        return fPrint::Instance();
    }
    static void Bind(TblPrint& p, int mode, const QVariantList& items)
    {
        p.bWithPrinter = true;
        p.iPrintTvMode = mode;
        p.cContent = items;
        p.SetInfo();
    }
    static QString Stored(int mode, const char* key)
    {
        return GetSetting("Kestrune", QStringLiteral("Print%1").arg(mode), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // The first text drawn on the preview that reads `text`, or null.
    static const platform::Printer::Text* Shown(fPrint* w, const QString& text)
    {
        for (const platform::Printer::Text& t : w->picP->Drawn())
            if (t.text == text)
                return &t;
        return nullptr;
    }

    TblPrint tbl;
    QString dir;
};

}  // namespace fprinttest
