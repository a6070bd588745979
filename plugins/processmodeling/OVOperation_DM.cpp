/*
 * Creates and wires the tables, data sources and services behind the operation form, and checks
 * what the user types into them. Build makes the bare components; Construct then adds fields,
 * look-ups and handlers, and so relies on Build having run. ShowTableOf points the shared data
 * sources at the standard or the specialized table, and Shown reads that choice back from the
 * master source. The potential resources hang on the same source, so they follow the operation
 * shown. Both operation tables carry calculated fields of the same names, which lets the form read
 * either one without asking which it is.
 */
#include "plugins/processmodeling/OVOperation_DM.h"

#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVDateFunc_UNT.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/DBFields.h"

namespace operation_dm {

constexpr int32_t SBadYield = 12630, SBadDuration = 12631, SLastResource = 12632, SBadQuantity = 12633;

// Runs Build on the new instance. Construct dereferences the tables as soon as its base call
// returns, so the components must exist by then.
const TFormResourceRegistration operationModuleResource(TOperationDataModule::StaticClass(), [](TComponent& instance) {
  static_cast<TOperationDataModule&>(instance).Build();
});

TOVTable* MakeTable(TOperationDataModule& m, const char* name, const char* className) {
  auto* table = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  return table;
}

// A null data set is accepted: such a source feeds nothing until ShowTableOf gives it a table.
TDataSource* MakeSource(TOperationDataModule& m, const char* name, TDataSet* dataSet) {
  auto* source = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
  source->SetDataSet(dataSet);
  return source;
}

// "path", "path!" read-only, "path*" required.
void AddFields(TOVTable& table, std::initializer_list<const char*> paths) {
  for (const char* spec : paths) {
    QString path = QString::fromLatin1(spec);
    bool readOnly = false, required = false;
    // Marks are peeled off the end one by one, so they combine in any order: "id!*" loses "*"
    // (required), then "!" (read-only), and leaves the path "id".
    while (path.endsWith(u'!') || path.endsWith(u'*')) {
      (path.back() == u'!' ? readOnly : required) = true;
      path.chop(1);
    }
    // A path that yields no field is passed over without an error, so code reading an optional
    // path has to allow for its absence, as CalcOperation does with FindField.
    if (TField* field = table.AddFieldByName(path)) {
      field->SetReadOnly(readOnly);
      field->SetRequired(required);
    }
  }
}

// The component's name is the table's name plus the field's, so both operation tables can own a
// field called "CalcProcessStepID" without a clash of names in the module. A type other than
// boolean or string gives an integer field.
TField* AddCalculated(TOperationDataModule& m, TOVTable& table, const char* name, TFieldType type) {
  TField* field = type == ftBoolean ? static_cast<TField*>(MakeComponent<TBooleanField>(m, table.Name() + QLatin1String(name)))
                  : type == ftString ? static_cast<TField*>(MakeComponent<TStringField>(m, table.Name() + QLatin1String(name)))
                                     : static_cast<TField*>(MakeComponent<TIntegerField>(m, table.Name() + QLatin1String(name)));
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(fkCalculated);
  field->SetDataSet(&table);
  return field;
}

// Shows a value from another table: the row's key field is matched with "id" in the lookup table
// and the result field of the match is displayed. For "RscCodeLookup", resourceP = 5 finds the
// resource with id 5 and shows its code.
TField* AddLookup(TOperationDataModule& m, TOVTable& table, const char* name, const char* key, TOVTable* lookup,
                  const char* result, const char* label) {
  auto* field = MakeComponent<TStringField>(m, table.Name() + QLatin1String(name));
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(fkLookup);
  field->SetSize(250);
  field->SetDataSet(&table);
  field->SetLookupDataSet(lookup);
  field->SetKeyFields(QString::fromLatin1(key));
  field->SetLookupKeyFields(QStringLiteral("id"));
  field->SetLookupResultField(QString::fromLatin1(result));
  field->SetDisplayLabel(QString::fromLatin1(label));
  return field;
}

}  // namespace operation_dm

using namespace operation_dm;

