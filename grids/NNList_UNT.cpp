/*
 * Keeps both sides of the membership in step: Add and Remove change the list and the object
 * together, and both destructors go through Remove, so neither side is left with a pointer to
 * something destroyed.
 */
#include "grids/NNList_UNT.h"

#include <algorithm>

namespace {

template <class T>
void Erase(std::vector<T*>& items, const T* item) {
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

// Remove takes the list out of m_lists, which is what ends this loop.
TOVNNObject::~TOVNNObject() {
  while (!m_lists.empty()) m_lists.back()->Remove(this);
}

TOVNNList::~TOVNNList() { RemoveAll(); }

void TOVNNList::Add(TOVNNObject* object) {
  if (!object) return;
  if (IndexOf(object) < 0) m_objects.push_back(object);
  if (std::find(object->m_lists.begin(), object->m_lists.end(), this) == object->m_lists.end())
    object->m_lists.push_back(this);
}

void TOVNNList::Remove(TOVNNObject* object) {
  if (!object) return;
  Erase(m_objects, object);
  Erase(object->m_lists, static_cast<const TOVNNList*>(this));
}

void TOVNNList::RemoveAll() {
  while (!m_objects.empty()) Remove(m_objects.back());
}

int TOVNNList::IndexOf(const TOVNNObject* object) const {
  const auto at = std::find(m_objects.begin(), m_objects.end(), object);
  return at == m_objects.end() ? -1 : int(at - m_objects.begin());
}

TOVNNObject* TOVNNList::GetDNAElement(int index) const {
  return index >= 0 && index < GetCount() ? m_objects[size_t(index)] : nullptr;
}

// The destructor of the deleted object takes it out of m_objects, so the next one moves to the
// front.
void TOVNNList::DestroyAllElement() {
  while (!m_objects.empty()) delete m_objects.front();
}
