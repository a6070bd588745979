/*
 * Builds the tables behind the setup detail applets from compact specs and lets durations and
 * setup values be typed as text. MakeTables creates the tables and stores the specs; Construct
 * later wires masters, indexes and fields from them, then calls Configure for what a spec can't
 * express. The class detail module makes its tables in Build, called from its resource
 * registration, which has to run before Construct or there are no specs to work through. Posting a
 * setup time passes through handlers that fill a missing duration and commit.
 */
#include "plugins/processmodeling/OVSetupClassDetail_DM.h"

#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int32_t SInvalidTimeFormat = 12615;

const TFormResourceRegistration setupDetailModuleResource(TOVSetupDetailDataModule::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration setupClassModuleResource(TSetupClassDetailDataModule::StaticClass(),
                                                         [](TComponent& instance) {
                                                           static_cast<TSetupClassDetailDataModule&>(instance).Build();
                                                         });

}  // namespace

// ---- shared

void TOVSetupDetailDataModule::MakeTables(const std::vector<TTableSpec>& specs) {
  for (const TTableSpec& spec : specs) {
    auto* table = MakeComponent<TOVTable>(*this, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    *spec.table = table;
    m_specs.push_back(spec);
  }
}

void TOVSetupDetailDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TTableSpec& spec : m_specs) {
    TOVTable& table = **spec.table;
    if (spec.master) {
      table.SetMasterSource(spec.master);
      table.SetIndexName(QString::fromLatin1(spec.index));
    }
    // Taken by value because the marks are cut off the path below.
    for (QString path : spec.fields) {
      bool readOnly = false, required = false, shown = false, typed = false;
      // Trailing marks may stand in any order: ! is read-only, * required, ~ shown as a duration,
      // # shown and typed as one. "id!*" gives the path "id", read-only and required;
      // "setupValuePV.Count()!" keeps its parentheses, since stripping stops at the first other
      // character.
      while (path.endsWith(u'!') || path.endsWith(u'*') || path.endsWith(u'~') || path.endsWith(u'#')) {
        const QChar mark = path.back();
        (mark == u'!' ? readOnly : mark == u'*' ? required : mark == u'~' ? shown : typed) = true;
        path.chop(1);
      }
      TField* field = table.AddFieldByName(path);
      if (!field) continue;
      field->SetReadOnly(readOnly);
      field->SetRequired(required);
      if (shown || typed)
        field->OnGetText = [this](TField* sender, QString& text, bool displayText) {
          DurationGetText(sender, text, displayText);
        };
      if (typed) {
        field->SetTag(1);
        field->OnSetText = [this](TField* sender, const QString& text) { DurationSetText(sender, text); };
      }
    }
  }
  // Runs last, so look-up fields added there find key fields such as setupValueFromP already in
  // place.
  Configure();
}

TDataSource* TOVSetupDetailDataModule::MakeSource(const char* name, TDataSet* dataSet) {
  auto* source = MakeComponent<TDataSource>(*this, QString::fromLatin1(name));
  source->SetDataSet(dataSet);
  return source;
}

// The look-up field matches keyField against the look-up table's id and shows its code. The
// table's name is put before the component name, so two tables can use the same field name.
TStringField* TOVSetupDetailDataModule::AddValueLookup(TOVTable& table, const char* name, const char* keyField,
                                                        TOVTable* lookup) {
  auto* field = MakeComponent<TStringField>(*this, table.Name() + QLatin1String(name));
  field->SetFieldName(QLatin1String(name));
  field->SetFieldKind(fkLookup);
  field->SetSize(100);
  field->SetDataSet(&table);
  field->SetLookupDataSet(lookup);
  field->SetKeyFields(QLatin1String(keyField));
  field->SetLookupKeyFields(QStringLiteral("id"));
  field->SetLookupResultField(QStringLiteral("code"));
  // Any name without the SetupValueFrom prefix is labelled To.
  field->SetDisplayLabel(QString::fromLatin1(name).startsWith(u"SetupValueFrom") ? QStringLiteral("From")
                                                                                   : QStringLiteral("To"));
  field->OnSetText = [this](TField* sender, const QString& text) { SetupValueLookupSetText(sender, text); };
  return field;
}

