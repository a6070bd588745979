// The status of many planned supply orders of a demo database set as the
// Supply Plan sets it, in one batch of the client library (prepare, one value
// pair per order, one save), against editing and posting each row of a table
// dataset as a grid would; both in one applet transaction, rolled back in
// between. Prints orders per second of each and their ratio.
// Usage: bench_status_batch [small|large] [orders]   (default large 10000)
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "tests/data/DemoSession.h"

namespace {

// The next status of an order: planned, firm planned and confirmed in turn.
int32_t NextStatus(int32_t status) { return status % 3 + 1; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv, "[small|large] [orders]")) return failed;
  const int wanted = argc > 2 ? std::atoi(argv[2]) : 10000;
  const std::unique_ptr<TOVTable> table = demo.Table(QStringLiteral("BOPlannedSupplyOrder"));
  TOVTable& orders = *table;
  orders.SetRecordCacheSize(100);
  TField* status = orders.AddFieldByName(QStringLiteral("status"));
  orders.Open();
  std::vector<std::pair<int32_t, int32_t>> picked;  // record id, status
  for (orders.First(); !orders.Eof() && int(picked.size()) < wanted; orders.Next())
    if (status->AsInteger() != 4) picked.emplace_back(orders.GetRecordID(), status->AsInteger());
  const int count = int(picked.size());
  if (count == 0) {
    std::fprintf(stderr, "no planned supply orders\n");
    return 1;
  }

  QElapsedTimer timer;
  timer.start();
  const QString className = orders.TableName(), idName = QStringLiteral("id"), statusName = QStringLiteral("status");
  const OAString names[2] = {idName.utf16(), statusName.utf16()};
  const OAHandle batch = OABatchPrepare(demo.transaction->Get_Handle(), className.utf16(), names, 2);
  OAField values[2]{};
  values[0].type = OA_TYPE_RECORD_ID;
  values[1].type = OA_TYPE_ENUMERATED;
  for (const auto& [id, was] : picked) {
    values[0].value.asInt = id;
    values[1].value.asInt = NextStatus(was);
    OABatchNewObject(batch, values, 2, 1);
  }
  int32_t failed = 0;
  const int32_t saved = OABatchSaveRecords(batch, &failed);
  OAReleaseBatch(batch);
  const double batchSeconds = double(timer.nsecsElapsed()) / 1e9;
  if (saved != OA_OK || failed != 0) {
    std::fprintf(stderr, "the batch wrote %d of %d orders (status %d)\n", count - failed, count, saved);
    return 1;
  }
  // Read back: every order has its new status (the orders in table order, walked once).
  orders.Close();
  orders.Open();
  auto walk = [&](const std::function<void(int32_t was)>& atPicked) {
    size_t next = 0;
    for (orders.First(); !orders.Eof() && next < picked.size(); orders.Next())
      if (orders.GetRecordID() == picked[next].first) atPicked(picked[next++].second);
    return int(next);
  };
  int written = 0;
  walk([&](int32_t was) { written += status->AsInteger() == NextStatus(was); });
  if (written != count) {
    std::fprintf(stderr, "%d of %d orders read back with their new status\n", written, count);
    return 1;
  }
  demo.transaction->Rollback(true);

  orders.Close();
  orders.Open();
  timer.restart();
  const int posted = walk([&](int32_t was) {
    orders.Edit();
    status->SetAsInteger(NextStatus(was));
    orders.Post();
  });
  const double rowSeconds = double(timer.nsecsElapsed()) / 1e9;
  demo.transaction->Rollback(true);
  if (posted != count) {
    std::fprintf(stderr, "posted %d of %d orders\n", posted, count);
    return 1;
  }
  std::printf("%d statuses: one batch %.0f orders/s (%.3f s), row by row %.0f orders/s (%.3f s), %.1fx\n", count,
              count / batchSeconds, batchSeconds, count / rowSeconds, rowSeconds, rowSeconds / batchSeconds);
  return 0;
}
