/*
 * Composes the printing-failure message from three parts: what happened, the printer's reason and
 * the advice.
 */
#include "business/PrintFailure.h"

namespace business {

QString PrintFailureText(const PrintFailure& f)
{
    const QString what = QStringLiteral("此次'") + f.caption + QStringLiteral("'操作");
    QString text;
    // The opening depends on whether the records were stored, and mentions the charge only when
    // the transaction charges.
    if (f.stored) {
        text = what + (f.charged ? QStringLiteral("和收费都已经记录") : QStringLiteral("已经记录"))
               + QStringLiteral("，只是票据没有打印出来！");
    } else {
        text = QStringLiteral("票据没有打印出来：") + what
               + (f.charged ? QStringLiteral("和收费都没有记录！") : QStringLiteral("没有记录！"));
    }
    text += QStringLiteral("\n\n") + f.reason + QStringLiteral("\n\n");
    // Stored work must not be redone, so no retry advice is given for it. Unticking 打印票据 is
    // offered only when untickable is set.
    if (f.stored)
        text += QStringLiteral("请不要重复办理。");
    else if (f.untickable)
        text += QStringLiteral("请排除打印机故障后再按‘确认’，或者去掉‘打印票据’后再按‘确认’。");
    else
        text += QStringLiteral("请排除打印机故障后再按‘确认’。");
    return text;
}

}  // namespace business
