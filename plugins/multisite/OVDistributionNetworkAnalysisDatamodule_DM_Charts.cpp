// The pies and bars of the hints and the site properties (apart from the
// graph code: the chart and the graph name their gradients alike).

#include <algorithm>

#include "charts/OVChart_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"

// ---- Charts

void TOVDistributionNetWorkAnalysisDatamodule::FillPie(std::vector<TOVPieInfo*>& pieInfos, TChartSeries* series) {
  // Sorts the caller's vector in place, smallest value first: values 30, 5 and 12 become slices 5,
  // 12 and 30. Slices of equal value may come out in either order.
  std::sort(pieInfos.begin(), pieInfos.end(), [](const TOVPieInfo* a, const TOVPieInfo* b) { return a->Value < b->Value; });
  // Null when the series sits on another chart class; the slices then all get clTeeColor.
  auto* chart = dynamic_cast<TOVChart*>(series->ParentChart());
  TChartValueList* ids = series->ValueList(kSliceIDList);
  if (!ids) ids = new TChartValueList(series, kSliceIDList);
  for (const TOVPieInfo* info : pieInfos) {
    // The colour is requested by record id rather than slice position, so a changed sort order
    // does not change the key.
    const int index = series->Add(info->Value, info->Label, chart ? chart->CreateUniqueColor(info->ID, true) : clTeeColor);
    // Stored at the index Add returned, which keeps id and slice paired for SliceID.
    ids->SetValue(index, info->ID);
  }
}

// The comparison is exact and per value, so 5 and -5 give false although they sum to 0.
bool TOVDistributionNetWorkAnalysisDatamodule::AllValuesZero(const TChartSeries* series) {
  for (int i = 0; i < series->Count(); ++i)
    if (series->YValues().Value(i) != 0) return false;
  return true;
}

int32_t TOVDistributionNetWorkAnalysisDatamodule::SliceID(const TChartSeries* series, int index) {
  const TChartValueList* ids = series->ValueList(kSliceIDList);
  // A series without the id list gives -1, as does an index past its end: with three ids, index 3
  // gives -1.
  return ids && index >= 0 && index < ids->Count() ? int32_t(ids->Value(index)) : -1;
}

// The Fill methods own their infos and call this after FillPie, which deletes none. Clearing the
// list leaves no dangling pointers behind.
void TOVDistributionNetWorkAnalysisDatamodule::FreePieInfos(std::vector<TOVPieInfo*>& list) {
  for (TOVPieInfo* info : list) delete info;
  list.clear();
}

void TOVDistributionNetWorkAnalysisDatamodule::FillWarehousesPie(TChartSeries* series, TOVDNASite* site,
                                                                 TOVDNADistributionItem* item) {
  // Cleared before the early return, so a site without the item shows an empty pie, not the
  // previous slices.
  series->Clear();
  if (item && !site->HasItem(item)) return;
  std::vector<TOVPieInfo*> infos;
  for (TOVDNAWareHouse* w : site->Warehouses) {
    double value = 0;
    if (item) {
      TOVDNAWarehouseDistributionItem* own = w->FindWarehouseItem(item);
      // A warehouse without the item still gets a slice, with value 0.
      value = own ? own->AvgInventoryValue : 0;
    } else {
      value = w->GetAvgInventoryValue(nullptr);
    }
    infos.push_back(new TOVPieInfo(w->ID, value, w->UniqueCode));
  }
  FillPie(infos, series);
  FreePieInfos(infos);
}

void TOVDistributionNetWorkAnalysisDatamodule::FillIncomingActualPie(TChartSeries* series, TOVDNADistributionNode* node,
                                                                     TOVDNADistributionItem* item) {
  series->Clear();
  std::vector<TOVPieInfo*> infos;
  // The node itself is skipped, so a flow from the node to itself gets no slice.
  for (TOVDNADistributionNode* n : node->GetIncomingNodes(item))
    if (n != node) infos.push_back(new TOVPieInfo(n->ID, node->GetIncomingValue(n, item), n->UniqueCode));
  FillPie(infos, series);
  FreePieInfos(infos);
}

void TOVDistributionNetWorkAnalysisDatamodule::FillOutgoingPie(TChartSeries* series, TOVDNADistributionNode* node,
                                                               TOVDNADistributionItem* item) {
  series->Clear();
  std::vector<TOVPieInfo*> infos;
  for (TOVDNADistributionNode* n : node->GetOutgoingNodes(item))
    if (n != node) infos.push_back(new TOVPieInfo(n->ID, node->GetOutgoingValue(n, item), n->UniqueCode));
  FillPie(infos, series);
  FreePieInfos(infos);
}

void TOVDistributionNetWorkAnalysisDatamodule::FillIncomingTargetPie(TChartSeries* series, TOVDNAWareHouse* wareHouse,
                                                                     TOVDNADistributionItem* item) {
  series->Clear();
  std::vector<TOVPieInfo*> infos;
  // Slices come from the static suppliers and their weights, not from GetIncomingValue as in the
  // actual pie.
  for (TOVDNAWareHouse* n : wareHouse->GetStaticSuppliers(item))
    if (n != wareHouse)
      infos.push_back(new TOVPieInfo(n->ID, wareHouse->GetStaticIncomingWeight(n, item), n->UniqueCode));
  FillPie(infos, series);
  FreePieInfos(infos);
}

void TOVDistributionNetWorkAnalysisDatamodule::FillInventoryBars(TChartSeries* actualSeries, TChartSeries* targetSeries,
                                                                 TOVDNADistributionItem* item,
                                                                 TOVDNADistributionNode* node) {
  actualSeries->Clear();
  targetSeries->Clear();
  // A null item skips this check and is passed on to both getters. Otherwise a node without the
  // item leaves both series empty, not with a zero bar.
  if (item && !node->HasItem(item)) return;
  actualSeries->Add(node->GetAvgInventoryValue(item));
  targetSeries->Add(node->GetAvgTargetStockValue(item));
}
