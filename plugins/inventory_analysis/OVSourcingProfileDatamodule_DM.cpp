/*
 * Runs a sourcing query for one warehouse item and turns its result into in-memory rows for a grid
 * and charts, with targets that can be edited. Request starts the service, RequestDone takes the
 * result id, and LoadResult walks processes and their rows into RAM tables through plain writer
 * datasets; two bucketers then group these rows for display. Days and user-defined periods have
 * separate RAM tables, and CustomBuckets selects the one shown. Loading and m_posting tell the
 * dataset events to stand back while the module writes rows itself. An edited target goes to the
 * database in BeforePost, under its own transaction, before the row is posted.
 */
#include "plugins/inventory_analysis/OVSourcingProfileDatamodule_DM.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/inventory_analysis/OVQueuedServiceDatamodule_DM.h"

namespace sourcing_profile_dm {

using SourcingDM = TOVSourcingProfileDataModule;
using namespace inventory_components;

// Message ids that ClassTextId and the text handlers hand to GetResMsg.
constexpr int32_t SManufacturingSource = 13590, SDistributionSource = 13591, SOtherSource = 13592,
                  SPurchasingSource = 13593, SSourcingNotAvailable = 13597;

// One description serves both the RAM table's column (AddRAMField) and the field of a dataset over
// it (MakeField), so name, kind and size cannot drift apart.
struct TRamColumn {
  const char* name;
  TColumnKind kind;
  int32_t size;
};
// One row per sourcing process; LoadResult puts the same sum into plannedQty and totalPlannedQty.
constexpr TRamColumn kSourceColumns[] = {{"id", kInteger, 0},       {"code", kString, 128},
                                      {"type", kInteger, 0},     {"plannedQty", kFloat, 0},
                                      {"totalPlannedQty", kFloat, 0}, {"Description", kString, 128},
                                      {"Cost", kCurrency, 0},    {"SupplyTime", kFloat, 0}};
// Shared by the daily and the period table, so that SetCustomBuckets can change the table under
// DataDataset and PieChartDataset without rebuilding their fields.
constexpr TRamColumn kSourcingDataColumns[] = {
    {"id", kInteger, 0},
    {"type", kInteger, 0},
    {"code", kString, 128},
    {"typeCode", kString, 128},
    {"startDate", kDate, 0},
    {"plannedQty", kFloat, 0},
    {"targetQty", kFloat, 0},
    {"maxQty", kFloat, 0},
    {"totalPlannedQty", kFloat, 0},
    {"totalTargetQty", kFloat, 0},
    {"sourcingProfileP", kInteger, 0},
    {"RecordIndex", kInteger, 0},
    {"endDate", kDate, 0},
    {"bucketPeriodP", kInteger, 0},
    // The row's part of its bucket's totals among the processes of its class,
    // so that the totals of a bucket of several days or processes add up.
    {"classShare", kFloat, 0},
    {"classTotalPlannedQty", kFloat, 0},
    {"classTotalTargetQty", kFloat, 0}};
constexpr std::pair<const char*, const char*> kDataLabels[] = {{"startDate", "Day"},
                                                               {"plannedQty", "Planned Quantity"},
                                                               {"targetQty", "Target Quantity"},
                                                               {"maxQty", "Maximum Quantity"},
                                                               {"code", "Sourcing Process"},
                                                               {"typeCode", "Sourcing Process Class"}};
// These are not stored in the RAM tables; DataDatasetCalcFields works them out from the quantities
// and totals of the row.
constexpr std::pair<const char*, const char*> kCalculated[] = {{"plannedLoadProportion", "Planned Load Proportion"},
                                                               {"targetLoadProportion", "Target Load Proportion"},
                                                               {"deltaToTarget", "Delta To Target"}};

// Where a row of each result shape is read.
struct TRowShape {
  // The maximum, profile and period may be nullptr, and LoadResult tests just these three; the
  // other six must name a field of the table being read.
  const char *start, *end, *planned, *target, *maximum, *profile, *totalPlanned, *totalTarget, *period;
};
// For SourcingProfileDataTable, where dates come from the period record and target and maximum
// from the stored profile.
constexpr TRowShape kProfileShape = {"bucketPeriodP.startDate",
                                  "bucketPeriodP.endDate",
                                  "plannedQty",
                                  "srcProfileP.targetquantity",
                                  "srcProfileP.maxQuantity",
                                  "srcProfileP",
                                  "PAESourcingProfileDataTotalP.totalPlannedQty",
                                  "PAESourcingProfileDataTotalP.totalTargetQty",
                                  "bucketPeriodP"};
// The day rows have no maximum, profile or period of their own.
constexpr TRowShape kDailyShape = {"startDate", "startDate", "plannedQty", "targetQty", nullptr, nullptr,
                                "PAESourcingDataTotalP.totalPlannedQty", "PAESourcingDataTotalP.totalTargetQty",
                                nullptr};

// The groups start at one day. The fields argument is a semicolon-separated list of what keeps
// rows apart, and SetAggregated replaces it later.
TOVMemoryDatasetBucketer* SourcingBucketer(SourcingDM& m, const char* name, TOVRAMTable* table, const char* fields) {
  auto* dataSet = MakeComponent<TOVMemoryDatasetBucketer>(m, QString::fromLatin1(name));
  dataSet->SetRAMTable(table);
  dataSet->SetBasedGroupMode(ovgrOneDay);
  dataSet->SetGroupMode(ovgrOneDay);
  dataSet->SetBucketedField(QString::fromLatin1(fields));
  return dataSet;
}

// Creates the components and links them; fields and event handlers follow in Construct, which uses
// the pointers set here.
const TFormResourceRegistration moduleResource(SourcingDM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<SourcingDM&>(instance);
  // The service and the five tables that read its result share this transaction, and Request rolls
  // it back before asking for the next item.
  m.ServiceTransaction = NeverCommitting(m, "ServiceTransaction");
  m.SourcingProfileService =
      Service(m, "SourcingProfileService", "Sourcing Process Load Metrics", m.ServiceTransaction);
  m.SourcingProcessLoadTable = Table(m, "SourcingProcessLoadTable", "BOPAESourcingProcessLoad", "");
  m.SourcingProcessLoadDataSource = Source(m, "SourcingProcessLoadDataSource", m.SourcingProcessLoadTable);
  m.SourcingProcessTable = Table(m, "SourcingProcessTable", "BOPAESourcingProcess", "PAESourcingProcessPV");
  // The tables form a chain: the load record selects its processes, and the current process
  // selects its day or period rows. LoadResult relies on this and moves just SourcingProcessTable
  // to reach the next process's rows.
  m.SourcingProcessTable->SetMasterSource(m.SourcingProcessLoadDataSource);
  m.SourcingProcessDataSource = Source(m, "SourcingProcessDataSource", m.SourcingProcessTable);
  m.SourcingDataTable = Table(m, "SourcingDataTable", "BOPAESourcingData", "PAESourcingDataPV");
  m.SourcingDataTable->SetMasterSource(m.SourcingProcessDataSource);
  m.SourcingProfileDataTable = Table(m, "SourcingProfileDataTable", "BOPAESourcingProfileData", "PAESourcingProfileDataPV");
  m.SourcingProfileDataTable->SetMasterSource(m.SourcingProcessDataSource);
  // LoadResult numbers the rows as it reads them, and the number becomes RecordIndex and the
  // position in BucketPeriods. Without the date order, row n of two processes could belong to
  // different periods.
  for (auto [table, field] : {std::pair{m.SourcingDataTable, "startDate"},
                              std::pair{m.SourcingProfileDataTable, "bucketPeriodP.startDate"}}) {
    TOVSortFields byDate(table);
    byDate.Add()->SetFieldName(QString::fromLatin1(field));
    table->SetSortFields(byDate);
  }
  m.WarehouseItemTable = Table(m, "WarehouseItemTable", "BOWarehouseItem", "");
  for (TOVTable* table : {m.SourcingProcessLoadTable, m.SourcingProcessTable, m.SourcingDataTable,
                          m.SourcingProfileDataTable, m.WarehouseItemTable})
    table->SetTransaction_(m.ServiceTransaction);

  // Targets are written under a transaction of their own, so committing or rolling back an edit
  // does not touch the one through which the result is read.
  m.EditionTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("EditionTransaction"));
  m.SourcingProfileEditionTable = MakeComponent<TOVTable>(m, QStringLiteral("SourcingProfileEditionTable"));
  m.SourcingProfileEditionTable->SetTableName(QStringLiteral("BOSourcingProfile"));
  m.SourcingProfileEditionTable->SetTransaction_(m.EditionTransaction);

