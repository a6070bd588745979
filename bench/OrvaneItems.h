#pragma once
// The items the object-server benchmarks write and read: a code and an
// on-hand quantity each, read back whole or filtered and sorted.

#include <QtCore/QByteArray>
#include <cstdio>

#include "orvane/api/OrvaneAPI.h"

inline double Quantity(long i) { return double((i * 7919) % 1000); }
inline QByteArray Code(long i) { return QByteArray("I") + QByteArray::number(qlonglong(i)).rightJustified(7, '0'); }

// Creates the i-th item; the call's status.
inline int32_t CreateItem(OAHandle trn, long i, int32_t* id) {
  const QByteArray code = Code(i);
  OAFieldEx values[2] = {};
  values[0].name = "code";
  values[0].field.type = OA_TYPE_STRING;
  values[0].field.value.asString = code.constData();
  values[1].name = "onHandQty";
  values[1].field.type = OA_TYPE_DOUBLE;
  values[1].field.value.asDouble = Quantity(i);
  return OACreateObject(trn, "BOItem", values, 2, id);
}

// Reads every record of the cursor (id, code and quantity, as plain SQLite
// reads them); answers how many have a code.
inline long ReadAll(OAHandle cursor) {
  long n = 0;
  OARecordValues record{};
  double sum = 0;
  while (OAGetNextRecord(cursor, &record) == OA_OK) {
    sum += double(record.recordId) + record.values[1].value.asDouble;
    if (record.values[0].value.asString) ++n;
  }
  if (sum < 0) std::printf("%f\n", sum);  // keeps the reads
  return n;
}

inline const OAString kItemFields[] = {"code", "onHandQty"};

// Every item through a cursor of 500 records a fetch; how many were read.
inline long ReadItems(OAHandle root) {
  const OAHandle cursor = OACreateCursor(root, "BOItem", kItemFields, 2, "", 0);
  OASetFetchBuffer(cursor, 500);
  const long read = ReadAll(cursor);
  OAReleaseCursor(cursor);
  return read;
}

// The items of a quantity of 500 or more whose code ends in 5, by quantity
// descending; how many were found, -1 when the cursor could not be made.
inline long ReadFilteredItems(OAHandle root) {
  OAField half{};
  half.type = OA_TYPE_DOUBLE;
  half.value.asDouble = 500;
  OAField pattern{};
  pattern.type = OA_TYPE_STRING;
  pattern.value.asString = "5$";
  const OAHandle filter =
      OAMakeANDConditions(OAMakeNewCondition("onHandQty", ovapicoGreaterOrEqual, &half, ovapicmpaValue),
                          OAMakeNewCondition("code", ovapicoEqual, &pattern, ovapicmpaRegularExpression));
  const OAHandle sort = OAGetNewSortHandle();
  OASetFilterCondition(sort, filter);
  OAAddSortField(sort, "onHandQty", ovapisoDescending);
  const OAHandle cursor = OACreateCursor(root, "BOItem", kItemFields, 2, "", sort);
  long found = -1;
  if (cursor) {
    OASetFetchBuffer(cursor, 500);
    found = ReadAll(cursor);
    OAReleaseCursor(cursor);
  }
  OAReleaseSortHandle(sort);
  OAReleaseCondition(filter);
  return found;
}
