// The transaction tree: roots, lookups, start flags, commits, conflicts,
// progress and rollbacks of read-write transactions over the embedded server.

#include <gtest/gtest.h>

#include "tests/data/SessionFixture.h"

namespace {

// Each test begins with a connected root and an empty call log in the library spy. Most tests then
// compare two records: the event codes a listener noted, written as "h:7" for code 7, and the
// library calls the spy saw.
class TransactionProxyTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    session = Session();
    root = Root(session);
    ASSERT_TRUE(root->CheckConnected());
    // This comes last because connecting the root goes through the library as well, and those
    // calls would otherwise mix with the ones a test looks for.
    TLibrarySpy::Instance().calls.clear();
  }
  // The flags of the starts since the spy was cleared.
  static std::vector<int32_t> StartFlags() {
    std::vector<int32_t> flags;
    // The value logged with a start is its flags, and the order is that of the calls. A parent
    // that connects only now adds its own start here too.
    for (const auto& call : TLibrarySpy::Instance().Calls(QStringLiteral("start"))) flags.push_back(call.value);
    return flags;
  }
  // Changes a site's code in a new transaction under parent, which it answers.
  ComPtr<TOVTransactionInterface> Changing(IOVBaseTransaction* parent, const QString& code) {
    // The result has a pending change to record 21. Two such transactions under one root are what
    // the conflict tests need.
    ComPtr<TOVTransactionInterface> transaction = Transaction(parent);
    // This is EXPECT because ASSERT returns without a value and so cannot be used in a function
    // that answers one.
    EXPECT_EQ(SetText(transaction.get(), 21, u"code", code), 0);
    return transaction;
  }

  ComPtr<TOVSessionInterface> session;
  ComPtr<IOVBaseTransaction> root;
};

TEST_F(TransactionProxyTest, TransactionsAreFoundByNameDownTheTree) {
  ComPtr<TOVTransactionInterface> parent = Transaction(root.get());
  ComPtr<TOVTransactionInterface> child = Transaction(parent.get());
  child->Set_Name(QStringLiteral("child"));
  EXPECT_EQ(root->Get_Name(), QStringLiteral("Root"));
  EXPECT_EQ(session->FindTransaction(QStringLiteral("Root")).get(), root.get());
  EXPECT_EQ(session->FindTransaction(QStringLiteral("child")).get(), static_cast<IOVBaseTransaction*>(child.get()));
  EXPECT_EQ(session->FindTransaction(QStringLiteral("CHILD")), nullptr) << "exact names";
  EXPECT_EQ(session->FindTransaction(QStringLiteral("none")), nullptr);
  // The root is level 0, parent is 1 and child is 2.
  EXPECT_EQ(child->Get_Level(), 2);
  EXPECT_EQ(child->Get_TopMostParentTransaction().get(), root.get());
  EXPECT_EQ(child->Get_Session().get(), static_cast<IOVSession*>(session.get()));
  EXPECT_TRUE(parent->IsLinkedTo(child.get()));
  EXPECT_FALSE(child->IsLinkedTo(parent.get()));
  EXPECT_TRUE(root->Get_ReadOnly());
  EXPECT_TRUE(root->Get_Persistent());
}

