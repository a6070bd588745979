#include "plugins/baseosapplication/OVScenarioParametersForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVAppletHostPanel_CMP.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVIntegerList_UNT.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/StringLists.h"
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_CO.h"
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"
#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "plugins/osapplication/OVAdministrationForm_FRM.h"

namespace {

const TFormResourceRegistration parametersDialogResource(TOVScenarioParametersForm::StaticClass(),
                                                         [](TComponent& instance) {
                                                           auto& form = static_cast<TOVScenarioParametersForm&>(instance);
                                                           form.resize(720, 560);
                                                         });

}  // namespace

TOVScenarioParametersForm::TOVScenarioParametersForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  setWindowFlag(Qt::Tool);
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel, ovmbApply, AdministrationErrorsButton});
  TStringList names;
  for (const char* caption : {"OK", "Cancel", "Apply", "Back", "Next", "Errors..."}) names.Add(QLatin1String(caption));
  OVModalButtonBar->SetButtonNames(names);
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    OVModalButtonBarModalButtonClick(button);
  };
  ScenarioParameterAppletHostPanel = new TOVAppletHostPanel(this, this);
  ScenarioParameterAppletHostPanel->SetName(QStringLiteral("ScenarioParameterAppletHostPanel"));
  ScenarioParameterAppletHostPanel->SetAlign(alClient);

  ChangeLogTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("ChangeLogTransaction"));
  BRTriggerTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("BRTriggerTransaction"));
  BRTriggerTransaction->SetParentTransaction_(ChangeLogTransaction);
  const auto dataChange = [this](TOVReadWriteTransaction*) {
    if (!Committing) SetButtonEnabled(ovmbApply, true);
  };
  ChangeLogTransaction->OnDataChange = dataChange;
  BRTriggerTransaction->OnDataChange = dataChange;
  ChangeLogTransaction->OnErrorCountChange = [this](TOVReadWriteTransaction* transaction) {
    const int32_t count = transaction->GetErrorCount();
    const bool wasEnabled = m_errorsEnabled;
    SetButtonEnabled(AdministrationErrorsButton, count > 0);
    if (count > 0 && !wasEnabled && !transaction->GetReadWriteTransaction()->Get_OnlyWarnings()) ShowErrors();
  };
  SetButtonEnabled(ovmbApply, false);
  SetButtonEnabled(AdministrationErrorsButton, false);
}

TOVScenarioParametersForm::~TOVScenarioParametersForm() {
  // The transactions go later, with the form's components: by then there is no dialog to tell.
  for (TOVTransaction* transaction : {ChangeLogTransaction, BRTriggerTransaction}) {
    transaction->OnDataChange = nullptr;
    transaction->OnErrorCountChange = nullptr;
  }
}

void TOVScenarioParametersForm::CreateInnerObjects() { new TOVScenarioParametersFormInnerObject(FormControler()); }

TIniOut* TOVScenarioParametersForm::HasPersistentProperties() {
  return Cancelled ? nullptr : TOVModalForm::HasPersistentProperties();
}

TWinControl* TOVScenarioParametersForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid == DBParametersVerbGUID) return ScenarioParameterAppletHostPanel;
  return TOVModalForm::GetContainedFormWinControlByGUID(guid);
}

void TOVScenarioParametersForm::AfterRegistrationWithContainer() {
  TOVModalForm::AfterRegistrationWithContainer();
  Session = QueryTo<IOVSession>(Infos.ToUnknown().get());
  if (!Session) throw Exception(QStringLiteral("The System Parameters dialog needs the session of a plan."));
  const QString root = Session->Get_RootTransactionName();
  SetCaption(BaseOSText(*this, SParametersCaption, "'%s' Parameters").replace(QStringLiteral("%s"), root.isEmpty() ? BaseOSText(*this, SActualPlan, "Actual Plan") : root));
  ChangeLogTransaction->SetParentTransaction(Session->Get_RootTransaction().get());
  if (GetAccessRight() == AccessRightReadOnly)
    ChangeLogTransaction->SetReadOnly(true);
  else
    ChangeLogTransaction->Connect();
}

void TOVScenarioParametersForm::AfterConstruction() {
  TOVModalForm::AfterConstruction();
  // Once registered, when its transaction has its parent (its tables open in
  // the scenario) and the dialog answers the page's IOVDataSource.
  CreateParametersPage();
  SetButtonEnabled(ovmbApply, false);
  SetButtonEnabled(AdministrationErrorsButton, false);
}

