// The Resource Utilization applet's loads: the arguments of the global and
// the detailed load service, their start, the copy of their results into
// the in-memory series and points, and the clearing of loaded data.

#include <cmath>

#include "charts/OVChartView_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"

namespace {

using RUForm = TOVResourcesUtilisationAnalysistForm;

constexpr int32_t SLoadResource = 13952;
constexpr int32_t kRequestClasses[] = {31, 32, 40, 41};  // resource, resource group, site, site group

double Number(TDataSet& table, const char* name) { return table.FieldByName(QString::fromLatin1(name))->AsFloat(); }
int32_t Integer(TDataSet& table, const char* name) {
  return table.FieldByName(QString::fromLatin1(name))->AsInteger();
}
QString Text(TDataSet& table, const char* name) { return table.FieldByName(QString::fromLatin1(name))->AsString(); }
void Set(TDataSet& row, const char* name, const OleVariant& value) {
  row.FieldByName(QString::fromLatin1(name))->SetValue(value);
}

int32_t ResultOf(TOVDBService& service) {
  ComPtr<IOVFieldValue> value = service.GetService()->Get_ReturnValue();
  return !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
}

// The ids, codes and day of a point row of the resource.
void SetPointKeys(TDataSet& points, TOVTable& resource, TOVTable& day) {
  Set(points, "AggregatedID", OleVariant(0));
  Set(points, "SiteID", OleVariant(Integer(resource, "resourceP.parentSiteP")));
  Set(points, "SiteCode", OleVariant(Text(resource, "resourceP.parentSiteP.code")));
  Set(points, "ResourceID", OleVariant(Integer(resource, "resourceP")));
  Set(points, "ResourceCode", OleVariant(Text(resource, "resourceP.code")));
  Set(points, "start", OleVariant::FromDate(RUForm::LoadDay(Number(day, "startDate"))));
}

}  // namespace

// ---- requests

bool TOVResourcesUtilisationAnalysistForm::IsRequestClass(int32_t recordID) {
  for (int32_t classID : kRequestClasses)
    if (IDIsClass(recordID, classID)) return true;
  return false;
}

void TOVResourcesUtilisationAnalysistForm::ResourceUtilizationServiceRefresh() {
  TTraceScope trace(*this, "ResourceUtilizationServiceRefresh");
  if (!DataModule) return;
  if (DragInfoListView->ItemCount() == 0) {
    ResourceUtilizationClearData();
    SetRequestPending(false);
    RestartChartView();
    ResourceUtilizationView->RefreshView();
    HideStaticLines();
  }
  TOVDBService& service = *DataModule->ResourceUtilizationService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant::FromDate(HorizonStart));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(RoundedHorizonEnd()));
  ComPtr<IOVArgument> objects = service.GetArgument(2);
  int added = 0;
  for (int i = 0; i < DragInfoListView->ItemCount(); ++i) {
    const int32_t id = DragInfoListView->GetId(i);
    if (!IsRequestClass(id)) continue;
    objects->AddValue(OleVariant(id));
    ++added;
  }
  service.GetArgument(3)->Set_Value(OleVariant(int32_t(Options->CapacityMode) + 1));
  if (added == 0 || IsDBServiceRunning(service.GetService().get())) return;
  SetRequestPending(false);
  for (TOVTable* table :
       {DataModule->RscUtilizationTable, DataModule->PerRscUtilizationTable, DataModule->RscUtilDataTable})
    table->Close();
  StartBusy();
  StartDBService(service.GetService().get(), 0, [this](IOVDBService* done, int32_t, int32_t code, bool) {
    ResourceUtilizationServiceUpdate(done, code);
  });
}

void TOVResourcesUtilisationAnalysistForm::DetailledResourceUtilizationServiceRefresh(int32_t resourceID) {
  TTraceScope trace(*this, "DetailledResourceUtilizationServiceRefresh");
  if (!DataModule) return;
  TOVDBService& service = *DataModule->DetailledUtilzationService;
  if (IsDBServiceRunning(service.GetService().get()) || !IsRequestClass(resourceID)) return;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant::FromDate(HorizonStart));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(RoundedHorizonEnd()));
  service.GetArgument(2)->Set_Value(OleVariant(resourceID));
  service.GetArgument(3)->Set_Value(OleVariant(int32_t(Options->CapacityMode) + 1));
  service.GetArgument(4)->Set_Value(OleVariant(Options->LatenessThreshold * 86400));
  for (TOVTable* table : {DataModule->DetailledRscUtilTable, DataModule->DetailledRscUtilDataTable}) table->Close();
  StartBusy();
  StartDBService(service.GetService().get(), 0, [this](IOVDBService* done, int32_t, int32_t code, bool) {
    DetailledResourceUtilizationServiceUpdate(done, code);
  });
}

