#pragma once
// The rules of the initial entry that need no widget: how a TV state is
// stored and shown, the remaining months, the hard checks of a correction,
// and the serial change of a stored subscriber.
namespace business {
}  // namespace business
