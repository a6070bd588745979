#pragma once
// The object-server application plug-in: the Scenarios tool, the System
// Administration dialog and the hidden verbs of its pages, merged into the
// application plug-in's group. It gives the object-server variant of the
// top-tier data browser and withholds Scenarios from a single-document browser.

#include "framework/OVPlugIn_CO.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_TLB.h"

inline const QString OSApplicationPlugInGUID = QStringLiteral("{1F90C316-BA33-11D2-8FCC-0008C70A56B5}");
inline const QString ScenariosVerbGUID = QStringLiteral("{6C098B92-683C-11D1-BC3F-00805F536E80}");
inline const QString SystemAdministrationVerbGUID = QStringLiteral("{AADA80D1-A3EE-11D1-9BA3-00805F4955AC}");
inline const QString VerbClassRelationsVerbGUID = QStringLiteral("{1F767401-4CAB-11D2-9BC9-00805F4955AC}");
inline const QString SecurityVerbGUID = QStringLiteral("{5068B401-3775-11D2-BC60-0008C710586E}");
inline const QString GroupDefinitionsVerbGUID = QStringLiteral("{EDCC5F91-5A1C-11D2-BCC7-00805F53AE3F}");
inline const QString UsersSecurityVerbGUID = QStringLiteral("{63C82181-A564-11D2-9BDA-00805F4955AC}");

class TOVOSApplicationPlugIn : public TImplements<TOVPlugIn, IOVOSApplicationPlugIn> {
  OV_CLASS(TOVOSApplicationPlugIn, TOVPlugIn)
 public:
  // Fails when the main window offers no sys-infos service.
  void PlugInInit(const OleVariant& browserInfos) override;
  // Scenarios gets no access (2) where the browser has a single document.
  void OverrideVerbDefaultAccessRights(int32_t verbNumber, int32_t& rights) override;
  bool Get_IsApplicationPlugIn() override { return true; }

  int32_t ScenariosVerbNumber = 0;
};