  m.SourceRAMTable = MakeComponent<TOVRAMTable>(m, QStringLiteral("SourceRAMTable"));
  for (const TRamColumn& column : kSourceColumns) AddRAMField(m.SourceRAMTable, column.name, column.kind, column.size);
  m.SourceDataset = SourcingBucketer(m, "SourceDataset", m.SourceRAMTable, "id");
  for (const char* name : {"SourcingDataRAMTable", "SourcingProfileDataRAMTable"}) {
    auto* table = MakeComponent<TOVRAMTable>(m, QString::fromLatin1(name));
    for (const TRamColumn& column : kSourcingDataColumns) AddRAMField(table, column.name, column.kind, column.size);
    (QByteArrayView(name) == "SourcingDataRAMTable" ? m.SourcingDataRAMTable : m.SourcingProfileDataRAMTable) = table;
  }
  // One bucket per date and process; SetAggregated exchanges the second field when classes are
  // shown.
  m.DataDataset = SourcingBucketer(m, "DataDataset", m.SourcingDataRAMTable, "startDate;id");
  m.DataDataset->SetShowStartOfGroup(false);
  // A bucket of several days holds the sum of their totals.
  for (const char* name : {"targetQty", "plannedQty", "totalPlannedQty", "totalTargetQty", "classTotalPlannedQty",
                           "classTotalTargetQty"})
    m.DataDataset->BucketFieldDefs()->Add(QString::fromLatin1(name), ovbtCumulate);
  m.DataDataSource = Source(m, "DataDataSource", m.DataDataset);
  // Reads the rows unbucketed, in date order, from the same RAM table as DataDataset; both must be
  // switched together.
  m.PieChartDataset = MakeComponent<TOVMemoryDataset>(m, QStringLiteral("PieChartDataset"));
  m.PieChartDataset->SetRAMTable(m.SourcingDataRAMTable);
  m.PieChartDataset->SetSortedField(QStringLiteral("startDate.a"));
});

}  // namespace sourcing_profile_dm

using namespace sourcing_profile_dm;

// BucketPeriods is created in Construct and owned here as a plain pointer.
TOVSourcingProfileDataModule::~TOVSourcingProfileDataModule() { delete BucketPeriods; }

// The remainder by 256 carries the class kind: 333 % 256 = 77 gives manufacturing. Other
// remainders, including 0 for the row without a real process, give the text for other sources.
int32_t TOVSourcingProfileDataModule::ClassTextId(int32_t classId) {
  switch (classId % 256) {
    case 77:
      return SManufacturingSource;
    case 78:
      return SPurchasingSource;
    case 81:
      return SDistributionSource;
    default:
      return SOtherSource;
  }
}

// Without the internationalization service the text is empty.
QString TOVSourcingProfileDataModule::ClassText(int32_t classId) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(ClassTextId(classId)) : QString();
}

