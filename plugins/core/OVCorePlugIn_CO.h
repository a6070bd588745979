#pragma once
// The core plug-in: the shared applets other plug-ins open by verb GUID (the
// selectors, the process grids, the service-parameter editors, the option and
// preference pages) and the two service verbs that give an applet a horizon or
// a colour options object. None of its verbs shows in a menu.

#include "framework/OVPlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

inline const QString CorePlugInGUID = QStringLiteral("{041AB681-2023-11D3-BD27-00805F53AE3F}");
inline const QString ResourcePickerVerbGUID = QStringLiteral("{922566C0-680D-11D1-BC3D-00805F536E80}");
inline const QString ItemPickerVerbGUID = QStringLiteral("{A4C8E45D-7329-11D1-A152-006097B00670}");
inline const QString SitePickerVerbGUID = QStringLiteral("{318B33A1-8E94-11D1-BC57-00805F53AE3F}");
inline const QString SourcingProcessPickerVerbGUID = QStringLiteral("{61E8C0A0-A31A-11D1-BC4F-00805F53AEEF}");
inline const QString SetupClassPickerVerbGUID = QStringLiteral("{73661E20-9111-11D1-BC5A-00805F53AE3F}");
inline const QString BusinessPartnerPickerVerbGUID = QStringLiteral("{DC6A3AB1-A983-11D2-BCEC-00805F53AE3F}");
inline const QString OperationGridVerbGUID = QStringLiteral("{9E7AC5D0-FC78-11D1-BC97-00805F53AE3F}");
inline const QString BillOfMaterialGridVerbGUID = QStringLiteral("{277D0731-2177-11D2-BC5E-0008C7A08605}");
inline const QString IntegrationParametersVerbGUID = QStringLiteral("{FAF67730-436F-11D2-BCB6-00805F53AE3F}");
inline const QString DefaultParametersVerbGUID = QStringLiteral("{FAF67732-436F-11D2-BCB6-00805F53AE3F}");
inline const QString GenerateBucketsParametersVerbGUID = QStringLiteral("{5269EB80-5FED-11D3-9A7B-0004AC961483}");
inline const QString HorizonServiceVerbGUID = QStringLiteral("{0E6C1931-5CC1-11D2-8FA3-0008C70A56B5}");
inline const QString HorizonOptionsPageVerbGUID = QStringLiteral("{058987C5-5A0A-11D2-8FA3-0008C70A56B5}");
inline const QString LatenessPreferencesVerbGUID = QStringLiteral("{7FEA9C21-5E23-11D2-9BCE-00805F4955AC}");
inline const QString ConstraintPreferencesVerbGUID = QStringLiteral("{79DC4E21-690D-11D2-9BCF-00805F4955AC}");
inline const QString OrderPreferencesVerbGUID = QStringLiteral("{F31463E0-6DDE-11D2-9BCF-00805F4955AC}");
inline const QString ColorServiceVerbGUID = QStringLiteral("{A41474B0-AB01-11D2-BC8E-0008C710586E}");
inline const QString ColorOptionsPageVerbGUID = QStringLiteral("{A41474B1-AB01-11D2-BC8E-0008C710586E}");
inline const QString ColorPreferencesVerbGUID = QStringLiteral("{8C1DCCF2-5876-11D2-9BCE-00805F4955AC}");

// The service-parameter editor map in the sys-infos store: this prefix and a
// server's service name (or "Default") as key, an editor verb's GUID as value.
inline const QString ServiceParametersEditorKeyPrefix = QStringLiteral("{0AA61069-D56B-11D2-9BE3-00805F4955AC}");

class TOVCorePlugIn : public TImplements<TOVPlugIn, IOVCorePlugIn> {
  OV_CLASS(TOVCorePlugIn, TOVPlugIn)
 public:
  // Fails when the main window offers no sys-infos service.
  void PlugInInit(const OleVariant& browserInfos) override;
  // The two service verbs aggregate their options object into the form
  // controller of container; they fail without one.
  OleVariant ExecuteService(int32_t verbNumber, IOVContainerForm* container) override;

  int32_t HorizonServiceVerb() const { return m_horizonServiceVerb; }
  int32_t ColorServiceVerb() const { return m_colorServiceVerb; }

 private:
  int32_t m_horizonServiceVerb = 0;
  int32_t m_colorServiceVerb = 0;
};
