// The hand-off of the library's callbacks to the GUI thread.

#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "data/OVDataSet_CO.h"
#include "foundation/OVDateConversion_UNT.h"
#include "platform/com/HandleTable.h"

namespace {

constexpr uint32_t HandleKindReceptionManager = 0x4150494D;  // 'APIM'

// One posted callback: the subscription key and its values.
struct TOVAPIMessageWrapper {
  int32_t key;
  OleVariant params;
};

// The callbacks posted and not handled yet, by the id their message carries,
// so that a message finds its values only once and values whose window has
// gone are freed with it.
class TPostedMessages {
 public:
  static TPostedMessages& Instance() {
    static auto* posted = new TPostedMessages;  // outlives the library's shutdown
    return *posted;
  }
  uint32_t Add(TOVAPIMessageWrapper wrapper) {
    std::lock_guard lock(m_mutex);
    if (++m_last == 0) ++m_last;
    m_wrappers.emplace(m_last, std::move(wrapper));
    return m_last;
  }
  std::optional<TOVAPIMessageWrapper> Take(uint32_t id) {
    std::lock_guard lock(m_mutex);
    auto it = m_wrappers.find(id);
    if (it == m_wrappers.end()) return std::nullopt;
    TOVAPIMessageWrapper wrapper = std::move(it->second);
    m_wrappers.erase(it);
    return wrapper;
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_wrappers.clear();
  }

 private:
  std::mutex m_mutex;
  std::unordered_map<uint32_t, TOVAPIMessageWrapper> m_wrappers;
  uint32_t m_last = 0;
};

// GUI thread.
int g_managerCount = 0;
TOVAPIEventReceptionManager* g_eventManager = nullptr;
TOVCommitProgressReceptionManager* g_progressManager = nullptr;
// Read by the callbacks on the library's threads.
std::atomic<HWND> g_window{0};
std::atomic<uint32_t> g_eventManagerID{0};
std::atomic<uint32_t> g_progressManagerID{0};

void Post(uint32_t managerID, int32_t key, OleVariant params) {
  const HWND window = g_window.load();
  if (!managerID || !window) return;
  TPostedMessages& posted = TPostedMessages::Instance();
  const uint32_t id = posted.Add({key, std::move(params)});
  if (!PostMessage(window, WM_OVAPIMESSAGE, managerID, LPARAM(id))) posted.Take(id);
}

void ReceptionWindowProc(TMessage& message) {
  if (message.Msg != WM_OVAPIMESSAGE) return;
  message.Result = 0;
  const std::optional<TOVAPIMessageWrapper> wrapper = TPostedMessages::Instance().Take(uint32_t(message.LParam));
  auto* manager = THandleTable::Global().FindAs<TOVAPIMessageReceptionManager>(uint32_t(message.WParam),
                                                                              HandleKindReceptionManager);
  if (!wrapper || !manager) return;
  const TOVSubscription& subscription =
      wrapper->key == 0 ? DefaultSubscription() : manager->GetSubscription(wrapper->key);
  if (subscription.active) manager->DispatchAPIMessage(wrapper->key, wrapper->params);
}

}  // namespace

OleVariant ConvertAPIFieldToVariant(const OAField& field) {
  switch (field.type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_INTEGER:
    case OA_TYPE_DURATION:
    case OA_TYPE_ENUMERATED:
    case OA_TYPE_REFERENCE: return field.value.asInt;
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: return int32_t(field.value.asUnsigned);
    case OA_TYPE_BOOLEAN: return ConvertToBoolean(field.value.asInt);
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return field.value.asDouble;
    case OA_TYPE_DATE_TIME: {
      const int64_t seconds = field.value.asInt64;
      const bool fits = seconds >= INT32_MIN && seconds <= INT32_MAX;
      return OleVariant::FromDate(ConvertUTCToDateTime(fits ? int32_t(seconds) : COVAPIInvalidDateTime));
    }
    case OA_TYPE_STRING: return ConvertAPIStringToWideString(field.value.asString);
    default: return {};
  }
}

TOVSubscription& DefaultSubscription() {
  static TOVSubscription subscription;
  return subscription;
}

HWND GetAPIMessageReceptionWindow() {
  if (!g_window.load()) g_window = AllocateHWnd(ReceptionWindowProc);
  return g_window.load();
}

// ---------------------------------------------------------------------------
// Managers

