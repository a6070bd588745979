#pragma once
// A list that owns and frees the objects it holds.

#include <QtCore/QList>

#include "ovorvane20_export.h"
#include "platform/com/TObject.h"

class OVORVANE20_EXPORT TOVOwnerList : public TObject {
  OV_CLASS(TOVOwnerList, TObject)
 public:
  TOVOwnerList() = default;
  ~TOVOwnerList() override;

  virtual int Add(TObject* obj);
  // Deletes from the last entry to the first.
  virtual void Clear();
  // Frees the object and removes the entry.
  virtual void Delete(int index);
  virtual int IndexOf(const TObject* obj) const;

  // The index of the removed entry (its object freed), or -1.
  int Remove(TObject* obj);
  int GetCount() const { return int(m_items.size()); }
  TObject* GetItem(int index) const;
  // Frees the object stored there first, unless it is obj itself.
  void SetItem(int index, TObject* obj);

 private:
  void CheckIndex(int index) const;
  QList<TObject*> m_items;
};
