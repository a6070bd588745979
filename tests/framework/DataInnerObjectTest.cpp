/*
 * Checks how TOVDataInnerObject links master and detail forms and passes notifications between
 * them. A detail follows a master through SetMaster; NotifyDetails on the master then reaches the
 * detail at once, and again as a stable notification when 500 ms pass without a further call. The
 * tests build small linked forms whose handlers append to a shared log, and compare that log with
 * the expected calls. Where timers matter, a driven clock replaces waiting, so time advances by
 * explicit steps. The log and the clock are declared before the forms because closing a form in
 * its destructor can still call handlers that write to the log.
 */
#include <gtest/gtest.h>

#include "framework/OVDataInnerObject_O.h"
#include "platform/vcl/Clock.h"
#include "tests/framework/FormInterfaceDefaults.h"

namespace {

// The contained-form face of a linked form: only its busy state.
class TBusyFace : public TImplements<TOVFormInnerObject, TContainedFormDefaults> {
  OV_CLASS(TBusyFace, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  HRESULT Get_Busy(bool& value) override { return value = Busy, S_OK; }
  bool Busy = false;
};

// A form's aggregate reduced to its link: a controller with a data inner
// object, recording every handler call in a shared log.
struct TLinkedForm {
  // Builds the aggregate and wires its handlers. The lambdas capture this and the log by
  // reference, so the object must stay at its address and the log must outlive it.
  TLinkedForm(const QString& name, QStringList& log) : Name(name) {
    auto* controller = new TOVFormControler(nullptr);
    Controller = controller;
    Data = new TOVDataInnerObject(controller);
    Face = new TBusyFace(controller);
    // Identity takes its reference before ClearSelfReference, so the aggregate already has an
    // outside holder at that point. The other pointers are raw and count on Identity to keep their
    // targets alive.
    Identity = controller->GetUnknown();
    controller->ClearSelfReference();
    Data->OnNotified = [this, &log](IOVMasterData* master, bool stable) {
      log << QStringLiteral("%1 <- %2 %3").arg(Name, NameOf(master), stable ? "stable" : "now");
    };
    Data->OnMasterClosing = [this, &log](IOVMasterData* master) {
      log << QStringLiteral("%1 master closing %2").arg(Name, NameOf(master));
    };
    Data->OnDetailClosing = [this, &log](IOVDetailData* detail) {
      log << QStringLiteral("%1 detail closing %2").arg(Name, NameOf(detail));
    };
    Data->OnNewMaster = [this, &log](IOVMasterData* master) {
      log << QStringLiteral("%1 new master %2").arg(Name, NameOf(master));
    };
    All().push_back(this);
  }
  // Closing comes before leaving the registry because the closing handlers look names up there; in
  // the other order this form would be logged as "?". A test may have closed the form already, so
  // Close has to tolerate a second call.
  ~TLinkedForm() {
    Close();
    std::erase(All(), this);
  }

  IOVMasterData* Master() { return static_cast<IOVMasterData*>(Data); }
  IOVDetailData* Detail() { return static_cast<IOVDetailData*>(Data); }
  void Close() { Controller->NotifyInnerOfClose(); }
  // Passes the master as a variant holding its IUnknown. A failed ASSERT here leaves only this
  // helper, not the calling test, though the test is still marked as failed.
  void Follow(TLinkedForm& master, bool notify = false) {
    ASSERT_EQ(Detail()->SetMaster(OleVariant(ComPtr<IUnknown>(master.Identity)), notify), S_OK);
  }

  static std::vector<TLinkedForm*>& All() {
    static std::vector<TLinkedForm*> forms;
    return forms;
  }
  // Finds the form behind an interface pointer. The master and detail interfaces of one object can
  // have different addresses, so both are compared as plain addresses.
  static QString NameOf(void* intf) {
    for (TLinkedForm* form : All())
      if (intf == form->Master() || intf == form->Detail()) return form->Name;
    return QStringLiteral("?");
  }

