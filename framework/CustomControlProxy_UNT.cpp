#include "framework/CustomControlProxy_UNT.h"

#include "platform/com/Exceptions.h"

TCustomControlProxyActionLink::TCustomControlProxyActionLink(TObject* client) { AssignClient(client); }

void TCustomControlProxyActionLink::AssignClient(TObject* client) {
  m_client = dynamic_cast<TCustomControlProxy*>(client);
  if (!m_client) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

bool TCustomControlProxyActionLink::IsCaptionLinked() { return m_client && m_client->IsCaptionLinked(); }
bool TCustomControlProxyActionLink::IsCheckedLinked() { return m_client && m_client->IsCheckedLinked(); }
bool TCustomControlProxyActionLink::IsEnabledLinked() { return m_client && m_client->IsEnabledLinked(); }
bool TCustomControlProxyActionLink::IsHelpContextLinked() { return m_client && m_client->IsHelpContextLinked(); }
bool TCustomControlProxyActionLink::IsHintLinked() { return m_client && m_client->IsHintLinked(); }
bool TCustomControlProxyActionLink::IsImageIndexLinked() { return m_client && m_client->IsImageIndexLinked(); }
bool TCustomControlProxyActionLink::IsShortCutLinked() { return m_client && m_client->IsShortCutLinked(); }
bool TCustomControlProxyActionLink::IsVisibleLinked() { return m_client && m_client->IsVisibleLinked(); }

void TCustomControlProxyActionLink::SetCaption(const QString& value) {
  if (IsCaptionLinked()) m_client->Set_Caption(value);
}
void TCustomControlProxyActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) m_client->Set_Checked(value);
}
void TCustomControlProxyActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) m_client->Set_Enabled(value);
}
void TCustomControlProxyActionLink::SetHelpContext(int value) {
  if (IsHelpContextLinked()) m_client->Set_HelpContext(value);
}
void TCustomControlProxyActionLink::SetHint(const QString& value) {
  if (IsHintLinked()) m_client->Set_Hint(value);
}
void TCustomControlProxyActionLink::SetImageIndex(int value) {
  if (IsImageIndexLinked()) m_client->Set_ImageIndex(value);
}
void TCustomControlProxyActionLink::SetShortCut(const QKeySequence& value) {
  if (IsShortCutLinked()) m_client->Set_ShortCut(value);
}
void TCustomControlProxyActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) m_client->Set_Visible(value);
}

TCustomControlProxy::TCustomControlProxy(TComponent* owner) : TComponent(owner) {}

TCustomControlProxy::~TCustomControlProxy() = default;

TBasicAction* TCustomControlProxy::Get_Action() const { return m_actionLink ? m_actionLink->Action() : nullptr; }

void TCustomControlProxy::Set_action(TBasicAction* value) {
  if (!value) {
    m_actionLink.reset();
    return;
  }
  if (!m_actionLink) m_actionLink = CreateActionLink();
  m_actionLink->SetAction(value);
  m_actionLink->OnChange = [this](TObject* sender) { DoActionChange(sender); };
  ActionChange(value, bool(value->ComponentState() & csLoading));
  value->FreeNotification(this);
}

std::unique_ptr<TCustomControlProxyActionLink> TCustomControlProxy::CreateActionLink() {
  return std::make_unique<TCustomControlProxyActionLink>(this);
}

void TCustomControlProxy::DoActionChange(TObject* sender) {
  if (sender == Get_Action()) ActionChange(sender, false);
}

void TCustomControlProxy::ActionChange(TObject* sender, bool checkDefaults) {
  auto* action = dynamic_cast<TAction*>(sender);
  if (!action) return;
  if (IsCaptionLinked() && (!checkDefaults || Get_Caption().isEmpty())) Set_Caption(action->Caption());
  if (IsCheckedLinked() && (!checkDefaults || Get_Checked())) Set_Checked(action->Checked());
  if (IsEnabledLinked() && (!checkDefaults || Get_Enabled())) Set_Enabled(action->Enabled());
  if (IsHelpContextLinked() && (!checkDefaults || Get_HelpContext() == 0)) Set_HelpContext(action->HelpContext());
  if (IsHintLinked() && (!checkDefaults || Get_Hint().isEmpty())) Set_Hint(action->Hint());
  if (IsImageIndexLinked() && (!checkDefaults || Get_ImageIndex() == -1)) Set_ImageIndex(action->ImageIndex());
  if (IsShortCutLinked() && (!checkDefaults || Get_ShortCut().isEmpty())) Set_ShortCut(action->ShortCut());
  if (IsVisibleLinked() && (!checkDefaults || Get_Visible())) Set_Visible(action->Visible());
}

void TCustomControlProxy::Click() {
  if (!(ComponentState() & csDesigning) && m_actionLink) m_actionLink->Execute();
}

void TCustomControlProxy::Loaded() {
  TComponent::Loaded();
  if (TBasicAction* action = Get_Action()) ActionChange(action, true);
}

void TCustomControlProxy::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component && component == Get_Action()) Set_action(nullptr);
}
