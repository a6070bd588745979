#include "framework/OVExtDefs_UNT.h"

ComPtr<IOVBrowserForm> GBrowserForm;
