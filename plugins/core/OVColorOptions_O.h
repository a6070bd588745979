#pragma once
// The colour options object an applet gets from the colour service verb,
// aggregated into its form controller: the colours the applet registers, by
// index in registration order. A private colour is kept here and persisted
// with the applet's options ("Options_" + its name); a colour registered as
// following a preference of the colour preference table is read and written
// as that user preference, shared by every applet that registers its key.

#include <memory>
#include <vector>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVOptions_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

struct TOVColorDef {
  QString Caption;
  TColor Color = 0;
  bool FollowsPreference = false;
  int32_t Group = 0;
  TColor DefaultColor = 0;
};

class TOVColorOptionsInnerObject : public TImplements<TOVOptionsInnerObject, IOVColorOptions> {
  OV_CLASS(TOVColorOptionsInnerObject, TOVOptionsInnerObject)
 public:
  explicit TOVColorOptionsInnerObject(TOVFormControler* controller) : TImplements(controller) {}

  // An index outside the list fails with the list's index error; a
  // preference that is no number fails Get_Color and RegisterColor.
  TColor Get_Color(int32_t index) override;
  void Set_Color(int32_t index, TColor value) override;
  // Following a preference whose key is not in the table registers a
  // private colour with what the caller gives.
  int32_t RegisterColor(const QString& name, const QString& caption, int32_t defaultColor, bool followsPreference,
                        int32_t group) override;
  int32_t Get_Count() override { return int32_t(m_colors.size()); }
  // Names are found without regard to letter case, the first match.
  void UnregisterColor(const QString& name) override;
  QString Get_Name(int32_t index) override;
  void Set_Name(int32_t index, const QString& value) override;
  void Get_ColorByName(const QString& name, TColor& color) override;
  // Stores the colour as a private one's, writing no preference.
  void Set_ColorByName(const QString& name, TColor value) override;
  QString Get_Caption(int32_t index) override;
  void Set_Caption(int32_t index, const QString& value) override;
  TColor Get_DefaultColor(int32_t index) override;
  void Set_DefaultColor(int32_t index, TColor value) override;
  int32_t Get_Group(int32_t index) override;
  void Set_Group(int32_t index, int32_t value) override;

  // The private colours, one integer option each by name.
  void SaveOptions(TRegistry& registry) override;
  void LoadOptions(TRegistry& registry) override;

 private:
  struct TEntry {
    QString Name;
    std::unique_ptr<TOVColorDef> Def;
  };
  // The colour at index, or the list's index error.
  TEntry& At(int32_t index);
  // The first colour of that name in any letter case; -1 when none.
  int32_t Find(const QString& name) const;
  // The preference of key as a colour; empty gives defaultColor.
  TColor ReadPreference(const QString& key, TColor defaultColor);
  TColor ColorOf(TEntry& entry);
  ComPtr<IOVPreferencesService> Preferences();
  ComPtr<IOVIntlService> Intl();

  std::vector<TEntry> m_colors;
  ComPtr<IOVPreferencesService> m_preferences;
  ComPtr<IOVIntlService> m_intl;
};
