// Shows the Items applet over the small demo database and saves pictures of
// it into the folder OV_SHOT_DIR names (the working folder by default):
// items_empty.png before a choice, items_sku.png and items_family.png with a
// SKU item and a family chosen in the selector's item grid. Runs offscreen or
// under xvfb-run.

#include <gtest/gtest.h>

#include "tests/plugins/ItemsFixture.h"

namespace {

class ItemsShot : public ItemsFixture {};

TEST_F(ItemsShot, EmptySKUItemAndFamily) {
  document->SetBounds(0, 0, 1100, 640);
  TOVItemForm* items = OpenItems();
  ASSERT_TRUE(items);
  items->SetBounds(0, 0, 1080, 600);
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  Settle();
  EXPECT_TRUE(items->grab().save(dir + QStringLiteral("/items_empty.png"), "PNG"));
  TOVItemPickerForm* selector = SelectorOf(items);
  ASSERT_TRUE(selector);
  items->ItemSelector->Set_SelectedView(selector->ViewCombo->Items().IndexOf(QStringLiteral("All Items")));
  for (auto [className, key, name] : {std::tuple{"BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "sku"},
                                      std::tuple{"BOWarehouseItemFamily", "BOWarehouseItemFamily.Id", "family"}}) {
    items->ItemSelector->LocateNode(QString::fromLatin1(key), FindItem(className, {}));
    Settle();
    EXPECT_TRUE(items->grab().save(dir + QStringLiteral("/items_%1.png").arg(QLatin1String(name)), "PNG"));
  }
  Close(items);
}

}  // namespace
