/*
 * Shows the allocations possible for one transaction and lets their quantities be changed, with
 * the server doing the work. CallGenerateCandidateAllocationService rolls back the candidate
 * transaction and starts a service to fill it; the update handler then refreshes the tables and
 * stands the centre on the requested record. A changed quantity goes from
 * AllocationTable_BeforePost to the replace service; when that succeeds,
 * AllocQuantityServiceUpdate commits, refreshes the master transaction and generates again.
 * OnStartDBService must be set before either service is started, and m_centreId, m_postedTable and
 * m_placePending carry the position across the callbacks.
 */
#include "plugins/materialmanagement/OVAllocation_DM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"

// The order of the allocation tables is fixed: OnHandAllocationTable() takes entry 0 and
// SupplyAllocationTable() entry 1.
const TOVAllocationModuleKind AllocationFromModuleKind{
    true,
    "DemandTransactionTable_",
    "DemandTransactionDataSource",
    "ServiceTransaction1",
    "SupplierSourceLookupTable_",
    "BOSupplier",
    {{"OnHandAllocationTable_", 1}, {"SupplyAllocationTable_", -1}}};
const TOVAllocationModuleKind AllocationForModuleKind{
    false,
    "SupplyTransactionTable_",
    "SupplyTransactionDataSource",
    "ServiceTransaction",
    "CustomerSourceLookupTable_",
    "BOCustomer",
    {{"DemandAllocationTable_", 0}}};

