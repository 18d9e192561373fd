/*
 * Builds the multi-line notice shown after a damaged file is repaired: the path, where the damaged
 * original is kept, then one indented line per table that lost rows or one line saying nothing was
 * lost, joined by newlines.
 */
#include "admin/sRepairReport.h"

#include <QDir>
#include <QStringList>

QString RepairReportText(const QString& path, const RepairResult& result)
{
    QStringList lines;
    lines << QStringLiteral("数据 '") + path + QStringLiteral("'已修复完毕!");
    lines << QStringLiteral("数据文件已损坏，能读出的记录都已复制到新的数据文件中。");
    lines << QStringLiteral("原损坏的数据文件保留为：") + QDir::toNativeSeparators(result.keptAs);
    QStringList lost;
    for (const TableSalvage& t : result.tables) {
        if (t.rowsLost == 0)
            continue;
        QString count;
        // A negative rowsLost means the loss could not be counted; a positive one is exact only
        // when lostCounted is set, otherwise an upper bound.
        if (t.rowsLost < 0)
            count = QStringLiteral("若干条记录（数目不明）");
        else if (t.lostCounted)
            count = QStringLiteral("%1 条记录").arg(t.rowsLost);
        else
            count = QStringLiteral("最多 %1 条记录").arg(t.rowsLost);
        lost << QStringLiteral("    ") + t.table + QStringLiteral("：") + count;
    }
    if (lost.isEmpty()) {
        lines << QStringLiteral("所有记录均已读出，没有丢失数据。");
    } else {
        lines << QStringLiteral("下列数据表中有记录无法读出，已经丢失：");
        lines << lost;
        lines << QStringLiteral("请核对这些数据，必要时从备份数据中补录。");
    }
    return lines.join(QLatin1Char('\n'));
}
