/*
 * Builds the tables and fields behind the operations grid and converts yield and transfer time
 * between stored numbers and grid text. A registered callback creates the tables and hangs the
 * operations on the process step table through a data source; Construct then adds the fields,
 * hooks their text events and reads the preferences. DisplayPrecision and DisplayUnit, set by
 * SetPreferences, steer the later conversions to text. OpenTables and CloseTables handle the step
 * and operation tables, while the potential resource table is open only while a new operation gets
 * its default resource.
 */
#include "plugins/core/OVOperationGrid_DM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int32_t SYieldRange = 18808;
constexpr int32_t PrefDisplayPrecision = 3, PrefDisplayUnit = 4;
// A field's tag: the grid takes typed keys (1) or never (3).
constexpr int32_t TagEditable = 1, TagReadOnly = 3;

// Construct dereferences the components made here, so this callback has to run before it. The
// order inside matters too: the step table exists before its data source, and the data source
// before the operations take it as master.
const TFormResourceRegistration operationGridModuleResource(TOVOperationGridDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVOperationGridDataModule&>(instance);
  auto table = [&module](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetUserDefinedFields(false);
    return made;
  };
  module.ProcessStepTable = table("ProcessStepTable", "BOProcessStep");
  module.MProcessStepDataSource = MakeComponent<TDataSource>(module, QStringLiteral("MProcessStepDataSource"));
  module.MProcessStepDataSource->SetDataSet(module.ProcessStepTable);
  module.StdOperationTable = table("StdOperationTable", "BOStandardOperation");
  module.StdOperationTable->SetMasterSource(module.MProcessStepDataSource);
  module.StdOperationTable->SetAutoCommit(true);
  module.OperationDurationQualifier = MakeComponent<TOVEnumLookupDataSet>(module, QStringLiteral("OperationDurationQualifier"));
  module.OperationDurationQualifier->SetDataSet(module.StdOperationTable);
  module.OperationDurationQualifier->SetDataField(QStringLiteral("operationDurationQualifier"));
  module.LkpPotResourceTable = table("LkpPotResourceTable", "BOPotentialResource");
});

// One row of the field lists in Construct; the path may run through references, as in
// processStepP.code.
struct TFieldSpec {
  const char* path;
  int32_t tag;  // 0: none
  bool required;
  bool readOnly;
};

// Flags are only switched on: a false in the spec leaves the field as AddFieldByName made it.
// Returns nullptr when the table gives no field for the path.
TField* AddField(TOVTable& table, const TFieldSpec& spec) {
  TField* field = table.AddFieldByName(QString::fromLatin1(spec.path));
  if (!field) return nullptr;
  field->SetTag(spec.tag);
  if (spec.required) field->SetRequired(true);
  if (spec.readOnly) field->SetReadOnly(true);
  return field;
}

}  // namespace

