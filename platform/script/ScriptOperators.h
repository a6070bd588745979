#pragma once
// The operators of the language over variants (ScriptValues.cpp), for the
// evaluator (internal to the library).

#include <QtCore/QString>
#include <cstdint>

#include "platform/com/Variant.h"

// Integer kinds rank 2 (Integer) and 3 (Long); 5 is Double, 7 Date.
struct TNum {
  int rank;
  int64_t i = 0;
  double d = 0;
  bool IsInt() const { return rank <= 3; }
  double AsDouble() const { return IsInt() ? double(i) : d; }
};

[[noreturn]] void TypeMismatch();
TNum ToNum(const OleVariant& v);
OleVariant FromInt(int64_t value, int rank);
OleVariant FromDouble(double value, int rank);
OleVariant Arith(const QString& op, const OleVariant& a, const OleVariant& b);
// -1, 0 or 1; a number is less than any text.
int Compare(const OleVariant& a, const OleVariant& b);
// Not, And, Or, Xor, Eqv and Imp: Booleans stay Booleans, numbers work bitwise.
int32_t LogicalInt(const OleVariant& v);
OleVariant Logical(const QString& op, const OleVariant& a, const OleVariant& b);
// Is and Is Not: the same object.
bool SameObject(const OleVariant& a, const OleVariant& b);
