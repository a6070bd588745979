// The demo databases as a whole, read back through the client library: the
// same seed gives the same database, every reference resolves and every
// required field is filled, the plan is plausible and the maker reports what
// it made.

#include "tests/orvane_demo/DemoDataFixture.h"

using namespace demo_test;

namespace demo_test {

// The fixture's shared state is defined once, here, for the users' tests as well. The pointers
// start null and tests dereference s_dir and s_passwords without a check, so both must be set
// before a test body runs.
QTemporaryDir* DemoDataTest::s_dir = nullptr;
std::map<QByteArray, QByteArray>* DemoDataTest::s_passwords = nullptr;
QString* DemoDataTest::s_passwordFile = nullptr;

}  // namespace demo_test

TEST_F(DemoDataTest, TheSameSeedGivesTheSameDatabaseAndAnotherSeedAnother) {
  QString error;
  ASSERT_EQ(Make(QStringLiteral("again"), 1, &error), 0) << error.toStdString();
  ASSERT_EQ(Make(QStringLiteral("other"), 2, &error), 0) << error.toStdString();
  const QByteArray demo = Export("demo");
  // A floor on the line count keeps two empty or cut-off exports from passing as equal.
  EXPECT_GT(demo.count('\n'), 1000);
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both whole exports on a failure.
  EXPECT_TRUE(demo == Export("again")) << "seed 1 twice";
  EXPECT_FALSE(demo == Export("other")) << "seeds 1 and 2";
}

// Class by class, each field where it is declared: over the objects of the
// class and its descendants, required fields have a value and references
// lead to an object of the class they name.
TEST_F(DemoDataTest, EveryReferenceResolvesAndEveryRequiredFieldIsFilled) {
  const OAHandle session = LogOn(kAdministrator);
  const OAHandle root = OAGetRootTrn(session);
  int32_t classCount = 0;
  const OAString* classes = OAGetTableNames(session, &classCount);
  long references = 0, required = 0;
  QSet<QString> filled;  // classes with objects
  for (int32_t c = 0; c < classCount; ++c) {
    const QByteArray cls = Text(classes[c]).toUtf8();
    int32_t fieldCount = 0;
    const OAFieldDescription* fields = OAGetFields(session, cls.constData(), ovapiFalse, &fieldCount);
    std::vector<QByteArray> names;
    std::vector<const OAFieldDescription*> checked;
    // References are checked even when optional, because one that is set must still resolve; other
    // fields matter only when required, and index fields are left out.
    for (int32_t f = 0; f < fieldCount; ++f)
      if (fields[f].type != OA_TYPE_INDEX && (fields[f].type == OA_TYPE_REFERENCE || fields[f].required)) {
        names.push_back(Text(fields[f].name).toUtf8());
        checked.push_back(&fields[f]);
      }
    // It goes last so that values[f] lines up with checked[f]. With two checked fields the cursor
    // reads three, and the class id is values[2].
    names.push_back("cls");  // every object has it: the cursor needs one field
    ForEach(root, cls.constData(), names, [&](int32_t id, const OAField* values) {
      filled << Text(OAGetClassName(session, values[checked.size()].value.asInt));
      for (size_t f = 0; f < checked.size(); ++f) {
        const OAField& v = values[f];
        const QString where = QStringLiteral("%1 %2.%3").arg(QString::fromUtf8(cls)).arg(id).arg(Text(checked[f]->name));
        bool has = true;
        // What counts as empty depends on the type of the value: a null or zero-length string, or
        // the type's own invalid marker. Types without a case, such as integers, count 0 as empty,
        // so a required integer holding 0 is reported.
        switch (v.type) {
          case OA_TYPE_STRING: has = v.value.asString && *static_cast<const char*>(v.value.asString); break;
          case OA_TYPE_REFERENCE: has = v.value.asInt != OA_INVALID_RECORD_ID; break;
          case OA_TYPE_DATE_TIME: has = v.value.asInt64 != OA_INVALID_DATE_TIME; break;
          case OA_TYPE_DURATION: has = v.value.asInt != OA_INVALID_DURATION; break;
          case OA_TYPE_DOUBLE: case OA_TYPE_CURRENCY: has = v.value.asDouble != OA_INVALID_DOUBLE; break;
          default: has = v.value.asInt != 0; break;
        }
        if (checked[f]->required) {
          ++required;
          EXPECT_TRUE(has) << where.toStdString() << " is required";
        }
        // An empty optional reference is fine, and an empty required one has just been reported.
        if (v.type != OA_TYPE_REFERENCE || !has) continue;
        ++references;
        const OAHandle object = OAGetObject(root, v.value.asInt);
        // ASSERT_NE returns from the lambda, not from the test: the remaining fields of this
        // object are skipped.
        ASSERT_NE(object, OA_NULL_HANDLE) << where.toStdString() << " = " << v.value.asInt << " leads nowhere";
        EXPECT_TRUE(OAIsDescendentOf(session, OAGetObjectTable(object), checked[f]->relatedClass))
            << where.toStdString() << " leads to a " << Text(OAGetObjectTable(object)).toStdString();
        // Released inside the loop, so that thousands of handles do not pile up. The only early
        // return above has a null handle, which leaves nothing to release.
        OAReleaseObject(object);
      }
    });
  }
  // Without these floors the test would pass on an empty database, where the loops check nothing.
  EXPECT_GT(references, 2000);
  EXPECT_GT(required, 2000);
  // The set holds each object's own class, so objects of a descendant do not make its parent class
  // count as filled.
  for (const char* cls :
       {"BOUser", "BOParameter", "SYSDomainGroup", "BOSiteGroup", "BOSite", "BOWarehouse", "BOCalendar", "BOPeriod",
        "BORscExceptionPeriod", "BOItemFamily", "BOSKUItem", "BOWarehouseSKUItem", "BOWarehouseItemFamily",
        "BOBuyerPlanner", "BOPlanningWarehouseItemGroup", "BOResourceGroup", "BOProductionResource",
        "BOStorageResource", "BOTransportResource", "BOSetupClass", "BOSetupValue", "BOManufacturingProcess",
        "BOPurchasingProcess", "BODistributionProcess", "BOProcessStep", "BOStandardOperation", "BOPotentialResource",
        "BOStandardBOMItem", "BOCustomer", "BOSupplier", "BOCustomerOrder", "BOCustomerOrderLine", "BOForecast",
        "BOPurchaseOrder", "BOManufacturingOrder", "BODistributionOrder", "BOSupplyTransaction",
        "BODemandTransaction", "BOCalendarBucketType", "BOFixedDurationBucketType", "BOBucketPeriod", "BOUDF",
        "BOUDFValue"})
    EXPECT_TRUE(filled.contains(QString::fromLatin1(cls))) << cls << " has objects";
}

