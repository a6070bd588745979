#pragma once
// Net change: a commit flags (`netChange`) the warehouse items whose plan it
// may change: those of the orders and transactions it makes, changes or
// drops, the items whose bill of material or sourcing process it touches,
// and the items whose planning fields it writes. An item whose flag the
// commit writes itself (the requirements engine clears it for the items it
// planned) keeps the value written.

namespace orvane {
class ReadWriteTransaction;
}

namespace orvane::planning {

// Before the transaction's changes are committed; nothing for a schema
// without the flag.
void MarkNetChanges(ReadWriteTransaction& transaction);

}  // namespace orvane::planning
