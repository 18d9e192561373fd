// The statistics menu 统计: each item checks its right, then opens its
// query dialog or window (the broadband items stay disabled). The result
// list checks 业务查询 again when a dialog hands it a statement.
#include "shell/fMain.h"

#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "queries/ShowQuery.h"
#include "queries/fDlgFind.h"
#include "queries/fDlgUserBaoTingFind.h"
#include "queries/fDlgUserFind.h"
#include "queries/fDlgUserQianFeiFind.h"
#include "queries/fDlgUserQianYiFind.h"
#include "queries/fDlgUserShouFeiFind.h"
#include "queries/fDlgUserQiangTingFind.h"
#include "queries/fDlgXinZhangFind.h"
#include "queries/fDlgUserXiaoHuFind.h"
#include "queries/fQuery.h"
#include "queries/fRPDangBanHuiZong.h"
#include "queries/fViewMoney.h"
#include "queries/fYunYingZhangTai.h"
#include "queries/ffanwei.h"
#include "widgets/cMsg.h"

namespace {

// Runs an opening after its right is granted; whatever fails on the way is
// reported and the main window goes on.
template <typename Open>
void OpenBehind(const char* right, Open open)
{
    if (right && modFunctions::NoRight(QString::fromUtf8(right)))
        return;
    try {
        open();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

}  // namespace

void fMain::mnuTJDianShiXingZhangF_Click()
{
    OpenBehind("业务查询", [] { fDlgXinZhangFind::Open(true); });
}
void fMain::mnuTJDianShibaoTingChaXun_Click()
{
    OpenBehind("报停查询", [] { fDlgUserBaoTingFind::Open(true); });
}
void fMain::mnuTJDianShiQianHuF_Click()
{
    OpenBehind("业务查询", [] { fDlgUserQianYiFind::Open(true); });
}
void fMain::mnuTJDianShiQiangTingF_Click()
{
    OpenBehind("报停查询", [] { fDlgUserQiangTingFind::Open(true); });
}
void fMain::mnuTJDSqianFeichaXun_Click()
{
    OpenBehind("欠费查询", [] { fDlgUserQianFeiFind::Open(true); });
}
void fMain::mnuXiaoHuFind_Click()
{
    OpenBehind("业务查询", [] { fDlgUserXiaoHuFind::Open(true); });
}
void fMain::mnuTjUserDSFind_Click()
{
    OpenBehind("业务查询", [] { fDlgUserFind::Open(true); });
}
// The simple find checks 业务查询 itself.
void fMain::mnuTjUserFind_Click()
{
    OpenBehind(nullptr, [] { fDlgFind::Show(QStringLiteral("用户资料")); });
}
void fMain::mnuTjQiYiShouFei_Click()
{
    OpenBehind("业务查询", [] { fDlgUserShouFeiFind::Open(); });
}
// Modeless; an open window is brought forward.
void fMain::mnuTjRiBao_Click()
{
    OpenBehind("收费统计", [] { fViewMoney::Open(); });
}
void fMain::mnuTjShouFei_Click()
{
    OpenBehind("收费统计", [] { fRPDangBanHuiZong::Open(); });
}
// The discount codes need their own right, and the result list 业务查询.
void fMain::mnuTjYouHui_Click()
{
    OpenBehind("优惠金设置", [] {
        ::ShowQuery(QStringLiteral("SELECT * FROM \"youhui\""), QStringLiteral("优惠授权查询"), 0, 0, 0, {});
    });
}
void fMain::mnuKongHaoChaXun_Click()
{
    OpenBehind("空号查询", [] { ffanwei::Show(QStringLiteral("用户资料"), QStringLiteral("用户编号")); });
}
void fMain::mnuQuery_Click()
{
    OpenBehind("业务查询", [] { fQuery::Show(); });
}
// The table counts a district's subscribers by the numbers that begin with
// its code, so it says so before it opens; the item is enabled only while
// subscribers are numbered by district.
void fMain::mnuRptJingYingZhuangTai_Click()
{
    OpenBehind(nullptr, [this] {
        objMsg()->DisplayAlert(this,
                               QStringLiteral("如果用户编号方法不是所在小区代码(四位数)+该小区唯一编号组成,"
                                              "那么此状态表将不准确！"),
                               3000, sndWarning);
        fYunYingZhangTai::Open();
    });
}
