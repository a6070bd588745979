/*
 * Builds and runs the tables behind the bucket series editor. A registration callback makes the
 * components, and Construct then gives them fields, links both period tables to the current series
 * and installs the handlers. Scrolling the series table therefore changes which periods the two
 * period tables hold. A period that is posted or deleted reopens the calendar's table and, unless
 * DeletingPeriod is set, tells the owner through OnPeriodsChanged. Starting the generation service
 * is left to the StartService callback, and the period tables are read again when it reports
 * success.
 */
#include "plugins/buckets/OVBucketsDatamodule_DM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "services/param/OVParamService_TLB.h"

namespace {

// The tables, the service and the sources are made with the module, so that it
// gives them its transaction; the fields follow in Construct.
const TFormResourceRegistration moduleResource(TOVBucketsDatamodule::StaticClass(), [](TComponent& instance) {
  // Order counts in this callback: a data source takes its table's pointer when it is made, and
  // the enumeration lookups take CalendarBucketTypeTable, so those tables have to exist first.
  auto& m = static_cast<TOVBucketsDatamodule&>(instance);
  auto table = [&m](const char* name, const char* className, int32_t cache) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetRecordCacheSize(cache);
    return made;
  };
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.BucketTypeTable = table("BucketTypeTable", "BOBucketType", 20);
  // Time zone 0 is a zone of its own (UTC), not an empty value.
  m.BucketTypeTable->SetOptions(m.BucketTypeTable->Options() | ovtoEnumeratedFieldsCannotBeNull);
  m.BucketTypeDataSource = source("BucketTypeDataSource", m.BucketTypeTable);
  m.DisplayedBucketPeriodTable = table("DisplayedBucketPeriodTable", "BOBucketPeriod", 200);
  m.BucketPeriodTable = table("BucketPeriodTable", "BOBucketPeriod", 200);
  m.DisplayedBucketPeriodDataSource = source("DisplayedBucketPeriodDataSource", m.DisplayedBucketPeriodTable);
  m.BucketPeriodDataSource = source("BucketPeriodDataSource", m.BucketPeriodTable);
  m.CalendarBucketTypeTable = table("CalendarBucketTypeTable", "BOCalendarBucketType", 20);
  m.FixedDurationBucketTypeTable = table("FixedDurationBucketTypeTable", "BOFixedDurationBucketType", 20);
  m.GenerateBucketService = MakeComponent<TOVDBService>(m, QStringLiteral("GenerateBucketService"));
  m.GenerateBucketService->SetServiceName(QStringLiteral("BR: Generate all buckets"));
  // The lists of values come from fields of CalendarBucketTypeTable, although the texts they
  // supply are shown on BucketTypeTable.
  auto enumeration = [&m](const char* name, const char* field) {
    auto* made = MakeComponent<TOVEnumLookupDataSet>(m, QString::fromLatin1(name));
    made->SetDataSet(m.CalendarBucketTypeTable);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  m.TimeZoneLookup = enumeration("TimeZoneLookup", "timeZone");
  m.PeriodTypeLookup = enumeration("PeriodTypeLookup", "periodType");
  m.WeekDayLookup = MakeComponent<TOVLookupDataSet>(m, QStringLiteral("WeekDayLookup"));
  // The position in the list is the key that the day field stores, so a day of 3 is shown as
  // Wednesday. Reordering the names would change the meaning of stored days.
  int32_t day = 0;
  for (const char* name : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
    m.WeekDayLookup->AddLookupValue(day++, QString::fromLatin1(name));
  m.TimeZoneDataSource = source("TimeZoneDataSource", m.TimeZoneLookup);
  m.PeriodTypeDataSource = source("PeriodTypeDataSource", m.PeriodTypeLookup);
  m.WeekDayDataSource = source("WeekDayDataSource", m.WeekDayLookup);
});

// A text looked up by the key field of the series table.
void AddLookupText(TOVTable* table, const char* name, const char* key, TDataSet* list) {
  // The table owns the field. It is described completely before SetDataSet attaches it to the
  // table in the last step.
  auto* field = new TStringField(table);
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(fkLookup);
  field->SetSize(100);
  field->SetLookupDataSet(list);
  field->SetKeyFields(QString::fromLatin1(key));
  field->SetLookupKeyFields(QStringLiteral("ID"));
  field->SetLookupResultField(QStringLiteral("String"));
  field->SetDataSet(table);
}

}  // namespace

// The plain fields are added before the lookup texts, because each lookup text names one of them
// as its key. Everything here relies on the components made by the registration callback.
void TOVBucketsDatamodule::Construct() {
  TOVDataModule::Construct();
  auto fields = [](TOVTable* table, const QStringList& names) {
    for (const QString& name : names) table->AddFieldByName(name);
  };
  // A name in brackets picks a field of one of the two special kinds of series, so one table can
  // show and edit all three kinds.
  fields(BucketTypeTable, {"cls", "code", "id", "uniqueCode", "[BOCalendarBucketType].day",
                           "[BOCalendarBucketType].timeZone", "[BOCalendarBucketType].periodType",
                           "[BOCalendarBucketType].time", "[BOFixedDurationBucketType].duration",
                           "[BOFixedDurationBucketType].startDate", "description"});
  BucketTypeTable->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Bucket Series Code"));
  AddLookupText(BucketTypeTable, "timezoneStr", "[BOCalendarBucketType].timeZone", TimeZoneLookup);
  AddLookupText(BucketTypeTable, "periodTypeStr", "[BOCalendarBucketType].periodType", PeriodTypeLookup);
  AddLookupText(BucketTypeTable, "WeekDaysStr", "[BOCalendarBucketType].day", WeekDayLookup);
  const QStringList periodFields = {"cls", "id", "endDate", "startDate", "bucketTypeP"};
  // Both period tables follow the current series through the same master source and index. They
  // stay two tables so that the list and the calendar each have a current record of their own.
  for (TOVTable* periods : {DisplayedBucketPeriodTable, BucketPeriodTable}) {
    periods->SetMasterSource(BucketTypeDataSource);
    periods->SetIndexName(QStringLiteral("bucketPeriodPV"));
  }
  fields(DisplayedBucketPeriodTable, periodFields);
  fields(BucketPeriodTable, periodFields);
  // Sorting the list by start makes its first record the earliest period, which the form uses to
  // choose the month it opens on.
  TOVSortFields sort(DisplayedBucketPeriodTable);
  sort.Add()->SetFieldName(QStringLiteral("startDate"));
  DisplayedBucketPeriodTable->SetSortFields(sort);
  // A user supplies the start alone; AddPeriod likewise writes no end date.
  DisplayedBucketPeriodTable->FieldByName(QStringLiteral("endDate"))->SetReadOnly(true);
  DisplayedBucketPeriodTable->FieldByName(QStringLiteral("startDate"))->SetDisplayLabel(QStringLiteral("Start Date"));
  DisplayedBucketPeriodTable->FieldByName(QStringLiteral("bucketTypeP"))->SetRequired(true);
  fields(CalendarBucketTypeTable, {"id", "code", "timeZone", "periodType", "time", "day"});
  fields(FixedDurationBucketTypeTable, {"id", "code", "duration", "startDate"});

  // Without a browser form or its mapper service both mappers stay null. CurrentKind then answers
  // -1, ServerClassOf the invalid class id and DefaultTimeZone 0.
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVMapperService> mappers = browser.Query<IOVMapperService>()) {
      TypeStatusMapper = mappers->GetMapper(QStringLiteral("TypeStatusMapper"));
      ParametersMapper = mappers->GetMapper(QStringLiteral("ParametersMapper"));
    }

