/*
 * Loads sites, warehouses, items and distribution links from the database into in-memory objects,
 * runs the analysis and link creation services, and puts sites and warehouses on a net graph. A
 * static registration creates the tables, services and memory datasets, and Construct gives them
 * their fields, filter and event handlers. LoadNetwork has to fill WareHouses before links,
 * warehouse items or analysis results are loaded, because these find their warehouses by ID and
 * skip the row or raise when one is missing. An analysis runs from StartAnalysis through the
 * callback AnalysisEnded to LoadAnalysisRows, while Busy makes further requests wait in
 * PendingRequests. The link editor works on memory rows copied from Links, and its row events lead
 * back to the link objects by ID.
 */
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"

#include <algorithm>
#include <cmath>

#include "data/OVAPI_UNT.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "netgraph/OVNetGraph_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/SysUtils.h"

namespace {

using TModule = TOVDistributionNetWorkAnalysisDatamodule;
using TTableMember = TOVTable* TModule::*;

// Site nodes and warehouse nodes share this one layer, so RemoveNodes has to tell them apart by
// the object each element carries.
const QString kSitesLayer = QStringLiteral("SitesLayer");

// A table of the module: its class, the transaction it reads through and the
// fields it reads ("path" or "path=Label"; a leading "*" marks a required field).
struct TTableSpec {
  // Points to the module's member for the table. The registration assigns through it and Construct
  // reads it back, so one list drives both the creation and the field binding.
  TTableMember member;
  const char* name;
  const char* className;
  // Read while the tables are created, so the transaction it points to must have been made before
  // that loop runs.
  TOVTransaction* TModule::*transaction;
  bool autoCommit;
  // The methods below ask for fields by these same path texts, so a renamed or dropped entry has
  // to be matched there.
  QStringList fields;
};

// clang-format off
const std::vector<TTableSpec>& TableSpecs() {
  using M = TModule;
  // Built on the first call and kept, so the registration and Construct walk the same entries in
  // the same order.
  static const std::vector<TTableSpec> specs = {
      {&M::MapBackgroundTable, "MapBackgroundTable", "BOMapBackground", &M::DistributionAnalysisTransaction, true,
       {"id", "cls", "*code=Code", "*path", "map"}},
      {&M::WarehouseTable, "WarehouseTable", "BOWarehouse", &M::DistributionAnalysisTransaction, false,
       {"id", "cls", "*code", "uniqueCode", "*siteP", "siteP.code", "siteP.uniqueCode", "siteP.cls",
        "siteP.description", "description"}},
      {&M::CoordinateSetTable, "CoordinateSetTable", "BOCoordinateSet", &M::DistributionAnalysisTransaction, true,
       {"id", "x", "y", "*geoLocationP", "*mapBackgroundP", "uniqueCode", "mapBackgroundP.code"}},
      {&M::SiteTable, "SiteTable", "BOSite", &M::DistributionAnalysisTransaction, false,
       {"id", "*code", "description", "siteGroupP", "uniqueCode"}},
      {&M::GenericDistributionProcessTable, "GenericDistributionProcessTable", "BODistributionProcess",
       &M::DistributionAnalysisTransaction, true,
       {"*code", "cost", "id", "isGeneric", "*warehouseReceivingP", "*warehouseSupplyingP", "weight", "uniqueCode",
        "description", "transportResourceP", "supplyTime"}},
      {&M::ItemTable, "ItemTable", "BOItem", &M::DistributionAnalysisTransaction, false, {"id", "*code"}},
      {&M::WarehouseItemTable, "WarehouseItemTable", "BOWarehouseItem", &M::DistributionAnalysisTransaction, false,
       {"id", "*code", "description", "itemP", "*warehouseP", "planningWarehouseItemGroupP",
        "planningWarehouseItemGroupP.code", "planningWarehouseItemGroupP.description",
        "planningWarehouseItemGroupP.uniqueCode", "uniqueCode"}},
      {&M::AllDistributionProcessTable, "AllDistributionProcessTable", "BODistributionProcess",
       &M::LinkEditorTransaction, true,
       {"cls", "*code", "description", "*warehouseSupplyingP", "*warehouseReceivingP", "id", "cost", "weight",
        "transportResourceP", "planningWarehouseItemGroupPV.Count()", "warehouseItemPV.Count()", "supplyTime",
        "warehouseItemP"}},
      {&M::PlanningWIGTable, "PlanningWIGTable", "BOPlanningWarehouseItemGroup", &M::DistributionAnalysisTransaction,
       false, {"cls", "*code", "id"}},
      {&M::TransportModeTable, "TransportModeTable", "BOTransportMode", &M::LinkEditorTransaction, false,
       {"id", "code", "description"}},
      {&M::PAEDistributionAnalysisTable, "PAEDistributionAnalysisTable", "BOPAEDistributionAnalysis",
       &M::TransactionService, false, {"id"}},
      {&M::PAEDistributionNodeTable, "PAEDistributionNodeTable", "BOPAEDistributionNode", &M::TransactionService, false,
       {"id", "uniqueCode", "averageInventoryQty", "averageInventoryValue", "warehouseP", "averageTargetStockQty",
        "averageTargetStockValue"}},
      {&M::PAEDistributionLinkTable, "PAEDistributionLinkTable", "BOPAEDistributionLink", &M::TransactionService, false,
       {"id", "uniqueCode", "srcWarehouseP", "dstWarehouseP", "totalFlowValue", "totalFlowQty", "averageWeight",
        "linkType", "linkOrigin", "distributionProcessP", "isActive", "PAEDistributionAnalysisP", "transportResourceP",
        "distributionProcessP.code", "distributionProcessP.weight", "distributionProcessP.cost",
        "distributionProcessP.supplyTime"}},
  };
  return specs;
}
// clang-format on

TOVRAMTable* RAMTable(TModule& module, const char* name,
                      std::initializer_list<std::tuple<const char*, TOVRAMFieldType, int>> fields) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const auto& [field, type, size] : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field));
    def->SetDataType(type);
    // The size counts for string fields alone; the numbers given with the other types in the field
    // lists are not used.
    if (type == ovrftString) def->SetByteSize(size);
  }
  return table;
}

