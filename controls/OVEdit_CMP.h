#pragma once
// The plain edit of the system's forms: read-only shows in the read-only colour.

#include "controls/OVReadOnlyColor.h"
#include "platform/vcl/StdCtrls.h"

class QKeyEvent;

// The key as the character the platform's key-press handling sees (Backspace
// 8, Enter 13, Escape 27, Ctrl+letter 1 to 26); null for keys that type nothing.
OVORVANE20_EXPORT QChar PressedCharacter(const QKeyEvent& event);
// An edit's own painting while it does not have the focus: background filled,
// text in the window-text colour (grey when disabled) with its top left at x, y.
OVORVANE20_EXPORT void PaintEditText(QWidget& edit, const QString& text, TColor background, int x, int y);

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
