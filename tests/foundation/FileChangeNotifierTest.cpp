// The file change notifier on real folders: deliveries on the GUI thread,
// bursts merged, restarts only on a new directory, stops from the handler.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include "foundation/OVFileChangeNotifier_CMP.h"
#include "platform/com/Exceptions.h"

namespace {

// ASSERT_TRUE returns from this function only, so after a failed open the calling test goes on.
// The file is closed, and its data written out, when f leaves scope.
void WriteFile(const QString& path, const QByteArray& data = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Counts deliveries and remembers their thread; onGuiThread stays false after a single delivery
// elsewhere. The handler captures this, so the counter must neither move nor go away while
// deliveries can still arrive.
struct TCounter {
  int events = 0;
  bool onGuiThread = true;
  TNotifyEvent Handler() {
    return [this](TObject*) {
      ++events;
      onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    };
  }
};

}  // namespace

TEST(FileChangeNotifier, ChangesInTheTreeArriveOnTheGuiThread) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
  TOVFileChangeNotifier notifier;
  TCounter counter;
  notifier.OnFileChange = counter.Handler();
  notifier.SetDirectory(dir.path());
  EXPECT_TRUE(notifier.Active());
  WriteFile(dir.path() + QStringLiteral("/sub/deeper/a.txt"));
  // qWaitFor runs the event loop while it waits, which the queued deliveries need in order to
  // arrive.
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.events >= 1; }, 5000));
  EXPECT_TRUE(counter.onGuiThread);
  // A folder made after the start is watched too.
  const int before = counter.events;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("later")));
  // Gives the events of the new folder time to arrive before the count is taken, so that a later
  // increase can be put down to b.txt.
  QTest::qWait(200);
  const int afterMkdir = counter.events;
  EXPECT_GT(afterMkdir, before);
  WriteFile(dir.path() + QStringLiteral("/later/b.txt"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.events > afterMkdir; }, 5000));
}

TEST(FileChangeNotifier, ManyChangesGiveAFewEvents) {
  QTemporaryDir dir;
  TOVFileChangeNotifier notifier;
  TCounter counter;
  notifier.OnFileChange = counter.Handler();
  notifier.SetDirectory(dir.path());
  for (int i = 0; i < 200; ++i) WriteFile(dir.path() + QStringLiteral("/f%1.txt").arg(i));
  QTest::qWait(1500);
  // How many changes fall into one delivery depends on timing, so only bounds are checked: at
  // least one event and far fewer than 200.
  EXPECT_GE(counter.events, 1);
  EXPECT_LE(counter.events, 5);
}

TEST(FileChangeNotifier, DirectoryRestartsOnlyWhenItChanges) {
  QTemporaryDir dir, other;
  TOVFileChangeNotifier notifier;
  notifier.SetDirectory(dir.path());
  ASSERT_TRUE(notifier.Active());
  notifier.SetActive(false);
  // The same text again restarts nothing, so the notifier stays inactive.
  notifier.SetDirectory(dir.path());
  EXPECT_FALSE(notifier.Active());
  // Another directory starts monitoring although Active was false.
  notifier.SetDirectory(other.path());
  EXPECT_TRUE(notifier.Active());
  notifier.SetDirectory(QString());
  EXPECT_FALSE(notifier.Active());
  notifier.SetActive(true);  // no directory: nothing to start
  EXPECT_FALSE(notifier.Active());
}

TEST(FileChangeNotifier, AnUnwatchableDirectoryRaisesTheSystemText) {
  TOVFileChangeNotifier notifier;
  // The exception is caught by hand because its text is checked as well as its type.
  try {
    notifier.SetDirectory(QStringLiteral("/nonexistent/folder/for/the/test"));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("No such file or directory"));
  }
  EXPECT_FALSE(notifier.Active());
  EXPECT_EQ(TOVFileChangeNotifier::WinErrorAsString(ENOENT), QStringLiteral("No such file or directory"));
  EXPECT_EQ(TOVFileChangeNotifier::WinErrorAsString(987654), QStringLiteral("Unknown error"));
}

TEST(FileChangeNotifier, StoppingFromTheHandlerEndsAfterTheDelivery) {
  QTemporaryDir dir, other;
  TOVFileChangeNotifier notifier;
  int events = 0;
  // Starts as true so that the check below can pass only if the handler really ran and saw the
  // notifier inactive.
  bool activeInHandler = true;
  notifier.OnFileChange = [&](TObject*) {
    ++events;
    // Runs inside a delivery, so stopping has to return here without waiting for that same
    // delivery to finish.
    notifier.SetActive(false);
    activeInHandler = notifier.Active();
  };
  notifier.SetDirectory(dir.path());
  WriteFile(dir.path() + QStringLiteral("/a.txt"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return events == 1; }, 5000));
  EXPECT_FALSE(activeInHandler);
  EXPECT_FALSE(notifier.Active());
  WriteFile(dir.path() + QStringLiteral("/b.txt"));
  QTest::qWait(300);
  EXPECT_EQ(events, 1);

  // Moving to another folder from the handler watches that one from then on.
  int moved = 0;
  notifier.OnFileChange = [&](TObject*) {
    ++moved;
    // The test on the directory makes the move happen once; the second delivery, from the other
    // folder, is only counted.
    if (notifier.Directory() == dir.path()) notifier.SetDirectory(other.path());
  };
  // Stopping kept the directory, so activating is enough to watch it again.
  notifier.SetActive(true);
  WriteFile(dir.path() + QStringLiteral("/c.txt"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return moved == 1; }, 5000));
  EXPECT_EQ(notifier.Directory(), other.path());
  EXPECT_TRUE(notifier.Active());
  WriteFile(other.path() + QStringLiteral("/d.txt"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return moved == 2; }, 5000));
}

TEST(FileChangeNotifier, DestroyingAnActiveNotifierEndsItsThread) {
  QTemporaryDir dir;
  // Declared outside the block because the handler refers to it and must not outlive it.
  int events = 0;
  {
    TOVFileChangeNotifier notifier;
    notifier.OnFileChange = [&](TObject*) { ++events; };
    notifier.SetDirectory(dir.path());
    // A change whose delivery is queued but not yet run when the notifier goes.
    WriteFile(dir.path() + QStringLiteral("/a.txt"));
    // Sleeps without running the event loop, so the delivery stays queued; qWait would run it
    // while the notifier still exists. The wait after the block then gives any leftover delivery
    // its chance to be counted.
    QThread::msleep(200);
  }
  QTest::qWait(300);
  EXPECT_EQ(events, 0);
}