TDateTime TOVResourcesUtilisationAnalysistForm::RoundedHorizonEnd() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? TDateTime(intl->RoundUpToWholeDays(HorizonStart, HorizonEnd)) : HorizonEnd;
}

// ---- completions

void TOVResourcesUtilisationAnalysistForm::ResourceUtilizationServiceUpdate(IOVDBService*, int32_t code) {
  TTraceScope trace(*this, "ResourceUtilizationServiceUpdate");
  if (!DataModule) return;
  if (code == 0) {
    CaptureProgressBar(ProgressCookie, false);
    CopyGlobalResult(ResultOf(*DataModule->ResourceUtilizationService));
    ResourceUtilizationView->SetActive(false);
    ResourceUtilizationView->SetHorizonStartDate(HorizonStart);
    ResourceUtilizationView->SetHorizonEndDate(HorizonEnd - 1);
    ResourceUtilizationView->SetGroupMode(GroupMode);
    ResourceUtilizationView->SetActive(true);
    SetVerticalAxis(ResourceChart);
    ShowResourceChartLines();
  }
  EndLoad();
}

void TOVResourcesUtilisationAnalysistForm::DetailledResourceUtilizationServiceUpdate(IOVDBService*, int32_t code) {
  TTraceScope trace(*this, "DetailledResourceUtilizationServiceUpdate");
  if (!DataModule) return;
  if (code == 0) {
    CaptureProgressBar(ProgressCookie, false);
    CopyDetailedResult(ResultOf(*DataModule->DetailledUtilzationService));
    DetailedChartView->SetActive(false);
    DetailedChartView->SetHorizonStartDate(HorizonStart);
    DetailedChartView->SetHorizonEndDate(HorizonEnd - 1);
    DetailedChartView->SetGroupMode(GroupMode);
    TDataSet& series = *DataModule->RUSeriesMemoryDataset;
    if (!series.IsEmpty()) DetailedChartView->SetSelectedRecord(Integer(series, "ResourceID"));
    ShowDetailedSeries();
    ShowDetailedChartLines();
    DetailedChartView->SetActive(true);
    SetVerticalAxis(DetailledChart);
  }
  EndLoad();
}

void TOVResourcesUtilisationAnalysistForm::EndLoad() {
  // The result objects never outlive one load.
  DataModule->ServiceTransaction->Rollback(false);
  if (ProgressCookie != 0) {
    SetProgress(ProgressCookie, 100, QStringLiteral(" "));
    ReleaseProgressBar(ProgressCookie);
    ProgressCookie = 0;
  }
  EndBusy();
}

// ---- copies

void TOVResourcesUtilisationAnalysistForm::AppendSeriesRow(TOVTable& resource) {
  TDataSet& series = *DataModule->RUSeriesMemoryDataset;
  series.Append();
  Set(series, "AggregatedID", OleVariant(0));
  Set(series, "SiteID", OleVariant(Integer(resource, "resourceP.parentSiteP")));
  Set(series, "SiteCode", OleVariant(Text(resource, "resourceP.parentSiteP.code")));
  Set(series, "ResourceID", OleVariant(Integer(resource, "resourceP")));
  Set(series, "ResourceCode", OleVariant(Text(resource, "resourceP.uniqueCode")));
  Set(series, "ConstraintType", OleVariant(Integer(resource, "resourceP.constraintType")));
  Set(series, "TimeFence", OleVariant(Integer(resource, "resourceP.constraintTimeFence")));
  series.Post();
}

void TOVResourcesUtilisationAnalysistForm::CopyGlobalResult(int32_t resultID) {
  TOVResourcesUtilisationDataModule& m = *DataModule;
  if (resultID == COVAPIInvalidRecordID) return;
  m.RscUtilizationTable->Open();
  if (!m.RscUtilizationTable->FindRecordID(resultID)) return;
  m.PerRscUtilizationTable->Open();
  m.RscUtilDataTable->Open();
  TOVMemoryDatasetBucketer& points = *m.RUPointsMemoryDataset;
  m.RUSeriesMemoryDataset->Open();
  points.Open();
  points.DisableControls();
  ResourceUtilizationClearData();
  points.BeginUpdate();
  TOVTable& resources = *m.PerRscUtilizationTable;
  TOVTable& days = *m.RscUtilDataTable;
  const int n = resources.RecordCount();
  int base = 0, i = 0;
  for (resources.First(); !resources.Eof(); resources.Next(), ++i) {
    AppendSeriesRow(resources);
    const QString text = Format(Message(SLoadResource), {Text(resources, "resourceP.uniqueCode")});
    const int count = days.RecordCount();
    int k = 0;
    for (days.First(); !days.Eof(); days.Next(), ++k) {
      points.Append();
      SetPointKeys(points, resources, days);
      Set(points, "available", OleVariant(std::round(Number(days, "availableTime"))));
      Set(points, "used", OleVariant(std::round(Number(days, "workTime"))));
      points.Post();
      if (ProgressCookie != 0) SetProgress(ProgressCookie, int(100.0 / n * (k + 1) / count) + base, text);
    }
    base = int(100.0 / n * (i + 1));
    if (ProgressCookie != 0) SetProgress(ProgressCookie, base, text);
  }
  points.EndUpdate();
  points.EnableControls();
}