  // A posted or deleted period: the calendar's table follows.
  auto periodsChanged = [this](TDataSet*) {
    // The calendar's table is reopened before the callback, so that a listener redrawing the
    // calendar already finds the changed periods. While DeletingPeriod is set the table is still
    // reopened but the listener is not called.
    ReopenCalendarPeriods();
    if (!DeletingPeriod && OnPeriodsChanged) OnPeriodsChanged(this);
  };
  DisplayedBucketPeriodTable->AfterPost = periodsChanged;
  DisplayedBucketPeriodTable->AfterDelete = periodsChanged;
  BucketTypeTable->AfterScroll = [this](TDataSet* dataSet) {
    if (OnPeriodTypeChanged) OnPeriodTypeChanged(dataSet->FindField(QStringLiteral("[BOCalendarBucketType].periodType")));
  };
  // Before a series is edited its kind decides what is required.
  BucketTypeTable->BeforeEdit = [this](TDataSet* dataSet) {
    // For a calendar series the period type becomes required and the start date and duration do
    // not; for a fixed-duration series it is the other way round. A manual series, or a kind of
    // -1, requires none of the three. The flags are set both ways because the previously edited
    // series may have been of another kind.
    const int32_t kind = CurrentKind();
    dataSet->FieldByName(QStringLiteral("[BOCalendarBucketType].periodType"))->SetRequired(kind == ovbkCalendar);
    for (const char* name : {"[BOFixedDurationBucketType].startDate", "[BOFixedDurationBucketType].duration"})
      dataSet->FieldByName(QString::fromLatin1(name))->SetRequired(kind == ovbkFixedDuration);
  };
}