// Fields and handlers are attached while the datasets are closed, and the datasets are opened near
// the end. The periods come first because later steps such as DeleteAllRows use them without a
// test.
void TOVSourcingProfileDataModule::Construct() {
  TOVDataModule::Construct();
  BucketPeriods = new TOVBucketPeriods;
  auto add = [](TOVTable* table, std::initializer_list<const char*> names) {
    for (const char* name : names) table->AddFieldByName(QString::fromLatin1(name));
  };
  add(SourcingProcessLoadTable, {"id"});
  add(SourcingProcessTable, {"srcProcessP", "srcProcessP.cls", "id", "srcProcessP.code", "srcProcessP.cost",
                             "srcProcessP.description", "srcProcessP.supplyTime"});
  add(SourcingDataTable, {"PAESourcingProcessP", "plannedQty", "startDate", "targetQty",
                          "PAESourcingDataTotalP.totalTargetQty", "PAESourcingDataTotalP.totalPlannedQty"});
  add(SourcingProfileDataTable,
      {"id", "PAESourcingProcessP", "plannedQty", "srcProfileP", "srcProfileP.bucketPeriodP",
       "srcProfileP.targetquantity", "srcProfileP.maxQuantity", "PAESourcingProfileDataTotalP.totalTargetQty",
       "PAESourcingProfileDataTotalP.totalPlannedQty", "bucketPeriodP.duration", "bucketPeriodP.endDate",
       "bucketPeriodP.startDate", "bucketPeriodP"});
  add(WarehouseItemTable, {"id", "uniqueCode", "UOM"});
  add(SourcingProfileEditionTable,
      {"targetQuantity", "id", "maxQuantity", "bucketPeriodP", "sourcingProcessP", "warehouseItemP"});

  // The source rows, and the writers of the three tables.
  for (const TRamColumn& column : kSourceColumns) MakeField(*this, *SourceDataset, column.name, column.kind, column.size, false);
  // The key has no column in the RAM table; SourceDatasetCalcFields copies the process id or the
  // class into it.
  MakeField(*this, *SourceDataset, "key", kInteger, 0, true);
  SourceDataset->FieldByName(QStringLiteral("code"))->OnGetText = [this](TField* f, QString& t, bool d) {
    SourceDatasetcodeGetText(f, t, d);
  };
  SourceDataset->OnCalcFields = [this](TDataSet* d) { SourceDatasetCalcFields(d); };
  // Rows are appended through this plain dataset over the table that SourceDataset groups. The
  // bucketer does not take the rows itself, so it has to be rebucketed after a load.
  m_sourceRows = MakeComponent<TOVMemoryDataset>(*this, QStringLiteral("SourceRowsDataset"));
  m_sourceRows->SetRAMTable(SourceRAMTable);
  for (const TRamColumn& column : kSourceColumns) MakeField(*this, *m_sourceRows, column.name, column.kind, column.size, false);
  // Each writer stays on its own table, whichever of the two DataDataset currently shows.
  for (auto [writer, table, name] : {std::tuple{&m_dailyRows, SourcingDataRAMTable, "DailyRowsDataset"},
                                     std::tuple{&m_profileRows, SourcingProfileDataRAMTable, "ProfileRowsDataset"}}) {
    *writer = MakeComponent<TOVMemoryDataset>(*this, QString::fromLatin1(name));
    (*writer)->SetRAMTable(table);
    for (const TRamColumn& column : kSourcingDataColumns)
      MakeField(*this, **writer, column.name, column.kind, column.size, false);
  }

  for (const TRamColumn& column : kSourcingDataColumns)
    MakeField(*this, *DataDataset, column.name, column.kind, column.size, false);
  for (const auto& [name, label] : kCalculated)
    MakeField(*this, *DataDataset, name, kFloat, 0, true)->SetDisplayLabel(QString::fromLatin1(label));
  MakeField(*this, *DataDataset, "key", kInteger, 0, true);
  MakeField(*this, *DataDataset, "chartDate", kFloat, 0, true);
  for (const auto& [name, label] : kDataLabels) DataDataset->FieldByName(QString::fromLatin1(name))->SetDisplayLabel(QString::fromLatin1(label));
  // Binds a member function as the OnGetText handler of one DataDataset field; the field must
  // already exist.
  auto text = [this](const char* name, void (SourcingDM::*handler)(TField*, QString&, bool)) {
    DataDataset->FieldByName(QString::fromLatin1(name))->OnGetText = [this, handler](TField* f, QString& t, bool d) {
      (this->*handler)(f, t, d);
    };
  };
  text("code", &SourcingDM::DataDatasetcodeGetText);
  text("targetQty", &SourcingDM::DataDatasettargetQtyGetText);
  text("maxQty", &SourcingDM::DataDatasetmaxQtyGetText);
  text("targetLoadProportion", &SourcingDM::DataDatasettargetLoadProportionGetText);
  text("plannedLoadProportion", &SourcingDM::DataDatasetPercentageGetText);
  text("deltaToTarget", &SourcingDM::DataDatasetPercentageGetText);
  text("startDate", &SourcingDM::DataDatasetstartDateGetText);
  for (const char* name : {"plannedQty", "totalPlannedQty", "totalTargetQty"})
    text(name, &SourcingDM::FloatFieldGetText);
  DataDataset->OnCalcFields = [this](TDataSet* d) { DataDatasetCalcFields(d); };
  // Both events share one handler, which lets rows come and go just during a load.
  DataDataset->BeforeInsert = DataDataset->BeforeDelete = [this](TDataSet* d) { DataDatasetBeforeInsertOrDelete(d); };
  DataDataset->BeforeEdit = [this](TDataSet* d) { DataDatasetBeforeEdit(d); };
  DataDataset->AfterEdit = [this](TDataSet* d) { DataDatasetAfterEdit(d); };
  DataDataset->BeforePost = [this](TDataSet* d) { DataDatasetBeforePost(d); };
  DataDataset->AfterPost = [this](TDataSet* d) { DataDatasetAfterPost(d); };

  // The chart needs a subset of the columns. Each name must occur in kSourcingDataColumns, because
  // the column found supplies the kind and size directly.
  for (const char* name : {"id", "type", "code", "typeCode", "startDate", "plannedQty", "targetQty"}) {
    const TRamColumn* column = std::find_if(std::begin(kSourcingDataColumns), std::end(kSourcingDataColumns),
                                            [&](const TRamColumn& c) { return QByteArrayView(c.name) == name; });
    MakeField(*this, *PieChartDataset, name, column->kind, column->size, false);
  }

  for (TOVMemoryDataset* dataSet : {m_sourceRows, m_dailyRows, m_profileRows, PieChartDataset}) dataSet->Open();
  SourceDataset->Open();
  DataDataset->Open();
  // The invalid id stands for no item and no result. With it, the first Request for a real item
  // passes the comparison with CurrentItem, and SetCustomBuckets does not try to load.
  CurrentItem = ResultID = COVAPIInvalidRecordID;
  CustomBuckets = false;
}