namespace allocation_dm {

constexpr int32_t SOnHand = 16110;
// An unmapped type number: it goes through Map before it is used in a filter, and is compared
// directly only with results of ReverseMap.
constexpr int32_t kOnHandType = 8;
const QString kTransactionType = QStringLiteral("U_TBOTransactionType");
const QString kAllocType = QStringLiteral("U_TBORcmAllocType");
const QString kAllocOrigin = QStringLiteral("U_TBOAllocationOrigin");
const QString kBaseNumber = QStringLiteral("U_BASETypeStatusNumber");
const QString kProjectPath = QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");

// The transaction types whose order is a supply order, and a demand's.
bool SupplyOrderType(int32_t t) { return t == 1 || t == 3 || t == 4 || t == 9 || t == 11 || t == 14; }
// The two sets do not overlap, and type 8 (on hand) is in neither, so an on-hand row gets no order
// code.
bool DemandOrderType(int32_t t) { return t == 2 || t == 5 || t == 6 || t == 10 || t == 12 || t == 15; }

// The calculated texts and BeforePost read "type" and "id" of the centre from this list, so those
// two must stay in it.
QStringList DemandCentreFields() {
  return {"date", "quantity", "id", "type", "code", "warehouseItemP", "warehouseItemP.code", "warehouseItemP.UOM",
          "totalFirmAllocatedQty", "calculatedSOStepP.code", "orderP.cls", "orderP.code",
          "calculatedSOStepP.plannedSupplyOrderP.[BODistributionOrder].code",
          "calculatedSOStepP.plannedSupplyOrderP.[BOManufacturingOrder].code",
          "calculatedSOStepP.plannedSupplyOrderP.code", "warehouseItemP.warehouseP.uniqueCode", "cls", kProjectPath};
}

QStringList SupplyCentreFields() {
  return {"id", "type", "totalFirmAllocatedQty", "quantity", "warehouseItemP", "warehouseItemP.code",
          "warehouseItemP.UOM", "calculatedSOStepP.code", "orderP.cls", "orderP.code",
          "warehouseItemP.warehouseP.uniqueCode", "actualDate", "warehouseItemP.cls", kProjectPath};
}

// The first fields belong to the allocation itself; the paths are read through the pointer to the
// other side. With a demand centre, "quantity" is therefore added twice: as "quantity" and as
// "supplyTransactionP.quantity".
QStringList AllocationFields(const TOVAllocationModuleKind& kind, bool withOrders) {
  QStringList fields = {"quantity", "id", "type", "origin", "uniqueCode", kind.OtherPointer()};
  const QString other = QString::fromLatin1(kind.OtherPointer()) + u'.';
  QStringList paths = {"type", "quantity", "totalFirmAllocatedQty", "totalTempAllocatedQty", "qtyNotFirmlyAllocated",
                       "warehouseItemP.code", "warehouseItemP.warehouseP.code", kProjectPath};
  if (kind.CentreIsDemand) {
    paths << "warehouseItemP.siteP.code";
    // Only the demand-centred kind looks at withOrders; the supply-centred one has no on-hand
    // table and takes its order paths in any case.
    if (withOrders)
      paths << "calculatedSOStepP.code" << "source" << "warehouseItemP" << "orderP.cls" << "orderP.code"
            << "actualDate"
            << "calculatedSOStepP.plannedSupplyOrderP.[BODistributionOrder].warehouseItemDistributionOriginP.siteP.code"
            << "calculatedSOStepP.plannedSupplyOrderP.[BODistributionOrder].warehouseItemDistributionOriginP.siteP."
               "description"
            << "calculatedSOStepP.plannedSupplyOrderP.[BODistributionOrder].warehouseItemDistributionOriginP."
               "warehouseP.uniqueCode";
  } else {
    paths << "date" << "source" << "warehouseItemP" << "warehouseItemP.description" << "calculatedSOStepP.code"
          << "calculatedSOStepP.cls" << "calculatedSOStepP.plannedSupplyOrderP.warehouseItemP.siteP.code"
          << "calculatedSOStepP.plannedSupplyOrderP.warehouseItemP.siteP.description" << "orderP.cls"
          << "orderP.code" << "warehouseItemP.siteP.code" << "orderP.warehouseItemP.warehouseP"
          << "orderP.[BODemandOrder].[BOCustomerOrderLine].shipToCustomerP"
          << "orderP.[BODemandOrder].[BOCustomerOrderLine].shipToCustomerP.code"
          << "orderP.[BODemandOrder].[BOCustomerOrderLine].shipToCustomerP.description";
  }
  for (const QString& path : paths) fields << other + path;
  return fields;
}

// The fields the schema has; paths of another schema version are left out.
void AddFieldsOf(TOVTable& table, const QStringList& paths) {
  // Each path has its own try, so one that fails does not keep the later ones out. Code that reads
  // such a path should look it up with FindField and allow for null.
  for (const QString& path : paths) {
    try {
      table.AddFieldByName(path);
    } catch (const Exception&) {
    }
  }
}

template <class F>
F* MakeCalculated(TComponent& owner, TOVTable& table, const char* name) {
  // The table name in front keeps component names apart when several tables of one owner have the
  // same calculated field, as in "OnHandAllocationTable_calculated_notAllocated".
  auto* field = MakeComponent<F>(owner, table.Name() + QLatin1String(name));
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(fkCalculated);
  field->SetDataSet(&table);
  return field;
}

// Creates the components that Construct then wires up without checking them for null. Names and
// classes come from the module's kind, so one registration serves both applets.
const TFormResourceRegistration allocationModuleResource(TOVAllocationDataModule::StaticClass(),
                                                         [](TComponent& instance) {
  auto& m = static_cast<TOVAllocationDataModule&>(instance);
  m.MasterTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("MasterTransaction"));
  m.MasterTransaction->SetReadOnly(true);
  m.ReplaceTransaction = MakeComponent<TOVTransaction>(m, QString::fromLatin1(m.Kind.ReplaceTransaction));
  // Read-write, so that the server can write the candidates into it (a
  // transaction that cannot commit starts read-only); it is only ever rolled back.
  m.CandidateTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("ServiceTransaction2"));
  // Its candidates are no change of the applet's.
  m.CandidateTransaction->OnDataChange = [](TOVReadWriteTransaction*) {};
  auto table = [&m](const QString& name, const char* className, TOVTransaction* transaction, bool readOnly) {
    auto* made = MakeComponent<TOVTable>(m, name);
    made->SetTableName(QString::fromLatin1(className));
    made->SetReadOnly(readOnly);
    made->SetTransaction_(transaction);
    made->SetUserDefinedFields(false);
    return made;
  };
  // The centre reads on the master transaction, so rolling back the candidates does not touch it.
  m.CentreTable_ = table(QString::fromLatin1(m.Kind.CentreTable),
                         m.Kind.CentreIsDemand ? "BODemandTransaction" : "BOSupplyTransaction", m.MasterTransaction, true);
  m.CentreDataSource = MakeComponent<TDataSource>(m, QString::fromLatin1(m.Kind.CentreSource));
  // Filled in the order of the kind, because Construct and AddFields pair AllocationTables[i] with
  // Kind.AllocationTables[i].
  for (const TOVAllocationTableKind& spec : m.Kind.AllocationTables) {
    TOVTable* made = table(QString::fromLatin1(spec.Name), "BOAllocation", m.CandidateTransaction, false);
    // Index and master source together make this a detail of the centre: it lists the allocations
    // of the centre's current record. The source gets its dataset only in Construct.
    made->SetIndexName(QStringLiteral("allocationPV"));
    made->SetMasterSource(m.CentreDataSource);
    made->SetRecordCacheSize(20);
    m.AllocationTables.push_back(made);
  }
  m.PartnerLookupTable_ =
      table(QString::fromLatin1(m.Kind.PartnerLookupTable), m.Kind.PartnerLookupClass, m.CandidateTransaction, true);
  m.WarehouseSiteSourceLookupTable_ =
      table(QStringLiteral("WarehouseSiteSourceLookupTable_"), "BOWarehouse", m.CandidateTransaction, true);
  for (TOVTable* lookup : {m.PartnerLookupTable_, m.WarehouseSiteSourceLookupTable_}) lookup->SetRecordCacheSize(20);
  auto service = [&m](const char* name, const char* serviceName, TOVTransaction* transaction) {
    auto* made = MakeComponent<TOVDBService>(m, QString::fromLatin1(name));
    made->SetServiceName(QString::fromLatin1(serviceName));
    made->SetTransaction_(transaction);
    return made;
  };
  // The two services work on separate transactions, so a replaced quantity can be committed
  // without committing the generated candidates.
  m.AllocQuantityService = service("AllocQuantityService", "BR: Replace allocations", m.ReplaceTransaction);
  m.GenerateCandidateAllocationService = service("GenerateCandidateAllocationService",
                                                 "BR: Generate all the allocation on a transaction", m.CandidateTransaction);
  m.ClassTypeLookupDataSet = MakeComponent<TOVEnumWithIDLookupDataSet>(m, QStringLiteral("ClassTypeLookupDataSet"));
  m.AllocationOriginLookupDataset =
      MakeComponent<TOVEnumWithIDLookupDataSet>(m, QStringLiteral("AllocationOriginLookupDataset"));
  m.AllocationTypeLookupDataset =
      MakeComponent<TOVEnumWithIDLookupDataSet>(m, QStringLiteral("AllocationTypeLookupDataset"));
});
// The derived modules add no components of their own, hence the empty set-up.
const TFormResourceRegistration fromModuleResource(TOVAllocationFromDataModule::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration forModuleResource(TOVAllocationForDataModule::StaticClass(), [](TComponent&) {});

}  // namespace allocation_dm

