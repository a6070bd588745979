// The Item Detail applet over demo items: its pages for each kind of item,
// the field rules (time fence, balance colour, generated recommendations,
// minimum and maximum order quantities, family quantities), the level images
// and override buttons, the published context and the masters it ignores.

#include <gtest/gtest.h>

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVImageListPanel_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

using ItemDetailTest = ItemDetailFixture;

// Captions in the order VisibleTabs walks the sheets, which is what makes a plain list comparison
// work. Project is left out because it shows for project items only.
const QStringList kSkuTabs = {"Description", "Recommendations", "Inventory", "Sourcing Processes",
                              "Setup Optimization", "User-defined Fields"};

// One form instance is walked through three kinds of item, so each step also proves that the pages
// and panels of the item before it are put back.
TEST_F(ItemDetailTest, TheTabsOfASKUItemAProjectItemAndAFamily) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // A table opened on a class also yields the rows of the classes below it. The test on cls keeps
  // only rows whose own class is 43, so that a project item cannot be picked as the plain SKU
  // item.
  const int32_t sku = FindItem("BOWarehouseItem", {}, [](TOVTable& t) { return t.FieldByName(QStringLiteral("cls"))->AsInteger() == 43; });
  const int32_t project = FindItem("BOProjectWarehouseSKUItem", {});
  const int32_t family = FindItem("BOWarehouseItemFamily", {});
  // FindItem answers COVAPIInvalidRecordID when no row passes. Stopping here keeps a demo that
  // lacks one of the kinds from looking like a fault of the tabs.
  ASSERT_TRUE(sku > 0 && project > 0 && family > 0);

  ShowItem(detail, sku);
  EXPECT_EQ(detail->ShownItemId, sku);
  EXPECT_EQ(VisibleTabs(detail), kSkuTabs);
  // Under this schema the constraint type is picked from the combo box. The KTV schema turns the
  // pair round and shows the read-only edit.
  EXPECT_TRUE(detail->ConstraintTypeLookupComboBox->isVisibleTo(detail));
  EXPECT_FALSE(detail->ConstraintTypeDBEdit->isVisibleTo(detail));
  EXPECT_TRUE(!detail->SKUItemUDFPanelHost->isHidden());
  EXPECT_EQ(detail->CaptionPart, detail->DataModule->MasterTable_->FieldByName(QStringLiteral("code"))->AsString());

  // The same form takes its item under another class type and key: here the SKU item's own class
  // 43, below the family's class 16, and 17 in the short form of ShowItem.
  ShowItem(detail, 43, QStringLiteral("BOWarehouseSKUItem.Id"), project);
  // Inserting at index 1 gives Description, Project, Recommendations and so on, matching the place
  // of the project sheet in VisibleTabs.
  QStringList withProject = kSkuTabs;
  withProject.insert(1, QStringLiteral("Project"));
  EXPECT_EQ(VisibleTabs(detail), withProject);
  EXPECT_FALSE(Edit(detail, "ProjectCodeDBEdit")->Text().isEmpty());

  ShowItem(detail, 16, QStringLiteral("BOWarehouseItemFamily.Id"), family);
  EXPECT_EQ(VisibleTabs(detail), kSkuTabs);
  EXPECT_TRUE(!detail->FamilyUDFPanelHost->isHidden());
  EXPECT_TRUE(detail->SKUItemUDFPanelHost->isHidden());
  // A family has no firming time fence and its quantity on hand cannot be typed.
  EXPECT_FALSE(detail->FirmingTimeFenceEdit->isEnabled());
  EXPECT_TRUE(detail->QuantityOnHandEdit->ReadOnly());
}

TEST_F(ItemDetailTest, TheTimeFenceIsEnabledForTimeFencedItemsOnly) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // The time-fenced type 3 comes first, so the two types after it must switch the edit and its
  // label off again and cannot pass merely because they were never enabled.
  for (const int type : {3, 1, 2}) {
    SCOPED_TRACE(type);
    const int32_t item = FindItem("BOWarehouseSKUItem", {"constraintType"}, [type](TOVTable& t) {
      return t.FieldByName(QStringLiteral("constraintType"))->AsInteger() == type;
    });
    ASSERT_GT(item, 0);
    ShowItem(detail, item);
    EXPECT_EQ(detail->ConstraintTimeFenceEdit->isEnabled(), type == 3);
    EXPECT_EQ(detail->Labels[QStringLiteral("ConstraintTimeFenceLabel")]->isEnabled(), type == 3);
  }
}

