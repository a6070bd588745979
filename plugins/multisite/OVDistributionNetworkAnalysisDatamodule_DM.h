#pragma once
// The distribution network analysis data module: loads the network model
// (sites and warehouses with their map positions, generic static links,
// warehouse items of picked items) from the object server, runs "Distribution
// Analysis Metrics" one request at a time and maps its rows onto the model,
// creates, saves and deletes distribution processes, fills the link editor's
// in-memory lists, places the nodes on the network graph and fills the pies
// and bars of the hints and the site properties.

#include <QtCore/QDateTime>
#include <functional>
#include <vector>

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVStack.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/multisite/OVDistributionNetworkAnalysis_O.h"

class TOVNetGraph;
class TChartSeries;

// One pie slice: the site or warehouse record id, its value and label.
class TOVPieInfo : public TObject {
  OV_CLASS(TOVPieInfo, TObject)
 public:
  TOVPieInfo(int32_t id, double value, const QString& label) : ID(id), Value(value), Label(label) {}
  int32_t ID;
  double Value;
  QString Label;
};

// An analysis request waiting for the running one.
class TOVDistributionAnalysisServiceInfo : public TObject {
  OV_CLASS(TOVDistributionAnalysisServiceInfo, TObject)
 public:
  TOVDistributionAnalysisServiceInfo(double endDate, TOVDNADistributionItem* item, double startDate)
      : EndDate(endDate), Item(item), StartDate(startDate) {}
  double EndDate;
  TOVDNADistributionItem* Item;
  double StartDate;
};

// A position stored for the current map.
class TOVCoordinateInfo : public TObject {
  OV_CLASS(TOVCoordinateInfo, TObject)
 public:
  TOVCoordinateInfo(int32_t geoLocationID, int32_t x, int32_t y) : GeoLocationID(geoLocationID), X(x), Y(y) {}
  int32_t GeoLocationID;
  int32_t X;
  int32_t Y;
};

// Service completion: (service, tag, last service, error code: 0 on success).
using TOVServiceCompletionEvent = std::function<void(IOVDBService* service, int32_t tag, bool last, int32_t errorCode)>;
// How the module starts its services (the applet's StartDBService).
using TOVStartServiceMethod = std::function<void(IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done)>;

