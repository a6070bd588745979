/*
 * Checks connection points, their container and enumerators, an iterator over sinks and the list
 * that remembers cookies. The fixture builds one aggregate with a container and four numbered
 * sinks; a point made by MakePoint logs +n when sink n connects and -n when it leaves. A sink
 * occupies a slot, and its cookie is the slot index plus 1. Enumerators fix the number of slots
 * when they are made, whereas the iterator follows later changes.
 */
#include <gtest/gtest.h>

#include "foundation/OVAggregationObject_O.h"
#include "platform/com/Exceptions.h"

namespace {

constexpr TGUID IID_ISink = TGUID::Literal("{4A0B2C3D-0001-4E5F-8A9B-000000000010}");
constexpr TGUID IID_IOther = TGUID::Literal("{4A0B2C3D-0002-4E5F-8A9B-000000000020}");

}  // namespace

// An aggregate with connection points, and sinks to advise on them.
struct ConnectionPointTest : ::testing::Test {
  TOVOuterAggregationObject* outer = new TOVOuterAggregationObject;
  ComPtr<IUnknown> identity{outer->GetUnknown()};
  TOVConnectionPoints* container = new TOVConnectionPoints(outer);
  QStringList events;
  // Members are destroyed in reverse order, so sinks and events go before identity lets go of the
  // aggregate. That works because freeing the aggregate raises no events, whose handler would use
  // both.
  std::vector<ComPtr<IUnknown>> sinks;

