#pragma once
// A many-to-many membership: a list holds objects in order, and every object
// keeps the lists that hold it. Whatever adds or removes an object in a list
// also records or forgets the list in the object. Lists own no objects.

#include <vector>

#include "platform/vcl/Classes.h"

class TOVNNList;

class OVORVANE20_EXPORT TOVNNObject : public TObject {
  OV_CLASS(TOVNNObject, TObject)
 public:
  TOVNNObject() = default;
  // Leaves every list that holds it.
  ~TOVNNObject() override;
  TOVNNObject(const TOVNNObject&) = delete;
  TOVNNObject& operator=(const TOVNNObject&) = delete;

  const std::vector<TOVNNList*>& Lists() const { return m_lists; }

 private:
  friend class TOVNNList;
  std::vector<TOVNNList*> m_lists;
};

class OVORVANE20_EXPORT TOVNNList : public TObject {
  OV_CLASS(TOVNNList, TObject)
 public:
  TOVNNList() = default;
  // Removes its objects first.
  ~TOVNNList() override;
  TOVNNList(const TOVNNList&) = delete;
  TOVNNList& operator=(const TOVNNList&) = delete;

  // Appends the object unless it is held already.
  void Add(TOVNNObject* object);
  void Remove(TOVNNObject* object);
  void RemoveAll();
  int IndexOf(const TOVNNObject* object) const;
  int GetCount() const { return int(m_objects.size()); }
  TOVNNObject* GetDNAElement(int index) const;
  // Destroys every object, first to last; each leaves all its lists.
  void DestroyAllElement();

 private:
  std::vector<TOVNNObject*> m_objects;
};
