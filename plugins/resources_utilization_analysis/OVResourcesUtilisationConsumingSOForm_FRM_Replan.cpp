// The Resource Plan applet's re-planning actions on the current step: an
// alternative resource or site chosen in a look-up dialog, a subcontract
// with its duration, and "Resource Change" over the steps changed so far.

#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVFieldNames_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Menus.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationSubContractForm_FRM.h"

namespace resource_plan_replan {

constexpr int32_t SSubcontract = 13927;

// A column that is missing or null reads as false, so a step without the flag leaves its action
// disabled rather than failing.
bool BooleanOf(TDataSet& dataSet, const char* name) {
  TField* field = dataSet.FindField(QString::fromLatin1(name));
  return field && !field->IsNull() && field->AsBoolean();
}
// A missing or null reference comes back as COVAPIInvalidRecordID instead of 0, so the record
// look-ups and service calls below receive the invalid id in that case.
int32_t ReplanIntegerOf(TDataSet& dataSet, const char* name) {
  TField* field = dataSet.FindField(QString::fromLatin1(name));
  return field && !field->IsNull() ? field->AsInteger() : COVAPIInvalidRecordID;
}

}  // namespace resource_plan_replan

using namespace resource_plan_replan;

// The two dialogs belong to the form and are made once; AltResource and AltSite attach a table for
// the length of one run and detach it afterwards. The single column shown is also the key field.
void TOVResourcesUtilisationConsumingSOForm::BuildLookupDialogs() {
  auto dialog = [this](const char* name, const char* caption, const char* prompt, const char* key, const char* title) {
    auto* made = new TOVDBLookupDialog(this);
    made->SetName(QString::fromLatin1(name));
    made->Set_DialogCaption(QString::fromLatin1(caption));
    made->Set_PromptCaption(QString::fromLatin1(prompt));
    made->Set_OkCaption(QStringLiteral("OK"));
    made->Set_CancelCaption(QStringLiteral("Cancel"));
    made->Set_KeyFieldName(QString::fromLatin1(key));
    made->Set_BorderStyle(bsSizeable);
    made->Set_ReadOnly(true);
    made->Set_ScreenCenter(false);
    made->Set_DlgLeft(50);
    made->Set_DlgTop(50);
    made->Set_DlgWidth(300);
    made->Set_DlgHeight(300);
    TDBGridColumns& columns = made->Get_Columns();
    columns.Clear();
    TColumn* column = columns.Add();
    column->SetFieldName(QString::fromLatin1(key));
    if (*title) column->Title().SetCaption(QString::fromLatin1(title));
    columns.SetState(csCustomized);
    return made;
  };
  ChangeResourceLookupDialog = dialog("ChangeResourceLookupDialog", "Alternative Resource Selector",
                                      "Search for Resource Code:", "resourceP.code", "");
  ChangeItemQtyLookupDialog = dialog("ChangeItemQtyLookupDialog", "Alternative Site/Warehouse Selector",
                                     "Search for Warehouse Code:", "warehouseSupplyingP.uniqueCode", "Code");
}

// LookupExecutor, when set, answers in place of the modal dialog, so both look-up actions go
// through here instead of calling Execute themselves.
bool TOVResourcesUtilisationConsumingSOForm::ExecuteLookup(TOVDBLookupDialog& dialog) {
  return LookupExecutor ? LookupExecutor(dialog) : dialog.Execute();
}

// Returns the live points data set, not a copy: the step is whatever row its cursor is on, so
// callers read the ids they need before opening a dialog or calling a service. Null covers no
// module, a closed set and an empty one.
TDataSet* TOVResourcesUtilisationConsumingSOForm::CurrentStep() {
  TDataSet* points = DataModule ? DataModule->RPPointsMemoryDataset : nullptr;
  return points && points->Active() && !points->IsEmpty() ? points : nullptr;
}

