/*
 * Checks that an outer object and the inner objects registered with it behave as one COM object. A
 * query on a part is answered from its own interfaces or passed to the outer object, which
 * searches the other parts, and IUnknown is the outer object's throughout. References are counted
 * on the outer object, and the parts are freed with it. The tests therefore create the parts with
 * plain new and hold the whole through a ComPtr; an inner object without an outer one counts for
 * itself.
 */
#include <gtest/gtest.h>

#include "foundation/OVAggregationObject_O.h"
#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

namespace {

// Derived from IDispatch, unlike ISecond, so that the dispatch methods can be called through it in
// the last test.
struct IFirst : IDispatch {
  OV_INTERFACE_ID("{0B5E7C10-0001-4D5A-8F00-000000000001}")
  virtual int First() = 0;
};

struct ISecond : IUnknown {
  OV_INTERFACE_ID("{0B5E7C10-0002-4D5A-8F00-000000000002}")
  virtual int Second(int mode) = 0;
};

class TFirstInner : public TImplements<TOVInnerAggregationObject, IFirst> {
  OV_CLASS(TFirstInner, TOVInnerAggregationObject)
 public:
  using TImplements::TImplements;
  int First() override { return 1; }
  // Counts the calls of GetInterface, which shows how often a query reached this object.
  int asked = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    ++asked;
    return TImplements::GetInterface(iid, obj);
  }
};

class TSecondInner : public TImplements<TOVInnerAggregationObject, ISecond> {
  OV_CLASS(TSecondInner, TOVInnerAggregationObject)
 public:
  using TImplements::TImplements;
  // The mode picks the outcome: 1 to 4 throw inside SafeCall, which turns the exception into an
  // error for the caller, and anything else gives 2. In mode 4 the exception carries S_FALSE,
  // which is a success code and so cannot report a failure.
  int Second(int mode) override {
    return SafeCall([&] {
      if (mode == 1) throw EAbort(QStringLiteral("quiet"));
      if (mode == 2) throw EOleSysError(QStringLiteral("coded"), E_INVALIDARG, 5);
      if (mode == 3) throw EListError(QStringLiteral("plain"), 6);
      if (mode == 4) throw EOleSysError(QStringLiteral("positive"), S_FALSE);
      return 2;
    });
  }
  // Counter owned by the test; left null when the test does not care about destruction.
  int* destroyed = nullptr;
  ~TSecondInner() override {
    if (destroyed) ++*destroyed;
  }
};

// Adds 100, while the inner object adds 1, so the final number tells which handlers ran.
struct TNotifiedOuter : TOVOuterAggregationObject {
  QStringList fromInner;
  void NotificationFromInner(const QString& code, OleVariant& data) override {
    fromInner << code;
    data = data.ToInteger() + 100;
  }
};

struct TNotifiedInner : TOVInnerAggregationObject {
  using TOVInnerAggregationObject::TOVInnerAggregationObject;
  QStringList log;
  void NotificationFromOuter(const QString& code, OleVariant& data) override {
    // Logged before the value is raised, so the log shows what this object received.
    log << code + QLatin1Char(':') + data.ToString();
    data = data.ToInteger() + 1;
    TOVInnerAggregationObject::NotificationFromOuter(code, data);
  }
};

}  // namespace

