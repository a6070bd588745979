// The hand-off of the library's callbacks to the GUI thread: from threads of
// a test and from the library's own thread.

#include <gtest/gtest.h>

#include <thread>

#include "foundation/OVDateConversion_UNT.h"
#include "tests/data/DataFixture.h"
#include "tests/data/ProxyDoubles.h"

namespace {

// Keeps the events and the commit progress handed to it, with their threads.
class TEventRecorder : public TTestProxy, public TOVCommitProgressTarget {
 public:
  TEventRecorder() : TTestProxy(QStringLiteral("recorder"), nullptr) {}
  void HandleAPIEvent(const OleVariant& event) override {
    events.push_back(event);
    // The flag can only fall: one call on a wrong thread makes it false for good. It is also true
    // when no call came at all, so the tests first make sure that something arrived.
    onGUIThread = onGUIThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  }
  void CommitProgressCallback(int32_t percentage, const QString& text, bool finished) override {
    progress.push_back({percentage, text, finished});
    onGUIThread = onGUIThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  }

  struct TProgress {
    int32_t percentage;
    QString text;
    bool finished;
  };
  std::vector<OleVariant> events;
  std::vector<TProgress> progress;
  bool onGUIThread = true;
};

OAField Field(int32_t type) {
  OAField field{};
  field.type = type;
  return field;
}

// Events as the library's thread would give them, from a thread of the test.
void CallBackFromAnotherThread(const std::vector<OAEvent>& events, int32_t key) {
  // The join keeps the caller's events, field arrays and strings alive while the callbacks run.
  // Once it returns, every callback has been made, but the GUI thread has not yet had a turn to
  // handle anything.
  std::thread([&] {
    // The key is the proxy's unique id, passed as the callback's user data. It names the
    // subscription, and no pointer to the proxy travels with the event.
    for (const OAEvent& event : events) OVAPIEventCallback(&event, ProxyUserData(key));
  }).join();
}

using ReceptionTest = DataFixture;

TEST_F(ReceptionTest, EventsOfOtherThreadsReachTheProxyOnTheGUIThreadInOrder) {
  ComPtr<TEventRecorder> proxy(new TEventRecorder);
  proxy->Set_Handle(987654);  // no handle of the library: its registration is refused
  TOVAPIEventReceptionManager& manager = GetAPIEventReceptionManager();
  manager.Subscribe(proxy->Get_UniqueID());

  const int32_t seconds = 1767600000;
  // The unknown type stands second on purpose: it must leave an empty place in the converted array
  // and not move the values after it. The string at index 2 has to come out at index 2 again.
  std::vector<OAField> values = {Field(OA_TYPE_INTEGER), Field(12), Field(OA_TYPE_STRING), Field(OA_TYPE_DATE_TIME),
                                 Field(OA_TYPE_BOOLEAN), Field(OA_TYPE_CURRENCY), Field(OA_TYPE_UNSIGNED)};
  values[0].value.asInt = 7;
  values[2].value.asString = u"Grüße";
  values[3].value.asInt64 = seconds;
  values[4].value.asInt = ovapiTrue;
  values[5].value.asDouble = 2.5;
  values[6].value.asUnsigned = 9;
  // The event with values stands between two plain ones, so the codes 102 and 103 found at index 0
  // and 2 prove the order.
  CallBackFromAnotherThread({{ovapievServerEvent, 102, 0, 0, nullptr},
                             {ovapievClassNotification, 0, 0, int32_t(values.size()), values.data()},
                             {ovapievServerEvent, 103, 0, 0, nullptr}},
                            proxy->Get_UniqueID());
  EXPECT_TRUE(proxy->events.empty()) << "nothing before the GUI thread's loop runs";

  // Delivers what is posted to objects of this thread at once, without a running event loop. That
  // lets the test choose the moment of handling.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(proxy->events.size(), 3u);
  EXPECT_TRUE(proxy->onGUIThread);
  // A high bound of 3 means four elements: the fatal flag, the event type, the code and the
  // values.
  EXPECT_EQ(proxy->events[0].ArrayHighBound(1), 3);
  EXPECT_FALSE(proxy->events[0].GetElement(0).ToBool()) << "the receiving proxy decides what is fatal";
  EXPECT_EQ(proxy->events[0].GetElement(1).ToInteger(), ovapievServerEvent);
  EXPECT_EQ(proxy->events[0].GetElement(2).ToInteger(), 102);
  EXPECT_TRUE(VarIsNull(proxy->events[0].GetElement(3))) << "no values: Null";
  EXPECT_EQ(proxy->events[2].GetElement(2).ToInteger(), 103);

  const OleVariant converted = proxy->events[1].GetElement(3);
  ASSERT_EQ(converted.ArrayHighBound(1), 6);
  EXPECT_EQ(converted.GetElement(0).VarType(), varInteger);
  EXPECT_EQ(converted.GetElement(0).ToInteger(), 7);
  EXPECT_TRUE(VarIsEmpty(converted.GetElement(1))) << "a type the data layer does not know";
  EXPECT_EQ(converted.GetElement(2).VarType(), varOleStr);
  EXPECT_EQ(converted.GetElement(2).ToString(), QStringLiteral("Grüße"));
  EXPECT_EQ(converted.GetElement(3).VarType(), varDate);
  // The expected value comes from the same conversion and not from a fixed date, so the test holds
  // in whatever time zone it runs.
  EXPECT_DOUBLE_EQ(converted.GetElement(3).ToDate(), ConvertUTCToDateTime(seconds)) << "a local date-time";
  EXPECT_EQ(converted.GetElement(4).VarType(), varBoolean);
  EXPECT_TRUE(converted.GetElement(4).ToBool());
  EXPECT_DOUBLE_EQ(converted.GetElement(5).ToDouble(), 2.5);
  EXPECT_EQ(converted.GetElement(6).ToInteger(), 9);
  manager.Unsubscribe(proxy->Get_UniqueID());
}

TEST_F(ReceptionTest, MessagesOfAnInactiveSubscriptionAreDropped) {
  ComPtr<TEventRecorder> proxy(new TEventRecorder);
  proxy->Set_Handle(987654);
  const int32_t key = proxy->Get_UniqueID();
  TOVAPIEventReceptionManager& manager = GetAPIEventReceptionManager();
  const OAEvent event{ovapievServerEvent, 102, 0, 0, nullptr};

  CallBackFromAnotherThread({event}, key);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(proxy->events.empty()) << "a key that never subscribed";
  // Asking for an unknown key is allowed and gives an inactive subscription, not an error.
  EXPECT_FALSE(manager.GetSubscription(key).active);

  manager.Subscribe(key);
  CallBackFromAnotherThread({event, event}, key);
  // The subscription was active when both messages were posted and is not when they are handled.
  // They are dropped, so the state at handling time decides.
  manager.Unsubscribe(key);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(proxy->events.empty()) << "posted before Unsubscribe, handled after it";

  manager.Subscribe(key);
  CallBackFromAnotherThread({event}, key);
  QCoreApplication::sendPostedEvents();
  // One event, not three: the two dropped above do not come back when the key subscribes again.
  EXPECT_EQ(proxy->events.size(), 1u);
  manager.Unsubscribe(key);

  // A proxy that has gone gets nothing, even while subscribed.
  manager.Subscribe(key);
  CallBackFromAnotherThread({event}, key);
  // The message is already posted and the subscription still active when the proxy ends. The id
  // then leads to no proxy, and the test passes if the delivery below simply does nothing.
  proxy.Reset();
  QCoreApplication::sendPostedEvents();
}

TEST_F(ReceptionTest, TheWindowLivesWithTheLastManager) {
  ComPtr<TEventRecorder> proxy(new TEventRecorder);
  proxy->Set_Handle(987654);
  const int32_t key = proxy->Get_UniqueID();
  GetAPIEventReceptionManager().Subscribe(key);
  const HWND window = GetAPIMessageReceptionWindow();
  ASSERT_NE(window, 0u);

  // A manager of the other kind comes and goes while the first one lives. Its end must leave the
  // shared window in place, or the event sent next would be lost.
  delete new TOVCommitProgressReceptionManager;
  EXPECT_EQ(GetAPIMessageReceptionWindow(), window) << "another manager still lives";
  const OAEvent event{ovapievServerEvent, 102, 0, 0, nullptr};
  CallBackFromAnotherThread({event}, key);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(proxy->events.size(), 1u);

  // The last manager takes the window and what is still posted to it along.
  CallBackFromAnotherThread({event}, key);
  FreeAPIMessageReceptionManagers();
  // A post to the old window fails with a result and does no harm, so a late sender may still hold
  // its value.
  EXPECT_FALSE(PostMessage(window, WM_OVAPIMESSAGE));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(proxy->events.size(), 1u);

  CallBackFromAnotherThread({event}, key);  // no manager: nothing is posted
  GetAPIEventReceptionManager().Subscribe(key);
  EXPECT_NE(GetAPIMessageReceptionWindow(), window);
  CallBackFromAnotherThread({event}, key);
  QCoreApplication::sendPostedEvents();
  // One event from before and one from after the new subscription. The one sent while no manager
  // existed was not kept for the next manager.
  EXPECT_EQ(proxy->events.size(), 2u);
  GetAPIEventReceptionManager().Unsubscribe(key);
}

TEST_F(ReceptionTest, ARawSessionsClassTriggerArrivesFromTheLibrarysThread) {
  CreateDatabase(QStringLiteral("plan01"));
  const OAHandle session = RawSession();
  ComPtr<TEventRecorder> proxy(new TEventRecorder);
  // Here the proxy carries a real session handle, so the event has to come by way of the library
  // and not through a direct call of the callback.
  proxy->Set_Handle(session);
  GetAPIEventReceptionManager().Subscribe(proxy->Get_UniqueID());
  ASSERT_EQ(OASubscribeToTableTriggers(session, W(u"BOSite"), OA_TRIGGER_UPDATE, 1), 0);

  // The change is made in a second session, and the trigger must reach the first one, which only
  // listens.
  const OAHandle writer = RawSession();
  const OAHandle transaction = OAStartTransaction(OAGetRootTrn(writer), OA_TRN_READ_WRITE, W(u""));
  const OAHandle site = OAGetObject(transaction, 21);
  OAFieldEx code{W(u"code"), Field(OA_TYPE_STRING)};
  code.field.value.asString = u"Nord";
  ASSERT_EQ(OASetValues(site, &code, 1), 0);
  OAReleaseObject(site);
  ASSERT_EQ(OACommit(transaction, ovapicfNormal, 0, nullptr, 0), 0);
  OAReleaseTransaction(transaction);

  // The event comes from another thread at a time nobody knows, so the loop is pumped until it is
  // there. The assertion protects the access to the first element below.
  ASSERT_TRUE(PumpUntil([&] { return !proxy->events.empty(); }));
  EXPECT_TRUE(proxy->onGUIThread);
  const OleVariant& event = proxy->events[0];
  EXPECT_EQ(event.GetElement(1).ToInteger(), ovapievClassNotification);
  EXPECT_EQ(event.GetElement(3).GetElement(0).ToInteger(), OAGetClassID(session, W(u"BOSite")));
  GetAPIEventReceptionManager().Unsubscribe(proxy->Get_UniqueID());
}

TEST_F(ReceptionTest, CommitProgressReachesTheTransactionsProxy) {
  CreateDatabase(QStringLiteral("plan01"));
  const OAHandle session = RawSession();
  ComPtr<TEventRecorder> proxy(new TEventRecorder);
  TOVCommitProgressReceptionManager& manager = GetCommitProgressReceptionManager();
  // Subscribing needs only the proxy's id, so it can come before the transaction exists and before
  // the proxy has a handle.
  manager.Subscribe(proxy->Get_UniqueID());

  const OAHandle transaction = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, W(u""));
  proxy->Set_Handle(transaction);
  // OACommit below is given the callback but nothing that names the proxy. The id stored with the
  // transaction is what links its progress to the proxy.
  OATransactionSetUserData(transaction, ProxyUserData(proxy->Get_UniqueID()));
  OAFieldEx code{W(u"code"), Field(OA_TYPE_STRING)};
  code.field.value.asString = u"West";
  int32_t id = 0;
  ASSERT_EQ(OACreateObject(transaction, W(u"BOSiteGroup"), &code, 1, &id), 0);
  ASSERT_EQ(OACommit(transaction, ovapicfNormal, 0, OVAPICommitProgressCallback, 1), 0);
  OAReleaseTransaction(transaction);

  // Checks for an empty list first, since back() may not be called on one. Waiting for the
  // finished report, not for the first, makes sure that the whole sequence is there.
  ASSERT_TRUE(PumpUntil([&] { return !proxy->progress.empty() && proxy->progress.back().finished; }));
  EXPECT_TRUE(proxy->onGUIThread);
  EXPECT_EQ(proxy->progress.front().percentage, 0);
  EXPECT_FALSE(proxy->progress.front().text.isEmpty());
  EXPECT_EQ(proxy->progress.back().percentage, 100);
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // vector. Only the last report may say finished.
  for (size_t i = 0; i + 1 < proxy->progress.size(); ++i) EXPECT_FALSE(proxy->progress[i].finished);
  manager.Unsubscribe(proxy->Get_UniqueID());
}

}  // namespace
