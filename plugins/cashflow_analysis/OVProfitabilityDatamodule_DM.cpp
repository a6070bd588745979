/*
 * Runs the cash-flow service for a set of sites and turns its result into day rows held in memory.
 * StartService fills the arguments and hands the service to a callback; ServiceCompleted takes the
 * returned record ID to LoadResults, which copies the detail rows and then rolls the transaction
 * back. Two datasets share one RAM table: m_rows writes single days, while DataDataset groups them
 * for display and is reopened after the rows change. The options dialog at the end edits the
 * automatic horizon setting through its callback object.
 */
#include "plugins/cashflow_analysis/OVProfitabilityDatamodule_DM.h"

#include <QtCore/QScopeGuard>

#include <cmath>

#include "controls/OVTreeView_CMP.h"
#include "foundation/OVDateGroup_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/core/OVCorePlugIn_CO.h"

namespace profitability_dm {

using TModule = TOVProfitabilityDatamodule;

// The in-memory day table: the date, then the amounts.
const std::pair<const char*, const char*> kDataFields[] = {{"startDate", "Day"},
                                                           {"incomingCash", "Revenues"},
                                                           {"outgoingCash", "Expenses"},
                                                           {"incomingTransfer", "Transfer Revenues"},
                                                           {"incomingSales", "Sales Revenues"},
                                                           {"incomingForecast", "Forecasted Revenues"},
                                                           {"outgoingOperation", "Operating Expenses"},
                                                           {"outgoingPurchasing", "Purchasing Expenses"},
                                                           {"outgoingTransfer", "Transfer Expenses"},
                                                           {"cumul", "Cumulative Balance"}};

// Takes ServiceTransaction from the module at once, so the transaction has to be created before
// the first call.
TOVTable* Table(TModule& module, const char* name, const char* className, const char* index) {
  auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  table->SetIndexName(QString::fromLatin1(index));
  table->SetTransaction_(module.ServiceTransaction);
  table->SetReadOnly(true);
  return table;
}

const TFormResourceRegistration moduleResource(TModule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TModule&>(instance);
  m.ServiceTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("ServiceTransaction"));
  // Work in this transaction is never meant to be kept: LoadResults ends it with a rollback once
  // the rows are copied.
  m.ServiceTransaction->SetCanCommit(false);
  m.SiteTable = Table(m, "SiteTable", "BOSite", "primaryPV");
  m.SiteGroupTable = Table(m, "SiteGroupTable", "BOSiteGroup", "primaryPV");
  m.ProfitabilityTable = Table(m, "ProfitabilityTable", "BOPAEDailyCashFlow", "primaryPV");
  m.ProfitabilitySource = MakeComponent<TDataSource>(m, QStringLiteral("ProfitabilitySource"));
  m.ProfitabilitySource->SetDataSet(m.ProfitabilityTable);
  m.ProfitabilityDataTable = Table(m, "ProfitabilityDataTable", "BOPAEDailyCashFlowData", "PAEDailyCashFlowDataPV");
  m.ProfitabilityDataTable->SetRecordCacheSize(500);
  // The detail rows follow the current record of ProfitabilityTable, so positioning that table on
  // a result ID selects the days to load.
  m.ProfitabilityDataTable->SetMasterSource(m.ProfitabilitySource);
  // LoadResults adds up the balance in reading order, so the rows have to arrive by date.
  m.ProfitabilityDataTable->SortFields().Add()->SetFieldName(QStringLiteral("startDate"));
  m.ProfitabilityService = MakeComponent<TOVDBService>(m, QStringLiteral("ProfitabilityService"));
  m.ProfitabilityService->SetServiceName(QStringLiteral("Cash Flow Metrics"));
  m.ProfitabilityService->SetTransaction_(m.ServiceTransaction);
  m.DataRAMTable = MakeComponent<TOVRAMTable>(m, QStringLiteral("DataRAMTable"));
  for (const auto& [name, label] : kDataFields) {
    TOVRAMFieldDef* def = m.DataRAMTable->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(name));
    def->SetDataType(QByteArray(name) == "startDate" ? ovrftDateTime : ovrftCurrency);
  }
  m.DataDataset = MakeComponent<TOVMemoryDatasetBucketer>(m, QStringLiteral("DataDataset"));
  m.DataDataset->SetRAMTable(m.DataRAMTable);
  m.DataDataset->SetBucketedField(QStringLiteral("startDate"));
  // The stored rows are single days; GroupMode starts equal to that base and also selects the date
  // format in DataDatasetstartDateGetText.
  m.DataDataset->SetBasedGroupMode(ovgrOneDay);
  m.DataDataset->SetGroupMode(ovgrOneDay);
  m.DataDataset->SetShowStartOfGroup(false);
  for (const char* name : {"incomingCash", "incomingForecast", "incomingSales", "incomingTransfer", "outgoingCash",
                           "outgoingOperation", "outgoingPurchasing", "outgoingTransfer"})
    m.DataDataset->BucketFieldDefs()->Add(QString::fromLatin1(name), ovbtCumulate);
  // This field is already a running total, so adding its days would count earlier ones again:
  // daily balances of 100 and 130 leave 130 for the bucket, not 230.
  m.DataDataset->BucketFieldDefs()->Add(QStringLiteral("cumul"), ovbtLastBucket);
});