using namespace allocation_dm;

// Traces entry when built and exit when destroyed, so the exit line is also written on an early
// return or when an exception leaves the method, as the EAbort in AllocationTable_BeforePost does.
// Without a trace service it does nothing.
class TOVAllocationDataModule::TTraceScope {
 public:
  TTraceScope(TOVAllocationDataModule& module, const char* method)
      : m_trace(module.GetTraceService()),
        m_name(module.ClassName() + u'.' + QLatin1StringView(method)) {
    if (m_trace) m_trace->Trace(4, QStringLiteral("+ENTER--> ") + m_name);
  }
  ~TTraceScope() {
    if (m_trace) m_trace->Trace(4, QStringLiteral("-EXIT<--- ") + m_name);
  }

 private:
  ComPtr<IOVTraceService> m_trace;
  QString m_name;
};

// Kind is held by reference, so the object passed in must outlive the module; the two derived
// classes pass constants of namespace scope.
TOVAllocationDataModule::TOVAllocationDataModule(TComponent* owner, const TOVAllocationModuleKind& kind)
    : TOVDataModule(owner), Kind(kind) {}

void TOVAllocationDataModule::Construct() {
  TOVDataModule::Construct();
  TTraceScope trace(*this, "Create");
  // Each step may yield null. Without a mapper, Map and ReverseMap hand the numbers through
  // unchanged.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  m_mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  CentreDataSource->SetDataSet(CentreTable_);
  // The lookups are keyed by the numbers of the connected schema, so their base IDs are mapped
  // first.
  AllocationOriginLookupDataset->SetEnumeratedBaseID(Map(kBaseNumber, 1));
  AllocationTypeLookupDataset->SetEnumeratedBaseID(Map(kBaseNumber, 90));
  AddFields();
  // The filter compares with stored values, so the on-hand type is mapped here, while the text
  // handlers go the other way with ReverseMap.
  const OleVariant onHand(Map(kTransactionType, kOnHandType));
  const QString otherType = QString::fromLatin1(Kind.OtherPointer()) + QStringLiteral(".type");
  for (size_t i = 0; i < AllocationTables.size(); ++i) {
    TOVTable* table = AllocationTables[i];
    const int condition = Kind.AllocationTables[i].OnHand;
    // For Allocation From this splits the candidates in two: the first table keeps supplies whose
    // type equals on hand, the second all others. A condition of 0 leaves the table unfiltered.
    if (condition != 0) AddOVFilter(*table, otherType, condition > 0 ? ovapicoEqual : ovapicoNotEqual, onHand);
    table->BeforePost = [this](TDataSet* d) { AllocationTable_BeforePost(d); };
    table->OnNewRecord = [this](TDataSet* d) { AllocationTable_NewRecord(d); };
  }
  // Long fetches while scrolling show busy.
  for (TOVTable* table : {CentreTable_, PartnerLookupTable_, WarehouseSiteSourceLookupTable_}) {
    table->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
    table->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
  }
}

