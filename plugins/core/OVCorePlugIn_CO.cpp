#include "plugins/core/OVCorePlugIn_CO.h"

void TOVCorePlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = 18801;
  FHint = OleVariant::Null();
  FGUID = CorePlugInGUID;
  FVisible = false;
}

OleVariant TOVCorePlugIn::ExecuteService(int32_t verbNumber, IOVContainerForm* container) {
  return TOVPlugIn::ExecuteService(verbNumber, container);
}