// Both datasets' fields belong to the same module, where component names must be unique, so the
// dataset's name is put in front: DataDatasetcumul and DataRowsDatasetcumul. The dataset therefore
// needs its own name before this call.
void MakeFields(TModule& module, TDataSet& dataSet, bool labels) {
  for (const auto& [name, label] : kDataFields) {
    const QString component = dataSet.Name() + QString::fromLatin1(name);
    TField* field = QByteArray(name) == "startDate" ? static_cast<TField*>(MakeComponent<TDateTimeField>(module, component))
                                                   : MakeComponent<TCurrencyField>(module, component);
    field->SetFieldName(QString::fromLatin1(name));
    field->SetDataSet(&dataSet);
    if (labels) field->SetDisplayLabel(QString::fromLatin1(label));
  }
}

// Reads a null amount as zero, so one absent figure does not upset the sums of a day.
double Amount(TDataSet& row, const char* name) {
  TField* field = row.FieldByName(QString::fromLatin1(name));
  return field->IsNull() ? 0.0 : field->AsFloat();
}

}  // namespace profitability_dm

using namespace profitability_dm;

// Fields are created before their dataset is opened, since a dataset's persistent fields cannot be
// added while it is active.
void TModule::Construct() {
  TOVDataModule::Construct();
  for (TOVTable* table : {SiteTable, SiteGroupTable}) {
    TField* code = table->AddFieldByName(QStringLiteral("code"));
    code->SetRequired(true);
  }
  for (const char* name : {"startDate", "uniqueCode", "cls", "id", "PAEDailyCashFlowP", "incomingForecastedSales",
                           "incomingSales", "incomingTransfer", "outgoingOperationCost", "outgoingPurchase",
                           "outgoingTransfer"})
    ProfitabilityDataTable->AddFieldByName(QString::fromLatin1(name));
  MakeFields(*this, *DataDataset, true);
  DataDataset->FieldByName(QStringLiteral("startDate"))->OnGetText = [this](TField* f, QString& t, bool d) {
    DataDatasetstartDateGetText(f, t, d);
  };
  // A plain, ungrouped view of the RAM table that DataDataset groups; ClearData and LoadResults
  // change rows only through it.
  m_rows = MakeComponent<TOVMemoryDataset>(*this, QStringLiteral("DataRowsDataset"));
  m_rows->SetRAMTable(DataRAMTable);
  MakeFields(*this, *m_rows, false);
  m_rows->Open();
  DataDataset->Open();
}

QString TModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Does nothing while the service is reported as running. The result arrives later, through
// ServiceCompleted.
void TModule::StartService(const QList<int32_t>& ids, TDateTime horizonStart, TDateTime horizonEnd) {
  if (OnIsDBServiceRunning && OnIsDBServiceRunning(ProfitabilityService->GetService().get())) return;
  TOVDBService& service = *ProfitabilityService;
  service.ClearArguments();
  // The three arguments are the service's; one it lacks is a service error.
  if (service.GetArgumentCount() < 3)
    throw Exception(QStringLiteral("The service \"Cash Flow Metrics\" does not take the sites and the horizon."));
  // The first argument holds a list: each site ID is added as a further value.
  for (int32_t id : ids) service.GetArgument(0)->AddValue(OleVariant(id));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(horizonStart));
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the international service the length is rounded up to whole days, with a minimum of
  // one: from 10.25 to 12.5 is 2.25 days, so the end becomes 13.25; equal start and end still give
  // one day.
  const double end = intl ? intl->RoundUpToWholeDays(horizonStart, horizonEnd)
                          : horizonStart + std::max(1.0, std::ceil(horizonEnd - horizonStart));
  service.GetArgument(2)->Set_Value(OleVariant::FromDate(end));
  // The detail table is closed before its master, here and in LoadResults, so it does not follow a
  // master that is going away.
  ProfitabilityDataTable->Close();
  ProfitabilityTable->Close();
  if (OnBeforeServiceStart) OnBeforeServiceStart();
  if (!OnStartDBService) return;
  // The callback captures this, so the module has to outlive the running service.
  OnStartDBService(service.GetService().get(), 0,
                   [this](IOVDBService*, int32_t, int32_t code, bool) { ServiceCompleted(code); });
}