// Fields come before events: the lookups of yield and transferTime further down rely on the
// operations list having added them.
void TOVOperationGridDataModule::Construct() {
  TOVDataModule::Construct();
  // Together with the master source, this index name ties the operations to the current process
  // step.
  StdOperationTable->SetIndexName(QStringLiteral("standardOperationPV"));
  const TFieldSpec steps[] = {{"standardOperationPV.Count()", TagReadOnly, false, true},
                              {"code", TagEditable, true, false},
                              {"id", TagReadOnly, true, true},
                              {"sourcingProcessP", TagEditable, true, false}};
  for (const TFieldSpec& spec : steps) AddField(*ProcessStepTable, spec);
  const TFieldSpec operations[] = {{"id", TagReadOnly, true, true},
                                   {"baseOnStandardOperation", TagReadOnly, false, true},
                                   {"defaultPotentialResourceP", TagEditable, true, false},
                                   {"description", TagEditable, false, false},
                                   {"transferLot", TagEditable, false, false},
                                   {"expiryDate", TagEditable, false, false},
                                   {"effectivityDate", TagEditable, false, false},
                                   {"rejectConstant", TagEditable, false, false},
                                   {"sequenceNumber", TagEditable, true, false},
                                   {"yield", TagEditable, true, false},
                                   {"processStepP", TagEditable, true, false},
                                   {"processStepP.code", TagReadOnly, false, true},
                                   {"transferTime", TagEditable, false, false},
                                   {"processStepP.sourcingProcessP.description", TagReadOnly, false, true},
                                   {"processStepP.sourcingProcessP", TagReadOnly, false, true},
                                   {"operationDurationQualifier", 0, true, false}};
  for (const TFieldSpec& spec : operations) AddField(*StdOperationTable, spec);
  // The readable side of operationDurationQualifier: the stored value is looked up as ID in the
  // enum data set and the matching String is shown. The grid has a column for this field, not for
  // the raw one.
  auto* qualifier = MakeComponent<TStringField>(*this, QStringLiteral("StdOperationTableLkpOperationDurationQualifier"));
  qualifier->SetFieldName(QStringLiteral("LkpOperationDurationQualifier"));
  qualifier->SetFieldKind(fkLookup);
  qualifier->SetSize(100);
  qualifier->SetLookupDataSet(OperationDurationQualifier);
  qualifier->SetKeyFields(QStringLiteral("operationDurationQualifier"));
  qualifier->SetLookupKeyFields(QStringLiteral("ID"));
  qualifier->SetLookupResultField(QStringLiteral("String"));
  qualifier->SetDisplayLabel(QStringLiteral("Duration Qualifier"));
  qualifier->SetDataSet(StdOperationTable);
  const TFieldSpec potentials[] = {{"operationDuration", TagEditable, true, false},
                                   {"quantity", TagEditable, false, false},
                                   {"operationP", TagEditable, true, false},
                                   {"id", TagReadOnly, false, true}};
  for (const TFieldSpec& spec : potentials) AddField(*LkpPotResourceTable, spec);

  TField* yield = StdOperationTable->FieldByName(QStringLiteral("yield"));
  yield->OnGetText = [this](TField* f, QString& t, bool d) { YieldGetText(f, t, d); };
  // StrToFloat raises on text that is not a number and YieldSetText raises outside the range; both
  // end here as a warning, so neither leaves the field event.
  yield->OnSetText = [this](TField* f, const QString& t) {
    try {
      YieldSetText(f, t);
    } catch (const Exception& e) {
      Warn(e.Message());
    }
  };
  TField* transfer = StdOperationTable->FieldByName(QStringLiteral("transferTime"));
  transfer->OnGetText = [this](TField* f, QString& t, bool d) { TransferTimeGetText(f, t, d); };
  transfer->OnSetText = [this](TField* f, const QString& t) {
    try {
      TransferTimeSetText(f, t);
    } catch (const Exception& e) {
      Warn(e.Message());
    }
  };
  StdOperationTable->OnNewRecord = [this](TDataSet* d) { StdOperationTableNewRecord(d); };
  StdOperationTable->BeforeDelete = [this](TDataSet* d) { StdOperationTableBeforeDelete(d); };
  // Without a browser form the service stays empty, and SetPreferences settles on 2 and "a".
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) PreferencesService = QueryTo<IOVPreferencesService>(browser.get());
  SetPreferences();
}

void TOVOperationGridDataModule::SetPreferences() {
  // A missing service reads as an empty string, which then takes the same path as an unusable
  // preference.
  auto read = [this](int32_t id) {
    QString value;
    if (PreferencesService) PreferencesService->GetPreference(OleVariant(id), value);
    return value;
  };
  auto write = [this](int32_t id, const char* value) {
    if (PreferencesService) PreferencesService->SetPreference(OleVariant(id), QString::fromLatin1(value));
  };
  bool ok = false;
  int32_t precision = read(PrefDisplayPrecision).trimmed().toInt(&ok);
  // The repaired value is read back, so what the service holds after the write wins. A stored
  // "abc" fails toInt, "2" is written and read again, giving 2; the last fallback covers a value
  // that still cannot be read.
  if (!ok) {
    write(PrefDisplayPrecision, "2");
    precision = read(PrefDisplayPrecision).trimmed().toInt(&ok);
    if (!ok) precision = 2;
  }
  DisplayPrecision = precision;
  DisplayUnit = read(PrefDisplayUnit);
  // Only an empty unit is repaired; other text is kept as it is and interpreted when a transfer
  // time is shown.
  if (DisplayUnit.isEmpty()) {
    write(PrefDisplayUnit, "a");
    DisplayUnit = read(PrefDisplayUnit);
    if (DisplayUnit.isEmpty()) DisplayUnit = QStringLiteral("a");
  }
  // Closed tables are skipped, so a change of preferences never opens one.
  for (TOVTable* table : {ProcessStepTable, StdOperationTable})
    if (table && table->Active()) table->Refresh();
}

// The step table is the master of the operations, so it opens first.
void TOVOperationGridDataModule::OpenTables() {
  ProcessStepTable->Open();
  StdOperationTable->Open();
}

