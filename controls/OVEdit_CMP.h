#pragma once
// The plain edit of the system's forms: read-only shows in the read-only colour.

#include "controls/OVReadOnlyColor.h"
#include "platform/vcl/StdCtrls.h"

class OVORVANE20_EXPORT TOVEdit : public TOVReadOnlyColorOf<TEdit> {
  OV_CLASS(TOVEdit, TEdit)
 public:
  using TOVReadOnlyColorOf<TEdit>::TOVReadOnlyColorOf;
  ~TOVEdit() override;

  bool ReadOnly() const override { return isReadOnly(); }
  void SetReadOnly(bool readOnly) override;
  // Kept for the form; the platform layer has no popup menus, so the edit's
  // own menu always shows.
  bool DefaultPopupMenuBehavior() const { return m_defaultPopupMenuBehavior; }
  void SetDefaultPopupMenuBehavior(bool value) { m_defaultPopupMenuBehavior = value; }

 protected:
  bool ShowsReadOnly() const override { return ReadOnly(); }

 private:
  bool m_defaultPopupMenuBehavior = false;
};
