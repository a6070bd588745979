// The Supply Plan's cell lookups.
//
// - Cell lookups (`OVSupplyPlan_FRM_Lookups.cpp`): `DBGridEditButtonClick(page)` and
//   `DistributionDBGrdEditButtonClick` re-link the lookup tables, run the dialog with the cell's text as search
//   text and write the chosen record into the row (`SetOrderValue` also into the read-only fields reached through a
//   reference, which only show the choice); the dates through `TOVDateTimeDialog`. `RAMWarehouseItemDBLkpDlg` (over
//   the data module's in-memory list) is made beside the seventeen of `LookupSpecs`.

// The lookups behind the Supply Plan's grid cells: site, warehouse, item,
// suppliers, sourcing process, the origin of a distribution order, and the
// dates. A confirmed lookup writes the chosen record into the order row.
#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"

namespace {

// These paths name fields of the order row. A path without the code step is the reference itself
// and takes a record id, while its twin ending in .code holds the text the user sees, so the two
// are written as a pair.
const QString SiteID = QStringLiteral("warehouseItemP.warehouseP.siteP");
const QString SiteCode = QStringLiteral("warehouseItemP.warehouseP.siteP.code");
const QString WarehouseID = QStringLiteral("warehouseItemP.warehouseP");
const QString WarehouseCode = QStringLiteral("warehouseItemP.warehouseP.code");
const QString ItemID = QStringLiteral("warehouseItemP");
const QString ItemCode = QStringLiteral("warehouseItemP.code");
// The item lookups cut the leading reference off this path to read the same value from an item
// table, so it has to begin with ItemID and a dot.
const QString ProjectCodePath = QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
const QString OriginSiteID = QStringLiteral("warehouseItemDistributionOriginP.siteP");
const QString OriginSiteCode = QStringLiteral("warehouseItemDistributionOriginP.siteP.code");
const QString OriginWarehouseID = QStringLiteral("warehouseItemDistributionOriginP.warehouseP");
const QString OriginWarehouseCode = QStringLiteral("warehouseItemDistributionOriginP.warehouseP.code");
const QString OriginItem = QStringLiteral("warehouseItemDistributionOriginP");

// A field the data set lacks and a field without a value both answer Null, so callers can read
// optional fields without testing for them first.
OleVariant ValueOf(TDataSet* dataSet, const QString& name) {
  TField* field = dataSet->FindField(name);
  return field && !field->IsNull() ? field->Value() : OleVariant::Null();
}

// A record id of the data set's field; COVAPIInvalidRecordID for none.
int32_t IDOf(TDataSet* dataSet, const QString& name) {
  const OleVariant value = ValueOf(dataSet, name);
  return value.IsNull() ? COVAPIInvalidRecordID : value.ToInteger();
}

// The data set's current record id.
OleVariant RecordOf(TDataSet* dataSet) {
  // A data set that is not a TOVTable has no record id to offer and answers Null, the same as a
  // table that stands on no record.
  auto* table = dynamic_cast<TOVTable*>(dataSet);
  const int32_t id = table ? table->GetRecordID() : COVAPIInvalidRecordID;
  return id == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(id);
}

// Makes table a detail of source through index, or of nothing.
void Link(TOVTable* table, TDataSource* source, const QString& index) {
  // An unchanged link returns here and leaves the table open where it stands. A changed one closes
  // the table before its master and index are replaced, which is why callers test Active and
  // reopen afterwards.
  if (table->MasterSource() == source && table->IndexName() == index) return;
  table->Close();
  table->SetMasterSource(source);
  table->SetIndexName(index);
}

}  // namespace

// Writes one field of the order row, with Null clearing it. A name the order table does not have
// is skipped without error, so the lookups can use one list of fields for pages whose tables
// differ.
void TOVSupplyPlanForm::SetOrderValue(TDataSet* order, const QString& name, const OleVariant& value) {
  TField* field = order->FindField(name);
  if (!field) return;
  // The fields reached through a reference only show the choice; the server reads the reference.
  const bool readOnly = field->ReadOnly();
  // The read-only flag is lifted just for this write and then put back as it was found, so the
  // display fields can follow the choice yet stay closed to typing.
  field->SetReadOnly(false);
  if (value.IsNull()) field->Clear();
  else field->SetValue(value);
  field->SetReadOnly(readOnly);
}