// The order matters in two places: MOperationDataSource is given StdOperationTable, and the
// services are given ServiceTransaction, so these have to be made first.
void TOperationDataModule::Build() {
  PotentialResourceTable = MakeTable(*this, "PotentialResourceTable", "BOPotentialResource");
  StdOperationTable = MakeTable(*this, "StdOperationTable", "BOStandardOperation");
  SpecOperationTable = MakeTable(*this, "SpecOperationTable", "BOSpecializedOperation");
  // Resources have two tables on purpose. The form filters, closes and moves RscLookupTable for
  // its selection dialog, while RscIdLookupTable stays unfiltered to resolve the grid's look-up
  // fields. With one table, a site filter would blank the codes of resources from other sites. The
  // two site tables are split the same way.
  RscLookupTable = MakeTable(*this, "RscLookupTable", "BOResource");
  RscIdLookupTable = MakeTable(*this, "RscIdLookupTable", "BOResource");
  SiteIdLookupTable = MakeTable(*this, "SiteIdLookupTable", "BOSite");
  SiteLookupTable = MakeTable(*this, "SiteLookupTable", "BOSite");
  OperationStepTable = MakeTable(*this, "OperationStepTable", "BOOperationStep");
  LkpSourceStepTable = MakeTable(*this, "LkpSourceStepTable", "BOProcessStep");
  PotRscLookupTable = MakeTable(*this, "PotRscLookupTable", "BOPotentialResource");
  // The potential resources' index is checked against a master table: the standard one until one is shown.
  MOperationDataSource = MakeSource(*this, "MOperationDataSource", StdOperationTable);
  OperationDataSource = MakeSource(*this, "OperationDataSource", nullptr);
  MultiplierDataSource = MakeSource(*this, "MultiplierDataSource", nullptr);
  // Both services share this one transaction, apart from the edits in the tables. The form commits
  // it once a service has succeeded, or rolls it back.
  ServiceTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("ServiceTransaction"));
  ServiceTransaction->SetRestartOnErrors(false);
  auto service = [this](const char* name, const char* serviceName) {
    auto* made = MakeComponent<TOVDBService>(*this, QString::fromLatin1(name));
    made->SetServiceName(QString::fromLatin1(serviceName));
    made->SetTransaction_(ServiceTransaction);
    return made;
  };
  SpecializeOpService = service("SpecializeOpService", "BR: Change Resource Assign To MO Step");
  RevertBackToStdOpService = service("RevertBackToStdOpService", "BR: Delete the specialized operation of MO Step");
}