// The two period tables do not share their records, so a change made through the list reaches the
// calendar's table by closing and opening it.
void TOVBucketsDatamodule::ReopenCalendarPeriods() {
  BucketPeriodTable->Close();
  BucketPeriodTable->Open();
}

// Maps a class type such as 174 to the class id the server uses, the reverse of the step in
// CurrentKind.
int32_t TOVBucketsDatamodule::ServerClassOf(int32_t classType) {
  if (!TypeStatusMapper) return COVAPIInvalidClassID;
  const OleVariant cls = TypeStatusMapper->Map(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(classType));
  return cls.IsNull() || cls.IsEmpty() ? COVAPIInvalidClassID : cls.ToInteger();
}

// The cls field holds a server class id, which is mapped back to a class type and then to a kind.
// A class type of 176, for example, gives ovbkFixedDuration, which is 2.
int32_t TOVBucketsDatamodule::CurrentKind() {
  if (!BucketTypeTable->Active() || BucketTypeTable->IsEmpty()) return -1;
  TField* cls = BucketTypeTable->FieldByName(QStringLiteral("cls"));
  if (cls->IsNull()) return -1;
  if (!TypeStatusMapper) return -1;
  const OleVariant type =
      TypeStatusMapper->ReverseMap(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(cls->AsInteger()));
  // An id the mapper does not know becomes 0, which matches no case and so ends in -1.
  switch (type.IsNull() || type.IsEmpty() ? 0 : type.ToInteger()) {
    case ManualBucketClassType: return ovbkManual;
    case CalendarBucketClassType: return ovbkCalendar;
    case FixedDurationBucketClassType: return ovbkFixedDuration;
    default: return -1;
  }
}

// The kind chooses the table and thereby the class of the new record. Arguments that do not belong
// to the kind are ignored: a manual series takes the code alone. A calendar or fixed-duration
// series is written through a table other than BucketTypeTable, so callers use ReopenSeries and
// then LocateSeries to show it.
int32_t TOVBucketsDatamodule::CreateBucketSeries(int32_t kind, const QString& code, int32_t duration,
                                                 TDateTime referenceDate, int32_t time, int32_t day,
                                                 int32_t periodType, int32_t timeZone) {
  TOVTable* table = kind == ovbkManual          ? BucketTypeTable
                    : kind == ovbkCalendar      ? CalendarBucketTypeTable
                    : kind == ovbkFixedDuration ? FixedDurationBucketTypeTable
                                                : nullptr;
  if (!table) return COVAPIInvalidRecordID;
  // Construct leaves the tables closed, and the two for special kinds are opened here on first
  // use.
  if (!table->Active()) table->Open();
  table->Insert();
  auto set = [table](const char* name, const OleVariant& value) {
    table->FieldByName(QString::fromLatin1(name))->SetValue(value);
  };
  set("code", OleVariant(code));
  if (kind == ovbkCalendar) {
    set("timeZone", OleVariant(timeZone));
    set("periodType", OleVariant(periodType));
    set("time", OleVariant(time));
    set("day", OleVariant(day));
  } else if (kind == ovbkFixedDuration) {
    set("duration", OleVariant(duration));
    set("startDate", OleVariant::FromDate(referenceDate));
  }
  table->Post();
  return table->FieldByName(QStringLiteral("id"))->AsInteger();
}

// The invalid id is ignored, so the result of CreateBucketSeries can be passed on unchecked.
void TOVBucketsDatamodule::LocateSeries(int32_t id) {
  if (id == COVAPIInvalidRecordID) return;
  if (!BucketTypeTable->Active()) BucketTypeTable->Open();
  BucketTypeTable->FindRecordID(id);
}

void TOVBucketsDatamodule::ReopenSeries() {
  BucketTypeTable->Close();
  BucketTypeTable->Open();
}

// A start of zero counts as no date and adds nothing. Posting runs the AfterPost handler, which
// refreshes the calendar's table and notifies the owner.
void TOVBucketsDatamodule::AddPeriod(TDateTime startDate) {
  if (double(startDate) == 0) return;
  TOVTable& periods = *DisplayedBucketPeriodTable;
  if (!periods.Active()) periods.Open();
  periods.Insert();
  periods.FieldByName(QStringLiteral("startDate"))->SetValue(OleVariant::FromDate(startDate));
  periods.FieldByName(QStringLiteral("bucketTypeP"))
      ->SetAsInteger(BucketTypeTable->FieldByName(QStringLiteral("id"))->AsInteger());
  periods.Post();
}