// An assigned OnWarning replaces the dialog altogether. Without it, the text comes from the
// international service, or from GetResMsg if there is no service.
void TOVSetupDetailDataModule::Warn(int32_t messageID) {
  if (OnWarning) {
    OnWarning(messageID);
    return;
  }
  ComPtr<IOVIntlService> intl = GetIntlService();
  LocMessageDlg(intl ? intl->GetResMsg(messageID) : GetResMsg(messageID), mtWarning, {mbOK}, 0);
}

void TOVSetupDetailDataModule::DurationGetText(TField* sender, QString& text, bool) {
  text = sender->IsNull() ? QString() : DurationToStr(sender->AsFloat(), 2, ovduAuto);
}

void TOVSetupDetailDataModule::DurationSetText(TField* sender, const QString& text) {
  // A parse failure leaves -1, so it takes the same path as a negative duration.
  double seconds = -1;
  try {
    seconds = StrToDuration(text, ovduSec);
  } catch (const Exception&) {
    seconds = -1;
  }
  // The range is checked before the cast because a double beyond int32_t can't be converted
  // validly. Rejected input gives a warning and stores 0 rather than keeping the old value.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 2147483647.0) {
    Warn(SInvalidTimeFormat);
    seconds = 0;
  }
  // Fractions are dropped, not rounded: 90.7 seconds is stored as 90.
  sender->SetAsInteger(int32_t(std::trunc(seconds)));
}

// Turns a typed code into a record id and writes it to the key field, not to the look-up field
// itself. The comparison is exact and case-sensitive, and the first match wins. Unknown text
// leaves the key as it was, without a warning. The search moves the look-up table's cursor.
void TOVSetupDetailDataModule::SetupValueLookupSetText(TField* sender, const QString& text) {
  auto* lookup = dynamic_cast<TOVTable*>(sender->LookupDataSet());
  if (!lookup || !lookup->Active()) return;
  for (lookup->First(); !lookup->Eof(); lookup->Next())
    if (lookup->FieldByName(QStringLiteral("code"))->AsString() == text) {
      sender->DataSet()->FieldByName(sender->KeyFields())->SetAsInteger(lookup->GetRecordID());
      return;
    }
}

void TOVSetupDetailDataModule::TransitionTableBeforePost(TDataSet* dataSet) {
  TField* duration = dataSet->FieldByName(QStringLiteral("duration"));
  if (duration->IsNull()) duration->SetAsInteger(0);
}

void TOVSetupDetailDataModule::TransitionTableAfterPost(TDataSet* dataSet) {
  // Commits on every post, if the table has a transaction. The cast is unchecked, so attach this
  // handler to TOVTable data sets only.
  if (ComPtr<IOVTransaction> transaction = static_cast<TOVTable*>(dataSet)->Transaction())
    transaction->Commit(true, false);
}

// ---- the setup class detail's tables

