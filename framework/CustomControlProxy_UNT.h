#pragma once
// A non-visual component that stands for a control it does not hold: it
// follows an action through its action link, and a descendant says which of
// the action's properties it takes and where they go. The base takes none.

#include <QtGui/QKeySequence>
#include <memory>

#include "ovframework20_export.h"
#include "platform/vcl/ActnList.h"

class TCustomControlProxy;

class OVFRAMEWORK20_EXPORT TCustomControlProxyActionLink : public TActionLink {
  OV_CLASS(TCustomControlProxyActionLink, TActionLink)
 public:
  // Raises EInvalidCast when client is no control proxy.
  explicit TCustomControlProxyActionLink(TObject* client);

  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  void SetCaption(const QString& value) override;
  void SetChecked(bool value) override;
  void SetEnabled(bool value) override;
  void SetHelpContext(int value) override;
  void SetHint(const QString& value) override;
  void SetImageIndex(int value) override;
  void SetShortCut(const QKeySequence& value) override;
  void SetVisible(bool value) override;

 protected:
  void AssignClient(TObject* client);

 private:
  TCustomControlProxy* m_client = nullptr;
};

class OVFRAMEWORK20_EXPORT TCustomControlProxy : public TComponent {
  OV_CLASS(TCustomControlProxy, TComponent)
 public:
  explicit TCustomControlProxy(TComponent* owner);
  ~TCustomControlProxy() override;

  // nullptr without a link.
  TBasicAction* Get_Action() const;
  // nullptr drops the link; another action is linked and copied at once.
  void Set_action(TBasicAction* value);

  virtual QString Get_Caption() { return {}; }
  virtual bool Get_Checked() { return false; }
  virtual bool Get_Enabled() { return false; }
  virtual int32_t Get_HelpContext() { return 0; }
  virtual QString Get_Hint() { return {}; }
  virtual int32_t Get_ImageIndex() { return -1; }
  virtual QKeySequence Get_ShortCut() { return {}; }
  virtual bool Get_Visible() { return false; }
  virtual bool IsCaptionLinked() { return false; }
  virtual bool IsCheckedLinked() { return false; }
  virtual bool IsEnabledLinked() { return false; }
  virtual bool IsHelpContextLinked() { return false; }
  virtual bool IsHintLinked() { return false; }
  virtual bool IsImageIndexLinked() { return false; }
  virtual bool IsShortCutLinked() { return false; }
  virtual bool IsVisibleLinked() { return false; }
  virtual void Set_Caption(const QString&) {}
  virtual void Set_Checked(bool) {}
  virtual void Set_Enabled(bool) {}
  virtual void Set_HelpContext(int32_t) {}
  virtual void Set_Hint(const QString&) {}
  virtual void Set_ImageIndex(int32_t) {}
  virtual void Set_ShortCut(const QKeySequence&) {}
  virtual void Set_Visible(bool) {}

  // Copies the linked properties of sender (a TAction) in; with checkDefaults
  // only those still at their neutral values.
  virtual void ActionChange(TObject* sender, bool checkDefaults);
  // Executes the action unless the proxy is being designed.
  virtual void Click();

 protected:
  virtual std::unique_ptr<TCustomControlProxyActionLink> CreateActionLink();
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DoActionChange(TObject* sender);

  std::unique_ptr<TCustomControlProxyActionLink> m_actionLink;
};
