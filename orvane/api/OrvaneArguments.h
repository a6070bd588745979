#pragma once
// Service arguments as OAStartService takes them, one scalar each.

#include <cstdint>

#include "orvane/api/OrvaneAPI.h"

namespace orvane::args {

// No value of the type (type 13 leaves an optional argument out).
inline OAArgumentValue Null(int32_t type = OA_TYPE_NULL) {
  OAArgumentValue v{};
  v.value.type = type;
  v.elementType = type;
  return v;
}
inline OAArgumentValue Id(int32_t id) {
  OAArgumentValue v = Null(OA_TYPE_RECORD_ID);
  v.value.value.asInt = id;
  return v;
}
inline OAArgumentValue Int(int32_t value) {
  OAArgumentValue v = Null(OA_TYPE_INTEGER);
  v.value.value.asInt = value;
  return v;
}
inline OAArgumentValue Bool(bool value) {
  OAArgumentValue v = Null(OA_TYPE_BOOLEAN);
  v.value.value.asInt = value ? 1 : 0;
  return v;
}
inline OAArgumentValue Real(double value) {
  OAArgumentValue v = Null(OA_TYPE_DOUBLE);
  v.value.value.asDouble = value;
  return v;
}
inline OAArgumentValue At(int64_t seconds) {
  OAArgumentValue v = Null(OA_TYPE_DATE_TIME);
  v.value.value.asInt64 = seconds;
  return v;
}
inline OAArgumentValue Text(const char* text) {
  OAArgumentValue v = Null(OA_TYPE_STRING);
  v.value.value.asString = text;
  return v;
}

}  // namespace orvane::args