void TOVAllocationDataModule::AddFields() {
  AddFieldsOf(*CentreTable_, Kind.CentreIsDemand ? DemandCentreFields() : SupplyCentreFields());
  // Runs before the calculated fields are added, so it covers just the fields read from the
  // server.
  for (int i = 0; i < CentreTable_->FieldCount(); ++i) CentreTable_->Fields()[i]->SetReadOnly(true);
  for (const char* name : {"calculated_order", "calculated_orderType"}) {
    auto* field = MakeCalculated<TStringField>(*this, *CentreTable_, name);
    field->SetSize(100);
    field->OnGetText = [this](TField* f, QString& t, bool d) { CentreTable_CalculatedValues_GetText(f, t, d); };
  }
  for (size_t i = 0; i < AllocationTables.size(); ++i) {
    TOVTable& table = *AllocationTables[i];
    // The on-hand rows have no order.
    const bool withOrders = Kind.AllocationTables[i].OnHand <= 0;
    AddFieldsOf(table, AllocationFields(Kind, withOrders));
    // Quantity stays the one editable field, as it is the only value of the row that BeforePost
    // sends as a change.
    for (int f = 0; f < table.FieldCount(); ++f)
      table.Fields()[f]->SetReadOnly(table.Fields()[f]->FieldName() != u"quantity");
    auto text = [this](TField* f, QString& t, bool d) { AllocationTable_CalculatedValues_GetText(f, t, d); };
    // Nothing here stores a value in these fields; what is shown comes from the OnGetText handler,
    // which is why integer fields can show names and decimals.
    for (const char* name : {"calculated_notAllocated", "calculated_allocType", "calculated_allocOrigin"})
      MakeCalculated<TIntegerField>(*this, table, name)->OnGetText = text;
    if (withOrders)
      for (const char* name : {"calculated_order", "calculated_orderType"}) {
        auto* field = MakeCalculated<TStringField>(*this, table, name);
        field->SetSize(100);
        field->OnGetText = text;
      }
  }
  AddFieldsOf(*PartnerLookupTable_, {"code", "description", "id"});
  if (Kind.CentreIsDemand)
    AddFieldsOf(*WarehouseSiteSourceLookupTable_, {"description", "uniqueCode", "code", "siteP.code"});
  else
    AddFieldsOf(*WarehouseSiteSourceLookupTable_, {"description", "uniqueCode"});
}

void TOVAllocationDataModule::DestroyModule() {
  {
    // The inner block writes the exit trace and releases the mapper before the base class takes
    // the module down.
    TTraceScope trace(*this, "Destroy");
    m_mapper.Reset();
  }
  TOVDataModule::DestroyModule();
}

// Turns a fixed number into the one the connected schema stores for this domain.
int32_t TOVAllocationDataModule::Map(const QString& domain, int32_t value) {
  return m_mapper ? m_mapper->Map(OleVariant(domain), OleVariant(value)).ToInteger() : value;
}

int32_t TOVAllocationDataModule::ReverseMap(const QString& domain, const OleVariant& value) {
  // -1 belongs to no transaction type and fails the tests for greater than 0, so a missing value
  // ends up as blank text.
  if (value.IsNull() || value.IsEmpty()) return -1;
  return m_mapper ? m_mapper->ReverseMap(OleVariant(domain), value).ToInteger() : value.ToInteger();
}

