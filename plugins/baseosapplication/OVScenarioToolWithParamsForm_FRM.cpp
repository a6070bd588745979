/*
 * Adds a parameters action to the toolbar and popup menu of the scenario tool and runs the System
 * Parameters dialog for the selected scenario. For the actual plan the dialog gets the tool's own
 * session; for a scenario a separate session is connected with that scenario as its root. The
 * session travels to the dialog in the verb's infos and, if it was made here, is disconnected once
 * the verb returns.
 */
#include "plugins/baseosapplication/OVScenarioToolWithParamsForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_CO.h"
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"
#include "plugins/osapplication/OVScenarioDataModule_DM.h"

namespace {

const TFormResourceRegistration toolResource(TOVScenarioToolWithParamsForm::StaticClass(), [](TComponent&) {});

}  // namespace

TOVScenarioToolWithParamsForm::TOVScenarioToolWithParamsForm(const TOVContainedFormArgs& args)
    : TOVScenarioToolForm(args) {
  ParametersAction = new QAction(QStringLiteral("Scenario Parameters..."), this);
  ParametersAction->setObjectName(QStringLiteral("ParametersAction"));
  ParametersAction->setToolTip(QStringLiteral("View parameter values for the scenario"));
  ParametersAction->setStatusTip(ParametersAction->toolTip());
  QObject::connect(ParametersAction, &QAction::triggered, this, [this] { ParametersActionExecute(); });
  ToolBar->addAction(ParametersAction);
  // The toolbar creates the button when the action is added, so it can be looked up only after
  // addAction.
  ParametersToolButton = ToolBar->widgetForAction(ParametersAction);
  if (ParametersToolButton) ParametersToolButton->setObjectName(QStringLiteral("ParametersToolButton"));

  PopupMenuWithParams = new QMenu(this);
  PopupMenuWithParams->setObjectName(QStringLiteral("PopupMenuWithParams"));
  // The menu holds the same QAction objects as the inherited tool, so enabling or disabling one
  // shows in each place it appears.
  for (QAction* a : {OpenScenarioAction, CreateScenarioAction, DeleteScenarioAction, ApplyScenarioAction, ViewLogAction,
                     ParametersAction})
    PopupMenuWithParams->addAction(a);
  QObject::connect(PopupMenuWithParams, &QMenu::aboutToShow, this, [this] { PopupMenuWithParamsPopup(); });
  PopupMenu = PopupMenuWithParams;
}

void TOVScenarioToolWithParamsForm::UpdateScenarioActions() {
  TOVScenarioToolForm::UpdateScenarioActions();
  // Made after the inherited constructor, which already updates the actions.
  if (!ParametersAction) return;
  // No current node disables the action as well; the node is tested first because GetNodeAccess
  // needs one.
  ParametersAction->setEnabled(CurrentNode && GetNodeAccess(CurrentNode) == ScenarioAccessFull);
}

void TOVScenarioToolWithParamsForm::PopupMenuWithParamsPopup() { SelectNode(ScenarioTreeView->currentItem()); }

void TOVScenarioToolWithParamsForm::ParametersActionExecute() {
  TOVTable& table = *DataModule->ScenarioTable;
  const QString name = DisplayName(table.FieldByName(QStringLiteral("Name"))->AsString());
  ComPtr<IOVSession> session;
  bool owned = false;
  if (name == BaseOSText(*this, SActualPlan, "Actual Plan")) {
    // This session belongs to the tool and stays connected afterwards: owned remains false.
    session = GetSession();
  } else {
    ComPtr<TOVSessionInterface> scenario = new TOVSessionInterface;
    session = ComPtr<IOVSession>(static_cast<IOVSession*>(scenario.get()));
    owned = true;
    // Order matters: the settings are taken from the connection service's session, then the root
    // name is replaced, and only then is the connection made.
    session->Assign_(ConnectionService->Get_Session().get());
    session->Set_RootTransactionName(name);
    const bool connected = session->CheckConnected();
    const ComPtr<IOVBaseTransaction> root = connected ? session->Get_RootTransaction() : nullptr;
    // Being connected isn't enough: the root transaction must also carry the name asked for, or
    // the dialog would edit the parameters of another plan.
    if (!connected || !root || root->Get_Name() != name) {
      LocMessageDlg(BaseOSText(*this, SCannotOpenScenario, "Cannot open scenario."), mtWarning, {mbOK}, 0);
      // Once disconnected, the session fails the Get_Connected test below, so no dialog follows
      // the message.
      if (connected) session->Disconnect();
    }
  }
  if (session && session->Get_Connected()) {
    // The dialog uses the session for as long as the verb runs, so a session made here is
    // disconnected only on leaving this block, also after an exception.
    const auto disconnect = qScopeGuard([&] {
      if (owned) session->Disconnect();
    });
    const ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    GetBrowserForm()->ExecuteVerbWithInfos(SystemParametersVerbGUID, self.get(),
                                           OleVariant(ComPtr<IUnknown>(session.get())));
  }
  SelectCurrentNode();
}
