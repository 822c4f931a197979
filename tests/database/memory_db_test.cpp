/*
 * Tests the in-memory database of nodes and instant values. Writes go through the table objects,
 * and the results are checked by queries and by watches that a Recorder collects. Along the way
 * the tests pin down how rows with equal keys, null keys and missing bodies behave.
 */
#include "data/node_info.h"
#include "database/memory_db.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using testing::DbTest;

class MemoryDbTest : public DbTest {};

TEST_F(MemoryDbTest, RemoveAllOnAnEmptyTableReportsZeroAndStillWakesWatchers) {
  MemoryDb db;
  testing::Recorder<std::vector<Node>> seen;
  auto sub = db.allNodes().watch(inlineExecutor(), seen.onData());
  ASSERT_TRUE(seen.waitFor(1));
  // Nothing is deleted, yet a second event must arrive: the watch is woken by the call and not by
  // the number of rows.
  EXPECT_EQ(db.removeAll(), 0);
  ASSERT_TRUE(seen.waitFor(2));
  db.nodes().insertOrUpdate(Node("a", 1, "{}"));
  db.nodes().insertOrUpdate(Node("b", 2, "{}"));
  EXPECT_EQ(db.removeAll(), 2);
  ASSERT_TRUE(seen.waitUntil([](const auto& e) { return e.value && e.value->empty(); }));
  // SetUp does not create this folder, so its absence after several writes shows that nothing went
  // to disk.
  EXPECT_FALSE(std::filesystem::exists(appDir()));  // memory only
}

TEST_F(MemoryDbTest, AnInstantValueKeepsOneRowAndItsDeletionDeliversNull) {
  MemoryDb db;
  testing::Recorder<std::optional<InstantValueData>> seen;
  auto sub = db.getInstantValue("wallet_list_selected")
                 .watchSingleOrNull(inlineExecutor(), seen.onData());
  ASSERT_TRUE(seen.waitFor(1));
  ASSERT_TRUE(seen.last().value.has_value());
  EXPECT_FALSE(seen.last().value->has_value());

  db.instantValue().insertOrUpdate(InstantValueData("wallet_list_selected", "0"));
  db.instantValue().insertOrUpdate(InstantValueData("wallet_list_selected", "2"));
  // Both writes carry the same key, so the second updates the row of the first and the count stays
  // at one.
  EXPECT_EQ(db.select({"SELECT count(*) FROM instant_value", {}, {}}).at(0).first(),
            SqlValue(int64_t{1}));
  ASSERT_TRUE(seen.waitUntil([](const auto& e) {
    return e.value && e.value->has_value() && (*e.value)->instValue == "2";
  }));

  // The row is found by its key alone: the value given here is null while the stored one is "2",
  // and still one row goes.
  EXPECT_EQ(db.instantValue().deleteRow(InstantValueData("wallet_list_selected", std::nullopt)), 1);
  ASSERT_TRUE(seen.waitUntil([](const auto& e) { return e.value && !e.value->has_value(); }));
}

TEST_F(MemoryDbTest, ANewObjectStartsEmpty) {
  auto first = std::make_unique<MemoryDb>();
  first->instantValue().insertOrUpdate(InstantValueData("screen_lock", "true"));
  first->nodes().insertOrUpdate(Node("a", 1, "{}"));
  // The first object is still alive and filled, so an empty second one shows that two objects in
  // one process do not share their memory.
  MemoryDb second;
  EXPECT_EQ(second.getInstantValue("screen_lock").getSingleOrNull(), std::nullopt);
  EXPECT_TRUE(second.allNodes().get().empty());
  EXPECT_EQ(first->getInstantValue("screen_lock").getSingleOrNull()->instValue, "true");
}

TEST_F(MemoryDbTest, NullKeysNeverConflictAndAreNeverFound) {
  MemoryDb db;
  // SQLite allows NULL in a text primary key and treats two NULLs as different, so the second
  // insert adds a row instead of updating the first.
  db.nodes().insertOrUpdate(Node(std::nullopt, 1, std::nullopt));
  db.nodes().insertOrUpdate(Node(std::nullopt, 2, std::nullopt));
  db.instantValue().insertOrUpdate(InstantValueData(std::nullopt, std::nullopt));
  EXPECT_EQ(db.allNodes().get().size(), 2u);
  // In SQL a comparison with NULL is not true for any row, so a null key finds nothing although
  // such rows exist.
  EXPECT_EQ(db.findNode(std::nullopt).getSingleOrNull(), std::nullopt);
  EXPECT_EQ(db.getInstantValue(std::nullopt).getSingleOrNull(), std::nullopt);
}

TEST_F(MemoryDbTest, ANodeRowCarriesTheNodeRecordAndMayHaveNoBody) {
  MemoryDb db;
  const auto record =
      data::NodeInfo::fromJson(zw::Json::parse(R"({"number":4,"zorId":"0x00000000000000a1"})"));
  db.nodes().insertOrUpdate(Node(record.zorId(), record.number(), record.toJson().dump()));
  db.nodes().insertOrUpdate(Node("bare", 9, std::nullopt));
  // Carries the id of the first row and replaces it; with "bare" that makes the two rows counted
  // at the end.
  db.nodes().insertOrUpdate(Node(record.zorId(), 4, record.toJson().dump()));

  const auto found = db.findNode("0x00000000000000a1").getSingleOrNull();
  ASSERT_TRUE(found.has_value());
  const auto back = data::NodeInfo::fromJson(zw::Json::parse(*found->body));
  // The JSON above names no proxy URL, so this compares what the record itself gives before and
  // after the trip through the body column.
  EXPECT_EQ(back.proxyUrl(), record.proxyUrl());
  EXPECT_EQ(back.zorId(), record.zorId());
  EXPECT_EQ(db.findNode("bare").getSingle().body, std::nullopt);
  EXPECT_EQ(db.allNodes().get().size(), 2u);
}

}  // namespace
}  // namespace zw::db