// The buttons are first disabled and then enabled case by case, so the early return for a
// read-only applet or closed points leaves all four off.
void TOVResourcesUtilisationConsumingSOForm::UpdateToolBarButton() {
  for (int32_t cookie : {SubContractButton, AltSiteButton, AltResourceButton, IBORButton})
    SetToolbarButton(cookie, true, false, false);  // visible, disabled, up
  TDataSet* points = DataModule ? DataModule->RPPointsMemoryDataset : nullptr;
  if (GetReadOnlyApplet() || !points || !points->Active()) return;
  if (TDataSet* step = CurrentStep()) {
    SetToolbarButton(SubContractButton, true, true, false);
    SetToolbarButton(AltSiteButton, true, BooleanOf(*step, "AltSite"), false);
    SetToolbarButton(AltResourceButton, true, BooleanOf(*step, "AltResource"), false);
  }
  // Resource Change depends on the pending modifications alone, so it stays outside the step test
  // and can be enabled with no current step.
  SetToolbarButton(IBORButton, true, !PendingModifications.empty(), false);
}

void TOVResourcesUtilisationConsumingSOForm::PlanPopupMenuPopup() {
  ViewMenuItem->SetEnabled(GanttChart->SeriesCount() > 0);
  for (int i = 0; i < ViewMenuItem->Count(); ++i) {
    TMenuItem* item = ViewMenuItem->Items(i);
    if (item->Tag() == 1) item->SetEnabled(!OperationLegend.empty());
    if (item->Tag() == 2) item->SetEnabled(!ItemLegend.empty());
  }
  TDataSet* step = GetReadOnlyApplet() ? nullptr : CurrentStep();
  // The current row is a target when the data table is showing or exactly one chart point is
  // selected. With three points selected and the table hidden, both alternatives are off, while
  // the subcontract item needs only a step.
  const bool target = step && (!SeriesDataAppletTool->isHidden() || GanttChart->CountSelectedPoint() == 1);
  AltResourceMenuItem->SetEnabled(target && BooleanOf(*step, "AltResource"));
  AltSiteMenuItem->SetEnabled(target && BooleanOf(*step, "AltSite"));
  SubContractMenuItem->SetEnabled(step != nullptr);
}

void TOVResourcesUtilisationConsumingSOForm::AltResource() {
  TraceLine("AltResource", " : Entering");
  TDataSet* step = CurrentStep();
  if (!step || !BooleanOf(*step, "AltResource")) return;
  const int32_t stepID = ReplanIntegerOf(*step, "SOStepsID"), resource = ReplanIntegerOf(*step, "ResourceID");
  const bool specialized = BooleanOf(*step, "SpecializedOperation");
  TOVTable& operations = *DataModule->OperationTable;
  TOVTable& potential = *DataModule->PotentialRSCTable;
  operations.Open();
  // A specialized operation offers the resources of its standard operation.
  if (operations.FindRecordID(ReplanIntegerOf(*step, "OperationID"))) {
    TField* standard = operations.FieldByName(QStringLiteral("[BOSpecializedOperation].standardOperationP"));
    // The cursor moves on to the standard operation before the potential resources are opened; a
    // null reference leaves it on the step's own operation.
    if (!standard->IsNull()) operations.FindRecordID(standard->AsInteger());
  }
  potential.Open();
  ChangeResourceLookupDialog->Set_DataSet(&potential);
  if (potential.Locate(QStringLiteral("resourceP"), OleVariant(resource), {}))
    ChangeResourceLookupDialog->LocateValue = OleVariant(potential.FieldByName(QStringLiteral("resourceP.code"))->AsString());
  // OK on an empty list has no record to read, so it counts as no choice.
  if (ExecuteLookup(*ChangeResourceLookupDialog) && !potential.IsEmpty()) {
    const int32_t chosen = potential.FieldByName(QStringLiteral("resourceP"))->AsInteger();
    if (chosen != resource) {
      // A step with a specialized operation goes to CallDeleteSpecializedOperation with the chosen
      // resource, any other to CallChangeResourceService. Picking the resource the step already
      // has calls neither.
      if (specialized)
        CallDeleteSpecializedOperation(stepID, chosen);
      else
        CallChangeResourceService(stepID, chosen);
    }
  }
  // The dialog outlives this call, so it lets go of the table before the table closes.
  ChangeResourceLookupDialog->Set_DataSet(nullptr);
  potential.Close();
  operations.Close();
  TraceLine("AltResource", " : Exiting");
}