QString TOVAllocationDataModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Shows the message and returns, so the caller goes on after its catch block. The platform's own
// exceptions carry a QString; what() of the others is read as UTF-8.
void TOVAllocationDataModule::Report(const std::exception& e) {
  const auto* own = dynamic_cast<const Exception*>(&e);
  LocMessageDlg(own ? own->Message() : QString::fromUtf8(e.what()), mtInformation, {mbOK}, 0);
}

void TOVAllocationDataModule::OpenTables() {
  TTraceScope trace(*this, "OpenTables");
  try {
    // The centre opens first because the allocation tables are its details. An error ends the
    // sequence with the later tables unopened.
    CentreTable_->Open();
    for (TOVTable* table : AllocationTables) table->Open();
    PartnerLookupTable_->Open();
    WarehouseSiteSourceLookupTable_->Open();
  } catch (const EAbort&) {
    // An abort is passed on without a message; it is meant to stop the caller silently.
    throw;
  } catch (const std::exception& e) {
    Report(e);
  }
}

void TOVAllocationDataModule::CloseTables() {
  TTraceScope trace(*this, "CloseTables");
  try {
    WarehouseSiteSourceLookupTable_->Close();
    PartnerLookupTable_->Close();
    // Details close before their master, in the reverse of the opening order.
    for (auto it = AllocationTables.rbegin(); it != AllocationTables.rend(); ++it) (*it)->Close();
    CentreTable_->Close();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Report(e);
  }
}

QString TOVAllocationDataModule::GetClassTypeText(int32_t key) { return ClassTypeLookupDataSet->LookupKey(key); }
QString TOVAllocationDataModule::GetAllocationTypeText(int32_t key) {
  return AllocationTypeLookupDataset->LookupKey(key);
}
QString TOVAllocationDataModule::GetAllocationOriginText(int32_t key) {
  return AllocationOriginLookupDataset->LookupKey(key);
}

void TOVAllocationDataModule::SetPrecision(int32_t precision) {
  if (precision == m_precision) return;
  m_precision = precision;
  std::vector<TOVTable*> tables{CentreTable_};
  tables.insert(tables.end(), AllocationTables.begin(), AllocationTables.end());
  // Texts are formatted when they are drawn, so a closed table needs nothing: it uses the new
  // precision once it opens.
  for (TOVTable* table : tables)
    if (table->Active()) table->Refresh();
}

void TOVAllocationDataModule::CallGenerateCandidateAllocationService(int32_t transactionId) {
  TTraceScope trace(*this, "CallGenerateCandidateAllocationService");
  StartBusy();
  // Remembered for the callback, which has to find this record again after the refresh.
  m_centreId = transactionId;
  // Drops the candidates of the previous run first, so that old and new ones do not mix.
  CandidateTransaction->Rollback(true);
  GenerateCandidateAllocationService->ClearArguments();
  GenerateCandidateAllocationService->GetArgument(0)->Set_Value(OleVariant(transactionId));
  if (!OnStartDBService) throw EInvalidOperation(QStringLiteral("No way to start the server service"));
  // The callback captures this module, so the module must still exist when the service answers.
  OnStartDBService(GenerateCandidateAllocationService->GetService().get(), 0,
                   [this](IOVDBService*, int32_t, int32_t status, bool) { GenerateCandidateAllocationServiceUpdate(status); });
}

// The status is not examined. What decides is whether the centre can be placed on the record the
// candidates were generated for.
void TOVAllocationDataModule::GenerateCandidateAllocationServiceUpdate(int32_t) {
  TTraceScope trace(*this, "GenerateCandidateAllocationServiceUpdate");
  EndBusy();
  RefreshTables();
  // The candidates hang below the centre: it stands on its transaction, or the tables close.
  if (CentreTable_->Active()) CentreTable_->SetRecordID(m_centreId);
  // Checked in this order, because a closed or empty table has no record ID to compare. If the
  // transaction is gone, its candidates have nothing to hang below.
  if (!CentreTable_->Active() || CentreTable_->IsEmpty() || CentreTable_->GetRecordID() != m_centreId) {
    CloseTables();
    m_placePending = false;
    return;
  }
  // Set only after a committed replacement, so a generation started from outside does not move the
  // allocation row.
  if (m_placePending) {
    m_placePending = false;
    PlacePostedTable();
  }
}

