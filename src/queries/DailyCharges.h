#pragma once
// The daily charges tree without its window: the nodes of the current month
// for a given today, the charges each node lists, and the deletion of a
// node's charges (or of every charge) with its log row.
#include <QDate>
#include <QString>

#include <exception>
#include <vector>

#include "queries/QueryParts.h"

namespace dao {
class Database;
}

namespace queries {

// One node of the tree. The month node holds every charge dated from the
// first day of the month on (later days included, should the clock have
// gone back); a day node holds the charges of that one day.
struct ChargeNode {
    bool month = false;
    QDate day;      // the month node: the first day of the month
    QString text;   // "本月收费记录", or "3月5日"
};

// The month node first, then one node per day from the 1st to today, in
// date order.
std::vector<ChargeNode> DailyNodes(const QDate& today);

// Every field of the node's charges, the discount negative for every row
// kind, the dates bound.
Statement NodeStatement(const ChargeNode& node);

// What a deletion did: the rows deleted, or the error that undid it.
struct ChargeDeletion {
    long count = 0;
    std::exception_ptr error;   // set: nothing was deleted
    bool Done() const { return !error; }
};

// Deletes the node's charges (all charges when `node` is null) and writes
// the log row "删除收费记录:<text>(n条)" / "删除所有收费记录(n条)" for
// `operatorName`, all in one transaction: a log row that cannot be written
// leaves every charge in place. Only 收费资料 loses rows.
ChargeDeletion DeleteCharges(dao::Database& db, const ChargeNode* node, const QString& operatorName);

// The log text of a deletion of `count` rows (node null: every charge).
QString DeletionLogText(const ChargeNode* node, long count);

}  // namespace queries
