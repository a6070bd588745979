// The CTP data modules.
//
// - `TOVCTPDataModule` (`OVCTPDataModule_DM`) with the twins `TOVFixedQuantityCTPDataModule` and
//   `TOVFixedDateCTPDataModule` (their differences in a `TOVCTPModuleKind`): the service on `ServiceTransaction`,
//   the `BOIBCTP` answer and its rows (`IBCTPSelectedPV`), copied into `CTPSelectedMemoryDataset` (ascending id);
//   freeing the module rolls its transaction back. `TOVCTPForm` (`OVCTPForm_FRM`) with `TOVFixedQuantityCTPForm`
//   and `TOVFixedDateCTPForm` (a `TOVCTPFormKind` each): seven arguments (-1 for no warehouse or project), the
//   list, the fulfilment test (fixed date: the requested quantity within 1e-9), and the context
//   "BOWarehouseItem.Id", "BODemandOrder.Id", "AlternativeServiceTransactionInterface" for the Supply Network
//   detail (verb {0F479891-98B6-11D1-B5FC-00805F4905F0}, drill-down number 9); with that detail open a proposal
//   change or a drill into it runs the service again for the proposal's warehouse and keeps the list.

#include "plugins/demandmanagement/OVCTPDataModule_DM.h"

#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Forms.h"

const TOVCTPModuleKind FixedQuantityCTPModuleKind{"FixedQuantityCTPService", "CTP (Fixed Quantity)",
                                                  "FixedQuantityCTPTable", "SRCFixedQuantityCTP", false, false};
const TOVCTPModuleKind FixedDateCTPModuleKind{"FixedDateCTPService", "CTP (Fixed Date)", "FixedDateCTPTable",
                                              "SRCFixedDateCTP", true, true};

namespace {

// The answer rows' fields as the copy holds them, in the order of copying.
const struct {
  const char* path;
  TOVRAMFieldType type;
  int size;
} RowFields[] = {
    {"id", ovrftInteger, 4},
    {"quantity", ovrftFloat, 8},
    {"startDate", ovrftDateTime, 8},
    {"warehouseItemP", ovrftInteger, 4},
    {"warehouseItemP.code", ovrftString, 250},
    {"warehouseItemP.warehouseP", ovrftInteger, 4},
    {"warehouseItemP.warehouseP.code", ovrftString, 250},
    {"warehouseItemP.warehouseP.siteP.code", ovrftString, 250},
    {"warehouseItemP.UOM", ovrftString, 100},
    {"customerOrderLineP", ovrftInteger, 4},
    {"warehouseItemP.itemP", ovrftInteger, 4},
};

const TFormResourceRegistration ctpModuleResource(TOVCTPDataModule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TOVCTPDataModule&>(instance);
  // Read-write, so that a re-run for one warehouse can hold the proposal's
  // temporary demand order; nothing ever commits it (the module rolls it back).
  m.ServiceTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("ServiceTransaction"));
  m.ServiceTransaction->SetAutoUpdate(false);
  // Its changes are the answer's, never the user's: they leave the applet unchanged.
  m.ServiceTransaction->OnDataChange = [](TOVReadWriteTransaction*) {};
  m.CTPService = MakeComponent<TOVDBService>(m, QString::fromLatin1(m.Kind.ServiceComponent));
  m.CTPService->SetServiceName(QString::fromLatin1(m.Kind.ServiceName));
  m.CTPService->SetTransaction_(m.ServiceTransaction);
  m.AnswerTable = MakeComponent<TOVTable>(m, QString::fromLatin1(m.Kind.AnswerTable));
  m.AnswerTable->SetTableName(QStringLiteral("BOIBCTP"));
  m.AnswerTable->SetIndexName(QStringLiteral("primaryPV"));
  m.AnswerTable->SetReadOnly(m.Kind.AnswerReadOnly);
  m.AnswerTable->SetTransaction_(m.ServiceTransaction);
  m.AnswerSource = MakeComponent<TDataSource>(m, QString::fromLatin1(m.Kind.AnswerSource));
  m.CTPSelectedTable = MakeComponent<TOVTable>(m, QStringLiteral("CTPSelectedTable"));
  m.CTPSelectedTable->SetTableName(QStringLiteral("BOIBCTPSelected"));
  m.CTPSelectedTable->SetIndexName(QStringLiteral("IBCTPSelectedPV"));
  m.CTPSelectedTable->SetMasterSource(m.AnswerSource);
  m.CTPSelectedTable->SetTransaction_(m.ServiceTransaction);
  m.CTPSelectedRAMTable = MakeComponent<TOVRAMTable>(m, QStringLiteral("CTPSelectedRAMTable"));
  for (const auto& spec : RowFields) {
    TOVRAMFieldDef* def = m.CTPSelectedRAMTable->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(spec.path));
    def->SetDataType(spec.type);
    if (spec.type == ovrftString) def->SetByteSize(spec.size);
  }
  m.CTPSelectedMemoryDataset = MakeComponent<TOVMemoryDataset>(m, QStringLiteral("CTPSelectedMemoryDataset"));
  m.CTPSelectedMemoryDataset->SetRAMTable(m.CTPSelectedRAMTable);
  m.CTPSelectedMemoryDataset->SetSortedField(QStringLiteral("id"));
  m.CTPSelectedMemoryDataset->Set_CursorOrder(ovrcoAscending);
});
const TFormResourceRegistration fixedQuantityModuleResource(TOVFixedQuantityCTPDataModule::StaticClass(),
                                                            [](TComponent&) {});
