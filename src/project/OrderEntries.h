#pragma once
// The entries the window holds after opening a file: the order a file holds
// turned back into what the builders take, so that a program without a
// window can build from a received file as Save would build from the
// restored pages.

#include "StoredOrder.h"
#include "WizardEntries.h"

namespace kelmark {

// The twelve address fields of the order (known once its contact step is
// read) into the entries.
void CopyAddress(const StoredOrder& order, WizardEntries& entries);

// The restored pages as WizardEntries: address, device, file size (left
// unchosen where the window leaves it), name choice, write protection,
// serial count, counting style and start number as shown, text type, and
// each text in the field the text type opens (the hex memos unless the type
// is "Characters").
WizardEntries EntriesOfStoredOrder(const StoredOrder& order);

} // namespace kelmark
