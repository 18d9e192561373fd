// The result list's 打印全部: the whole result in the table print preview.
#include "core/common/ShowErr.h"
#include "platform/sound/AlertSound.h"
#include "queries/fPView.h"
#include "tableprint/fRsPrv.h"
#include "widgets/ListView.h"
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
        // The paper takes the columns as the list shows them: those the
        // picker took off stay off, and a heading dragged elsewhere prints
        // there. The list's columns are the fields not hidden, in field order.
        QList<int> fieldOfColumn;
        for (int i = 0; i < rFill->Fields().Count(); ++i)
            if (!(i < bHideCol.size() && bHideCol.at(i)))
                fieldOfColumn << i;
        QList<int> columns;
        for (int c : Lvw->ShownColumns())
            if (c < fieldOfColumn.size())
                columns << fieldOfColumn.at(c);
        fRsPrv::Open(rFill->Clone(), m_title, columns);
    } catch (...) {
        modFunctions::ShowErr();
    }
}
