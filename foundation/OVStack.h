#pragma once
// A list of untyped pointers taken from either end.

#include "ovorvane20_export.h"
#include "platform/vcl/Lists.h"

class OVORVANE20_EXPORT TOVStack : public TObject {
  OV_CLASS(TOVStack, TObject)
 public:
  int32_t Push(void* item);
  // nullptr when empty. Taking an item also drops every empty entry.
  void* PopLast();
  void* PopFirst();
  int32_t Count() const { return m_list.Count(); }

 private:
  void* Take(int32_t index);
  TList m_list;
};