void TOVResourcesUtilisationConsumingSOForm::AltSite() {
  TraceLine("AltSite", " : Entering");
  TDataSet* step = CurrentStep();
  if (!step || !BooleanOf(*step, "AltSite")) return;
  const int32_t order = ReplanIntegerOf(*step, "SOID");
  const double quantity = step->FieldByName(QStringLiteral("quantity"))->AsFloat();
  TOVTable& items = *DataModule->WarehouseItemTable;
  TOVTable& processes = *DataModule->DistributionProcessTable;
  items.Open();
  const bool found = items.FindRecordID(ReplanIntegerOf(*step, "WarehouseItemID"));
  processes.Close();
  // A new filter replaces the former one, so class conditions from earlier runs do not pile up.
  // The table is closed first and opens again only with the condition in place.
  processes.SetFilter(TOVFilter(&processes));
  ComPtr<IOVSession> session = GetSession();
  AddOVFilter(processes, QStringLiteral("cls"), ovapicoEqual,
              OleVariant(session ? session->GetClassID(QStringLiteral("BODistributionProcess")) : COVAPIInvalidClassID));
  if (found) processes.Open();
  // The order of the test matters: without the warehouse item, processes was not opened again and
  // IsEmpty is not asked. Either case ends without a dialog.
  if (!found || processes.IsEmpty()) {
    processes.Close();
    items.Close();
    return;
  }
  ChangeItemQtyLookupDialog->Set_DataSet(&processes);
  ChangeItemQtyLookupDialog->LocateValue =
      OleVariant(processes.FieldByName(QStringLiteral("warehouseSupplyingP.uniqueCode"))->AsString());
  // OK transfers with whichever process the dialog leaves current; unlike AltResource, nothing is
  // compared with a present choice.
  if (ExecuteLookup(*ChangeItemQtyLookupDialog))
    CallTransferSupplyOrderService(order, processes.GetRecordID(), quantity);
  ChangeItemQtyLookupDialog->Set_DataSet(nullptr);
  processes.Close();
  items.Close();
  TraceLine("AltSite", " : Exiting");
}

void TOVResourcesUtilisationConsumingSOForm::SubContract() {
  TraceLine("SubContract", " : Entering");
  if (TDataSet* step = CurrentStep()) ShowSubContractDialog(*step);
  TraceLine("SubContract", " : Exiting");
}

void TOVResourcesUtilisationConsumingSOForm::ShowSubContractDialog(TDataSet& step) {
  // The dialog works on this local through a pointer, which holds because the dialog has returned
  // and been closed before the function ends.
  TOVSubContractCallBack callBack{SubContractLeft, SubContractTop,
                                  step.FieldByName(QStringLiteral("SOCode"))->AsString(),
                                  step.FieldByName(QStringLiteral("SOStepCode"))->AsString(),
                                  step.FieldByName(QStringLiteral("TotalDuration"))->AsInteger()};
  const int32_t stepID = ReplanIntegerOf(step, "SOStepsID");
  auto* dialog = TOVForm::Create<TOVResourcesUtilizationSubContractForm>(TOVContainedFormArgs{
      Message(SSubcontract), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->SetCaption(Message(SSubcontract));
  dialog->CallBack = &callBack;
  const int result = dialog->ShowModal();
  // Comes before the result is tested, so that a cancelled dialog is closed too.
  dialog->ContainedInterface()->Close();
  if (result != mrOk) return;
  // Only OK gets here, so the position and duration of a cancelled dialog are dropped. The kept
  // position is handed to the next dialog.
  SubContractLeft = callBack.Left;
  SubContractTop = callBack.Top;
  SubContractDuration = callBack.Duration;
  CallSubcontractMOStepService(stepID, callBack.Duration);
}

void TOVResourcesUtilisationConsumingSOForm::IBOR() {
  TraceLine("IBOR", " : Entering");
  if (!PendingModifications.empty()) CallIBORResourceChangeService();
  TraceLine("IBOR", " : Exiting");
}
