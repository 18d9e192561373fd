/*
 * Checks the live database's structure and repairs it first where it is damaged, in a small window
 * that starts the work itself once it is shown. The first show queues Form_Activate, which runs
 * DoRepairDb on sDataPath. RepairLiveDatabase checks the file and salvages the readable rows,
 * reporting each table through ShowSalvage. The file is then opened exclusively, and RepairWalk
 * turns its tables, fields, properties, indexes and queries into a list of steps. A zero-interval
 * timer shows one step per tick, WalkEnded closes the database, and Finish reports the outcome and
 * closes the window.
 */
#include "admin/sRepair.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>

#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "core/db/DbPassword.h"
#include "admin/sRepairReport.h"
#include "widgets/cMsg.h"

namespace {
// Text for a property's inherited flag in the walk; the walk only passes false, since no property
// is inherited here.
QString Flag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A field's properties as the walk lists them: name and the type number of
// the property's value. None is inherited: every property comes from the
// table's own definition in this engine.
struct PropertyInfo {
    const char* name;
    dao::DataType type;
};
// Each field lists these six properties, and each one adds three steps, so a field yields 1 + 6 ×
// 3 = 19 steps.
constexpr PropertyInfo kFieldProperties[] = {
    {"Name", dao::dbText},       {"Type", dao::dbInteger},       {"Size", dao::dbLong},
    {"OrdinalPosition", dao::dbInteger}, {"Required", dao::dbBoolean}, {"Attributes", dao::dbLong},
};
}  // namespace

// The steps come in this order: the table name, each field with its property triples, each index
// name followed by its field names, then an end-of-table marker. Queries follow after all tables,
// with no marker of their own. Example: one table with two fields and one single-field index gives
// 1 + 2 × 19 + 2 + 1 = 42 steps.
QList<RepairStep> RepairWalk(dao::Database& db)
{
    QList<RepairStep> steps;
    for (const dao::TableDef& table : db.TableDefs(true)) {
        steps.append({table.Name});
        for (const dao::FieldDef& field : table.Fields) {
            steps.append({field.Name});
            for (const PropertyInfo& property : kFieldProperties) {
                steps.append({QString::fromLatin1(property.name)});
                steps.append({QString::number(int(property.type))});
                steps.append({Flag(false)});
            }
        }
        for (const dao::IndexDef& index : table.Indexes) {
            steps.append({index.Name});
            for (const QString& field : index.Fields)
                steps.append({field});
        }
        // The marker carries no text: the timer counts it toward the bar instead of showing it.
        steps.append({QString(), true});
    }
    // Relations: this engine keeps none, so there is nothing to list.
    for (const dao::QueryDef& query : db.QueryDefs())
        steps.append({query.Name});
    return steps;
}

sRepair::sRepair(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("sRepair"));
    // No control box: the window closes itself when the walk is done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    LblTip = new QLabel(QStringLiteral("正在核实数据结构:"), this);
    LblTip->setObjectName(QStringLiteral("LblTip"));
    LblDbObj = new QLabel(this);
    LblDbObj->setObjectName(QStringLiteral("LblDbObj"));
    Prb = new QProgressBar(this);
    Prb->setObjectName(QStringLiteral("Prb"));
    Prb->setTextVisible(false);
    Prb->setVisible(false);
    platform::PlaceTwips(LblTip, 120, 120, 2415, 255);
    platform::PlaceTwips(LblDbObj, 2595, 120, 3360, 255);
    platform::PlaceTwips(Prb, 120, 480, 5835, 285);
    setFixedSize(platform::TwipsToPixelsX(6075), platform::TwipsToPixelsY(1005));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    tmrWalk.setInterval(0);
    connect(&tmrWalk, &QTimer::timeout, this, &sRepair::tmrWalk_Timer);
}

sRepair::~sRepair() = default;

void sRepair::DoRepairDb(const QString& sRepairPath)
{
    // Every field of the walk is reset, so a later call does not carry over steps, damage or the
    // previous repair.
    path = sRepairPath;
    steps.clear();
    shown.clear();
    damage.clear();
    failure.clear();
    failureNumber = 0;
    next = 0;
    tablesCounted = 0;
    step = 0;
    repair = RepairResult();

    // errInUse and errLocked count as InUse and every other number as CannotOpen; the walk ends
    // here, before any timer starts.
    const auto refused = [this](int number, const QString& description) {
        outcome = number == dao::errInUse || number == dao::errLocked ? InUse : CannotOpen;
        failure = description;
        failureNumber = number;
        WalkEnded();
    };

    // The check, and where it finds damage the repair: the rows that can
    // still be read go into a new file that takes the damaged one's place.
    const QString tip = LblTip->text();
    try {
        repair = RepairLiveDatabase(sRepairPath, DbPassword(),
                                    [this](const QString& table, int index, int count) {
                                        ShowSalvage(table, index, count);
                                    });
    } catch (const dao::DaoError& e) {
        refused(e.Number(), e.Description());
        return;
    }
    // ShowSalvage replaces the tip with its own text while tables are salvaged, so the tip is put
    // back here.
    LblTip->setText(tip);
    // When damage was found but not repaired, an in-use failure is told as InUse. Any other
    // failure becomes Damaged, with the failure text placed ahead of the damage list so that
    // Finish's first three items begin with it.
    if (!repair.damage.isEmpty() && !repair.repaired) {
        if (repair.failureNumber == dao::errInUse) {
            refused(repair.failureNumber, repair.failure);
            return;
        }
        damage = repair.damage;
        damage.prepend(repair.failure);
        outcome = Damaged;
        WalkEnded();
        return;
    }

    // The walk, on the file as it is now.
    ws = std::make_unique<dao::Workspace>();
    try {
        db = ws->OpenDatabase(sRepairPath, DbPassword(), /*exclusive*/ true);
    } catch (const dao::DaoError& e) {
        ws.reset();
        refused(e.Number(), e.Description());
        return;
    }
    // If the walk fails partway, steps stays empty, so the first tick ends the walk and WalkEnded
    // reports Damaged.
    try {
        steps = RepairWalk(*db);
    } catch (const dao::DaoError& e) {
        damage << e.Description();
    }

    Prb->setValue(0);
    Prb->setVisible(true);
    int tables = 0;
    for (const RepairStep& s : steps)
        tables += s.endOfTable ? 1 : 0;
    // This is the bar's increment per table. Example: with the default maximum of 100 and 3
    // tables, step is 33.33; after the third table the bar reaches int(100.0) = 100, and qMin
    // keeps float rounding within the maximum.
    step = tables > 0 ? float(Prb->maximum()) / float(tables) : 0;
    outcome = Walking;
    tmrWalk.start();
}

