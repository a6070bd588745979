// The trace service: the level table, nesting, the daily file, other
// threads and a log folder that cannot be made. The clock and the program
// folder are the test's.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <thread>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "services/trace/OVTraceService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// Replaces what the trace service takes from its surroundings (time, program folder, event
// logger), so that file names and line times are predictable.
class TTestTraceService : public TOVTraceService {
  OV_CLASS(TTestTraceService, TOVTraceService)
 public:
  // Stands still until a test moves it. This start gives the file name 20240307_091502.log and the
  // line time 9:15:02 AM.
  TDateTime Clock = EncodeDate(2024, 3, 7) + EncodeTime(9, 15, 2, 0);
  QString Folder;
  bool EventLogMissing = false;

 protected:
  TDateTime Now() const override { return Clock; }
  QString ProgramFolder() const override { return Folder; }
  ComPtr<IUnknown> CreateEventLogService() override {
    // An empty pointer stands for a logger that cannot be created; ServiceInit then throws.
    if (EventLogMissing) return {};
    return ComPtr<IUnknown>(static_cast<TAutoObject*>(new TOVService)->GetUnknown());
  }
};

// A file that cannot be opened gives an empty list, the same as an empty file. The newline at the
// end of the last line would leave an empty entry, so "a\nb\n" is cut back to two lines.
QStringList LinesOf(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}
}  // namespace

class TraceServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    ASSERT_TRUE(folder.isValid());
    preferences = new TPreferencesDouble;
    // "6" switches tracing on and "5" holds the level; "h" lets all five types through, so tests
    // that set nothing else see each line they trace.
    preferences->Values[QStringLiteral("6")] = QStringLiteral("1");
    preferences->Values[QStringLiteral("5")] = QStringLiteral("h");
    broadcast = new TBroadcastDouble;
    // In place before Init(service), so that the service can reach both doubles from its
    // initialisation on.
    Manager->Extras = {ComPtr<IUnknown>(static_cast<IOVPreferencesService*>(preferences.get())),
                       ComPtr<IUnknown>(static_cast<IOVBroadcastService*>(broadcast.get()))};
    service = new TTestTraceService;
    service->Folder = folder.path();
    // Takes a reference before Init, so the object survives whatever references Init takes and
    // drops.
    held = service;
    Init(service);
  }
  QStringList Lines() { return LinesOf(service->LogFileName()); }
  // The text after the time's "): ".
  QStringList Texts() {
    QStringList texts;
    // "(9:15:02 AM):      Enter" has "): " at index 11, so the text starts at 14 and keeps its
    // five blanks of indent.
    for (const QString& line : Lines()) texts << line.mid(line.indexOf(QStringLiteral("): ")) + 3);
    return texts;
  }

  QTemporaryDir folder;
  ComPtr<TPreferencesDouble> preferences;
  ComPtr<TBroadcastDouble> broadcast;
  TTestTraceService* service = nullptr;
  ComPtr<IOVTraceService> held;
};

TEST_F(TraceServiceTest, TheLevelDecidesWhichTypesAreWritten) {
  struct Case {
    const char* enable;
    const char* level;
    QStringList written;
  };
  // Types 4 and 5 carry no mark; five blanks take its place, as wide as "<E>: ".
  const QStringList marked = {"<FE>: t1", "<E>: t2", "<W>: t3", "     t4", "     t5"};
  const Case cases[] = {
      {"1", "n", {marked[0], marked[1], marked[2], marked[4]}},
      {"1", "h", marked},
      {"1", "H", {marked[0], marked[1], marked[4]}},  // letter case matters
      {"1", "l", {marked[0], marked[1], marked[4]}},
  };
  int n = 0;
  for (const Case& c : cases) {
    preferences->Values[QStringLiteral("6")] = QLatin1String(c.enable);
    preferences->Values[QStringLiteral("5")] = QLatin1String(c.level);
    service->UserPreferencesChange();
    // TDateTime counts days, so adding 1 moves to the next date. Texts() reads the current file
    // alone and thus sees just this case's lines.
    service->Clock += 1;  // a new file for each case
    for (int type = 1; type <= 5; ++type) held->Trace(type, QStringLiteral("t%1").arg(type));
    EXPECT_EQ(Texts(), c.written) << "case " << n << " level " << c.level;
    ++n;
  }
  // The clock is not moved after this, so a line written despite the "0" would land in this same
  // file and break the comparison.
  const QStringList before = Lines();
  preferences->Values[QStringLiteral("6")] = QStringLiteral("0");
  service->UserPreferencesChange();
  for (int type = 1; type <= 5; ++type) held->Trace(type, QStringLiteral("off"));
  EXPECT_EQ(Lines(), before);
}