TEST_F(ItemDetailTest, TheProjectedBalanceIsLimeFromZeroUpAndRedBelow) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // The expected sign is worked out from the stored totals and not read from the form: a supply of
  // 8 against a demand of 10 gives -2, which must show red.
  auto balance = [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("totalSupplyQty"))->AsFloat() - t.FieldByName(QStringLiteral("totalDemandQty"))->AsFloat();
  };
  const int32_t shortItem = FindItem("BOWarehouseSKUItem", {"totalSupplyQty", "totalDemandQty"},
                                     [&](TOVTable& t) { return balance(t) < 0; });
  // The boundary case: supply and demand are equal, so the balance is exactly 0 and must still be
  // lime.
  const int32_t level = FindItem("BOWarehouseSKUItem", {"totalSupplyQty", "totalDemandQty"},
                                 [&](TOVTable& t) { return balance(t) == 0; });
  const int32_t plenty = FindItem("BOWarehouseSKUItem", {"totalSupplyQty", "totalDemandQty"},
                                  [&](TOVTable& t) { return balance(t) > 0; });
  ASSERT_TRUE(shortItem > 0 && level > 0 && plenty > 0);
  for (auto [item, colour] : {std::pair{shortItem, clRed}, std::pair{level, clLime}, std::pair{plenty, clLime}}) {
    ShowItem(detail, item);
    EXPECT_EQ(detail->ProjectedBalanceEdit->Color(), colour) << item;
  }
}

TEST_F(ItemDetailTest, WithoutGeneratedRecommendationsTheSizingFieldsAreDisabled) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowItem(detail, FindItem("BOWarehouseSKUItem", {}));
  TOVTable& master = *detail->DataModule->MasterTable_;
  // The rest only means something when the item starts with generated recommendations on, because
  // the rows must be seen to go from enabled to disabled.
  ASSERT_TRUE(detail->GenerateRcmCheckBox->Checked());
  const char* const rows[] = {"AllocationTypeDBEdit", "SafetyStockDBEdit", "MaxLevelDBEdit", "MinOrderQuantityDBEdit",
                              "MaxOrderQuantityDBEdit", "OrderQuantityIncrementDBEdit"};
  for (const char* row : rows) EXPECT_TRUE(Edit(detail, row)->isEnabled()) << row;
  // The field can be written only while the record is being edited. The change is never posted,
  // and the Cancel at the end drops it.
  master.Edit();
  master.FieldByName(QStringLiteral("PVOGenerateRcm"))->SetAsBoolean(false);
  // The value was set through the dataset and not by a click, so the click handler is called by
  // hand to apply the rule to the controls.
  detail->CheckBoxClick(detail->GenerateRcmCheckBox);
  EXPECT_FALSE(detail->GenerateRcmCheckBox->Checked());
  for (const char* row : rows) EXPECT_FALSE(Edit(detail, row)->isEnabled()) << row;
  EXPECT_FALSE(detail->OrderSizeGroupBox->isEnabled());
  EXPECT_FALSE(detail->OrderGroupingHorizonEdit->isEnabled());
  master.Cancel();
}

// The quantity set last wins and pulls the other one along, but an empty quantity neither follows
// nor pulls. Traced: minimum 10 leaves the empty maximum empty, maximum 5 lowers the minimum to 5,
// minimum 20 raises the maximum to 20, and clearing the maximum leaves the minimum at 20.
TEST_F(ItemDetailTest, TheMinimumAndMaximumOrderQuantitiesFollowEachOther) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowItem(detail, FindItem("BOWarehouseSKUItem", {}));
  TOVTable& master = *detail->DataModule->MasterTable_;
  TField* min = master.FieldByName(QStringLiteral("minOrderQuantity"));
  TField* max = master.FieldByName(QStringLiteral("maxOrderQuantity"));
  master.Edit();
  // Both are emptied first so that the item's own demo quantities have no part in the results.
  min->Clear();
  max->Clear();
  min->SetAsFloat(10);
  EXPECT_TRUE(max->IsNull()) << "an empty maximum stays empty";
  max->SetAsFloat(5);
  EXPECT_DOUBLE_EQ(min->AsFloat(), 5);
  EXPECT_DOUBLE_EQ(max->AsFloat(), 5);
  min->SetAsFloat(20);
  EXPECT_DOUBLE_EQ(max->AsFloat(), 20);
  max->Clear();
  EXPECT_DOUBLE_EQ(min->AsFloat(), 20);
  master.Cancel();
}

