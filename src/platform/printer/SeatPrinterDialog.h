#pragma once
// The seat's choice of printer and paper: the printer dialog, preset from
// settings section "Printer" and written back there on OK. Its two halves,
// the choice put into a QPrinter and read back out of one, stand alone so
// that the round trip can be tried without a dialog.
//
//   platform::ChooseSeatPrinter(this, [this] { ResizePaper(); });
//
// The dialog offers every CUPS printer and printing to a PDF file, with the
// paper (a named size or a custom one, the form measured in millimetres) and
// its orientation. It is window-modal over `owner` and returns at once; the
// choice is stored when the operator presses OK, and `chosen` runs after it.
// Cancel stores nothing. When the print service does not answer, a message
// says so and no dialog opens (one that is not running leaves the dialog
// offering a PDF file only).
#include <functional>

#include "platform/printer/SeatPrinter.h"

class QPrinter;
class QWidget;

namespace platform {

// The seat's choice in `printer`: its printer (an empty name: the CUPS
// default destination) or its PDF file, its paper when one is set, and its
// orientation.
void ApplySeatPrinter(const SeatPrinter& seat, QPrinter& printer);
// What `printer` holds, as the seat keeps it. `before` is the choice the
// printer was preset with: a seat that had no printer named keeps none while
// the CUPS default is chosen (so a later change of the default still counts),
// and a seat printing to a file keeps the printer it had named.
SeatPrinter SeatPrinterOf(const QPrinter& printer, const SeatPrinter& before);

// Shows the printer dialog (see above).
void ChooseSeatPrinter(QWidget* owner, std::function<void()> chosen = {});

}  // namespace platform
