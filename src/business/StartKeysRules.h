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
// A key let go in the serial or number box that typed nothing there, so that
// it looks nothing up and clears nothing: a modifier key itself (Shift, Ctrl,
// Alt, Meta, AltGr) or a key pressed while Ctrl, Alt or Meta was held (a
// command such as Ctrl+A, in whatever order the keys are let go), when the
// box's text did not change since the last key was let go. A command that
// changed it (Ctrl+V) is an edit like a typed key.
bool ReleaseTypedNothing(int key, bool pressedAsCommand, bool textChanged);

// The subscriber boxes a search reads.
enum class SearchBox { Number, Serial, Name, Phone, Id, Address };
// What the subscriber boxes hold, and which of them the operator typed in
// since the window last put a text there (each once, the one typed last at
// the end): a box that shows what the window put there is no search input.
struct SearchInput {
    QString number, serial, name, phone, id, address;
    QList<SearchBox> typed;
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
// When the operator typed in boxes that are not empty, the search is for
// what he typed, the box typed last first: only those boxes are looked up,
// each by its own steps (the name as typed, then anywhere in the name; the
// address anywhere), and the boxes still showing the subscriber on screen
// never find him again in its place.
QList<SearchStep> SearchChainSteps(const SearchInput& in);

// Whole months from today's month to the month of the service end, for a
// running subscriber ("未报停"); 0 for any other status. Days do not count.
int RemainingMonths(const QString& status, const QDate& serviceEnd, const QDate& today);

}  // namespace business