TEST_F(TransactionProxyTest, ARootCloneSharesTheRootsHandle) {
  ComPtr<TOVRootTransactionInterface> clone(new TOVRootTransactionInterface);
  // The session already has its root, so this one is listed as a clone and does not replace it.
  clone->Set_Session(session.get());
  EXPECT_EQ(session->Get_RootTransactionClones()->Get_Count(), 1);
  EXPECT_TRUE(session->Get_HasDependents());
  ASSERT_TRUE(clone->CheckConnected());
  EXPECT_EQ(clone->Get_Handle(), root->Get_Handle());
  EXPECT_EQ(clone->Get_ParentTransaction().get(), root.get());
  // The clone has the root as its parent and still counts as level 0. Transactions below it
  // therefore start at level 1, just as they do below the root itself.
  EXPECT_EQ(clone->Get_Level(), 0);
  ComPtr<TOVTransactionInterface> child = Transaction(clone.get());
  ASSERT_TRUE(child->CheckConnected());
  EXPECT_EQ(child->Get_Level(), 1);
  // Cleared here so that the releases counted below come from the disconnect alone.
  TLibrarySpy::Instance().calls.clear();
  session->Disconnect();
  EXPECT_FALSE(clone->Get_Connected());
  EXPECT_FALSE(child->Get_Connected());
  const auto releases = TLibrarySpy::Instance().Calls(QStringLiteral("release"));
  ASSERT_EQ(releases.size(), 1u) << "the child's; the root's handle is the session's";
}

TEST_F(TransactionProxyTest, ClassesOfRecords) {
  ComPtr<TOVTransactionInterface> transaction = Transaction(root.get());
  EXPECT_EQ(transaction->GetClassID(21), 40);
  EXPECT_EQ(root->GetClassID(30), session->GetClassID(QStringLiteral("BOWarehouse")));
  // An id that names no object and the invalid id itself both answer the invalid class id and do
  // not throw.
  EXPECT_EQ(transaction->GetClassID(kNoSuchObject), COVAPIInvalidClassID);
  EXPECT_EQ(transaction->GetClassID(COVAPIInvalidRecordID), COVAPIInvalidClassID);
  EXPECT_TRUE(TLibrarySpy::Instance().openObjects.empty()) << "no object left open";
  // An ancestor class counts as a match, a class outside the record's own line does not, and a
  // missing record belongs to no class, not even to 40, which is the class of record 21.
  EXPECT_TRUE(transaction->IsA(session->GetClassID(QStringLiteral("BO")), 21));
  EXPECT_FALSE(transaction->IsA(session->GetClassID(QStringLiteral("BOWarehouse")), 21));
  EXPECT_FALSE(transaction->IsA(40, kNoSuchObject));
}

