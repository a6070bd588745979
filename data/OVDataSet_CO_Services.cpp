// Server services and signals over proxies.
//
// - The proxy with arguments is `TOVProxyWithArgumentsInterface` (the component of the same role keeps the name
//   `TOVProxyWithArguments`). Its list of `TOVArgument`s is built from the library's descriptors on first use (type
//   14: an array of record ids, element type 1; every signal argument mandatory) and turned into `OAArgumentValue`
//   records right before each call that passes them (a null scalar is type 13, a null array empty). Texts go
//   through owned copies kept per argument with the records, not the conversion ring, so long or many string
//   arguments stay whole.
// - `TOVDBServiceInterface` (parent: an applet transaction, in its `DBServices`) makes its instance on demand;
//   `Start` raises without a transaction, answers -3 when the transaction or the instance cannot connect and -2 for
//   a null mandatory scalar (the transaction not told); it stops a running instance first, then tells the
//   transaction of the change, and a blocking or refused start (and a status of 2, a lock status of 1) refreshes
//   the transaction's errors. `Stop` and `Refresh` (events 1 and 2 around it) kill and release the instance; the
//   arguments stay until the name changes. `ReturnValue` is one `TOVFieldValue` per proxy, set again at each call.
// - `TOVSignalInterface` (parent: a session, in its `Signals`) is instantiated when it connects, with interval 900
//   when none was set, unless the session's table knows a handle for its id; once its id is known the pair is in
//   the table, and a disconnect leaves the handle to the table. `Delete` removes the server's signal and the pair.
//   The session makes a proxy around a handle its table knows (`FindSignal`) for a raised or changed signal that
//   has none.

// The proxies of server services and signals, and their arguments.

#include <algorithm>
#include <cstring>

#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVDateConversion_UNT.h"
#include "platform/vcl/Lists.h"

namespace {

// Fills an 8-byte slot from a value by the argument's element type; a type
// that takes no value here leaves it as it is. A text is kept in texts,
// where the slot points.
void FillSlot(OAArgumentElement& slot, int32_t type, const OleVariant& value, std::deque<TOVAPIString>& texts) {
  switch (type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_INTEGER:
    case OA_TYPE_DURATION:
    case OA_TYPE_ENUMERATED:
    case OA_TYPE_REFERENCE: slot.asInt = value.ToInteger(); break;
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: slot.asUnsigned = uint32_t(value.ToInt64()); break;
    case OA_TYPE_BOOLEAN: slot.asInt = ConvertToAPIBoolean(value.ToBool()); break;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: slot.asDouble = value.ToDouble(); break;
    case OA_TYPE_DATE_TIME: slot.asInt64 = ConvertDateTimeToUTC(value.ToDate()); break;
    case OA_TYPE_STRING: slot.asString = texts.emplace_back(value.ToString()).Get(); break;
    default: break;
  }
}

static_assert(sizeof(OAArgumentElement) == sizeof(OAField::value));

}  // namespace

// ---------------------------------------------------------------------------
// TOVProxyWithArgumentsInterface

void TOVProxyWithArgumentsInterface::EnsureArguments() {
  if (!m_argumentsCreated) CreateArguments();
}

int32_t TOVProxyWithArgumentsInterface::Get_ArgumentCount() {
  return SafeCall([&] {
    EnsureArguments();
    return int32_t(m_arguments.size());
  });
}

ComPtr<IOVArgument> TOVProxyWithArgumentsInterface::Get_Arguments(int32_t index) {
  return SafeCall([&] {
    EnsureArguments();
    if (index < 0 || size_t(index) >= m_arguments.size())
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return ComPtr<IOVArgument>(m_arguments[size_t(index)].get());
  });
}

void TOVProxyWithArgumentsInterface::ClearArguments() {
  SafeCall([&] {
    for (const ComPtr<TOVArgument>& argument : m_arguments) argument->Clear();
  });
}

void TOVProxyWithArgumentsInterface::AddArguments(const OAArgumentDescription* descriptors, int32_t count,
                                                  bool allMandatory) {
  m_argumentsCreated = true;
  if (!descriptors) count = 0;
  for (int32_t i = 0; i < count; ++i) {
    const OAArgumentDescription& descriptor = descriptors[i];
    const bool ids = descriptor.type == OA_TYPE_INDEX;
    const bool isArray = ids || ConvertToBoolean(descriptor.isArray);
    const int32_t elementType = ids ? int32_t(OA_TYPE_RECORD_ID) : descriptor.type;
    m_arguments.emplace_back(new TOVArgument(elementType, allMandatory || ConvertToBoolean(descriptor.mandatory),
                                             ConvertAPIStringToWideString(descriptor.name), isArray));
    OAArgumentValue value{};
    value.isArray = ConvertToAPIBoolean(isArray);
    value.elementType = elementType;
    value.value.type = isArray ? 0 : elementType;
    m_values.push_back(value);
  }
  m_elements.resize(m_values.size());
  m_texts.resize(m_values.size());
}