void TOperationDataModule::Construct() {
  TOVDataModule::Construct();
  // Both tables list the potential resources of the operation that is current in the master
  // source. The second one has its own position, so the form can read a site from it while the
  // user is on some other row of the grid.
  for (TOVTable* table : {PotentialResourceTable, PotRscLookupTable}) {
    table->SetMasterSource(MOperationDataSource);
    table->SetIndexName(QStringLiteral("potentialResourcePV"));
  }
  TOVTable& p = *PotentialResourceTable;
  AddFields(p, {"id!*", "operationDuration*", "setupDuration", "quantity", "resourceP", "resourceP.code!",
                "resourceP.description!", "operationP*", "resourceP.parentSiteP!", "resourceP.parentSiteP.code!",
                "resourceP.cls!"});
  // The two handlers belong together: DurationSetText stores whole seconds and DurationGetText
  // formats them again. Replacing one alone would make the text shown disagree with the text
  // accepted.
  for (const char* name : {"operationDuration", "setupDuration"}) {
    TField* f = p.FieldByName(QString::fromLatin1(name));
    f->SetTag(1);
    f->OnSetText = [this](TField* sender, const QString& text) { DurationSetText(sender, text); };
    f->OnGetText = [this](TField* sender, QString& text, bool display) { DurationGetText(sender, text, display); };
  }
  p.FieldByName(QStringLiteral("operationDuration"))->SetDisplayLabel(QStringLiteral("Duration"));
  p.FieldByName(QStringLiteral("setupDuration"))->SetDisplayLabel(QStringLiteral("Setup Duration"));
  p.FieldByName(QStringLiteral("quantity"))->SetDisplayLabel(QStringLiteral("Quantity"));
  p.FieldByName(QStringLiteral("quantity"))->OnValidate = [this](TField* sender) { QuantityValidate(sender); };
  AddLookup(*this, p, "RscCodeLookup", "resourceP", RscIdLookupTable, "code", "Code");
  AddLookup(*this, p, "RscDescriptionLookup", "resourceP", RscIdLookupTable, "description", "Description");
  // Keyed on the site of the row's resource, because the row has no site of its own. The site
  // therefore changes through the choice of a resource.
  AddLookup(*this, p, "SiteCodeLookup", "resourceP.parentSiteP", SiteIdLookupTable, "code", "Site");
  AddCalculated(*this, p, "CalcIsDefaultPotRsc", ftBoolean)->SetDisplayLabel(QStringLiteral("Default"));
  p.OnCalcFields = [this](TDataSet* dataSet) { CalcPotentialResource(dataSet); };
  p.BeforeDelete = [this](TDataSet* dataSet) { PotentialResourceBeforeDelete(dataSet); };
  p.BeforeInsert = [this](TDataSet* dataSet) { PotentialResourceBeforeInsert(dataSet); };
  p.SetAutoCommit(true);

  // The last two paths narrow the sourcing process to a class, in brackets, to reach its site.
  // PrepareResourceLookup picks between them by the process's cls.
  AddFields(*StdOperationTable,
            {"baseOnStandardOperation!", "id!", "expiryDate", "effectivityDate", "description", "processStepP*", "yield*",
             "transferLot", "rejectConstant", "sequenceNumber", "transferTime", "uniqueCode!", "operationDurationQualifier*",
             "defaultPotentialResourceP*", "specializedOperationPV.Count()!", "processStepP.code!", "processStepP.type!",
             "processStepP.sourcingProcessP!", "processStepP.sourcingProcessP.code!", "processStepP.sourcingProcessP.cls!",
             "processStepP.sourcingProcessP.[BOManufacturingProcess].siteP!",
             "processStepP.sourcingProcessP.[BODistributionProcess].warehouseReceivingP.siteP!"});
  // Process data is reached here through "standardOperationP.". CalcOperation puts that prefix
  // before the standard table's paths, so a path it copies must be listed in both tables, here
  // with the prefix.
  AddFields(*SpecOperationTable,
            {"baseOnStandardOperation", "code*", "description", "id", "multiplier", "rejectConstant", "transferLot",
             "standardOperationP", "siteP", "standardOperationP.processStepP", "standardOperationP.processStepP.code",
             "standardOperationP.processStepP.type", "standardOperationP.processStepP.sourcingProcessP",
             "standardOperationP.processStepP.sourcingProcessP.cls", "transferTime", "yield*", "uniqueCode",
             "operationDurationQualifier*", "defaultPotentialResourceP*", "sequenceNumber"});
  // The standard operation has no standard operation: a field of no value for the edit that both tables feed.
  AddCalculated(*this, *StdOperationTable, "standardOperationP", ftInteger);
  // Everything in this loop is made once per table under the same field names, so that an edit
  // bound to OperationDataSource keeps working when the source switches tables.
  for (TOVTable* table : {StdOperationTable, SpecOperationTable}) {
    // The qualifier's text, from the enumeration of the table's own field.
    auto* qualifiers = MakeComponent<TOVEnumLookupDataSet>(
        *this, table == StdOperationTable ? QStringLiteral("OperationDurationQualifier")
                                          : QStringLiteral("SpecOperationDurationQualifier"));
    qualifiers->SetDataSet(table);
    qualifiers->SetDataField(QStringLiteral("operationDurationQualifier"));
    auto* qualifier = MakeComponent<TStringField>(*this, table->Name() + QStringLiteral("LkpOperationDurationQualifier"));
    qualifier->SetFieldName(QStringLiteral("LkpOperationDurationQualifier"));
    qualifier->SetFieldKind(fkLookup);
    qualifier->SetSize(100);
    qualifier->SetLookupDataSet(qualifiers);
    // The stored number is matched with the enumeration's "ID", and its "String" is what the user
    // sees.
    qualifier->SetKeyFields(QStringLiteral("operationDurationQualifier"));
    qualifier->SetLookupKeyFields(QStringLiteral("ID"));
    qualifier->SetLookupResultField(QStringLiteral("String"));
    qualifier->SetDataSet(table);
    TField* yield = table->FieldByName(QStringLiteral("yield"));
    yield->OnSetText = [this](TField* sender, const QString& text) { YieldSetText(sender, text); };
    yield->OnGetText = [this](TField* sender, QString& text, bool display) { YieldGetText(sender, text, display); };
    for (const char* name : {"CalcProcessStepID", "CalcSourcingProcessID", "CalcSourcingProcessCls"})
      AddCalculated(*this, *table, name, ftInteger);
    AddCalculated(*this, *table, "CalcProcessStepCode", ftString);
    table->OnCalcFields = [this](TDataSet* dataSet) { CalcOperation(dataSet); };
    // A post to the specialized table leaves the mark alone. The form reads the mark before a
    // commit to decide whether to ask the user.
    table->AfterPost = [this, table](TDataSet*) {
      if (table == StdOperationTable) StandardOperationChanged = true;
    };
  }
  // Potential resources belong to either kind of operation, so the table shown at the time of the
  // post decides whether a standard operation was changed.
  p.AfterPost = [this](TDataSet*) {
    if (Shown() == StdOperationTable) StandardOperationChanged = true;
  };
  AddFields(*RscLookupTable, {"id", "code", "description", "parentSiteP.code", "parentSiteP", "cls"});
  AddFields(*RscIdLookupTable, {"id", "code", "description"});
  AddFields(*SiteIdLookupTable, {"id", "code", "description"});
  AddFields(*SiteLookupTable, {"id", "code", "description"});
  AddFields(*OperationStepTable, {"id!", "plannedSupplyOrderP.status!"});
  AddFields(*LkpSourceStepTable, {"id!", "multiplier"});
  AddFields(*PotRscLookupTable, {"resourceP.parentSiteP!", "resourceP"});
}

