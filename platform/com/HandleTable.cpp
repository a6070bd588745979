/*
 * Hands out non-zero ids for object pointers and finds them again by id and kind, remembering the
 * last entry found to spare repeated map lookups.
 */
#include "platform/com/HandleTable.h"

THandleTable& THandleTable::Global() {
  static THandleTable table;
  return table;
}

uint32_t THandleTable::Add(void* object, uint32_t kind) {
  const auto lock = Lock();
  do {
    // The counter wraps from 0xFFFFFFFF to 0, so zero and ids still in use are skipped.
    ++m_last;
  } while (m_last == 0 || m_entries.count(m_last));
  m_entries.emplace(m_last, Entry{object, kind});
  return m_last;
}

void* THandleTable::FindEntry(uint32_t id, uint32_t kind) const {
  const auto lock = Lock();
  if (id != m_lastFoundId) {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return nullptr;
    m_lastFoundId = id;
    m_lastFound = it->second;
  }
  return m_lastFound.kind == kind ? m_lastFound.object : nullptr;
}

bool THandleTable::Remove(uint32_t id) {
  const auto lock = Lock();
  // Without this the remembered entry would go on answering for the removed id.
  if (id == m_lastFoundId) m_lastFoundId = 0, m_lastFound = {};
  return m_entries.erase(id) > 0;
}

size_t THandleTable::Count() const {
  const auto lock = Lock();
  return m_entries.size();
}
