#pragma once
// The plug-in's messages as its forms show them: through the main window's
// international service; empty without one.

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"

inline QString ResMsg(TOVContainerForm& form, int32_t id) {
  ComPtr<IOVIntlService> intl = form.GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}
