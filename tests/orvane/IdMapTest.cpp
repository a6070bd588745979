#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "orvane/server/IdMap.h"
#include "orvane/server/Blocks.h"

namespace {

struct Value {
  const void* cls = nullptr;  // null: a free slot
  int tag = 0;
};

const int kClass = 0;

std::vector<int32_t> Ids(const orvane::IdMap<Value>& map) {
  std::vector<int32_t> ids;
  for (const auto& [id, value] : map.InIdOrder()) {
    EXPECT_EQ(value->tag, id);
    ids.push_back(id);
  }
  return ids;
}

// Ids in the run, below its first, far past it and kept out of it all answer
// alike; order, erasing and sizes do not depend on where an id lies.
TEST(IdMap, HoldsIdsInAndOutOfTheRun) {
  orvane::IdMap<Value> map;
  const struct {
    int32_t id;
    bool inRun;
  } adds[] = {{100, true}, {101, true}, {103, true}, {5, true}, {1000000, true}, {102, false}, {2, false},
              {104, true}, {-7, true}};
  for (const auto& add : adds) map.Add(add.id, {&kClass, add.id}, add.inRun);
  EXPECT_EQ(map.Size(), std::size(adds));
  EXPECT_EQ(Ids(map), (std::vector<int32_t>{-7, 2, 5, 100, 101, 102, 103, 104, 1000000}));
  for (const auto& add : adds) {
    ASSERT_NE(map.Find(add.id), nullptr) << add.id;
    EXPECT_EQ(map.Find(add.id)->tag, add.id);
  }
  for (int32_t missing : {0, 1, 99, 105, 999999, 1000001}) {
    EXPECT_FALSE(map.Contains(missing)) << missing;
    EXPECT_EQ(map.Value(missing).cls, nullptr);
  }

  for (int32_t id : {101, 102, 5, 1000000}) map.Erase(id);
  map.Erase(55);  // not held: nothing happens
  EXPECT_EQ(Ids(map), (std::vector<int32_t>{-7, 2, 100, 103, 104}));
  EXPECT_FALSE(map.Contains(101));
  EXPECT_FALSE(map.Contains(102));

  // A freed slot takes its id again.
  map.Add(101, {&kClass, 101});
  int visited = 0;
  map.ForEach([&](int32_t id, Value& value) {
    EXPECT_EQ(value.tag, id);
    ++visited;
  });
  EXPECT_EQ(visited, 6);
}

// Once the run is empty it starts again at the next id added, wherever that lies.
TEST(IdMap, AnEmptiedRunStartsAgain) {
  orvane::IdMap<Value> map;
  for (int32_t id = 10; id < 3000; ++id) map.Add(id, {&kClass, id});
  for (int32_t id = 10; id < 3000; ++id) map.Erase(id);
  EXPECT_TRUE(map.Empty());
  for (int32_t id = 500000; id < 502000; ++id) map.Add(id, {&kClass, id});
  map.Add(7, {&kClass, 7});
  EXPECT_EQ(map.Size(), 2001u);
  const auto ids = Ids(map);
  ASSERT_EQ(ids.size(), 2001u);
  EXPECT_EQ(ids.front(), 7);
  EXPECT_EQ(ids[1], 500000);
  EXPECT_EQ(ids.back(), 501999);
  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_FALSE(map.Contains(500000));
}

// A run long enough for several large blocks: every slot is its own.
TEST(IdMap, ALongRunKeepsEverySlot) {
  struct Wide {
    const void* cls = nullptr;
    int32_t tag = 0;
    char rest[44] = {};
  };
  orvane::IdMap<Wide> map;
  constexpr int32_t kCount = 100000;
  for (int32_t id = 1; id <= kCount; ++id) map.Add(id, {&kClass, id, {char(id)}});
  int32_t expected = 1;
  for (const auto& [id, value] : map.InIdOrder()) {
    ASSERT_EQ(id, expected++);
    ASSERT_EQ(value->tag, id);
    ASSERT_EQ(value->rest[0], char(id));
  }
  EXPECT_EQ(expected, kCount + 1);
}

// Blocks small and large, one of several large blocks' size among them: each
// aligned, and every byte of it usable.
TEST(Blocks, AreAlignedAndWhollyUsable) {
  const size_t large = orvane::kLargeBlock;
  for (size_t size : {size_t(1), size_t(1000), large / 2, large / 2 + 1, large, 3 * large + 5}) {
    orvane::Block<char> block = orvane::AllocateBlock<char>(size);
    ASSERT_NE(block.get(), nullptr);
    const auto address = reinterpret_cast<uintptr_t>(block.get());
    EXPECT_EQ(address % (size > large / 2 ? large : alignof(std::max_align_t)), 0u) << size;
    std::memset(block.get(), 0x5a, size);
    EXPECT_EQ(block[0], 0x5a);
    EXPECT_EQ(block[size - 1], 0x5a);
  }
}
}  // namespace