// DeletingPeriod has to be set before Delete, because the AfterDelete handler runs inside that
// call and tests it. The guard puts the flag and the controls back even when the deletion throws.
// An id that is not among the current series' periods deletes nothing.
void TOVBucketsDatamodule::DeletePeriod(int32_t id) {
  DeletingPeriod = true;
  DisplayedBucketPeriodTable->DisableControls();
  auto restore = qScopeGuard([this] {
    DisplayedBucketPeriodTable->EnableControls();
    DeletingPeriod = false;
  });
  if (DisplayedBucketPeriodTable->FindRecordID(id)) DisplayedBucketPeriodTable->Delete();
}

// The periods go first, while their series is still the current record and the master link still
// selects them.
void TOVBucketsDatamodule::DeleteSeries() {
  TOVTable& periods = *DisplayedBucketPeriodTable;
  const bool readOnly = periods.ReadOnly();
  // The periods of a calendar or fixed-duration series are normally read-only, which has to be
  // lifted before they can be deleted.
  SetPeriodsReadOnly(false);
  DeletingPeriod = true;
  {
    auto restore = qScopeGuard([this] { DeletingPeriod = false; });
    // There is no Next in this loop: a deletion leaves a neighbouring record current, and the loop
    // ends when the table is empty.
    for (periods.First(); !periods.IsEmpty();) periods.Delete();
  }
  BucketTypeTable->Delete();
  SetPeriodsReadOnly(readOnly);
  ReopenCalendarPeriods();
}

// The flag is changed while the table is closed. When it already has the wanted value the method
// returns early, which spares a reopening and keeps the current period.
void TOVBucketsDatamodule::SetPeriodsReadOnly(bool readOnly) {
  TOVTable& periods = *DisplayedBucketPeriodTable;
  if (periods.ReadOnly() == readOnly) return;
  const bool active = periods.Active();
  periods.Close();
  periods.SetReadOnly(readOnly);
  if (active) periods.Open();
}

// Returns once the service has been handed to StartService; the work after generation is done in
// the completion handler.
void TOVBucketsDatamodule::GenerateBuckets(int32_t seriesID, TDateTime fromDate, TDateTime toDate) {
  TOVDBService& service = *GenerateBucketService;
  if (OnServiceStarting) OnServiceStarting(service.GetService().get());
  // The service component is reused, so the arguments of the last run are cleared. Otherwise a
  // series id from an earlier run would remain in argument 2 when all series are wanted.
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant::FromDate(fromDate));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(toDate));
  if (seriesID != COVAPIInvalidRecordID) service.GetArgument(2)->Set_Value(OleVariant(seriesID));
  // The handler uses the module after this method has returned, so the module must outlive the
  // running service. OnServiceEnded is called for a failed run too, since it balances
  // OnServiceStarting.
  auto done = [this](int32_t status) {
    // A failed generation leaves the periods as they were.
    if (status == 0) {
      DisplayedBucketPeriodTable->Close();
      DisplayedBucketPeriodTable->Open();
      ReopenCalendarPeriods();
    }
    if (OnServiceEnded) OnServiceEnded();
  };
  if (StartService) StartService(service.GetService().get(), done);
}

// Found in two steps: the mapper turns a fixed key into a parameter id, and the parameter service
// reads that parameter within the current transaction. Any missing link in this chain gives 0.
int32_t TOVBucketsDatamodule::DefaultTimeZone() {
  if (!ParametersMapper) return 0;
  const OleVariant parameter = ParametersMapper->Map(OleVariant(QStringLiteral("U_TSystem")), OleVariant(15));
  if (parameter.IsNull() || parameter.IsEmpty()) return 0;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVParamService> params = browser ? browser.Query<IOVParamService>() : nullptr;
  if (!params || !ChangeLogTransaction()) return 0;
  const OleVariant value = params->GetParam(ChangeLogTransaction().get(), parameter.ToInteger());
  return value.IsNull() || value.IsEmpty() ? 0 : value.ToInteger();
}

// The morning text comes first, so index 0 is AM and index 1 is PM.
QStringList TOVBucketsDatamodule::FillAmPm() { return {FormatSettings().TimeAMString, FormatSettings().TimePMString}; }