// ---- requests

void TOVSourcingProfileDataModule::Request(int32_t itemId, int32_t constraintType, TDateTime start, TDateTime end) {
  // Just the item is compared, so a new horizon or constraint type for the item already shown has
  // to go through ForceRequest.
  if (itemId == CurrentItem) return;
  if (ServiceTransaction->GetTransaction()) ServiceTransaction->Rollback(true);
  // Both shapes are cleared below, so both must count as not loaded; otherwise SetCustomBuckets
  // would show the empty table of the other shape.
  DailyLoaded = ProfileLoaded = false;
  ResultID = COVAPIInvalidRecordID;
  RequestStart = start;
  // The end is exclusive and a TDateTime counts days, so the last day shown is one earlier: start
  // 45000 and end 45030 give 45000 to 45029, thirty days.
  RequestEnd = end - 1;
  DeleteAllRows();

  // Set before the service starts, so that OnBeforeRequest and the completion handlers already see
  // the new item.
  CurrentItem = itemId;
  TOVDBService& service = *SourcingProfileService;
  service.ClearArguments();
  ComPtr<IOVIntlService> intl = GetIntlService();
  service.GetArgument(0)->Set_Value(OleVariant(itemId));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(start));
  // The service gets an end rounded to whole days when the internationalization service is there,
  // and the given end otherwise.
  service.GetArgument(2)->Set_Value(OleVariant::FromDate(intl ? intl->RoundUpToWholeDays(start, end) : end));
  service.GetArgument(3)->Set_Value(OleVariant(constraintType));
  if (OnBeforeRequest) OnBeforeRequest(this);
  // The owner supplies the way to run the service, and its completion leads to RequestDone. If
  // StartService is not set, the request ends here with the rows empty.
  if (StartService)
    StartService(this, service.GetService().get(),
                 [this](IOVDBService* s, int32_t, int32_t status, bool) { RequestDone(s, status); });
}

// Forgets the current item so that Request does not take the call for a repetition. If no item is
// shown, the saved id is the invalid one too and Request returns at once.
void TOVSourcingProfileDataModule::ForceRequest(int32_t constraintType, TDateTime start, TDateTime end) {
  const int32_t item = CurrentItem;
  CurrentItem = COVAPIInvalidRecordID;
  Request(item, constraintType, start, end);
}

// ResultID stays as it is; SetCustomBuckets also tests CurrentItem, so the old result is not
// loaded again.
void TOVSourcingProfileDataModule::ClearRequest() {
  CurrentItem = COVAPIInvalidRecordID;
  DeleteAllRows();
}

// The result counts if the status is 0 and the return value is not null. OnRequestDone is called
// on failure too, with ResultID invalid, and before the rows are loaded on success.
void TOVSourcingProfileDataModule::RequestDone(IOVDBService* service, int32_t status) {
  ResultID = COVAPIInvalidRecordID;
  if (status == 0 && service) {
    const ComPtr<IOVFieldValue> returned = service->Get_ReturnValue();
    if (returned && !returned->Get_IsNull()) ResultID = returned->Get_Value().ToInteger();
  }
  if (OnRequestDone) OnRequestDone(this);
  if (ResultID != COVAPIInvalidRecordID) LoadResult();
}

// Empties both shapes, the source rows and the periods. Loading is set meanwhile so that the
// calculated fields skip the proportions, and controls are off so that they do not draw a
// half-cleared state.
void TOVSourcingProfileDataModule::DeleteAllRows() {
  Loading = true;
  StartLongOperation(DataDataset);
  SourceDataset->DisableControls();
  DataDataset->DisableControls();
  for (TOVRAMTable* table : {SourceRAMTable, SourcingDataRAMTable, SourcingProfileDataRAMTable}) table->ClearTable();
  // The tables were cleared underneath the datasets, which therefore have to read them again
  // before the bucketers are rebuilt.
  for (TOVMemoryDataset* dataSet : {m_sourceRows, m_dailyRows, m_profileRows, PieChartDataset}) dataSet->Refresh();
  BucketPeriods->Clear();
  Rebucket(SourceDataset);
  Rebucket(DataDataset);
  DataDataset->EnableControls();
  SourceDataset->EnableControls();
  EndLongOperation(DataDataset);
  Loading = false;
}

