// The trace mirror: which trace lines become which developer-log messages,
// the nesting in the file, its subscription, and other channels.

#include <QtCore/QFile>

#include "services/codesite/OVCodeSiteTraceService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

// Hands trace lines straight to the trace service and reads back the log file that it writes. The
// subclass swaps the service's log for one in a temporary folder, and the broadcast double notes
// subscriptions as "+channel" and "-channel" without delivering anything, so the tests call
// ReceiveBroadcast themselves. TestLog has to be set before a line arrives, since Log hands out
// what it points to.
class TTestCodeSiteTraceService : public TOVCodeSiteTraceService {
  OV_CLASS(TTestCodeSiteTraceService, TOVCodeSiteTraceService)
 public:
  std::unique_ptr<TOVDeveloperLog> TestLog;

 protected:
  TOVDeveloperLog& Log() override { return *TestLog; }
};

// Records the subscriptions.
class TSubscriptionsDouble : public TImplements<TInterfacedObject, IOVBroadcastService> {
  OV_CLASS(TSubscriptionsDouble, TInterfacedObject)
 public:
  void ConnectToChannel(const QString& channel, IOVBroadcastSubscriber*) override { Calls << "+" + channel; }
  void DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber*) override { Calls << "-" + channel; }
  void SendToChannel(const QString&, IUnknown*, const OleVariant&, bool) override {}
  QStringList Calls;
};

// The service reads the elements by position: a number left at 0.0 here, then type, step and text.
OleVariant TraceLine(int32_t type, int32_t step, const QString& text) {
  return VarArrayOf({OleVariant(0.0), OleVariant(type), OleVariant(step), OleVariant(text)});
}

}  // namespace

class CodeSiteTraceServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    ASSERT_TRUE(folder.isValid());
    broadcast = new TSubscriptionsDouble;
    Manager->Extras = {ComPtr<IUnknown>(static_cast<IOVBroadcastService*>(broadcast.get()))};
    service = new TTestCodeSiteTraceService;
    // Set ahead of Init, so that the service has its log from the start.
    service->TestLog = std::make_unique<TOVDeveloperLog>(folder.path());
    held = ComPtr<IOVBroadcastSubscriber>(service);
    Init(service);
  }
  // Each line after its time.
  QStringList Lines() const {
    QFile file(service->TestLog->FileName());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The first 13 bytes of a line are its time and are cut off, so the rest can be compared
    // exactly. The empty piece after the last line break is dropped.
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (!line.isEmpty()) lines << QString::fromUtf8(line.mid(13));
    return lines;
  }

  QTemporaryDir folder;
  ComPtr<TSubscriptionsDouble> broadcast;
  TTestCodeSiteTraceService* service = nullptr;
  ComPtr<IOVBroadcastSubscriber> held;
};

// A step of 1 or -1 makes ENTER or EXIT whatever the type. With step 0 the type decides: 1 and 2
// give ERROR, 3 WARNING, 4 and 5 NOTE, 0 and 6 nothing. Each open ENTER indents by two spaces. An
// EXIT is written after its level is closed, and the depth stops at 0, so the surplus EXIT and the
// note after it stand at the left.
TEST_F(CodeSiteTraceServiceTest, TypeAndStepGiveTheKindAndEntriesNest) {
  struct Case {
    int32_t type, step;
    QString line;  // empty: nothing written
  };
  // The order counts, since the depth carries over from one case to the next; texts runs parallel
  // to this list.
  const std::vector<Case> cases = {
      {4, 1, "ENTER   enter"}, {2, 0, "ERROR     error"},  {1, 0, "ERROR     fatal"},
      {3, 0, "WARNING   warning"}, {4, 0, "NOTE      note"}, {5, 0, "NOTE      detail"},
      {6, 0, {}},               {0, 0, {}},                  {2, 1, "ENTER     error enters"},
      {3, -1, "EXIT      exit"},  {1, -1, "EXIT    exit again"}, {4, -1, "EXIT    below zero"},
      {4, 0, "NOTE    back"},
  };
  const QStringList texts = {"enter", "error", "fatal", "warning", "note", "detail", "other", "none",
                             "error enters", "exit", "exit again", "below zero", "back"};
  QStringList expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NO_THROW(held->ReceiveBroadcast(COVTraceChannel, nullptr, TraceLine(cases[i].type, cases[i].step, texts[int(i)])));
    if (!cases[i].line.isEmpty()) expected << cases[i].line;
  }
  EXPECT_EQ(Lines(), expected);
  EXPECT_TRUE(service->TestLog->FileName().contains(QStringLiteral("/Logs/developer-")));
}

TEST_F(CodeSiteTraceServiceTest, ListensOnTheTraceChannelOnlyWhileLoaded) {
  // The subscription is made when the manager reports all services loaded, and CleanUp ends it.
  Manager->AllServiceLoaded();
  EXPECT_EQ(broadcast->Calls, QStringList{"+" + COVTraceChannel});
  held->ReceiveBroadcast(QStringLiteral("{BF407151-EE1C-11D2-8FD8-0008C70A56B6}"), nullptr, TraceLine(2, 0, "x"));
  // The channel name is compared exactly: the trace channel's own name in lower case counts as
  // another channel.
  held->ReceiveBroadcast(COVTraceChannel.toLower(), nullptr, TraceLine(2, 0, "x"));
  EXPECT_TRUE(Lines().isEmpty()) << "other channels are ignored";
  service->CleanUp();
  EXPECT_EQ(broadcast->Calls, (QStringList{"+" + COVTraceChannel, "-" + COVTraceChannel}));
}
