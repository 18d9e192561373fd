/*
 * Connects the window's number boxes to the numbering lookups, turning their outcomes into timed
 * warning alerts. ProposeNumber calls GetXiaoQiMaxNo and stops on its -1, so the unknown-district
 * warning and the refocus happen before anything is proposed.
 */
#include "business/NumberBox.h"

#include <QLineEdit>

#include "core/common/MainWindow.h"
#include "core/common/ShowErr.h"
#include "core/db/Numbering.h"
#include "widgets/cMsg.h"

namespace NumberBox {

namespace {
void warn(const QString& text)
{
    // Every warning here is a timed alert over the main window with the warning sound.
    objMsg()->DisplayAlert(MainWindow(), text, 3000, sndWarning);
}
}  // namespace

bool InitLiuShuiHao()
{
    switch (ModDatabase::InitLiuShuiHao()) {
    case ModDatabase::SerialStart::Found:
        return true;
    case ModDatabase::SerialStart::NoAreas:
        warn(QStringLiteral("请设置区域初始资料!"));
        return false;
    // A serial that is already known answers false without a warning, so only a call that finds it
    // returns true.
    case ModDatabase::SerialStart::Known:
        break;
    }
    return false;
}

float GetXiaoQiMaxNo(QLineEdit* txt)
{
    // A null box is looked up as an empty text, so no warning can refocus it.
    const ModDatabase::XiaoQiMaxNo district = ModDatabase::GetXiaoQiMaxNo(txt ? txt->text() : QString());
    // Every collected database error is shown before the found check, so errors and the
    // missing-district warning can both appear.
    for (const std::exception_ptr& error : district.errors)
        modFunctions::ShowErr(error);
    if (!district.found) {
        warn(QStringLiteral("没有找到小区代码'") + district.code
             + QStringLiteral("', 您设定的编号方法是：小区代码(四位数)+用户在该小区唯一的编号组成!"
                              "请再设置小区代码或设定用户编号方法!"));
        if (txt)
            txt->setFocus();
        return -1;
    }
    return district.maxNo;
}

void ProposeNumber(QLineEdit* txt, bool backspace)
{
    // `txt` must not be null, because it is read here before the lookup.
    const QString number = txt->text();
    const float next = GetXiaoQiMaxNo(txt);
    if (next == -1)
        return;
    const QString proposed = ModDatabase::ProposedNumber(number, next, backspace);
    if (proposed != number) {
        txt->setText(proposed);
        // The caret is moved to the end only when the text actually changed, so an unchanged box
        // keeps the cashier's caret.
        txt->setCursorPosition(int(proposed.size()));
    }
}

}  // namespace NumberBox
