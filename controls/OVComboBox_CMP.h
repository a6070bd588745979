#pragma once
// The combo box of the system's forms, with a read-only state: read-only it
// shows the read-only colour and takes neither keys nor mouse input (outside
// the designer); a re-created window keeps the selected entry.

#include "controls/OVReadOnlyColor.h"
#include "platform/vcl/extras/RzEdit.h"

class OVORVANE20_EXPORT TOVComboBox : public TOVReadOnlyColorOf<TRzComboBox> {
  OV_CLASS(TOVComboBox, TRzComboBox)
 public:
  explicit TOVComboBox(TComponent* owner, QWidget* parent = nullptr);
  ~TOVComboBox() override;

  virtual bool GetReadOnly() const { return m_readOnly; }
  virtual void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return GetReadOnly(); }
  bool DefaultPopupMenuBehavior() const { return m_defaultPopupMenuBehavior; }
  void SetDefaultPopupMenuBehavior(bool value) { m_defaultPopupMenuBehavior = value; }

 protected:
  bool ShowsReadOnly() const override { return GetReadOnly(); }
  void DestroyWnd() override;
  void CreateWnd() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Input dropped while read-only.
  bool SwallowsInput() const;
  void WatchEditPart();

  bool m_defaultPopupMenuBehavior = false;
  bool m_readOnly = false;
  int m_savedItemIndex = -2;  // -2: none saved
};
