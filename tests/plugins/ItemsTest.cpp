// The Items applet with the core plug-in's item selector and the Item Detail
// over the small demo: an item chosen in the selector shows its detail, a
// selection without one item shows the empty page, the selector button hides
// the selector, the selector's view and width come back after reopening, and
// an applet opened for an outside master has no selector.

#include <gtest/gtest.h>

#include "platform/vcl/Help.h"
#include "tests/plugins/ItemsFixture.h"

namespace {

using ItemsTest = ItemsFixture;

TEST_F(ItemsTest, AnItemChosenInTheSelectorShowsItsDetail) {
  TOVItemForm* items = OpenItems();
  ASSERT_TRUE(items);
  EXPECT_EQ(HelpContextOf(items), 2001);
  ASSERT_TRUE(items->ItemSelector);
  ASSERT_TRUE(items->ItemDetail);
  TOVItemPickerForm* selector = SelectorOf(items);
  TOVItemDetailForm* detail = DetailOf(items);
  ASSERT_TRUE(selector && detail);
  EXPECT_FALSE(items->ItemPickerAppletTool->isHidden());
  EXPECT_TRUE(items->GetToolbarButtonDownState(items->SelectorButton));
  EXPECT_EQ(items->AppletPageControl->ActivePage(), items->EmptyTabSheet);
  // The selector must report single selection, since the detail shows one item at a time.
  EXPECT_EQ(items->ItemSelector->Get_MultiSelect(), 0);

  const int allItems = selector->ViewCombo->Items().IndexOf(QStringLiteral("All Items"));
  ASSERT_GE(allItems, 0);
  items->ItemSelector->Set_SelectedView(allItems);
  struct TCase {
    const char* className;
    const char* key;
  };
  // (The selector's item grid does not list project items: they are shown through a master below.)
  for (const TCase& c : {TCase{"BOWarehouseSKUItem", "BOWarehouseSKUItem.Id"},
                         TCase{"BOWarehouseItemFamily", "BOWarehouseItemFamily.Id"}}) {
    SCOPED_TRACE(c.className);
    // For other classes the first half of the condition accepts any row; for BOWarehouseSKUItem a
    // row also needs 43 in cls.
    const int32_t id = FindItem(c.className, {}, [&](TOVTable& t) {
      return QString::fromLatin1(c.className) != u"BOWarehouseSKUItem" ||
             t.FieldByName(QStringLiteral("cls"))->AsInteger() == 43;
    });
    ASSERT_GT(id, 0);
    // LocateNode takes the key and the id together. The page and the detail are checked only after
    // Settle, since the choice need not have reached them when LocateNode returns.
    items->ItemSelector->LocateNode(QString::fromLatin1(c.key), id);
    Settle();
    EXPECT_EQ(items->AppletPageControl->ActivePage(), items->ItemDetailTabSheet);
    EXPECT_EQ(detail->ShownItemId, id);
  }
  const int32_t project = FindItem("BOProjectWarehouseSKUItem", {});
  // The master is built by hand and given to both forms: the applet picks the page from it, and
  // the detail loads the item.
  ComPtr<IOVMasterData> master = Master({{"BOWarehouseSKUItem.Id", OleVariant(project)}});
  items->Notified(master.get(), true);
  detail->Notified(master.get(), true);
  EXPECT_EQ(items->AppletPageControl->ActivePage(), items->ItemDetailTabSheet);
  EXPECT_EQ(detail->ShownItemId, project);
  EXPECT_TRUE(detail->ProjectTabSheet->TabVisible());
  Close(items);
}

TEST_F(ItemsTest, ASelectionWithoutOneItemShowsTheEmptyPage) {
  TOVItemForm* items = OpenItems();
  ASSERT_TRUE(items);
  const int32_t item = FindItem("BOWarehouseSKUItem", {});
  // The cases are no entry at all, an entry for another class, and two entries with the same key
  // but different ids.
  const std::vector<std::pair<QString, OleVariant>> cases[] = {
      {}, {{"BOSite.Id", OleVariant(1)}}, {{"BOWarehouseItem.Id", OleVariant(item)}, {"BOWarehouseItem.Id", OleVariant(item + 1)}}};
  for (const auto& entries : cases) {
    // An item is shown first in each round, so that the empty page is a real change and not left
    // over from the round before. The pointer from Master is used within the statement only, as
    // the temporary ComPtr ends with it.
    items->Notified(Master({{"BOWarehouseItem.Id", OleVariant(item)}}).get(), true);
    ASSERT_EQ(items->AppletPageControl->ActivePage(), items->ItemDetailTabSheet);
    items->Notified(Master(entries).get(), true);
    EXPECT_EQ(items->AppletPageControl->ActivePage(), items->EmptyTabSheet) << entries.size();
    EXPECT_EQ(items->NoDataLabel->Caption(), QStringLiteral("No data can be displayed for this selection."));
  }
  Close(items);
}

TEST_F(ItemsTest, TheSelectorButtonHidesTheSelectorAndItsViewAndWidthComeBack) {
  TOVItemForm* items = OpenItems();
  ASSERT_TRUE(items);
  items->SetBounds(0, 0, 900, 500);
  QCoreApplication::processEvents();
  // Measured after the fixed size has been laid out, as the reference for both checks below: wider
  // with the selector hidden, exactly this width again once it is back.
  const int detailWidth = items->ItemDetailPanel->width();
  items->ToolbarButtonClick(items->SelectorButton, false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(items->ItemPickerAppletTool->isHidden());
  EXPECT_GT(items->ItemDetailPanel->width(), detailWidth);
  items->ToolbarButtonClick(items->SelectorButton, true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(items->ItemPickerAppletTool->isHidden());
  EXPECT_EQ(items->ItemDetailPanel->width(), detailWidth);

  // As a drag of its grip leaves it.
  items->ItemPickerAppletTool->SetWidth(260);
  items->ItemPickerAppletTool->SetUserWidth(260);
  items->ItemSelector->Set_SelectedView(2);
  Close(items);
  // The first form is closed by now, so the view 2 and the width 260 that were set on it have to
  // come from what was kept beyond its life.
  TOVItemForm* again = OpenItems();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ItemSelector->Get_SelectedView(), 2);
  EXPECT_EQ(again->ItemPickerAppletTool->Width(), 260);
  Close(again);
}

TEST_F(ItemsTest, OpenedForAnOutsideMasterItHasNoSelector) {
  // Must be set before OpenItems, because the form is expected to be without a selector as soon as
  // it is open.
  Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
  TOVItemForm* items = OpenItems();
  ASSERT_TRUE(items);
  EXPECT_FALSE(items->ItemSelector);
  // The button index is -1 when no selector button was added, so it must not be passed to the
  // toolbar calls in this mode.
  EXPECT_EQ(items->SelectorButton, -1);
  const int32_t item = FindItem("BOWarehouseItemFamily", {});
  ComPtr<IOVMasterData> master = Master({{"BOWarehouseItemFamily.Id", OleVariant(item)}});
  items->DrillDownContextSetting(master.get(), 16, QString());
  items->Notified(master.get(), true);
  EXPECT_EQ(items->AppletPageControl->ActivePage(), items->ItemDetailTabSheet);
  // The detail is hosted even without a selector. It gets the master in a call of its own, as in
  // the project item case of the first test.
  TOVItemDetailForm* detail = DetailOf(items);
  ASSERT_TRUE(detail);
  detail->Notified(master.get(), true);
  EXPECT_EQ(detail->ShownItemId, item);
  // When the outside master goes, a selector takes over.
  items->MasterConnectionClosing(master.get());
  // The same form gains its selector here without being reopened; ItemSelector was still null
  // right after opening.
  EXPECT_TRUE(items->ItemSelector);
  EXPECT_FALSE(items->ItemPickerAppletTool->isHidden());
  Close(items);
}

}  // namespace