class TOVDistributionNetWorkAnalysisDatamodule : public TOVDataModule {
  OV_CLASS(TOVDistributionNetWorkAnalysisDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVDistributionNetWorkAnalysisDatamodule() override;

  // Message ids of the module's errors and texts.
  static constexpr int32_t kGenericLinksText = 12851, kItemNotPresent = 12868, kWarehouseNotFound = 12869,
                           kProcessNotFound = 12870;

  TOVTransaction* DistributionAnalysisTransaction = nullptr;
  TOVTransaction* LinkEditorTransaction = nullptr;
  TOVTransaction* TransactionService = nullptr;
  TOVDBService* DistributionAnalysisService = nullptr;
  TOVDBService* CreateDistributionProcessService = nullptr;

  TOVTable* MapBackgroundTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVTable* CoordinateSetTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* GenericDistributionProcessTable = nullptr;
  TOVTable* ItemTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TOVTable* AllDistributionProcessTable = nullptr;
  TOVTable* PlanningWIGTable = nullptr;
  TOVTable* TransportModeTable = nullptr;
  TOVTable* PAEDistributionAnalysisTable = nullptr;
  TOVTable* PAEDistributionNodeTable = nullptr;
  TOVTable* PAEDistributionLinkTable = nullptr;
  TDataSource* SRCItem = nullptr;
  TDataSource* SRCWarehouseItem = nullptr;
  TDataSource* SRCPlanningWIG = nullptr;
  TDataSource* SRCDistributionAnalysis = nullptr;

  TOVRAMTable* SourceWarehouseTable = nullptr;
  TOVMemoryDataset* SourceWarehouseDataset = nullptr;
  TOVRAMTable* DestinationWarehouseTable = nullptr;
  TOVMemoryDataset* DestinationWarehouseDataset = nullptr;
  TOVRAMTable* DistributionProcessTable = nullptr;
  TOVMemoryDataset* DistributionProcessDataset = nullptr;

  // Module state.
  TOVServiceCompletionEvent OnAnalysisEnded;
  std::function<void(IOVDBService* service, int32_t tag)> OnAnalysisStarting;
  TOVServiceCompletionEvent OnLinkCreated;
  std::function<void(IOVDBService* service)> OnLinkCreating;
  bool FillingLinkRows = false;
  int32_t MapBackgroundID = -1;
  QString MapBackgroundCode;
  ComPtr<IOVColorOptions> ColorOptions;
  TOVStartServiceMethod StartService;
  TOVDNAItemList Items;
  TOVDNAPlanningWIGList PlanningWIGs;
  TOVDNADistributionProcess* NewLink = nullptr;
  TOVDNADistributionItem* NewLinkItem = nullptr;
  TOVDNADistributionItem* AnalysisItem = nullptr;
  TOVDNASiteList Sites;
  bool Busy = false;
  TOVStack PendingRequests;
  TOVDNADistributionProcessList Links;
  TOVDNAWareHouseList WareHouses;
  TOVDNAWarehouseDistributionItemList WarehouseItems;
  TDataSetNotifyEvent OnMapBackgroundChanging;
  std::vector<TOVCoordinateInfo> Locations;

  // Map background and positions.
  void SetMapBackground(const QString& code);
  void LoadLocations(const QString& mapCode);
  void FindLocation(int32_t geoLocationID, int32_t& x, int32_t& y) const;
  void SaveLocation(int32_t geoLocationID, int32_t x, int32_t y);

  // Network.
  void LoadNetwork(const QString& mapCode);
  void RefreshSites();
  void LoadGenericLinks();

  // Items.
  void FilterItems(const QString& code);
  TOVDNAItem* GetItem(int32_t id, const QString& code);
  TOVDNAPlanningWIG* GetPlanningWIG(int32_t id, const QString& code);
  void CreateWarehousePlanningWIGs(TOVDNAPlanningWIG* planningWIG);
  void LoadWarehouseItems(TOVDNADistributionItem* item);
  QString GetItemCode(int32_t id);
  QString GetPlanningWIGCode(int32_t id);

  // Analysis: dates are days since 1899-12-30.
  void StartAnalysis(TOVDNADistributionItem* item, double startDate, double endDate);
  void AnalysisEnded(IOVDBService* service, int32_t tag, int32_t errorCode, bool last);

  // Static links.
  void CreateStaticLink(const QString& code, int32_t transportResource, int32_t supplyTime,
                        TOVDNADistributionItem* item, TOVDNAWareHouse* receiver, TOVDNAWareHouse* supplier);
  void StaticLinkCreated(IOVDBService* service, int32_t tag, int32_t errorCode, bool last);
  void DeleteLinkRecord(TOVDNADistributionProcess* link, TOVDNAWarehouseDistributionItem* warehouseItem);
  void SaveLinkRecord(TOVDNADistributionProcess* link, TOVDNAWarehouseDistributionItem* warehouseItem);
  // The two record callbacks as the model's link callbacks.
  TOVDNALinkCallback DeleteLinkRecordCallback();
  TOVDNALinkCallback SaveLinkRecordCallback();

  // Link editor datasets.
  void ClearLinkRows();
  void FillLinkRows(int32_t linkKind, TOVDNADistributionItem* item, TOVDNADistributionNode* nodeA,
                    TOVDNADistributionNode* nodeB);
  void FillLinkEditorDatasets(int32_t linkKind, TOVDNADistributionItem* item, TOVDNADistributionNode* nodeA,
                              TOVDNADistributionNode* nodeB);
  void DistributionProcessDatasetBeforeDelete(TDataSet* dataSet);
  void DistributionProcessDatasetBeforePost(TDataSet* dataSet);

  // Graph nodes.
  void AddSiteNode(TOVNetGraph* graph, TOVDNASite* site, TOVDNADistributionItem* item);
  void AddWarehouseNodes(TOVNetGraph* graph, TOVDNASite* site, TOVDNADistributionItem* item);
  void AddNodesToGraph(TOVNetGraph* graph, TOVDNADistributionItem* item);
  void RemoveSiteNode(TOVNetGraph* graph, TOVDNASite* site);
  void RemoveWarehouseNodes(TOVNetGraph* graph, TOVDNASite* site);
  void CollapseSite(TOVNetGraph* graph, TOVDNASite* site, TOVDNADistributionItem* item);
  void ExpandSite(TOVNetGraph* graph, TOVDNASite* site, TOVDNADistributionItem* item);

  // Charts.
  void FillWarehousesPie(TChartSeries* series, TOVDNASite* site, TOVDNADistributionItem* item);
  void FillIncomingActualPie(TChartSeries* series, TOVDNADistributionNode* node, TOVDNADistributionItem* item);
  void FillOutgoingPie(TChartSeries* series, TOVDNADistributionNode* node, TOVDNADistributionItem* item);
  void FillIncomingTargetPie(TChartSeries* series, TOVDNAWareHouse* wareHouse, TOVDNADistributionItem* item);
  void FillInventoryBars(TChartSeries* actualSeries, TChartSeries* targetSeries, TOVDNADistributionItem* item,
                         TOVDNADistributionNode* node);
  // Adds the slices by value, each with the record id of its site or
  // warehouse in the series' value list kSliceIDList.
  static void FillPie(std::vector<TOVPieInfo*>& pieInfos, TChartSeries* series);
  static inline const QString kSliceIDList = QStringLiteral("NodeID");
  // The record id of slice index; -1 outside the slices.
  static int32_t SliceID(const TChartSeries* series, int index);
  // Every value of the series is 0, or it has none.
  static bool AllValuesZero(const TChartSeries* series);
  static void FreePieInfos(std::vector<TOVPieInfo*>& list);

  // Map background table handlers.
  void MapBackgroundTableBeforeEdit(TDataSet* dataSet);
  void MapBackgroundTableBeforeDelete(TDataSet* dataSet);
  void MapBackgroundTableBeforePost(TDataSet* dataSet);
  void MapBackgroundTableAfterPost(TDataSet* dataSet);
  void CoordinateSetTablePostError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action);

  QString Message(int32_t id);

 protected:
  void Construct() override;
  void AfterConstruction() override;

 private:
  void LoadAnalysisRows();
  [[noreturn]] void Raise(int32_t id);
  TOVDNALinkCallback m_deleteCallback, m_saveCallback;
  class TOVAppletForm* m_progressApplet = nullptr;
  int32_t m_progressCookie = 0;
};
