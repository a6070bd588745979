#pragma once
// The plug-in of the "Application" group: the explorer-bar tools, the
// preference pages, Script Management, Exit, the tips dialog, the
// placeholder of an applet that is gone and the top-tier data browser.

#include "framework/OVPlugIn_CO.h"

inline const QString ApplicationPlugInGUID = QStringLiteral("{DF6003E1-7007-11D1-9B93-00805F4955AC}");
inline const QString WindowsToolVerbGUID = QStringLiteral("{76B1D7B1-8DB7-11D1-9B9E-00805F4955AC}");
inline const QString AppletsToolVerbGUID = QStringLiteral("{25F250F3-61A5-11D1-9B8F-00805F4955AC}");
inline const QString NavigationHistoryToolVerbGUID = QStringLiteral("{A06DA113-90DC-11D1-9B9F-00805F4955AC}");
inline const QString OptionsVerbGUID = QStringLiteral("{D4E3F891-7B0F-11D1-9B98-00805F4955AC}");
inline const QString ScriptingVerbGUID = QStringLiteral("{E3BD70D1-BBB4-11D2-9BDF-00805F4955AC}");
inline const QString ExitVerbGUID = QStringLiteral("{25F250F4-61A5-11D1-9B8F-00805F4955AC}");
inline const QString DidYouKnowVerbGUID = QStringLiteral("{00486D31-CE3E-11D1-9BAD-00805F4955AC}");
inline const QString DisplayPreferencesVerbGUID = QStringLiteral("{958A0443-58A0-11D2-9BCE-00805F4955AC}");
inline const QString ViewPreferencesVerbGUID = QStringLiteral("{958A0444-58A0-11D2-9BCE-00805F4955AC}");
inline const QString MonitoringPreferencesVerbGUID = QStringLiteral("{958A0445-58A0-11D2-9BCE-00805F4955AC}");
inline const QString AutoNavPreferencesVerbGUID = QStringLiteral("{FD3CBA51-C520-11D2-9BDF-00805F4955AC}");
inline const QString TopTierDataBrowserVerbGUID = QStringLiteral("{B9A4EB06-7698-11D3-900A-0008C70A56B5}");
// A preferences page no plug-in offers a verb for; announced all the same.
inline const QString UnofferedPreferencesPageGUID = QStringLiteral("{EA9436FB-355E-11D3-9A81-0004AC9682E7}");

inline constexpr TGUID LIBID_OVApplicationPlugIn = TGUID::Literal("{6F2010F0-419E-11D1-9B86-00805F4955AC}");
inline constexpr TGUID CLASS_OVApplicationPlugIn20 = TGUID::Literal("{10B34600-D01F-11D2-8FD0-0008C70A56B5}");
inline const QString ApplicationPlugInProgID = QStringLiteral("OVApplicationPlugIn.OVApplicationPlugIn20");

// The type library's dispatch interface: nothing beyond IDispatch.
struct IOVApplicationPlugIn : IDispatch {
  OV_INTERFACE_ID("{6F2010F1-419E-11D1-9B86-00805F4955AC}")

 protected:
  ~IOVApplicationPlugIn() = default;
};

class TOVApplicationPlugIn : public TImplements<TOVPlugIn, IOVApplicationPlugIn> {
  OV_CLASS(TOVApplicationPlugIn, TOVPlugIn)
 public:
  // Fails when the main window offers no sys-infos service.
  void PlugInInit(const OleVariant& browserInfos) override;
  // Exit closes the main window a second later.
  OleVariant ExecuteService(int32_t verbNumber, IOVContainerForm* container) override;
  // Script Management runs without being modal.
  bool GetIsVerbFormClassModal(int32_t verbNumber) override;
  bool Get_IsApplicationPlugIn() override { return true; }

  int32_t ExitVerb() const { return m_exitVerb; }
  int32_t ScriptingVerb() const { return m_scriptingVerb; }

 private:
  int32_t m_exitVerb = 0;
  int32_t m_scriptingVerb = 0;
};
