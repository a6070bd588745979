#include "plugins/transaction/OVTransactionGraphDataModule_DM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/DBFields.h"

namespace {

const QStringList kTransactionFields = {"id", "code", "type", "quantity", "actualDate", "dueDate", "plannedDate",
                                        "orderP", "orderP.code", "orderP.uniqueCode", "orderP.cls", "orderP.lateness",
                                        "warehouseItemP"};
const QStringList kSupplyFields = {"orderP.[BOSupplyOrder].calculatedStatus",
                                   "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].planningPriority"};
const QStringList kDemandFields = {"orderP.[BODemandOrder].[BOCustomerOrderLine].sequenceNumber",
                                   "orderP.[BODemandOrder].[BOCustomerOrderLine].requestedDate",
                                   "orderP.[BODemandOrder].[BOCustomerOrderLine].code"};
const QStringList kAllocationFields = {"id",
                                       "type",
                                       "supplyTransactionP",
                                       "demandTransactionP",
                                       "demandTransactionP.warehouseItemP",
                                       "supplyTransactionP.warehouseItemP",
                                       "quantity",
                                       "origin",
                                       "demandTransactionP.orderP.code",
                                       "supplyTransactionP.orderP.code"};

struct TRAMField {
  const char* name;
  TOVRAMFieldType type;
  int32_t size;
};

TOVRAMTable* RAMTable(TOVTransactionGraphDataModule& module, const char* name, std::initializer_list<TRAMField> fields) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TRAMField& field : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field.name));
    def->SetDataType(field.type);
    if (field.type == ovrftString) def->SetByteSize(field.size);
  }
  return table;
}

TOVMemoryDataset* Dataset(TOVTransactionGraphDataModule& module, const char* name, TOVRAMTable* table) {
  auto* dataSet = MakeComponent<TOVMemoryDataset>(module, QString::fromLatin1(name));
  dataSet->SetRAMTable(table);
  return dataSet;
}

}  // namespace


namespace {

// The tables are made with the module, so that it gives them its transaction;
// their fields follow in Construct.
const TFormResourceRegistration moduleResource(TOVTransactionGraphDataModule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TOVTransactionGraphDataModule&>(instance);
  auto table = [&m](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetReadOnly(true);
    return made;
  };
  m.ItemTable = table("ItemTable", "BOWarehouseItem");
  m.SupplyTransactionTable = table("SupplyTransactionTable", "BOSupplyTransaction");
  m.DemandTransactionTable = table("DemandTransactionTable", "BODemandTransaction");
  m.FilteredSupplyTransactionTable = table("FilteredSupplyTransactionTable", "BOSupplyTransaction");
  m.FilteredDemandTransactionTable = table("FilteredDemandTransactionTable", "BODemandTransaction");
  m.TransactionTable = table("TransactionTable", "BOTransaction");
  m.AllocationTable = table("AllocationTable", "BOAllocation");
});

}  // namespace

