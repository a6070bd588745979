// The proxy base: connection, the tree, events, safecall errors, child lists
// and their iterator.

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/Exceptions.h"
#include "platform/com/GlobalInterfaceTable.h"
#include "platform/com/SafeCall.h"
#include "tests/data/ProxyDoubles.h"

namespace {

// root <- mid <- leaf, each held by the test.
struct TTree {
  // Declared before the proxies because they keep its address. Members are destroyed in reverse
  // order, so a proxy that logs a release while the tree goes still finds the log alive.
  QStringList log;
  ComPtr<TTestProxy> root{new TTestProxy(QStringLiteral("root"), &log)};
  ComPtr<TTestProxy> mid{new TTestProxy(QStringLiteral("mid"), &log)};
  ComPtr<TTestProxy> leaf{new TTestProxy(QStringLiteral("leaf"), &log)};
  TTree() {
    // Attach makes both links of a tree: the parent pointer, through which AssignHandle asks for
    // the handle above, and the entry in the parent's child list, through which
    // DisconnectDependents reaches the proxies below.
    mid->Attach(root.get());
    leaf->Attach(mid.get());
  }
};

TEST(ProxyTest, ParentsConnectFirstAndDisconnectWorksTopDown) {
  TTree tree;
  EXPECT_FALSE(tree.leaf->Get_Connected());
  // Asking for the handle is what connects. AssignHandle asks the parent for its handle before it
  // takes a number itself, so a request to the leaf climbs to the root and the log reads root,
  // mid, leaf.
  EXPECT_NE(tree.leaf->Get_Handle(), COVAPINullHandle);
  EXPECT_EQ(tree.log, (QStringList{"assign root", "assign mid", "assign leaf"}));
  EXPECT_TRUE(tree.leaf->Get_HandleCanBeReleased());

  tree.log.clear();
  // Each proxy disconnects its child list before its own ReleaseHandle runs. The call goes down
  // from the root, and the release lines come out from the leaf upwards.
  tree.root->Disconnect();
  EXPECT_EQ(tree.log, (QStringList{"release leaf", "release mid", "release root"}))
      << "the children give their handles back before the parent";
  for (TTestProxy* proxy : {tree.root.get(), tree.mid.get(), tree.leaf.get()}) EXPECT_FALSE(proxy->Get_Connected());

  tree.log.clear();
  EXPECT_TRUE(tree.leaf->CheckConnected()) << "a proxy reconnects on its next use";
  // Three lines, not one: root and mid lost their handles too, so the leaf's reconnect has to
  // assign all of them again.
  EXPECT_EQ(tree.log.size(), 3);
  tree.log.clear();
  // Reconnect covers the proxy itself and gives back what hangs below it. The root keeps its
  // handle, and the leaf stays without one until somebody uses it.
  tree.mid->Reconnect();
  EXPECT_EQ(tree.log, (QStringList{"release leaf", "release mid", "assign mid"}));
}

TEST(ProxyTest, ATreeBuiltOnAGivenHandleReleasesNothing) {
  TTree tree;
  // A handle set from outside makes the root connected without AssignHandle, so no "assign root"
  // line appears below, and the handle is not the root's to give back.
  tree.root->Set_Handle(42);
  EXPECT_TRUE(tree.root->Get_Connected());
  EXPECT_FALSE(tree.root->Get_HandleCanBeReleased());
  tree.leaf->Get_Handle();
  EXPECT_EQ(tree.log, (QStringList{"assign mid", "assign leaf"}));
  // The answer depends on the whole chain above. Mid and leaf assigned their own handles, yet the
  // root's was given, so neither of them logs a release when the root disconnects.
  EXPECT_FALSE(tree.leaf->Get_HandleCanBeReleased()) << "one above it did not get its own handle";

  tree.log.clear();
  tree.root->Disconnect();
  EXPECT_TRUE(tree.log.isEmpty()) << tree.log.join(u',').toStdString();
  EXPECT_FALSE(tree.leaf->Get_Connected());

  // A lost connection: the flag taken back releases nothing below either.
  tree.leaf->Get_Handle();
  // This time the root connected through its own AssignHandle, so clearing the flag is the only
  // thing that keeps the releases out of the log.
  tree.root->Set_HandleCanBeReleased(false);
  tree.log.clear();
  tree.root->Disconnect();
  EXPECT_TRUE(tree.log.isEmpty());
}

TEST(ProxyTest, TheSameParentAgainChangesNothingAnotherOneDisconnects) {
  TTree tree;
  ComPtr<TTestProxy> other(new TTestProxy(QStringLiteral("other"), &tree.log));
  tree.leaf->Get_Handle();
  tree.log.clear();

  tree.leaf->Attach(tree.mid.get());
  // Attach on the line before returns early for the same parent. This call skips that check and
  // goes to the base setter, which must also leave the connection alone.
  tree.leaf->Set_Parent(tree.mid.get());
  EXPECT_TRUE(tree.leaf->Get_Connected());
  EXPECT_EQ(tree.mid->children->Get_Count(), 1);
  EXPECT_TRUE(tree.log.isEmpty());

  // Another parent costs the leaf its handle and moves it from mid's child list to the new one.
  // Only the leaf logs a release, as mid and root are not touched.
  tree.leaf->Attach(other.get());
  EXPECT_FALSE(tree.leaf->Get_Connected());
  EXPECT_EQ(tree.log, QStringList{"release leaf"});
  EXPECT_EQ(tree.mid->children->Get_Count(), 0);
  EXPECT_TRUE(other->children->IsProxyInList(tree.leaf.get()));
  EXPECT_TRUE(SameProxy(tree.leaf->Get_Parent().get(), other.get()));
  EXPECT_TRUE(other->Get_HasDependents());
  EXPECT_FALSE(tree.mid->Get_HasDependents());
  // The list answers for the proxies in it, not for itself: it still holds mid, but its
  // Get_HasDependents is true only if a listed proxy has dependents of its own.
  EXPECT_FALSE(tree.root->children->Get_HasDependents()) << "mid, listed under root, has no child left";
}

TEST(ProxyTest, AProxyLeavesItsParentWhenItGoes) {
  TTree tree;
  const int32_t id = tree.leaf->Get_UniqueID();
  EXPECT_NE(id, tree.mid->Get_UniqueID());
  EXPECT_EQ(FindProxy(id), tree.leaf.get());
  tree.leaf->Get_Handle();
  tree.log.clear();
  // The entry in mid's list does not keep the leaf alive. This was the last counted reference, so
  // the leaf ends here, gives back its handle and leaves both the list and the lookup by id.
  tree.leaf.Reset();
  EXPECT_EQ(tree.log, QStringList{"release leaf"});
  EXPECT_EQ(tree.mid->children->Get_Count(), 0);
  EXPECT_EQ(FindProxy(id), nullptr);
}

TEST(ProxyTest, HandlersRunInRegistrationOrderAsTheyStoodAtTheStart) {
  QStringList log;
  // With a null log the proxy writes nothing itself, so the log compared below holds the handlers'
  // lines alone.
  ComPtr<TTestProxy> proxy(new TTestProxy(QStringLiteral("p"), nullptr));
  ComPtr<TRecordingHandler> a(new TRecordingHandler(QStringLiteral("a"), &log));
  ComPtr<TRecordingHandler> b(new TRecordingHandler(QStringLiteral("b"), &log));
  ComPtr<TRecordingHandler> c(new TRecordingHandler(QStringLiteral("c"), &log));
  ComPtr<TRecordingHandler> late(new TRecordingHandler(QStringLiteral("late"), &log));
  proxy->RegisterEventHandler(a.get());
  proxy->RegisterEventHandler(b.get());
  proxy->RegisterEventHandler(c.get());
  proxy->RegisterEventHandler(a.get());  // once only
  // Runs in the middle of the first SendEvent. The event works through the handlers registered at
  // its start and skips one that has been unregistered meanwhile, so of a, b, c and late only a
  // and c are called.
  a->action = [&](int32_t, OleVariant&) {
    proxy->UnregisterEventHandler(b.get());
    proxy->RegisterEventHandler(late.get());
  };

  proxy->SendEvent(COVProxyEventDataChanged);
  EXPECT_EQ(log, (QStringList{"a:5", "c:5"})) << "b left before its turn, late came after the start";
  EXPECT_EQ(a->lastSender, proxy->Get_UniqueID());
  EXPECT_TRUE(VarIsNull(a->lastParams));

  log.clear();
  a->action = nullptr;
  // The second event shows what the changes left behind: a is there once although it was
  // registered twice, b is gone, and late stands at the end.
  proxy->SendEvent(COVProxyEventAfterCommit);
  EXPECT_EQ(log, (QStringList{"a:8", "c:8", "late:8"}));
}

TEST(ProxyTest, TheLastAnswerDecidesCancellableEvents) {
  QStringList log;
  ComPtr<TTestProxy> proxy(new TTestProxy(QStringLiteral("p"), nullptr));
  ComPtr<TRecordingHandler> first(new TRecordingHandler(QStringLiteral("first"), &log));
  ComPtr<TRecordingHandler> second(new TRecordingHandler(QStringLiteral("second"), &log));
  proxy->RegisterEventHandler(first.get());
  proxy->RegisterEventHandler(second.get());
  struct Case {
    bool first, second;
  };
  // Both orders are tried because one alone would not prove the rule. With true, false the result
  // is false, and with false, true it is true, so neither "one refusal is enough" nor "one consent
  // is enough" would pass.
  for (const Case c : {Case{false, true}, Case{true, false}})
    for (int32_t code : {COVProxyEventBeforeCommit, COVProxyEventBeforeRollback}) {
      bool seenBySecond = true;
      first->action = [&](int32_t, OleVariant& params) { params = c.first; };
      second->action = [&](int32_t, OleVariant& params) {
        seenBySecond = params.ToBool();
        params = c.second;
      };
      // One variant travels through all handlers by reference. For the case false, true it starts
      // as true, the first handler writes false, the second reads that false and writes true, and
      // the sender reads true.
      OleVariant params = true;
      proxy->SendEvent(code, params);
      EXPECT_EQ(seenBySecond, c.first) << "a later handler sees what an earlier one wrote";
      EXPECT_EQ(params.ToBool(), c.second);
    }
}

TEST(ProxyTest, AHandlersErrorStopsTheEventAndIsRaised) {
  QStringList log;
  ComPtr<TTestProxy> proxy(new TTestProxy(QStringLiteral("p"), nullptr));
  ComPtr<TRecordingHandler> failing(new TRecordingHandler(QStringLiteral("failing"), &log));
  ComPtr<TRecordingHandler> next(new TRecordingHandler(QStringLiteral("next"), &log));
  // ProxyEvent runs the action inside SafeCall, so this exception does not cross the interface as
  // it is. The sender catches an EOleException, which keeps the message but not the original type.
  failing->action = [](int32_t, OleVariant&) { throw Exception(QStringLiteral("refused")); };
  proxy->RegisterEventHandler(failing.get());
  proxy->RegisterEventHandler(next.get());
  try {
    proxy->SendEvent(COVProxyEventDataChanged);
    ADD_FAILURE() << "not raised";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("refused"));
  }
  // The handler logs before it runs its action, so the failing one has its line. The next one has
  // none because the event ended with the error.
  EXPECT_EQ(log, QStringList{"failing:5"});
}

