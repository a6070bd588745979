/*
 * Builds the linked tables behind one setup value: its own record, its class with the sibling
 * values, the transitions between values and the warehouse items. Build creates tables and sources
 * in dependency order, Configure then adds lookups and handlers to them, and OpenTables and
 * CloseTables switch the whole set on and off. A typed gradation level passes through a check
 * before it reaches the record.
 */
#include "plugins/processmodeling/OVSetupValueDetail_DM.h"

#include "platform/vcl/DBFields.h"

namespace {

constexpr int32_t SBadGradationLevel = 12626;

// The callback runs Build on the new instance, so the tables exist before Configure or OpenTables
// needs them.
const TFormResourceRegistration setupValueModuleResource(TSetupValueDetailDataModule::StaticClass(),
                                                         [](TComponent& instance) {
                                                           static_cast<TSetupValueDetailDataModule&>(instance).Build();
                                                         });

}  // namespace

void TSetupValueDetailDataModule::Build() {
  // These two tables have no master source and start the two chains below: one from the detail
  // record, one from the setup class.
  MakeTables({{&SetupValueDetailTable, "SetupValueDetailTable", "BOSetupValue", nullptr, "",
               {"setupClassP*", "id!*", "gradationLevel", "defaultDurationTo#", "defaultDurationFrom#", "code*",
                "setupClassP.code!"}},
              {&SetupClassTable, "SetupClassTable", "BOSetupClass", nullptr, "",
               {"id", "cls", "code!*", "defaultDuration", "setupValuePV.Count()!", "productionResourceApplyPV.Count()!"}}});
  // The sources are passed by their current pointer to the later MakeTables calls, so they must be
  // created first; moved further down, the dependent tables would get no master.
  SetupValueDetailSource = MakeSource("SetupValueDetailSource", SetupValueDetailTable);
  SetupClassSource = MakeSource("SetupClassSource", SetupClassTable);
  MakeTables({{&SetupValueTable, "SetupValueTable", "BOSetupValue", SetupClassSource, "setupValuePV",
               {"id", "cls", "code!*", "defaultDurationFrom~", "defaultDurationTo~", "gradationLevel", "setupClassP*",
                "setupClassP.code!"}}});
  SetupValueSource = MakeSource("SetupValueSource", SetupValueTable);
  // The matrix rows follow SetupValueTable, which itself follows the class. The text table has no
  // master source, while the lookup table follows the class and so offers the values of that
  // class.
  MakeTables({{&ValueTransitionMatrixTable, "ValueTransitionMatrixTable", "BOValueTransition", SetupValueSource,
               "valueTransitionFromPV",
               {"id", "duration~", "setupValueFromP.code", "setupValueToP.code", "cls!", "setupValueFromP*",
                "setupValueToP*"}},
              {&ValueTransitionTextTable, "ValueTransitionTextTable", "BOValueTransition", nullptr, "",
               {"id!", "duration#", "setupValueFromP*", "setupValueToP*", "setupValueFromP.code!",
                "setupValueToP.code!"}},
              {&SetupValueLookupTable, "SetupValueLookupTable", "BOSetupValue", SetupClassSource, "setupValuePV",
               {"id*", "code*", "setupClassP.code", "setupClassP.id"}},
              {&WarehouseItemTable, "WarehouseItemTable", "BOWarehouseItem", SetupValueDetailSource,
               "warehouseItemPV", {"id!*", "code*", "description", "siteP!", "siteP.code!"}}});
}

void TSetupValueDetailDataModule::Configure() {
  // Both ends of a transition draw on the same lookup table, so "from" and "to" offer the same
  // values.
  AddValueLookup(*ValueTransitionTextTable, "SetupValueToLookup", "setupValueToP", SetupValueLookupTable);
  AddValueLookup(*ValueTransitionTextTable, "SetupValueFromLookup", "setupValueFromP", SetupValueLookupTable);
  ValueTransitionTextTable->BeforePost = [this](TDataSet* dataSet) { TransitionTableBeforePost(dataSet); };
  ValueTransitionTextTable->AfterPost = [this](TDataSet* dataSet) { TransitionTableAfterPost(dataSet); };
  // The handler receives the text as typed, before the field has a number, so a bad entry can be
  // refused there.
  SetupValueDetailTable->FieldByName(QStringLiteral("gradationLevel"))->OnSetText =
      [this](TField* sender, const QString& text) { SetupValueDetailTablegradationLevelSetText(sender, text); };
}

void TSetupValueDetailDataModule::OpenTables() {
  // Masters are opened before the tables that follow them, and the lookup table before the text
  // table whose lookup fields read it.
  for (TOVTable* table : {SetupClassTable, SetupValueTable, SetupValueDetailTable, ValueTransitionMatrixTable,
                          SetupValueLookupTable, WarehouseItemTable, ValueTransitionTextTable})
    table->Open();
}

// Can be called before Build has run; SetupClassTable then stands for the whole set, and a null
// pointer means there is nothing to close.
void TSetupValueDetailDataModule::CloseTables() {
  if (!SetupClassTable) return;  // not built
  for (TOVTable* table : {SetupClassTable, SetupValueTable, SetupValueDetailTable, ValueTransitionMatrixTable,
                          ValueTransitionTextTable, WarehouseItemTable, SetupValueLookupTable})
    table->Close();
}

void TSetupValueDetailDataModule::SetupValueDetailTablegradationLevelSetText(TField* sender, const QString& text) {
  bool ok = false;
  // Surrounding blanks are accepted, so " 3 " gives 3. Empty text, "2.5" and numbers too large for
  // an int fail to convert, and "-1" converts but is refused by the range test; 0 is allowed.
  const int level = text.trimmed().toInt(&ok);
  if (!ok || level < 0) {
    Warn(SBadGradationLevel);
    // Cancel drops the record's whole pending edit, including other fields changed since it began,
    // and not just this entry.
    SetupValueDetailTable->Cancel();
    return;
  }
  // Stores the parsed number rather than the text, so the blanks around it are gone.
  sender->SetAsInteger(level);
}