void TSetupClassDetailDataModule::Build() {
  // Two tables read BOSetupClass because each drives its own details: SetupClassDetailTable the
  // applicable resources, SetupClassTable the setup values.
  MakeTables({{&SetupClassDetailTable, "SetupClassDetailTable", "BOSetupClass", nullptr, "",
               {"id!*", "cls!", "code*", "defaultDuration", "setupValuePV.Count()!"}},
              {&SetupClassTable, "SetupClassTable", "BOSetupClass", nullptr, "",
               {"id", "code*", "defaultDuration", "setupValuePV.Count()!"}}});
  // Sources are made between the MakeTables calls because a spec takes its master's pointer at
  // once; a source created later would be missing from the row.
  SetupClassDetailSource = MakeSource("SetupClassDetailSource", SetupClassDetailTable);
  SetupClassSource = MakeSource("SetupClassSource", SetupClassTable);
  MakeTables({{&SetupValueTable, "SetupValueTable", "BOSetupValue", SetupClassSource, "setupValuePV",
               {"id", "cls", "code*", "defaultDurationFrom~", "defaultDurationTo~", "gradationLevel",
                "setupClassP.code", "setupClassP*"}}});
  SetupValueSource = MakeSource("SetupValueSource", SetupValueTable);
  // ValueTransitionTable follows the current setup value, while SetupTimeTextTable has no master
  // and is narrowed by ShowSetupTimesOf instead.
  MakeTables({{&ValueTransitionTable, "ValueTransitionTable", "BOValueTransition", SetupValueSource,
               "valueTransitionFromPV",
               {"id", "cls", "duration~", "setupValueFromP.code", "setupValueToP.code", "setupValueFromP*",
                "setupValueToP*"}},
              {&SetupTimeTextTable, "SetupTimeTextTable", "BOValueTransition", nullptr, "",
               {"id", "duration#", "setupValueFromP.code", "setupValueToP.code", "setupValueFromP*",
                "setupValueToP*"}},
              {&SetupValueLookupTable, "SetupValueLookupTable", "BOSetupValue", SetupClassSource, "setupValuePV",
               {"id*", "code*"}},
              {&ApplicableResourceTable, "ApplicableResourceTable", "BOProductionResource", SetupClassDetailSource,
               "productionResourceApplyPV",
               {"id", "code*", "description", "siteP*", "siteP.description", "siteP.code"}}});
}

void TSetupClassDetailDataModule::Configure() {
  // Both look-ups share one table, which follows SetupClassTable, so From and To offer values of
  // the current class only.
  AddValueLookup(*SetupTimeTextTable, "SetupValueFromLookup", "setupValueFromP", SetupValueLookupTable);
  AddValueLookup(*SetupTimeTextTable, "SetupValueToLookup", "setupValueToP", SetupValueLookupTable);
  SetupTimeTextTable->BeforePost = [this](TDataSet* dataSet) { TransitionTableBeforePost(dataSet); };
  SetupTimeTextTable->AfterPost = [this](TDataSet* dataSet) { TransitionTableAfterPost(dataSet); };
}

void TSetupClassDetailDataModule::OpenTables() {
  // Masters open before their details, and the look-up table before SetupTimeTextTable, whose
  // look-up fields read it.
  for (TOVTable* table : {SetupClassDetailTable, SetupClassTable, SetupValueTable, ValueTransitionTable,
                          ApplicableResourceTable, SetupValueLookupTable, SetupTimeTextTable})
    table->Open();
}

void TSetupClassDetailDataModule::CloseTables() {
  if (!SetupClassTable) return;  // not built
  // SetupTimeTextTable closes first and its look-up table last, so its look-up fields aren't left
  // open over closed data.
  for (TOVTable* table : {SetupTimeTextTable, ApplicableResourceTable, SetupClassTable, SetupValueTable,
                          ValueTransitionTable, SetupClassDetailTable, SetupValueLookupTable})
    table->Close();
}

void TSetupClassDetailDataModule::ShowSetupTimesOf(int32_t setupClassID) {
  TOVTable& times = *SetupTimeTextTable;
  // Remembered so that a closed table stays closed; the new filter then applies when it is next
  // opened.
  const bool open = times.Active();
  times.Close();
  // Without this, the condition for the previous class would remain beside the new one.
  times.Filter().Clear();
  AddOVFilter(times, QStringLiteral("setupValueFromP.setupClassP"), ovapicoEqual, OleVariant(setupClassID));
  if (open) times.Open();
}

// Rereads the setup times and the codes their look-ups show, leaving the other tables alone.
void TSetupClassDetailDataModule::RefreshSetupTimeTextTables() {
  for (TOVTable* table : {SetupTimeTextTable, SetupValueLookupTable}) table->Refresh();
}