TEST(ProxyTest, AFailureInsideAMethodReachesTheHandlersAndTheCaller) {
  QStringList log;
  ComPtr<TTestProxy> proxy(new TTestProxy(QStringLiteral("p"), nullptr));
  ComPtr<TRecordingHandler> handler(new TRecordingHandler(QStringLiteral("h"), &log));
  proxy->RegisterEventHandler(handler.get());

  struct Case {
    std::function<void()> raise;
    QString className, message;
    bool silent;
    HRESULT code;
  };
  // Ordinary exceptions, whether the platform's or from the standard library, come out with the
  // same general code. EAbort alone has its own code and the silent flag, which lets a caller tell
  // an intended stop from an error.
  const Case cases[] = {
      {[] { throw EConvertError(QStringLiteral("bad value")); }, "EConvertError", "bad value", false, E_UNEXPECTED},
      {[] { throw EAbort(); }, "EAbort", "Operation aborted", true, SilentExceptionErrorCode},
      {[] { throw std::runtime_error("plain"); }, "std::runtime_error", "plain", false, E_UNEXPECTED},
  };
  for (const Case& c : cases) {
    // AssignHandle calls this before it sets a handle. The proxy therefore stays unconnected after
    // each failure, and the next pass can call Connect again on the same object.
    proxy->failure = c.raise;
    try {
      proxy->Connect();
      ADD_FAILURE() << "not raised";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.Message(), c.message);
    }
    // An assertion rather than an expectation, because the elements read below belong to this
    // event's parameters and mean nothing if another event came last.
    ASSERT_EQ(log.last(), QStringLiteral("h:16"));
    const OleVariant& params = handler->lastParams;
    EXPECT_EQ(params.GetElement(0).ToString(), c.className);
    EXPECT_EQ(params.GetElement(1).ToString(), c.message);
    EXPECT_EQ(params.GetElement(2).ToInteger(), 0);
    EXPECT_EQ(params.GetElement(3).ToString(), QStringLiteral("TTestProxy"));
    EXPECT_EQ(params.GetElement(4).ToBool(), c.silent);
  }
  EXPECT_FALSE(proxy->Get_Connected());
}

