/*
 * Carries a request from Request through the start hooks to ServiceCallBack, which hands the
 * returned record id to LoadResult and leaves the tidying to EndRequest. EndRequest closes the
 * result, rolls back and starts the next stacked request itself, so the chain advances without the
 * caller. m_running decides whether a request starts or waits, while m_started and m_ended tell
 * whether a failed start has already been ended. The free functions build table columns and fields
 * and relink detail rows, and the two bracket classes hold a dataset's updates while rows are
 * copied into it.
 */
#include "plugins/inventory_analysis/OVQueuedServiceDatamodule_DM.h"

#include <QtCore/QScopeGuard>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"

namespace inventory_components {

namespace {

TOVRAMFieldType RAMType(TColumnKind kind) {
  switch (kind) {
    case kInteger: return ovrftInteger;
    case kString: return ovrftString;
    case kFloat: return ovrftFloat;
    case kCurrency: return ovrftCurrency;
    case kDate: return ovrftDateTime;
  }
  // Reached only by a value outside the enumeration, since each named kind returns above.
  return ovrftFloat;
}

}  // namespace

void ShowItemRows(TOVMemoryDataset& rows, TOVMemoryDataset& items, TDataSource* itemSource, int32_t id) {
  rows.DisableControls();
  const auto enable = qScopeGuard([&rows] { rows.EnableControls(); });
  // The rows are closed before their link changes and reopened once it is complete, so they are
  // never open with half a link.
  rows.Close();
  if (id == COVAPIInvalidRecordID) {
    rows.SetDataSource(nullptr);
    rows.SetMasterField(QString());
    rows.SetDetailField(QString());
  } else {
    // The items must stand on the wanted id before the rows open, because the link selects rows by
    // the current item.
    items.Locate(QStringLiteral("id"), OleVariant(id), {});
    rows.SetDataSource(itemSource);
    rows.SetMasterField(QStringLiteral("id"));
    rows.SetDetailField(QStringLiteral("id"));
  }
  rows.Open();
}

void AddRAMField(TOVRAMTable* table, const char* name, TColumnKind kind, int32_t size) {
  TOVRAMFieldDef* def = table->FieldDefs()->Add();
  def->SetName(QString::fromLatin1(name));
  def->SetDataType(RAMType(kind));
  // The size counts for text only and is ignored for the other kinds.
  if (kind == kString) def->SetByteSize(size);
}

TField* MakeField(TComponent& owner, TDataSet& dataSet, const char* name, TColumnKind kind, int32_t size,
                  bool calculated) {
  // With a dataset named Items and a column id the component is called Itemsid, so the dataset
  // needs its name before its fields are made.
  const QString component = dataSet.Name() + QString::fromLatin1(name);
  TField* field = nullptr;
  switch (kind) {
    case kInteger: field = MakeComponent<TIntegerField>(owner, component); break;
    case kString: field = MakeComponent<TStringField>(owner, component); field->SetSize(size); break;
    case kFloat: field = MakeComponent<TFloatField>(owner, component); break;
    case kCurrency: field = MakeComponent<TCurrencyField>(owner, component); break;
    case kDate: field = MakeComponent<TDateTimeField>(owner, component); break;
  }
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(calculated ? fkCalculated : fkData);
  field->SetDataSet(&dataSet);
  return field;
}

}  // namespace inventory_components

namespace {

// Every class of a module's chain has its resource; this one adds no component.
const TFormResourceRegistration queuedModuleResource(TOVQueuedServiceDatamodule::StaticClass(), [](TComponent&) {});

}  // namespace

// Waiting requests are held as raw pointers, so those still stacked are deleted here unserved.
TOVQueuedServiceDatamodule::~TOVQueuedServiceDatamodule() {
  while (auto* request = static_cast<TObject*>(m_requests.PopLast())) delete request;
}

