/*
 * Builds a table of named members and answers late-bound calls from it. Method and Property both
 * feed Add, which settles the dispatch id; GetIDsOfNames turns names into those ids, and Invoke
 * picks the handler for an id and runs it. Lookups scan the members in the order they were added.
 */
#include "platform/com/DispatchTable.h"

#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

// Returns a reference into the caller's array, so a handler that assigns to it changes the
// caller's argument.
OleVariant& TDispatchCall::Arg(int32_t i) const {
  if (i < 0 || i >= argCount)
    throw EOleSysError(QStringLiteral("Wrong number of arguments or invalid property assignment"),
                       DISP_E_BADPARAMCOUNT);
  return args[i];
}

// Returns a copy, unlike Arg, so writing to the result doesn't reach the caller.
OleVariant TDispatchCall::ArgOr(int32_t i, const OleVariant& fallback) const {
  return i >= 0 && i < argCount ? args[i] : fallback;
}

TDispatchTable& TDispatchTable::Method(const QString& name, THandler call, int32_t dispId) {
  return Add(name, std::move(call), {}, dispId);
}

TDispatchTable& TDispatchTable::Property(const QString& name, THandler get, THandler put, int32_t dispId) {
  return Add(name, std::move(get), std::move(put), dispId);
}

TDispatchTable& TDispatchTable::Add(const QString& name, THandler call, THandler put, int32_t dispId) {
  // Zero means "no fixed id", so a member can't be given id 0. Fixed ids don't advance the
  // counter: automatic, fixed 5, automatic gives 201, 5, 202.
  if (dispId == 0) dispId = m_nextAutoId++;
  m_members.push_back({name, dispId, std::move(call), std::move(put)});
  return *this;
}

// The pointer leads into m_members, so it holds only until the next Add.
const TDispatchTable::TMember* TDispatchTable::Find(int32_t dispId) const {
  for (const TMember& m : m_members)
    if (m.dispId == dispId) return &m;
  return nullptr;
}

int32_t TDispatchTable::FindId(const QString& name) const {
  for (const TMember& m : m_members)
    if (m.name.compare(name, Qt::CaseInsensitive) == 0) return m.dispId;
  return DISPID_UNKNOWN;
}

QString TDispatchTable::NameOf(int32_t dispId) const {
  const TMember* m = Find(dispId);
  return m ? m->name : QString();
}

HRESULT TDispatchTable::GetIDsOfNames(const QString* names, int32_t nameCount, int32_t* dispIds) const {
  if (nameCount > 0 && (!names || !dispIds)) return E_POINTER;
  HRESULT hr = S_OK;
  for (int32_t i = 0; i < nameCount; ++i) {
    dispIds[i] = FindId(names[i]);
    // The loop goes on after an unknown name, so each slot of dispIds is filled and the caller can
    // see which names failed.
    if (dispIds[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT TDispatchTable::Invoke(int32_t dispId, uint16_t flags, OleVariant* args, int32_t argCount,
                               OleVariant* result) const {
  const TMember* member = Find(dispId);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  const THandler& handler = isPut ? member->put : member->call;
  // An empty handler marks an access the member doesn't offer, such as a put to a property
  // declared without one.
  if (!handler) return DISP_E_MEMBERNOTFOUND;
  TDispatchCall call{flags, args, argCount, {}};
  try {
    handler(call);
  } catch (const Exception& e) {
    // Exception also derives from std::exception, so its handler has to come first to use the
    // QString message directly. The member's name goes out as the second field of the error info.
    SetErrorInfo(TErrorInfo{e.Message(), member->name, {}, 0, {}});
    return DISP_E_EXCEPTION;
  } catch (const std::exception& e) {
    SetErrorInfo(TErrorInfo{QString::fromUtf8(e.what()), member->name, {}, 0, {}});
    return DISP_E_EXCEPTION;
  }
  // Reached only when the handler returned normally; after a failure the caller's result is
  // untouched. A null result discards the value.
  if (result) *result = std::move(call.result);
  return S_OK;
}