// Rows come from the server's generation alone; an insert begun in the grid is cancelled at once.
void TOVAllocationDataModule::AllocationTable_NewRecord(TDataSet* dataSet) { dataSet->Cancel(); }

// Every way through ends in EAbort, so the dataset's own post does not take place. The service
// call is started first, then the edit is undone and the position restored.
void TOVAllocationDataModule::AllocationTable_BeforePost(TDataSet* dataSet) {
  TTraceScope trace(*this, "AllocationTable_BeforePost");
  auto* table = static_cast<TOVTable*>(dataSet);
  const bool demandCentre = Kind.CentreIsDemand;
  try {
    StartBusy();
    // Noted before the cancel and the refresh can move the row; PlacePostedTable falls back on it.
    SavedRowNumber = table->RecNo();
    const int32_t other = table->FieldByName(QString::fromLatin1(Kind.OtherPointer()))->AsInteger();
    const int32_t centre = CentreTable_->FieldByName(QStringLiteral("id"))->AsInteger();
    // The service wants supply and demand whichever side is the centre. Demand centre 500 with a
    // row pointing to supply 70 gives supply 70 and demand 500; supply centre 70 with a row
    // pointing to demand 500 gives the same pair.
    SupplyTransactionId = demandCentre ? other : centre;
    DemandTransactionId = demandCentre ? centre : other;
    // Has to be read before the Cancel below, which puts the old quantity back.
    Quantity = table->FieldByName(QStringLiteral("quantity"))->AsFloat();
    m_postedTable = table;
    // Clears what an earlier call may have left uncommitted, so that the later commit covers this
    // replacement alone.
    ReplaceTransaction->Rollback(true);
    AllocQuantityService->ClearArguments();
    AllocQuantityService->GetArgument(0)->Set_Value(OleVariant(SupplyTransactionId));
    AllocQuantityService->GetArgument(1)->Set_Value(OleVariant(DemandTransactionId));
    AllocQuantityService->GetArgument(2)->Set_Value(OleVariant(Quantity));
    if (!OnStartDBService) throw EInvalidOperation(QStringLiteral("No way to start the server service"));
    OnStartDBService(AllocQuantityService->GetService().get(), 0,
                     [this](IOVDBService*, int32_t, int32_t status, bool) { AllocQuantityServiceUpdate(status); });
  } catch (const std::exception& e) {
    Report(e);
  }
  // The service may already have answered by now, or may answer later. The state and Active checks
  // allow for both, since the answer can refresh or even close the tables.
  if (table->State() == dsEdit || table->State() == dsInsert) table->Cancel();
  if (CentreTable_->Active()) CentreTable_->SetRecordID(CentreId());
  if (table->Active()) PlacePostedTable();
  // EAbort stops the post without an error message.
  throw EAbort();
}

void TOVAllocationDataModule::PlacePostedTable() {
  if (!m_postedTable || !m_postedTable->Active() || m_postedTable->IsEmpty()) return;
  // An ID of 0 means that the service returned none.
  if (ReturnedAllocationId > 0 && m_postedTable->FindRecordID(ReturnedAllocationId)) return;
  // The list may have become shorter: with saved row 7 and 5 records left, the cursor goes to row
  // 5.
  m_postedTable->SetRecNo(std::min(SavedRowNumber, m_postedTable->RecordCount()));
}

void TOVAllocationDataModule::AllocQuantityServiceUpdate(int32_t status) {
  TTraceScope trace(*this, "AllocQuantityServiceUpdate");
  // Ends the busy state on every return. On the successful path this comes after the new
  // generation has started its own.
  struct TEnd {
    TOVAllocationDataModule* module;
    ~TEnd() { module->EndBusy(); }
  } end{this};
  // Any other status leaves the replacement uncommitted and the shown candidates as they are.
  if (status != 0) return;
  ComPtr<IOVFieldValue> returned = AllocQuantityService->GetReturnValue();
  const OleVariant value = returned ? returned->Get_Value() : OleVariant();
  ReturnedAllocationId = value.IsNull() || value.IsEmpty() ? 0 : value.ToInteger();
  if (!ReplaceTransaction->Commit(true)) return;
  // The centre reads on this transaction, so its allocated totals are brought up to the commit
  // before the candidates are made again.
  MasterTransaction->Refresh();
  // The candidates come back on the same transaction; the posted table lands on the answer then.
  m_placePending = true;
  CallGenerateCandidateAllocationService(CentreId());
}

