#pragma once
// The core plug-in: the shared applets other plug-ins open by verb GUID (the
// selectors, the process grids, the service-parameter editors, the option and
// preference pages) and the two service verbs that give an applet a horizon or
// a colour options object. None of its verbs shows in a menu.

#include "framework/OVPlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

inline const QString CorePlugInGUID = QStringLiteral("{041AB681-2023-11D3-BD27-00805F53AE3F}");

class TOVCorePlugIn : public TImplements<TOVPlugIn, IOVCorePlugIn> {
  OV_CLASS(TOVCorePlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
  OleVariant ExecuteService(int32_t verbNumber, IOVContainerForm* container) override;

  int32_t HorizonServiceVerb() const { return m_horizonServiceVerb; }
  int32_t ColorServiceVerb() const { return m_colorServiceVerb; }

 private:
  int32_t m_horizonServiceVerb = 0;
  int32_t m_colorServiceVerb = 0;
};