// Closing and reopening makes the bucketer form its groups from the rows the RAM table holds now.
void TOVSourcingProfileDataModule::Rebucket(TOVMemoryDatasetBucketer* dataSet) {
  dataSet->DisableControls();
  dataSet->Close();
  dataSet->Open();
  dataSet->EnableControls();
}

// Copies the result named by ResultID into the source rows and the rows of the current shape. It
// appends, so the caller must have emptied both tables; Request and SetCustomBuckets do so.
void TOVSourcingProfileDataModule::LoadResult() {
  Loading = true;
  const bool aggregated = Aggregated;
  TOVMemoryDataset& rows = *Rows();
  SourceDataset->DisableControls();
  DataDataset->DisableControls();
  rows.BeginUpdate();
  m_sourceRows->BeginUpdate();
  TargetsChanged = false;
  if (OnLoadStart) OnLoadStart(this);
  // Its destructor ends the load on every way out, including the early return and an exception.
  // The order matters: updates end before the bucketers are rebuilt, and Loading is false before
  // OnLoadEnd, so a handler finds the module in its normal state.
  struct TEnd {
    SourcingDM& m;
    TOVMemoryDataset& rows;
    bool aggregated;
    ~TEnd() {
      for (TOVTable* table : {m.SourcingDataTable, m.SourcingProfileDataTable, m.SourcingProcessTable,
                              m.SourcingProcessLoadTable})
        if (table->Active()) table->Close();
      m.m_sourceRows->EndUpdate();
      rows.EndUpdate();
      // The view by class is restored after the rows are in place and before the last rebucketing.
      if (aggregated != m.Aggregated) m.SetAggregated(aggregated);
      m.Rebucket(m.SourceDataset);
      m.Rebucket(m.DataDataset);
      m.PieChartDataset->Refresh();
      m.DataDataset->First();
      m.DataDataset->EnableControls();
      m.SourceDataset->EnableControls();
      m.Loading = false;
      if (m.OnLoadEnd) m.OnLoadEnd(&m);
    }
  } end{*this, rows, aggregated};
  // Rows are loaded with the view by process; this stands after the guard, which brings the former
  // view back.
  if (Aggregated) SetAggregated(false);

  const bool custom = CustomBuckets;
  const TRowShape& shape = custom ? kProfileShape : kDailyShape;
  TOVTable& rowTable = custom ? *SourcingProfileDataTable : *SourcingDataTable;
  // The periods are collected again from the period rows below; a daily load leaves them alone.
  if (custom) BucketPeriods->Clear();
  SourcingProcessLoadTable->Open();
  // Positions the head of the master chain, so that the process table shows the processes of this
  // result. If the record is missing, the loaded flag stays false and a later SetCustomBuckets can
  // try again.
  if (!SourcingProcessLoadTable->FindRecordID(ResultID)) return;
  SourcingProcessTable->Open();
  rowTable.Open();
  auto value = [](TDataSet& d, const char* name) { return d.FieldByName(QString::fromLatin1(name)); };
  int processes = 0;
  std::map<int32_t, int> ofClass;
  // A separate pass, because the share of a row needs the full number of processes of its class
  // before the first row is written.
  for (SourcingProcessTable->First(); !SourcingProcessTable->Eof(); SourcingProcessTable->Next()) {
    ++processes;
    ++ofClass[value(*SourcingProcessTable, "srcProcessP.cls")->AsInteger()];
  }
  int processNo = 0;
  for (SourcingProcessTable->First(); !SourcingProcessTable->Eof(); SourcingProcessTable->Next()) {
    ++processNo;
    TOVTable& process = *SourcingProcessTable;
    const int32_t id = value(process, "srcProcessP")->AsInteger();
    const int32_t cls = value(process, "srcProcessP.cls")->AsInteger();
    // Id 0 marks the row without a real process. Its data rows carry the text for other sources,
    // while its source row keeps an empty code that SourceDatasetcodeGetText replaces on display.
    const QString code = id == 0 ? ClassText(0) : value(process, "srcProcessP.code")->AsString();
    const QString classText = ClassText(cls);
    m_sourceRows->Append();
    value(*m_sourceRows, "id")->SetAsInteger(id);
    value(*m_sourceRows, "type")->SetAsInteger(cls);
    value(*m_sourceRows, "code")->SetAsString(id == 0 ? QString() : code);
    value(*m_sourceRows, "Cost")->SetAsFloat(value(process, "srcProcessP.cost")->AsFloat());
    value(*m_sourceRows, "Description")->SetAsString(value(process, "srcProcessP.description")->AsString());
    value(*m_sourceRows, "SupplyTime")->SetAsFloat(value(process, "srcProcessP.supplyTime")->AsFloat());
    double planned = 0;
    int count = 0;
    // Counts the rows of the current process by walking them; the number serves the progress
    // percentage below.
    for (rowTable.First(); !rowTable.Eof(); rowTable.Next()) ++count;
    int rowNo = 0;
    for (rowTable.First(); !rowTable.Eof(); rowTable.Next()) {
      ++rowNo;
      const TDateTime start = value(rowTable, shape.start)->AsDateTime(), finish = value(rowTable, shape.end)->AsDateTime();
      rows.Append();
      value(rows, "id")->SetAsInteger(id);
      value(rows, "type")->SetAsInteger(cls);
      value(rows, "RecordIndex")->SetAsInteger(rowNo);
      value(rows, "code")->SetAsString(code);
      value(rows, "typeCode")->SetAsString(classText);
      const double rowPlanned = value(rowTable, shape.planned)->AsFloat();
      planned += rowPlanned;
      value(rows, "plannedQty")->SetAsFloat(rowPlanned);
      value(rows, "targetQty")->SetAsFloat(value(rowTable, shape.target)->AsFloat());
      value(rows, "maxQty")->SetAsFloat(shape.maximum ? value(rowTable, shape.maximum)->AsFloat() : 0);
      // Each process's row repeats the total of the whole bucket. With two processes of a class
      // and a total of 90, each row gets 45, and cumulating the class brings back 90 instead of
      // 180. The first pass has counted this process, so the divisor is at least 1.
      const double share = 1.0 / ofClass[cls];
      const double totalPlanned = value(rowTable, shape.totalPlanned)->AsFloat(),
                   totalTarget = value(rowTable, shape.totalTarget)->AsFloat();
      value(rows, "totalPlannedQty")->SetAsFloat(totalPlanned);
      value(rows, "totalTargetQty")->SetAsFloat(totalTarget);
      value(rows, "classShare")->SetAsFloat(share);
      value(rows, "classTotalPlannedQty")->SetAsFloat(totalPlanned * share);
      value(rows, "classTotalTargetQty")->SetAsFloat(totalTarget * share);
      // Day rows have no period, so the field is left unset for them.
      if (shape.period) value(rows, "bucketPeriodP")->SetAsInteger(value(rowTable, shape.period)->AsInteger());
      // Rounds to the nearest midnight: 45000.4 becomes 45000 and 45000.7 becomes 45001. Rows of
      // one bucket thus share an equal date, by which DataDataset groups them.
      value(rows, "startDate")->SetAsDateTime(std::trunc(start + 0.5));
      value(rows, "endDate")->SetAsDateTime(std::trunc(finish + 0.5));
      value(rows, "sourcingProfileP")
          ->SetAsInteger(shape.profile ? value(rowTable, shape.profile)->AsInteger() : COVAPIInvalidRecordID);
      rows.Post();
      // The first process creates the periods and later ones add none unless they have more rows:
      // with three rows each, the second process finds Count() already at 3. The unrounded dates
      // are kept here.
      if (custom && BucketPeriods->Count() < rowNo) {
        TOVBucketPeriod* period = BucketPeriods->Add();
        period->StartDate = start;
        period->EndDate = finish;
      }
      // Treats the processes as equally long: row 5 of 10 in the second of two processes gives (10
      // + 5) * 100 / 20 = 75. Inside this loop count is at least 1, so the divisor is not zero.
      if (OnLoadProgress)
        OnLoadProgress(this, std::min(100, int(std::trunc(((processNo - 1) * count + rowNo) * 100.0 /
                                                           (double(processes) * count)))));
    }
    // Both columns get the process's planned sum over all its rows.
    value(*m_sourceRows, "totalPlannedQty")->SetAsFloat(planned);
    value(*m_sourceRows, "plannedQty")->SetAsFloat(planned);
    m_sourceRows->Post();
  }
  // Called while updates are still held back and Loading is set. The loaded flag follows it, so a
  // load broken off by an exception does not count as done.
  if (OnAfterCopy) OnAfterCopy(this);
  (custom ? ProfileLoaded : DailyLoaded) = true;
}