TEST_F(TransactionProxyTest, StartFlags) {
  struct Case {
    const char* what;
    // A function and not a finished transaction, so that each one is created inside the loop,
    // after the spy has been cleared.
    std::function<ComPtr<IOVReadWriteTransaction>()> make;
    int32_t flags;
  };
  const auto applet = [&](std::function<void(TOVTransactionInterface&)> setup, IOVBaseTransaction* parent = nullptr) {
    // The inner lambda copies setup and parent because it runs in the loop below, long after the
    // call that received them has returned. A null parent stands for the root.
    return [=, this]() -> ComPtr<IOVReadWriteTransaction> {
      ComPtr<TOVTransactionInterface> t = Transaction(parent ? parent : root.get());
      setup(*t);
      return t;
    };
  };
  ComPtr<TOVTransactionInterface> readOnlyParent = Transaction(root.get());
  // Set before the parent connects, since the mode goes into the start flags.
  readOnlyParent->Set_ReadOnly(true);
  ComPtr<TOVTransactionInterface> writingParent = Transaction(root.get());
  // Asking for read only, isolating the transaction and having a read-only parent all end in the
  // same 0x600. Only forbidding the commit gives 0x400.
  const Case cases[] = {
      {"may commit", applet([](auto&) {}), 0x800},
      {"may not commit", applet([](auto& t) { t.Set_CanCommit(false); }), 0x400},
      {"read only asked", applet([](auto& t) { t.Set_ReadOnly(true); }), 0x600},
      {"isolated", applet([](auto& t) { t.Set_Isolated(true); }), 0x600},
      {"under a read-only parent", applet([](auto&) {}, readOnlyParent.get()), 0x600},
      {"under a writing parent", applet([](auto&) {}, writingParent.get()), 0x800},
      {"scenario", [&]() -> ComPtr<IOVReadWriteTransaction> {
         ComPtr<TOVScenarioInterface> s(new TOVScenarioInterface);
         s->Set_Name(QStringLiteral("S0"));
         s->Set_ParentTransaction(root.get());
         return s;
       }, 0x500},
      {"scenario for export", [&]() -> ComPtr<IOVReadWriteTransaction> {
         ComPtr<TOVScenarioInterface> s(new TOVScenarioInterface);
         s->Set_Name(QStringLiteral("S1"));
         // Visibility 1 adds 0x1000 to the plain scenario's 0x500.
         s->Set_Visibility(1);
         s->Set_ParentTransaction(root.get());
         return s;
       }, 0x1500},
      {"scenario for both", [&]() -> ComPtr<IOVReadWriteTransaction> {
         ComPtr<TOVScenarioInterface> s(new TOVScenarioInterface);
         s->Set_Name(QStringLiteral("S2"));
         // Visibility 2 adds 0x2000 to the same 0x500, giving 0x2500.
         s->Set_Visibility(2);
         s->Set_ParentTransaction(root.get());
         return s;
       }, 0x2500},
      {"scenario below the first level", [&]() -> ComPtr<IOVReadWriteTransaction> {
         ComPtr<TOVScenarioInterface> s(new TOVScenarioInterface);
         s->Set_Name(QStringLiteral("S3"));
         // The scenario is set up like S0, but under a transaction that can write it starts with
         // 0x900 where S0 under the root has 0x500.
         s->Set_ParentTransaction(writingParent.get());
         return s;
       }, 0x900},
      {"two-phase scenario", [&]() -> ComPtr<IOVReadWriteTransaction> {
         ComPtr<TOVCRMScenarioInterface> s(new TOVCRMScenarioInterface);
         s->Set_Name(QStringLiteral("S4"));
         // The visibility is 2 as in S2, yet it leaves no trace in the flags: this kind starts
         // with 0x10000 alone.
         s->Set_Visibility(2);
         s->Set_ParentTransaction(root.get());
         return s;
       }, 0x10000},
  };
  // Both parents connect before the loop. Otherwise a child's Connect could start its parent
  // first, and the first flags logged would be the parent's.
  ASSERT_TRUE(readOnlyParent->CheckConnected());
  ASSERT_TRUE(writingParent->CheckConnected());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLibrarySpy::Instance().calls.clear();
    ComPtr<IOVReadWriteTransaction> transaction = c.make();
    transaction->Connect();
    const std::vector<int32_t> flags = StartFlags();
    ASSERT_FALSE(flags.empty());
    // Only the first start is compared, because it holds what the transaction asked for; a refused
    // start may be followed by another with different flags.
    EXPECT_EQ(flags.front(), c.flags);
  }
}

