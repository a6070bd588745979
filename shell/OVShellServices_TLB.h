#pragma once
// The service interfaces the shell calls that the framework does not declare
// yet. Every method answers an HRESULT; callers raise a failure.

#include <QtCore/QString>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// Preferences by number (1 to 22) or name, as texts.
struct IOVPreferencesService : IDispatch {
  OV_INTERFACE_ID("{030853A7-D7C0-11D2-9BE4-00805F4955AC}")
  virtual HRESULT GetPreference(const OleVariant& id, QString& value) = 0;
  virtual HRESULT SetPreference(const OleVariant& id, const QString& value) = 0;
  virtual HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) = 0;
  virtual HRESULT ResetToDefaults() = 0;
  virtual HRESULT DisablePreference(const QString& name) = 0;
  virtual HRESULT Get_DisabledCount(int32_t& value) = 0;
  virtual HRESULT Get_DisabledPreferences(int32_t index, QString& value) = 0;
  virtual HRESULT IsPreferenceDisabled(const QString& name, bool& value) = 0;

 protected:
  ~IOVPreferencesService() = default;
};
