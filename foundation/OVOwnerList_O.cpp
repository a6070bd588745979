/*
 * Holds TObject pointers and calls Free on an object when its entry is deleted or overwritten;
 * indexed access goes through CheckIndex, which raises EListError, while a search that finds
 * nothing gives -1.
 */
#include "foundation/OVOwnerList_O.h"

#include "platform/com/Exceptions.h"

TOVOwnerList::~TOVOwnerList() { Clear(); }

void TOVOwnerList::CheckIndex(int index) const {
  if (index < 0 || index >= m_items.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TOVOwnerList::Add(TObject* obj) {
  m_items.append(obj);
  return int(m_items.size() - 1);
}

void TOVOwnerList::Clear() {
  for (int i = GetCount() - 1; i >= 0; --i) Delete(i);
}

void TOVOwnerList::Delete(int index) {
  CheckIndex(index);
  // The entry leaves the list before Free, so code run by the destruction does not find the dying
  // object here.
  TObject* obj = m_items.takeAt(index);
  if (obj) obj->Free();
}

int TOVOwnerList::IndexOf(const TObject* obj) const { return int(m_items.indexOf(const_cast<TObject*>(obj))); }

int TOVOwnerList::Remove(TObject* obj) {
  const int index = IndexOf(obj);
  if (index >= 0) Delete(index);
  return index;
}

TObject* TOVOwnerList::GetItem(int index) const {
  CheckIndex(index);
  return m_items[index];
}

void TOVOwnerList::SetItem(int index, TObject* obj) {
  CheckIndex(index);
  if (m_items[index] == obj) return;
  if (m_items[index]) m_items[index]->Free();
  m_items[index] = obj;
}