TOVAPIMessageReceptionManager::TOVAPIMessageReceptionManager()
    : m_id(THandleTable::Global().Add(this, HandleKindReceptionManager)) {
  GetAPIMessageReceptionWindow();
  ++g_managerCount;
}

TOVAPIMessageReceptionManager::~TOVAPIMessageReceptionManager() {
  THandleTable::Global().Remove(m_id);
  if (--g_managerCount > 0) return;
  DeallocateHWnd(g_window.exchange(0));
  TPostedMessages::Instance().Clear();
}

TOVSubscription& TOVAPIMessageReceptionManager::GetSubscription(int32_t key) {
  for (TOVSubscription& subscription : m_subscriptions)
    if (subscription.key == key) return subscription;
  return m_subscriptions.emplace_back(TOVSubscription{key, false});
}

void TOVAPIMessageReceptionManager::Subscribe(int32_t key) {
  TOVSubscription& subscription = GetSubscription(key);
  if (subscription.active) return;
  ActivateSubscription(subscription);
  subscription.active = true;
}

void TOVAPIMessageReceptionManager::Unsubscribe(int32_t key) {
  TOVSubscription& subscription = GetSubscription(key);
  if (!subscription.active) return;
  DeactivateSubscription(subscription);
  subscription.active = false;
}

void TOVAPIEventReceptionManager::DispatchAPIMessage(int32_t key, const OleVariant& params) {
  const ComPtr<IOVProxy> proxy(FindProxy(key ? key : DefaultSubscription().key));
  if (proxy) proxy->HandleAPIEvent(params);
}

void TOVAPIEventReceptionManager::ActivateSubscription(TOVSubscription& subscription) {
  if (TOVProxyInterface* proxy = FindProxy(subscription.key))
    OARegisterEventCallback(proxy->Get_Handle(), OVAPIEventCallback, ProxyUserData(subscription.key));
}

void TOVAPIEventReceptionManager::DeactivateSubscription(TOVSubscription& subscription) {
  if (TOVProxyInterface* proxy = FindProxy(subscription.key))
    OARegisterEventCallback(proxy->Get_Handle(), nullptr, ProxyUserData(subscription.key));
}

void TOVCommitProgressReceptionManager::DispatchAPIMessage(int32_t key, const OleVariant& params) {
  TOVProxyInterface* proxy = FindProxy(key);
  auto* target = dynamic_cast<TOVCommitProgressTarget*>(proxy);
  if (!target) return;
  const ComPtr<IOVProxy> keep(proxy);
  target->CommitProgressCallback(params.GetElement(0).ToInteger(), params.GetElement(1).ToString(),
                                 params.GetElement(2).ToBool());
}

TOVAPIEventReceptionManager& GetAPIEventReceptionManager() {
  if (!g_eventManager) {
    g_eventManager = new TOVAPIEventReceptionManager;
    g_eventManagerID = g_eventManager->ID();
  }
  return *g_eventManager;
}

TOVCommitProgressReceptionManager& GetCommitProgressReceptionManager() {
  if (!g_progressManager) {
    g_progressManager = new TOVCommitProgressReceptionManager;
    g_progressManagerID = g_progressManager->ID();
  }
  return *g_progressManager;
}

void FreeAPIMessageReceptionManagers() {
  g_eventManagerID = 0;
  g_progressManagerID = 0;
  delete std::exchange(g_eventManager, nullptr);
  delete std::exchange(g_progressManager, nullptr);
}

// ---------------------------------------------------------------------------
// Callbacks (library threads)

void OVAPIEventCallback(const OAEvent* event, void* userData) {
  if (!event) return;
  OleVariant values = OleVariant::Null();
  if (event->count > 0) {
    values = VarArrayCreate({0, event->count - 1}, varVariant);
    for (int32_t i = 0; i < event->count; ++i) values.PutElement(i, ConvertAPIFieldToVariant(event->values[i]));
  }
  Post(g_eventManagerID.load(), ProxyIDOfUserData(userData),
       VarArrayOf({false, int32_t(event->type), int32_t(event->code), values}));
}

void OVAPICommitProgressCallback(int16_t percentage, OAString text, int32_t finished, OAHandle transaction) {
  const uint32_t manager = g_progressManagerID.load();
  if (!manager) return;
  Post(manager, ProxyIDOfUserData(OATransactionGetUserData(transaction)),
       VarArrayOf({int32_t(percentage), ConvertAPIStringToWideString(text), ConvertToBoolean(finished)}));
}