void TOVQueuedServiceDatamodule::Trace(int32_t level, const QString& text) {
  if (ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(level, text);
}

QString TOVQueuedServiceDatamodule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVQueuedServiceDatamodule::Request(TObject* request) {
  std::unique_ptr<TObject> hold(request);
  if (m_running) {
    m_requests.Push(hold.release());
    return;
  }
  // Set before the hooks run, so a request made from inside one is stacked instead of starting a
  // second call.
  m_running = true;
  const uint64_t serial = ++m_started;
  TOVDBService& service = *Service();
  try {
    PrepareRequest(*hold);
    // The request is deleted before the service starts, so PrepareRequest must copy what it needs
    // and keep no reference to it.
    hold.reset();
    if (OnBeforeServiceStart) OnBeforeServiceStart(service.GetService().get(), 0);
    if (OnStartService)
      OnStartService(service.GetService().get(), 0, [this](IOVDBService* s, int32_t value, int32_t status, bool last) {
        ServiceCallBack(s, value, status, last);
      });
  } catch (...) {
    // The framework calls back a start that fails; a failure before it did not.
    if (m_ended != serial) EndRequest(service.GetService().get(), 0);
    throw;
  }
}

void TOVQueuedServiceDatamodule::ServiceCallBack(IOVDBService* service, int32_t value, int32_t status, bool) {
  int32_t result = COVAPIInvalidRecordID;
  try {
    if (status == 0 && service) {
      const ComPtr<IOVFieldValue> returned = service->Get_ReturnValue();
      if (returned && !returned->Get_IsNull()) result = returned->Get_Value().ToInteger();
    }
    // A nonzero status or a null return value also leads here, with the invalid id.
    LoadResult(result);
  } catch (const std::exception& error) {
    Trace(1, QStringLiteral("ServiceCallBack: ") + QString::fromUtf8(error.what()));
  }
  EndRequest(service, value);
}

void TOVQueuedServiceDatamodule::EndRequest(IOVDBService* service, int32_t value) {
  try {
    CloseResult();
    ServiceTransaction()->Rollback(false);
  } catch (const std::exception& error) {
    Trace(1, QStringLiteral("ServiceCallBack rollback: ") + QString::fromUtf8(error.what()));
  }
  // Cleared before the next start, or Request would push that request straight back. With A
  // running and B then C stacked, C is served next and B after it.
  m_running = false;
  m_ended = m_started;
  if (auto* next = static_cast<TObject*>(m_requests.PopLast())) {
    // No caller waits for a stacked request: its failure is traced.
    try {
      Request(next);
    } catch (const std::exception& error) {
      Trace(1, QStringLiteral("Stacked request: ") + QString::fromUtf8(error.what()));
    }
    // The started request's own ending carries on the chain, so the finishing steps below run only
    // in the call that finds the stack empty.
    return;
  }
  AllRequestsServed();
  if (OnAfterServiceFinished) OnAfterServiceFinished(service, value, 0, false);
}

TOVQueuedServiceDatamodule::THeldControls::THeldControls(TOVMemoryDataset& dataSet) : m_dataSet(dataSet) {
  m_dataSet.DisableControls();
  m_dataSet.BeginUpdate();
}

TOVQueuedServiceDatamodule::THeldControls::~THeldControls() {
  m_dataSet.EndUpdate();
  m_dataSet.EnableControls();
}

TOVQueuedServiceDatamodule::TCopyBracket::TCopyBracket(TOVQueuedServiceDatamodule& module, TOVMemoryDataset& target)
    : m_module(module) {
  if (m_module.OnStartLoading) m_module.OnStartLoading();
  m_held = std::make_unique<THeldControls>(target);
}

TOVQueuedServiceDatamodule::TCopyBracket::~TCopyBracket() {
  m_held.reset();
  try {
    // EndRequest closes the result again after LoadResult, so an override must accept tables
    // already closed.
    m_module.CloseResult();
  } catch (const std::exception& error) {
    m_module.Trace(1, QStringLiteral("Closing the result: ") + QString::fromUtf8(error.what()));
  }
  if (m_module.OnEndLoading) m_module.OnEndLoading();
}
