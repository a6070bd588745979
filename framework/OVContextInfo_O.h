#pragma once
// What one applet tells another about what to show, kept as one variant array
// so that it crosses interfaces unchanged: Empty, or an array from 0 of
// entries, each an array from 0 of [key (wide string), operator (integer),
// value (any variant, Null allowed)]. The operator is the producers' and
// consumers' business; this class stores it only. The key-based operations
// skip entries whose value is Null; those ending in IncludingNull count them.
// The Get_/Set_ methods that return an HRESULT give their value in the out
// argument and turn an exception into a failure result.

#include "ovframework20_export.h"
#include "platform/com/ComTypes.h"
#include "platform/com/TObject.h"
#include "platform/com/Variant.h"

class OVFRAMEWORK20_EXPORT TOVContextInfo : public TObject {
  OV_CLASS(TOVContextInfo, TObject)
 public:
  TOVContextInfo() = default;

  void Add(const QString& key, int32_t op, const OleVariant& value);
  void Clear();
  // Removes entry index; raises for an index out of range.
  void Delete(int32_t index);

  HRESULT Get_Context(OleVariant& value) const;
  HRESULT Set_Context(const OleVariant& value);
  HRESULT Get_Count(int32_t& value) const;
  HRESULT Get_KeyCount(const QString& key, int32_t& value) const;
  HRESULT Get_KeyCountIncludingNull(const QString& key, int32_t& value) const;
  HRESULT Get_OperatorForKey(const QString& key, int32_t index, int32_t& value) const;

  QString Get_Key(int32_t index) const;
  OleVariant Get_Value(int32_t index) const;
  int32_t Get_Operator(int32_t index) const;
  OleVariant Get_ValueForKey(const QString& key, int32_t index) const;
  OleVariant Get_ValueForKeyIncludingNull(const QString& key, int32_t index) const;

  // Raise Exception "Index out of range : <index>".
  void ValidateIndex(int32_t index) const;
  void ValidateIndexForKey(const QString& key, int32_t index) const;
  void ValidateIndexForKeyIncludingNull(const QString& key, int32_t index) const;
  static bool KeyNamesMatch(const QString& key1, const QString& key2);

  int32_t Count() const;

 private:
  int32_t KeyCount(const QString& key, bool includingNull) const;
  // The index-th entry with that key, Null values counted or not; raises for a bad index.
  OleVariant EntryForKey(const QString& key, int32_t index, bool includingNull) const;
  OleVariant EntryPart(int32_t index, int32_t part) const;

  OleVariant m_context;
};
