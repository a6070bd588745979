// bench_ramtable [rows]: fills an in-memory table through AddRecordAndValues
// and sorts it through cursors, against std::sort over the same record
// pointers with a comparator on the same keys and null rule.
//
// Fields: start (DateTime, some nulls, many repeats), ResourceID (Integer,
// repeats), Qty (Float), Name (String of 20).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "grids/OVRAMCursor_CMP.h"
#include "grids/OVRAMTable_CMP.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The cursor sort's rule on one key of the record: nulls after values,
// the whole result negated when descending.
struct TKey {
  int32_t statusOffset;
  bool isDouble;
  bool descending;
  int Compare(const uint8_t* a, const uint8_t* b) const {
    const bool nullA = a[statusOffset] == ovfsNull, nullB = b[statusOffset] == ovfsNull;
    int result;
    if (nullA || nullB) {
      result = int(nullA) - int(nullB);
    } else if (isDouble) {
      double x, y;
      std::memcpy(&x, a + statusOffset + 1, 8);
      std::memcpy(&y, b + statusOffset + 1, 8);
      result = x > y ? 1 : (x < y ? -1 : 0);
    } else {
      int32_t x, y;
      std::memcpy(&x, a + statusOffset + 1, 4);
      std::memcpy(&y, b + statusOffset + 1, 4);
      result = x > y ? 1 : (x < y ? -1 : 0);
    }
    return descending ? -result : result;
  }
};

int CompareKeys(const std::vector<TKey>& keys, const uint8_t* a, const uint8_t* b) {
  for (const TKey& key : keys)
    if (const int result = key.Compare(a, b)) return result;
  return 0;
}

struct TResult {
  double cursorMs;
  double stdMs;
};

// Best of a few runs of each, from the table order every time.
TResult TimeSorts(TOVRAMTable& table, const QString& sortFields, const std::vector<TKey>& keys, bool& ordered) {
  constexpr int kRuns = 3;
  TResult best{1e300, 1e300};
  const TOVList& records = table.RecordList();
  for (int run = 0; run < kRuns; ++run) {
    TOVRAMCursor* cursor = table.OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoAscending));
    Clock::time_point start = Clock::now();
    cursor->SetSortedField(sortFields);
    best.cursorMs = std::min(best.cursorMs, MsSince(start));
    const TOVList& sorted = cursor->ActiveRecordList();
    for (int i = 1; i < sorted.Count(); ++i)
      if (CompareKeys(keys, static_cast<const uint8_t*>(sorted.Get(i - 1)), static_cast<const uint8_t*>(sorted.Get(i))) > 0)
        ordered = false;
    table.CloseCursor(cursor);

    std::vector<const uint8_t*> pointers(static_cast<size_t>(records.Count()));
    for (int i = 0; i < records.Count(); ++i) pointers[size_t(i)] = static_cast<const uint8_t*>(records.Get(i));
    start = Clock::now();
    std::sort(pointers.begin(), pointers.end(),
              [&keys](const uint8_t* a, const uint8_t* b) { return CompareKeys(keys, a, b) < 0; });
    best.stdMs = std::min(best.stdMs, MsSince(start));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  if (rows <= 0) {
    std::fprintf(stderr, "usage: bench_ramtable [rows]\n");
    return 2;
  }

  TOVRAMTable table(nullptr);
  const struct {
    const char* name;
    TOVRAMFieldType type;
  } fields[] = {{"start", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Qty", ovrftFloat}, {"Name", ovrftString}};
  for (const auto& field : fields) {
    TOVRAMFieldDef* def = table.FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field.name));
    def->SetDataType(field.type);
  }
  table.FieldDefs()->Items(3)->SetByteSize(20);

  TOVRecordStruct* values = table.NewRecordStruct();
  TOVRecordStructField** entries = values->FieldArrayPtr;
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  Clock::time_point start = Clock::now();
  for (int i = 0; i < rows; ++i) {
    // Hours over one year: each start repeats about rows / 8760 times.
    const double day = 45000.0 + double(next() % 8760) / 24.0;
    const int32_t resource = int32_t(next() % 500);
    const double qty = double(next() % 100000) / 10.0;
    entries[0]->IsNull = i % 97 == 0 ? 1 : 0;
    std::memcpy(entries[0]->Value, &day, 8);
    entries[1]->IsNull = 0;
    std::memcpy(entries[1]->Value, &resource, 4);
    entries[2]->IsNull = 0;
    std::memcpy(entries[2]->Value, &qty, 8);
    entries[3]->IsNull = 0;
    std::snprintf(entries[3]->StringBuffer, 20, "item %d", i);
    table.AddRecordAndValues(*values, -1, true);
  }
  const double fillMs = MsSince(start);
  TOVRAMTable::DisposeRecordStruct(values);
  std::printf("fill: %d rows in %.1f ms (%.0f rows/s)\n", rows, fillMs, rows / (fillMs / 1000.0));

  const int32_t startStatus = table.FieldDefs()->Items(0)->StatusOffset();
  const int32_t resourceStatus = table.FieldDefs()->Items(1)->StatusOffset();
  const struct {
    const char* sortFields;
    std::vector<TKey> keys;
  } sorts[] = {
      {"start", {{startStatus, true, false}}},
      {"start.A;ResourceID.D", {{startStatus, true, false}, {resourceStatus, false, true}}},
  };
  bool ordered = true;
  for (const auto& sort : sorts) {
    const TResult result = TimeSorts(table, QString::fromLatin1(sort.sortFields), sort.keys, ordered);
    std::printf("sort \"%s\": cursor %.1f ms, std::sort %.1f ms, %.2f x std::sort\n", sort.sortFields,
                result.cursorMs, result.stdMs, result.cursorMs / result.stdMs);
  }
  if (!ordered) {
    std::fprintf(stderr, "a cursor sort left records out of order\n");
    return 1;
  }
  return 0;
}