TEST(ProxyTest, TraceAndErrorLinesGoToTheHandlers) {
  QStringList log;
  ComPtr<TTestProxy> proxy(new TTestProxy(QStringLiteral("p"), nullptr));
  ComPtr<TRecordingHandler> handler(new TRecordingHandler(QStringLiteral("h"), &log));
  // Nothing is kept for later listeners: the log at the end has one trace line, from the call made
  // after the handler was registered.
  proxy->Trace(QStringLiteral("nobody listens"), ovdbtelInfo);
  proxy->RegisterEventHandler(handler.get());
  proxy->Trace(QStringLiteral("+Open"), ovdbtelWarning);
  EXPECT_EQ(handler->lastParams, VarArrayOf({int32_t(ovdbtelWarning), QStringLiteral("+Open")}));
  proxy->LogError(QStringLiteral("lost"), ovdbtelFatal);
  EXPECT_EQ(handler->lastParams, VarArrayOf({int32_t(ovdbtelFatal), QStringLiteral("lost")}));
  EXPECT_EQ(log, (QStringList{"h:17", "h:18"}));
  proxy->UnregisterEventHandler(handler.get());
  EXPECT_FALSE(proxy->HasEventHandlers());
}

TEST(ProxyListTest, ListsAnswerByIndexAndIdInTheirOrder) {
  ComPtr<TOVProxyList> list(new TOVProxyList);
  EXPECT_TRUE(VarIsNull(list->Get_UniqueIDs())) << "Null, not an empty array";
  ComPtr<TTestProxy> a(new TTestProxy(QStringLiteral("a"), nullptr));
  ComPtr<TTestProxy> b(new TTestProxy(QStringLiteral("b"), nullptr));
  a->Set_ParentProxyList(list.get());
  b->Set_ParentProxyList(list.get());
  a->Set_ParentProxyList(list.get());  // the same list again

  ASSERT_EQ(list->Get_Count(), 2);
  EXPECT_EQ(list->Get_UniqueIDs(), VarArrayOf({a->Get_UniqueID(), b->Get_UniqueID()}));
  EXPECT_EQ(list->Get_UniqueIDs().ArrayElementType(), varInteger);
  EXPECT_EQ(list->Get_Proxies(1).get(), static_cast<IOVProxy*>(b.get()));
  // An index equal to the count and an unknown id both give null instead of raising an error.
  // Removing an unknown id, further down, changes nothing either.
  EXPECT_EQ(list->Get_Proxies(2), nullptr);
  EXPECT_EQ(list->Get_ProxiesByID(a->Get_UniqueID()).get(), static_cast<IOVProxy*>(a.get()));
  EXPECT_EQ(list->Get_ProxiesByID(-7), nullptr);
  EXPECT_TRUE(list->IsProxyInList(b.get()));
  EXPECT_FALSE(list->IsProxyInList(nullptr));
  EXPECT_FALSE(list->Get_HasDependents());
  EXPECT_TRUE(list.Query<IDispatch>());
  EXPECT_NE(list->Get_UniqueID(), ComPtr<TOVProxyList>(new TOVProxyList)->Get_UniqueID());

  list->RemoveProxy(-7);
  EXPECT_EQ(list->Get_Count(), 2);
  a->Set_ParentProxyList(nullptr);
  EXPECT_FALSE(list->IsProxyInListByID(a->Get_UniqueID()));
  EXPECT_EQ(b->Get_ParentProxyList().get(), static_cast<IOVProxyList*>(list.get()));
}