void TOVScenarioParametersForm::CreateParametersPage() {
  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser || !browser->IsVerbAvailable(DBParametersVerbGUID, nullptr)) return;
  const ComPtr<IOVPlugIn> plugIn = browser->FindPlugInByVerbGUID(DBParametersVerbGUID);
  if (!plugIn) return;
  const ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(DBParametersVerbGUID);
  const QString caption = verb ? verb->Get_Caption() : QStringLiteral("Parameters");
  ScenarioParameterAppletHostPanel->SetCaption(BaseOSText(*this, SLoadingApplet, "Loading %s applet...").replace(QStringLiteral("%s"), caption));
  StartBusy();
  const auto ended = qScopeGuard([this] { EndBusy(); });
  const ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  browser->ExecuteVerb(DBParametersVerbGUID, self.get());
}

void TOVScenarioParametersForm::SetButtonEnabled(TOVModalButton button, bool enabled) {
  TOVModalButtons buttons = OVModalButtonBar->EnabledButtons();
  buttons = enabled ? buttons + TOVModalButtons{button} : buttons - TOVModalButtons{button};
  OVModalButtonBar->SetEnabledButtons(buttons);
  if (button == AdministrationErrorsButton) m_errorsEnabled = enabled;
}

bool TOVScenarioParametersForm::Commit(bool apply) {
  Committing = true;
  StartBusy();
  const auto ended = qScopeGuard([this] {
    Committing = false;
    EndBusy();
  });
  if (!ChangeLogTransaction->Commit(false)) return false;
  if (apply) {
    ChangeLogTransaction->Refresh();
    SetButtonEnabled(ovmbApply, false);
  }
  return true;
}

void TOVScenarioParametersForm::OVModalButtonBarModalButtonClick(TOVModalButton button) {
  switch (button) {
    case ovmbOk:
      if (Commit(false)) SetModalResult(mrOk);
      break;
    case ovmbApply:
      Commit(true);
      break;
    case ovmbCancel: {
      Cancelled = true;
      OleVariant none;
      NotifyContained(COVAdministrationCancelNotification, none);
      {
        StartBusy();
        const auto ended = qScopeGuard([this] { EndBusy(); });
        ChangeLogTransaction->Rollback(false);
      }
      SetModalResult(mrCancel);
      break;
    }
    case AdministrationErrorsButton:
      ShowErrors();
      break;
    default:
      break;
  }
}

void TOVScenarioParametersForm::ShowErrors() {
  ViewTransactionErrors(BaseOSText(*this, SErrorsCaption, "Errors"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get(),
                        VarArrayOf({OleVariant(ChangeLogTransaction->GetTransaction())}));
}

// ---------------------------------------------------------------------------
// TOVScenarioParametersFormInnerObject

TOVScenarioParametersForm* TOVScenarioParametersFormInnerObject::Dialog() const {
  return dynamic_cast<TOVScenarioParametersForm*>(GetContainedForm());
}

HRESULT TOVScenarioParametersFormInnerObject::Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guard([&](TOVContainedForm*) {
    if (TOVScenarioParametersForm* dialog = Dialog()) value = dialog->BRTriggerTransaction->GetTransaction();
  });
}

HRESULT TOVScenarioParametersFormInnerObject::Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guard([&](TOVContainedForm*) {
    if (TOVScenarioParametersForm* dialog = Dialog()) value = dialog->ChangeLogTransaction->GetTransaction();
  });
}

HRESULT TOVScenarioParametersFormInnerObject::Get_ClassesUsed(OleVariant& value) {
  value = OleVariant();
  return Guard([&](TOVContainedForm*) {
    TOVScenarioParametersForm* dialog = Dialog();
    if (!dialog) return;
    TOVSortedIntegerList classes;
    GetClassesUsedByForm(dialog, dialog->ChangeLogTransaction->GetSession().get(), classes, false, false);
    value = classes.GetAsVariantArray();
  });
}

HRESULT TOVScenarioParametersFormInnerObject::ApplyChanges() {
  return Guard([&](TOVContainedForm*) {
    if (TOVScenarioParametersForm* dialog = Dialog()) dialog->ApplyChanges();
  });
}