const OAArgumentValue* TOVProxyWithArgumentsInterface::RefreshArgumentValues() {
  for (size_t i = 0; i < m_values.size(); ++i) {
    OAArgumentValue& value = m_values[i];
    TOVArgument& argument = *m_arguments[i];
    std::vector<OAArgumentElement>& elements = m_elements[i];
    std::deque<TOVAPIString>& texts = m_texts[i];
    texts.clear();
    if (value.isArray) {
      elements.clear();
      value.arrayValues = nullptr;
      value.arrayCount = 0;
      if (argument.Get_IsNull()) continue;
      elements.resize(size_t(argument.Get_ArrayCount()));
      for (size_t j = 0; j < elements.size(); ++j)
        FillSlot(elements[j], value.elementType, argument.Get_ArrayValue(int32_t(j)), texts);
      value.arrayValues = elements.empty() ? nullptr : elements.data();
      value.arrayCount = int32_t(elements.size());
    } else if (argument.Get_IsNull()) {
      value.value.type = OA_TYPE_NULL;
    } else {
      value.value.type = value.elementType;
      OAArgumentElement slot;
      std::memcpy(&slot, &value.value.value, sizeof slot);
      FillSlot(slot, value.elementType, argument.Get_Value(), texts);
      std::memcpy(&value.value.value, &slot, sizeof slot);
    }
  }
  return m_values.empty() ? nullptr : m_values.data();
}

void TOVProxyWithArgumentsInterface::ReleaseArguments() {
  m_argumentsCreated = false;
  m_arguments.clear();
  m_values.clear();
  m_elements.clear();
  m_texts.clear();
}

// ---------------------------------------------------------------------------
// TOVSignalInterface

TOVSignalInterface::TOVSignalInterface(OAHandle handle, int32_t signalID) {
  m_handle = handle;
  if (handle != COVAPINullHandle) m_id = signalID;
}

QString TOVSignalInterface::Get_Name() {
  return SafeCall([&] {
    if (m_name.isEmpty() && Get_Connected()) m_name = ConvertAPIStringToWideString(OAGetSignalName(m_handle));
    return m_name;
  });
}

void TOVSignalInterface::Set_Name(const QString& value) {
  SafeCall([&] {
    if (value == m_name) return;
    if (!m_name.isEmpty()) {
      ReleaseArguments();
      Disconnect();
    }
    m_name = value;
  });
}

int32_t TOVSignalInterface::Get_ID() {
  return SafeCall([&] {
    if (m_id == COVAPIInvalidRecordID && Get_Connected()) {
      m_id = OAGetSignalID(m_handle);
      if (m_id != COVAPIInvalidRecordID)
        if (const ComPtr<IOVSession> session = Get_Session()) session->AddSignalHandle(m_id, m_handle);
    }
    return m_id;
  });
}

int32_t TOVSignalInterface::Get_CheckInterval() {
  return SafeCall([&] {
    if (m_checkInterval == COVAPIInvalidDuration && Get_Connected()) m_checkInterval = OAGetSignalCheckInterval(m_handle);
    return m_checkInterval;
  });
}

void TOVSignalInterface::Set_CheckInterval(int32_t value) {
  SafeCall([&] {
    if (value == m_checkInterval) return;
    m_checkInterval = value;
    if (Get_Connected()) OASetSignalCheckInterval(m_handle, value);
  });
}

void TOVSignalInterface::Set_Session(IOVSession* session) {
  SafeCall([&] { SetTypedParent(session, &IOVSession::Get_Signals); });
}

bool TOVSignalInterface::Get_Active() {
  return SafeCall([&] {
    if (Get_Connected()) m_active = !ConvertToBoolean(OAIsSignalSuspended(m_handle));
    return m_active;
  });
}

void TOVSignalInterface::Set_Active(bool value) {
  SafeCall([&] {
    m_active = value;
    if (!Get_Connected()) return;
    if (value)
      OAResumeSignal(m_handle);
    else
      OASuspendSignal(m_handle);
  });
}

void TOVSignalInterface::EvaluateNow() {
  SafeCall([&] {
    if (CheckConnected()) OAEvaluateSignalNow(m_handle);
  });
}

void TOVSignalInterface::Set_SendsEvent(bool value) {
  SafeCall([&] {
    if (value == m_sendsEvent) return;
    m_sendsEvent = value;
    if (Get_Connected()) OASetSignalSendEvent(m_handle, ConvertToAPIBoolean(value));
  });
}