TEST(ProxyListTest, AProxyListedFromAnotherThreadIsHeldCounted) {
  ComPtr<TOVProxyList> list(new TOVProxyList);
  ComPtr<TTestProxy> here(new TTestProxy(QStringLiteral("here"), nullptr));
  ComPtr<TTestProxy> there(new TTestProxy(QStringLiteral("there"), nullptr));
  const int32_t before = there->RefCount();
  uint64_t otherThread = 0;
  // The thread runs only to lend its id. It is joined before the id is read, and the id differs
  // from this thread's, which is all the test needs.
  std::thread([&] { otherThread = GetCurrentThreadId(); }).join();

  list->AddProxy(here.get(), here->Get_UniqueID(), GetCurrentThreadId());
  // The last argument tells which thread the proxy belongs to. For the list's own thread the
  // reference count stays as it was, and for another thread it rises by one until the proxy is
  // removed.
  list->AddProxy(there.get(), there->Get_UniqueID(), otherThread);
  EXPECT_EQ(here->RefCount(), before);
  EXPECT_EQ(there->RefCount(), before + 1);
  list->RemoveProxy(there->Get_UniqueID());
  EXPECT_EQ(there->RefCount(), before);
  // AddProxy was called directly, so the proxy knows nothing of this list and cannot leave it by
  // itself. It is listed uncounted and must be taken out before its last reference goes.
  list->RemoveProxy(here->Get_UniqueID());
}