TEST(AggregationTest, EveryPartAnswersWithTheOuterIdentity) {
  auto* outer = new TOVOuterAggregationObject;
  auto* first = new TFirstInner(outer);
  auto* second = new TSecondInner(outer);
  ComPtr<IUnknown> identity(outer->GetUnknown());
  EXPECT_EQ(outer->GetInnerObjectsCount(), 2);

  ComPtr<IFirst> f = identity.Query<IFirst>();
  ComPtr<ISecond> s = identity.Query<ISecond>();
  ASSERT_TRUE(f && s);
  EXPECT_EQ(f.Query<IUnknown>().get(), identity.get());
  EXPECT_EQ(s.Query<IUnknown>().get(), identity.get());
  // A sibling's interface is reached through the other inner object.
  EXPECT_EQ(f.Query<ISecond>().get(), s.get());
  EXPECT_EQ(s.Query<IFirst>().get(), f.get());
  EXPECT_EQ(f->First() + s->Second(0), 3);
  EXPECT_FALSE(f.Query<IConnectionPointContainer>());

  // One count, on the outer object.
  EXPECT_EQ(outer->RefCount(), 3);
  // The three references on the outer object are identity, f and s; those taken by the queries
  // above are already released. The inner counts stay at zero however many of their interfaces are
  // held.
  EXPECT_EQ(first->RefCount(), 0);
  EXPECT_EQ(second->RefCount(), 0);
}

TEST(AggregationTest, AnInnerObjectIsNeverAskedOnBehalfOfItself) {
  auto* outer = new TOVOuterAggregationObject;
  auto* first = new TFirstInner(outer);
  new TSecondInner(outer);
  ComPtr<IUnknown> identity(outer->GetUnknown());
  ComPtr<IFirst> f = identity.Query<IFirst>();
  // Reset after the query for IFirst, which has already asked this object, so only the next query
  // is counted.
  first->asked = 0;
  EXPECT_FALSE(f.Query<IConnectionPointContainer>());
  EXPECT_EQ(first->asked, 1) << "its own table once, then the outer object skips it";
}

// An inner object can collect references before it has an outer one. Registration has to move
// them, or later releases, which go to the outer object, would free it too early.
TEST(AggregationTest, ReferencesCountedBeforeRegistrationMoveToTheOuterObject) {
  auto* outer = new TOVOuterAggregationObject;
  ComPtr<IUnknown> identity(outer->GetUnknown());
  auto* standalone = new TFirstInner(nullptr);
  standalone->AddRef();
  standalone->AddRef();
  EXPECT_EQ(standalone->RefCount(), 2);
  outer->RegisterInnerAggregationObject(standalone);
  EXPECT_EQ(standalone->RefCount(), 0);
  // One reference of identity plus the two moved ones.
  EXPECT_EQ(outer->RefCount(), 3);
  // Gives back the two moved references; identity keeps the last one and frees both objects at the
  // end.
  outer->Release();
  outer->Release();
  EXPECT_EQ(outer->RefCount(), 1);
}