void TOVResourcesUtilisationAnalysistForm::CopyDetailedResult(int32_t resultID) {
  TOVResourcesUtilisationDataModule& m = *DataModule;
  if (resultID == COVAPIInvalidRecordID) return;
  m.DetailledRscUtilTable->Open();
  if (!m.DetailledRscUtilTable->FindRecordID(resultID)) return;
  m.DetailledRscUtilDataTable->Open();
  TOVMemoryDatasetBucketer& points = *m.RUPointsMemoryDataset;
  m.RUSeriesMemoryDataset->Open();
  points.Open();
  points.DisableControls();
  points.BeginUpdate();
  TOVTable& resource = *m.DetailledRscUtilTable;
  TOVTable& days = *m.DetailledRscUtilDataTable;
  if (LocateSeriesRecord(SelectedResourceID) == -1) {
    AppendSeriesRow(resource);
    AddToCompoundAppletCaption(SelectedResourceCode);
  }
  DetailedUtilizationClearData();
  const QString text = Format(Message(SLoadResource), {Text(resource, "resourceP.uniqueCode")});
  const double planningBuffer = Number(resource, "resourceP.planningBuffer") / 3600;
  const int count = days.RecordCount();
  int k = 0;
  const std::pair<const char*, const char*> copied[] = {
      {"available", "availableTime"},
      {"used", "workTime"},
      {"Production", "prodWorkTime"},
      {"Early", "earlyOrdersWorkTime"},
      {"Late", "lateOrdersWorkTime"},
      {"Planned", "plannedOrdersWorkTime"},
      {"Firm", "firmPlannedOrdersWorkTime"},
      {"Released", "releasedOrdersWorkTime"},
      {"AllocationCO", "coWorkTime"},
      {"WorkBuffer", "workBufferTotalWorkTime"},
      {"WorkBufferCount", "workBufferCount"},
      {"TimeBuffer", "timeBufferTotalDelay"},
      {"TimeBufferCount", "timeBufferCount"},
  };
  for (days.First(); !days.Eof(); days.Next(), ++k) {
    points.Append();
    SetPointKeys(points, resource, days);
    for (const auto& [to, from] : copied) Set(points, to, OleVariant(Number(days, from)));
    Set(points, "PlanningBuffer", OleVariant(planningBuffer));
    points.Post();
    if (ProgressCookie != 0) SetProgress(ProgressCookie, int((k + 1) * 100.0 / count), text);
  }
  points.EndUpdate();
  points.EnableControls();
}

// ---- clearing

void TOVResourcesUtilisationAnalysistForm::ResourceUtilizationClearData() {
  TTraceScope trace(*this, "ResourceUtilizationClearData");
  if (!DataModule) return;
  for (TOVRAMTable* table : {DataModule->RUSeriesRAMTable, DataModule->RUPointsRAMTable}) table->ClearTable();
  for (TDataSet* dataSet : {static_cast<TDataSet*>(DataModule->RUSeriesMemoryDataset),
                            static_cast<TDataSet*>(DataModule->RUPointsMemoryDataset)})
    if (dataSet->Active()) dataSet->Refresh();
}

void TOVResourcesUtilisationAnalysistForm::DetailedUtilizationClearData() {
  TTraceScope trace(*this, "DetailedUtilizationClearData");
  TDataSet& points = *DataModule->RUPointsMemoryDataset;
  points.First();
  while (points.Locate(QStringLiteral("ResourceID"), OleVariant(SelectedResourceID), {})) points.Delete();
}

int32_t TOVResourcesUtilisationAnalysistForm::LocateSeriesRecord(int32_t resourceID) {
  TTraceScope trace(*this, "LocateSeriesRecord");
  TDataSet& series = *DataModule->RUSeriesMemoryDataset;
  if (!series.Active()) return -1;
  const TBookmark position = series.GetBookmark();
  if (series.Locate(QStringLiteral("ResourceID"), OleVariant(resourceID), {})) return series.RecNo();
  if (!position.isEmpty()) series.GotoBookmark(position);
  return -1;
}
