// The code and fee tables, the rights and the operators, each in the grid
// editor after its right.
#include "admin/AdminCommands.h"

#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>

#include "admin/fMenu.h"
#include "admin/fZiLiaoSet.h"
#include "core/Frame.h"
#include "core/common/basGlobal.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "widgets/cMsg.h"

namespace admin {

namespace {

QPointer<fZiLiaoSet>& openEditor()
{
    static QPointer<fZiLiaoSet> editor;
    return editor;
}

// The rowid of the operator at the seat, 0 when he has no row.
qint64 SeatOperatorRow()
{
    auto rs = dbMain->OpenRecordset(QStringLiteral("SELECT rowid FROM \"SysUser\" WHERE \"姓名\" = ?"),
                                    dao::dbOpenSnapshot, {sCaoZuoYuan});
    return rs->Eof() ? 0 : rs->Value(0).toLongLong();
}

}  // namespace

void doSet(QWidget* owner, const QString& sQeryText, const QString& sCaption, int iColList,
           const QString& sRercodsetName, const QString& sField, bool bNew)
{
    try {
        CloseGridEditor();
        fZiLiaoSet editor(owner);
        openEditor() = &editor;
        if (!editor.Form_Load(sQeryText))
            return;
        editor.SetCaption(sCaption);
        editor.bNew = bNew;
        if (iColList != 0) {
            QString list;
            auto rs = dbMain->OpenRecordset(sRercodsetName, dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext())
                list += rs->Value(sField).toString() + QLatin1Char('\t');
            rs->Close();
            editor.iEditCombolist = iColList;
            editor.sList = list;
        }
        if (sQeryText == QStringLiteral("权限设置")) {
            // The rights columns narrow, yet wide enough for their headings.
            QTableWidget* grid = editor.Grid;
            const int nine = 9 * grid->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 8;
            for (int c = 2; c < grid->columnCount(); ++c)
                grid->setColumnWidth(c, qMax(nine, grid->horizontalHeader()->fontMetrics().horizontalAdvance(
                                                       grid->horizontalHeaderItem(c)->text())
                                                       + 16));
        }
        editor.setWindowState(Qt::WindowMaximized);
        editor.exec();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void CloseGridEditor()
{
    // The editor lives on the stack of the command that opened it: it is
    // closed as 放弃 closes it (nobody is there to answer a question), and
    // that command's wait for it ends, taking the editor and its pop-up menu
    // along.
    if (fZiLiaoSet* open = openEditor().data()) {
        if (fMenu* m = open->findChild<fMenu*>())
            m->mnuGrid->close();
        open->cmdCancel_Click();
    }
}

void SetQiYiDaiMa(QWidget* owner)
{
    if (modFunctions::NoRight(QStringLiteral("区域设置")))
        return;
    doSet(owner, QStringLiteral("SELECT  区域代码,区域名称,建设费用,单位,说明  FROM 区域代码"), QStringLiteral("区域代码"));
}

void SetXiaoQiDaiMa(QWidget* owner)
{
    if (modFunctions::NoRight(QStringLiteral("区域设置")))
        return;
    if (!bXiaoQiBanHao) {
        objMsg()->DisplayAlert(owner,
                               QStringLiteral("您的用户编号设置对于小区来说没有意义！提示：只有将用户编号方法为小区代码+"
                                              "该用户在小区中的唯一编号，设定小区才有意义！"),
                               3000, sndWarning);
        return;
    }
    doSet(owner, QStringLiteral("小区代码"), QStringLiteral("小区代码"));
}

void SetDianShiFeiYong(QWidget* owner)
{
    if (modFunctions::NoRight(QStringLiteral("费用设置")))
        return;
    doSet(owner, QStringLiteral("SELECT 级别代码,级别名称,初装费,维护费,付终端初装费,付终端维护费,说明 FROM 电视费用"),
          QStringLiteral("电视费用"));
}

void SetYeWuFeiYong(QWidget* owner)
{
    if (modFunctions::NoRight(QStringLiteral("费用设置")))
        return;
    if (bTongYiYeWuFei) {
        objMsg()->DisplayAlert(owner, QStringLiteral("您已在选项中设置了不同的电视级别的用户均执行相同的业务收费标准！"),
                               3000, sndInfo);
        doSet(owner, QStringLiteral("SELECT * FROM 业务费用"), QStringLiteral("业务费用"), 0, QString(), QString(), true);
    } else {
        objMsg()->DisplayAlert(owner,
                               QStringLiteral("您已在选项中设置了不同的电视级别的用户均执行不同的业务收费标准，"
                                              "请设置不同级别的业务费标准！"),
                               3000, sndInfo);
        // 过户费 too: the business window charges it per level.
        doSet(owner,
              QStringLiteral("SELECT 级别代码,级别名称,迁移费,报停费,复机费,过户费,补卡费,恢复费,销户费 FROM 电视费用"),
              QStringLiteral("电视费用"), 0, QString(), QString(), true);
    }
}

void SetQuanXian(QWidget* owner)
{
    if (modFunctions::NoRight(QStringLiteral("权限设置")))
        return;
    // The rights as committed are in force for the very next command: the
    // rights check reads them afresh each time.
    doSet(owner, QStringLiteral("权限设置"), QStringLiteral("权限设置"));
}

void SetRenYuan(QWidget* owner)
{
    if (modFunctions::NoRight(QStringLiteral("人员设置")))
        return;
    qint64 seat = 0;
    try {
        seat = SeatOperatorRow();
    } catch (...) {
    }
    doSet(owner, QStringLiteral("SELECT 编号,权限级别,姓名,设置时间,备注 FROM SysUser"), QStringLiteral("人员设置"), 2,
          QStringLiteral("权限设置"), QStringLiteral("权限级别"));
    // The seat's operator as the grid left him: his row read afresh, under
    // his new name when he renamed himself.
    try {
        if (seat != 0) {
            auto rs = dbMain->OpenRecordset(QStringLiteral("SELECT \"姓名\" FROM \"SysUser\" WHERE rowid = ?"),
                                            dao::dbOpenSnapshot, {seat});
            if (!rs->Eof() && rs->Value(0).toString() != sCaoZuoYuan) {
                sCaoZuoYuan = rs->Value(0).toString();
                if (core::Frame* frame = core::TheFrame())
                    frame->SetPanelText(3, sCaoZuoYuan);
            }
        }
        if (rSysUser) {
            rSysUser->Requery();
            rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {sCaoZuoYuan});
            // An operator another seat has deleted meanwhile holds no right
            // here: the rights check then finds no row and refuses.
            if (rSysUser->NoMatch() && !(rSysUser->Bof() && rSysUser->Eof())) {
                rSysUser->MoveLast();
                rSysUser->MoveNext();
            }
        }
    } catch (...) {
        modFunctions::ShowErr();
    }
}

}  // namespace admin
