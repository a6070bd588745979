#pragma once
// A control proxy for one toolbar button of an applet: the caption, hint,
// checked, enabled and visible state of its action reach the button through
// the applet's button manager once the button's cookie is given, and a click
// on the button executes the action.

#include "framework/CustomControlProxy_UNT.h"
#include "framework/OVAppletButtonManager_TLB.h"

class OVFRAMEWORK20_EXPORT TOVControlProxy : public TCustomControlProxy {
  OV_CLASS(TOVControlProxy, TCustomControlProxy)
 public:
  using TCustomControlProxy::TCustomControlProxy;
  ~TOVControlProxy() override;

  int32_t CtrlCookie() const { return m_ctrlCookie; }
  // Copies the action's state to the button at once.
  void Set_CtrlCookie(int32_t value);
  void UnassignCtrlCookie();
  // The applet form fills it at construction and clears it before closing.
  ComPtr<IOVAppletButtonManager> ButtonManager;

  // A cookie is given and the button manager is set.
  virtual bool Ready();

  QString Get_Caption() override;
  bool Get_Checked() override;
  bool Get_Enabled() override;
  QString Get_Hint() override;
  bool Get_Visible() override;
  void Set_Caption(const QString& value) override;
  void Set_Checked(bool value) override;
  void Set_Enabled(bool value) override;
  void Set_Hint(const QString& value) override;
  void Set_Visible(bool value) override;
  bool IsCaptionLinked() override { return true; }
  bool IsCheckedLinked() override { return true; }
  bool IsEnabledLinked() override { return true; }
  bool IsHintLinked() override { return true; }
  bool IsVisibleLinked() override { return true; }

 private:
  int32_t m_ctrlCookie = 0;
  bool m_cookieAssigned = false;
};
