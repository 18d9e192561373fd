// The result list's 打印全部: the whole result in the table print preview.
#include "core/common/ShowErr.h"
#include "platform/sound/AlertSound.h"
#include "queries/fPView.h"
#include "tableprint/fRsPrv.h"
#include "widgets/cMsg.h"

// The preview gets a clone of the listed result: the list keeps its own
// place for its paging, and the rows stay open for the preview for as long
// as it stands, even when the list moves on to another result.
void fPView::cmdPrintAll_Click()
{
    try {
        if (!rFill || rFill->RecordCount() == 0) {
            objMsg()->DisplayAlert(this, QStringLiteral("没有打印内容!"), 2000, sndWarning);
            return;
        }
        // The columns the picker took off the list stay off the paper.
        QList<bool> shown;
        for (int i = 0; i < rFill->Fields().Count(); ++i)
            shown << !(i < bHideCol.size() && bHideCol.at(i));
        fRsPrv::Open(rFill->Clone(), m_title, shown);
    } catch (...) {
        modFunctions::ShowErr();
    }
}
