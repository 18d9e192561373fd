#pragma once
// The layout panel over a stand-in preview, with a small recordset of the
// field types a list hands over, and the settings store emptied around each
// test.
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "support/TestEnv.h"
#include "tableprint/fRsDesen.h"

namespace paneltest {

inline const QString kTitle = QStringLiteral("电视报停用户");

class Panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        owner = std::make_unique<QWidget>();
        owner->resize(600, 400);
    }
    void TearDown() override
    {
        owner.reset();
        if (rs)
            rs->Close();
        if (db)
            db->Close();
        testenv::ClearSettings();
    }

    // A loaded panel, as the preview opens it (not yet bound).
    fRsDesen* Open(const QString& title = kTitle)
    {
        auto* p = new fRsDesen(owner.get());
        p->L.sTitle = title;
        p->Form_Load();
        return p;
    }

    // Six fields: Text(50), Currency, Date/Time, Memo, Text(10), Integer.
    dao::RecordsetPtr Records()
    {
        if (!rs) {
            const QString file = QDir(testenv::NewFolder(QStringLiteral("panel"))).filePath(QStringLiteral("p.dat"));
            db = dao::CreateDatabase(ws, file, QStringLiteral("pw"));
            db->Execute(QStringLiteral("CREATE TABLE \"停户\" (\"用户名\" TEXT(50), \"金额\" CURRENCY, \"日期\" DATETIME, "
                                       "\"备注\" LONGTEXT, \"代码\" TEXT(10), \"次数\" INTEGER)"));
            db->Execute(QStringLiteral("INSERT INTO \"停户\" VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("张三"), 12.5, QStringLiteral("2026-01-02 08:00:00"), QStringLiteral("备注"),
                         QStringLiteral("A1"), 3});
            rs = db->OpenRecordset(QStringLiteral("SELECT * FROM \"停户\""), dao::dbOpenSnapshot);
        }
        return rs;
    }

    // The preview's steps after the load: bind, allow drawing, show the
    // first field.
    fRsDesen* OpenBound(const QString& title = kTitle)
    {
        fRsDesen* p = Open(title);
        p->Res = Records();
        p->SetRecord();
        p->bDraw = true;
        p->Lst_Click();
        return p;
    }

    static void Store(const QString& key, const QString& value)
    {
        SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("RecordPrint"), key, value);
    }
    static QString Stored(const QString& key)
    {
        return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("RecordPrint"), key, QStringLiteral("<none>"));
    }

    static void Focus(QWidget* w, bool in)
    {
        QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<QWidget> owner;
    dao::Workspace ws;
    dao::DatabasePtr db;
    dao::RecordsetPtr rs;
};

}  // namespace paneltest
