// Confirming many open supply order change recommendations of a demo database
// as the Supply Recommendations applet does: the selection's bookmarks walked
// on a read-only cursor of 100-record blocks, each open row's id and the new
// status appended to one batch of the client library, one save; against
// editing and posting each row of a table dataset as a grid would. Both in
// one applet transaction, rolled back in between. Prints recommendations per
// second of each and their ratio.
// Usage: bench_recommendations_confirm [small|large] [recommendations]   (default large 5000)
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>
#include <vector>

#include "tests/data/DemoSession.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv, "[small|large] [recommendations]")) return failed;
  const int wanted = argc > 2 ? std::atoi(argv[2]) : 5000;
  const std::unique_ptr<TOVTable> table = demo.Table(QStringLiteral("BOSOChangeRcm"));
  TOVTable& rows = *table;
  TField* status = rows.AddFieldByName(QStringLiteral("status"));
  rows.Open();
  // The "selection": the bookmarks of the first open rows.
  std::vector<TBookmark> selected;
  for (rows.First(); !rows.Eof() && int(selected.size()) < wanted; rows.Next())
    if (status->AsInteger() == 1) selected.push_back(rows.GetBookmark());
  const int count = int(selected.size());
  if (count == 0) {
    std::fprintf(stderr, "no open change recommendations\n");
    return 1;
  }

  QElapsedTimer timer;
  timer.start();
  TOVTable worker(nullptr);
  worker.SetTransaction(rows.Transaction().get());
  worker.SetTableName(rows.TableName());
  worker.SetReadOnly(true);
  worker.SetRecordCacheSize(100);
  worker.SetAutoCommit(false);
  TField* workerStatus = worker.AddFieldByName(QStringLiteral("status"));
  worker.AddFieldByName(QStringLiteral("supplyOrderP.calculatedStatus"));
  worker.Open();
  const QString className = worker.TableName(), idName = QStringLiteral("id"), statusName = QStringLiteral("status");
  const OAString names[2] = {idName.utf16(), statusName.utf16()};
  const OAHandle batch = OABatchPrepare(demo.transaction->Get_Handle(), className.utf16(), names, 2);
  OAField values[2]{};
  values[0].type = OA_TYPE_RECORD_ID;
  values[1].type = OA_TYPE_ENUMERATED;
  for (const TBookmark& bookmark : selected) {
    worker.GotoBookmark(bookmark);
    if (workerStatus->AsInteger() != 1) continue;
    values[0].value.asInt = worker.GetRecordID();
    values[1].value.asInt = 3;
    OABatchNewObject(batch, values, 2, 1);
  }
  int32_t failed = 0;
  const int32_t saved = OABatchSaveRecords(batch, &failed);
  OAReleaseBatch(batch);
  const double batchSeconds = double(timer.nsecsElapsed()) / 1e9;
  if (saved != OA_OK || failed != 0) {
    std::fprintf(stderr, "the batch wrote %d of %d recommendations (status %d)\n", count - failed, count, saved);
    return 1;
  }
  rows.Close();
  rows.Open();
  int confirmed = 0;
  for (const TBookmark& bookmark : selected) {
    rows.GotoBookmark(bookmark);
    confirmed += status->AsInteger() == 3;
  }
  if (confirmed != count) {
    std::fprintf(stderr, "%d of %d recommendations read back confirmed\n", confirmed, count);
    return 1;
  }
  demo.transaction->Rollback(true);

  rows.Close();
  rows.Open();
  timer.restart();
  int posted = 0;
  for (const TBookmark& bookmark : selected) {
    rows.GotoBookmark(bookmark);
    if (status->AsInteger() != 1) continue;
    rows.Edit();
    status->SetAsInteger(3);
    rows.Post();
    ++posted;
  }
  const double rowSeconds = double(timer.nsecsElapsed()) / 1e9;
  demo.transaction->Rollback(true);
  if (posted != count) {
    std::fprintf(stderr, "posted %d of %d recommendations\n", posted, count);
    return 1;
  }
  std::printf("%d confirmations: one batch %.0f rows/s (%.3f s), row by row %.0f rows/s (%.3f s), %.1fx\n", count,
              count / batchSeconds, batchSeconds, count / rowSeconds, rowSeconds, rowSeconds / batchSeconds);
  return 0;
}
