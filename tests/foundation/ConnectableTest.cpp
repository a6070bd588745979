/*
 * Checks how two aggregates connect to each other in both directions through one call. A Party
 * wraps an outer object, its identity reference and an inner object built from two interface ids,
 * and logs the four connection events. Connecting makes each side advise itself on the partner's
 * connection point and remember the cookie in its inner Connections list; disconnecting from one
 * side undoes both halves. The tests compare point counts, cookie lists and logs.
 */
#include <gtest/gtest.h>

#include "foundation/OVAggregationObject_O.h"
#include "platform/com/Exceptions.h"

namespace {

constexpr TGUID IID_A = TGUID::Literal("{7E3D0A10-0001-4B6C-9D2E-0000000000A1}");
constexpr TGUID IID_B = TGUID::Literal("{7E3D0A10-0002-4B6C-9D2E-0000000000B2}");

// A connectable aggregate whose connection events are logged.
struct Party {
  TOVConnectableOuterAggregationObject* outer = new TOVConnectableOuterAggregationObject;
  // Holds a reference that keeps the aggregate alive, while outer and inner are plain pointers. It
  // is initialised from outer, so outer must stay declared before it.
  ComPtr<IUnknown> identity{outer->GetUnknown()};
  TOVConnectableInnerAggregationObject* inner;
  QStringList log;

  Party(const TGUID& iid1, const TGUID& iid2) : inner(new TOVConnectableInnerAggregationObject(outer, iid1, iid2)) {
    // Builds a handler that logs the event name and the id it was given; an id other than IID_A is
    // logged as B. The handlers capture this, so a Party must not be copied or moved.
    auto record = [this](const char* what) {
      return [this, what](IUnknown*, const TGUID& iid) {
        log << QString::fromLatin1(what) + (iid == IID_A ? QStringLiteral(" A") : QStringLiteral(" B"));
      };
    };
    outer->OnBeforeNewConnection = record("before new");
    outer->OnAfterNewConnection = record("after new");
    outer->OnBeforeFreeConnection = record("before free");
    outer->OnAfterFreeConnection = record("after free");
  }
  ComPtr<IOVConnectable> Connectable() const { return identity.Query<IOVConnectable>(); }
  int Count(const TGUID& iid) const { return Connectable()->Get_ConnectionCount(iid); }
};

}  // namespace

TEST(ConnectableTest, TwoAggregatesConnectAndDisconnectSymmetrically) {
  // The ids are mirrored. NewConnection takes the caller's own id, A for a, while the events of a
  // name the partner's, B.
  Party a(IID_A, IID_B), b(IID_B, IID_A);
  a.Connectable()->NewConnection(b.identity.get(), IID_A);

  // Each advised itself on the other's point: A sits on B's B point, B on A's A point.
  EXPECT_EQ(a.Count(IID_A), 1);
  EXPECT_EQ(a.Count(IID_B), 0);
  EXPECT_EQ(b.Count(IID_B), 1);
  EXPECT_EQ(a.Connectable()->Get_Connections(IID_A, 0).get(), b.identity.get());
  EXPECT_EQ(b.Connectable()->Get_Connections(IID_B, 0).get(), a.identity.get());
  EXPECT_FALSE(a.Connectable()->Get_Connections(IID_A, 1));
  EXPECT_GT(a.inner->Connections().Find(b.identity.get()), 0);
  EXPECT_GT(b.inner->Connections().Find(a.identity.get()), 0);
  EXPECT_EQ(a.log, QStringList({"before new B", "after new B"}));
  EXPECT_EQ(b.log, QStringList({"before new A", "after new A"}));

  // Connecting again changes nothing.
  a.Connectable()->NewConnection(b.identity.get(), IID_A);
  EXPECT_EQ(a.Count(IID_A), 1);

  a.log.clear();
  b.log.clear();
  b.Connectable()->FreeConnection(a.identity.get(), IID_B);
  EXPECT_EQ(a.Count(IID_A), 0);
  EXPECT_EQ(b.Count(IID_B), 0);
  EXPECT_EQ(a.inner->Connections().Count(), 0);
  EXPECT_EQ(b.inner->Connections().Count(), 0);
  EXPECT_EQ(b.log, QStringList({"before free A", "after free A"}));
  EXPECT_EQ(a.log, QStringList({"before free B", "after free B"}));
}

TEST(ConnectableTest, FreeConnectionsLeavesEveryPartner) {
  Party hub(IID_A, IID_B), first(IID_B, IID_A), second(IID_B, IID_A);
  ComPtr<IOVRemoteConnectable> remote = hub.identity.Query<IOVRemoteConnectable>();
  remote->NewRemoteConnection(first.identity.get(), GUIDToString(IID_A));
  remote->NewRemoteConnection(second.identity.get(), GUIDToString(IID_A));
  EXPECT_EQ(hub.Count(IID_A), 2);
  // One call without arguments drops both partners, and the counts on their side show that their
  // halves go too.
  hub.Connectable()->FreeConnections();
  EXPECT_EQ(hub.Count(IID_A), 0);
  EXPECT_EQ(first.Count(IID_B), 0);
  EXPECT_EQ(second.Count(IID_B), 0);
  EXPECT_EQ(hub.inner->Connections().Count(), 0);
}

TEST(ConnectableTest, NotificationsForOtherIdsOrUnknownPartnersDoNothing) {
  Party a(IID_A, IID_B), b(IID_B, IID_A);
  const TGUID stranger = TGUID::Literal("{7E3D0A10-0003-4B6C-9D2E-0000000000C3}");
  // The id belongs to neither party, so nothing is connected, and the call that follows finds no
  // connection to free.
  a.Connectable()->NewConnection(b.identity.get(), stranger);
  a.Connectable()->FreeConnection(b.identity.get(), IID_A);
  EXPECT_EQ(a.inner->Connections().Count(), 0);
  EXPECT_TRUE(a.log.isEmpty());
}

TEST(ConnectableTest, AFailedAdviseLeavesNoConnectionUnderWay) {
  Party a(IID_A, IID_B);
  auto* plain = new TOVOuterAggregationObject;  // no connection point container
  ComPtr<IUnknown> partner(plain->GetUnknown());
  EXPECT_THROW(a.Connectable()->NewConnection(partner.get(), IID_A), EOleException);
  // A connection under way is listed with cookie -1. After the failure Find has to give 0, or the
  // partner would still count as present.
  EXPECT_EQ(a.inner->Connections().Find(partner.get()), 0);
  EXPECT_EQ(a.inner->Connections().Count(), 0);
}

TEST(ConnectableTest, AConnectableInnerObjectNeedsAConnectableOuterObject) {
  auto* outer = new TOVOuterAggregationObject;
  ComPtr<IUnknown> identity(outer->GetUnknown());
  EXPECT_THROW(new TOVConnectableInnerAggregationObject(outer, IID_A, IID_B), EInvalidOperation);
}

TEST(ConnectableTest, OneIdGivesOnePoint) {
  // Equal ids must not create a second point under the same id.
  Party a(IID_A, IID_A);
  EXPECT_EQ(a.outer->ConnectionPoints()->FixConnectionPoints()->PointCount(), 1);
}
