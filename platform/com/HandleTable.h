#pragma once
// The one table of ids that stand for windows, objects and interfaces where an
// integer crosses an interface. An id names one entry of one kind; a stale,
// forged or mistyped id finds nothing. Safe from any thread, unless made to
// take no lock of its own for an owner that serialises every use itself.

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "ovcore_export.h"

class OVCORE_EXPORT THandleTable {
 public:
  static THandleTable& Global();

  struct OwnerSerialised {};
  THandleTable() = default;
  explicit THandleTable(OwnerSerialised) : m_locks(false) {}

  // A new id for object, never 0 and never one in use.
  uint32_t Add(void* object, uint32_t kind);
  // The object, or nullptr when the id is unknown or of another kind. A
  // table without a lock of its own answers a repeat of its last id here.
  void* Find(uint32_t id, uint32_t kind) const {
    if (!m_locks && id && id == m_lastFoundId) return m_lastFound.kind == kind ? m_lastFound.object : nullptr;
    return FindEntry(id, kind);
  }
  template <class T>
  T* FindAs(uint32_t id, uint32_t kind) const {
    return static_cast<T*>(Find(id, kind));
  }
  // False when the id was unknown.
  bool Remove(uint32_t id);
  size_t Count() const;

 private:
  struct Entry {
    void* object;
    uint32_t kind;
  };
  void* FindEntry(uint32_t id, uint32_t kind) const;
  std::unique_lock<std::mutex> Lock() const {
    return m_locks ? std::unique_lock(m_mutex) : std::unique_lock<std::mutex>();
  }

  mutable std::mutex m_mutex;
  bool m_locks = true;
  std::unordered_map<uint32_t, Entry> m_entries;
  uint32_t m_last = 0;
  // The entry Find answered last (0: none), which a run of calls on one id finds again.
  mutable uint32_t m_lastFoundId = 0;
  mutable Entry m_lastFound{};
};
