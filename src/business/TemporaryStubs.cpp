// A stand-in for the list filler another branch is writing, so that the
// business window builds and runs before it arrives. It goes as soon as the
// real one is merged.
#include "core/common/ListFill.h"
#include "platform/dao/Dao.h"
#include "widgets/ListView.h"

// ---- ListFill.h -----------------------------------------------------------------
bool FillLvwFromRs(dao::Recordset& rs, ListView* lvw)
{
    lvw->clear();
    lvw->setColumnCount(0);
    if (rs.Bof() && rs.Eof())
        return false;
    QStringList heads;
    for (int i = 0; i < rs.Fields().Count(); ++i)
        heads << rs.Fields().Item(i).Name();
    lvw->setHeaderLabels(heads);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            cells << rs.Value(i).toString();
        new QTreeWidgetItem(lvw, cells);
    }
    return true;
}
