// The broadcast service: order, re-entry from inside a delivery, nested
// broadcasts and what reaches the event log.

#include <functional>

#include "services/broadcast/OVBroadcastService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// Drives the broadcast service with three subscribers that write "name:data" into one shared list,
// so the list shows who heard what and in which order. The fixture connects nobody: a test
// connects through S, sends through Send, then compares received and the event log. OnReceive runs
// inside a delivery, which is how the tests connect, disconnect, send or throw in the middle of a
// broadcast.
const QString Channel = QStringLiteral("{BF407151-EE1C-11D2-8FD8-0008C70A56B5}");

// Records each delivery under its name and runs what the test hands it.
class TSubscriber : public TImplements<TInterfacedObject, IOVBroadcastSubscriber> {
  OV_CLASS(TSubscriber, TInterfacedObject)
 public:
  TSubscriber(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
  void ReceiveBroadcast(const QString&, IUnknown*, const OleVariant& data) override {
    *m_log << m_name + QLatin1Char(':') + data.ToString();
    // Runs after the record is written, so a delivery whose hook throws or sends again is still in
    // the list, and stands ahead of what the hook causes.
    if (OnReceive) OnReceive();
  }
  std::function<void()> OnReceive;

 private:
  // Borrowed from the fixture and shared by its subscribers, which gives one common order.
  QStringList* m_log;
  QString m_name;
};
}  // namespace

class BroadcastServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    service = Init(new TOVBroadcastService);
    bus = service;
    for (const char* name : {"a", "b", "c"}) subscribers.emplace_back(new TSubscriber(&received, QLatin1String(name)));
  }
  IOVBroadcastSubscriber* S(int i) { return subscribers[size_t(i)].get(); }
  // By default there is no sender, so the rule that skips the sender leaves nobody out.
  void Send(const QString& what, IUnknown* sender = nullptr, bool includeSender = false,
            const QString& channel = Channel) {
    bus->SendToChannel(channel, sender, OleVariant(what), includeSender);
  }
  const auto& Logged() { return Manager->Doubles->Logged; }

  TOVBroadcastService* service = nullptr;
  ComPtr<IOVBroadcastService> bus;
  std::vector<ComPtr<TSubscriber>> subscribers;
  QStringList received;
};

// b connects first and twice. It hears each broadcast once, ahead of a, and needs two
// disconnections: after the first it still gets "2", after the second just a gets "3".
TEST_F(BroadcastServiceTest, DeliversInOrderOfFirstConnectionOncePerSubscriberAndCountsConnections) {
  bus->ConnectToChannel(Channel, S(1));
  bus->ConnectToChannel(Channel.toLower(), S(0));  // the same channel in other letter case
  bus->ConnectToChannel(Channel, S(1));
  Send(QStringLiteral("1"));
  EXPECT_EQ(received, QStringList({"b:1", "a:1"}));
  bus->DisconnectFromChannel(Channel, S(1));
  Send(QStringLiteral("2"));
  bus->DisconnectFromChannel(Channel, S(1));
  Send(QStringLiteral("3"));
  EXPECT_EQ(received, QStringList({"b:1", "a:1", "b:2", "a:2", "a:3"}));
  bus->DisconnectFromChannel(Channel, S(0));
  Send(QStringLiteral("4"));  // the channel is gone: nothing, and nothing logged
  EXPECT_EQ(received.size(), 5);
  EXPECT_TRUE(Logged().empty());
}

// a sends both times: "x" goes to b alone, "y" with includeSender set goes to a as well, in the
// order of connection.
TEST_F(BroadcastServiceTest, TheSenderIsSkippedUnlessIncluded) {
  bus->ConnectToChannel(Channel, S(0));
  bus->ConnectToChannel(Channel, S(1));
  Send(QStringLiteral("x"), S(0));
  Send(QStringLiteral("y"), S(0), true);
  EXPECT_EQ(received, QStringList({"b:x", "a:y", "b:y"}));
}

