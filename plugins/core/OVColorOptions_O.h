#pragma once
// The colour options object an applet gets from the colour service verb,
// aggregated into its form controller: the colours the applet registers, by
// index in registration order. This version keeps every colour as given
// (a colour that follows a preference is kept like a private one) and
// persists nothing.

#include <vector>

#include "framework/OVOptions_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TOVColorOptionsInnerObject : public TImplements<TOVOptionsInnerObject, IOVColorOptions> {
  OV_CLASS(TOVColorOptionsInnerObject, TOVOptionsInnerObject)
 public:
  explicit TOVColorOptionsInnerObject(TOVFormControler* controller) : TImplements(controller) {}

  // An index outside the list fails with the list's index error.
  TColor Get_Color(int32_t index) override;
  void Set_Color(int32_t index, TColor value) override;
  int32_t RegisterColor(const QString& name, const QString& caption, int32_t defaultColor, bool followsPreference,
                        int32_t group) override;
  int32_t Get_Count() override { return int32_t(m_colors.size()); }
  // Names are found without regard to letter case, the first match.
  void UnregisterColor(const QString& name) override;
  QString Get_Name(int32_t index) override;
  void Set_Name(int32_t index, const QString& value) override;
  void Get_ColorByName(const QString& name, TColor& color) override;
  void Set_ColorByName(const QString& name, TColor value) override;
  QString Get_Caption(int32_t index) override;
  void Set_Caption(int32_t index, const QString& value) override;
  TColor Get_DefaultColor(int32_t index) override;
  void Set_DefaultColor(int32_t index, TColor value) override;
  int32_t Get_Group(int32_t index) override;
  void Set_Group(int32_t index, int32_t value) override;

 private:
  struct TColorDef {
    QString name;
    QString caption;
    TColor color;
    bool followsPreference;
    int32_t group;
    TColor defaultColor;
  };
  // The colour at index, or the list's index error.
  TColorDef& At(int32_t index);
  // The first colour of that name in any letter case; nil when none.
  TColorDef* Find(const QString& name);

  std::vector<TColorDef> m_colors;
};
