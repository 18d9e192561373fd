// The saved-query window's 创建: the query builder on the tables and saved
// queries offered, the column picker on the chosen source, and saving the
// query under the name the operator gives.
#include "queries/fQuery.h"

#include <QPushButton>

#include "core/common/MainWindow.h"
#include "core/common/QueryRun.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "platform/querybuilder/QueryBuilder.h"
#include "queries/QueryGuard.h"
#include "queries/QueryNames.h"
#include "queries/fToList.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

// A new builder replaces the one before; it offers the tables the operator
// may read, then every saved query that can still be read as a source and
// that the guard lets him run: what he would be refused is not offered.
void fQuery::cmdNew_Click()
{
    try {
        if (!dbMain)
            return;
        QList<querybuilder::Source> sources;
        for (const QString& table : queries::OfferedTables()) {
            try {
                sources << querybuilder::ReadSource(*dbMain, table);
            } catch (const std::exception&) {
            }
        }
        for (const dao::QueryDef& q : dbMain->QueryDefs()) {
            try {
                const querybuilder::Source source = querybuilder::ReadSource(*dbMain, q.Name);
                if (queries::QueryReadable(QStringLiteral("SELECT * FROM ") + querybuilder::FromClause(source)))
                    sources << source;
            } catch (const std::exception&) {
            }
        }
        delete P;
        P = new querybuilder::QueryBuilder(MainWindow());
        P->setAttribute(Qt::WA_DeleteOnClose);
        P->setWindowTitle(QStringLiteral("创建查询报表"));
        connect(P.data(), &querybuilder::QueryBuilder::FindUnload, this, &fQuery::P_FindUnload);
        P->Open(sources);
        P->show();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fQuery::P_FindUnload(const QString& sAllSQL, const QString& sQureySql, bool& Cancel)
{
    Q_UNUSED(sAllSQL);
    Q_UNUSED(Cancel);
    if (sQureySql.isEmpty())
        return;
    try {
        if (!P || !dbMain)
            return;
        Src = P->Chosen();
        if (Src.name.isEmpty())
            Src = querybuilder::ReadSource(*dbMain, P->CboView());
        // The source is read for its fields only; a saved query as the
        // source is a statement like any other and passes the guard.
        const QString sql = QStringLiteral("SELECT * FROM ") + querybuilder::FromClause(Src);
        if (!queries::GuardQuery(sql))
            return;
        QueryRun run;
        R = dbMain->OpenRecordset(sql, dao::dbOpenPaged);
        bHideCol = QList<bool>(R->Fields().Count() + 1, false);
        sCondition = sQureySql;
    } catch (...) {
        modFunctions::ShowErr();
        return;
    }
    // After the builder has finished closing, not inside its event.
    QMetaObject::invokeMethod(this, [] { fToList::ShowForQuery(); }, Qt::QueuedConnection);
}

bool fQuery::doBuildQurey(const QString& sToOut)
{
    try {
        if (!dbMain)
            return false;
        const QString sql = querynames::SavedQuery(sToOut, Src, sCondition);
        if (!queries::GuardQuery(sql))
            return false;
        QString name;
        if (!platform::InputBox(this, QStringLiteral("输入查询的名字:"), QStringLiteral("查询来自于") + Src.name, name))
            return false;
        switch (querynames::CheckName(name)) {
        case querynames::NameCheck::Empty:
            return false;
        case querynames::NameCheck::TooLong:
            objMsg()->DisplayAlert(this, QStringLiteral("查询的名字不能超过64个字符!"), 3000, sndWarning);
            return false;
        case querynames::NameCheck::Ok:
            break;
        }
        dbMain->CreateQueryDef(name, sql);
        addItem(name, true);
        return true;
    } catch (...) {
        modFunctions::ShowErr();
        return false;
    }
}