int32_t TOVSignalInterface::Delete() {
  return SafeCall([&] {
    int32_t result = 0;
    if (CheckConnected()) {
      result = OADeleteSignal(m_handle);
      if (result == 0) {
        const ComPtr<IOVSession> session = Get_Session();
        if (m_id != COVAPIInvalidRecordID && session) session->RemoveSignalHandle(m_id, m_handle);
        Disconnect();
      }
    }
    if (result == 0) m_id = COVAPIInvalidRecordID;
    return result;
  });
}

void TOVSignalInterface::Refresh() {
  SafeCall([&] {
    if (!Get_Connected()) return;
    m_name = ConvertAPIStringToWideString(OAGetSignalName(m_handle));
    m_checkInterval = OAGetSignalCheckInterval(m_handle);
    m_sendsEvent = ConvertToBoolean(OADoesSignalSendEvent(m_handle));
    RefreshArguments();
  });
}

bool TOVSignalInterface::Get_Raised() {
  return SafeCall([&] { return Get_Connected() && ConvertToBoolean(OAIsSignalRaised(m_handle)); });
}

void TOVSignalInterface::AssignHandle() {
  const ComPtr<IOVSession> session = Get_Session();
  if (!session || !session->CheckConnected()) return;
  if (m_id != COVAPIInvalidRecordID) m_handle = session->FindSignalHandle(m_id);
  if (m_handle == COVAPINullHandle) {
    if (m_checkInterval == COVAPIInvalidDuration) m_checkInterval = 900;
    const OAArgumentValue* values = RefreshArgumentValues();
    m_handle = OAInstanciateSignal(session->Get_Handle(), TOVAPIString(m_name).Get(), values, ValueCount(),
                                   m_checkInterval, COVAPINullHandle);
    // A new signal has an id of its own, read when asked for.
    if (m_handle != COVAPINullHandle) m_id = COVAPIInvalidRecordID;
  }
  if (m_handle == COVAPINullHandle) return;
  if (m_sendsEvent) OASetSignalSendEvent(m_handle, ovapiTrue);
  OASignalSetUserData(m_handle, UserData());
}

void TOVSignalInterface::ReleaseHandle() { OAReleaseSignal(m_handle); }

void TOVSignalInterface::BeforeDisconnect() {
  TImplementsShared::BeforeDisconnect();
  const ComPtr<IOVSession> session = Get_Session();
  if (m_id != COVAPIInvalidRecordID && session && session->FindSignalHandle(m_id) != COVAPINullHandle)
    Set_HandleCanBeReleased(false);
}

void TOVSignalInterface::CreateArguments() {
  const ComPtr<IOVSession> session = Get_Session();
  if (!session || !session->CheckConnected()) return;
  int32_t count = 0;
  const OAArgumentDescription* descriptors =
      OAGetSignalArgsInfo(session->Get_Handle(), TOVAPIString(Get_Name()).Get(), &count);
  AddArguments(descriptors, count, true);
  if (Get_Connected()) RefreshArguments();
}

void TOVSignalInterface::RefreshArguments() {
  const bool created = ArgumentsCreated();
  const int32_t arguments = Get_ArgumentCount();
  if (!created || !Get_Connected()) return;  // a list made now has read the values
  int32_t count = 0;
  const OAField* fields = OAGetSignalArguments(m_handle, &count);
  for (int32_t i = 0; fields && i < std::min(count, arguments); ++i)
    Argument(i)->Set_Value(ConvertAPIFieldToVariant(fields[i]));
}

// ---------------------------------------------------------------------------
// TOVDBServiceInterface

void TOVDBServiceInterface::Set_Name(const QString& value) {
  SafeCall([&] {
    if (value == m_name) return;
    ReleaseArguments();
    Disconnect();
    m_name = value;
  });
}

void TOVDBServiceInterface::Set_Transaction(IOVTransaction* transaction) {
  SafeCall([&] { SetTypedParent(transaction, &IOVTransaction::Get_DBServices); });
}

void TOVDBServiceInterface::AssignHandle() {
  const ComPtr<IOVTransaction> transaction = Get_Transaction();
  if (!transaction || !transaction->CheckConnected()) return;
  OACreateServiceInstance(transaction->Get_Handle(), TOVAPIString(m_name).Get(), &m_handle);
  if (m_handle != COVAPINullHandle) OAServiceSetUserData(m_handle, UserData());
  m_lockingText.clear();
}

void TOVDBServiceInterface::ReleaseHandle() { OAReleaseService(m_handle); }

void TOVDBServiceInterface::ReleaseDependents() {
  TImplementsShared::ReleaseDependents();
  m_returnValue.Reset();
}

void TOVDBServiceInterface::CreateArguments() {
  if (!CheckConnected()) return;
  int32_t count = 0;
  const OAArgumentDescription* descriptors = OAGetServiceArgsDesc(m_handle, &count);
  AddArguments(descriptors, count, false);
}

