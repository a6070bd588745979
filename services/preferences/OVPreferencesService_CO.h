#pragma once
// The preferences service: the 22 numbered preferences and any named ones,
// strings under the client key's "Preferences" in the user hive, read and
// written at each call; and the names disabled for this run.

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"
#include "platform/vcl/StringLists.h"

struct TOVPreferenceInfo {
  const char* name;
  const char* defaultValue;
};
// By id 1 to 22.
extern const TOVPreferenceInfo COVPreferences[22];

class TOVPreferencesService : public TImplements<TOVService, IOVPreferencesService> {
  OV_CLASS(TOVPreferencesService, TOVService)
 public:
  TOVPreferencesService();

  HRESULT GetPreference(const OleVariant& id, QString& value) override;
  HRESULT SetPreference(const OleVariant& id, const QString& value) override;
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override;
  HRESULT ResetToDefaults() override;
  HRESULT DisablePreference(const QString& name) override;
  HRESULT Get_DisabledCount(int32_t& value) override;
  HRESULT Get_DisabledPreferences(int32_t index, QString& value) override;
  HRESULT IsPreferenceDisabled(const QString& name, bool& value) override;

 private:
  template <class F>
  HRESULT Guarded(F&& body);
  QString PreferencesKey();
  // Reads or writes; a failure is shown and leaves value empty.
  void Read(const OleVariant& id, QString& value);
  void Write(const OleVariant& id, const QString& value);

  TStringList m_disabled;  // case-insensitive, no duplicates, in order of disabling
};