// Creates the components and wires them to each other. The order matters: transactions come first
// because services and tables are handed pointers to them, and tables come before the data sources
// and master links that use them. The database tables get no fields here; Construct adds those.
const TFormResourceRegistration distributionModuleResource(TModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TModule&>(instance);
  module.DistributionAnalysisTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("DistributionAnalysisTransaction"));
  module.LinkEditorTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("LinkEditorTransaction"));
  module.TransactionService = MakeComponent<TOVTransaction>(module, QStringLiteral("TransactionService"));
  // The analysis tables are read through this transaction, and AnalysisEnded finishes it with a
  // rollback once the rows are copied into objects, so nothing done under it needs a commit.
  module.TransactionService->SetCanCommit(false);
  module.DistributionAnalysisService = MakeComponent<TOVDBService>(module, QStringLiteral("DistributionAnalysisService"));
  module.DistributionAnalysisService->SetServiceName(QStringLiteral("Distribution Analysis Metrics"));
  module.DistributionAnalysisService->SetTransaction_(module.TransactionService);
  module.CreateDistributionProcessService =
      MakeComponent<TOVDBService>(module, QStringLiteral("CreateDistributionProcessService"));
  module.CreateDistributionProcessService->SetServiceName(QStringLiteral("BR: Create distribution process"));
  module.CreateDistributionProcessService->SetTransaction_(module.LinkEditorTransaction);

  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetTransaction_(module.*spec.transaction);
    table->SetAutoCommit(spec.autoCommit);
    module.*spec.member = table;
  }
  auto source = [&module](const char* name, TOVTable* table) {
    auto* made = MakeComponent<TDataSource>(module, QString::fromLatin1(name));
    made->SetDataSet(table);
    return made;
  };
  module.SRCItem = source("SRCItem", module.ItemTable);
  module.SRCWarehouseItem = source("SRCWarehouseItem", module.WarehouseItemTable);
  module.SRCPlanningWIG = source("SRCPlanningWIG", module.PlanningWIGTable);
  module.SRCDistributionAnalysis = source("SRCDistributionAnalysis", module.PAEDistributionAnalysisTable);
  // The warehouse item rows follow the current record of ItemTable. Whoever moves ItemTable
  // therefore changes what WarehouseItemTable shows, which LoadWarehouseItems relies on.
  module.WarehouseItemTable->SetMasterSource(module.SRCItem);
  module.WarehouseItemTable->SetRecordCacheSize(10);
  // Node and link rows follow the current analysis record, so AnalysisEnded has to find the result
  // record before it reads them.
  module.PAEDistributionNodeTable->SetMasterSource(module.SRCDistributionAnalysis);
  module.PAEDistributionLinkTable->SetMasterSource(module.SRCDistributionAnalysis);

  // The code field is spelled "Code" here and "code" in the destination table;
  // FillLinkEditorDatasets passes the matching spelling for each dataset.
  module.SourceWarehouseTable =
      RAMTable(module, "SourceWarehouseTable", {{"id", ovrftInteger, 4}, {"Code", ovrftString, 60}});
  module.DestinationWarehouseTable =
      RAMTable(module, "DestinationWarehouseTable", {{"id", ovrftInteger, 4}, {"code", ovrftString, 60}});
  // A row holds copies of values and no pointer to its link. The "id" field is the way back: the
  // delete and post handlers look it up in Links.
  module.DistributionProcessTable = RAMTable(
      module, "DistributionProcessTable",
      {{"id", ovrftInteger, 4}, {"code", ovrftString, 60}, {"supplyingWarehouseP", ovrftInteger, 4},
       {"receivingWarehouseP", ovrftInteger, 4}, {"transportResourceP", ovrftInteger, 4},
       {"duration", ovrftDuration, 4}, {"cost", ovrftCurrency, 8}, {"AverageFLowValue", ovrftFloat, 8},
       {"AverageFlowQty", ovrftFloat, 8}, {"supplyingWarehouseCode", ovrftString, 60},
       {"receivingWarehouseCode", ovrftString, 60}, {"OriginCode", ovrftString, 60}});
  auto dataset = [&module](const char* name, TOVRAMTable* table) {
    auto* made = MakeComponent<TOVMemoryDataset>(module, QString::fromLatin1(name));
    made->SetRAMTable(table);
    return made;
  };
  module.SourceWarehouseDataset = dataset("SourceWarehouseDataset", module.SourceWarehouseTable);
  module.DestinationWarehouseDataset = dataset("DestinationWarehouseDataset", module.DestinationWarehouseTable);
  module.DistributionProcessDataset = dataset("DistributionProcessDataset", module.DistributionProcessTable);
  module.DistributionProcessDataset->SetSortedField(QStringLiteral("code"));
});

// A dataset that is already open is not read again. Methods that need newly written rows close and
// open the table themselves.
void OpenIfClosed(TDataSet* dataSet) {
  if (!dataSet->Active()) dataSet->Open();
}

// Deletes row by row, so a BeforeDelete handler runs for each row. For DistributionProcessDataset
// the caller must have set FillingLinkRows, or clearing the rows would delete the links behind
// them.
void EmptyDataset(TDataSet* dataSet) {
  OpenIfClosed(dataSet);
  dataSet->First();
  while (!dataSet->IsEmpty()) dataSet->Delete();
}

int32_t IntegerOf(TDataSet* table, const QString& field) {
  TField* f = table->FieldByName(field);
  // A null reference becomes the invalid record ID, so it stays distinct from a real ID and
  // callers can pass the result straight to a FindByID lookup.
  return f->IsNull() ? COVAPIInvalidRecordID : f->AsInteger();
}

QString TextOf(TDataSet* table, const QString& field) { return table->FieldByName(field)->AsString(); }

double FloatOf(TDataSet* table, const QString& field) { return table->FieldByName(field)->AsFloat(); }

}  // namespace

// The request queue hands out untyped pointers, so each waiting request is cast back to its own
// type before it is deleted. The loop ends when PopLast returns null, and requests still waiting
// are dropped without being run.
TOVDistributionNetWorkAnalysisDatamodule::~TOVDistributionNetWorkAnalysisDatamodule() {
  ColorOptions.Reset();
  while (auto* request = static_cast<TOVDistributionAnalysisServiceInfo*>(PendingRequests.PopLast())) delete request;
  // A link whose creation service has not answered is still held here and not in Links.
  // StaticLinkCreated clears the member before it adds the link to the list, so the link is not
  // freed twice.
  delete NewLink;
  NewLink = nullptr;
  Sites.FreeAll();
  Links.FreeAll();
  Items.FreeAll();
  PlanningWIGs.FreeAll();
  WarehouseItems.FreeAll();
  WareHouses.FreeAll();
}

void TOVDistributionNetWorkAnalysisDatamodule::Construct() {
  TOVDataModule::Construct();
  for (const TTableSpec& spec : TableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    for (QString entry : spec.fields) {
      // Splits an entry into its parts. "*code=Code" gives a required field with path "code" and
      // label "Code"; "siteP.code" gives an optional field with that path and leaves the display
      // label as it is.
      const bool required = entry.startsWith(QLatin1Char('*'));
      if (required) entry.remove(0, 1);
      const QString path = entry.section(QLatin1Char('='), 0, 0);
      const QString label = entry.section(QLatin1Char('='), 1);
      TField* field = table.AddFieldByName(path);
      // A path that yields no field is passed over, and the remaining entries are still bound.
      if (!field) continue;
      if (required) field->SetRequired(true);
      if (!label.isEmpty()) field->SetDisplayLabel(label);
    }
  }
  // The field's type comes from the class, so the condition is made once the table is bound.
  TOVFieldFilterNode* generic = GenericDistributionProcessTable->Filter().Add();
  generic->SetFieldName(QStringLiteral("isGeneric"));
  generic->Operator = ovapicoEqual;
  generic->SetFieldValue(true);
  ItemTable->SetIndexName(QStringLiteral("primaryPV"));
  TransportModeTable->SetIndexName(QStringLiteral("primaryPV"));
  WarehouseItemTable->SetIndexName(QStringLiteral("warehouseItemPV"));
  PAEDistributionNodeTable->SetIndexName(QStringLiteral("PAEDistributionNodePV"));
  PAEDistributionLinkTable->SetIndexName(QStringLiteral("PAEDistributionLinkPV"));

  // Insert shares the edit handler, so OnMapBackgroundChanging is told before an edit, an insert
  // and a delete alike.
  MapBackgroundTable->BeforeEdit = [this](TDataSet* d) { MapBackgroundTableBeforeEdit(d); };
  MapBackgroundTable->BeforeInsert = [this](TDataSet* d) { MapBackgroundTableBeforeEdit(d); };
  MapBackgroundTable->BeforeDelete = [this](TDataSet* d) { MapBackgroundTableBeforeDelete(d); };
  MapBackgroundTable->BeforePost = [this](TDataSet* d) { MapBackgroundTableBeforePost(d); };
  MapBackgroundTable->AfterPost = [this](TDataSet* d) { MapBackgroundTableAfterPost(d); };
  // A post of coordinates is bracketed as a long operation. It is ended after a successful post
  // or, when the post fails, in the error handler, so both exits have to stay connected.
  CoordinateSetTable->BeforePost = [this](TDataSet* d) { StartLongOperation(d); };
  CoordinateSetTable->AfterPost = [this](TDataSet* d) { EndLongOperation(d); };
  CoordinateSetTable->OnPostError = [this](TDataSet* d, EDatabaseError& e, TDataAction& a) {
    CoordinateSetTablePostError(d, e, a);
  };
  DistributionProcessDataset->BeforeDelete = [this](TDataSet* d) { DistributionProcessDatasetBeforeDelete(d); };
  DistributionProcessDataset->BeforePost = [this](TDataSet* d) { DistributionProcessDatasetBeforePost(d); };
  // Both callbacks capture this module, so whoever takes a copy must not call it after the module
  // is destroyed.
  m_deleteCallback = [this](TOVDNADistributionProcess* l, TOVDNAWarehouseDistributionItem* wi) {
    DeleteLinkRecord(l, wi);
  };
  m_saveCallback = [this](TOVDNADistributionProcess* l, TOVDNAWarehouseDistributionItem* wi) {
    SaveLinkRecord(l, wi);
  };
}

