/*
 * Finds a class's factory by its id, lets the factory build the object and turns exceptions into
 * an HRESULT plus error info. A factory adds itself to its server on construction, and
 * GetClassObject searches the factories added so far. Automation objects and LockServer both
 * report to the server through CountObject, with 1 and -1 in pairs.
 */
#include "platform/com/ComServer.h"

#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

TComObjectFactory* TComServer::FindFactory(const TGUID& clsid) const {
  for (TComObjectFactory* factory : m_factories)
    if (factory->ClassID() == clsid) return factory;
  return nullptr;
}

HRESULT TComServer::GetClassObject(const TGUID& clsid, const TGUID& iid, void** obj) const {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  TComObjectFactory* factory = FindFactory(clsid);
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->QueryInterface(iid, obj);
}

namespace {

// The automation object's handling: the message goes out as error info; a
// COM error keeps its code, anything else is E_UNEXPECTED.
HRESULT AutomationResult(const std::exception_ptr& error, const QString& source) {
  HRESULT result = E_UNEXPECTED;
  TErrorInfo info;
  info.source = source;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    info.description = e.Message();
    info.helpContext = e.HelpContext();
    // Only a negative code is a failure: 0x80004005 is passed on, while 0 or 1 would read as
    // success to the caller, so the result stays E_UNEXPECTED.
    if (const auto* ole = dynamic_cast<const EOleSysError*>(&e); ole && ole->ErrorCode() < 0) result = ole->ErrorCode();
  } catch (const std::exception& e) {
    info.description = QString::fromUtf8(e.what());
  } catch (...) {
  }
  SetErrorInfo(info);
  return result;
}

}  // namespace

TComObjectFactory::TComObjectFactory(TComServer& server, const TGUID& clsid, const QString& progID,
                                     const QString& description, TCreator creator)
    : m_server(server), m_clsid(clsid), m_progID(progID), m_description(description), m_creator(std::move(creator)) {
  m_server.AddFactory(this);
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* outer, const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  ComPtr<IUnknown> object;
  try {
    object = m_creator();
    if (auto* autoObject = dynamic_cast<TAutoObject*>(object.get())) {
      // Set before Initialize, together with the count: if Initialize throws, the destructor still
      // finds the server and takes the 1 back.
      autoObject->m_server = &m_server;
      m_server.CountObject(1);
      autoObject->Initialize();
    }
  } catch (...) {
    return AutomationResult(std::current_exception(), m_progID);
  }
  // The caller gets its own reference; the local one goes at return, which frees an object that
  // lacks iid and has no other holder.
  return object->QueryInterface(iid, obj);
}

HRESULT TComObjectFactory::LockServer(bool lock) {
  m_server.CountObject(lock ? 1 : -1);
  return S_OK;
}

TAutoObject::~TAutoObject() {
  if (m_server) m_server->CountObject(-1);
}


HRESULT TAutoObject::SafeCallException(const std::exception_ptr& error) {
  return AutomationResult(error, ClassName());
}
