// Scrolls BOOrder of a demo database from its first record to its last
// through a table dataset and a data link with a 40-row window, reading the
// current record's code at each step as a data-aware control does, and prints
// the rows per second beside the figure of the in-memory dataset for as many
// rows. Usage: bench_table_scroll [small|large]   (default large)

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>

#include "tests/data/DemoSession.h"
#include "bench/GeneratedDataSet.h"
#include "platform/vcl/DBLinks.h"

namespace {

class TScrollCounter : public TDataLink {
 public:
  long long scrolled = 0;

 protected:
  void DataSetScrolled(int distance) override { scrolled += distance; }
};

constexpr int kWindow = 40;

// Rows per second of a walk from first to last, reading field at each row.
double Scroll(TDataSet& dataSet, TField* field, long long& visited) {
  QElapsedTimer timer;
  timer.start();
  visited = 0;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    (void)field->Value();
    ++visited;
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  return seconds > 0 ? double(visited) / seconds : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  long long rows = 0;
  double perSecond = 0;
  {
    const std::unique_ptr<TOVTable> table = demo.Table(QStringLiteral("BOOrder"));
    TOVTable& orders = *table;
    orders.SetRecordCacheSize(kWindow);
    TDataSource source(nullptr);
    source.SetDataSet(&orders);
    TScrollCounter grid;
    grid.SetBufferCount(kWindow);
    grid.SetDataSource(&source);
    try {
      orders.Open();
    } catch (const Exception& e) {
      std::fprintf(stderr, "opening BOOrder: %s\n", qPrintable(e.Message()));
      return 1;
    }
    perSecond = Scroll(orders, orders.FieldByName(QStringLiteral("code")), rows);
    const long long expectedScroll = rows > kWindow ? rows - kWindow : 0;
    if (rows == 0 || rows != orders.RecordCount() || grid.scrolled != expectedScroll) {
      std::fprintf(stderr, "wrong walk: %lld rows of %d, window scrolled %lld\n", rows, orders.RecordCount(),
                   grid.scrolled);
      return 1;
    }
    grid.SetDataSource(nullptr);
  }

  TGeneratedDataSet memory{int32_t(rows)};
  TDataSource memorySource(nullptr);
  memorySource.SetDataSet(&memory);
  TScrollCounter memoryGrid;
  memoryGrid.SetBufferCount(kWindow);
  memoryGrid.SetDataSource(&memorySource);
  memory.Open();
  long long memoryRows = 0;
  const double memoryPerSecond = Scroll(memory, memory.Fields()[0], memoryRows);
  memoryGrid.SetDataSource(nullptr);

  std::printf("scrolled %lld orders through a %d-row window: %.0f rows/s (in-memory dataset: %.0f rows/s)\n", rows,
              kWindow, perSecond, memoryPerSecond);
  return 0;
}
