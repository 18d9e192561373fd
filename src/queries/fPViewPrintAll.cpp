// The result list's 打印全部: the whole result in the table print preview.
#include <memory>

#include "core/common/ShowErr.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "platform/sound/AlertSound.h"
#include "queries/ArrearsCells.h"
#include "queries/fPView.h"
#include "tableprint/fRsPrv.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

namespace {

int fieldIndex(const dao::Fields& fields, const QString& name)
{
    return fields.Contains(name) ? fields[name].OrdinalPosition() : -1;
}

// On the arrears and forced-stop lists the paper prints two columns as the
// list shows them, not as stored: the stop state in words, and the column
// two shown places after 终止日期 under "欠费额(月数)" with the arrears owed
// now, its 合计 adding the amounts as the list's 列表小计 does. `shownFields`:
// the fields the list shows, in field order, as it counts its cells.
tableprint::ShownColumns listedColumns(const dao::Fields& fields, const QList<int>& shownFields)
{
    tableprint::ShownColumns columns;
    const int business = fieldIndex(fields, QStringLiteral("业务类型"));
    const auto businessOf = [business](const QVariant* record) {
        return business >= 0 ? record[business] : QVariant();
    };
    for (int f : shownFields) {
        const QString name = fields[f].Name();
        if (name == QStringLiteral("报停状态") || name == QStringLiteral("状态")) {
            const int type = fields[f].Type();
            columns[f] = {name, [=](const QVariant* record) {
                              return queries::ValueText(record[f], type, name, businessOf(record));
                          }};
        }
    }

    // The list's rule counts the cells it fills: the first shown field is
    // the row's own text and gets none.
    const int endAt = int(shownFields.indexOf(fieldIndex(fields, QStringLiteral("终止日期"))));
    if (endAt < 1 || endAt + 2 >= shownFields.size())
        return columns;
    const int end = shownFields.at(endAt);
    const int target = shownFields.at(endAt + 2);
    const QString targetName = fields[target].Name();
    const int targetType = fields[target].Type();
    // A field the picker's hiding brought there (a phone number) keeps its
    // own texts, and they are no amounts to add up.
    const bool amounts = targetName == QStringLiteral("欠费") || tableprint::Totalled(targetType);
    const int level = rJiBue ? fieldIndex(fields, QStringLiteral("级别名称")) : -1;
    const int stored = fieldIndex(fields, QStringLiteral("欠费"));
    // The levels as they stand now, as the list prices its rows.
    const auto levels = std::make_shared<queries::LevelFees>(level >= 0 ? rJiBue : nullptr);
    const auto own = columns.count(target) ? columns[target].text : nullptr;
    columns[target] = {queries::ArrearsHeading(),
                       [=](const QVariant* record) {
                           queries::ArrearsRow row;
                           row.end = record[end];
                           row.businessType = businessOf(record);
                           if (level >= 0) {
                               const queries::LevelFee fee = levels->Find(record[level]);
                               row.levelFound = fee.found;
                               row.fee = fee.fee;
                           }
                           row.hasStored = stored >= 0;
                           if (stored >= 0)
                               row.stored = record[stored];
                           const QString ownText = own ? own(record)
                                                       : queries::ValueText(record[target], targetType, targetName,
                                                                            businessOf(record));
                           return queries::ArrearsCell(queries::ArrearsText(row, core::Today()), targetName,
                                                       ownText);
                       },
                       amounts};
    return columns;
}

}  // namespace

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
        tableprint::ShownColumns listed;
        if (arrearsList())
            listed = listedColumns(rFill->Fields(), fieldOfColumn);
        fRsPrv::Open(rFill->Clone(), m_title, columns, std::move(listed));
    } catch (...) {
        modFunctions::ShowErr();
    }
}