// ---- shapes and keys

void TOVSourcingProfileDataModule::SetAggregated(bool flag) {
  // Returning here saves closing and reopening both datasets when nothing changes.
  if (flag == Aggregated) return;
  // Changed before the datasets reopen, because the calculated fields and text handlers read it to
  // choose between process and class.
  Aggregated = flag;
  SourceDataset->Close();
  DataDataset->Close();
  SourceDataset->SetBucketedField(KeyField());
  DataDataset->SetBucketedField(QStringLiteral("startDate;") + KeyField());
  SourceDataset->Open();
  DataDataset->Open();
}

// Shows the other shape and loads it on first use. A shape already loaded for the item is just
// switched to, so going back and forth does not read the result again.
void TOVSourcingProfileDataModule::SetCustomBuckets(bool flag) {
  const bool changed = flag != CustomBuckets;
  CustomBuckets = flag;
  if (changed) {
    // Both visible datasets change table together, so that the grid and the pie chart describe the
    // same rows.
    TOVRAMTable* table = flag ? SourcingProfileDataRAMTable : SourcingDataRAMTable;
    DataDataset->Close();
    DataDataset->SetRAMTable(table);
    DataDataset->Open();
    PieChartDataset->Close();
    PieChartDataset->SetRAMTable(table);
    PieChartDataset->Open();
  }
  if (!(flag ? ProfileLoaded : DailyLoaded) && CurrentItem != COVAPIInvalidRecordID && ResultID != COVAPIInvalidRecordID) {
    Loading = true;
    // LoadResult appends a source row for every process, so the source rows of the earlier shape
    // must go or the processes would appear twice. The data rows of the other shape are kept.
    for (TOVRAMTable* table : {SourceRAMTable, flag ? SourcingProfileDataRAMTable : SourcingDataRAMTable})
      table->ClearTable();
    for (TOVMemoryDataset* dataSet : {m_sourceRows, Rows()}) dataSet->Refresh();
    Loading = false;
    LoadResult();
  }
}

// The horizon has the unit of chartDate: row numbers from 1 for custom periods, dates otherwise.
// Four periods give 1 to 4; with no periods the last value, 0, lies below the first.
double TOVSourcingProfileDataModule::HorizonFirst() const { return CustomBuckets ? 1 : RequestStart; }

double TOVSourcingProfileDataModule::HorizonLast() const {
  return CustomBuckets ? BucketPeriods->Count() : RequestEnd;
}

// Opens the table for this one lookup and closes it again; an item that is not found gives an
// empty code.
QString TOVSourcingProfileDataModule::ItemCode() {
  QString code;
  WarehouseItemTable->Open();
  if (WarehouseItemTable->FindRecordID(CurrentItem))
    code = WarehouseItemTable->FieldByName(QStringLiteral("uniqueCode"))->AsString();
  WarehouseItemTable->Close();
  return code;
}

