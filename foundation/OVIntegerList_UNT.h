#pragma once
// Integer lists, in insertion order or kept sorted without duplicates; both
// travel through interfaces as one-dimensional variant arrays of 4-byte
// integers with bounds 0 to count - 1.

#include "ovorvane20_export.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Lists.h"

class OVORVANE20_EXPORT TOVCustomIntegerList : public TObject {
  OV_CLASS(TOVCustomIntegerList, TObject)
 public:
  TOVCustomIntegerList() = default;

  virtual int32_t Add(int32_t value);
  virtual int32_t IndexOf(int32_t value) const;

  int32_t Capacity() const { return m_list.Capacity(); }
  void SetCapacity(int32_t capacity) { m_list.SetCapacity(capacity); }
  int32_t Count() const { return m_list.Count(); }
  void SetCount(int32_t count) { m_list.SetCount(count); }
  int32_t Items(int32_t index) const { return m_list.Get(index); }
  void SetItems(int32_t index, int32_t value) { m_list.Put(index, value); }
  void Clear() { m_list.Clear(); }
  void Delete(int32_t index) { m_list.Delete(index); }
  int32_t Remove(int32_t value);

  OleVariant GetAsVariantArray() const;
  // Clears the list, then adds every element of the array (Null or Empty: none).
  void SetAsVariantArray(const OleVariant& values);

 protected:
  TListT<int32_t> m_list;
};

class OVORVANE20_EXPORT TOVIntegerList : public TOVCustomIntegerList {
  OV_CLASS(TOVIntegerList, TOVCustomIntegerList)
 public:
  void Exchange(int32_t index1, int32_t index2) { m_list.Exchange(index1, index2); }
  void Insert(int32_t index, int32_t value) { m_list.Insert(index, value); }
  void Move(int32_t curIndex, int32_t newIndex) { m_list.Move(curIndex, newIndex); }
  void Sort();
};

class OVORVANE20_EXPORT TOVSortedIntegerList : public TOVCustomIntegerList {
  OV_CLASS(TOVSortedIntegerList, TOVCustomIntegerList)
 public:
  bool Ascending() const { return m_ascending; }
  // A change of direction re-sorts the whole list.
  void SetAscending(bool ascending);

  // Inserts value where Find places it; a value already there is not added again.
  int32_t Add(int32_t value) override;
  int32_t IndexOf(int32_t value) const override;
  // Binary search: the index of value, or where it would be inserted.
  bool Find(int32_t value, int32_t& index) const;

 private:
  bool m_ascending = true;
};
