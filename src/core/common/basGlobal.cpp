/*
 * Defines the program-wide state declared in basGlobal.h. The connection and recordset handles
 * start empty, the serial number starts at 0, every flag starts off, and the list pointer starts
 * null, until start-up code assigns them.
 */
#include "core/common/basGlobal.h"

std::shared_ptr<dao::Workspace> wsMain;
std::shared_ptr<dao::Database> dbMain;

std::shared_ptr<dao::Recordset> rSystem;
std::shared_ptr<dao::Recordset> rSysUser;
std::shared_ptr<dao::Recordset> rQuanXian;
std::shared_ptr<dao::Recordset> rRiZhi;
std::shared_ptr<dao::Recordset> rPrintSetup;
std::shared_ptr<dao::Recordset> rQiYi;
std::shared_ptr<dao::Recordset> rXiaoQi;

QString sDataPath;
QString sCaoZuoYuan;
float sngLiuShuiHao = 0;
bool bXiaoQiBanHao = false;
bool bTongYiYeWuFei = false;
bool bBeiFen = false;
bool bPrintSetup = false;

ListView* objLvw = nullptr;
std::shared_ptr<dao::Recordset> rJiBue;
QString sListMode;