// Starts editing unless the row is already being edited or inserted, so it may be called
// repeatedly. Callers run it after a dialog is confirmed, so cancelling does not put an untouched
// row into edit state.
void TOVSupplyPlanForm::EditOrder(TDataSet* order) {
  if (order->State() != dsEdit && order->State() != dsInsert) order->Edit();
}

// Runs the dialog with the cell's text as the value to locate; an empty cell passes Null, not an
// empty string. Callers treat false as a cancelled lookup and leave the order as it was.
bool TOVSupplyPlanForm::RunCellLookup(TOVDBLookupDialog* dialog, const QString& searchText) {
  dialog->Set_AutoLocate(true);
  dialog->LocateValue = searchText.isEmpty() ? OleVariant::Null() : OleVariant(searchText);
  return dialog->Execute();
}

// Empties what was derived from the item, for use when the site or warehouse above it changes.
// Lead time and price go only on the purchase page, the sourcing process only on the manufacturing
// and substitution pages.
void TOVSupplyPlanForm::ClearItemFields(TDataSet* order, int page) {
  QStringList names{ItemID, ItemCode, QStringLiteral("warehouseItemP.UOM"), ProjectCodePath};
  if (page == spPurchase) names << QStringLiteral("warehouseItemP.leadTime") << QStringLiteral("purchasePrice");
  if (page == spManufacturing || page == spSubstitution)
    names << QStringLiteral("sourcingProcessP") << QStringLiteral("sourcingProcessP.code");
  for (const QString& name : names) SetOrderValue(order, name, OleVariant::Null());
}

// Returns true only once a date has been written. A missing field or a cancelled dialog gives
// false, which the distribution handler uses to skip its closing step.
bool TOVSupplyPlanForm::RunDateLookup(TDataSet* order, const QString& name) {
  TField* field = order->FindField(name);
  if (!field) return false;
  TOVDateTimeDialog dialog(this);
  dialog.SetRegistryPath(GetHistoryRegistryKey());
  // An empty field starts the dialog at 0, the null date value.
  dialog.SetDateTime(field->IsNull() ? 0 : field->AsDateTime());
  if (dialog.ShowModal() != mrOk) return false;
  EditOrder(order);
  SetOrderValue(order, name, OleVariant::FromDate(dialog.GetDateTime()));
  return true;
}

// The master site table on the site, opened.
void TOVSupplyPlanForm::MoveMasterSite(int32_t site) {
  TOVTable* sites = DataModule->LkpMasterSiteTbl_;
  if (!sites->Active()) sites->Open();
  // Without a site the table stays on whatever record it was on; it is opened but not moved.
  if (site != COVAPIInvalidRecordID) sites->SetRecordID(site);
}

// Prepares the warehouse table for a lookup. Without a site it is unlinked and offers warehouses
// of any site; with one it becomes a detail of the master site table, which is then moved to that
// site. A valid warehouse is made the current record.
TOVTable* TOVSupplyPlanForm::OfferWarehouses(int32_t site, int32_t warehouse) {
  TOVTable* warehouses = DataModule->LkpDetailWarehouseTbl_;
  if (site == COVAPIInvalidRecordID) {
    Link(warehouses, nullptr, QString());
  } else {
    Link(warehouses, DataModule->LkpMasterSiteDtSrc, QStringLiteral("warehousePV"));
    MoveMasterSite(site);
  }
  if (!warehouses->Active()) warehouses->Open();
  if (warehouse != COVAPIInvalidRecordID) warehouses->SetRecordID(warehouse);
  return warehouses;
}