void TOVDBServiceInterface::RefreshTransactionErrors() {
  if (const ComPtr<IOVTransaction> transaction = Get_Transaction()) transaction->RefreshErrors(true);
}

int32_t TOVDBServiceInterface::Start() {
  return SafeCall([&] {
    const ComPtr<IOVTransaction> transaction = Get_Transaction();
    if (!transaction)
      throw EInvalidOperation(QStringLiteral("The server service '%1' has no transaction").arg(m_name));
    if (!transaction->CheckConnected()) return COVAPIInvalidHandle;
    if (Get_Connected() && OAGetServiceStatus(m_handle) == OA_SERVICE_RUNNING) Stop();
    if (!CheckConnected()) return COVAPIInvalidHandle;
    const int32_t count = Get_ArgumentCount();
    for (int32_t i = 0; i < count; ++i) {
      const ComPtr<TOVArgument>& argument = Argument(i);
      if (argument->Get_IsNull() && argument->Get_IsMandatory() && !argument->Get_IsArray()) return COVAPIUndefined;
    }
    transaction->NotifyDataChange(this, true);
    const OAArgumentValue* values = RefreshArgumentValues();
    const int32_t result = OAStartService(m_handle, values, ValueCount());
    if (result != 0 || Get_IsBlocking()) RefreshTransactionErrors();
    return result;
  });
}

ComPtr<IOVFieldValue> TOVDBServiceInterface::Get_ReturnValue() {
  return SafeCall([&] {
    if (!Get_Connected()) return ComPtr<IOVFieldValue>();
    if (!m_returnValue) m_returnValue = new TOVFieldValue(OAGetServiceReturnType(m_handle), false);
    const OAField* value = OAGetServiceReturnValue(m_handle);
    m_returnValue->Set_Value(value ? ConvertAPIFieldToVariant(*value) : OleVariant());
    return ComPtr<IOVFieldValue>(m_returnValue.get());
  });
}

int8_t TOVDBServiceInterface::Get_CompletionPercentage() {
  return SafeCall([&] { return Get_Connected() ? OAGetCompletionPercentage(m_handle) : int8_t(0); });
}

int32_t TOVDBServiceInterface::Get_Status() {
  return SafeCall([&] {
    if (!Get_Connected()) return 0;
    const int32_t status = OAGetServiceStatus(m_handle);
    if (status == OA_SERVICE_COMPLETED) RefreshTransactionErrors();
    return status;
  });
}

void TOVDBServiceInterface::Stop() {
  SafeCall([&] {
    if (!Get_Connected()) return;
    OAKillService(m_handle);
    Disconnect();
  });
}

QString TOVDBServiceInterface::Get_CompletionText() {
  return SafeCall([&] {
    return Get_Connected() ? ConvertAPIStringToWideString(OAGetLastCompletionText(m_handle)) : QString();
  });
}

void TOVDBServiceInterface::Refresh() {
  SafeCall([&] {
    DoBeforeRefresh();
    InternalRefresh();
    DoAfterRefresh();
  });
}

void TOVDBServiceInterface::DoBeforeRefresh() {
  SafeCall([&] { SendEvent(COVProxyEventBeforeRefresh); });
}

void TOVDBServiceInterface::DoAfterRefresh() {
  SafeCall([&] { SendEvent(COVProxyEventAfterRefresh); });
}

int32_t TOVDBServiceInterface::Get_LockingStatus() {
  return SafeCall([&] {
    m_lockingText.clear();
    if (!Get_Connected()) return 0;
    int32_t status = 0;
    m_lockingText = ConvertAPIStringToWideString(OAGetLockStatusInfo(m_handle, &status));
    if (status == 1) RefreshTransactionErrors();
    return status;
  });
}

bool TOVDBServiceInterface::Get_IsBlocking() {
  return SafeCall([&] { return !CheckConnected() || ConvertToBoolean(OAIsServiceBlockingMode(m_handle)); });
}

bool TOVDBServiceInterface::Get_ReturnsAValue() {
  return SafeCall([&] { return CheckConnected() && ConvertToBoolean(OAIsServiceHasReturns(m_handle)); });
}

bool TOVDBServiceInterface::Get_IsPrivate() {
  return SafeCall([&] { return CheckConnected() && ConvertToBoolean(OAIsServicePrivate(m_handle)); });
}

int32_t TOVDBServiceInterface::Get_Access() {
  return SafeCall([&] { return CheckConnected() && ConvertToBoolean(OACanExecuteService(m_handle)) ? 1 : 3; });
}

int32_t TOVDBServiceInterface::Get_ReturnType() {
  return SafeCall([&] { return CheckConnected() ? OAGetServiceReturnType(m_handle) : 0; });
}
