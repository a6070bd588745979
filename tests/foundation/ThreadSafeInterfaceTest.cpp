/*
 * Checks how an interface pointer reaches threads other than the one that made its holder, and how
 * an owning list frees its objects. The holder tests read the pointer on the creating thread and
 * again through a helper that turns a raised exception into text, so a value, nothing and an error
 * all compare as strings. Reference counts taken inside and after the holder's scope show who
 * keeps the object alive. The list test counts destructor runs in an integer that outlives the
 * objects.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/OVGlobalInterfaceTable_CO.h"
#include "foundation/OVOwnerList_O.h"
#include "foundation/OVThreadSafeInterface_CO.h"
#include "platform/com/ComObject.h"
#include "platform/com/Exceptions.h"

namespace {

struct IProbe : IUnknown {
  OV_INTERFACE_ID("{2C9B3E40-0001-4A1D-8C7F-000000000111}")
  virtual int Value() = 0;
};

class TProbe : public TImplements<TInterfacedObject, IProbe> {
  OV_CLASS(TProbe, TInterfacedObject)
 public:
  int Value() override { return 7; }
};

// Runs f on another thread and gives back what it returned or the message it raised.
template <class F>
QString OnOtherThread(F f) {
  // The worker writes this by reference. Joining before the return keeps the captures alive and
  // makes the result complete when it is read. An exception that left the thread function would
  // end the process, hence the catch inside it.
  QString result;
  std::thread([&] {
    try {
      result = f();
    } catch (const Exception& e) {
      result = QStringLiteral("raised: ") + e.Message();
    }
  }).join();
  return result;
}

}  // namespace

TEST(GlobalInterfaceTableUnitTest, IsMadeOnceForTheProcess) {
  EXPECT_TRUE(GetGlobalInterfaceTable());
  EXPECT_EQ(GetGlobalInterfaceTable().get(), GetGlobalInterfaceTable().get());
  EXPECT_EQ(IID_IGlobalInterfaceTable, uuidof<IGlobalInterfaceTable>());
}

TEST(ThreadSafeInterfaceTest, EveryThreadGetsAUsableInterface) {
  auto* probe = new TProbe;
  ComPtr<IProbe> intf(probe);
  {
    TOVThreadSafeInterface holder(intf.get(), uuidof<IProbe>());
    EXPECT_NE(holder.Cookie(), CInvalidGlobalInterfaceTableCookie);
    // One reference is intf's and one the table's; a further one kept by the holder would make
    // three.
    EXPECT_EQ(probe->RefCount(), 2) << "the table holds the reference";
    EXPECT_EQ(holder.GetThreadSafeInterface().get(), static_cast<IUnknown*>(intf.get()));
    EXPECT_EQ(OnOtherThread([&] {
                ComPtr<IUnknown> p = holder.GetThreadSafeInterface();
                return QString::number(static_cast<IProbe*>(p.get())->Value());
              }),
              QStringLiteral("7"));
  }
  EXPECT_EQ(probe->RefCount(), 1) << "revoked with the holder";
}

TEST(ThreadSafeInterfaceTest, AHolderOfNothingGivesNothingEverywhere) {
  TOVThreadSafeInterface holder(nullptr, uuidof<IProbe>());
  EXPECT_FALSE(holder.GetThreadSafeInterface());
  // An empty string means no pointer and no exception, since a raise would give text beginning
  // with "raised: ".
  EXPECT_EQ(OnOtherThread([&] { return holder.GetThreadSafeInterface() ? QStringLiteral("x") : QString(); }),
            QString());
}

TEST(ThreadSafeInterfaceTest, AFailedRegistrationWorksOnlyOnTheCreatingThread) {
  // The object does not answer the id it is registered under, so the table refuses it.
  auto* probe = new TInterfacedObject;
  ComPtr<IUnknown> intf(probe->GetUnknown());
  {
    TOVThreadSafeInterface holder(intf.get(), uuidof<IProbe>());
    EXPECT_EQ(holder.Cookie(), CInvalidGlobalInterfaceTableCookie);
    EXPECT_EQ(probe->RefCount(), 2) << "the holder keeps its own reference";
    EXPECT_EQ(holder.GetThreadSafeInterface().get(), intf.get());
    EXPECT_EQ(OnOtherThread([&] { return holder.GetThreadSafeInterface() ? QStringLiteral("x") : QString(); }),
              QStringLiteral("raised: accessing an interface which failed to be registered in the GIT, IID: ") +
                  GUIDToString(uuidof<IProbe>()));
  }
  EXPECT_EQ(probe->RefCount(), 1);
}

namespace {
struct TTracked : TObject {
  int* freed;
  explicit TTracked(int* f) : freed(f) {}
  ~TTracked() override { ++*freed; }
};
}  // namespace

TEST(OwnerListTest, OwnsAndFreesItsObjects) {
  int freed = 0;
  {
    TOVOwnerList list;
    auto* a = new TTracked(&freed);
    auto* b = new TTracked(&freed);
    // Never added, so the list must neither find nor free it. Being declared after the list, it is
    // destroyed before it.
    TTracked outside(&freed);
    EXPECT_EQ(list.Add(a), 0);
    EXPECT_EQ(list.Add(b), 1);
    EXPECT_EQ(list.Remove(&outside), -1);
    EXPECT_EQ(freed, 0);
    list.SetItem(0, a);
    EXPECT_EQ(freed, 0) << "storing the same object again frees nothing";
    // Replacing slot 0 frees a, and Remove(b) then gives b's old index and frees it too, which
    // leaves only the new object.
    list.SetItem(0, new TTracked(&freed));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(list.Remove(b), 1);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_THROW(list.GetItem(1), EListError);
    freed = 0;
  }
  EXPECT_EQ(freed, 2) << "the list's last object and the one outside";
}
