#pragma once
// The rules behind the initial-entry window's keys and look-ups that need no
// widget: which released keys the serial and number boxes pass over (the
// business window's boxes pass over the same), the
// steps of the search chain, and the remaining months of a running
// subscriber.
#include <QDate>
#include <QList>
#include <QString>

namespace business {

// Key releases that are no edit of the serial box: Enter, Esc, the space
// (dropped anyway), the four arrows and Select.
bool SerialBoxIgnores(int key);
// The same for the number box, where Left counts as an edit.
bool NumberBoxIgnores(int key);

// What the operator has typed into the subscriber boxes.
struct SearchInput {
    QString number, serial, name, phone, id, address;
};
// One look-up of the chain: a column of 用户资料, the typed value, and
// whether the column has to contain the value (else equal it).
struct SearchStep {
    QString column;
    QString value;
    bool contains = false;
};
// The chain in its order: number, serial and name as typed (an empty box
// then finds only an empty field), then phone and identity when given, then
// the name and the address anywhere in their fields when given. The first
// step that finds a subscriber ends the chain.
QList<SearchStep> SearchChainSteps(const SearchInput& in);

// Whole months from today's month to the month of the service end, for a
// running subscriber ("未报停"); 0 for any other status. Days do not count.
int RemainingMonths(const QString& status, const QDate& serviceEnd, const QDate& today);

}  // namespace business
