/*
 * Exercises two tables that hand out ids for objects. The handle table maps an id and a kind to a
 * plain pointer, and must find nothing when either of them does not match. The global interface
 * table maps a cookie to a counted interface, so registering and revoking show up in the object's
 * reference count. Both are also used from other threads.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/GlobalInterfaceTable.h"
#include "platform/com/HandleTable.h"

TEST(HandleTableTest, StaleForgedAndMistypedIdsFindNothing) {
  THandleTable table;
  int window = 0, object = 0;
  const uint32_t a = table.Add(&window, 1);
  const uint32_t b = table.Add(&object, 2);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(table.FindAs<int>(a, 1), &window);
  EXPECT_EQ(table.Find(a, 2), nullptr);
  // An id that was never handed out, well past the two in use.
  EXPECT_EQ(table.Find(b + 1000, 2), nullptr);
  EXPECT_TRUE(table.Remove(a));
  EXPECT_FALSE(table.Remove(a));
  // The same id and kind found the window a moment ago, so a lookup that remembers its last hit
  // must forget it on removal.
  EXPECT_EQ(table.Find(a, 1), nullptr);
  EXPECT_EQ(table.Find(0, 1), nullptr) << "the id found last before a removal";
  EXPECT_EQ(table.FindAs<int>(b, 2), &object);
  EXPECT_EQ(table.Find(b, 1), nullptr) << "the id found last, asked for as another kind";
  EXPECT_NE(table.Add(&window, 1), a) << "ids are not reused";
}

TEST(HandleTableTest, IsSafeFromSeveralThreads) {
  THandleTable table;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&table] {
      // These pairs leave nothing behind, so what remains is 4 threads times 100 entries, the 400
      // counted after the joins.
      for (int i = 0; i < 1000; ++i) table.Remove(table.Add(&table, 7));
      for (int i = 0; i < 100; ++i) table.Add(&table, 7);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(table.Count(), 400u);
}

TEST(GlobalInterfaceTableTest, RegistersRevokesAndRefusesWhatTheObjectLacks) {
  ComPtr<IGlobalInterfaceTable> git;
  ASSERT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                             uuidof<IGlobalInterfaceTable>(), git.OutPtr()),
            S_OK);
  auto* object = new TInterfacedObject;
  ComPtr<IUnknown> unknown(object->GetUnknown());
  int32_t cookie = 0;
  ASSERT_EQ(git->RegisterInterfaceInGlobal(unknown.get(), uuidof<IUnknown>(), &cookie), S_OK);
  // One reference belongs to the local ComPtr and one to the table.
  EXPECT_EQ(object->RefCount(), 2);

  ComPtr<IUnknown> fromOtherThread;
  // The thread is joined at once, so the pointer it fills can be read below without a lock.
  std::thread([&] {
    git->GetInterfaceFromGlobal(cookie, uuidof<IUnknown>(), fromOtherThread.OutPtr());
  }).join();
  EXPECT_EQ(fromOtherThread.get(), unknown.get());
  // This reference has to go before the count is checked again, or the object would still stand at
  // 2 after the revocation.
  fromOtherThread.Reset();

  EXPECT_EQ(git->RevokeInterfaceFromGlobal(cookie), S_OK);
  EXPECT_EQ(object->RefCount(), 1);
  // A cookie works for one revocation; the second finds no entry.
  EXPECT_EQ(git->RevokeInterfaceFromGlobal(cookie), E_INVALIDARG);
  EXPECT_EQ(git->RegisterInterfaceInGlobal(unknown.get(), uuidof<IGlobalInterfaceTable>(), &cookie), E_NOINTERFACE);

  void* none = nullptr;
  EXPECT_EQ(CoCreateInstance(TGUID::Literal("{11111111-2222-3333-4444-555555555555}"), nullptr, 1,
                             uuidof<IUnknown>(), &none),
            REGDB_E_CLASSNOTREG);
}