// The two operation tables are left out, since the form opens the one it shows, and so is
// OperationStepTable, which StepOrderIsStatus4 opens for itself. Call ShowTableOf first, so that
// the detail tables open against the right master.
void TOperationDataModule::OpenTables() {
  for (TOVTable* table : {RscLookupTable, SiteLookupTable, SiteIdLookupTable, RscIdLookupTable, PotentialResourceTable,
                          LkpSourceStepTable, PotRscLookupTable})
    table->Open();
}

void TOperationDataModule::CloseTables() {
  // Build makes the tables together, so one null pointer tells that there is nothing to close yet.
  if (!RscLookupTable) return;
  for (TOVTable* table : {RscLookupTable, SiteLookupTable, SiteIdLookupTable, RscIdLookupTable, PotentialResourceTable,
                          LkpSourceStepTable, PotRscLookupTable})
    table->Close();
}

// Opens and closes its table on each call, so nothing stays open between calls. A step that is not
// found gives false, and the && keeps the status from being read off some other record.
bool TOperationDataModule::StepOrderIsStatus4(int32_t stepID) {
  if (stepID == COVAPIInvalidRecordID) return false;
  OperationStepTable->Open();
  const bool four = OperationStepTable->FindRecordID(stepID) &&
                    OperationStepTable->FieldByName(QStringLiteral("plannedSupplyOrderP.status"))->AsInteger() == 4;
  OperationStepTable->Close();
  return four;
}

// Class 80 puts the standard table in the operation and master sources and LkpSourceStepTable in
// the multiplier source; class 79 puts the specialized table in all three. Any other number, such
// as 0, empties them, and Shown then returns nullptr. Tables are neither opened nor closed here,
// so the caller closes the old one beforehand.
void TOperationDataModule::ShowTableOf(int32_t classID) {
  TOVTable* shown = classID == SpecializedClass ? SpecOperationTable : classID == StandardClass ? StdOperationTable : nullptr;
  OperationDataSource->SetDataSet(shown);
  MOperationDataSource->SetDataSet(shown);
  MultiplierDataSource->SetDataSet(classID == StandardClass ? LkpSourceStepTable : shown);
  // For a standard operation the mark is kept, so an edit posted earlier still brings up the
  // question at the commit.
  if (classID == SpecializedClass) StandardOperationChanged = false;
}

void TOperationDataModule::Warn(int32_t messageID) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  LocMessageDlg(intl ? intl->GetResMsg(messageID) : GetResMsg(messageID), mtWarning, {mbOK}, 0);
}

// The user types a percentage in the notation of the locale and the field stores a fraction: 95
// becomes 0.95. Both 0 and 100 are accepted. Refused text leaves the field's value as it was,
// because the assignment is never reached.
void TOperationDataModule::YieldSetText(TField* sender, const QString& text) {
  bool ok = false;
  const double percent = QLocale().toDouble(text.trimmed(), &ok);
  // The test for a finite number is needed because NaN would pass both range comparisons.
  if (!ok || !std::isfinite(percent) || percent < 0 || percent > 100) {
    Warn(SBadYield);
    return;
  }
  sender->SetAsFloat(percent / 100);
}