void TOVDistributionNetWorkAnalysisDatamodule::AfterConstruction() {
  TOVDataModule::AfterConstruction();
  // These four are opened at once; others, such as WarehouseTable, SiteTable and
  // GenericDistributionProcessTable, are opened by the methods that read them.
  for (TOVTable* table : {MapBackgroundTable, ItemTable, PlanningWIGTable, WarehouseItemTable}) table->Open();
}

QString TOVDistributionNetWorkAnalysisDatamodule::Message(int32_t id) {
  // Without the international service the text is empty, so an exception made by Raise still stops
  // the work but carries no message.
  const ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Does not return. Callers rely on this and use the pointer they have just tested without an else
// branch.
void TOVDistributionNetWorkAnalysisDatamodule::Raise(int32_t id) { throw Exception(Message(id)); }

TOVDNALinkCallback TOVDistributionNetWorkAnalysisDatamodule::DeleteLinkRecordCallback() { return m_deleteCallback; }

TOVDNALinkCallback TOVDistributionNetWorkAnalysisDatamodule::SaveLinkRecordCallback() { return m_saveCallback; }

// ---- Map background and positions

void TOVDistributionNetWorkAnalysisDatamodule::SetMapBackground(const QString& code) {
  // Code and ID are set or cleared together. An empty code and a code that is not found end in the
  // same state: no code and the invalid record ID.
  if (code.isEmpty()) {
    MapBackgroundCode.clear();
    MapBackgroundID = COVAPIInvalidRecordID;
    return;
  }
  // The current map keeps the ID it already has, without another lookup.
  if (code == MapBackgroundCode) return;
  OpenIfClosed(MapBackgroundTable);
  if (MapBackgroundTable->Locate(QStringLiteral("code"), code, {})) {
    // Locate has made the matching record current, so the ID must be read before anything moves
    // the table.
    MapBackgroundID = MapBackgroundTable->GetRecordID();
    MapBackgroundCode = code;
  } else {
    MapBackgroundID = COVAPIInvalidRecordID;
    MapBackgroundCode.clear();
  }
}

void TOVDistributionNetWorkAnalysisDatamodule::LoadLocations(const QString& mapCode) {
  // Replaces the cached positions with those of one map. Later lookups use this list, so it must
  // be loaded before a loop that calls FindLocation.
  Locations.clear();
  TOVTable& table = *CoordinateSetTable;
  // Closed before the filter is changed, so that the Open below reads rows under the new
  // condition. The table then stays open with this filter, and SaveLocation works on it in that
  // state.
  table.Close();
  table.Filter().Clear();
  TOVFieldFilterNode* node = table.Filter().Add();
  node->SetFieldName(QStringLiteral("mapBackgroundP.code"));
  node->Operator = ovapicoEqual;
  node->SetFieldValue(mapCode);  // a bound value, never part of a query text
  table.Open();
  for (table.First(); !table.Eof(); table.Next())
    Locations.emplace_back(IntegerOf(&table, QStringLiteral("geoLocationP")),
                           table.FieldByName(QStringLiteral("x"))->AsInteger(),
                           table.FieldByName(QStringLiteral("y"))->AsInteger());
}

void TOVDistributionNetWorkAnalysisDatamodule::FindLocation(int32_t geoLocationID, int32_t& x, int32_t& y) const {
  // Site IDs and warehouse IDs are both looked up as geoLocationID, and the first match wins.
  for (const TOVCoordinateInfo& info : Locations)
    if (info.GeoLocationID == geoLocationID) {
      x = info.X, y = info.Y;
      return;
    }
  // A place without a stored position is put at 0, 0. The caller gets no other sign that nothing
  // was found.
  x = 0, y = 0;
}

void TOVDistributionNetWorkAnalysisDatamodule::SaveLocation(int32_t geoLocationID, int32_t x, int32_t y) {
  TOVTable& table = *CoordinateSetTable;
  OpenIfClosed(&table);
  // The values must stand in the same order as the field names in the Locate call: map first, then
  // location. The map is the current one, so SetMapBackground has to have found it beforehand.
  const OleVariant pair = VarArrayOf({MapBackgroundID, geoLocationID});
  if (table.Locate(QStringLiteral("mapBackgroundP;geoLocationP"), pair, {})) {
    table.Edit();
  } else {
    // A new position needs its two keys as well; for an existing one only x and y are written.
    table.Insert();
    table.FieldByName(QStringLiteral("mapBackgroundP"))->SetAsInteger(MapBackgroundID);
    table.FieldByName(QStringLiteral("geoLocationP"))->SetAsInteger(geoLocationID);
  }
  table.FieldByName(QStringLiteral("x"))->SetAsInteger(x);
  table.FieldByName(QStringLiteral("y"))->SetAsInteger(y);
  table.Post();
  // The cache is changed after the post, so an exception from Post leaves the old position in
  // memory.
  for (TOVCoordinateInfo& info : Locations)
    if (info.GeoLocationID == geoLocationID) {
      info.X = x, info.Y = y;
      return;
    }
  // The location had no cached position on this map; adding it lets FindLocation return the new
  // values without reading the table again.
  Locations.emplace_back(geoLocationID, x, y);
}

void TOVDistributionNetWorkAnalysisDatamodule::MapBackgroundTableBeforeEdit(TDataSet* dataSet) {
  // The event is optional; the change goes ahead without a listener.
  if (OnMapBackgroundChanging) OnMapBackgroundChanging(dataSet);
}

void TOVDistributionNetWorkAnalysisDatamodule::MapBackgroundTableBeforeDelete(TDataSet* dataSet) {
  if (OnMapBackgroundChanging) OnMapBackgroundChanging(dataSet);
}

void TOVDistributionNetWorkAnalysisDatamodule::MapBackgroundTableBeforePost(TDataSet* dataSet) {
  dataSet->DisableControls();
}

void TOVDistributionNetWorkAnalysisDatamodule::MapBackgroundTableAfterPost(TDataSet* dataSet) {
  dataSet->EnableControls();
}

void TOVDistributionNetWorkAnalysisDatamodule::CoordinateSetTablePostError(TDataSet* dataSet, EDatabaseError&,
                                                                         TDataAction&) {
  // AfterPost does not run for a failed post, so the long operation is closed here. The error and
  // the action are left untouched, which keeps the dataset's normal error handling.
  EndLongOperation(dataSet);
}

// ---- Network

void TOVDistributionNetWorkAnalysisDatamodule::LoadNetwork(const QString& mapCode) {
  // Asking for the current map again reads nothing; RefreshSites is the way to update the sites of
  // that map. A code that SetMapBackground does not find leaves the current code empty, so a
  // repeated call with it loads again.
  if (mapCode == MapBackgroundCode) return;
  SetMapBackground(mapCode);
  TOVTable& rows = *WarehouseTable;
  rows.Close();
  rows.Open();
  rows.First();
  // The positions have to be in memory before the loop, which looks up the site's position for
  // each row.
  LoadLocations(mapCode);
  for (; !rows.Eof(); rows.Next()) {
    // The rows are warehouses, and sites come from their siteP reference, so a site without
    // warehouses is not added. Three rows of which two name the same site give three warehouses
    // but two sites.
    const int32_t siteId = IntegerOf(&rows, QStringLiteral("siteP"));
    TOVDNASite* site = Sites.FindByID(siteId);
    int32_t x = 0, y = 0;
    FindLocation(siteId, x, y);
    if (!site) {
      site = Sites.AddSite(siteId, TextOf(&rows, QStringLiteral("siteP.code")), x, y,
                           TextOf(&rows, QStringLiteral("siteP.description")));
      site->UniqueCode = TextOf(&rows, QStringLiteral("siteP.uniqueCode"));
    } else if (!site->Modified) {
      site->SetName(TextOf(&rows, QStringLiteral("siteP.code")));
      site->X = x, site->Y = y;
    }
    const int32_t id = rows.GetRecordID();
    if (!WareHouses.FindByID(id)) {
      auto* wareHouse = new TOVDNAWareHouse;
      wareHouse->SetSite(site);
      wareHouse->ID = id;
      wareHouse->SetName(TextOf(&rows, QStringLiteral("code")));
      wareHouse->UniqueCode = TextOf(&rows, QStringLiteral("uniqueCode"));
      wareHouse->SetDescription(TextOf(&rows, QStringLiteral("description")));
      // Cleared after the setters, so a warehouse just read from the database does not count as
      // edited.
      wareHouse->Modified = false;
      // The warehouse has a position of its own, stored under its own ID and separate from that of
      // its site; it is the one used when the site is expanded.
      FindLocation(id, wareHouse->X, wareHouse->Y);
      WareHouses.Add(wareHouse);
    }
    site->Modified = false;
  }
}

void TOVDistributionNetWorkAnalysisDatamodule::RefreshSites() {
  // Updates the sites that are already in memory and adds or removes none. Unlike LoadNetwork it
  // also overwrites a site that is marked Modified.
  TOVTable& rows = *SiteTable;
  OpenIfClosed(&rows);
  rows.First();
  LoadLocations(MapBackgroundCode);
  for (; !rows.Eof(); rows.Next()) {
    TOVDNASite* site = Sites.FindByID(rows.GetRecordID());
    if (!site) continue;
    site->SetName(TextOf(&rows, QStringLiteral("code")));
    site->UniqueCode = TextOf(&rows, QStringLiteral("uniqueCode"));
    site->SetDescription(TextOf(&rows, QStringLiteral("description")));
    FindLocation(site->ID, site->X, site->Y);
    site->Modified = false;
  }
}

void TOVDistributionNetWorkAnalysisDatamodule::LoadGenericLinks() {
  // This table carries the isGeneric condition set in Construct, so rows made for particular items
  // do not arrive here.
  TOVTable& rows = *GenericDistributionProcessTable;
  OpenIfClosed(&rows);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TOVDNAWareHouse* supplier = WareHouses.FindByID(IntegerOf(&rows, QStringLiteral("warehouseSupplyingP")));
    TOVDNAWareHouse* receiver = WareHouses.FindByID(IntegerOf(&rows, QStringLiteral("warehouseReceivingP")));
    // A link is kept only when both of its warehouses are loaded, so LoadNetwork has to run first.
    if (!supplier || !receiver) continue;
    const int32_t id = rows.GetRecordID();
    TOVDNADistributionProcess* link = Links.FindByID(id);
    // A link already known by its ID is updated in place, so pointers to it stay valid when the
    // links are loaded again.
    if (!link) link = new TOVDNADistributionProcess;
    link->SetSupplier(supplier);
    link->SetReceiver(receiver);
    link->ID = id;
    link->SetName(TextOf(&rows, QStringLiteral("code")));
    link->SetDescription(TextOf(&rows, QStringLiteral("description")));
    link->SetCost(FloatOf(&rows, QStringLiteral("cost")));
    link->SetSupplyTime(rows.FieldByName(QStringLiteral("supplyTime"))->AsInteger());
    link->SetWeight(FloatOf(&rows, QStringLiteral("weight")));
    link->LinkKind = TOVDNADistributionProcess::kStatic;
    link->ItemKind = TOVDNADistributionProcess::kGenericKind;
    // A generic link belongs to no item. FillLinkRows takes the null pointer as the sign to show
    // the generic text as the origin.
    link->Item = nullptr;
    link->TransportResource = IntegerOf(&rows, QStringLiteral("transportResourceP"));
    // Has to follow the setters, so that loading does not leave the link marked as edited.
    link->Modified = false;
    Links.Add(link);
  }
}

