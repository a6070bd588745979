// The program's main window on its default profile, logged on to a fresh
// small demo database: the Supply Plan drilled down from the Item Detail of
// one warehouse item is kept as a favorite and, closed and reopened from the
// Favorites menu, shows the purchase orders of that item again.

#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <map>

#include "data/OVDataSet_CMP.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "platform/vcl/Menus.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"
#include "shell/OVBookmarks_FRM.h"
#include "shell/OVDocumentForm_FRM.h"
#include "shell/OVOSBrowserForm_FRM.h"
#include "tests/plugins/DemoProgramFixture.h"

namespace {

constexpr int32_t kWarehouseItemClassType = 17;  // BOWarehouseItem, as drill-downs number it

// A component of that name anywhere below owner.
template <class T>
T* FindBelow(TComponent* owner, const QString& name) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* child = owner->Components(i);
    if (child->Name() == name)
      if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* found = FindBelow<T>(child, name)) return found;
  }
  return nullptr;
}

// The warehouse item each purchase order the open table holds is for.
QList<int32_t> OrderItems(TOVTable* table) {
  QList<int32_t> items;
  if (!table || !table->Active()) return items;
  for (table->First(); !table->Eof(); table->Next())
    items << table->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  return items;
}

class SupplyPlanFavoriteTest : public DemoProgramTest {
 protected:
  void SetUp() override { StartProgram(QStringLiteral(OV_PROGRAM_REGISTRY_FILE)); }
  // The favorite's name is asked for in an input dialog.
  int Answer(const TModalDialog& dialog) override {
    if (auto* input = qobject_cast<QInputDialog*>(dialog.Window)) {
      input->setTextValue(FavoriteName);
      return int(mrOk);
    }
    return DemoProgramTest::Answer(dialog);
  }

  // The applet the verb opened, or that opening the favorite opened.
  TOVMasterDetailAppletForm* NewApplet(const std::function<void()>& open, const char* className) {
    for (QWidget* widget : QApplication::allWidgets()) widget->setProperty("ovSeen", true);
    open();
    Settle(700);
    for (QWidget* widget : QApplication::allWidgets())
      if (!widget->property("ovSeen").toBool() && dynamic_cast<TOVMasterDetailAppletForm*>(widget) &&
          static_cast<TOVMasterDetailAppletForm*>(widget)->ClassName() == QLatin1String(className))
        return static_cast<TOVMasterDetailAppletForm*>(widget);
    return nullptr;
  }
  // A warehouse item of the demo with purchase orders, and how many.
  std::pair<int32_t, int> ItemWithPurchaseOrders(TOVMasterDetailAppletForm* plan) {
    auto* orders = FindBelow<TOVTable>(plan, QStringLiteral("PurchaseOrderTbl_"));
    std::map<int32_t, int> counts;
    for (int32_t item : OrderItems(orders)) ++counts[item];
    std::pair<int32_t, int> best{0, 0};
    for (const auto& [item, count] : counts)
      if (count > best.second) best = {item, count};
    return best;
  }

  QString FavoriteName = QStringLiteral("Orders of one item");
};

TEST_F(SupplyPlanFavoriteTest, AFavoriteOfTheSupplyPlanOfOneItemReopensForThatItem) {
  ASSERT_TRUE(browser && browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVDocumentForm> document = browser->ChooseDocument();
  ASSERT_TRUE(document);

  // The whole plan first: it tells which item has purchase orders.
  TOVMasterDetailAppletForm* whole = NewApplet(
      [&] { browser->ExecutePlugInVerbIntoDocument(SupplyPlanVerbGUID, document.get()); }, "TOVSupplyPlanForm");
  ASSERT_TRUE(whole);
  const auto [item, orderCount] = ItemWithPurchaseOrders(whole);
  ASSERT_GT(item, 0) << "the demo has purchase orders";
  ASSERT_GT(orderCount, 0);
  ASSERT_EQ(whole->ContainedInterface()->Close(), S_OK);
  Settle();

  // The item's detail, opened for it as a drill-down does.
  TOVMasterDetailAppletForm* detail = NewApplet(
      [&] {
        const QString master = document->CreateVirtualMaster();
        document->AddToVirtualMaster(master, QStringLiteral("BOWarehouseItem.Id"), 0, OleVariant(item));
        document->AddToVirtualMaster(master, QStringLiteral("BOWarehouseSKUItem.Id"), 0, OleVariant(item));
        document->OpenVirtualMasterDetail(master, ItemDetailVerbGUID);
        document->DeleteVirtualMasterLater(master);
      },
      "TOVItemDetailForm");
  ASSERT_TRUE(detail);
  int32_t published = 0;
  ComPtr<IOVMasterData> detailContext = detail->GetMasterInterface();
  ASSERT_EQ(detailContext->Get_KeyCount(QStringLiteral("BOWarehouseItem.Id"), published), S_OK);
  ASSERT_EQ(published, 1) << "the detail shows the item";

  // The Supply Plan of that item, drilled into from the detail.
  TOVMasterDetailAppletForm* plan = NewApplet(
      [&] {
        const OleVariant made = browser->ExecutePlugInVerbIntoDocument(SupplyPlanVerbGUID, document.get());
        detail->DrillDown(made.ToUnknown().get(), kWarehouseItemClassType, QStringLiteral("orderPV"));
      },
      "TOVSupplyPlanForm");
  ASSERT_TRUE(plan);
  Settle(700);
  const QList<int32_t> shown = OrderItems(FindBelow<TOVTable>(plan, QStringLiteral("PurchaseOrderTbl_")));
  EXPECT_EQ(shown, QList<int32_t>(orderCount, item)) << "the item's purchase orders and no other";

  browser->SetBrowserFocus(plan->GetFormControlerInterface());
  browser->AddToFavorites();
  ASSERT_EQ(browser->Favorites.size(), 1) << Dialogs.join(u'\n').toStdString();
  const QStringList fields = SplitFavoriteFields(browser->Favorites[0]);
  ASSERT_GE(fields.size(), 3);
  EXPECT_EQ(fields[1], SupplyPlanVerbGUID);
  EXPECT_EQ(fields[2], QStringLiteral("Remote Context Start"));
  const qsizetype key = fields.indexOf(QStringLiteral("BOWarehouseItem.Id"));
  ASSERT_GE(key, 0);
  EXPECT_EQ(fields.value(key + 2), QStringLiteral("i_%1").arg(item));

  // Both closed; the favorite from the menu opens a new plan for the item alone.
  ASSERT_EQ(plan->ContainedInterface()->Close(), S_OK);
  ASSERT_EQ(detail->ContainedInterface()->Close(), S_OK);
  Settle();
  browser->MFavorites->Click();
  TMenuItem* entry = browser->MFavorites->Items(browser->MFavorites->Count() - 1);
  ASSERT_EQ(entry->Caption(), FavoriteName);
  Dialogs.clear();
  TOVMasterDetailAppletForm* reopened = NewApplet([&] { entry->Click(); }, "TOVSupplyPlanForm");
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(OrderItems(FindBelow<TOVTable>(reopened, QStringLiteral("PurchaseOrderTbl_"))),
            QList<int32_t>(orderCount, item));
}

}  // namespace