void TOVTransactionGraphDataModule::Construct() {
  TOVDataModule::Construct();
  auto fields = [](TOVTable* table, const QStringList& names) {
    for (const QString& name : names) table->AddFieldByName(name);
  };
  fields(ItemTable, {"id", "onHandQty", "PVOFirmingTimeFence"});
  fields(SupplyTransactionTable, kTransactionFields + kSupplyFields);
  fields(DemandTransactionTable, kTransactionFields + kDemandFields);
  const QStringList dates = {"id", "type", "dueDate", "plannedDate", "actualDate"};
  fields(FilteredSupplyTransactionTable, dates);
  fields(FilteredDemandTransactionTable, dates);
  fields(TransactionTable, kTransactionFields);
  fields(AllocationTable, kAllocationFields);

  SeriesRAMTable = RAMTable(*this, "SeriesRAMTable",
                            {{"SeriesID", ovrftInteger, 4},
                             {"SeriesColor", ovrftInteger, 4},
                             {"SeriesTitle", ovrftString, 128},
                             {"SeriesLeftAxis", ovrftBoolean, 1}});
  PointRAMTable = RAMTable(*this, "PointRAMTable",
                           {{"SeriesID", ovrftInteger, 4},
                            {"StartY", ovrftFloat, 8},
                            {"EndY", ovrftFloat, 8},
                            {"X", ovrftFloat, 8},
                            {"Label", ovrftString, 128},
                            {"PointID", ovrftFloat, 8},
                            {"ShapeStyle", ovrftInteger, 4},
                            {"Lateness", ovrftInteger, 4},
                            {"PlannedDate", ovrftDateTime, 8},
                            {"DueDate", ovrftDateTime, 8},
                            {"Priority", ovrftInteger, 4},
                            {"OrderCode", ovrftString, 128},
                            {"SequenceNumber", ovrftInteger, 4},
                            {"RequestedDate", ovrftDateTime, 8},
                            {"CustomerOrderCode", ovrftString, 128},
                            {"IsSupply", ovrftBoolean, 1}});
  SeriesMEMDataset = Dataset(*this, "SeriesMEMDataset", SeriesRAMTable);
  PointMEMDataSet = Dataset(*this, "PointMEMDataSet", PointRAMTable);
  PointMEMDataSet->AfterOpen = [this](TDataSet* dataSet) {
    if (TField* lateness = dataSet->FindField(QStringLiteral("Lateness")))
      lateness->OnGetText = [this](TField* field, QString& text, bool displayText) {
        PointMEMDataSetLatenessGetText(field, text, displayText);
      };
  };
}

void TOVTransactionGraphDataModule::PointMEMDataSetLatenessGetText(TField* field, QString& text, bool) {
  text = field->IsNull() ? QString() : DurationToStr(field->AsFloat(), 2, ovduDay);
}

void TOVTransactionGraphDataModule::ApplyFilters(int32_t itemID, TDateTime start, TDateTime end,
                                                 bool supplyConstrained, bool demandConstrained) {
  auto dateOf = [](bool constrained) { return constrained ? QStringLiteral("actualDate") : QStringLiteral("dueDate"); };
  auto prepare = [itemID](TOVTable* table, const QString& sortField) {
    table->Close();
    table->SetFilter(TOVFilter(table));
    AddOVFilter(*table, QStringLiteral("warehouseItemP"), ovapicoEqual, OleVariant(itemID));
    TOVSortFields sort(table);
    if (!sortField.isEmpty()) sort.Add()->SetFieldName(sortField);
    table->SetSortFields(sort);
  };
  const struct {
    TOVTable* dated;
    TOVTable* counted;
    QString date;
  } sides[] = {{SupplyTransactionTable, FilteredSupplyTransactionTable, dateOf(supplyConstrained)},
               {DemandTransactionTable, FilteredDemandTransactionTable, dateOf(demandConstrained)}};
  for (const auto& side : sides) {
    prepare(side.dated, side.date);
    AddOVFilter(*side.dated, side.date, ovapicoGreaterOrEqual, OleVariant::FromDate(start));
    AddOVFilter(*side.dated, side.date, ovapicoLessOrEqual, OleVariant::FromDate(end));
    prepare(side.counted, side.date);
    side.dated->Open();
    side.counted->Open();
  }
  prepare(TransactionTable, QString());
  TransactionTable->Open();
}

bool TOVTransactionGraphDataModule::LocateItem(int32_t itemID) {
  if (!ItemTable->Active()) ItemTable->Open();
  return ItemTable->FindRecordID(itemID);
}

void TOVTransactionGraphDataModule::FilterAllocations(int32_t itemID) {
  AllocationTable->Close();
  AllocationTable->SetFilter(TOVFilter(AllocationTable));
  AddOVFilter(*AllocationTable, QStringLiteral("demandTransactionP.warehouseItemP"), ovapicoEqual, OleVariant(itemID));
  AllocationTable->Open();
}