TEST_F(BroadcastServiceTest, BadDisconnectionsAreLoggedAsErrorsAndChangeNothing) {
  bus->ConnectToChannel(Channel, S(0));
  bus->DisconnectFromChannel(QStringLiteral("nowhere"), S(0));
  bus->DisconnectFromChannel(Channel, S(1));
  ASSERT_EQ(Logged().size(), 2u);
  // A log entry is a pair of severity and text. Severity 2 stands for an error; the failing
  // subscriber in the next test gives 3, a warning.
  EXPECT_EQ(Logged()[0], std::make_pair(2, QStringLiteral("Broadcast service: Error disconnecting from channel!\n"
                                                           "Channel does not exist\nChannel: nowhere")));
  EXPECT_EQ(Logged()[1].second, QStringLiteral("Broadcast service: Error disconnecting from channel!\n"
                                               "Not connected to this channel\nChannel: ") + Channel);
  Send(QStringLiteral("1"));
  EXPECT_EQ(received, QStringList({"a:1"}));
}

// Both hooks throw, yet all three deliveries are recorded, because b's exception does not end the
// round. One entry is logged, for b; the EAbort of c adds none.
TEST_F(BroadcastServiceTest, AFailingSubscriberIsOneWarningAndTheOthersStillHear) {
  for (int i = 0; i < 3; ++i) bus->ConnectToChannel(Channel, S(i));
  subscribers[1]->OnReceive = [] { throw Exception(QStringLiteral("boom")); };
  subscribers[2]->OnReceive = [] { throw EAbort(); };  // silent: never logged
  Send(QStringLiteral("1"));
  EXPECT_EQ(received, QStringList({"a:1", "b:1", "c:1"}));
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0], std::make_pair(3, QStringLiteral("Broadcast service: Error sending to subscriber!\nboom\n"
                                                           "Channel: ") + Channel));
}

// b is disconnected before its turn and gets nothing of "1"; c joins during "1" and first hears
// "2". What remains is a:1 and c:2.
TEST_F(BroadcastServiceTest, ConnectionsAndDisconnectionsDuringADeliveryTakeEffectAfterIt) {
  for (int i = 0; i < 2; ++i) bus->ConnectToChannel(Channel, S(i));
  // a disconnects itself and b, and connects c: b and c hear nothing of this broadcast.
  subscribers[0]->OnReceive = [&] {
    subscribers[0]->OnReceive = nullptr;
    bus->DisconnectFromChannel(Channel, S(0));
    bus->DisconnectFromChannel(Channel, S(1));
    bus->ConnectToChannel(Channel, S(2));
  };
  Send(QStringLiteral("1"));
  Send(QStringLiteral("2"));
  EXPECT_EQ(received, QStringList({"a:1", "c:2"}));
  EXPECT_TRUE(Logged().empty());
}

// The inner broadcast runs to its end inside a's delivery of the outer one, hence a, b and c with
// "inner" straight after a:outer. a then removes itself and b, so the outer round passes over b
// and goes on to c.
TEST_F(BroadcastServiceTest, NestedBroadcastsDeferRemovalsToTheOutermostEnd) {
  for (int i = 0; i < 3; ++i) bus->ConnectToChannel(Channel, S(i));
  // a sends again from inside the delivery; after the inner broadcast it
  // disconnects a and b: the outer one still reaches c and frees nothing early.
  subscribers[0]->OnReceive = [&] {
    subscribers[0]->OnReceive = nullptr;
    Send(QStringLiteral("inner"));
    bus->DisconnectFromChannel(Channel, S(0));
    bus->DisconnectFromChannel(Channel, S(1));
  };
  Send(QStringLiteral("outer"));
  EXPECT_EQ(received, QStringList({"a:outer", "a:inner", "b:inner", "c:inner", "c:outer"}));
  received.clear();
  bus->DisconnectFromChannel(Channel, S(2));  // the last one: the channel goes
  Send(QStringLiteral("after"));
  EXPECT_TRUE(received.isEmpty());
  EXPECT_TRUE(Logged().empty());
}

// Two connections give one delivery per broadcast. Taking one away during "1" leaves the other, so
// a still hears "2".
TEST_F(BroadcastServiceTest, ADisconnectionDuringABroadcastUndoesOnlyOneOfSeveralConnections) {
  bus->ConnectToChannel(Channel, S(0));
  bus->ConnectToChannel(Channel, S(0));
  subscribers[0]->OnReceive = [&] {
    subscribers[0]->OnReceive = nullptr;
    bus->DisconnectFromChannel(Channel, S(0));
  };
  Send(QStringLiteral("1"));
  Send(QStringLiteral("2"));
  EXPECT_EQ(received, QStringList({"a:1", "a:2"}));
}