TEST_F(ItemDetailTest, LevelImagesAndOverrideButtonsFollowTheItem) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ASSERT_GE(detail->ItemOverridesButton, 0);
  ASSERT_GE(detail->ProjectOverridesButton, 0);
  // The demo's levels: generated recommendations at the site, forecast fence at the warehouse, allocation type at the item.
  const int32_t item = FindItem("BOWarehouseSKUItem", {"PVOGenerateRcmClsType"},
                                [](TOVTable& t) { return t.FieldByName(QStringLiteral("PVOGenerateRcmClsType"))->AsInteger() == 40; });
  ASSERT_GT(item, 0);
  ShowItem(detail, item);
  // The item was chosen for class type 40 in PVOGenerateRcmClsType, and that is the level the site
  // image stands for.
  EXPECT_EQ(detail->GenerateRcmImageListPanel->ImageIndex(), detail->SiteImage);
  EXPECT_EQ(detail->AllocationTypeImageListPanel->ImageIndex(), detail->ItemImage);
  EXPECT_EQ(detail->ForecastTimeFenceImageListPanel->ImageIndex(), -1) << "no image for a warehouse level";
  EXPECT_TRUE(detail->GetToolbarButtonEnabledState(detail->ItemOverridesButton));
  EXPECT_FALSE(detail->GetToolbarButtonEnabledState(detail->ProjectOverridesButton));
  // The counts are fixed: adding or removing a parameter in either override dialog means changing
  // the number here.
  ASSERT_EQ(detail->ItemOverrideDialog->ParamsOverride().Count(), 16);
  ASSERT_EQ(detail->ProjectOverrideDialog->ParamsOverride().Count(), 6);

  // A project item whose project carries an override enables the project's dialog.
  const int32_t project = FindItem("BOProjectWarehouseSKUItem", {"PVOExpediteToleranceClsType"});
  ShowItem(detail, project);
  EXPECT_TRUE(detail->GetToolbarButtonEnabledState(detail->ProjectOverridesButton));
  int index = 0;
  // The handler is called directly with a class type field, and it answers through the index
  // passed by reference.
  detail->ItemOverrideDialogGetImageIndex(detail->DataModule->MasterTable_->FieldByName(QStringLiteral("PVOExpediteToleranceClsType")),
                                          index);
  EXPECT_EQ(index, detail->ProjectImage);
}

TEST_F(ItemDetailTest, ThePublishedContextCarriesTheItemAndOnTheInventoryPageItsPolicy) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // The item must carry a policy of its own, as the origin text checked at the end is the one for
  // a policy held at item level.
  const int32_t item = FindItem("BOWarehouseSKUItem", {"inventoryPlanPolicyP"},
                                [](TOVTable& t) { return !t.FieldByName(QStringLiteral("inventoryPlanPolicyP"))->IsNull(); });
  ASSERT_GT(item, 0);
  ShowItem(detail, item);
  const QString id = QString::number(item);
  QStringList context = Context(detail);
  EXPECT_TRUE(context.contains(QStringLiteral("BOWarehouseItem.Id=") + id)) << context.join(u'|').toStdString();
  EXPECT_TRUE(context.contains(QStringLiteral("BOWarehouseSKUItem.Id=") + id));
  // The policy key is published from the start, with Null as its value until the Inventory page is
  // the active one.
  EXPECT_TRUE(context.contains(QStringLiteral("BOInventoryPlanPolicy.Id=Null")));
  detail->ItemPageControl->SetActivePage(detail->InventoryTabSheet);
  // Setting the page and running its change handler are two steps here. The context is read again
  // afterwards because the earlier list is a copy.
  detail->ItemPageControlChange();
  context = Context(detail);
  // The expected id comes from the calculated field, which holds the policy in effect for the
  // item.
  const int32_t policy = detail->DataModule->MasterTable_->FieldByName(QStringLiteral("calculated_InventoryPlanPolicyID"))->AsInteger();
  EXPECT_TRUE(context.contains(QStringLiteral("BOInventoryPlanPolicy.Id=") + QString::number(policy)))
      << context.join(u'|').toStdString();
  EXPECT_EQ(detail->Edits[QStringLiteral("InventoryPlanPolicyOriginDBEdit")]->Text(), QStringLiteral("Item Level"));
}

