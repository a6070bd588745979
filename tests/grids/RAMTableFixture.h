#pragma once
// Tables built from (name, type, size) lists and records added from one
// variant per field (Null for a null field).

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grids/OVRAMCursor_CMP.h"
#include "grids/OVRAMTable_CMP.h"

struct TFieldSpec {
  const char* name;
  TOVRAMFieldType type;
  int32_t stringSize = 0;
};

inline std::unique_ptr<TOVRAMTable> MakeTable(const std::vector<TFieldSpec>& fields, const char* name = "Table1") {
  auto table = std::make_unique<TOVRAMTable>(nullptr);
  table->SetName(QString::fromLatin1(name));
  for (const TFieldSpec& spec : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(spec.name));
    def->SetDataType(spec.type);
    if (spec.type == ovrftString) def->SetByteSize(spec.stringSize);
  }
  return table;
}

// A record structure freed with its scope.
struct TRecordStructHolder {
  explicit TRecordStructHolder(const TOVRAMTable& table) : data(table.NewRecordStruct()), table(table) {}
  ~TRecordStructHolder() { TOVRAMTable::DisposeRecordStruct(data); }
  TRecordStructHolder(const TRecordStructHolder&) = delete;
  TRecordStructHolder& operator=(const TRecordStructHolder&) = delete;

  void Set(int i, const OleVariant& value) {
    TOVRecordStructField* entry = data->FieldArrayPtr[i];
    entry->IsNull = value.IsNull() ? 1 : 0;
    if (value.IsNull()) return;
    const auto put = [entry](auto v) { std::memcpy(entry->Value, &v, sizeof v); };
    switch (entry->FieldType) {
      case ovrftBoolean: entry->Value[0] = value.ToBool() ? 1 : 0; break;
      case ovrftCurrency:
      case ovrftFloat:
      case ovrftDateTime: put(value.ToDouble()); break;
      case ovrftDuration:
      case ovrftInteger: put(value.ToInteger()); break;
      case ovrftSmallint: put(int16_t(value.ToInteger())); break;
      case ovrftWord: put(uint16_t(value.ToInteger())); break;
      case ovrftString:
        TOVRAMTable::StringToValue(value.ToString(), entry->StringBuffer, table.FieldDefs()->Items(i)->ByteSize());
        break;
    }
  }
  void SetAll(const std::vector<OleVariant>& values) {
    for (size_t i = 0; i < values.size(); ++i) Set(int(i), values[i]);
  }

  TOVRecordStruct* data;
  const TOVRAMTable& table;
};

inline int32_t AddValues(TOVRAMTable& table, const std::vector<OleVariant>& values) {
  TRecordStructHolder s(table);
  s.SetAll(values);
  return table.AddRecordAndValues(*s.data, -1, true);
}

// A field of a stored record as a variant (Null for a null field).
inline OleVariant ValueOf(const TOVRAMTable& table, const void* record, int fieldNb) {
  const TOVRAMFieldDef* def = table.FieldDefs()->Items(fieldNb);
  if (TOVRAMTable::InternalGetFieldStatus(def, record) == ovrfsNull) return OleVariant::Null();
  const auto* value = static_cast<const uint8_t*>(record) + def->ValueOffset();
  const auto get = [value](auto v) {
    std::memcpy(&v, value, sizeof v);
    return v;
  };
  switch (def->DataType()) {
    case ovrftBoolean: return OleVariant(value[0] != 0);
    case ovrftCurrency:
    case ovrftFloat:
    case ovrftDateTime: return OleVariant(get(double()));
    case ovrftDuration:
    case ovrftInteger: return OleVariant(get(int32_t()));
    case ovrftSmallint: return OleVariant(get(int16_t()));
    case ovrftWord: return OleVariant(get(uint16_t()));
    case ovrftString: return OleVariant(TOVRAMTable::ValueToString(value, def->ByteSize()));
  }
  return OleVariant();
}

// The ids of a list in order.
inline std::vector<int32_t> IdsOf(const TOVList& list) {
  std::vector<int32_t> ids;
  for (int i = 0; i < list.Count(); ++i) ids.push_back(TOVRAMTable::InternalGetRecordID(list.Get(i)));
  return ids;
}

// The message of the exception an action raises.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message().toStdString();
  }
  return "(no error)";
}