QString TOVSourcingProfileDataModule::ItemUOM() {
  QString uom;
  WarehouseItemTable->Open();
  if (WarehouseItemTable->FindRecordID(CurrentItem)) uom = WarehouseItemTable->FieldByName(QStringLiteral("UOM"))->AsString();
  WarehouseItemTable->Close();
  return uom;
}

// Must be paired with RestoreRecNo, because the controls stay disabled until then.
void TOVSourcingProfileDataModule::SaveRecNo() {
  DataDataset->DisableControls();
  m_savedRecNo = DataDataset->RecNo();
}

// The controls are enabled even when there is no saved position to return to.
void TOVSourcingProfileDataModule::RestoreRecNo() {
  if (m_savedRecNo > 0) DataDataset->SetRecNo(m_savedRecNo);
  DataDataset->EnableControls();
}

// ---- texts

bool TOVSourcingProfileDataModule::IsRealProcess(TField* sender) const {
  return sender->DataSet()->FieldByName(QStringLiteral("id"))->AsInteger() != 0;
}

// In the view by class a row stands for several processes, so its text comes from the class;
// otherwise an empty code means the row without a real process.
void TOVSourcingProfileDataModule::SourceDatasetcodeGetText(TField* sender, QString& text, bool) {
  if (Aggregated) {
    text = ClassText(sender->DataSet()->FieldByName(QStringLiteral("type"))->AsInteger());
    return;
  }
  text = sender->AsString();
  if (text.isEmpty()) text = ClassText(0);
}

// A row by class has no single process code and shows the text for not available. A null field
// leaves the text untouched.
void TOVSourcingProfileDataModule::DataDatasetcodeGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  text = Aggregated ? (intl ? intl->GetResMsg(SSourcingNotAvailable) : QString()) : sender->AsString();
}

// The row with id 0 has no profile to hold a target, so it shows a text instead of a number.
void TOVSourcingProfileDataModule::DataDatasettargetQtyGetText(TField* sender, QString& text, bool displayText) {
  if (sender->IsNull()) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  if (IsRealProcess(sender)) FloatFieldGetText(sender, text, displayText);
  else
    text = intl ? intl->GetResMsg(SSourcingNotAvailable) : QString();
}

// Day rows store 0 as maximum because their shape has none; the text keeps that 0 from being read
// as a real limit.
void TOVSourcingProfileDataModule::DataDatasetmaxQtyGetText(TField* sender, QString& text, bool displayText) {
  if (sender->IsNull()) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  if (CustomBuckets && IsRealProcess(sender)) FloatFieldGetText(sender, text, displayText);
  else
    text = intl ? intl->GetResMsg(SSourcingNotAvailable) : QString();
}

// Follows the target quantity: where that has no value to show, its proportion has none either.
void TOVSourcingProfileDataModule::DataDatasettargetLoadProportionGetText(TField* sender, QString& text,
                                                                          bool displayText) {
  if (sender->IsNull()) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  if (IsRealProcess(sender)) text = PercentageToString(sender->AsFloat(), displayText);
  else
    text = intl ? intl->GetResMsg(SSourcingNotAvailable) : QString();
}

void TOVSourcingProfileDataModule::DataDatasetPercentageGetText(TField* sender, QString& text, bool displayText) {
  if (!sender->IsNull()) text = PercentageToString(sender->AsFloat(), displayText);
}

// A custom period shows its first and last date, the latter from the row's endDate; a group of
// days is formatted to suit the current group mode.
void TOVSourcingProfileDataModule::DataDatasetstartDateGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  if (CustomBuckets)
    text = SysDateToDateStr(sender->AsDateTime()) + QStringLiteral(" - ") +
           SysDateToDateStr(sender->DataSet()->FieldByName(QStringLiteral("endDate"))->AsDateTime());
  else
    text = FormatDateTime(GetGroupDateFormat(DataDataset->GroupMode()), sender->AsDateTime());
}

// ---- derived fields

void TOVSourcingProfileDataModule::DataDatasetCalcFields(TDataSet* d) {
  auto field = [d](const char* name) { return d->FieldByName(QString::fromLatin1(name)); };
  // Left out during a load, when rows are still being written. The key and chart position below
  // are set in any case.
  if (!Loading) {
    // A total of zero gives 0 percent instead of a division by zero.
    auto share = [&](const char* part, const char* total) {
      const double whole = field(total)->AsFloat();
      return whole != 0 ? field(part)->AsFloat() * 100 / whole : 0.0;
    };
    // By class, the divided totals are used, because they add up over the merged rows. A target of
    // 30 of 120 is 25, a planned 45 of 90 is 50, and the delta is 25 percentage points.
    const double target = share("targetQty", Aggregated ? "classTotalTargetQty" : "totalTargetQty"),
                 planned = share("plannedQty", Aggregated ? "classTotalPlannedQty" : "totalPlannedQty");
    field("targetLoadProportion")->SetAsFloat(target);
    field("plannedLoadProportion")->SetAsFloat(planned);
    field("deltaToTarget")->SetAsFloat(planned - target);
  }
  if (TField* key = field(Aggregated ? "type" : "id"); !key->IsNull()) field("key")->SetAsInteger(key->AsInteger());
  // Custom periods can differ in length, so the chart places them by number; days are placed by
  // date.
  field("chartDate")->SetAsFloat(CustomBuckets ? field("RecordIndex")->AsFloat() : field("startDate")->AsFloat());
}

void TOVSourcingProfileDataModule::SourceDatasetCalcFields(TDataSet* d) {
  if (TField* key = d->FieldByName(KeyField()); !key->IsNull())
    d->FieldByName(QStringLiteral("key"))->SetAsInteger(key->AsInteger());
}

// ---- editing targets