void TOperationDataModule::YieldGetText(TField* sender, QString& text, bool displayText) {
  PercentageFieldGetText(sender, text, displayText);
}

void TOperationDataModule::DurationSetText(TField* sender, const QString& text) {
  double seconds = -1;
  // Text that cannot be parsed raises an exception. It is turned into -1, so it meets the same
  // range check and the same warning as a negative duration.
  try {
    seconds = StrToDuration(text, ovduSec);
  } catch (const Exception&) {
    seconds = -1;
  }
  // The upper limit is the largest int32_t, which keeps the cast below from overflowing.
  if (!std::isfinite(seconds) || seconds <= 0 || seconds > 2147483647.0) {
    Warn(SBadDuration);
    return;
  }
  // Fractions of a second are dropped: 90.7 is stored as 90.
  sender->SetAsInteger(int32_t(std::trunc(seconds)));
}

// A null duration shows as blank, so it can be told from a real value.
void TOperationDataModule::DurationGetText(TField* sender, QString& text, bool) {
  text = sender->IsNull() ? QString() : DurationToStr(sender->AsFloat(), 2, ovduAuto);
}

void TOperationDataModule::QuantityValidate(TField* sender) {
  bool ok = false;
  const double quantity = QLocale().toDouble(sender->DisplayText(), &ok);
  // Written as a negated "greater than" so that NaN is warned about along with zero and negative
  // numbers.
  if (!ok || !(quantity > 0)) Warn(SBadQuantity);
}

// An operation must keep at least one potential resource. EAbort stops the deletion without a
// second message after the warning.
void TOperationDataModule::PotentialResourceBeforeDelete(TDataSet* dataSet) {
  if (dataSet->RecordCount() > 1) return;
  Warn(SLastResource);
  throw EAbort();
}

// A sole row without a resource is there to be filled in, so a further row is refused, silently.
// RemoveResourceMenuItemClick on the form leaves just such a row.
void TOperationDataModule::PotentialResourceBeforeInsert(TDataSet* dataSet) {
  if (dataSet->RecordCount() == 1 && dataSet->FieldByName(QStringLiteral("resourceP"))->IsNull()) throw EAbort();
}

// The row is the default one when its id equals the shown operation's defaultPotentialResourceP.
// The tests before the comparison keep it from reading a missing, closed or empty table and give
// false instead.
void TOperationDataModule::CalcPotentialResource(TDataSet* dataSet) {
  TOVTable* shown = Shown();
  const bool isDefault = shown && shown->Active() && !shown->IsEmpty() &&
                         shown->FieldByName(QStringLiteral("defaultPotentialResourceP"))->AsInteger() ==
                             static_cast<TOVTable*>(dataSet)->GetRecordID();
  dataSet->FieldByName(QStringLiteral("CalcIsDefaultPotRsc"))->SetAsBoolean(isDefault);
}

// Fills the common process fields from either table. For a standard operation CalcProcessStepID
// comes from "processStepP", for a specialized one from "standardOperationP.processStepP". A
// specialized operation with no standard one gets all four cleared.
void TOperationDataModule::CalcOperation(TDataSet* dataSet) {
  const QString prefix = dataSet == SpecOperationTable ? QStringLiteral("standardOperationP.") : QString();
  const bool none = dataSet == SpecOperationTable && dataSet->FieldByName(QStringLiteral("standardOperationP"))->IsNull();
  const auto copy = [&](const char* to, const QString& from) {
    TField* target = dataSet->FieldByName(QString::fromLatin1(to));
    // FindField returns null for an unknown name where FieldByName would raise, so a path that was
    // not added clears the target instead of failing the whole calculation.
    TField* source = dataSet->FindField(prefix + from);
    if (none || !source || source->IsNull()) target->Clear();
    else target->SetValue(source->Value());
  };
  copy("CalcProcessStepID", QStringLiteral("processStepP"));
  copy("CalcProcessStepCode", QStringLiteral("processStepP.code"));
  copy("CalcSourcingProcessCls", QStringLiteral("processStepP.sourcingProcessP.cls"));
  copy("CalcSourcingProcessID", QStringLiteral("processStepP.sourcingProcessP"));
}
