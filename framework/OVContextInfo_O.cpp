// Context info.
//
// - `TOVContextInfo` (`OVContextInfo_O`): one variant array of [key, operator, value] entries; `Delete` removes
//   one.

#include "framework/OVContextInfo_O.h"

#include "platform/com/Exceptions.h"

namespace {

// Positions inside one entry array. Add builds entries in this same order, and whole arrays are
// handed in and out through Get_Context and Set_Context, so both sides depend on it.
enum { KeyPart, OperatorPart, ValuePart };

[[noreturn]] void RaiseIndexOutOfRange(int32_t index) {
  throw Exception(QStringLiteral("Index out of range : ") + QString::number(index));
}

// A Null key reads as an empty string, so such an entry matches a lookup for an empty key.
QString KeyText(const OleVariant& entry) {
  const OleVariant key = entry.GetElement(KeyPart);
  return key.IsNull() ? QString() : key.ToString();
}

void CheckRange(int32_t index, int32_t count) {
  if (index < 0 || index >= count) RaiseIndexOutOfRange(index);
}

// An error-code method: the value through the out argument, an exception as a failure result.
template <class F>
HRESULT AsResult(F&& body) {
  // Nothing thrown by body gets past this point. The exception text is dropped, and an out
  // argument that body had not yet assigned keeps its former value.
  try {
    body();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace

// The high bound is inclusive: 2 means three entries. Anything that is not an array, such as
// Empty, counts as 0.
int32_t TOVContextInfo::Count() const { return m_context.IsArray() ? m_context.ArrayHighBound() + 1 : 0; }

void TOVContextInfo::Add(const QString& key, int32_t op, const OleVariant& value) {
  const OleVariant entry = VarArrayOf({OleVariant(key), OleVariant(op), value});
  // Both branches leave exactly one free slot at the high bound, which is where the new entry
  // goes.
  if (!m_context.IsArray()) {
    m_context = VarArrayCreate({0, 0}, varVariant);
  } else {
    m_context.ArrayRedim(m_context.ArrayHighBound() + 1);
  }
  m_context.PutElement(m_context.ArrayHighBound(), entry);
}

void TOVContextInfo::Clear() { m_context = OleVariant(); }

void TOVContextInfo::Delete(int32_t index) {
  ValidateIndex(index);
  const int32_t count = Count();
  // The last entry going returns the context to Empty, the state in which Add creates a new array.
  if (count == 1) {
    Clear();
    return;
  }
  // Deleting index 1 of 4 moves entries 2 and 3 down to 1 and 2, then the new high bound 4 - 2 = 2
  // cuts off the duplicate at the end.
  for (int32_t i = index; i < count - 1; ++i) m_context.PutElement(i, m_context.GetElement(i + 1));
  m_context.ArrayRedim(count - 2);
}

HRESULT TOVContextInfo::Get_Context(OleVariant& value) const {
  return AsResult([&] { value = m_context; });
}

HRESULT TOVContextInfo::Set_Context(const OleVariant& value) {
  return AsResult([&] { m_context = value; });  // copy on write: a copy of the caller's array
}

HRESULT TOVContextInfo::Get_Count(int32_t& value) const {
  return AsResult([&] { value = Count(); });
}

HRESULT TOVContextInfo::Get_KeyCount(const QString& key, int32_t& value) const {
  return AsResult([&] { value = KeyCount(key, false); });
}

HRESULT TOVContextInfo::Get_KeyCountIncludingNull(const QString& key, int32_t& value) const {
  return AsResult([&] { value = KeyCount(key, true); });
}

HRESULT TOVContextInfo::Get_OperatorForKey(const QString& key, int32_t index, int32_t& value) const {
  return AsResult([&] {
    // The index counts only matching entries with a non-Null value; a bad one raises here and
    // comes out as E_FAIL.
    const OleVariant op = EntryForKey(key, index, false).GetElement(OperatorPart);
    value = op.IsNull() ? 0 : op.ToInteger();
  });
}

OleVariant TOVContextInfo::EntryPart(int32_t index, int32_t part) const {
  ValidateIndex(index);
  return m_context.GetElement(index).GetElement(part);
}

QString TOVContextInfo::Get_Key(int32_t index) const {
  ValidateIndex(index);
  return KeyText(m_context.GetElement(index));
}

OleVariant TOVContextInfo::Get_Value(int32_t index) const { return EntryPart(index, ValuePart); }

int32_t TOVContextInfo::Get_Operator(int32_t index) const {
  const OleVariant op = EntryPart(index, OperatorPart);
  return op.IsNull() ? 0 : op.ToInteger();
}

OleVariant TOVContextInfo::Get_ValueForKey(const QString& key, int32_t index) const {
  return EntryForKey(key, index, false).GetElement(ValuePart);
}

OleVariant TOVContextInfo::Get_ValueForKeyIncludingNull(const QString& key, int32_t index) const {
  return EntryForKey(key, index, true).GetElement(ValuePart);
}

void TOVContextInfo::ValidateIndex(int32_t index) const { CheckRange(index, Count()); }

void TOVContextInfo::ValidateIndexForKey(const QString& key, int32_t index) const {
  CheckRange(index, KeyCount(key, false));
}

void TOVContextInfo::ValidateIndexForKeyIncludingNull(const QString& key, int32_t index) const {
  CheckRange(index, KeyCount(key, true));
}

// Ignores case for a to z only: "abc" matches "ABC", while "é" and "É" differ.
bool TOVContextInfo::KeyNamesMatch(const QString& key1, const QString& key2) {
  if (key1.size() != key2.size()) return false;
  for (qsizetype i = 0; i < key1.size(); ++i) {
    char16_t a = key1[i].unicode(), b = key2[i].unicode();
    if (a >= u'a' && a <= u'z') a -= 32;
    if (b >= u'a' && b <= u'z') b -= 32;
    if (a != b) return false;
  }
  return true;
}

int32_t TOVContextInfo::KeyCount(const QString& key, bool includingNull) const {
  int32_t result = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const OleVariant entry = m_context.GetElement(i);
    // This condition must stay the same as the one in EntryForKey, which relies on the count made
    // here.
    if (KeyNamesMatch(KeyText(entry), key) &&
        (includingNull || !entry.GetElement(ValuePart).IsNull()))
      ++result;
  }
  return result;
}

OleVariant TOVContextInfo::EntryForKey(const QString& key, int32_t index, bool includingNull) const {
  // The loop below has no upper bound; this check guarantees that it finds its entry.
  CheckRange(index, KeyCount(key, includingNull));
  int32_t seen = -1;
  for (int32_t i = 0;; ++i) {
    const OleVariant entry = m_context.GetElement(i);
    // The increment stands last so that only matches are counted. With A=1, A=Null, B=2, A=3,
    // index 1 for A gives the entry at position 3, or the one at position 1 when Null values are
    // included.
    if (KeyNamesMatch(KeyText(entry), key) &&
        (includingNull || !entry.GetElement(ValuePart).IsNull()) && ++seen == index)
      return entry;
  }
}
