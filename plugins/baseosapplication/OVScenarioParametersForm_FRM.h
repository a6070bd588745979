#pragma once
// The System Parameters dialog: the Parameters page of one scenario (or of
// the actual plan) in a change-log transaction of its own whose parent is
// the root transaction of the session given in the verb's infos. OK and
// Apply commit it, Cancel rolls it back.

#include "framework/OVModalForm_FRM.h"
#include "plugins/osapplication/OVAdministrationForm_FRM.h"

class TOVScenarioParametersForm : public TOVModalForm, public TOVCommittingDialog {
  Q_OBJECT
  OV_CLASS(TOVScenarioParametersForm, TOVModalForm)
 public:
  explicit TOVScenarioParametersForm(const TOVContainedFormArgs& args);

  void CreateInnerObjects() override;
  // None once cancelled.
  TIniOut* HasPersistentProperties() override;
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  // Takes the session and gives the transaction its parent.
  void AfterRegistrationWithContainer() override;
  TOVAdministrationCommitter& Committer() override { return m_committer; }

  void OVModalButtonBarModalButtonClick(TOVModalButton button) { m_committer.ButtonClick(button); }
  void ApplyChanges() { OVModalButtonBarModalButtonClick(ovmbApply); }

  // The committer's.
  TOVModalButtonBar* OVModalButtonBar = nullptr;
  TOVTransaction* ChangeLogTransaction = nullptr;
  TOVTransaction* BRTriggerTransaction = nullptr;
  TOVAppletHostPanel* ScenarioParameterAppletHostPanel = nullptr;
  ComPtr<IOVSession> Session;
  int32_t HelpContext = 100;

 protected:
  // Makes the page.
  void AfterConstruction() override;

 private:
  void CreateParametersPage();

  TOVAdministrationCommitter m_committer;
};

// IOVDataSource and IOVAdministrationForm of the dialog, for its page.
class TOVScenarioParametersFormInnerObject : public TOVAdministrationFormInnerObject {
  OV_CLASS(TOVScenarioParametersFormInnerObject, TOVAdministrationFormInnerObject)
 public:
  using TOVAdministrationFormInnerObject::TOVAdministrationFormInnerObject;
};
