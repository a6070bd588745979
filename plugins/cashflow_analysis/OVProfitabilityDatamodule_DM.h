#pragma once
// The Profitability applet's data module: "Cash Flow Metrics" for the
// requested sites and site groups over a horizon, its daily rows copied into
// an in-memory table with the revenues, expenses and running balance, and
// that table bucketed by day, week, month or year. The result objects live
// only while loading: the service transaction is rolled back after.

#include <functional>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "framework/OVOptionsForm_FRM.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"

class TCheckBox;
class TOVMemoryDataset;
class TOVMemoryDatasetBucketer;
class TOVRAMTable;
class TTabSheet;

enum : int32_t {
  SCumulativeBalance = 13401, SExpenses = 13402, SRevenues = 13403, SProfitabilityOptions = 13407,
  STransferRevenues = 13409, SSalesRevenues = 13410, SForecastedRevenues = 13411, SOperationCost = 13412,
  SPurchasingExpenses = 13413, STransferExpenses = 13414, SLoadingProfitability = 13415, SObjectDoesNotExist = 13416
};

class TOVProfitabilityDatamodule : public TOVDataModule {
  OV_CLASS(TOVProfitabilityDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // Runs the service for the ids (0 for an entry that is no site or group);
  // nothing while it runs.
  void StartService(const QList<int32_t>& ids, TDateTime horizonStart, TDateTime horizonEnd);
  // Copies the daily rows of the result into DataDataset.
  void LoadResults(int32_t resultId);
  void ClearData();
  // The code of a site ("BOSite.Id") or site group ("BOSiteGroup.Id").
  QString SiteCode(const QString& key, int32_t id);
  void SavePosition();
  void RestorePosition();
  void DataDatasetstartDateGetText(TField* sender, QString& text, bool displayText);

  TOVTransaction* ServiceTransaction = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* SiteGroupTable = nullptr;
  TOVTable* ProfitabilityTable = nullptr;
  TDataSource* ProfitabilitySource = nullptr;
  TOVTable* ProfitabilityDataTable = nullptr;
  TOVDBService* ProfitabilityService = nullptr;
  TOVRAMTable* DataRAMTable = nullptr;
  TOVMemoryDatasetBucketer* DataDataset = nullptr;
  int SavedRecNo = 0;

  std::function<void()> OnServiceDone;
  std::function<void()> OnBeforeServiceStart;
  std::function<bool(IOVDBService*)> OnIsDBServiceRunning;
  std::function<void(IOVDBService*, int32_t, const TOVDBServiceCallback&)> OnStartDBService;
  std::function<void(int32_t& cookie)> OnCaptureProgressBar;
  std::function<void(int32_t cookie, int32_t percent, const QString& text)> OnSetProgress;
  std::function<void(int32_t cookie)> OnReleaseProgressBar;

 protected:
  void Construct() override;

 private:
  void ServiceCompleted(int32_t code);
  QString Message(int32_t id);
  // A plain view of DataRAMTable's rows, for writing them.
  TOVMemoryDataset* m_rows = nullptr;
};

// The applet's own options: the chart's automatic horizon.
class TOVProfitabilityOptions : public TOVOptionsFormCallback {
  OV_CLASS(TOVProfitabilityOptions, TOVOptionsFormCallback)
 public:
  using TOVOptionsFormCallback::TOVOptionsFormCallback;
  bool AutomaticHorizon = true;
};

// The options dialog: the core plug-in's horizon and colour pages (each a tab
// of its own) and "Others" between them.
class TOVProfitabilityOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVProfitabilityOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  TOVProfitabilityOptions* Options() const;

  TTabSheet* OthersTabSheet = nullptr;
  TCheckBox* AutomaticHorizonCheckBox = nullptr;

 protected:
  void AfterConstruction() override;
};