void TModule::ServiceCompleted(int32_t code) {
  // Set up before the first return, so OnServiceDone is called after failure, an unusable result
  // or a load error as well as after success.
  const auto done = qScopeGuard([this] {
    if (OnServiceDone) OnServiceDone();
  });
  if (code != 0) return;
  ComPtr<IOVFieldValue> returned = ProfitabilityService->GetReturnValue();
  const OleVariant value = returned ? returned->Get_Value() : OleVariant();
  bool isNumber = false;
  // A null or empty value never reaches toInt, so isNumber stays false and the next line returns;
  // text that is not a whole number ends the same way.
  const int32_t id = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToString().toInt(&isNumber);
  if (!isNumber || id == COVAPIInvalidRecordID) return;
  try {
    LoadResults(id);
  } catch (const std::exception&) {
    // The rows loaded so far stay; the service is done in any case.
  }
}

// Deletes through m_rows, then reopens DataDataset so that its groups are built from the emptied
// table. DisableControls calls nest, so LoadResults can call this with the controls already
// disabled.
void TModule::ClearData() {
  DataDataset->DisableControls();
  const auto enable = qScopeGuard([this] { DataDataset->EnableControls(); });
  m_rows->First();
  while (!m_rows->IsEmpty()) m_rows->Delete();
  DataDataset->Close();
  DataDataset->Open();
}

void TModule::LoadResults(int32_t resultId) {
  DataDataset->DisableControls();
  int32_t cookie = -1;
  // Runs on every exit, exceptions included. The errors are caught inside because one leaving a
  // scope guard's destructor would end the program. The cookie is captured by reference to see the
  // value set later; it stays negative if no progress bar was captured.
  const auto finally = qScopeGuard([this, &cookie] {
    try {
      DataDataset->Close();
      DataDataset->Open();
    } catch (const std::exception&) {
    }
    DataDataset->EnableControls();
    // The result objects go with the rollback.
    try {
      ProfitabilityDataTable->Close();
      ProfitabilityTable->Close();
      ServiceTransaction->Rollback(true);
    } catch (const std::exception&) {
    }
    if (OnReleaseProgressBar && cookie >= 0) OnReleaseProgressBar(cookie);
  });
  ClearData();
  ProfitabilityDataTable->Close();
  ProfitabilityTable->Close();
  ProfitabilityTable->Open();
  // The master must stand on the result record before the detail table is read.
  ProfitabilityTable->SetRecordID(resultId);
  ProfitabilityDataTable->Open();
  if (OnCaptureProgressBar) OnCaptureProgressBar(cookie);
  const QString text = Message(SLoadingProfitability);
  if (OnSetProgress) OnSetProgress(cookie, 0, text);
  TOVTable& rows = *ProfitabilityDataTable;
  int32_t n = 0;
  // A first pass counts the rows for the percentage; with no rows the second loop never runs, so
  // nothing is divided by zero.
  for (rows.First(); !rows.Eof(); rows.Next()) ++n;
  double balance = 0;
  int32_t done = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    m_rows->Append();
    auto set = [this](const char* name, double value) { m_rows->FieldByName(QString::fromLatin1(name))->SetAsFloat(value); };
    // Rounds to the nearest midnight, which absorbs small time offsets: 100.98 becomes 101 and
    // 100.02 becomes 100.
    m_rows->FieldByName(QStringLiteral("startDate"))
        ->SetAsDateTime(std::trunc(rows.FieldByName(QStringLiteral("startDate"))->AsDateTime() + 0.5));
    set("incomingTransfer", Amount(rows, "incomingTransfer"));
    set("incomingSales", Amount(rows, "incomingSales"));
    set("incomingForecast", Amount(rows, "incomingForecastedSales"));
    // The sums of the amounts as the currency fields hold them.
    const double incoming =
        Amount(*m_rows, "incomingTransfer") + Amount(*m_rows, "incomingSales") + Amount(*m_rows, "incomingForecast");
    set("incomingCash", incoming);
    set("outgoingOperation", Amount(rows, "outgoingOperationCost"));
    set("outgoingPurchasing", Amount(rows, "outgoingPurchase"));
    set("outgoingTransfer", Amount(rows, "outgoingTransfer"));
    const double outgoing = Amount(*m_rows, "outgoingOperation") + Amount(*m_rows, "outgoingPurchasing") +
                            Amount(*m_rows, "outgoingTransfer");
    set("outgoingCash", outgoing);
    // The balance starts at zero and carries over from row to row: 100 in and 40 out gives 60,
    // then 20 in and 50 out gives 30.
    balance += Amount(*m_rows, "incomingCash") - Amount(*m_rows, "outgoingCash");
    set("cumul", balance);
    m_rows->Post();
    ++done;
    if (OnSetProgress) OnSetProgress(cookie, int32_t(std::trunc(100.0 * done / n)), text);
  }
}