void sRepair::tmrWalk_Timer()
{
    if (outcome != Walking) {
        tmrWalk.stop();
        return;
    }
    if (next >= steps.size()) {
        WalkEnded();
        return;
    }
    // Only one step is taken per tick, so the event loop repaints the label between steps.
    const RepairStep& s = steps.at(next++);
    if (s.endOfTable) {
        ++tablesCounted;
        Prb->setValue(qMin(Prb->maximum(), int(step * float(tablesCounted))));
    } else {
        LblDbObj->setText(s.text);
        shown.append(s.text);
    }
}

void sRepair::WalkEnded()
{
    tmrWalk.stop();
    // A walk that ran to its end reports Damaged if any damage was collected, else Repaired if a
    // repair was made, else Sound.
    if (outcome == Walking)
        outcome = !damage.isEmpty() ? Damaged : repair.repaired ? Repaired : Sound;
    // Close errors are swallowed so that the resets and the report still happen.
    if (db) {
        try {
            db->Close();
        } catch (...) {
        }
        db.reset();
    }
    if (ws) {
        try {
            ws->Close();
        } catch (...) {
        }
        ws.reset();
    }
    // Finish needs the window to have been shown; a walk that ends before then makes no report.
    if (activated)
        Finish();
}

// The repair copies one table after the other without the event loop: the
// labels and the bar are painted as each table begins.
void sRepair::ShowSalvage(const QString& table, int index, int count)
{
    LblTip->setText(QStringLiteral("正在修复数据:"));
    LblDbObj->setText(table);
    Prb->setVisible(true);
    // Multiplying before dividing keeps the integer result from falling to zero. Example: table 2
    // of 4 with a maximum of 100 gives 50.
    Prb->setValue(count > 0 ? Prb->maximum() * index / count : 0);
    if (isVisible())
        repaint();
}

void sRepair::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show starts the work; the zero delay lets the window paint before the
    // blocking check begins.
    if (!activated) {
        activated = true;
        QTimer::singleShot(0, this, &sRepair::Form_Activate);
    }
}

void sRepair::Form_Activate()
{
    activated = true;
    // Finish restores this cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LblTip->setText(QStringLiteral("正在核实当前数据结构:..."));
    DoRepairDb(sDataPath);
}

void sRepair::Finish()
{
    QApplication::restoreOverrideCursor();
    switch (outcome) {
    case Sound:
        objMsg()->DisplayAlert(this, QStringLiteral("数据 '") + path + QStringLiteral("'已修复完毕!"), 3000,
                               sndInfo);
        break;
    case Repaired:
        platform::MsgBox(this, RepairReportText(path, repair),
                         repair.AnyRowsLost() ? platform::MsgIcon::Exclamation : platform::MsgIcon::Information);
        break;
    case Damaged:
        // Only the first three damage entries are shown, joined by "; ".
        objMsg()->DisplayAlert(this,
                               QStringLiteral("数据 '") + path + QStringLiteral("'已损坏:")
                                   + damage.mid(0, 3).join(QStringLiteral("; "))
                                   + QStringLiteral(" 请从备份数据中恢复数据!"),
                               3000, sndError);
        break;
    case InUse:
        objMsg()->DisplayAlert(this,
                               QStringLiteral("其它用户正在使用数据 '") + path
                                   + QStringLiteral("',不能核实数据结构!请确认网络中其它联机的系统都已退出后再试。"),
                               3000, sndWarning);
        break;
    case CannotOpen:
        modFunctions::ShowErr(failureNumber, failure);
        break;
    default:
        break;
    }
    // finishing is set before done, so that reject then lets the close through.
    finishing = true;
    done(QDialog::Accepted);
}

void sRepair::reject()
{
    // Escape does not stop the walk; the window closes itself at its end.
    if (finishing)
        QDialog::reject();
}

void ShowRepairWindow(QWidget* owner)
{
    try {
        sRepair window(owner);
        window.exec();
    } catch (...) {
        modFunctions::ShowErr();
    }
}