// A query during destruction raises the count from zero and drops it to zero again. That second
// zero must not start another round of freeing.
TEST(AggregationTest, ReleasingDuringDestructionDoesNotFreeTwice) {
  struct TCountedOuter : TOVOuterAggregationObject {
    int* destroyed;
    explicit TCountedOuter(int* d) : destroyed(d) {}
    ~TCountedOuter() override { ++*destroyed; }
  };
  // Takes and drops a reference to its aggregate while being freed.
  struct TTouchingInner : TOVInnerAggregationObject {
    using TOVInnerAggregationObject::TOVInnerAggregationObject;
    ~TTouchingInner() override {
      ComPtr<IUnknown> identity;
      QueryInterface(uuidof<IUnknown>(), identity.OutPtr());
    }
  };
  int destroyed = 0;
  auto* outer = new TCountedOuter(&destroyed);
  new TTouchingInner(outer);
  // The temporary pointer holds the only reference, so resetting it frees the outer object and
  // with it the inner one.
  ComPtr<IUnknown>(outer->GetUnknown()).Reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(AggregationTest, AStandAloneInnerObjectCountsOnItselfAndFreesAtZero) {
  int destroyed = 0;
  auto* inner = new TSecondInner(nullptr);
  inner->destroyed = &destroyed;
  ComPtr<ISecond> s;
  ASSERT_EQ(inner->QueryInterface(uuidof<ISecond>(), s.OutPtr()), S_OK);
  EXPECT_EQ(inner->RefCount(), 1);
  void* unknown = nullptr;
  // Without an outer object there is no identity to hand out, so IUnknown is refused while ISecond
  // is given.
  EXPECT_EQ(inner->QueryInterface(uuidof<IUnknown>(), &unknown), E_NOINTERFACE);
  EXPECT_EQ(inner->GetOuterMostAggregationObject(), inner);
  s.Reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(AggregationTest, OuterMostObjectIsFoundThroughNestedInnerObjects) {
  auto* outer = new TOVOuterAggregationObject;
  ComPtr<IUnknown> identity(outer->GetUnknown());
  auto* middle = new TOVInnerAggregationObject(outer);
  auto* nested = new TFirstInner(middle);
  // The search climbs past middle to the top, whereas OuterObject gives only the next object up.
  EXPECT_EQ(nested->GetOuterMostAggregationObject(), outer);
  EXPECT_EQ(nested->OuterObject(), middle);
  // Nested inner objects are searched through their own outer object.
  EXPECT_TRUE(identity.Query<IFirst>());
}

TEST(AggregationTest, NotificationsTravelInAndOut) {
  auto* outer = new TNotifiedOuter;
  ComPtr<IUnknown> identity(outer->GetUnknown());
  auto* a = new TNotifiedInner(outer);
  auto* b = new TNotifiedInner(outer);
  OleVariant data = 1;
  // Inner objects are called in the order they were registered: a receives 1 and leaves 2, b
  // receives 2 and leaves 3. The way out then adds 100, giving 103.
  outer->NotifyInner(QStringLiteral("code"), data);
  EXPECT_EQ(a->log, QStringList{QStringLiteral("code:1")});
  EXPECT_EQ(b->log, QStringList{QStringLiteral("code:2")}) << "inner objects share and change the data";
  EXPECT_EQ(data.ToInteger(), 3);
  b->NotifyOuter(QStringLiteral("up"), data);
  EXPECT_EQ(outer->fromInner, QStringList{QStringLiteral("up")});
  EXPECT_EQ(data.ToInteger(), 103);
}

TEST(AggregationTest, SafecallExceptionsBecomeCodesWithTheirMessage) {
  auto* outer = new TOVOuterAggregationObject;
  new TSecondInner(outer);
  ComPtr<ISecond> s = ComPtr<IUnknown>(outer->GetUnknown()).Query<ISecond>();
  struct Case { int mode; HRESULT code; const char* message; int helpContext; bool silent; };
  // An abort gets the silent code, a failure code is kept, and both an exception without a code
  // and one with a success code become E_UNEXPECTED. Message and help context survive in each
  // case.
  for (const Case& c : {Case{1, SilentExceptionErrorCode, "quiet", 0, true}, Case{2, E_INVALIDARG, "coded", 5, false},
                        Case{3, E_UNEXPECTED, "plain", 6, false}, Case{4, E_UNEXPECTED, "positive", 0, false}}) {
    try {
      s->Second(c.mode);
      // Not fatal, so the remaining modes are still tried.
      ADD_FAILURE() << c.mode;
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.mode;
      EXPECT_EQ(e.Message(), QLatin1String(c.message)) << c.mode;
      EXPECT_EQ(e.HelpContext(), c.helpContext) << c.mode;
      EXPECT_EQ(IsSilentExceptionObject(e), c.silent) << "silent again on the caller's side";
    }
  }
}

TEST(AggregationTest, DispatchSlotsGiveTheStandardAnswers) {
  auto* outer = new TOVOuterAggregationObject;
  new TFirstInner(outer);
  ComPtr<IFirst> f = ComPtr<IUnknown>(outer->GetUnknown()).Query<IFirst>();
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int32_t count = -1;
  EXPECT_EQ(f->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  void* info = nullptr;
  EXPECT_EQ(f->GetTypeInfo(0, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(f->GetIDsOfNames(GUID_NULL, nullptr, 0, 0, nullptr), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(f->Invoke(1, GUID_NULL, 0, 0, nullptr, 0, nullptr), S_OK);
}