// Handles the edit button on the pages other than distribution. The selected field's name picks
// the lookup, and each branch prepares its tables, runs the dialog, and writes the row only after
// confirmation. Warehouse and by-product pages have no lookups here.
void TOVSupplyPlanForm::DBGridEditButtonClick(int page) {
  TField* selected = Grids[size_t(page)]->SelectedField();
  TDataSet* order = OrderTable(page);
  if (!selected || !order || page == spWarehouse || page == spByProducts) return;
  const QString name = selected->FieldName();
  const QString cellText = selected->IsNull() ? QString() : selected->AsString();
  TOVSupplyPlanDM& m = *DataModule;
  // The ids are taken before any dialog runs, because the branches compare them with the choice to
  // see whether dependent fields still hold.
  const int32_t site = IDOf(order, SiteID), warehouse = IDOf(order, WarehouseID);

  if (name == SiteCode) {
    if (!RunCellLookup(SiteFilterDBLkpDlg, cellText)) return;
    const OleVariant chosen = RecordOf(m.LkpSiteTbl_);
    EditOrder(order);
    SetOrderValue(order, SiteID, chosen);
    SetOrderValue(order, SiteCode, ValueOf(m.LkpSiteTbl_, QStringLiteral("code")));
    // A warehouse and item belong to their site, so they are cleared when the site changes. Going
    // from site 7 to 9 empties them; choosing 7 again keeps them.
    if (chosen.IsNull() || chosen.ToInteger() != site) {
      SetOrderValue(order, WarehouseID, OleVariant::Null());
      SetOrderValue(order, WarehouseCode, OleVariant::Null());
      ClearItemFields(order, page);
    }
  } else if (name == WarehouseCode) {
    // No warehouse is passed, so the table is not moved to the order's present one; the dialog
    // searches by the cell's text instead.
    TOVTable* warehouses = OfferWarehouses(site, COVAPIInvalidRecordID);
    if (!RunCellLookup(WarehouseDBLkpDlg, cellText)) return;
    const OleVariant chosen = RecordOf(warehouses);
    EditOrder(order);
    SetOrderValue(order, WarehouseID, chosen);
    SetOrderValue(order, WarehouseCode, ValueOf(warehouses, QStringLiteral("code")));
    // An order without a site was offered warehouses of any site, so the site is filled in from
    // the chosen warehouse.
    if (site == COVAPIInvalidRecordID) {
      SetOrderValue(order, SiteID, ValueOf(warehouses, QStringLiteral("siteP")));
      SetOrderValue(order, SiteCode, ValueOf(warehouses, QStringLiteral("siteP.code")));
    }
    if (chosen.IsNull() || chosen.ToInteger() != warehouse) ClearItemFields(order, page);
  } else if (name == ItemCode) {
    const bool purchase = page == spPurchase;
    // Purchase orders pick from the SKU item table, the other pages from the general warehouse
    // item table, and the dialog below has to match that choice.
    TOVTable* items = purchase ? m.LkpDetailWarehouseSKUItemTbl_ : m.LkpDetailWarehouseItemTbl_;
    TOVTable* warehouses = m.LkpDetailWarehouseTbl_;
    // With a warehouse known, site, warehouse and items form a chain of master and detail tables.
    // Both links are set before the masters are moved, so that the items follow the order's
    // warehouse.
    if (warehouse != COVAPIInvalidRecordID) {
      Link(warehouses, m.LkpMasterSiteDtSrc, QStringLiteral("warehousePV"));
      Link(items, m.LkpDetailWarehouseDtSrc, QStringLiteral("warehouseItemPV"));
      MoveMasterSite(site);
      if (!warehouses->Active()) warehouses->Open();
      warehouses->SetRecordID(warehouse);
    } else if (site != COVAPIInvalidRecordID) {
      // With only a site known the items hang directly on it through a two-step index path, which
      // reaches the items of its warehouses without a warehouse being current.
      warehouses->Close();
      Link(items, m.LkpMasterSiteDtSrc, QStringLiteral("warehousePV.warehouseItemPV"));
      MoveMasterSite(site);
    } else {
      warehouses->Close();
      m.LkpMasterSiteTbl_->Close();
      // With neither known the item table is unlinked and offers items from anywhere; site and
      // warehouse are then filled from the chosen item below.
      Link(items, nullptr, QString());
    }
    if (!items->Active()) items->Open();
    // The old item must be read before the new one is written, since the sourcing process depends
    // on whether the item changed.
    const int32_t before = IDOf(order, ItemID);
    if (!RunCellLookup(purchase ? WarehouseSKUItemDBLkpDlg : WarehouseItemDBLkpDlg, cellText)) return;
    const OleVariant chosen = RecordOf(items);
    EditOrder(order);
    SetOrderValue(order, ItemID, chosen);
    SetOrderValue(order, ItemCode, ValueOf(items, QStringLiteral("code")));
    SetOrderValue(order, QStringLiteral("warehouseItemP.UOM"), ValueOf(items, QStringLiteral("UOM")));
    if (purchase) {
      SetOrderValue(order, QStringLiteral("warehouseItemP.leadTime"), ValueOf(items, QStringLiteral("leadTime")));
      SetOrderValue(order, QStringLiteral("purchasePrice"), ValueOf(items, QStringLiteral("standardCost")));
      // The purchase item table already starts at the SKU item, so its path to the project code is
      // one step shorter than the one used for the other pages.
      SetOrderValue(order, ProjectCodePath, ValueOf(items, QStringLiteral("[BOProjectWarehouseSKUItem].projectP.code")));
    } else {
      // ItemID is 14 characters long, so dropping 15 removes the reference and its dot and leaves
      // a path that starts at the item table's own record.
      SetOrderValue(order, ProjectCodePath, ValueOf(items, ProjectCodePath.mid(int(ItemID.size()) + 1)));
      // The item's default process replaces the present one only when the item changes, so
      // choosing the same item again keeps a process picked by hand.
      if (chosen.IsNull() || chosen.ToInteger() != before) {
        SetOrderValue(order, QStringLiteral("sourcingProcessP"), ValueOf(items, QStringLiteral("defaultSourcingProcessP")));
        SetOrderValue(order, QStringLiteral("sourcingProcessP.code"),
                      ValueOf(items, QStringLiteral("defaultSourcingProcessP.code")));
      }
    }
    // Gaps above the item are filled from its record. A warehouse the order already had is not
    // rewritten, because it was used to narrow the list.
    if (warehouse == COVAPIInvalidRecordID) {
      SetOrderValue(order, WarehouseID, ValueOf(items, QStringLiteral("warehouseP")));
      SetOrderValue(order, WarehouseCode, ValueOf(items, QStringLiteral("warehouseP.code")));
      if (site == COVAPIInvalidRecordID) {
        SetOrderValue(order, SiteID, ValueOf(items, QStringLiteral("siteP")));
        SetOrderValue(order, SiteCode, ValueOf(items, QStringLiteral("siteP.code")));
      }
    }
  } else if (name == u"supplierBuyFromP.code" || name == u"supplierShipFromP.code") {
    const bool buyFrom = name == u"supplierBuyFromP.code";
    TOVTable* suppliers = buyFrom ? m.LkpBuyFromSupplierTbl_ : m.LkpShipFromSupplierTbl_;
    if (!RunCellLookup(buyFrom ? BuyFromSupplierDBLkpDlg : ShipFromSupplierDBLkpDlg, cellText)) return;
    // Dropping the five characters of .code turns the display field into its reference:
    // supplierBuyFromP.code becomes supplierBuyFromP.
    const QString reference = name.left(name.size() - 5);
    EditOrder(order);
    SetOrderValue(order, reference, RecordOf(suppliers));
    SetOrderValue(order, name, ValueOf(suppliers, QStringLiteral("code")));
  } else if (name == u"sourcingProcessP.code") {
    TOVTable* processes = page == spSubstitution ? m.LkpSubstitutionProcessTbl_ : m.LkpManufacturingProcessTbl_;
    // One dialog serves two process tables, so its data set is assigned on each call; otherwise it
    // would still show the table of the page used before.
    SourceProcessDbLkpDlg->Set_DataSet(processes);
    const int32_t item = IDOf(order, ItemID);
    if (item == COVAPIInvalidRecordID) {
      m.LkpMasterWarehouseItemTbl_->Close();
      processes->Close();
    } else {
      // The master is placed on the order's item before the process table is opened, and the order
      // without an item closes both.
      m.LkpMasterWarehouseItemTbl_->Open();
      m.LkpMasterWarehouseItemTbl_->SetRecordID(item);
      processes->Open();
    }
    if (!RunCellLookup(SourceProcessDbLkpDlg, cellText)) return;
    EditOrder(order);
    SetOrderValue(order, QStringLiteral("sourcingProcessP"), RecordOf(processes));
    SetOrderValue(order, name, ValueOf(processes, QStringLiteral("code")));
  } else if (name == u"dueDate" || (page == spPurchase && name == u"requestedDate")) {
    RunDateLookup(order, name);
  }
}