const TFormResourceRegistration fixedDateModuleResource(TOVFixedDateCTPDataModule::StaticClass(), [](TComponent&) {});

}  // namespace

TOVCTPDataModule::TOVCTPDataModule(TComponent* owner, const TOVCTPModuleKind& kind)
    : TOVDataModule(owner), Kind(kind) {}

void TOVCTPDataModule::Construct() {
  TOVDataModule::Construct();
  AnswerSource->SetDataSet(AnswerTable);
}

void TOVCTPDataModule::DestroyModule() {
  CTPSelectedMemoryDataset->Close();
  CTPSelectedTable->Close();
  AnswerTable->Close();
  if (ComPtr<IOVTransaction> transaction = ServiceTransaction->GetTransaction()) {
    if (transaction->Get_ParentTransaction()) transaction->Rollback(false);
    ServiceTransaction->SetParentTransaction(nullptr);
  }
  TOVDataModule::DestroyModule();
}

void TOVCTPDataModule::OpenSelectedTable() {
  if (CTPSelectedTable->Active()) return;
  if (!CTPSelectedTable->FindField(QStringLiteral("quantity"))) {
    for (const auto& spec : RowFields) CTPSelectedTable->AddFieldByName(QString::fromLatin1(spec.path));
    if (Kind.QuantityText)
      CTPSelectedTable->FieldByName(QStringLiteral("quantity"))->OnGetText =
          [this](TField* sender, QString& text, bool displayText) {
            CTPSelectedTablequantityGetText(sender, text, displayText);
          };
  }
  CTPSelectedTable->Open();
}

void TOVCTPDataModule::CTPSelectedTablequantityGetText(TField* sender, QString& text, bool displayText) {
  text = sender->IsNull() ? QStringLiteral("0.00") : FloatToString(sender->AsFloat(), 2, displayText);
}

void TOVCTPDataModule::FillSelectedMemoryDataset() {
  TOVMemoryDataset& copy = *CTPSelectedMemoryDataset;
  if (!copy.Active()) copy.Open();
  copy.First();
  while (!copy.IsEmpty()) copy.Delete();
  OpenSelectedTable();
  if (CTPSelectedTable->RecordCount() <= 0) return;
  for (CTPSelectedTable->First(); !CTPSelectedTable->Eof(); CTPSelectedTable->Next()) {
    copy.Insert();
    for (const auto& spec : RowFields) {
      TField* from = CTPSelectedTable->FieldByName(QString::fromLatin1(spec.path));
      TField* to = copy.FieldByName(QString::fromLatin1(spec.path));
      if (from->IsNull()) continue;
      switch (spec.type) {
        case ovrftInteger: to->SetAsInteger(from->AsInteger()); break;
        case ovrftFloat: to->SetAsFloat(from->AsFloat()); break;
        case ovrftDateTime: to->SetAsDateTime(from->AsDateTime()); break;
        default: to->SetAsString(from->AsString()); break;
      }
    }
    copy.Post();
  }
  copy.First();
}
