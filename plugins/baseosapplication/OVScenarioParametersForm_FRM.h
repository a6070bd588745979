#pragma once
// The System Parameters dialog: the Parameters page of one scenario (or of
// the actual plan) in a change-log transaction of its own whose parent is
// the root transaction of the session given in the verb's infos. OK and
// Apply commit it, Cancel rolls it back.

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"

class TOVAppletHostPanel;
class TOVTransaction;

class TOVScenarioParametersForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVScenarioParametersForm, TOVModalForm)
 public:
  explicit TOVScenarioParametersForm(const TOVContainedFormArgs& args);
  ~TOVScenarioParametersForm() override;

  void CreateInnerObjects() override;
  TIniOut* HasPersistentProperties() override;
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  // Takes the session, parents and connects the transaction.
  void AfterRegistrationWithContainer() override;

  void OVModalButtonBarModalButtonClick(TOVModalButton button);
  void ApplyChanges() { OVModalButtonBarModalButtonClick(ovmbApply); }
  void ShowErrors();

  TOVModalButtonBar* OVModalButtonBar = nullptr;
  TOVAppletHostPanel* ScenarioParameterAppletHostPanel = nullptr;
  TOVTransaction* ChangeLogTransaction = nullptr;
  TOVTransaction* BRTriggerTransaction = nullptr;
  ComPtr<IOVSession> Session;
  int32_t HelpContext = 100;
  bool Cancelled = false;
  bool Committing = false;

 protected:
  // Makes the page.
  void AfterConstruction() override;

 private:
  void CreateParametersPage();
  void SetButtonEnabled(TOVModalButton button, bool enabled);
  bool Commit(bool apply);

  bool m_errorsEnabled = false;
};

// IOVDataSource and IOVAdministrationForm of the dialog, for its page.
class TOVScenarioParametersFormInnerObject
    : public TImplements<TOVModalFormInnerObject, IOVDataSource, IOVAdministrationForm> {
  OV_CLASS(TOVScenarioParametersFormInnerObject, TOVModalFormInnerObject)
 public:
  using TImplements::TImplements;
  TOVScenarioParametersForm* Dialog() const;

  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT OnUpdatesAvailable(IOVTransaction*) override { return S_OK; }
  HRESULT Get_ClassesUsed(OleVariant& value) override;
  HRESULT StartBusy() override { return TOVModalFormInnerObject::StartBusy(); }
  HRESULT EndBusy() override { return TOVModalFormInnerObject::EndBusy(); }
  HRESULT ApplyChanges() override;
};
