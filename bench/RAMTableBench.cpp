// bench_ramtable [rows [bucket]]: fills an in-memory table through AddRecordAndValues
// and sorts it through cursors and through a memory dataset's SortedField,
// against std::sort over the same record pointers with a comparator on the
// same keys and null rule; then buckets another table of as many rows over
// two years and ten resources by week in a bucketer dataset (with "bucket",
// that alone).
//
// Fields: start (DateTime, some nulls, many repeats), ResourceID (Integer,
// repeats), Qty (Float), Name (String of 20).
//
// Each figure is printed beside its baseline from the same run: a sort
// beside std::sort of the record pointers and std::sort of the same keys
// (one or two) in a plain array, the bucketing beside a hash map over a plain array of the
// same rows. Targets at 1 000 000 rows in a Release build: a one- or
// two-key sort at most 2 x the plain array, the bucketing at most 2 x the hash map.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMCursor_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "tests/grids/RAMTableFixture.h"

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
    const bool nullA = a[statusOffset] == ovrfsNull, nullB = b[statusOffset] == ovrfsNull;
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
  double plainMs;
};

bool InOrder(const TOVList& sorted, const std::vector<TKey>& keys) {
  for (int i = 1; i < sorted.Count(); ++i) {
    const auto* previous = static_cast<const uint8_t*>(sorted.Get(i - 1));
    if (CompareKeys(keys, previous, static_cast<const uint8_t*>(sorted.Get(i))) > 0) return false;
  }
  return true;
}

// Best of a few runs of each, from the table order every time: the sort
// through a cursor, or through a memory dataset's SortedField.
TResult TimeSorts(TOVRAMTable& table, const QString& sortFields, const std::vector<TKey>& keys, bool throughDataSet,
                  bool& ordered) {
  constexpr int kRuns = 3;
  TResult best{1e300, 1e300, 1e300};
  const TOVList& records = table.RecordList();
  for (int run = 0; run < kRuns; ++run) {
    if (throughDataSet) {
      TOVMemoryDataset dataSet(nullptr);
      dataSet.SetRAMTable(&table);
      dataSet.Open();
      const Clock::time_point start = Clock::now();
      dataSet.SetSortedField(sortFields);
      best.cursorMs = std::min(best.cursorMs, MsSince(start));
      ordered = ordered && InOrder(dataSet.Cursor()->ActiveRecordList(), keys);
    } else {
      TOVRAMCursor* cursor = table.OpenCursor(TOVRAMCursorDesc(nullptr, -1, ovrcoAscending));
      const Clock::time_point start = Clock::now();
      cursor->SetSortedField(sortFields);
      best.cursorMs = std::min(best.cursorMs, MsSince(start));
      ordered = ordered && InOrder(cursor->ActiveRecordList(), keys);
      table.CloseCursor(cursor);
    }

    std::vector<const uint8_t*> pointers(static_cast<size_t>(records.Count()));
    for (int i = 0; i < records.Count(); ++i) pointers[size_t(i)] = static_cast<const uint8_t*>(records.Get(i));
    const Clock::time_point start = Clock::now();
    std::sort(pointers.begin(), pointers.end(),
              [&keys](const uint8_t* a, const uint8_t* b) { return CompareKeys(keys, a, b) < 0; });
    best.stdMs = std::min(best.stdMs, MsSince(start));

    // The keys alone in a plain array (nulls last, a descending key negated),
    // sorted on as many keys as the cursor's.
    struct TPlainKeys {
      double first, second;
    };
    const auto keyValue = [](const TKey& key, const uint8_t* record) {
      double value;
      if (record[key.statusOffset] == ovrfsNull) return std::numeric_limits<double>::infinity();
      if (key.isDouble) {
        std::memcpy(&value, record + key.statusOffset + 1, 8);
      } else {
        int32_t whole;
        std::memcpy(&whole, record + key.statusOffset + 1, 4);
        value = whole;
      }
      return key.descending ? -value : value;
    };
    if (keys.size() == 1) {
      std::vector<double> plain(pointers.size());
      for (size_t i = 0; i < pointers.size(); ++i)
        plain[i] = keyValue(keys.front(), static_cast<const uint8_t*>(records.Get(int(i))));
      const Clock::time_point plainStart = Clock::now();
      std::sort(plain.begin(), plain.end());
      best.plainMs = std::min(best.plainMs, MsSince(plainStart));
    } else {
      std::vector<TPlainKeys> plain(pointers.size());
      for (size_t i = 0; i < pointers.size(); ++i) {
        const auto* record = static_cast<const uint8_t*>(records.Get(int(i)));
        plain[i] = {keyValue(keys[0], record), keyValue(keys[1], record)};
      }
      const Clock::time_point plainStart = Clock::now();
      std::sort(plain.begin(), plain.end(), [](const TPlainKeys& a, const TPlainKeys& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
      });
      best.plainMs = std::min(best.plainMs, MsSince(plainStart));
    }
  }
  return best;
}

