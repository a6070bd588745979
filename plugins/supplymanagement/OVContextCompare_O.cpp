// TOVContextCompare, a shared library of its own.
//
// - `TOVContextCompare` is the shared library `OVContextCompare` of its own, so the applets of other plug-ins link
//   the one unit. `Context` is a `TOVContextInfo`, `Keys` a string list; values compare as texts without regard to
//   case.

#include "plugins/supplymanagement/OVContextCompare_O.h"

#include "platform/com/Exceptions.h"

namespace {

// The value of a variant as text: empty for Null.
QString TextOf(const OleVariant& value) { return value.IsNull() ? QString() : value.ToString(); }

}  // namespace

bool TOVContextCompare::IsSameContext(IOVMasterData* master) {
  for (const QString& key : Keys) {
    int32_t masterCount = 0;
    OleCheck(master->Get_KeyCount(key, masterCount));
    int32_t storedCount = 0;
    OleCheck(Context.Get_KeyCount(key, storedCount));
    if (masterCount != storedCount) return false;
    QStringList stored;
    for (int32_t i = 0; i < storedCount; ++i) stored << TextOf(Context.Get_ValueForKey(key, i));
    for (int32_t i = 0; i < masterCount; ++i) {
      OleVariant value;
      OleCheck(master->Get_ValueForKey(key, i, value));
      if (!stored.contains(TextOf(value), Qt::CaseInsensitive)) return false;
    }
  }
  return true;
}

void TOVContextCompare::StoreContext(IOVMasterData* master) {
  Context.Clear();
  int32_t count = 0;
  OleCheck(master->Get_Count(count));
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    int32_t op = 0;
    OleVariant value;
    OleCheck(master->Get_Key(i, key));
    OleCheck(master->Get_Operator(i, op));
    OleCheck(master->Get_Value(i, value));
    Context.Add(key, op, value);
  }
}
