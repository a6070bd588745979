#include <gtest/gtest.h>

#include <vector>

#include "orvane/server/IdMap.h"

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

}  // namespace