struct TDatedRow {
  double day;
  int32_t resource;
  double qty;
  double load;
};

// The same buckets from the same rows in a plain array: a hash map on week
// and resource.
double HashMapByWeek(const std::vector<TDatedRow>& rows, size_t& bucketCount) {
  struct TTotals {
    double qty = 0, load = 0;
    int count = 0;
  };
  const Clock::time_point start = Clock::now();
  std::unordered_map<int64_t, TTotals> buckets;
  for (const TDatedRow& row : rows) {
    const auto week = int64_t(std::floor((row.day - 1.0) / 7.0));  // day 1 of the calendar was a Sunday
    TTotals& totals = buckets[week * 16 + row.resource];
    totals.qty += row.qty;
    totals.load += row.load;
    ++totals.count;
  }
  for (auto& [key, totals] : buckets) totals.load /= totals.count;
  bucketCount = buckets.size();
  return MsSince(start);
}

// Rows over two years and ten resources, bucketed by week: start and
// ResourceID as keys, Qty cumulated and Load averaged. Whether the buckets
// hold every row.
bool BucketByWeek(int rowCount) {
  std::vector<TDatedRow> rows(static_cast<size_t>(rowCount));
  uint32_t seed = 54321;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (TDatedRow& row : rows) {
    row.day = 45000.0 + double(next() % (730 * 24)) / 24.0;
    row.resource = int32_t(next() % 10);
    row.qty = 1.0;
    row.load = double(next() % 1000) / 10.0;
  }

  const auto table = MakeTable({{"start", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Qty", ovrftFloat},
                                {"Load", ovrftFloat}});
  TOVRecordStruct* values = table->NewRecordStruct();
  TOVRecordStructField** entries = values->FieldArrayPtr;
  for (const TDatedRow& row : rows) {
    for (int f = 0; f < 4; ++f) entries[f]->IsNull = 0;
    std::memcpy(entries[0]->Value, &row.day, 8);
    std::memcpy(entries[1]->Value, &row.resource, 4);
    std::memcpy(entries[2]->Value, &row.qty, 8);
    std::memcpy(entries[3]->Value, &row.load, 8);
    table->AddRecordAndValues(*values, -1, true);
  }
  TOVRAMTable::DisposeRecordStruct(values);

  TOVMemoryDatasetBucketer buckets(nullptr);
  buckets.SetRAMTable(table.get());
  buckets.SetBucketedField(QStringLiteral("start;ResourceID"));
  buckets.SetGroupMode(ovgrOneWeek);
  buckets.BucketFieldDefs()->Add(QStringLiteral("Qty"), ovbtCumulate);
  buckets.BucketFieldDefs()->Add(QStringLiteral("Load"), ovbtAverage);
  const Clock::time_point start = Clock::now();
  buckets.Open();
  const double ms = MsSince(start);
  double hashMs = 1e300;
  size_t hashBuckets = 0;
  for (int run = 0; run < 3; ++run) hashMs = std::min(hashMs, HashMapByWeek(rows, hashBuckets));
  std::printf("bucket by week: %.1f ms (%d rows into %d buckets); a hash map over a plain array %.1f ms (%zu buckets, "
              "%.2f x)\n",
              ms, rowCount, buckets.RecordCount(), hashMs, hashBuckets, ms / hashMs);
  double total = 0;
  for (buckets.First(); !buckets.Eof(); buckets.Next()) total += buckets.FieldByName(QStringLiteral("Qty"))->AsFloat();
  return total == double(rowCount);
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const bool bucketOnly = argc > 2 && std::strcmp(argv[2], "bucket") == 0;
  if (rows <= 0 || (argc > 2 && !bucketOnly)) {
    std::fprintf(stderr, "usage: bench_ramtable [rows [bucket]]\n");
    return 2;
  }
  if (bucketOnly) return BucketByWeek(rows) ? 0 : 1;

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
  for (const bool throughDataSet : {false, true}) {
    for (const auto& sort : sorts) {
      const TResult result = TimeSorts(table, QString::fromLatin1(sort.sortFields), sort.keys, throughDataSet, ordered);
      std::printf(
          "sort \"%s\": %s %.1f ms; std::sort of the records %.1f ms (%.2f x); std::sort of the keys in a "
          "plain array %.1f ms (%.2f x)\n",
          sort.sortFields, throughDataSet ? "memory dataset" : "cursor", result.cursorMs, result.stdMs,
          result.cursorMs / result.stdMs, result.plainMs, result.cursorMs / result.plainMs);
    }
  }
  if (!ordered) {
    std::fprintf(stderr, "a sort left records out of order\n");
    return 1;
  }
  if (!BucketByWeek(rows)) {
    std::fprintf(stderr, "the buckets do not hold every row\n");
    return 1;
  }
  return 0;
}
