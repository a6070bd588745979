/*
 * Registers an interface in the global interface table and hands out a pointer fit for the calling
 * thread. The cookie settles ownership: after a registration the destructor only revokes it, while
 * after a failed one the object holds a counted reference of its own and releases that.
 */
#include "foundation/OVThreadSafeInterface_CO.h"

#include "foundation/OVGlobalInterfaceTable_CO.h"
#include "platform/com/Exceptions.h"

TOVThreadSafeInterface::TOVThreadSafeInterface(IUnknown* intf, const TGUID& iid)
    : m_iid(iid), m_creatingThread(GetCurrentThreadId()) {
  if (!intf) return;
  m_intf = intf;
  if (Failed(GetGlobalInterfaceTable()->RegisterInterfaceInGlobal(intf, iid, &m_cookie))) {
    m_intf->AddRef();
    m_cookie = CInvalidGlobalInterfaceTableCookie;
  }
}

TOVThreadSafeInterface::~TOVThreadSafeInterface() {
  if (!m_intf) return;
  if (m_cookie == CInvalidGlobalInterfaceTableCookie) {
    m_intf->Release();
    return;
  }
  GetGlobalInterfaceTable()->RevokeInterfaceFromGlobal(m_cookie);
  m_cookie = CInvalidGlobalInterfaceTableCookie;
}

ComPtr<IUnknown> TOVThreadSafeInterface::GetThreadSafeInterface() const {
  if (!m_intf) return {};
  const bool creatingThread = GetCurrentThreadId() == m_creatingThread;
  // Needs no cookie, so the creating thread is still served after a failed registration.
  if (creatingThread) return ComPtr<IUnknown>(m_intf);
  if (m_cookie == CInvalidGlobalInterfaceTableCookie)
    throw Exception(QStringLiteral("accessing an interface which failed to be registered in the GIT, IID: ") +
                    GUIDToString(m_iid));
  ComPtr<IUnknown> result;
  OleCheck(GetGlobalInterfaceTable()->GetInterfaceFromGlobal(m_cookie, m_iid, result.OutPtr()));
  return result;
}