void TOVSourcingProfileDataModule::DataDatasetBeforeInsertOrDelete(TDataSet*) {
  // EAbort stops the action without an error message; users can change rows but not add or remove
  // them.
  if (!Loading) throw EAbort();
}

// Kept so that DataDatasetBeforePost can move the bucket's total by the difference.
void TOVSourcingProfileDataModule::DataDatasetBeforeEdit(TDataSet* d) {
  m_rememberedTarget = d->FieldByName(QStringLiteral("targetQty"))->AsFloat();
}

// Keeps classTotalTargetQty equal to the total times classShare: a total of 100 with a share of
// 0.5 stores 50. Write the total through this method, or the proportions by class go wrong.
void TOVSourcingProfileDataModule::SetTotalTarget(TDataSet& row, double total) {
  row.FieldByName(QStringLiteral("totalTargetQty"))->SetAsFloat(total);
  row.FieldByName(QStringLiteral("classTotalTargetQty"))->SetAsFloat(total * row.FieldByName(QStringLiteral("classShare"))->AsFloat());
}

// Changes the total of the current row without storing a profile: m_posting makes AfterEdit,
// BeforePost and AfterPost return at once. The guard clears the flag even if Edit or Post throws.
void TOVSourcingProfileDataModule::PostTotalTarget(double total) {
  m_posting = true;
  struct TGuard {
    bool& flag;
    ~TGuard() { flag = false; }
  } guard{m_posting};
  DataDataset->Edit();
  SetTotalTarget(*DataDataset, total);
  DataDataset->Post();
}

// Opens the edition table when a user first starts an edit; edits made by the module itself are
// passed over.
void TOVSourcingProfileDataModule::DataDatasetAfterEdit(TDataSet*) {
  if (Loading || m_posting) return;
  if (!SourcingProfileEditionTable->Active()) SourcingProfileEditionTable->Open();
  SourcingProfileEditionTable->NotifyDataChange();
}

// Writes the row's target and maximum to its profile record and commits, creating the record if
// there is none. It returns false after a rollback; storedTarget receives the target the record
// held before and is meaningful just on success.
bool TOVSourcingProfileDataModule::StoreProfile(TDataSet& row, double& storedTarget) {
  TOVTable& profiles = *SourcingProfileEditionTable;
  if (!profiles.Active()) profiles.Open();
  auto field = [](TDataSet& d, const char* name) { return d.FieldByName(QString::fromLatin1(name)); };
  TField* profileField = field(row, "sourcingProfileP");
  // Null and 0 both mean that the row has no profile yet.
  const int32_t formerProfile = profileField->IsNull() ? 0 : profileField->AsInteger();
  storedTarget = 0;
  try {
    // The new record is posted first with its three references, to obtain an id. The quantities
    // then take the same path for new and existing records.
    if (formerProfile == 0) {
      profiles.Append();
      field(profiles, "bucketPeriodP")->SetAsInteger(field(row, "bucketPeriodP")->AsInteger());
      field(profiles, "sourcingProcessP")->SetAsInteger(field(row, "id")->AsInteger());
      field(profiles, "warehouseItemP")->SetAsInteger(CurrentItem);
      profiles.Post();
      profileField->SetAsInteger(profiles.GetRecordID());
    }
    // The exception is caught below, so a missing record ends in the rollback and false like any
    // other failure.
    if (!profiles.FindRecordID(profileField->AsInteger())) throw EAbort();
    // Read before it is overwritten, since the caller compares it with the new target.
    storedTarget = field(profiles, "targetQuantity")->AsFloat();
    profiles.Edit();
    field(profiles, "targetQuantity")->SetAsFloat(field(row, "targetQty")->AsFloat());
    field(profiles, "maxQuantity")->SetAsFloat(field(row, "maxQty")->AsFloat());
    profiles.Post();
    // A refused commit falls through to the same rollback as an exception.
    if (EditionTransaction->Commit(true)) return true;
  } catch (const Exception&) {
    // An open edit or insert is dropped before the transaction under it is rolled back.
    if (profiles.State() == dsEdit || profiles.State() == dsInsert) profiles.Cancel();
  }
  // Nothing is kept of a change that did not commit.
  EditionTransaction->Rollback(true);
  // The record created above went with the rollback. Keeping its id would make the next post look
  // for a profile that does not exist.
  if (formerProfile == 0) profileField->SetAsInteger(0);
  return false;
}

// Stores the profile before the row itself is posted; if that fails, EAbort keeps the row from
// being posted with a target the database does not have.
void TOVSourcingProfileDataModule::DataDatasetBeforePost(TDataSet* d) {
  if (Loading || m_posting) return;
  m_posting = true;
  struct TGuard {
    bool& flag;
    ~TGuard() { flag = false; }
  } guard{m_posting};
  double stored = 0;
  if (!StoreProfile(*d, stored)) throw EAbort();
  const double target = d->FieldByName(QStringLiteral("targetQty"))->AsFloat();
  // A change of the maximum alone is stored but leaves the totals and listeners alone.
  if (stored != target) {
    // The total moves by the difference from the value at the start of the edit: a total of 100
    // and a target raised from 20 to 35 give 115.
    SetTotalTarget(*d, d->FieldByName(QStringLiteral("totalTargetQty"))->AsFloat() + target - m_rememberedTarget);
    TargetsChanged = true;
    m_notifyPending = true;
  }
}

// The notification waits until the row is posted, so that listeners read the new values. The
// pending flag is cleared first, so a handler that posts rows does not set off the same
// notification again.
void TOVSourcingProfileDataModule::DataDatasetAfterPost(TDataSet*) {
  if (Loading || m_posting || !m_notifyPending) return;
  m_notifyPending = false;
  if (OnTargetChanged) OnTargetChanged(this);
}