  ConnectionPointTest() {
    for (int i = 0; i < 4; ++i) sinks.emplace_back((new TInterfacedObject)->GetUnknown());
  }
  int SinkNumber(IUnknown* sink) const {
    for (size_t i = 0; i < sinks.size(); ++i)
      if (sinks[i].get() == sink) return int(i);
    return -1;
  }
  TFixConnectionPoint* MakePoint(const TGUID& iid, TConnectionKind kind) {
    return container->FixConnectionPoints()->CreateConnectionPoint(iid, kind, [this](IUnknown* sink, bool on) {
      events << (on ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(SinkNumber(sink));
    });
  }
  int32_t Advise(IConnectionPoint* point, int sink) {
    int32_t cookie = 0;
    EXPECT_EQ(point->Advise(sinks[size_t(sink)].get(), &cookie), S_OK);
    return cookie;
  }
};

TEST_F(ConnectionPointTest, CookiesNameTheirSlotsAndFreedSlotsAreReused) {
  TFixConnectionPoint* point = MakePoint(IID_ISink, ckMulti);
  EXPECT_EQ(Advise(point, 0), 1);
  EXPECT_EQ(Advise(point, 1), 2);
  EXPECT_EQ(point->Unadvise(1), S_OK);
  // Unadvise(1) emptied slot 0, so sink 2 gets cookie 1 again. Sink 3 finds no empty slot and is
  // appended as slot 2, cookie 3.
  EXPECT_EQ(Advise(point, 2), 1);
  EXPECT_EQ(Advise(point, 3), 3);
  EXPECT_EQ(events, QStringList({"+0", "+1", "-0", "+2", "+3"}));
}

TEST_F(ConnectionPointTest, UnknownCookiesAreRefusedWithoutAnEvent) {
  TFixConnectionPoint* point = MakePoint(IID_ISink, ckMulti);
  Advise(point, 0);
  events.clear();
  // Cookie 1 is the one in use: 0 and -1 lie below it, 2 and 99 beyond the last slot. Further
  // down, 1 itself is refused once its slot is empty.
  for (int32_t cookie : {0, -1, 2, 99}) EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION) << cookie;
  EXPECT_EQ(point->Unadvise(1), S_OK);
  EXPECT_EQ(point->Unadvise(1), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(events, QStringList({"-0"}));
}

TEST_F(ConnectionPointTest, ASingleSinkPointRefusesASecondSinkUntilTheFirstLeaves) {
  TFixConnectionPoint* point = MakePoint(IID_ISink, ckSingle);
  EXPECT_EQ(Advise(point, 0), 1);
  int32_t cookie = 0;
  EXPECT_EQ(point->Advise(sinks[1].get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(events, QStringList({"+0"})) << "the refused sink is not announced";
  EXPECT_EQ(point->Unadvise(1), S_OK);
  EXPECT_EQ(Advise(point, 1), 1);
}

TEST_F(ConnectionPointTest, AnExceptionInTheConnectEventRefusesTheSink) {
  // An exception in the event becomes the result of Advise, with its own error code, and leaves no
  // slot behind.
  TFixConnectionPoint* point = container->FixConnectionPoints()->CreateConnectionPoint(
      IID_ISink, ckMulti, [](IUnknown*, bool) { throw EOleSysError(QStringLiteral("no"), E_ACCESSDENIED); });
  int32_t cookie = 0;
  EXPECT_EQ(point->Advise(sinks[0].get(), &cookie), E_ACCESSDENIED);
  EXPECT_EQ(point->SlotCount(), 0);
}

TEST_F(ConnectionPointTest, ContainerFindsPointsByInterfaceAndEnumeratesThem) {
  TFixConnectionPoint* sink = MakePoint(IID_ISink, ckMulti);
  TFixConnectionPoint* other = MakePoint(IID_IOther, ckSingle);
  ComPtr<IConnectionPointContainer> cpc = identity.Query<IConnectionPointContainer>();
  ASSERT_TRUE(cpc);
  ComPtr<IConnectionPoint> found;
  EXPECT_EQ(cpc->FindConnectionPoint(IID_IOther, found.Out()), S_OK);
  EXPECT_EQ(found.get(), static_cast<IConnectionPoint*>(other));
  EXPECT_EQ(cpc->FindConnectionPoint(GUID_NULL, found.Out()), CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(found);

  ComPtr<IConnectionPointContainer> back;
  EXPECT_EQ(sink->GetConnectionPointContainer(back.Out()), S_OK);
  EXPECT_EQ(back.get(), cpc.get());
  TGUID iid;
  sink->GetConnectionInterface(&iid);
  EXPECT_EQ(iid, IID_ISink);

  ComPtr<IEnumConnectionPoints> e;
  ASSERT_EQ(cpc->EnumConnectionPoints(e.Out()), S_OK);
  // Next hands out counted references in a raw array, so the two fetched points have to be
  // released by hand. Asking for 3 and getting 2 gives S_FALSE.
  IConnectionPoint* points[3] = {};
  int32_t fetched = 0;
  EXPECT_EQ(e->Next(3, points, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2);
  EXPECT_EQ(points[0], static_cast<IConnectionPoint*>(sink));
  points[0]->Release();
  points[1]->Release();
  e->Reset();
  // Skipping to exactly the end succeeds. Skipping beyond it gives S_FALSE but still moves to the
  // end, so the Next after Skip(3) fetches nothing.
  EXPECT_EQ(e->Skip(2), S_OK);
  EXPECT_EQ(e->Skip(1), S_FALSE);
  e->Reset();
  EXPECT_EQ(e->Skip(3), S_FALSE);
  EXPECT_EQ(e->Next(1, points, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0);
}

TEST_F(ConnectionPointTest, EnumeratorsSeeTheSlotsTheyWereMadeWith) {
  TFixConnectionPoint* point = MakePoint(IID_ISink, ckMulti);
  Advise(point, 0);
  Advise(point, 1);
  point->Unadvise(1);  // slot 0 empty
  ComPtr<IEnumConnections> e;
  // The enumerator fixes the slot count at 2 but reads a slot when it gets there. Sink 2 fills
  // slot 0 in time and is returned with cookie 1; sink 3 in slot 2 lies past the count.
  ASSERT_EQ(point->EnumConnections(e.Out()), S_OK);
  Advise(point, 2);  // into the empty slot 0: seen
  Advise(point, 3);  // appended beyond the count: not seen

  CONNECTDATA items[4];
  int32_t fetched = 0;
  EXPECT_EQ(e->Next(4, items, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2);
  EXPECT_EQ(SinkNumber(items[0].pUnk), 2);
  EXPECT_EQ(items[0].dwCookie, 1);
  EXPECT_EQ(SinkNumber(items[1].pUnk), 1);
  EXPECT_EQ(items[1].dwCookie, 2);
  for (int i = 0; i < fetched; ++i) items[i].pUnk->Release();

  e->Reset();
  EXPECT_EQ(e->Skip(1), S_OK);
  ComPtr<IEnumConnections> copy;
  // The clone starts at the original's position, slot 1, and then moves on its own. When it has
  // run out, the original still has one slot left, so Skip(2) falls short.
  ASSERT_EQ(e->Clone(copy.Out()), S_OK);
  EXPECT_EQ(copy->Next(1, items, &fetched), S_OK);
  EXPECT_EQ(SinkNumber(items[0].pUnk), 1);
  items[0].pUnk->Release();
  EXPECT_EQ(copy->Next(1, items, &fetched), S_FALSE);
  EXPECT_EQ(e->Skip(2), S_FALSE);
}

TEST_F(ConnectionPointTest, AnEnumeratorKeepsTheAggregateAlive) {
  TFixConnectionPoint* point = MakePoint(IID_ISink, ckMulti);
  const int32_t before = outer->RefCount();
  ComPtr<IEnumConnections> e;
  point->EnumConnections(e.Out());
  EXPECT_EQ(outer->RefCount(), before + 1);
  e.Reset();
  EXPECT_EQ(outer->RefCount(), before);
}

TEST_F(ConnectionPointTest, FreeingTheAggregateReleasesSinksWithoutEvents) {
  TFixConnectionPoint* point = MakePoint(IID_ISink, ckMulti);
  Advise(point, 0);
  auto* sink = static_cast<TInterfacedObject*>(static_cast<IUnknown*>(sinks[0].get()));
  EXPECT_EQ(sink->RefCount(), 2);
  events.clear();
  // Drops the last reference, so outer, container and point dangle from here on and must not be
  // used.
  identity.Reset();
  EXPECT_EQ(sink->RefCount(), 1);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(ConnectionPointTest, TheIteratorFollowsSinksThatComeAndGo) {
  TFixConnectionPoint* point = MakePoint(IID_ISink, ckMulti);
  const int32_t c0 = Advise(point, 0);
  Advise(point, 1);
  const int32_t c2 = Advise(point, 2);

  TOVConnectionIterator iterator(identity.get(), IID_ISink);
  EXPECT_EQ(SinkNumber(iterator.Next().get()), 0);
  // Sink 2 leaves before its turn and is skipped, sink 0 was already returned, and sink 3 joins
  // before the end is reported, so the rest is 1 and 3.
  point->Unadvise(c2);  // not yet visited: never returned
  point->Unadvise(c0);  // already visited
  Advise(point, 3);     // new: returned before the end
  QList<int> rest;
  while (ComPtr<IUnknown> sink = iterator.Next()) rest << SinkNumber(sink.get());
  EXPECT_EQ(rest, QList<int>({1, 3}));
  EXPECT_FALSE(iterator.Next());

  iterator.Reset();
  QList<int> again;
  while (ComPtr<IUnknown> sink = iterator.Next()) again << SinkNumber(sink.get());
  EXPECT_EQ(again, QList<int>({1, 3})) << "known sinks keep their order";
}

TEST_F(ConnectionPointTest, TheIteratorNeedsAPointForTheInterface) {
  MakePoint(IID_ISink, ckMulti);
  // The first object has a container but no point for the id; the second is a bare sink without a
  // container. Both fail in the constructor.
  EXPECT_THROW(TOVConnectionIterator(identity.get(), IID_IOther), EOleSysError);
  EXPECT_THROW(TOVConnectionIterator(sinks[0].get(), IID_ISink), EOleSysError);
}

TEST(ConnectionsTest, RemembersCookiesByInterface) {
  TOVConnections list;
  // The addresses of these locals serve as keys. Find gives the stored cookie, -1 while
  // connecting, and 0 for an unknown key, so 0 cannot stand for a real connection.
  int a = 0, b = 0, c = 0, data = 0;
  list.Add(&a, 5);
  list.Add(&b, -1);
  EXPECT_EQ(list.Find(&a), 5);
  EXPECT_EQ(list.Find(&b), -1) << "a connection under way counts as present";
  EXPECT_EQ(list.Find(&c), 0);
  EXPECT_EQ(list.GetIndexByInterface(&b), 1);
  list.SetUserData(&b, &data);
  EXPECT_EQ(list.GetUserData(&b), &data);
  EXPECT_EQ(list.GetUserData(&a), nullptr);
  list.Remove(&a);
  // Removing an unknown key does nothing. Removing the first entry moved the second from index 1
  // to 0, so an index must not be kept across a removal.
  list.Remove(&c);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetIndexByInterface(&b), 0);
  list.ClearList();
  EXPECT_EQ(list.Count(), 0);
}
