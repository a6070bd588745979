/*
 * Sets up the tables, fields and choice lists behind the planning group applet. The resource
 * builder names the tables and creates the three enum lookups, and Construct then adds the fields
 * and hooks to the tables it gets from the base module. A change to an overridable parameter also
 * writes the companion field that records the level the value comes from.
 */
#include "plugins/materialmanagement/OVPlanningWIGs_DM.h"

#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"

namespace planning_wigs_dm {

const TFormResourceRegistration planningWIGsModuleResource(TOVPlanningWIGsDataModule::StaticClass(),
                                                           [](TComponent& instance) {
  auto& m = static_cast<TOVPlanningWIGsDataModule&>(instance);
  // Both tables read the same class but keep separate positions: one serves the item picked in the
  // selector, the other the groups in the grid.
  m.SelectionDetailTable_->SetTableName(QStringLiteral("BOPlanningWarehouseItemGroup"));
  m.MasterTable_->SetTableName(QStringLiteral("BOPlanningWarehouseItemGroup"));
  // Each lookup takes its choices from an enum field of the master table, so it depends on that
  // field being there when it opens.
  auto lookup = [&m](const char* name, const char* field) {
    auto* made = MakeComponent<TOVEnumLookupDataSet>(m, QString::fromLatin1(name));
    made->SetDataSet(m.MasterTable_);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.SourcingSelectionMethod = lookup("SourcingSelectionMethod", "PVOSourcingSelectionMethod");
  m.RcmAllocType = lookup("RcmAllocType", "PVORcmAllocType");
  m.SafetyStockUse = lookup("SafetyStockUse", "PVOSafetyStockUse");
  m.SourcingSelectionMethodDS = source("SourcingSelectionMethodDS", m.SourcingSelectionMethod);
  m.RcmAllocTypeDS = source("RcmAllocTypeDS", m.RcmAllocType);
  m.SafetyStockUseDS = source("SafetyStockUseDS", m.SafetyStockUse);
});

const QString kPWClsTypeEnding = QStringLiteral("ClsType");

}  // namespace planning_wigs_dm

using namespace planning_wigs_dm;

// Each name listed here needs a partner field with the ending ClsType, since Construct adds both.
// The form's dialog table repeats the same names, so a new parameter has to go into both lists.
const std::vector<const char*>& TOVPlanningWIGsDataModule::OverrideFields() {
  static const std::vector<const char*> fields = {
      "PVOPercentLimitIncreaseWTF", "PVOPercentLimitIncreaseOTF", "PVOPercentLimitUseTargetInventoryWTF",
      "PVOPercentLimitUseTargetInventoryOTF", "PVOPostponeTolerance", "PVOExpediteTolerance", "PVOGenerateRcm",
      "PVODependentDemandConsumeForecast", "PVOUserControlled", "PVOForecastTimeFence", "PVOFirmingTimeFence",
      "PVOConfirmingTimeFence", "PVOSourcingSelectionMethod", "PVOSafetyStockUse", "PVORcmAllocType"};
  return fields;
}

void TOVPlanningWIGsDataModule::Construct() {
  TOVItemGroupMembersDataModule::Construct();
  AddField(*SelectionMasterTable_, "planningWarehouseItemGroupP");
  // The item's groups follow the item: the selection detail opens first.
  OpenOrder = {SelectionDetailTable_, SelectionMasterTable_, MasterTable_, DetailTable_};

  TOVTable& master = *MasterTable_;
  AddField(master, "id", true);
  AddField(master, "code")->SetRequired(true);
  AddField(master, "warehouseItemPV.Count()", true);
  AddField(master, "description");
  AddField(master, "cls", true);
  AddField(master, "inventoryPlanPolicyP");
  AddField(master, "inventoryPlanPolicyP.code");
  AddField(master, "defaultSourcingProcessP.code", true);
  for (const char* name : OverrideFields()) {
    // The hook goes on the parameter and not on its ClsType partner, so writing the partner does
    // not call OverrideFieldChange again.
    AddField(master, name)->OnChange = [this](TField* f) { OverrideFieldChange(f); };
    AddField(master, (QByteArray(name) + "ClsType").constData());
  }
  AddField(*DetailTable_, "planningWarehouseItemGroupP");
  master.AfterOpen = [this](TDataSet*) {
    // The lists can open only once the master has its fields. A list that is already open, or
    // whose field is not valid, is passed over, so reopening the master does no harm.
    for (TOVEnumLookupDataSet* list : {SourcingSelectionMethod, RcmAllocType, SafetyStockUse})
      if (!list->Active() && list->GetIsDataFieldValid()) list->Open();
  };
}

void TOVPlanningWIGsDataModule::OverrideFieldChange(TField* field) {
  TOVTable& master = *MasterTable_;
  // Changes outside editing or inserting are not the user's input and must not alter the level.
  if (master.State() != dsEdit && master.State() != dsInsert) return;
  // A change to PVOGenerateRcm, for example, looks up PVOGenerateRcmClsType and copies cls into
  // it. If the partner is absent or cls is null, the level stays as it was.
  TField* level = master.FindField(field->FieldName() + kPWClsTypeEnding);
  TField* cls = master.FindField(QStringLiteral("cls"));
  if (level && cls && !cls->IsNull()) level->SetValue(cls->Value());
}