TEST_F(TransactionProxyTest, ARefusedReadWriteStartFallsBackToReadOnly) {
  TEventLog log;
  ComPtr<TOVTransactionInterface> transaction = Transaction(root.get());
  log.Listen(transaction.get());
  // A null handle refuses the start, and an empty optional lets the call go on to the library.
  // Only read-write starts are refused, so the read-only attempt that follows succeeds.
  TLibrarySpy::Instance().startTransaction = [](OAHandle, int32_t flags) -> std::optional<OAHandle> {
    if (flags & OA_TRN_READ_WRITE) return OA_NULL_HANDLE;
    return std::nullopt;
  };
  ASSERT_TRUE(transaction->CheckConnected());
  // The first attempt asks for 0x800 and is refused, and the second asks for 0x600. One event 12
  // carrying true tells the listener that the transaction became read-only.
  EXPECT_EQ(StartFlags(), (std::vector<int32_t>{0x800, 0x600}));
  EXPECT_EQ(log.events, QStringList{"h:12"});
  EXPECT_TRUE(log.handler->lastParams.ToBool());
  EXPECT_TRUE(transaction->Get_ReadOnly());

  // With the hook gone the same transaction gets its read-write start. The fallback lasts only
  // until the next connect, and the change back is announced by a second event 12 carrying false.
  TLibrarySpy::Instance().startTransaction = nullptr;
  transaction->Disconnect();
  ASSERT_TRUE(transaction->CheckConnected());
  EXPECT_EQ(log.events, (QStringList{"h:12", "h:12"}));
  EXPECT_FALSE(log.handler->lastParams.ToBool()) << "read-write obtained";
  EXPECT_FALSE(transaction->Get_ReadOnly());

  transaction->Set_ReadOnly(false);
  EXPECT_TRUE(transaction->Get_Connected()) << "the value it has already";
  // The mode is fixed when the handle is started, so a real change has to give up the handle,
  // whereas setting the present value leaves it alone.
  transaction->Set_ReadOnly(true);
  EXPECT_FALSE(transaction->Get_Connected());

  // A user who may only read gets a read-only transaction from the server (2079).
  ComPtr<TOVSessionInterface> viewer = Session(QStringLiteral("viewer"), kViewerPassword);
  ComPtr<TOVTransactionInterface> viewing = Transaction(Root(viewer).get());
  TEventLog viewerLog;
  viewerLog.Listen(viewing.get());
  ASSERT_TRUE(viewing->CheckConnected());
  EXPECT_EQ(viewerLog.events, QStringList{"h:12"});
  EXPECT_TRUE(viewing->Get_ReadOnly());
  EXPECT_FALSE(viewing->LockDatabase(10)) << "a read-only transaction locks nothing";
}

TEST_F(TransactionProxyTest, AnErrorBeforeTheCommitStopsItWithoutEvents) {
  TEventLog log;
  ComPtr<TOVTransactionInterface> transaction = Transaction(root.get());
  log.Listen(transaction.get());
  // The object is opened and destroyed through the library directly, so the proxy is not told of
  // the refusal and has to find the error itself when it is asked to commit.
  const OAHandle site = OAGetObject(transaction->Get_Handle(), 21);  // a warehouse refers to it
  ASSERT_EQ(OADestroyObject(site), OA_DELETE_REFUSED);
  // The destroy was refused, so the handle is still open and has to be released.
  OAReleaseObject(site);
  EXPECT_FALSE(transaction->Commit(true, false));
  EXPECT_EQ(log.events, QStringList{"h:6"}) << "the error count changed; neither event 7 nor 8";
  ASSERT_EQ(transaction->Get_ErrorCount(), 1);
  EXPECT_EQ(transaction->Get_Errors(0)->Get_Severity(), 1);
  EXPECT_FALSE(transaction->Get_OnlyWarnings());
  // The commit was stopped before it reached the library, which is why the transaction is still
  // connected.
  EXPECT_TRUE(TLibrarySpy::Instance().Calls(QStringLiteral("commit")).empty());
  EXPECT_TRUE(transaction->Get_Connected());
}

TEST_F(TransactionProxyTest, AHandlerRefusingTheCommitStopsItAndTheAfterEventStillComes) {
  TEventLog log;
  ComPtr<TOVTransactionInterface> transaction = Changing(root.get(), QStringLiteral("Nord"));
  log.Listen(transaction.get());
  // The handler answers by writing into params, which the sender reads after the call. Other codes
  // leave it untouched.
  log.handler->action = [](int32_t code, OleVariant& params) {
    if (code == COVProxyEventBeforeCommit) params = false;
  };
  EXPECT_FALSE(transaction->Commit(true, false));
  EXPECT_EQ(log.events, (QStringList{"h:7", "h:8"}));
  EXPECT_TRUE(TLibrarySpy::Instance().Calls(QStringLiteral("commit")).empty());
  EXPECT_EQ(GetText(transaction.get(), 21, u"code"), QStringLiteral("Nord")) << "the change is kept";

  // The handler stops refusing, and the change kept from the first attempt is what this commit
  // saves.
  log.handler->action = nullptr;
  log.events.clear();
  EXPECT_TRUE(transaction->Commit(false, false));
  EXPECT_EQ(log.events, (QStringList{"h:7", "h:8"}));
  EXPECT_FALSE(transaction->Get_Connected()) << "a commit ends the transaction";
  // The root is read because the transaction itself has ended.
  EXPECT_EQ(GetText(root.get(), 21, u"code"), QStringLiteral("Nord"));
}

