/*
 * Creates the system's global interface table through COM on the first request and hands later
 * callers the same instance, with a mutex guarding the creation.
 */
#include "foundation/OVGlobalInterfaceTable_CO.h"

#include <mutex>

#include "platform/com/Exceptions.h"

ComPtr<IGlobalInterfaceTable> GetGlobalInterfaceTable() {
  static std::mutex mutex;
  static ComPtr<IGlobalInterfaceTable> table;  // released when the library is unloaded
  std::lock_guard lock(mutex);
  if (!table)
    OleCheck(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER, IID_IGlobalInterfaceTable,
                              table.OutPtr()));
  return table;
}