// ---- Items

void TOVDistributionNetWorkAnalysisDatamodule::FilterItems(const QString& code) {
  TOVTable& table = *ItemTable;
  table.DisableControls();
  // Turns the controls on again on every way out, including an exception while the table is closed
  // or opened.
  struct TEnable {
    TOVTable& table;
    ~TEnable() { table.EnableControls(); }
  } enable{table};
  table.Close();
  table.Filter().Clear();
  // An empty code leaves the filter empty and brings back all items; otherwise the code must be
  // equal to the given one, not merely begin with it.
  if (!code.isEmpty()) {
    TOVFieldFilterNode* node = table.Filter().Add();
    node->SetFieldName(QStringLiteral("code"));
    node->Operator = ovapicoEqual;
    node->SetFieldValue(code);
  }
  table.Open();
}

TOVDNAItem* TOVDistributionNetWorkAnalysisDatamodule::GetItem(int32_t id, const QString& code) {
  // A known item is returned as it is, and the code is used only to name a new one. The list keeps
  // the object, so the caller must not delete it.
  if (TOVDNAItem* known = Items.FindByID(id)) return known;
  auto* item = new TOVDNAItem;
  item->ID = id;
  item->SetName(code);
  item->Modified = false;
  Items.Add(item);
  return item;
}

TOVDNAPlanningWIG* TOVDistributionNetWorkAnalysisDatamodule::GetPlanningWIG(int32_t id, const QString& code) {
  // For a known group this returns before the warehouse objects are made, so they are created
  // once, together with the group.
  if (TOVDNAPlanningWIG* known = PlanningWIGs.FindByID(id)) return known;
  auto* group = new TOVDNAPlanningWIG;
  group->ID = id;
  group->SetName(code);
  group->Modified = false;
  PlanningWIGs.Add(group);
  // Gives the group an object in each warehouse loaded so far, so the warehouses must be in place
  // before a group is first asked for.
  CreateWarehousePlanningWIGs(group);
  return group;
}

void TOVDistributionNetWorkAnalysisDatamodule::CreateWarehousePlanningWIGs(TOVDNAPlanningWIG* planningWIG) {
  // Makes one object per warehouse: with three warehouses loaded, a new group adds three entries
  // to WarehouseItems. They come from no table row and get no ID here.
  for (TOVDNAWareHouse* wareHouse : WareHouses) {
    auto* present = new TOVDNAWarehousePlanningWIG;
    present->SetItem(planningWIG);
    present->SetWareHouse(wareHouse);
    WarehouseItems.Add(present);
  }
}

void TOVDistributionNetWorkAnalysisDatamodule::LoadWarehouseItems(TOVDNADistributionItem* item) {
  if (!item) return;
  OpenIfClosed(ItemTable);
  if (!ItemTable->FindRecordID(item->ID)) return;  // not the item: no other item's rows
  TOVTable& rows = *WarehouseItemTable;
  // The master link narrows this table to the item found above, so the loop has no item condition
  // of its own.
  OpenIfClosed(&rows);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TOVDNAWareHouse* wareHouse = WareHouses.FindByID(IntegerOf(&rows, QStringLiteral("warehouseP")));
    // An unknown warehouse stops the load here, whereas the link loaders skip such a row. Rows
    // handled before the exception stay in memory.
    if (!wareHouse) Raise(kWarehouseNotFound);
    const int32_t id = rows.GetRecordID();
    auto* present = static_cast<TOVDNAWarehouseItem*>(WarehouseItems.FindByID(id));
    // A warehouse item seen before is refreshed in place instead of being replaced, so links and
    // lists that point to it stay valid.
    if (!present) present = new TOVDNAWarehouseItem;
    present->SetItem(item);
    present->SetWareHouse(wareHouse);
    present->ID = id;
    present->SetName(TextOf(&rows, QStringLiteral("code")));
    present->UniqueCode = TextOf(&rows, QStringLiteral("uniqueCode"));
    present->Modified = false;
    // Without a group the call is skipped. GetPlanningWIG may add entries to WarehouseItems in the
    // middle of this loop, which does no harm because the loop walks the table and not that list.
    if (!rows.FieldByName(QStringLiteral("planningWarehouseItemGroupP"))->IsNull())
      present->SetPlanningWIG(GetPlanningWIG(IntegerOf(&rows, QStringLiteral("planningWarehouseItemGroupP")),
                                             TextOf(&rows, QStringLiteral("planningWarehouseItemGroupP.code"))));
    WarehouseItems.Add(present);
  }
}