TEST(ProxyListTest, TheIteratorWalksItsSnapshotOfProxiesStillListed) {
  ComPtr<TOVProxyList> list(new TOVProxyList);
  std::vector<ComPtr<TTestProxy>> proxies;
  for (const char* name : {"a", "b", "c"}) {
    proxies.emplace_back(new TTestProxy(QString::fromLatin1(name), nullptr));
    proxies.back()->Set_ParentProxyList(list.get());
  }
  // The walk is fixed to a, b, c by the first Next. Each later step checks whether the proxy is
  // still listed, so the changes below leave a, c and then null.
  TOVProxyIterator iterator(list);
  EXPECT_EQ(iterator.Next().get(), static_cast<IOVProxy*>(proxies[0].get()));
  proxies[1]->Set_ParentProxyList(nullptr);
  ComPtr<TTestProxy> added(new TTestProxy(QStringLiteral("added"), nullptr));
  added->Set_ParentProxyList(list.get());
  EXPECT_EQ(iterator.Next().get(), static_cast<IOVProxy*>(proxies[2].get())) << "b left, so it is skipped";
  EXPECT_EQ(iterator.Next(), nullptr) << "added after the snapshot";
  EXPECT_EQ(iterator.Next(), nullptr);

  // A missing list and an empty one behave like a finished walk, so a caller needs no check of its
  // own before the loop.
  EXPECT_EQ(TOVProxyIterator(nullptr).Next(), nullptr);
  EXPECT_EQ(TOVProxyIterator(new TOVProxyList).Next(), nullptr);
}

}  // namespace
