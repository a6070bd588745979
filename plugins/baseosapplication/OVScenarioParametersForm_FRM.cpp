/*
 * Hosts the parameters page of one plan or scenario and leaves buttons, commit and rollback to a
 * committer member. Construction sets up the committer and an empty host panel; registration with
 * the container then takes the session from the verb's infos and attaches the committer to it.
 * Only after that is the page's verb executed, with this dialog as its container, and the page is
 * given the host panel as its parent control. The order matters because the page works in the
 * transaction that Attach prepares.
 */
#include "plugins/baseosapplication/OVScenarioParametersForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVAppletHostPanel_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Help.h"
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_CO.h"
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"

namespace {

const TFormResourceRegistration parametersDialogResource(TOVScenarioParametersForm::StaticClass(),
                                                         [](TComponent& instance) {
                                                           auto& form =
                                                               static_cast<TOVScenarioParametersForm&>(instance);
                                                           form.resize(720, 560);
                                                         });

}  // namespace

TOVScenarioParametersForm::TOVScenarioParametersForm(const TOVContainedFormArgs& args)
    : TOVModalForm(args), m_committer(*this) {
  ::SetHelpContext(this, 100);
  setWindowFlag(Qt::Tool);
  // Plain copies of the committer's pointers: dialog and committer work on the same button bar and
  // the same two transactions.
  OVModalButtonBar = m_committer.ButtonBar;
  ChangeLogTransaction = m_committer.ChangeLogTransaction;
  BRTriggerTransaction = m_committer.BRTriggerTransaction;
  ScenarioParameterAppletHostPanel = new TOVAppletHostPanel(this, this);
  ScenarioParameterAppletHostPanel->SetName(QStringLiteral("ScenarioParameterAppletHostPanel"));
  ScenarioParameterAppletHostPanel->SetAlign(alClient);
}

void TOVScenarioParametersForm::CreateInnerObjects() { new TOVScenarioParametersFormInnerObject(FormControler()); }

TIniOut* TOVScenarioParametersForm::HasPersistentProperties() {
  return m_committer.Cancelled ? nullptr : TOVModalForm::HasPersistentProperties();
}

TWinControl* TOVScenarioParametersForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid == DBParametersVerbGUID) return ScenarioParameterAppletHostPanel;
  return TOVModalForm::GetContainedFormWinControlByGUID(guid);
}

void TOVScenarioParametersForm::AfterRegistrationWithContainer() {
  TOVModalForm::AfterRegistrationWithContainer();
  Session = QueryTo<IOVSession>(Infos.ToUnknown().get());
  // Caption and committer both depend on the session, so registration stops here without one.
  if (!Session) throw Exception(QStringLiteral("The System Parameters dialog needs the session of a plan."));
  const QString root = Session->Get_RootTransactionName();
  // An empty root name stands for the actual plan: the caption becomes 'Actual Plan' Parameters,
  // while a root named Budget gives 'Budget' Parameters.
  SetCaption(BaseOSText(*this, SParametersCaption, "'%s' Parameters")
                 .replace(QStringLiteral("%s"), root.isEmpty() ? BaseOSText(*this, SActualPlan, "Actual Plan") : root));
  m_committer.Attach(Session.get(), GetAccessRight());
}

void TOVScenarioParametersForm::AfterConstruction() {
  TOVModalForm::AfterConstruction();
  // Once registered, when its transaction has its parent (its tables open in
  // the scenario) and the dialog answers the page's IOVDataSource.
  CreateParametersPage();
}

void TOVScenarioParametersForm::CreateParametersPage() {
  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Without a browser, or where the verb isn't available, the dialog still opens, with its host
  // panel left empty.
  if (!browser || !browser->IsVerbAvailable(DBParametersVerbGUID, nullptr)) return;
  const ComPtr<IOVPlugIn> plugIn = browser->FindPlugInByVerbGUID(DBParametersVerbGUID);
  if (!plugIn) return;
  const ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(DBParametersVerbGUID);
  const QString caption = verb ? verb->Get_Caption() : QStringLiteral("Parameters");
  ScenarioParameterAppletHostPanel->SetCaption(
      BaseOSText(*this, SLoadingApplet, "Loading %s applet...").replace(QStringLiteral("%s"), caption));
  StartBusy();
  // Ends the busy state on each way out, also when ExecuteVerb throws.
  const auto ended = qScopeGuard([this] { EndBusy(); });
  // The dialog passes itself as the container, which is how the new page comes to ask it for a
  // parent control and a data source.
  const ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  browser->ExecuteVerb(DBParametersVerbGUID, self.get());
}
