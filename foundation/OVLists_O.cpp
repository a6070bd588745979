/*
 * Raises the list's errors as EDoubleListError, with the number filled in.
 */
#include "foundation/OVLists_O.h"

void TOVDoubleList::Error(const QString& message, int32_t data) const { throw EDoubleListError(message.arg(data)); }
