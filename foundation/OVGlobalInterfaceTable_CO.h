#pragma once
// The process's one global interface table.

#include "ovorvane20_export.h"
#include "platform/com/GlobalInterfaceTable.h"

constexpr TGUID IID_IGlobalInterfaceTable = TGUID::Literal("{00000146-0000-0000-C000-000000000046}");
constexpr int32_t CInvalidGlobalInterfaceTableCookie = -1;

// Made on the first call (a failure raises EOleSysError), the same one afterwards.
OVORVANE20_EXPORT ComPtr<IGlobalInterfaceTable> GetGlobalInterfaceTable();