// Fills both calculated centre fields; whatever no branch covers stays blank. The stored type is
// mapped back first, so that it can be compared with the fixed type numbers.
void TOVAllocationDataModule::CentreTable_CalculatedValues_GetText(TField* sender, QString& text, bool) {
  text.clear();
  TOVTable& centre = *CentreTable_;
  if (!centre.Active() || centre.IsEmpty()) return;
  const int32_t type = ReverseMap(kTransactionType, centre.FieldByName(QStringLiteral("type"))->Value());
  // FindField, because AddFieldsOf may have left this path out.
  TField* cls = centre.FindField(QStringLiteral("orderP.cls"));
  const bool withClass = cls && !cls->IsNull();
  const bool order = sender->FieldName() == u"calculated_order";
  if (Kind.CentreIsDemand) {
    if (!order) {
      if (withClass) text = GetClassTypeText(cls->AsInteger());
    } else if (type == 2 || type == 6) {
      // For these two demand types the order shown is the planned supply order, not the demand's
      // own.
      if (TField* code = centre.FindField(QStringLiteral("calculatedSOStepP.plannedSupplyOrderP.code")))
        text = code->AsString();
    }
  } else if (type == kOnHandType) {
    // On-hand stock has no order: the type column shows the localized message and the order column
    // stays blank.
    if (!order) text = Message(SOnHand);
  } else if (SupplyOrderType(type)) {
    if (order) text = centre.FieldByName(QStringLiteral("orderP.code"))->AsString();
    else if (withClass) text = GetClassTypeText(cls->AsInteger());
  }
}

void TOVAllocationDataModule::AllocationTable_CalculatedValues_GetText(TField* sender, QString& text, bool displayText) {
  text.clear();
  // One handler serves all the allocation tables, so the table is taken from the field that asks.
  TDataSet& table = *sender->DataSet();
  if (!table.Active() || table.IsEmpty()) return;
  const QString name = sender->FieldName();
  const QString other = QString::fromLatin1(Kind.OtherPointer()) + u'.';
  auto field = [&](const QString& path) { return table.FindField(other + path); };
  if (name == u"calculated_allocType" || name == u"calculated_notAllocated") {
    TField* type = table.FieldByName(QStringLiteral("type"));
    // A type that is null or maps back to 0 or less leaves both columns blank.
    if (ReverseMap(kAllocType, type->Value()) <= 0) return;
    if (name == u"calculated_allocType") {
      // The lookup takes the stored number, not the mapped-back one, matching the mapped base ID
      // set in Construct.
      text = GetAllocationTypeText(type->AsInteger());
    } else {
      // The sign stays, so that an over-allocation shows.
      const double left = field(QStringLiteral("quantity"))->AsFloat() -
                          (field(QStringLiteral("totalFirmAllocatedQty"))->AsFloat() +
                           field(QStringLiteral("totalTempAllocatedQty"))->AsFloat());
      // With quantity 100, 80 firmly and 30 temporarily allocated, left is 100 - (80 + 30) = -10.
      text = FloatToString(left, m_precision, displayText);
    }
  } else if (name == u"calculated_allocOrigin") {
    TField* origin = table.FieldByName(QStringLiteral("origin"));
    if (ReverseMap(kAllocOrigin, origin->Value()) > 0) text = GetAllocationOriginText(origin->AsInteger());
  } else {
    const int32_t type = ReverseMap(kTransactionType, field(QStringLiteral("type"))->Value());
    TField* cls = field(QStringLiteral("orderP.cls"));
    // The row's transaction lies on the side opposite to the centre, so a demand centre tests for
    // supply types and a supply centre for demand types.
    const bool inSet = Kind.CentreIsDemand ? SupplyOrderType(type) : DemandOrderType(type);
    if (name == u"calculated_order") {
      if (inSet) text = field(QStringLiteral("orderP.code"))->AsString();
    } else if (cls && !cls->IsNull() && (inSet || !Kind.CentreIsDemand)) {
      // With a supply centre the class name shows for any type that has one; with a demand centre
      // just for supply order types, so an on-hand row stays blank.
      text = GetClassTypeText(cls->AsInteger());
    }
  }
}