TEST_F(DemoDataTest, ThePlanIsPlausible) {
  const OAHandle root = OAGetRootTrn(LogOn(kViewer));
  long orders = 0;
  ForEach(root, "BOOrder", {"dueDate", "quantity", "code"}, [&](int32_t id, const OAField* v) {
    ++orders;
    // The horizon is half open: an order due exactly at its start passes, one due exactly at its
    // end fails.
    EXPECT_GE(v[0].value.asInt64, kHorizonStart) << id;
    EXPECT_LT(v[0].value.asInt64, kHorizonEnd) << id;
    EXPECT_GT(v[1].value.asDouble, 0) << id;
  });
  EXPECT_GE(orders, 200) << "a few hundred orders";
  EXPECT_LE(orders, 1000) << "a few hundred orders";
  for (const char* cls : {"BOItem", "BOWarehouseItem"})
    ForEach(root, cls, {"onHandQty"}, [&](int32_t id, const OAField* v) {
      EXPECT_GE(v[0].value.asDouble, 0) << cls << " " << id << ": stock on hand";
    });
  for (const char* cls : {"BOPeriod", "BOBucketPeriod", "BORscExceptionPeriod"})
    ForEach(root, cls, {"startDate", "endDate"}, [&](int32_t id, const OAField* v) {
      // A period of zero length fails. Only the start is held to the horizon, and only to its
      // beginning.
      EXPECT_LT(v[0].value.asInt64, v[1].value.asInt64) << cls << " " << id;
      EXPECT_GE(v[0].value.asInt64, kHorizonStart) << cls << " " << id;
    });
  ForEach(root, "BOProductionResource", {"defNbrUnits", "operatingEfficiency"}, [&](int32_t id, const OAField* v) {
    EXPECT_GE(v[0].value.asInt, 1) << id;
    // The efficiency must lie above 0.5 and at most at 1: 0.5 itself fails, 1 passes.
    EXPECT_GT(v[1].value.asDouble, 0.5) << id;
    EXPECT_LE(v[1].value.asDouble, 1) << id;
  });

  // Bills of material: parent warehouse item -> its components, with no way back.
  // The one by-product (a negative quantity) is the report kit's.
  std::map<int32_t, std::vector<int32_t>> components;
  int byProducts = 0;
  // The dotted name follows references from the component line through its process step and
  // process to the warehouse item being made, so v[0] is the parent and v[1] the component.
  ForEach(root, "BOStandardBOMItem", {"processStepP.sourcingProcessP.warehouseItemP", "warehouseItemP", "quantity"},
          [&](int32_t id, const OAField* v) {
            // A quantity of 0 is neither a by-product nor a valid component and fails. By-products
            // still enter the map, so the search for loops covers them too.
            if (v[2].value.asDouble < 0) ++byProducts;
            else EXPECT_GT(v[2].value.asDouble, 0) << id;
            components[v[0].value.asInt].push_back(v[1].value.asInt);
          });
  EXPECT_EQ(byProducts, 1);
  ASSERT_FALSE(components.empty());
  std::map<int32_t, int> depth;  // -1 while on the path being walked
  // Depth-first walk that returns the number of levels below an item and remembers it. For A made
  // of B, B of C and C of D, D gives 0, C 1, B 2 and A 3. Meeting a -1 means the item is its own
  // component; the failure is recorded and 0 returned, so the recursion ends.
  std::function<int(int32_t)> levels = [&](int32_t item) -> int {
    if (auto it = depth.find(item); it != depth.end()) {
      EXPECT_NE(it->second, -1) << "a bill of material leads back to " << item;
      return std::max(it->second, 0);
    }
    depth[item] = -1;
    int below = 0;
    // For an item without components the lookup adds an empty list, and below stays 0. std::map
    // keeps references valid on insertion, so the list being walked survives the entries added by
    // deeper calls.
    for (int32_t part : components[item]) below = std::max(below, 1 + levels(part));
    return depth[item] = below;
  };
  int deepest = 0;
  // The loop runs over a copy because levels adds entries for the leaves to components itself.
  for (const auto& [item, parts] : std::map(components)) deepest = std::max(deepest, levels(item));
  EXPECT_GE(deepest, 3) << "bills of material of four levels";

  // Recommendations of every action in each of their statuses, and the rows
  // of the last requirements run's figures, empty until a run.
  std::set<int32_t> actions, statuses;
  // Actions and statuses go into separate sets, so the checks below show that each value occurs,
  // not that each pair does.
  ForEach(root, "BORecommendation", {"action", "warehouseItemP", "status"}, [&](int32_t id, const OAField* v) {
    actions.insert(v[0].value.asInt);
    statuses.insert(v[2].value.asInt);
    EXPECT_NE(v[1].type, OA_TYPE_NULL) << id;
  });
  EXPECT_EQ(actions, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(statuses, (std::set<int32_t>{1, 3, 4}));
  std::set<int32_t> figures;
  ForEach(root, "BOParameter", {"number", "value"}, [&](int32_t, const OAField* v) {
    // The range spans 18 numbers but the expected set has 16: a parameter numbered 4807 or 4808
    // would make the comparison fail.
    if (v[0].value.asInt < 4794 || v[0].value.asInt > 4811) return;
    figures.insert(v[0].value.asInt);
    EXPECT_TRUE(v[1].type == OA_TYPE_NULL || !v[1].value.asString) << v[0].value.asInt << " has no value";
  });
  EXPECT_EQ(figures, (std::set<int32_t>{4794, 4795, 4796, 4797, 4798, 4799, 4800, 4801, 4802, 4803, 4804, 4805, 4806,
                                        4809, 4810, 4811}));
}

// The objects the maker reports, each class once, are those the database
// holds (of the class itself, not its descendants), the item views' few
// among them.
TEST_F(DemoDataTest, TheMakerReportsTheObjectsOfEachClassOnce) {
  Made made;
  QString error;
  ASSERT_EQ(Make(QStringLiteral("counted"), 1, &error, {}, &made), 0) << error.toStdString();
  const OAHandle session = LogOn(kAdministrator, s_passwords->at(kAdministrator), "counted");
  ASSERT_NE(session, OA_NULL_HANDLE);
  std::map<QString, long> reported, held;
  for (const auto& [cls, count] : made.objectsPerClass) {
    EXPECT_FALSE(reported.count(cls)) << cls.toStdString() << " reported twice";
    reported[cls] = count;
    // The cursor also yields objects of descendants, so each object is counted only if its own
    // class is the reported one; otherwise a parent class would count its children's objects
    // again.
    ForEach(OAGetRootTrn(session), cls.toUtf8().constData(), {"cls"}, [&](int32_t, const OAField* v) {
      if (Text(OAGetClassName(session, v[0].value.asInt)) == cls) ++held[cls];
    });
  }
  // A class reported but not found in the database gets 0 from held[cls] and fails, unless 0 was
  // reported.
  for (const auto& [cls, count] : reported) EXPECT_EQ(count, held[cls]) << cls.toStdString();
  // Fixed counts catch a maker that reports and stores the same wrong number, which the comparison
  // above would accept. A class missing from the report reads as 0 and fails.
  for (const auto& [cls, count] : {std::pair{"BOAccessRight", 5}, std::pair{"BOUser", 5}, std::pair{"BOProject", 2},
                                   std::pair{"BOProjectWarehouseSKUItem", 4},
                                   std::pair{"BOChannelWarehouseItemGroup", 2}, std::pair{"BOItemFamily", 4},
                                   std::pair{"BOWarehouseItemFamily", 4}})
    EXPECT_EQ(reported[cls], count) << cls;
  EXPECT_LT(made.objects, 20000) << "the small demo stays small";
}
