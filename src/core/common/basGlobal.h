#pragma once
// The program-wide state: the one connection, the standing recordsets that
// stay open from the connection until the program ends, the current
// operator and the option flags read at start-up.
#include <QList>
#include <QString>

#include <memory>

#include "platform/dao/Dao.h"

// The connection (ConnectDb opens both).
extern std::shared_ptr<dao::Workspace> wsMain;
extern std::shared_ptr<dao::Database> dbMain;

// Standing recordsets.
extern std::shared_ptr<dao::Recordset> rSystem;      // System, its one row
extern std::shared_ptr<dao::Recordset> rSysUser;     // SysUser, on the logged-in operator's row
extern std::shared_ptr<dao::Recordset> rQuanXian;    // 权限设置 (snapshot; the rights check reads the file afresh)
extern std::shared_ptr<dao::Recordset> rRiZhi;       // 上机日志 (dynaset, written by WriteLog)
extern std::shared_ptr<dao::Recordset> rPrintSetup;  // PrintSetup
extern std::shared_ptr<dao::Recordset> rQiYi;        // 区域代码
extern std::shared_ptr<dao::Recordset> rXiaoQi;      // 小区代码

extern QString sDataPath;     // the database file
extern QString sCaoZuoYuan;   // the logged-in operator's name
extern float sngLiuShuiHao;   // the next serial number (InitLiuShuiHao)
extern bool bXiaoQiBanHao;    // subscriber numbers by district
extern bool bTongYiYeWuFei;   // one business-fee table for all levels
extern bool bBeiFen;          // mode of the backup window: True backs up, False restores
extern bool bPrintSetup;      // True once the main window has loaded: lists may go to the list printer

// The list the main window's list pop-up menu acts on, with its title in its
// Tag.
class ListView;
extern ListView* objLvw;
// The fee levels (a snapshot of 电视费用 or 宽带费用) that the subscriber query
// dialogs open as they load; the result list reads each level's 维护费 from
// it for the arrears column.
extern std::shared_ptr<dao::Recordset> rJiBue;
// The mode of the column picker: "fPView" (the result list) or "IsQuery"
// (the saved-query window), set by the window that shows it.
extern QString sListMode;