// The step table closes first, then the operations. The potential resource table is left out
// because the new-record handler closes it itself.
void TOVOperationGridDataModule::CloseTables() {
  ProcessStepTable->Close();
  StdOperationTable->Close();
}

// The fallback text serves both when there is no international service and when the service has no
// text for the id.
QString TOVOperationGridDataModule::Message(int32_t id, const char* fallback) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

void TOVOperationGridDataModule::Warn(const QString& message) {
  LocMessageDlg(message, mtWarning, TMsgDlgButtons{mbOK}, 0);
}

void TOVOperationGridDataModule::YieldGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) {
    text.clear();
    return;
  }
  // The field holds a fraction: 0.985 with precision 2 shows as "98.50 %". The clamp keeps a
  // negative precision preference from reaching the formatting, where it would mean Qt's default
  // precision.
  text = QStringLiteral("%1 %").arg(sender->AsFloat() * 100, 3, 'f', std::max(0, DisplayPrecision));
}

// Takes a percentage and stores a fraction, the reverse of YieldGetText. "95 %" becomes "95" after
// the sign is blanked and the text trimmed, and 0.95 is stored.
void TOVOperationGridDataModule::YieldSetText(TField* sender, const QString& text) {
  QString typed = text;
  if (const int at = typed.indexOf(u'%'); at >= 0) typed[at] = u' ';
  const double value = StrToFloat(typed.trimmed());
  // Both ends are allowed: 0 and 100 pass and are stored as 0 and 1. The check comes before the
  // assignment, so a rejected value never reaches the field.
  if (value < 0 || value > 100) throw Exception(Message(SYieldRange, "Yield must be a float value between 0 and 100."));
  sender->SetAsFloat(value / 100);
}

void TOVOperationGridDataModule::TransferTimeGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) {
    text.clear();
    return;
  }
  // A unit text starting with "b" selects the automatic unit; other texts go through
  // GetStrToDurUnit.
  const TOVDurUnit unit = DisplayUnit.startsWith(u'b') ? ovduAuto : GetStrToDurUnit(DisplayUnit);
  text = DurationToStr(sender->AsFloat(), DisplayPrecision, unit);
}

void TOVOperationGridDataModule::TransferTimeSetText(TField* sender, const QString& text) {
  const double seconds = StrToDuration(text, ovduSec);
  // The field takes whole numbers, so the cast drops a fraction: 90.7 is stored as 90. Fields with
  // another name are left alone.
  if (sender->FieldName() == u"transferTime") sender->SetAsInteger(int32_t(seconds));
}

// Gives a new operation its sequence number and a default potential resource, since
// defaultPotentialResourceP is a required field. The resource has to be posted before its record
// id is put into the operation.
void TOVOperationGridDataModule::StdOperationTableNewRecord(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("sequenceNumber"))->SetAsInteger(dataSet->RecordCount());
  // The destructor closes the table on each way out, also when Insert or Post raises. On the
  // normal path it runs after the last line has read the new record's id.
  struct TCloseAtExit {
    TOVTable* table;
    ~TCloseAtExit() { table->Close(); }
  } closeAtExit{LkpPotResourceTable};
  LkpPotResourceTable->Open();
  LkpPotResourceTable->Insert();
  // The two records point at each other: the resource names the operation here, and the operation
  // names the resource in the last line.
  LkpPotResourceTable->FieldByName(QStringLiteral("operationP"))->SetAsInteger(StdOperationTable->GetRecordID());
  LkpPotResourceTable->FieldByName(QStringLiteral("operationDuration"))->SetAsInteger(60);
  LkpPotResourceTable->FieldByName(QStringLiteral("quantity"))->SetAsFloat(1.0);
  LkpPotResourceTable->Post();
  dataSet->FieldByName(QStringLiteral("defaultPotentialResourceP"))->SetAsInteger(LkpPotResourceTable->GetRecordID());
}

// Clears the reference to the process step before the deletion goes on; the record must be in edit
// state for the field to be changed.
void TOVOperationGridDataModule::StdOperationTableBeforeDelete(TDataSet* dataSet) {
  dataSet->Edit();
  dataSet->FieldByName(QStringLiteral("processStepP"))->Clear();
}

// Module teardown closes the tables through CloseTables while the inherited part is still intact.
void TOVOperationGridDataModule::DestroyModule() {
  CloseTables();
  TOVDataModule::DestroyModule();
}
