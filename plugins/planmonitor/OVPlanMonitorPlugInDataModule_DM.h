#pragma once
// The base of the plan monitors' data modules: the transaction that every
// monitor service and result table works in (it never commits), the
// buyer/planner and planning item group look-ups of the filter, the horizon
// and filter the services are given, and the texts of day counts and
// durations. The module reaches its applet's service machinery only through
// the four callbacks the applet binds.

#include <functional>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"

// Messages of the plug-in shared by the monitors.
enum : int32_t {
  SPlanMonitorOptions = 13805,
  SPlanMonitorMaterial = 13816,
  SPlanMonitorResource = 13817,
  SPlanMonitorInfinite = 13818,
  SPlanMonitorMinusInfinite = 13819,
  SPlanMonitorSelectSite = 13820,
  SPlanMonitorInvalidSite = 13821
};

// A day count that stands for "no end".
inline constexpr int32_t PlanMonitorInfiniteDays = 2147483647;

class TOVPlanMonitorPlugInDataModule : public TOVDataModule {
  OV_CLASS(TOVPlanMonitorPlugInDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // ---- virtual operations, in slot order
  // Opens the look-up tables of the filter (the planning item groups here).
  virtual void OpenLookupTables();
  // Refreshes the service transaction when a horizon, filter or monitor
  // parameter changed, which starts the monitors' services.
  virtual void RefreshIfNeeded();

  // Cut to a whole day; each marks the module for refresh.
  void SetHorizonStart(double date);
  void SetHorizonEnd(double date);
  void SetFilterId(int32_t id);
  // The end every service gets: the start plus the whole days up to the end, at least one.
  double ServiceEndDate();

  // Text handlers: an integer count of days, and a float of seconds.
  void GetFieldAsDays(TField* sender, QString& text, bool displayText);
  void GetFieldAsDuration(TField* sender, QString& text, bool displayText);

  // ---- for the monitors
  // Sets argument index of service to value when the server defines it (Null clears it).
  static void SetArgument(TOVDBService* service, int32_t index, const OleVariant& value);
  // The record id the service returned; COVAPIInvalidRecordID when none.
  static int32_t ReturnedRecordID(TOVDBService* service);
  // The owning applet runs service.
  bool IsRunning(TOVDBService* service);
  // Starts service through the applet; done is called with the completion code.
  void StartService(TOVDBService* service, const std::function<void(int32_t code)>& done);
  QString Message(int32_t id);

  // ---- the monitors' parts, owned by the module
  // A service that runs serviceName in the service transaction.
  TOVDBService* AddMetricsService(const char* name, const char* serviceName);
  // A read-only table of className's records in the service transaction.
  TOVTable* AddResultTable(const char* name, const char* className, const char* index = "primaryPV");
  TDataSource* AddDataSource(const char* name, TDataSet* dataSet);
  // The long-operation cursor from a scroll of table until it has scrolled or opened.
  void ShowLongOperations(TOVTable* table);
  // A monitor of one answer record: table closes before service refreshes;
  // after, arguments fills the service's arguments, the service runs and
  // table opens on the record it returned.
  void OpenAnswerOnRefresh(TOVDBService* service, TOVTable* table, std::function<void(TOVDBService*)> arguments);

  TOVTransaction* ServiceTransaction = nullptr;
  TOVTable* BuyerPlannerTable = nullptr;
  TOVTable* PlanningWIGTable = nullptr;

  double HorizonStart = 0;
  double HorizonEnd = 0;
  int32_t FilterId = COVAPIInvalidRecordID;
  int32_t DisplayPrecision = 2;
  TOVDurUnit DisplayUnit = ovduAuto;
  bool NeedsRefresh = false;

  std::function<void(IOVDBService*, int32_t, const TOVDBServiceCallback&)> OnStartDBService;
  std::function<bool()> OnAreDBServicesRunning;
  std::function<bool(IOVDBService*)> OnIsDBServiceRunning;
  std::function<void()> OnCancelDBServices;

 protected:
  void Construct() override;
  void AfterConstruction() override;
};