// Opens the matching table on first use and leaves it open, positioned on the requested record.
// Any other key yields a message text instead of a code.
QString TModule::SiteCode(const QString& key, int32_t id) {
  TOVTable* table = key == QLatin1String("BOSiteGroup.Id") ? SiteGroupTable
                    : key == QLatin1String("BOSite.Id")    ? SiteTable
                                                           : nullptr;
  if (!table) return Message(SObjectDoesNotExist);
  if (!table->Active()) table->Open();
  table->SetRecordID(id);
  return table->FieldByName(QStringLiteral("code"))->AsString();
}

// Leaves the controls disabled, so each call needs a matching RestorePosition.
void TModule::SavePosition() {
  SavedRecNo = DataDataset->RecNo();
  DataDataset->DisableControls();
}

void TModule::RestorePosition() {
  // A record number of zero or less means there was no current row to return to.
  if (SavedRecNo > 0) DataDataset->SetRecNo(SavedRecNo);
  DataDataset->EnableControls();
}

// The text follows the current grouping, so the same date reads differently when GroupMode
// changes; a null date gives empty text.
void TModule::DataDatasetstartDateGetText(TField* sender, QString& text, bool) {
  text.clear();
  if (sender->IsNull()) return;
  text = FormatDateTime(OVGroupInfo()[DataDataset->GroupMode()].DateFormat, sender->AsDateTime(), FormatSettings());
}

// ---- the options dialog

namespace profitability_dm {

const TFormResourceRegistration optionsResource(TOVProfitabilityOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetCaption(QStringLiteral("Options"));
  form.resize(420, 320);
});

}  // namespace profitability_dm

void TOVProfitabilityOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  // Adds the horizon and colour pages after those the base class lists.
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
}

void TOVProfitabilityOptionsForm::AfterConstruction() {
  // The base class goes first because the new tab is attached to PageControl below.
  TOVOptionsForm::AfterConstruction();
  OthersTabSheet = new TTabSheet(this);
  OthersTabSheet->SetName(QStringLiteral("OthersTabSheet"));
  OthersTabSheet->SetCaption(QStringLiteral("Others"));
  OthersTabSheet->SetPageControl(PageControl);
  // Becomes the second tab if other pages exist; otherwise it stays the only one.
  if (PageControl->PageCount() > 1) OthersTabSheet->SetPageIndex(1);
  auto* chart = MakeControl<TGroupBox>(this, OthersTabSheet, QStringLiteral("ChartGroupBox"), 8, 8, 240, 52);
  chart->SetCaption(QStringLiteral("Chart"));
  AutomaticHorizonCheckBox = MakeControl<TCheckBox>(this, chart, QStringLiteral("AutomaticHorizonCheckBox"), 12, 22, 200, 17);
  AutomaticHorizonCheckBox->SetCaption(QStringLiteral("Automatic Horizon"));
  AutomaticHorizonCheckBox->OnClick = [this](TObject*) { SetDirty(true); };
}

// Gives null when the callback is of another type, so both update methods test the result before
// using it.
TOVProfitabilityOptions* TOVProfitabilityOptionsForm::Options() const {
  return dynamic_cast<TOVProfitabilityOptions*>(Callback);
}

void TOVProfitabilityOptionsForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  if (TOVProfitabilityOptions* options = Options()) AutomaticHorizonCheckBox->SetChecked(options->AutomaticHorizon);
}

// Counterpart of UpdateFormFromCallback: the base class stores its part first, then the check box
// state is written to the options object.
void TOVProfitabilityOptionsForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  if (TOVProfitabilityOptions* options = Options()) options->AutomaticHorizon = AutomaticHorizonCheckBox->Checked();
}