QString TOVDistributionNetWorkAnalysisDatamodule::GetItemCode(int32_t id) {
  // An unknown ID and a failed read both give an empty text, so callers need no error handling. A
  // successful search moves ItemTable, and the detail rows of WarehouseItemTable move with it.
  try {
    OpenIfClosed(ItemTable);
    if (!ItemTable->FindRecordID(id)) return {};
    return TextOf(ItemTable, QStringLiteral("code"));
  } catch (const std::exception&) {
    return {};
  }
}

QString TOVDistributionNetWorkAnalysisDatamodule::GetPlanningWIGCode(int32_t id) {
  // Follows the same rule as GetItemCode, on the table of planning groups: no record or a failed
  // read gives an empty text.
  try {
    OpenIfClosed(PlanningWIGTable);
    if (!PlanningWIGTable->FindRecordID(id)) return {};
    return TextOf(PlanningWIGTable, QStringLiteral("code"));
  } catch (const std::exception&) {
    return {};
  }
}

// ---- Analysis

void TOVDistributionNetWorkAnalysisDatamodule::StartAnalysis(TOVDNADistributionItem* item, double startDate,
                                                             double endDate) {
  // One analysis runs at a time. A further request is stored and started by AnalysisEnded. The
  // stored request takes its arguments in another order than this method: end date, item, start
  // date.
  if (Busy) {
    PendingRequests.Push(new TOVDistributionAnalysisServiceInfo(endDate, item, startDate));
    return;
  }
  Busy = true;
  // Kept until the results arrive, because LoadAnalysisRows stores them under this item. Null
  // means an analysis without an item.
  AnalysisItem = item;
  TOVDBService& service = *DistributionAnalysisService;
  // Dates are day numbers with the time of day as the fraction, so truncating keeps the day:
  // 45000.75 becomes 45000.
  const double start = std::trunc(startDate), end = std::trunc(endDate);
  const ComPtr<IOVIntlService> intl = GetIntlService();
  double last = intl ? intl->RoundUpToWholeDays(start, end) : 0;
  // Used when the service is absent or gives no day after the start. The period then lasts at
  // least one day: 45000.75 to 45000.9 truncates to 45000 twice and ends at 45001, while an end of
  // 45007.3 ends at 45007. The negated comparison also catches a result that is not a number.
  if (!(last > start)) last = start + std::max(1.0, std::ceil(end - start));
  try {
    service.ClearArguments();
    service.GetArgument(0)->Set_Value(int32_t(start));
    service.GetArgument(1)->Set_Value(OleVariant::FromDate(last));
    // Without an item the argument stays as ClearArguments left it.
    if (item) service.GetArgument(2)->Set_Value(item->ID);
    // Results of an earlier run are closed, details before their master; AnalysisEnded opens the
    // tables again for the new result.
    PAEDistributionLinkTable->Close();
    PAEDistributionNodeTable->Close();
    PAEDistributionAnalysisTable->Close();
    // Called when the arguments are filled in but the service has not started, so a listener sees
    // the final call.
    if (OnAnalysisStarting) OnAnalysisStarting(service.GetService().get(), 0);
    if (!StartService) throw Exception(QStringLiteral("No service starter"));
    // The results come through AnalysisEnded, which also clears Busy. Without that call later
    // requests would stay in the queue.
    StartService(service.GetService().get(), 0,
                 [this](IOVDBService* s, int32_t tag, int32_t code, bool lastService) { AnalysisEnded(s, tag, code, lastService); });
  } catch (...) {
    // Nothing runs: the next request may start.
    Busy = false;
    AnalysisItem = nullptr;
    throw;
  }
}

