// Shows the Item Detail applet over the small demo database and saves a
// picture of each of its pages into the folder OV_SHOT_DIR names (the working
// folder by default): item_detail_<page>.png for a project SKU item, and
// item_detail_family.png for a family's inventory page. Runs offscreen or
// under xvfb-run.

#include <gtest/gtest.h>

#include "platform/vcl/ComCtrls.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

class ItemDetailShot : public ItemDetailFixture {};

TEST_F(ItemDetailShot, EveryPage) {
  document->SetBounds(0, 0, 900, 640);
  TOVItemDetailForm* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  ShowItem(detail, 43, QStringLiteral("BOWarehouseSKUItem.Id"), FindItem("BOProjectWarehouseSKUItem", {}));
  const struct {
    TTabSheet* sheet;
    const char* name;
  } pages[] = {{detail->DescriptionTabSheet, "description"}, {detail->ProjectTabSheet, "project"},
               {detail->RecommendationsTabSheet, "recommendations"}, {detail->InventoryTabSheet, "inventory"},
               {detail->SourcingProcessesTabSheet, "sourcing"}, {detail->SetupOptimizationTabSheet, "setup"},
               {detail->UserDefinedFieldsTabSheet, "udf"}};
  for (const auto& page : pages) {
    detail->ItemPageControl->SetActivePage(page.sheet);
    QTest::qWait(100);
    EXPECT_TRUE(detail->grab().save(dir + QStringLiteral("/item_detail_%1.png").arg(QLatin1String(page.name)), "PNG"));
  }
  // The item planned by weeks, with its profiles and setup values.
  ShowItem(detail, FindItem("BOWarehouseSKUItem", {"sourcingProfilePV.Count()"}, [](TOVTable& t) {
             return t.FieldByName(QStringLiteral("sourcingProfilePV.Count()"))->AsInteger() > 0;
           }));
  for (const auto& page : {pages[4], pages[5]}) {
    detail->ItemPageControl->SetActivePage(page.sheet);
    QTest::qWait(100);
    EXPECT_TRUE(
        detail->grab().save(dir + QStringLiteral("/item_detail_planned_%1.png").arg(QLatin1String(page.name)), "PNG"));
  }
  ShowItem(detail, 16, QStringLiteral("BOWarehouseItemFamily.Id"), FindItem("BOWarehouseItemFamily", {}));
  detail->ItemPageControl->SetActivePage(detail->InventoryTabSheet);
  QTest::qWait(100);
  EXPECT_TRUE(detail->grab().save(dir + QStringLiteral("/item_detail_family.png"), "PNG"));
}

}  // namespace