// Handles the edit button of a distribution order, which has a destination and an origin. A
// cancelled or unchanged choice returns at once; a real change goes on to the end, where the
// origin warehouse item is worked out again.
void TOVSupplyPlanForm::DistributionDBGrdEditButtonClick() {
  TField* selected = Grids[spDistribution]->SelectedField();
  TDataSet* order = OrderTable(spDistribution);
  if (!selected || !order) return;
  const QString name = selected->FieldName();
  TOVSupplyPlanDM& m = *DataModule;
  const int32_t toSite = IDOf(order, SiteID), toWarehouse = IDOf(order, WarehouseID);
  const int32_t originSite = IDOf(order, OriginSiteID), originWarehouse = IDOf(order, OriginWarehouseID);
  const int32_t item = IDOf(order, ItemID);
  // Clears the origin's site and warehouse but not the origin item, which the closing step empties
  // once it finds no origin warehouse.
  auto clearOrigin = [&] {
    for (const QString& field : {OriginSiteID, OriginSiteCode, OriginWarehouseID, OriginWarehouseCode})
      SetOrderValue(order, field, OleVariant::Null());
  };
  // The item of the order's warehouse item, on the master item table.
  auto moveMasterItem = [&] {
    // An origin holds the same item in another warehouse, so the lookups need the item behind the
    // warehouse item and not the warehouse item itself.
    m.LkpMasterItemTbl_->Open();
    m.LkpMasterItemTbl_->SetRecordID(m.GetItemOfWarehouseItem(item));
  };
  // A choice equal to what the order holds changes nothing.
  auto changes = [](const OleVariant& chosen, int32_t current) {
    // A Null choice counts as no change too, so a confirmed dialog without a current record does
    // not empty the order.
    return !chosen.IsNull() && chosen.ToInteger() != current;
  };

  if (name == SiteCode) {
    MoveMasterSite(toSite);
    if (!RunCellLookup(SiteDBLkpDlg, selected->AsString())) return;
    const OleVariant chosen = RecordOf(m.LkpMasterSiteTbl_);
    if (!changes(chosen, toSite)) return;
    SetOrderValue(order, SiteID, chosen);
    SetOrderValue(order, SiteCode, ValueOf(m.LkpMasterSiteTbl_, QStringLiteral("code")));
    SetOrderValue(order, WarehouseID, OleVariant::Null());
    SetOrderValue(order, WarehouseCode, OleVariant::Null());
    ClearItemFields(order, spDistribution);
  } else if (name == WarehouseCode) {
    TOVTable* warehouses = OfferWarehouses(toSite, toWarehouse);
    if (!RunCellLookup(WarehouseDBLkpDlg, selected->AsString())) return;
    const OleVariant chosen = RecordOf(warehouses);
    if (!changes(chosen, toWarehouse)) return;
    // The site is written from the chosen warehouse even when the order already had one, which
    // keeps the two in agreement.
    SetOrderValue(order, SiteID, ValueOf(warehouses, QStringLiteral("siteP")));
    SetOrderValue(order, SiteCode, ValueOf(warehouses, QStringLiteral("siteP.code")));
    SetOrderValue(order, WarehouseID, chosen);
    SetOrderValue(order, WarehouseCode, ValueOf(warehouses, QStringLiteral("code")));
    // An order may not ship from its own destination. If the origin is warehouse 12 and the
    // destination becomes 12, the origin is cleared.
    if (chosen.ToInteger() == originWarehouse) clearOrigin();
    ClearItemFields(order, spDistribution);
  } else if (name == OriginSiteCode) {
    OleVariant chosen, code;
    // Without an item any site may be the origin. With one the list comes from the origin site
    // table, whose rows carry the site as a reference, so the id is read from siteP and not from
    // the row's own record id.
    if (item == COVAPIInvalidRecordID) {
      MoveMasterSite(originSite);
      if (!RunCellLookup(SiteDBLkpDlg, selected->AsString())) return;
      chosen = RecordOf(m.LkpMasterSiteTbl_);
      code = ValueOf(m.LkpMasterSiteTbl_, QStringLiteral("code"));
    } else {
      moveMasterItem();
      if (!m.LkpDistOriginSiteTbl_->Active()) m.LkpDistOriginSiteTbl_->Open();
      if (!RunCellLookup(OrgSiteByItemDBLkpDlg, selected->AsString())) return;
      chosen = ValueOf(m.LkpDistOriginSiteTbl_, QStringLiteral("siteP"));
      code = ValueOf(m.LkpDistOriginSiteTbl_, QStringLiteral("siteP.code"));
    }
    if (!changes(chosen, originSite)) return;
    EditOrder(order);
    SetOrderValue(order, OriginSiteID, chosen);
    SetOrderValue(order, OriginSiteCode, code);
    // The old origin warehouse belonged to the old site, so it goes, and the closing step then
    // clears the origin item with it.
    SetOrderValue(order, OriginWarehouseID, OleVariant::Null());
    SetOrderValue(order, OriginWarehouseCode, OleVariant::Null());
  } else if (name == OriginWarehouseCode) {
    OleVariant chosen, code, chosenSite, siteCode;
    if (item == COVAPIInvalidRecordID) {
      TOVTable* warehouses = OfferWarehouses(originSite, originWarehouse);
      if (!RunCellLookup(WarehouseDBLkpDlg, selected->AsString())) return;
      chosen = RecordOf(warehouses);
      code = ValueOf(warehouses, QStringLiteral("code"));
      chosenSite = ValueOf(warehouses, QStringLiteral("siteP"));
      siteCode = ValueOf(warehouses, QStringLiteral("siteP.code"));
    } else {
      TOVTable* origins = m.LkpDistOriginWarehouseTbl_;
      if (originSite != COVAPIInvalidRecordID) {
        // The origin list is closed before its filter is rebuilt as the single condition that
        // siteP equals the order's origin site; it is reopened below once the master item is in
        // place.
        origins->Close();
        origins->Filter().Clear();
        TOVFieldFilterNode* node = origins->Filter().Add(ovlfoAnd);
        node->SetFieldName(QStringLiteral("siteP"));
        node->Operator = ovapicoEqual;
        node->SetFieldValue(OleVariant(originSite));
      } else if (!origins->Filter().IsEmpty()) {
        // A filter left by an earlier lookup would still hide origins of other sites, so it is
        // removed when the order has no origin site.
        origins->Close();
        origins->Filter().Clear();
      }
      moveMasterItem();
      if (!origins->Active()) origins->Open();
      if (!RunCellLookup(OrgWarehouseByItemDBLkpDlg, selected->AsString())) return;
      chosen = ValueOf(origins, QStringLiteral("warehouseP"));
      code = ValueOf(origins, QStringLiteral("warehouseP.code"));
      chosenSite = ValueOf(origins, QStringLiteral("siteP"));
      siteCode = ValueOf(origins, QStringLiteral("siteP.code"));
    }
    if (!changes(chosen, originWarehouse)) return;
    EditOrder(order);
    SetOrderValue(order, OriginSiteID, chosenSite);
    SetOrderValue(order, OriginSiteCode, siteCode);
    SetOrderValue(order, OriginWarehouseID, chosen);
    SetOrderValue(order, OriginWarehouseCode, code);
    // The choice is written first and taken back with a warning when it equals the destination, so
    // origin and destination do not end up as one warehouse.
    if (chosen.ToInteger() == toWarehouse) {
      LocMessageDlg(Text(12475), mtWarning, TMsgDlgButtons{mbOK}, 0);
      clearOrigin();
    }
  } else if (name == ItemCode) {
    m.SetCheckDistributionOrigin(true);
    // The check is switched off again by a destructor because this branch has several early
    // returns, and it also covers an exception thrown by a lookup.
    struct TOff {
      TOVSupplyPlanDM& module;
      ~TOff() { module.SetCheckDistributionOrigin(false); }
    } off{m};
    TOVTable* items = m.LkpDetailWarehouseItemTbl_;
    if (toWarehouse != COVAPIInvalidRecordID) {
      Link(items, m.LkpDetailWarehouseDtSrc, QStringLiteral("warehouseItemPV"));
      TOVTable* warehouses = m.LkpDetailWarehouseTbl_;
      if (!warehouses->Active()) warehouses->Open();
      warehouses->SetRecordID(toWarehouse);
    } else if (toSite != COVAPIInvalidRecordID) {
      Link(items, m.LkpMasterSiteDtSrc, QStringLiteral("warehousePV.warehouseItemPV"));
      MoveMasterSite(toSite);
    } else {
      Link(items, nullptr, QString());
    }
    if (!items->Active()) items->Open();
    // The dialog shows the in-memory list, not the item table, so the list is filled after the
    // table has been linked and opened for this order.
    m.FillWarehouseItemList();
    if (item != COVAPIInvalidRecordID) items->SetRecordID(item);
    if (!RunCellLookup(RAMWarehouseItemDBLkpDlg, selected->AsString())) return;
    const OleVariant chosen = ValueOf(m.LkpWarehouseItemRAMDataSet_, QStringLiteral("ID"));
    if (!changes(chosen, item)) return;
    // The list gives only the id used here; the remaining values come from the item table, which
    // has to be moved to that record first. If it is not found there, the order stays unchanged.
    if (!items->FindRecordID(chosen.ToInteger())) return;
    const OleVariant chosenWarehouse = ValueOf(items, QStringLiteral("warehouseP"));
    SetOrderValue(order, SiteID, ValueOf(items, QStringLiteral("siteP")));
    SetOrderValue(order, SiteCode, ValueOf(items, QStringLiteral("siteP.code")));
    SetOrderValue(order, WarehouseID, chosenWarehouse);
    SetOrderValue(order, WarehouseCode, ValueOf(items, QStringLiteral("warehouseP.code")));
    SetOrderValue(order, ItemID, chosen);
    SetOrderValue(order, ItemCode, ValueOf(items, QStringLiteral("code")));
    SetOrderValue(order, QStringLiteral("warehouseItemP.UOM"), ValueOf(items, QStringLiteral("UOM")));
    SetOrderValue(order, ProjectCodePath, ValueOf(items, ProjectCodePath.mid(int(ItemID.size()) + 1)));
    // The chosen item can bring a new destination warehouse with it, so the rule that origin and
    // destination differ is applied here as well.
    if (!chosenWarehouse.IsNull() && chosenWarehouse.ToInteger() == originWarehouse) clearOrigin();
  } else if (name == u"dueDate") {
    if (!RunDateLookup(order, name)) return;
  } else {
    return;
  }
  // The origin warehouse item follows the item and the origin warehouse.
  const int32_t newItem = IDOf(order, ItemID), newOrigin = IDOf(order, OriginWarehouseID);
  if (newItem == COVAPIInvalidRecordID || newOrigin == COVAPIInvalidRecordID) {
    SetOrderValue(order, OriginItem, OleVariant::Null());
    return;
  }
  // For an order of an item in warehouse 3 with origin warehouse 8, this looks for the record of
  // that same item in warehouse 8.
  const int32_t found = m.FindWarehouseItem(m.GetItemOfWarehouseItem(newItem), newOrigin);
  if (found == COVAPIInvalidRecordID) {
    // An origin that does not hold the item cannot supply it, so the origin's site and warehouse
    // are dropped together with the item reference.
    clearOrigin();
    SetOrderValue(order, OriginItem, OleVariant::Null());
  } else {
    SetOrderValue(order, OriginItem, OleVariant(found));
  }
}