void TOVDistributionNetWorkAnalysisDatamodule::AnalysisEnded(IOVDBService* service, int32_t tag, int32_t errorCode,
                                                             bool last) {
  // Stays invalid after an error code, without a service or with a null return value. No rows are
  // loaded then, but the clean-up below still runs.
  int32_t result = COVAPIInvalidRecordID;
  if (errorCode == 0 && service) {
    const ComPtr<IOVFieldValue> value = service->Get_ReturnValue();
    if (value && !value->Get_IsNull()) result = value->Get_Value().ToInteger();
  }
  // Progress is shown only when the module sits in an applet form; in another container the
  // analysis loads without it.
  TOVAppletForm* applet = dynamic_cast<TOVAppletForm*>(GetContainedForm());
  int32_t progress = 0;
  if (applet) applet->CaptureProgressBar(progress, false);
  m_progressApplet = applet;
  m_progressCookie = progress;
  // An exception is held back so that the tables are closed, the transaction ended, Busy cleared
  // and the progress bar released before it goes on to the caller.
  std::exception_ptr failure;
  try {
    if (result != COVAPIInvalidRecordID) {
      PAEDistributionAnalysisTable->Open();
      PAEDistributionNodeTable->Open();
      // Makes the result the current master record, which selects its node and link rows. If the
      // record is not found, nothing is loaded.
      if (PAEDistributionAnalysisTable->FindRecordID(result)) {
        PAEDistributionLinkTable->Open();
        LoadAnalysisRows();
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  AnalysisItem = nullptr;
  try {
    PAEDistributionLinkTable->Close();
    PAEDistributionNodeTable->Close();
    PAEDistributionAnalysisTable->Close();
    // The rows have been copied into the objects by now, so the read transaction can be dropped.
    TransactionService->Rollback(false);
  } catch (...) {
    // The first failure is the one reported; a clean-up error counts only when loading went well.
    if (!failure) failure = std::current_exception();
  }
  // Must come before the next request is started below, or StartAnalysis would put that request
  // back into the queue.
  Busy = false;
  m_progressApplet = nullptr;
  if (applet) applet->ReleaseProgressBar(progress);
  // While requests are waiting the next one starts and OnAnalysisEnded is not called. With one
  // analysis running and two queued, listeners hear once, after the third. The smart pointer frees
  // the request even if StartAnalysis throws.
  if (auto* next = static_cast<TOVDistributionAnalysisServiceInfo*>(PendingRequests.PopLast())) {
    std::unique_ptr<TOVDistributionAnalysisServiceInfo> hold(next);
    StartAnalysis(next->Item, next->StartDate, next->EndDate);
  } else if (OnAnalysisEnded) {
    OnAnalysisEnded(service, tag, last, errorCode);
  }
  if (failure) std::rethrow_exception(failure);
}

void TOVDistributionNetWorkAnalysisDatamodule::LoadAnalysisRows() {
  // Expects the three analysis tables open with the result record current, and AnalysisItem still
  // set. It fills the warehouses first and then makes or updates the links.
  TOVTable& nodes = *PAEDistributionNodeTable;
  for (nodes.First(); !nodes.Eof(); nodes.Next()) {
    TOVDNAWareHouse* w = WareHouses.FindByID(IntegerOf(&nodes, QStringLiteral("warehouseP")));
    if (!w) continue;
    // The averages are stored per item, so results for one item do not replace those of another; a
    // null item stands for the analysis as a whole.
    w->SetAvgInventoryValue(AnalysisItem, FloatOf(&nodes, QStringLiteral("averageInventoryValue")));
    w->SetAvgTargetStockValue(AnalysisItem, FloatOf(&nodes, QStringLiteral("averageTargetStockValue")));
    w->SetAvgInventoryQty(AnalysisItem, FloatOf(&nodes, QStringLiteral("averageInventoryQty")));
    w->SetAvgTargetStockQty(AnalysisItem, FloatOf(&nodes, QStringLiteral("averageTargetStockQty")));
  }
  TOVTable& rows = *PAEDistributionLinkTable;
  int total = 0;
  // The rows are counted in a pass of their own, because the progress percentage needs the total
  // before the first link is handled.
  for (rows.First(); !rows.Eof(); rows.Next()) ++total;
  int done = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Counted before the checks that skip a row, so the percentage follows the position in the
    // table and not the number of links made.
    ++done;
    TOVDNAWareHouse* src = WareHouses.FindByID(IntegerOf(&rows, QStringLiteral("srcWarehouseP")));
    TOVDNAWareHouse* dst = WareHouses.FindByID(IntegerOf(&rows, QStringLiteral("dstWarehouseP")));
    if (!src || !dst) continue;
    TOVDNAWarehouseDistributionItem* dstItem = AnalysisItem ? dst->FindWarehouseItem(AnalysisItem) : nullptr;
    const int32_t linkType = rows.FieldByName(QStringLiteral("linkType"))->AsInteger();
    // A row can yield up to two links. Type 1 skips this dynamic part, type 2 skips the static
    // part below, and another value goes through both.
    if (linkType != 1) {
      // The dynamic link describes the measured flow and is not a stored process, so it gets no ID
      // and is not looked up among the known links.
      auto* link = new TOVDNADistributionProcess;
      link->SetSupplier(src);
      link->SetReceiver(dst);
      link->LinkKind = TOVDNADistributionProcess::kDynamic;
      if (AnalysisItem) {
        link->AttachWarehouseItem(dstItem);
        link->ItemKind = AnalysisItem->Kind();
        link->Item = AnalysisItem;
      } else {
        link->ItemKind = TOVDNADistributionProcess::kGenericKind;
        link->Item = nullptr;
      }
      link->TransportResource = IntegerOf(&rows, QStringLiteral("transportResourceP"));
      link->FlowQty = FloatOf(&rows, QStringLiteral("totalFlowQty"));
      link->FlowValue = FloatOf(&rows, QStringLiteral("totalFlowValue"));
      link->AverageWeight = FloatOf(&rows, QStringLiteral("averageWeight"));
      link->Modified = false;
      Links.Add(link);
    }
    if (linkType != 2) {
      const int32_t processId = IntegerOf(&rows, QStringLiteral("distributionProcessP"));
      TOVDNADistributionProcess* link = Links.FindByID(processId);
      const int32_t origin = rows.FieldByName(QStringLiteral("linkOrigin"))->AsInteger();
      // With origin 2 or 3, an item missing at either end is accepted: no link is made, but one
      // that is already known still gets its new values below. With another origin it is an error.
      if (!src->HasItem(AnalysisItem) || !dst->HasItem(AnalysisItem)) {
        if (origin != 2 && origin != 3) Raise(kItemNotPresent);
      } else if (!link) {
        link = new TOVDNADistributionProcess;
        link->ID = processId;
        link->SetName(TextOf(&rows, QStringLiteral("distributionProcessP.code")));
        link->SetCost(FloatOf(&rows, QStringLiteral("distributionProcessP.cost")));
        link->SetSupplyTime(rows.FieldByName(QStringLiteral("distributionProcessP.supplyTime"))->AsInteger());
        link->SetSupplier(src);
        link->SetReceiver(dst);
        link->LinkKind = TOVDNADistributionProcess::kStatic;
        // The origin number is taken over directly as the item kind, so the two numberings have to
        // agree.
        link->ItemKind = origin;
        link->Item = dstItem ? dstItem->Item : nullptr;
        link->TransportResource = IntegerOf(&rows, QStringLiteral("transportResourceP"));
        Links.Add(link);
      }
      if (link) {
        // The warehouse item is attached only when the row is active; an inactive row still
        // updates the weights.
        if (rows.FieldByName(QStringLiteral("isActive"))->AsBoolean() && dstItem) link->AttachWarehouseItem(dstItem);
        link->AverageWeight = FloatOf(&rows, QStringLiteral("averageWeight"));
        // The process weight is rounded to a whole number, so 49.6 is kept as 50; AverageWeight
        // keeps its fraction.
        link->SetWeight(std::round(FloatOf(&rows, QStringLiteral("distributionProcessP.weight"))));
        link->Modified = false;
      }
    }
    // The division is done in floating point, since 100 / total in integers would give 0 for more
    // than 100 rows. Four rows report 25, 50, 75 and 100. The total cannot be 0 inside this loop.
    if (m_progressApplet) m_progressApplet->SetProgress(m_progressCookie, int32_t(100.0 / total * done), {});
  }
}

// ---- Static links

void TOVDistributionNetWorkAnalysisDatamodule::CreateStaticLink(const QString& code, int32_t transportResource,
                                                                int32_t supplyTime, TOVDNADistributionItem* item,
                                                                TOVDNAWareHouse* receiver,
                                                                TOVDNAWareHouse* supplier) {
  // A link needs both ends; without them nothing is made or sent.
  if (!receiver || !supplier) Raise(kWarehouseNotFound);
  TOVDBService& service = *CreateDistributionProcessService;
  if (OnLinkCreating) OnLinkCreating(service.GetService().get());
  // There is room for one pending link. An earlier one that the service has not answered is
  // discarded.
  delete NewLink;
  // Remembered for StaticLinkCreated, which needs the item again once the record exists.
  NewLinkItem = item;
  // The link is prepared in memory but stays out of Links until the service returns the ID of its
  // record.
  NewLink = new TOVDNADistributionProcess;
  NewLink->SetName(code);
  NewLink->SetSupplier(supplier);
  NewLink->SetReceiver(receiver);
  NewLink->SetSupplyTime(supplyTime);
  // A link for an item concerns that item at the receiving warehouse, not at the supplier.
  TOVDNAWarehouseDistributionItem* atReceiver = item ? receiver->FindWarehouseItem(item) : nullptr;
  if (item) {
    NewLink->AttachWarehouseItem(atReceiver);
    NewLink->ItemKind = item->Kind();
  } else {
    NewLink->ItemKind = TOVDNADistributionProcess::kGenericKind;
  }
  NewLink->Item = item;
  NewLink->LinkKind = TOVDNADistributionProcess::kStatic;

  service.ClearArguments();
  service.GetArgument(0)->Set_Value(code);
  // Without a transport resource the argument stays unset, so the invalid record ID is not sent as
  // if it were a real one.
  if (transportResource != COVAPIInvalidRecordID) service.GetArgument(1)->Set_Value(transportResource);
  service.GetArgument(2)->Set_Value(supplier->ID);
  service.GetArgument(3)->Set_Value(receiver->ID);
  // Argument 4 depends on the kind of item: kind 2 sends the item's own ID, another kind sends the
  // ID of the warehouse item at the receiver. It stays unset without an item, or when the receiver
  // does not hold it.
  if (item && item->Kind() == 2)
    service.GetArgument(4)->Set_Value(item->ID);
  else if (item && atReceiver)
    service.GetArgument(4)->Set_Value(atReceiver->ID);
  service.GetArgument(5)->Set_Value(supplyTime);
  // If this throws, the prepared link stays in NewLink and is freed by the next call or by the
  // destructor.
  if (!StartService) throw Exception(QStringLiteral("No service starter"));
  StartService(service.GetService().get(), 0,
               [this](IOVDBService* s, int32_t tag, int32_t code, bool last) { StaticLinkCreated(s, tag, code, last); });
}

void TOVDistributionNetWorkAnalysisDatamodule::StaticLinkCreated(IOVDBService* service, int32_t tag,
                                                                 int32_t errorCode, bool last) {
  // Without a pending link there is nothing to complete, so the answer is ignored.
  if (!NewLink) return;
  int32_t id = COVAPIInvalidRecordID;
  if (errorCode == 0 && service) {
    const ComPtr<IOVFieldValue> value = service->Get_ReturnValue();
    if (value && !value->Get_IsNull()) id = value->Get_Value().ToInteger();
  }
  // An error or a missing ID drops the prepared link. OnLinkCreated is not called in that case; it
  // reports only links that were added.
  if (errorCode != 0 || id == COVAPIInvalidRecordID) {
    delete NewLink;
    NewLink = nullptr;
    return;
  }
  TOVDNADistributionProcess* link = NewLink;
  // The member gives up the link before it goes into Links, so that neither the next
  // CreateStaticLink nor the destructor deletes an object the list holds.
  NewLink = nullptr;
  link->ID = id;
  TOVTable& table = *AllDistributionProcessTable;
  // The table may have been open since before the service ran, so it is read afresh before the new
  // ID is searched.
  table.Close();
  table.Open();
  // CreateStaticLink sends the transport resource to the service but does not store it in the
  // link, so the value is read back from the new record.
  if (table.FindRecordID(id)) link->TransportResource = IntegerOf(&table, QStringLiteral("transportResourceP"));
  Links.Add(link);
  if (NewLinkItem && link->Receiver)
    if (TOVDNAWarehouseDistributionItem* own = link->Receiver->FindWarehouseItem(NewLinkItem)) own->LeaveOtherKindLinks();
  if (OnLinkCreated) OnLinkCreated(service, tag, last, errorCode);
}

void TOVDistributionNetWorkAnalysisDatamodule::DeleteLinkRecord(TOVDNADistributionProcess* link,
                                                                TOVDNAWarehouseDistributionItem* warehouseItem) {
  TOVTable& table = *AllDistributionProcessTable;
  OpenIfClosed(&table);
  // With a warehouse item, its relation to the process is removed first and the record is deleted
  // only if nothing else uses it. When two warehouse items share a process, removing the first
  // leaves a count of 1 and the record stays; removing the second lets it go. The link object
  // itself is left to the caller.
  if (warehouseItem) {
    table.DestroyNNLink(QStringLiteral("sourcingProcessPV"), link->ID, warehouseItem->ID);
    // Opened again so that the counts and warehouseItemP tested below reflect the relation just
    // removed.
    table.Close();
    table.Open();
  }
  // Only the record itself is deleted: a move that misses deletes nothing.
  if (link->ID == COVAPIInvalidRecordID || !table.FindRecordID(link->ID)) return;
  // The server keeps a dedicated warehouse item in warehouseItemP (the "sourcingProcessPV" relation).
  if (table.FieldByName(QStringLiteral("planningWarehouseItemGroupPV.Count()"))->AsInteger() == 0 &&
      table.FieldByName(QStringLiteral("warehouseItemPV.Count()"))->AsInteger() == 0 &&
      table.FieldByName(QStringLiteral("warehouseItemP"))->IsNull())
    table.Delete();
}

void TOVDistributionNetWorkAnalysisDatamodule::SaveLinkRecord(TOVDNADistributionProcess* link,
                                                              TOVDNAWarehouseDistributionItem*) {
  // The warehouse item is not needed here; the parameter exists because saving and deleting share
  // one callback type.
  TOVTable& table = *AllDistributionProcessTable;
  OpenIfClosed(&table);
  // A missing record is an error when saving, while DeleteLinkRecord simply returns. The search
  // also makes the right record current for Edit.
  if (!table.FindRecordID(link->ID)) Raise(kProcessNotFound);
  table.Edit();
  // Weight, cost and supply time are the values written; changes to the name, the ends or the
  // transport resource are not saved here.
  table.FieldByName(QStringLiteral("weight"))->SetAsFloat(link->Weight);
  table.FieldByName(QStringLiteral("cost"))->SetAsFloat(link->Cost);
  table.FieldByName(QStringLiteral("supplyTime"))->SetAsInteger(link->SupplyTime);
  table.Post();
}

// ---- Link editor datasets

void TOVDistributionNetWorkAnalysisDatamodule::ClearLinkRows() {
  // The flag keeps the BeforeDelete handler from treating the cleared rows as links the user
  // deleted.
  FillingLinkRows = true;
  struct TRestore {
    bool& flag;
    ~TRestore() { flag = false; }
  } restore{FillingLinkRows};
  EmptyDataset(DistributionProcessDataset);
}

namespace {

// A warehouse matches no node, itself or its site.
bool Matches(const TOVDNAWareHouse* w, const TOVDNADistributionNode* node) {
  return !node || w == node || (w && w->Site == node);
}

}  // namespace

void TOVDistributionNetWorkAnalysisDatamodule::FillLinkRows(int32_t linkKind, TOVDNADistributionItem* item,
                                                            TOVDNADistributionNode* nodeA,
                                                            TOVDNADistributionNode* nodeB) {
  TOVMemoryDataset& rows = *DistributionProcessDataset;
  rows.DisableControls();
  // The earlier value is put back at the end instead of false, so a caller that already holds the
  // flag keeps it.
  const bool filling = FillingLinkRows;
  FillingLinkRows = true;
  struct TRestore {
    TOVMemoryDataset& rows;
    bool& flag;
    bool was;
    // Runs after an exception too, so the dataset is not left with its handlers switched off or
    // its controls disabled.
    ~TRestore() {
      flag = was;
      rows.EnableControls();
    }
  } restore{rows, FillingLinkRows, filling};
  EmptyDataset(&rows);
  const QString generic = Message(kGenericLinksText);
  for (TOVDNADistributionProcess* link : Links) {
    // The two warehouses are tested here because the code below reads their IDs and codes.
    if (link->LinkKind != linkKind || !link->Supplier || !link->Receiver) continue;
    // A link counts in either direction. If node A is a site with W1 and W2 and node B is W3, then
    // W1 to W3 and W3 to W2 qualify, but W1 to W2 does not. With one node null, a link touching
    // the other node is enough; with both null, the nodes exclude nothing.
    const bool joins = (Matches(link->Supplier, nodeB) && Matches(link->Receiver, nodeA)) ||
                       (Matches(link->Supplier, nodeA) && Matches(link->Receiver, nodeB));
    if (!joins || !link->PassesWarehouseItemFilter(item)) continue;
    rows.Append();
    rows.FieldByName(QStringLiteral("id"))->SetAsInteger(link->ID);
    // A dynamic link gets no name when it is made, so its row is labelled with the unique codes of
    // its ends, supplier first, as in "W1/W3".
    rows.FieldByName(QStringLiteral("code"))
        ->SetAsString(link->IsDynamic() ? link->Supplier->UniqueCode + QLatin1Char('/') + link->Receiver->UniqueCode
                                        : link->Name);
    rows.FieldByName(QStringLiteral("supplyingWarehouseP"))->SetAsInteger(link->Supplier->ID);
    rows.FieldByName(QStringLiteral("receivingWarehouseP"))->SetAsInteger(link->Receiver->ID);
    rows.FieldByName(QStringLiteral("supplyingWarehouseCode"))->SetAsString(link->Supplier->UniqueCode);
    rows.FieldByName(QStringLiteral("receivingWarehouseCode"))->SetAsString(link->Receiver->UniqueCode);
    rows.FieldByName(QStringLiteral("OriginCode"))->SetAsString(link->Item ? link->Item->Name : generic);
    rows.FieldByName(QStringLiteral("transportResourceP"))->SetAsInteger(link->TransportResource);
    rows.FieldByName(QStringLiteral("duration"))->SetAsInteger(link->SupplyTime);
    rows.FieldByName(QStringLiteral("cost"))->SetAsFloat(link->Cost);
    rows.FieldByName(QStringLiteral("AverageFLowValue"))->SetAsFloat(link->FlowValue);
    rows.FieldByName(QStringLiteral("AverageFlowQty"))->SetAsFloat(link->FlowQty);
    rows.Post();
  }
  rows.First();
}

void TOVDistributionNetWorkAnalysisDatamodule::FillLinkEditorDatasets(int32_t linkKind, TOVDNADistributionItem* item,
                                                                      TOVDNADistributionNode* nodeA,
                                                                      TOVDNADistributionNode* nodeB) {
  FillLinkRows(linkKind, item, nodeA, nodeB);
  // The two warehouse datasets are plain pick lists without handlers set in this module, so they
  // can be emptied without FillingLinkRows.
  EmptyDataset(SourceWarehouseDataset);
  EmptyDataset(DestinationWarehouseDataset);
  std::vector<TOVDNAWareHouse*> offered;
  auto holds = [item](TOVDNAWareHouse* w) { return !item || w->HasItem(item); };
  // The choice is narrowed to the two ends only when both nodes are given. With one node or none,
  // every warehouse that passes the item test is offered, although FillLinkRows does narrow its
  // rows by a single node.
  if (nodeA && nodeB) {
    for (TOVDNADistributionNode* node : {nodeA, nodeB}) {
      if (auto* site = dynamic_cast<TOVDNASite*>(node)) {
        for (TOVDNAWareHouse* w : site->Warehouses)
          if (holds(w)) offered.push_back(w);
      } else if (auto* w = dynamic_cast<TOVDNAWareHouse*>(node)) {
        if (holds(w)) offered.push_back(w);
      }
    }
  } else {
    for (TOVDNAWareHouse* w : WareHouses)
      if (holds(w)) offered.push_back(w);
  }
  // Both datasets receive the same warehouses, so each of them can be chosen as supplier or as
  // receiver.
  for (auto [dataset, codeField] : {std::pair{SourceWarehouseDataset, QStringLiteral("Code")},
                                    std::pair{DestinationWarehouseDataset, QStringLiteral("code")}}) {
    for (TOVDNAWareHouse* w : offered) {
      dataset->Append();
      dataset->FieldByName(QStringLiteral("id"))->SetAsInteger(w->ID);
      dataset->FieldByName(codeField)->SetAsString(w->UniqueCode);
      dataset->Post();
    }
    dataset->First();
  }
}

void TOVDistributionNetWorkAnalysisDatamodule::DistributionProcessDatasetBeforeDelete(TDataSet* dataSet) {
  // Rows removed while the dataset is cleared or refilled are not user deletions, and their links
  // must survive.
  if (FillingLinkRows) return;
  TOVDNADistributionProcess* link = Links.FindByID(dataSet->FieldByName(QStringLiteral("id"))->AsInteger());
  if (!link) Raise(kProcessNotFound);
  // Has to come before the object is deleted, because the record is found through its ID. Without
  // a warehouse item no relation is removed, so a process still in use keeps its record.
  DeleteLinkRecord(link, nullptr);
  delete link;
}

void TOVDistributionNetWorkAnalysisDatamodule::DistributionProcessDatasetBeforePost(TDataSet* dataSet) {
  // Only a user's edit of an existing row is carried over; rows being filled in, and inserted
  // rows, pass without touching a link.
  if (FillingLinkRows || dataSet->State() != dsEdit) return;
  TOVDNADistributionProcess* link = Links.FindByID(dataSet->FieldByName(QStringLiteral("id"))->AsInteger());
  if (!link) Raise(kProcessNotFound);
  // Cost and duration are the two values taken back from the row; changes in its other fields do
  // not reach the link.
  link->SetCost(dataSet->FieldByName(QStringLiteral("cost"))->AsFloat());
  link->SetSupplyTime(dataSet->FieldByName(QStringLiteral("duration"))->AsInteger());
}

// ---- Graph nodes

void TOVDistributionNetWorkAnalysisDatamodule::AddSiteNode(TOVNetGraph* graph, TOVDNASite* site,
                                                           TOVDNADistributionItem* item) {
  TOVNodeElement* element = graph->CreateNodeDisplayFeature(QStringLiteral("BOSite"));
  // The graph may have no display feature for this class, and the site is then left out.
  if (!element) return;
  int32_t x = 0, y = 0;
  site->GetLocation(x, y);
  element->SetPosition(TOVPoint{double(x), double(y)});
  // This pointer is how RemoveNodes finds the element again, so the site must outlive its node.
  element->SetData(site);
  if (auto* shape = dynamic_cast<TOVShapeNode*>(element)) {
    shape->Caption = site->Name;
    // Without colour options the shape keeps the colours it was created with.
    if (ColorOptions) {
      ColorOptions->Get_ColorByName(QStringLiteral("COVBackgroundFontColor"), shape->CaptionColor);
      ColorOptions->Get_ColorByName(QStringLiteral("COVFontColor"), shape->FontColor);
      ColorOptions->Get_ColorByName(QStringLiteral("COVSitesColor"), shape->Color);
    }
    // A site that does not hold the chosen item is still drawn, but disabled; without an item all
    // sites are enabled.
    shape->SetEnabled(!item || site->HasItem(item));
  }
  graph->AddElementToLayer(element, kSitesLayer);
}

void TOVDistributionNetWorkAnalysisDatamodule::AddWarehouseNodes(TOVNetGraph* graph, TOVDNASite* site,
                                                                 TOVDNADistributionItem* item) {
  for (TOVDNAWareHouse* w : site->Warehouses) {
    TOVNodeElement* element = graph->CreateNodeDisplayFeature(QStringLiteral("BOWarehouse"));
    // One warehouse without a display element does not stop the others from being shown.
    if (!element) continue;
    int32_t x = 0, y = 0;
    w->GetLocation(x, y);
    element->SetPosition(TOVPoint{double(x), double(y)});
    element->SetData(w);
    if (auto* shape = dynamic_cast<TOVShapeNode*>(element)) {
      // Warehouses are labelled with their unique code, while sites show their name.
      shape->Caption = w->UniqueCode;
      if (ColorOptions) ColorOptions->Get_ColorByName(QStringLiteral("COVWarehousesColor"), shape->Color);
      shape->SetEnabled(!item || w->HasItem(item));
    }
    graph->AddElementToLayer(element, kSitesLayer);
  }
}

namespace {

// Removes and destroys, last first, the elements of the sites layer whose data qualifies.
template <class F>
void RemoveNodes(TOVNetGraph* graph, F&& qualifies) {
  TOVLayer* layer = graph->LayerList().GetDisplayLayerByName(kSitesLayer);
  // A graph without this layer has no such nodes yet, so there is nothing to remove.
  if (!layer) return;
  // Going backwards keeps the indexes of the elements still to be visited valid when one is
  // removed.
  for (int i = layer->GetElementCount() - 1; i >= 0; --i) {
    // The count is read again because removing and destroying an element may have shortened the
    // layer by more than one.
    if (i >= layer->GetElementCount()) continue;
    TOVDisplayElement* element = layer->GetElement(i);
    if (!qualifies(element->Data())) continue;
    // Taken out of the layer before it is destroyed, so the layer keeps no pointer to a dead
    // element.
    layer->Remove(element);
    delete element;
  }
}

}  // namespace

void TOVDistributionNetWorkAnalysisDatamodule::RemoveSiteNode(TOVNetGraph* graph, TOVDNASite* site) {
  // The data pointer is compared by identity, so the site's warehouse nodes, which carry other
  // objects, stay in place.
  RemoveNodes(graph, [site](TObject* data) { return data == site; });
}

void TOVDistributionNetWorkAnalysisDatamodule::RemoveWarehouseNodes(TOVNetGraph* graph, TOVDNASite* site) {
  RemoveNodes(graph, [site](TObject* data) {
    // The cast gives null for site nodes on the same layer, and those are passed over.
    auto* w = dynamic_cast<TOVDNAWareHouse*>(data);
    return w && w->Site == site;
  });
}

void TOVDistributionNetWorkAnalysisDatamodule::CollapseSite(TOVNetGraph* graph, TOVDNASite* site,
                                                            TOVDNADistributionItem* item) {
  // Replaces the warehouse nodes by one site node. A site node already on the graph is not removed
  // here, so the site should not be showing one when this is called.
  site->Expanded = false;
  RemoveWarehouseNodes(graph, site);
  AddSiteNode(graph, site, item);
}

void TOVDistributionNetWorkAnalysisDatamodule::ExpandSite(TOVNetGraph* graph, TOVDNASite* site,
                                                          TOVDNADistributionItem* item) {
  // The reverse of CollapseSite: the site node makes way for one node per warehouse. Warehouse
  // nodes already shown are not removed, so the site should be collapsed or not yet drawn.
  site->Expanded = true;
  RemoveSiteNode(graph, site);
  AddWarehouseNodes(graph, site, item);
}

void TOVDistributionNetWorkAnalysisDatamodule::AddNodesToGraph(TOVNetGraph* graph, TOVDNADistributionItem* item) {
  // Draws each site in the state its Expanded flag remembers, so expanded sites stay expanded on a
  // rebuilt graph. It is meant for a graph without these nodes, where the removal step inside both
  // methods simply finds nothing.
  for (int i = 0; i < Sites.Count(); ++i) {
    TOVDNASite* site = Sites[i];
    if (site->Expanded)
      ExpandSite(graph, site, item);
    else
      CollapseSite(graph, site, item);
  }
}