TEST_F(TransactionProxyTest, TheSecondOfTwoCommitsOfOneRecordIsAConflict) {
  struct Case {
    const char* what;
    bool hideServerErrors;
    bool withChild;
    QList<int32_t> localErrors;  // after the server's
    bool keepsHandle;
  };
  const Case cases[] = {
      {"the server's errors", false, false, {}, true},
      {"no server errors", true, false, {COVMsgChangesMadeOutside}, true},
      {"with a child", true, true, {COVMsgChangesMadeOutside, COVMsgModificationsUndone}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<TOVTransactionInterface> first = Changing(root.get(), QStringLiteral("first"));
    // Both changes must be pending before either is committed. If second were started after the
    // first commit, it would already build on the new value and there would be no conflict.
    ComPtr<TOVTransactionInterface> second = Changing(root.get(), QStringLiteral("second"));
    ComPtr<TOVTransactionInterface> child;
    if (c.withChild) {
      child = Transaction(second.get());
      // The child is connected beforehand so that it is an open transaction by the time second
      // commits.
      ASSERT_TRUE(child->CheckConnected());
    }
    ASSERT_TRUE(first->Commit(false, false));
    // Listening starts after first has committed, so the log holds only what second's own commit
    // sends.
    TEventLog log;
    log.Listen(second.get());
    // With the library's errors hidden, the proxy has to explain the failure with errors of its
    // own. The switch is reset right after the call so that it does not reach the rest of the
    // round.
    TLibrarySpy::Instance().hideErrors = c.hideServerErrors;
    const OAHandle handle = second->Get_Handle();
    // InternalCommit tells a conflict from a plain failure, where Commit answers only false. It
    // also sends neither event 7 nor 8, so those are missing from the expected events.
    EXPECT_EQ(second->InternalCommit(false), c.withChild ? COVCommitFailed : COVCommitConflict);
    TLibrarySpy::Instance().hideErrors = false;
    const int32_t serverErrors = c.hideServerErrors ? 0 : 1;
    // The three cases give 1 + 0, 0 + 1 and 0 + 2 errors. The server's error comes first, so the
    // local ones are read from index serverErrors onwards.
    ASSERT_EQ(second->Get_ErrorCount(), serverErrors + c.localErrors.size());
    if (serverErrors) {
      const ComPtr<IOVServerDBError> error = second->Get_Errors(0).Query<IOVServerDBError>();
      ASSERT_TRUE(error);
      EXPECT_EQ(error->Get_ErrorCode(), OA_COMMIT_CONFLICT);
    }
    for (int32_t i = 0; i < c.localErrors.size(); ++i) {
      const ComPtr<IOVLocalDBError> error = second->Get_Errors(serverErrors + i).Query<IOVLocalDBError>();
      ASSERT_TRUE(error);
      EXPECT_EQ(error->Get_RscStringID(), c.localErrors[i]);
    }
    // With a child, the child's commit into it came first: a data change.
    EXPECT_EQ(log.events, c.withChild ? QStringList({"h:5", "h:6"}) : QStringList({"h:6"}));
    EXPECT_EQ(second->Get_Connected(), c.keepsHandle);
    // A conflict leaves the transaction connected and lets exactly one refresh pass without events
    // 1 and 2. With a child the transaction has lost its connection, so there is no handle to
    // compare.
    if (c.keepsHandle) {
      log.events.clear();
      second->Refresh();
      EXPECT_EQ(log.events, QStringList{"h:6"}) << "the refresh after a conflict is quiet (outside a commit "
                                                   "it still clears the errors)";
      EXPECT_EQ(second->Get_Handle(), handle) << "and keeps the handle";
      log.events.clear();
      second->Refresh();
      EXPECT_EQ(log.events, (QStringList{"h:1", "h:2"})) << "the next one is not quiet";
      EXPECT_NE(second->Get_Handle(), handle);
    }
    EXPECT_TRUE(first->Rollback(false));
  }
}

TEST_F(TransactionProxyTest, ACommitThatFailsWithAnErrorEndsCommitting) {
  ComPtr<TOVTransactionInterface> parent = Transaction(root.get());
  ComPtr<TOVTransactionInterface> child = Transaction(parent.get());
  child->Set_CanCommit(false);
  TEventLog parentLog(QStringLiteral("parent")), childLog(QStringLiteral("child"));
  parentLog.Listen(parent.get());
  childLog.Listen(child.get());
  // The exception is thrown out of event 7, after the commit has begun, and that is the path on
  // which the committing state could be left behind.
  parentLog.handler->action = [](int32_t code, OleVariant&) {
    if (code == COVProxyEventBeforeCommit) throw Exception(QStringLiteral("refused by a handler"));
  };
  ASSERT_TRUE(parent->CheckConnected());
  // The handler throws Exception, but the caller of Commit receives it as an EOleException.
  EXPECT_THROW(parent->Commit(false, false), EOleException);
  // The throwing handler is removed and the child's log emptied, so what follows shows the later
  // notice alone.
  parentLog.handler->action = nullptr;
  childLog.events.clear();
  // While a commit runs, the children are not told of data changes. If the state had stuck, the
  // child's log would stay empty here.
  parent->NotifyDataChange(nullptr, false);
  EXPECT_EQ(childLog.events, (QStringList{"child:1", "child:2", "child:19"}))
      << "no longer committing: the children hear of changes again";
}

TEST_F(TransactionProxyTest, AConflictMakesTheCommitFail) {
  ComPtr<TOVTransactionInterface> first = Changing(root.get(), QStringLiteral("first"));
  ComPtr<TOVTransactionInterface> second = Changing(root.get(), QStringLiteral("second"));
  ASSERT_TRUE(first->Commit(false, false));
  TEventLog log;
  log.Listen(second.get());
  EXPECT_FALSE(second->Commit(true, false));
  // Event 6 falls between 7 and 8 because the error arrives during the commit. Events 1 and 2 are
  // missing although the transaction refreshes itself after the conflict.
  EXPECT_EQ(log.events, (QStringList{"h:7", "h:6", "h:8"})) << "its own refresh is quiet";
  EXPECT_TRUE(second->Get_Connected());
  // An ordinary refresh clears the errors, so the one made inside the commit has to spare them, or
  // the caller would get false with no reason to show.
  EXPECT_EQ(second->Get_ErrorCount(), 1) << "the errors stay through the refresh";
}

TEST_F(TransactionProxyTest, CommitProgress) {
  ComPtr<TOVTransactionInterface> parent = Transaction(root.get());
  ComPtr<TOVTransactionInterface> a = Transaction(parent.get());
  ComPtr<TOVTransactionInterface> b = Transaction(parent.get());
  TEventLog log;
  log.Listen(parent.get());
  a->CommitProgressCallback(50, QStringLiteral("Saving"), false);
  // The last argument marks the end: the 20 and the text passed here are dropped in favour of 100
  // and an empty text.
  b->CommitProgressCallback(20, QStringLiteral("Saving"), true);
  EXPECT_EQ(a->Get_CommitProgressText(), QStringLiteral("Saving"));
  EXPECT_EQ(b->Get_CommitProgressPercentage(), 100) << "finished";
  EXPECT_EQ(b->Get_CommitProgressText(), QString());
  // The children stand at 50 and 100, together 150. That gives 150 x 90 / 2 = 6750, and dividing
  // by 100 leaves 67 because the fraction is cut off.
  EXPECT_EQ(parent->Get_CommitProgressPercentage(), 67) << "(150 x 90 / 2 + 0) / 100";
  EXPECT_EQ(log.events, (QStringList{"h:13", "h:13"})) << "progress goes up to the parent";

  // A commit with progress: the library's steps arrive before it returns.
  ComPtr<TOVTransactionInterface> changing = Changing(root.get(), QStringLiteral("Nord"));
  TEventLog progress;
  progress.Listen(changing.get());
  QList<int32_t> percentages;
  // The percentage is read inside the event, since after Commit returns only the final value could
  // be seen.
  progress.handler->action = [&](int32_t code, OleVariant&) {
    if (code == COVProxyEventCommitProgress) percentages << changing->Get_CommitProgressPercentage();
  };
  EXPECT_TRUE(changing->Commit(false, true));
  // The number of steps belongs to the library, so only a minimum of two and the closing 100 are
  // checked.
  ASSERT_GE(percentages.size(), 2) << progress.events.join(u',').toStdString();
  EXPECT_EQ(percentages.last(), 100);
  EXPECT_EQ(TLibrarySpy::Instance().Calls(QStringLiteral("commit")).back().value, ovapicfWithRestart);
}

TEST_F(TransactionProxyTest, AReadOnlyCommitRollsBackAndSucceeds) {
  ComPtr<TOVTransactionInterface> transaction = Transaction(root.get());
  transaction->Set_CanCommit(false);
  ASSERT_TRUE(transaction->CheckConnected());
  // Taken before the commit, because the transaction may have no handle, or another one,
  // afterwards.
  const OAHandle handle = transaction->Get_Handle();
  // The commit answers true though nothing was saved: a transaction that may not commit has
  // nothing to lose, so ending it by a rollback counts as success.
  EXPECT_TRUE(transaction->Commit(false, false));
  EXPECT_TRUE(TLibrarySpy::Instance().Calls(QStringLiteral("commit")).empty());
  const auto rollbacks = TLibrarySpy::Instance().Calls(QStringLiteral("rollback"));
  ASSERT_FALSE(rollbacks.empty());
  EXPECT_EQ(rollbacks.front().handle, handle);
}

TEST_F(TransactionProxyTest, Rollbacks) {
  TEventLog log;
  ComPtr<TOVTransactionInterface> transaction = Changing(root.get(), QStringLiteral("Nord"));
  log.Listen(transaction.get());
  // The error gives the rollback something to clear. Its last argument is false, which keeps the
  // adding itself quiet; otherwise the first list below would begin with "h:6".
  transaction->AddError(4711, 0, OleVariant::Null(), false);
  log.handler->action = [](int32_t code, OleVariant& params) {
    if (code == COVProxyEventBeforeRollback) params = false;
  };
  EXPECT_FALSE(transaction->Rollback(true));
  EXPECT_EQ(log.events, (QStringList{"h:9", "h:10"})) << "event 10 follows a refused rollback";
  EXPECT_TRUE(transaction->Get_Connected());

  log.handler->action = nullptr;
  log.events.clear();
  EXPECT_TRUE(transaction->Rollback(true));
  // The order is the question to the handler, the cleared errors, the refresh as the pair 1 and 2,
  // and last the after event. The 6 appears only because of the error added above.
  EXPECT_EQ(log.events, (QStringList{"h:9", "h:6", "h:1", "h:2", "h:10"}));
  EXPECT_EQ(transaction->Get_ErrorCount(), 0);
  EXPECT_EQ(GetText(transaction.get(), 21, u"code"), QStringLiteral("North")) << "the change went";
}

TEST_F(TransactionProxyTest, RefreshingTheRootDisconnectsTheTransactionsBelow) {
  TEventLog log;
  ComPtr<TOVTransactionInterface> transaction = Transaction(root.get());
  ASSERT_TRUE(transaction->CheckConnected());
  log.Listen(root.get());
  log.Listen(transaction.get());
  // Both listeners write into the same log, so the list shows the two pairs of events nested and
  // not one after the other.
  root->Refresh();
  EXPECT_EQ(log.events, (QStringList{"h:1", "h:1", "h:2", "h:2"})) << "children first";
  EXPECT_FALSE(transaction->Get_Connected());
  EXPECT_TRUE(root->Get_Connected());
  // The disconnect is not final: the transaction can start again under the refreshed root.
  EXPECT_TRUE(transaction->CheckConnected());
}

TEST_F(TransactionProxyTest, ErrorsOfTheTreeAndLinks) {
  ComPtr<TOVTransactionInterface> parent = Transaction(root.get());
  ComPtr<TOVTransactionInterface> child = Transaction(parent.get());
  TEventLog log;
  log.Listen(parent.get());
  parent->AddError(1, 0, OleVariant::Null(), false);
  // The last argument is true here, so this error sends event 6, while the parent's own error
  // above was added silently. That is why the list holds one entry for two errors.
  child->AddError(2, 0, VarArrayOf({QStringLiteral("x")}), true);
  EXPECT_EQ(log.events, QStringList{"h:6"}) << "the child's notice reaches its parent";
  ASSERT_EQ(parent->Get_ErrorCount(), 2);
  EXPECT_EQ(parent->Get_Errors(0).Query<IOVLocalDBError>()->Get_RscStringID(), 2) << "the children's first";
  EXPECT_EQ(parent->Get_Errors(1).Query<IOVLocalDBError>()->Get_RscStringID(), 1);
  // With two errors the valid indexes are 0 and 1, and an index past the end answers null.
  EXPECT_EQ(parent->Get_Errors(2), nullptr);
  EXPECT_TRUE(parent->Get_OnlyWarnings());
  // Severity 1 counts as an error and severity 0 as a warning, so a single one of these in a child
  // is enough to change the parent's answer.
  child->AddError(3, 1, OleVariant::Null(), false);
  EXPECT_FALSE(parent->Get_OnlyWarnings());
  // The answer tells whether there was anything to clear. The call reaches the children's errors
  // too, since the count covers them and drops to 0.
  EXPECT_TRUE(parent->ClearErrors(false));
  EXPECT_EQ(parent->Get_ErrorCount(), 0);
  EXPECT_FALSE(parent->ClearErrors(false));

  log.events.clear();
  // The deletion is announced as one data change for the whole class, not one for each record.
  parent->DeleteAllRecords(session->GetClassID(QStringLiteral("BOWarehouse")));
  EXPECT_EQ(log.events, QStringList{"h:5"});
  EXPECT_EQ(parent->GetClassID(30), COVAPIInvalidClassID) << "deleted in the transaction";
}

// A transaction freed with errors clears them with their notice; one without errors sends none.
TEST_F(TransactionProxyTest, ATransactionFreedWithErrorsSendsTheErrorCountNotice) {
  for (const bool withErrors : {true, false}) {
    QStringList events;
    // The handler and its list are declared before the transaction and held separately, so both
    // are still there when the notice comes during its destruction.
    ComPtr<TRecordingHandler> handler(new TRecordingHandler(QStringLiteral("h"), &events));
    ComPtr<TOVTransactionInterface> transaction = Transaction(root.get());
    if (withErrors) transaction->AddError(1, 0, OleVariant::Null(), false);
    // Registered after the error was added, so only what the freeing sends can reach the list.
    transaction->RegisterEventHandler(handler.get());
    // Letting go of the reference frees the transaction here, before the list is compared.
    transaction = nullptr;
    EXPECT_EQ(events, withErrors ? QStringList{"h:6"} : QStringList{}) << withErrors;
  }
}

}  // namespace