TEST_F(ItemDetailTest, MastersWithoutOneItemShowTheEmptyForm) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const int32_t item = FindItem("BOWarehouseSKUItem", {});
  ShowItem(detail, item);
  ASSERT_TRUE(detail->DataModule->MasterTable_->Active());
  // The entries are a vector of pairs and not a map, because one case needs the same key twice.
  struct TCase {
    const char* name;
    int32_t classType;
    std::vector<std::pair<QString, OleVariant>> entries;
  };
  const TCase cases[] = {
      {"two items", 17, {{"BOWarehouseItem.Id", OleVariant(item)}, {"BOWarehouseItem.Id", OleVariant(item + 1)}}},
      {"a resource constraint", 6, {{"BOConstraint.Cls", OleVariant(116)}, {"BOConstraint.Id", OleVariant(item)}}},
      {"no item key", 17, {{"BOSite.Id", OleVariant(1)}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A valid item is shown before each case, so the empty form must come from the refused master
    // and not from the case before.
    ShowItem(detail, item);
    ComPtr<IOVMasterData> master = Master(c.entries);
    detail->DrillDownContextSetting(master.get(), c.classType, QString());
    // No events are processed after this call, so the form has to be emptied by the time it
    // returns.
    detail->Notified(master.get(), true);
    EXPECT_EQ(detail->ShownItemId, COVAPIInvalidRecordID);
    EXPECT_FALSE(detail->DataModule->MasterTable_->Active());
    EXPECT_FALSE(detail->GetToolbarButtonEnabledState(detail->ItemOverridesButton));
    EXPECT_TRUE(Context(detail).contains(QStringLiteral("BOWarehouseItem.Id=Null")));
  }
  // A constraint of a warehouse item class is shown.
  ComPtr<IOVMasterData> master = Master({{"BOConstraint.Cls", OleVariant(43)}, {"BOConstraint.Id", OleVariant(item)}});
  // This is the same record id as in the refused constraint case. Only the class differs, 43
  // instead of 116, so the class alone decides whether the item is shown.
  detail->DrillDownContextSetting(master.get(), 6, QString());
  detail->Notified(master.get(), true);
  EXPECT_EQ(detail->ShownItemId, item);
}

}  // namespace

namespace {

// The lock is put on and taken off again on one form, with a check before, during and after, so a
// control that stays locked is noticed too.
TEST_F(ItemDetailTest, AReadOnlyAppletLocksItsEditsAndHidesTheEditingCommands) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowItem(detail, FindItem("BOWarehouseSKUItem", {}));
  EXPECT_FALSE(detail->GenerateRcmCheckBox->ReadOnly());
  EXPECT_FALSE(detail->UseUpEffectivityDateEdit->ReadOnly());
  // The flag is set first and the form is then told of the change, which is when the controls,
  // menu items and fields are brought into line.
  detail->SetReadOnlyApplet(true);
  detail->TransactionReadOnlyChanged();
  EXPECT_TRUE(detail->GenerateRcmCheckBox->ReadOnly());
  EXPECT_TRUE(detail->QuantityOnHandEdit->ReadOnly());
  EXPECT_TRUE(detail->UseUpEffectivityDateEdit->ReadOnly());
  EXPECT_FALSE(detail->SetAsDefaultMenuItem->Visible());
  EXPECT_FALSE(detail->DeleteSetupValueLinkMenuItem->Visible());
  // The lock reaches the dataset field as well as the controls bound to it.
  EXPECT_TRUE(detail->DataModule->MasterTable_->FieldByName(QStringLiteral("constraintType"))->ReadOnly());
  detail->SetReadOnlyApplet(false);
  detail->TransactionReadOnlyChanged();
  EXPECT_FALSE(detail->GenerateRcmCheckBox->ReadOnly());
  // Under this schema the field becomes writable again, whereas under KTV it is read-only even in
  // an editable applet.
  EXPECT_FALSE(detail->DataModule->MasterTable_->FieldByName(QStringLiteral("constraintType"))->ReadOnly());
}

}  // namespace
