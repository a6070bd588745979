#pragma once
// The base object-server application plug-in: completes the object-server
// application plug-in (loaded before it) with the scenario tool that opens a
// scenario's System Parameters dialog, the Users and Applets Security page
// in place of the Users page, and the Parameters, UDFs and Job Automation
// pages; merged into the application plug-in's group.

#include "framework/OVPlugIn_CO.h"
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_TLB.h"

inline const QString BaseOSApplicationPlugInGUID = QStringLiteral("{9417FC02-BD0E-11D2-8FCE-0008C70A56B5}");
inline const QString SystemParametersVerbGUID = QStringLiteral("{0F50A8C2-E0F5-11D1-9BB1-00805F4955AC}");
inline const QString JobAutomationVerbGUID = QStringLiteral("{0C5A3651-2624-11D2-BCAB-00805F53AE3F}");
inline const QString DBParametersVerbGUID = QStringLiteral("{C9100F91-A70B-11D2-9BDA-00805F4955AC}");
inline const QString UDFsVerbGUID = QStringLiteral("{04E72631-A988-11D2-9BDB-00805F4955AC}");

class TOVBaseOSApplicationPlugIn : public TImplements<TOVPlugIn, IOVBaseOSApplicationPlugIn> {
  OV_CLASS(TOVBaseOSApplicationPlugIn, TOVPlugIn)
 public:
  // Fails when the main window offers no sys-infos service; verbs added
  // before the failure stay.
  void PlugInInit(const OleVariant& browserInfos) override;
  // Scenarios gets no access (2) where the browser has a single document.
  void OverrideVerbDefaultAccessRights(int32_t verbNumber, int32_t& rights) override;
  bool Get_IsApplicationPlugIn() override { return true; }

  int32_t ScenariosVerbNumber = 0;
};
