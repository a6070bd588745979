#include "platform/com/HandleTable.h"

THandleTable& THandleTable::Global() {
  static THandleTable table;
  return table;
}

uint32_t THandleTable::Add(void* object, uint32_t kind) {
  std::lock_guard lock(m_mutex);
  do {
    ++m_last;
  } while (m_last == 0 || m_entries.count(m_last));
  m_entries.emplace(m_last, Entry{object, kind});
  return m_last;
}

void* THandleTable::Find(uint32_t id, uint32_t kind) const {
  std::lock_guard lock(m_mutex);
  auto it = m_entries.find(id);
  return it != m_entries.end() && it->second.kind == kind ? it->second.object : nullptr;
}

bool THandleTable::Remove(uint32_t id) {
  std::lock_guard lock(m_mutex);
  return m_entries.erase(id) > 0;
}

size_t THandleTable::Count() const {
  std::lock_guard lock(m_mutex);
  return m_entries.size();
}
