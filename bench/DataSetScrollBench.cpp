// Scrolls an in-memory dataset from its first record to its last through a
// data link with a 40-row window, reading the current record's value at each
// step as a data-aware control does, and prints the rows per second.
// Usage: bench_dataset_scroll [rows]   (default 1 000 000)

#include <QtCore/QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/GeneratedDataSet.h"
#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"

namespace {

// A grid's link: counts the rows its window scrolled.
class TScrollCounter : public TDataLink {
 public:
  long long scrolled = 0;

 protected:
  void DataSetScrolled(int distance) override { scrolled += distance; }
};

}  // namespace

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  if (rows < 1 || rows > 2000000000) {
    std::fprintf(stderr, "usage: %s [rows]   (1 .. 2000000000)\n", argv[0]);
    return 2;
  }
  constexpr int window = 40;
  TGeneratedDataSet dataSet{int32_t(rows)};
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  TScrollCounter grid;
  grid.SetBufferCount(window);
  grid.SetDataSource(&source);
  dataSet.Open();
  TField* field = dataSet.Fields()[0];

  QElapsedTimer timer;
  timer.start();
  long long visited = 0;
  long long sum = 0;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    sum += field->Value().ToInteger();
    ++visited;
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;

  const long long expectedScroll = rows > window ? rows - window : 0;
  if (visited != rows || grid.scrolled != expectedScroll || sum != (long long)rows * (rows - 1) / 2) {
    std::fprintf(stderr, "wrong walk: %lld rows, window scrolled %lld (expected %ld and %lld)\n", visited,
                 grid.scrolled, rows, expectedScroll);
    return 1;
  }
  std::printf("scrolled %ld rows through a %d-row window in %.3f s: %.0f rows/s\n", rows, window, seconds,
              seconds > 0 ? double(rows) / seconds : 0.0);
  return 0;
}
