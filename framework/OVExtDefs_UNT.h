#pragma once
// The process-wide main window interface: nil until the main window publishes
// itself (plug-ins and services publish it when they find it nil); released
// when the framework library unloads. GUI thread only.

#include "framework/OVFramework_TLB.h"
#include "ovframework20_export.h"

extern OVFRAMEWORK20_EXPORT ComPtr<IOVBrowserForm> GBrowserForm;
