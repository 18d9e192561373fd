// The grid editor's commit points (保存, 确定, Yes to the close question) and
// what the operator is told when a commit is refused.
#include "admin/fZiLiaoSet.h"

#include <QAbstractItemDelegate>
#include <QPushButton>
#include <QTableWidget>

#include "admin/fChuShiMiMa.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "core/db/OperatorPassword.h"
#include "platform/Dialogs.h"
#include "widgets/cMsg.h"

void fZiLiaoSet::cmdSave_Click()
{
    if (!DoCommit())
        return;
    cmdSave->setEnabled(false);
    try {
        Reload();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fZiLiaoSet::cmdOk_Click()
{
    if (DoCommit())
        Finish(QDialog::Accepted);
}

void fZiLiaoSet::cmdCancel_Click()
{
    // Whatever is held goes with the window: nothing was written.
    Finish(QDialog::Rejected);
}

bool fZiLiaoSet::AskToCommit(int& result)
{
    // Yes commits what is held; a refused commit keeps the window open with
    // every change. No lets it go. Esc or the close box at the question
    // answers neither: the window stays with every change.
    result = QDialog::Rejected;
    const platform::Answer answer = platform::AskYesNoOrCancel(this, QStringLiteral("提交所修改的资料吗？"));
    if (answer == platform::Answer::Cancel)
        return false;
    if (answer == platform::Answer::No)
        return true;
    if (!DoCommit())
        return false;
    result = QDialog::Accepted;
    return true;
}

bool fZiLiaoSet::DoCommit()
{
    // A cell still being typed into counts as typed.
    const QModelIndex current = Grid->currentIndex();
    if (QWidget* editor = current.isValid() ? Grid->indexWidget(current) : nullptr)
        Grid->itemDelegate()->setModelData(editor, Grid->model(), current);

    if (!model.HasChanges())
        return true;
    const grid::CommitOutcome checked = grid::CheckValues(model);
    if (checked.kind != grid::CommitOutcome::Written) {
        Report(checked);
        return false;
    }
    grid::CommitContext context;
    context.operatorName = sCaoZuoYuan;
    if (!AskPasswords(context))
        return false;
    if (!wsMain || !dbMain) {
        modFunctions::ShowErr(dao::errObjectInvalid, QStringLiteral("数据库没有打开!"));
        return false;
    }
    const grid::CommitOutcome outcome = grid::Commit(*wsMain, *dbMain, model, context);
    if (outcome.kind != grid::CommitOutcome::Written) {
        Report(outcome);
        return false;
    }
    return true;
}

bool fZiLiaoSet::AskPasswords(grid::CommitContext& context)
{
    if (model.Table().compare(QLatin1String("SysUser"), Qt::CaseInsensitive) != 0)
        return true;
    // Every new operator gets a password of his own before the commit; the
    // transaction begins only after the last answer.
    const int nameColumn = model.ColumnOf(QStringLiteral("姓名"));
    for (int line : model.NewLines()) {
        const QString name = model.Parse(nameColumn, model.Cell(line, nameColumn)).value.toString();
        QString password;
        if (!fChuShiMiMa::Ask(this, name, password))
            return false;
        try {
            context.passwords.insert(line, OperatorPassword::Hash(password));
        } catch (...) {
            modFunctions::ShowErr();
            return false;
        }
    }
    return true;
}

void fZiLiaoSet::SelectLine(int line, int column)
{
    if (line < 0 || line >= Grid->rowCount())
        return;
    // The operator mends the line where he types: the grid takes the keyboard.
    activateWindow();
    Grid->setFocus(Qt::OtherFocusReason);
    Grid->clearSelection();
    if (column >= 0) {
        Grid->setCurrentCell(line, column);
    } else {
        Grid->selectRow(line);
    }
    Grid->scrollToItem(Grid->item(line, qMax(0, column)));
}

void fZiLiaoSet::Report(const grid::CommitOutcome& outcome)
{
    SelectLine(outcome.line, outcome.column);
    switch (outcome.kind) {
    case grid::CommitOutcome::Written:
        break;
    case grid::CommitOutcome::Invalid:
        objMsg()->DisplayAlert(this, outcome.text, 3000, sndWarning);
        break;
    case grid::CommitOutcome::RowGone:
        objMsg()->DisplayAlert(this,
                               QStringLiteral("第%1行的资料已被其它用户删除或修改,不能保存!所做的修改仍然保留,"
                                              "请放弃后重新打开此界面再修改。")
                                   .arg(outcome.line + 1),
                               3000, sndWarning);
        break;
    case grid::CommitOutcome::Locked:
        objMsg()->DisplayAlert(this, QStringLiteral("其它用户正在修改数据,请稍后再保存!所做的修改仍然保留。"), 3000,
                               sndWarning);
        break;
    case grid::CommitOutcome::NoAdministrator:
        objMsg()->DisplayAlert(this, QStringLiteral("至少要保留一个具有'权限设置'权限的人员!"), 3000, sndError);
        break;
    case grid::CommitOutcome::Escalation:
        objMsg()->DisplayAlert(this, outcome.text, 3000, sndError);
        break;
    case grid::CommitOutcome::Failed:
        modFunctions::ShowErr(outcome.number, outcome.text);
        break;
    }
    // A notice shown modally (over a modal editor) hands the keyboard back
    // to whichever box Qt picks when it closes: the line again.
    SelectLine(outcome.line, outcome.column);
}