// A "+" line is written at the current depth and deepens what follows; a "-" line steps back
// first, so Enter and Exit align. At depth 1 "text" and "Fatal in" both start after seven
// characters, since the longer mark "<FE>: " uses up one blank.
TEST_F(TraceServiceTest, PlusAndMinusMoveTheDepthWithinZeroToTwenty) {
  held->Trace(4, QStringLiteral("+Enter"));
  held->Trace(4, QStringLiteral("text"));
  held->Trace(4, QStringLiteral("-Exit"));
  held->Trace(4, QStringLiteral("-Again"));  // stays at depth 0
  held->Trace(1, QStringLiteral("+Fatal"));
  held->Trace(1, QStringLiteral("Fatal in"));
  // A sign without text still steps back, from 1 to 0, and writes a line of blanks.
  held->Trace(4, QStringLiteral("-"));
  EXPECT_EQ(Texts(), QStringList({"     Enter", "       text", "     Exit", "     Again", "<FE>: Fatal",
                                  "<FE>:  Fatal in", "     "}));
  EXPECT_EQ(Lines().value(0), QStringLiteral("(9:15:02 AM):      Enter"));
  // Starts from depth 0, so 21 steps would reach 21 without the limit.
  for (int i = 0; i < 21; ++i) held->Trace(4, QStringLiteral("+in"));
  EXPECT_EQ(service->Nesting(), 20);
  // The broadcast carries the step and the text without its sign.
  ASSERT_FALSE(broadcast->Sent.empty());
  const OleVariant first = broadcast->Sent.front().second;
  EXPECT_EQ(broadcast->Sent.front().first, QStringLiteral("{BF407151-EE1C-11D2-8FD8-0008C70A56B5}"));
  // The clock has not moved since the first line, so its present value is still the time that was
  // sent.
  EXPECT_DOUBLE_EQ(first.GetElement(0).ToDate(), service->Clock);
  EXPECT_EQ(first.GetElement(1).ToInteger(), 4);
  EXPECT_EQ(first.GetElement(2).ToInteger(), 1);
  EXPECT_EQ(first.GetElement(3).ToString(), QStringLiteral("Enter"));
}

TEST_F(TraceServiceTest, TheFileIsNamedAfterItsFirstLineAndANewDayStartsANewOne) {
  held->Trace(5, QStringLiteral("first"));
  EXPECT_EQ(service->LogFileName(), QDir(folder.path()).filePath(QStringLiteral("Logs/20240307_091502.log")));
  service->Clock = EncodeDate(2024, 3, 7) + EncodeTime(23, 59, 59, 0);
  held->Trace(5, QStringLiteral("same day"));
  // Kept because LogFileName() moves on to the new file once the next day's line is written.
  const QString firstFile = service->LogFileName();
  service->Clock = EncodeDate(2024, 3, 8) + EncodeTime(0, 0, 7, 0);
  held->Trace(5, QStringLiteral("Ünïcode after midnight"));
  // The name takes its time from the line that opened the file, here seven seconds past midnight.
  EXPECT_EQ(service->LogFileName(), QDir(folder.path()).filePath(QStringLiteral("Logs/20240308_000007.log")));
  EXPECT_EQ(LinesOf(firstFile).size(), 2);
  EXPECT_EQ(Texts(), QStringList({"     Ünïcode after midnight"}));
}

TEST_F(TraceServiceTest, AWorkerThreadsLineIsWrittenWholeButNotBroadcast) {
  std::thread worker([&] { held->Trace(2, QStringLiteral("from the worker")); });
  // The join comes before the file is read, so the worker's line is complete and no other thread
  // is writing.
  worker.join();
  EXPECT_EQ(Texts(), QStringList({"<E>: from the worker"}));
  EXPECT_TRUE(broadcast->Sent.empty());
  held->Trace(2, QStringLiteral("from the main thread"));
  EXPECT_EQ(broadcast->Sent.size(), 1u);
}

TEST_F(TraceServiceTest, ALogFolderThatCannotBeMadeIsReportedOnceThenTracingStops) {
  // A plain file of this name makes it impossible to create the folder, whatever rights the test
  // runs with.
  QFile blocker(QDir(folder.path()).filePath(QStringLiteral("Logs")));  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  held->Trace(1, QStringLiteral("lost"));
  held->Trace(1, QStringLiteral("also lost"));
  EXPECT_EQ(Dialogs, QStringList({GetResMsg(13301)}));
  // With the obstacle gone the folder could be made, yet the next line must not create it: the
  // first failure turns tracing off for good, broadcasts included.
  ASSERT_TRUE(QFile::remove(blocker.fileName()));
  held->Trace(1, QStringLiteral("still off"));
  EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("Logs"))));
  EXPECT_TRUE(broadcast->Sent.empty());
}

TEST_F(TraceServiceTest, AMissingEventLoggerFailsTheInitialisation) {
  auto* other = new TTestTraceService;
  ComPtr<IOVService> otherHeld(other);
  other->EventLogMissing = true;
  // Written out in place of EXPECT_THROW because the message is checked too. FAIL() returns from
  // the test if ServiceInit does not throw.
  try {
    otherHeld->ServiceInit(Manager.get(), OleVariant::Null());
    FAIL() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot load event logger! (use RegSvr32 to register service)"));
  }
}