  QString Name;
  TOVFormControler* Controller;
  TOVDataInnerObject* Data;
  TBusyFace* Face;
  ComPtr<IUnknown> Identity;
};

TEST(DataInnerObject, ABurstGivesOneImmediateNotificationPerCallAndOneStableAfterTheLast) {
  TDrivenClockScope clock;
  QStringList log;
  TLinkedForm master(QStringLiteral("M"), log), detail(QStringLiteral("D"), log);
  detail.Follow(master);
  log.clear();
  // The calls fall at 0, 100 and 200 ms and the loop ends at 300. Each call restarts the 500 ms
  // wait, so the stable notification is due at 700: nothing has come at 690, and it is there at
  // 710.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(master.Master()->NotifyDetails(), S_OK);
    clock.Step(100);
  }
  EXPECT_EQ(log, QStringList({"D <- M now", "D <- M now", "D <- M now"}));
  clock.Step(390);
  EXPECT_EQ(log.size(), 3);
  clock.Step(20);
  EXPECT_EQ(log.mid(3), QStringList({"D <- M stable"}));
  clock.Step(2000);
  EXPECT_EQ(log.size(), 4);
}

TEST(DataInnerObject, TwoMastersKeepTheirOwnTimers) {
  TDrivenClockScope clock;
  QStringList log;
  TLinkedForm first(QStringLiteral("M1"), log), second(QStringLiteral("M2"), log), detail(QStringLiteral("D"), log);
  detail.Follow(first);
  detail.Follow(second);
  log.clear();
  first.Master()->NotifyDetails();
  clock.Step(300);
  second.Master()->NotifyDetails();
  // The clock now stands at 550 ms. M1 was due at 500, while M2, notified at 300, is due at 800
  // and follows in the step to 850.
  clock.Step(250);
  EXPECT_EQ(log, QStringList({"D <- M1 now", "D <- M2 now", "D <- M1 stable"}));
  clock.Step(300);
  EXPECT_EQ(log.last(), "D <- M2 stable");
  EXPECT_EQ(log.size(), 4);
}

TEST(DataInnerObject, ABusyDetailHearsNothingAndEachPendingMasterIsMarked) {
  TDrivenClockScope clock;
  QStringList log;
  TLinkedForm first(QStringLiteral("M1"), log), second(QStringLiteral("M2"), log), detail(QStringLiteral("D"), log);
  detail.Follow(first);
  detail.Follow(second);
  first.Master()->NotifyDetails();  // its timer runs into the busy period
  log.clear();
  detail.Face->Busy = true;
  second.Master()->NotifyDetails();
  // During this step the timer of M1 expires while the detail is busy, whereas M2 made its call in
  // the busy period. Both routes must set the mark and leave the log empty.
  clock.Step(1000);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(detail.Data->TimerOf(first.Master())->NotifiedWhileBusy);
  EXPECT_TRUE(detail.Data->TimerOf(second.Master())->NotifiedWhileBusy);
  EXPECT_FALSE(detail.Data->TimerOf(first.Master())->Enabled());
}

TEST(DataInnerObject, SetMasterLinksOnceAndNotifiesOnlyWhenAsked) {
  TDrivenClockScope clock;
  QStringList log;
  TLinkedForm master(QStringLiteral("M"), log), detail(QStringLiteral("D"), log), silent(QStringLiteral("S"), log);
  detail.Follow(master, true);
  // Repeating the link succeeds but adds neither a new-master call nor a notification, even though
  // notify is true.
  detail.Follow(master, true);
  silent.Follow(master, false);
  EXPECT_EQ(log, QStringList({"D new master M", "D <- M now", "S new master M"}));
  log.clear();
  master.Master()->NotifyDetails();
  EXPECT_EQ(log, QStringList({"D <- M now", "S <- M now"}));
  bool hasMaster = false;
  detail.Detail()->HasMaster(hasMaster);
  EXPECT_TRUE(hasMaster);
  // The variable still holds true from the detail, so false shows that the call wrote its answer.
  // A master is not its own detail.
  master.Detail()->HasMaster(hasMaster);
  EXPECT_FALSE(hasMaster);
}

TEST(DataInnerObject, ADetailWithoutAHandlerLinksButIgnoresNotifications) {
  TDrivenClockScope clock;
  QStringList log;
  TLinkedForm master(QStringLiteral("M"), log), detail(QStringLiteral("D"), log);
  detail.Data->OnNotified = nullptr;
  detail.Follow(master, true);
  master.Master()->NotifyDetails();
  clock.Step(1000);
  EXPECT_EQ(log, QStringList({"D new master M"}));
  // The timer object exists for the link, but without a handler it is not started.
  EXPECT_FALSE(detail.Data->TimerOf(master.Master())->Enabled());
}

TEST(DataInnerObject, AMasterThatIsNoMasterFailsSetMaster) {
  QStringList log;
  TLinkedForm detail(QStringLiteral("D"), log);
  // This object stands alone, without a controller, and serves as a valid IUnknown that cannot act
  // as a master. The next check passes an empty variant, which must fail too.
  ComPtr<IUnknown> plain = (new TBusyFace(nullptr))->GetUnknown();
  EXPECT_LT(detail.Detail()->SetMaster(OleVariant(plain), true), 0);
  EXPECT_LT(detail.Detail()->UnsetMaster(OleVariant()), 0);
}

// However a link ends, both sides hear it once.
TEST(DataInnerObject, EndingALinkGivesBothSidesTheirCallback) {
  const struct {
    const char* how;
    std::function<void(TLinkedForm& master, TLinkedForm& detail)> end;
  } cases[] = {
      {"closing the master", [](TLinkedForm& master, TLinkedForm&) { master.Close(); }},
      {"closing the detail", [](TLinkedForm&, TLinkedForm& detail) { detail.Close(); }},
      {"UnsetMaster",
       [](TLinkedForm& master, TLinkedForm& detail) {
         ASSERT_EQ(detail.Detail()->UnsetMaster(OleVariant(ComPtr<IUnknown>(master.Identity))), S_OK);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TDrivenClockScope clock;
    QStringList log;
    TLinkedForm master(QStringLiteral("M"), log), detail(QStringLiteral("D"), log);
    detail.Follow(master);
    // Starts the 500 ms timer so that the link ends while a stable notification is pending. The
    // silent 1000 ms step at the end shows that it was dropped with the link.
    master.Master()->NotifyDetails();
    log.clear();
    c.end(master, detail);
    // Sorting removes the order in which the two sides are told, which may differ between the ways
    // of ending a link.
    log.sort();
    EXPECT_EQ(log, QStringList({"D master closing M", "M detail closing D"}));
    bool hasMaster = true;
    detail.Detail()->HasMaster(hasMaster);
    EXPECT_FALSE(hasMaster);
    EXPECT_EQ(detail.Data->TimerOf(master.Master()), nullptr);
    log.clear();
    master.Master()->NotifyDetails();
    clock.Step(1000);
    EXPECT_TRUE(log.isEmpty());
  }
}

TEST(DataInnerObject, GetConnectionsNamesTheListHoldingTheTimers) {
  QStringList log;
  TLinkedForm master(QStringLiteral("M"), log), detail(QStringLiteral("D"), log);
  detail.Follow(master);
  int32_t id = 0;
  ASSERT_EQ(static_cast<IOVMasterData*>(detail.Data)->Get_Connections(id), S_OK);
  TOVConnections* connections = TOVDataInnerObject::FindConnections(id);
  ASSERT_EQ(connections, &detail.Data->Connections());
  // The list keeps the timer as user data under the master's interface pointer, so the lookup
  // needs that same pointer and the result has to be cast back.
  auto* timer = static_cast<TOVConnectionTimer*>(connections->GetUserData(master.Master()));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Master.get(), master.Master());
  EXPECT_EQ(timer->Interval(), 500u);
  EXPECT_EQ(TOVDataInnerObject::FindConnections(id + 1000), nullptr);
}

TEST(DataInnerObject, ContextEntriesAndActiveState) {
  QStringList log;
  TLinkedForm master(QStringLiteral("M"), log);
  IOVMasterData* data = master.Master();
  data->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(int32_t(7)));
  data->Add(QStringLiteral("BOSite.Id"), 0, OleVariant::Null());
  int32_t count = 0;
  data->Get_KeyCountIncludingNull(QStringLiteral("BOSite.Id"), count);
  EXPECT_EQ(count, 2);
  data->Get_KeyCount(QStringLiteral("BOSite.Id"), count);
  EXPECT_EQ(count, 1);
  OleVariant value;
  // Two entries exist, so index 5 is out of range; through this interface that gives a failing
  // HRESULT instead of an exception.
  EXPECT_LT(data->Get_Value(5, value), 0);
  data->Clear();
  data->Get_Count(count);
  EXPECT_EQ(count, 0);

  QList<bool> changes;
  master.Data->OnActiveChanged = [&](bool active) { changes << active; };
  master.Data->Set_Active(true);
  master.Data->Set_Active(false);
  master.Data->Set_Active(false);
  // One change comes from three calls: the object starts active, so true changes nothing, the
  // first false reports, and the second repeats the current state.
  EXPECT_EQ(changes, QList<bool>({false}));
}

}  // namespace
