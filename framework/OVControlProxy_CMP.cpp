// The control proxies.
//
// - The control proxies (`CustomControlProxy_UNT`, `OVControlProxy_CMP`) live in `framework/` beside the button
//   manager, not in the component library. They follow their action through a `TActionLink` (`ActnList.h`): each
//   setter of `TAction` calls every link's setter of that property, then every link's `OnChange`.

#include "framework/OVControlProxy_CMP.h"

TOVControlProxy::~TOVControlProxy() {
  UnassignCtrlCookie();
  ButtonManager.Reset();
}

void TOVControlProxy::Set_CtrlCookie(int32_t value) {
  m_cookieAssigned = true;
  m_ctrlCookie = value;
  if (TBasicAction* action = Get_Action()) ActionChange(action, false);
}

void TOVControlProxy::UnassignCtrlCookie() {
  m_cookieAssigned = false;
  m_ctrlCookie = 0;
}

bool TOVControlProxy::Ready() { return m_cookieAssigned && ButtonManager; }

QString TOVControlProxy::Get_Caption() {
  return Ready() ? ButtonManager->GetToolbarButtonCaption(m_ctrlCookie) : QString();
}

bool TOVControlProxy::Get_Checked() { return Ready() && ButtonManager->GetToolbarButtonDownState(m_ctrlCookie) != 0; }

bool TOVControlProxy::Get_Enabled() {
  return Ready() && ButtonManager->GetToolbarButtonEnabledState(m_ctrlCookie) != 0;
}

QString TOVControlProxy::Get_Hint() { return Ready() ? ButtonManager->GetToolbarButtonHint(m_ctrlCookie) : QString(); }

bool TOVControlProxy::Get_Visible() {
  return Ready() && ButtonManager->GetToolbarButtonVisibleState(m_ctrlCookie) != 0;
}

void TOVControlProxy::Set_Caption(const QString& value) {
  if (Ready()) ButtonManager->SetToolbarButtonCaption(m_ctrlCookie, value);
}

void TOVControlProxy::Set_Checked(bool value) {
  if (Ready()) ButtonManager->SetToolbarButtonDownState(m_ctrlCookie, ToOleBool(value));
}

void TOVControlProxy::Set_Enabled(bool value) {
  if (Ready()) ButtonManager->SetToolbarButtonEnabledState(m_ctrlCookie, ToOleBool(value));
}

void TOVControlProxy::Set_Hint(const QString& value) {
  if (Ready()) ButtonManager->SetToolbarButtonHint(m_ctrlCookie, value);
}

void TOVControlProxy::Set_Visible(bool value) {
  if (Ready()) ButtonManager->SetToolbarButtonVisibleState(m_ctrlCookie, ToOleBool(value));
}
