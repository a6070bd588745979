// The Capacity Resource Detail applet, its data module and its add-profile
// dialog over a copy of the small demo, fed by a test master and driven by the
// fixture as its host; nothing is committed.
//
// The demo gives every storage resource but one the profiles PALLET/OWN,
// PALLET/RENTED, PALLET/OVERFLOW and M3/OWN, every transport resource
// PALLET/OWN and PALLET/RENTED, each with a weekly capacity (minimum 0) in
// every bucket of the WEEK series; the storage resources have PALLET as
// default costing unit, the transport resources none. NOPROFILE-STORE, in the
// first warehouse next to that warehouse's default storage, has no profile.

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/LookupForm_FRM.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/supplymanagement/OVAddCapacityProfileModalForm_FRM.h"
#include "plugins/supplymanagement/OVCapacityResourceDatamodule_DM.h"
#include "plugins/supplymanagement/OVCapacityResourceForm_FRM.h"
#include "tests/plugins/ResourceDetailFixture.h"

namespace {

// The key carried by the master record decides which table the applet works on. A
// BOStorageResource.Id leads to StorageTable_, a BOTransportResource.Id to TransportTable_, and a
// record with neither key leaves the applet without a resource.
const QString kStorage = QStringLiteral("BOStorageResource.Id");
const QString kTransport = QStringLiteral("BOTransportResource.Id");

// Each test opens the applet, feeds it a master record through ShowStorage, ShowTransport or Show,
// acts on its controls or tables, and then checks the records. Expected demo values are read with
// Value and Ids alone, while results of the applet's own work are read with InApplet and
// IdsInApplet. Modal dialogs are answered by the callback in answer, so a test must set it before
// the step that opens one.
class CapacityResourceTest : public ResourceDetailFixture {
 protected:
  // ADD_FAILURE marks the test as failed without leaving the function, so every logged line is
  // reported and the base TearDown still runs.
  void TearDown() override {
    // Whatever the applet caught itself and logged is a fault here.
    if (services)
      for (const auto& [level, line] : services->Logged) ADD_FAILURE() << line.toStdString();
    ResourceDetailFixture::TearDown();
  }
  TOVCapacityResourceForm* OpenCapacityDetail() { return Open<TOVCapacityResourceForm>(CapacityResourceDetailVerbGUID); }
  void ShowStorage(TOVCapacityResourceForm* form, int32_t id) { Show(form, {{kStorage, OleVariant(id)}}); }
  void ShowTransport(TOVCapacityResourceForm* form, int32_t id) { Show(form, {{kTransport, OleVariant(id)}}); }
  // Scans the class for the first record with exactly this code. A code that is not found gives
  // COVAPIInvalidRecordID, which a caller has to rule out before using the id.
  int32_t Coded(const char* className, const char* code) {
    for (int32_t id : Ids(className))
      if (Value(id, className, "code").ToString() == QLatin1String(code)) return id;
    return COVAPIInvalidRecordID;
  }
  // An unset link can arrive as Null or as Empty. Both become COVAPIInvalidRecordID, so callers
  // can compare links as plain integers and need not tell the two apart.
  static int32_t Pointer(const OleVariant& value) {
    return value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
  }
  // The first storage resource passing the test of its warehouse and default warehouse.
  int32_t StorageWhere(const std::function<bool(int32_t id, int32_t warehouse, int32_t defaultWarehouse)>& test) {
    // Both links go through Pointer first, so the test sees COVAPIInvalidRecordID for an empty
    // one. The search ends at the first match and gives COVAPIInvalidRecordID when nothing passes.
    for (int32_t id : Ids("BOStorageResource"))
      if (test(id, Pointer(Value(id, "BOStorageResource", "toWarehouseP")),
               Pointer(Value(id, "BOStorageResource", "defaultWarehouseP"))))
        return id;
    return COVAPIInvalidRecordID;
  }
  // A storage resource with profiles, a series, stored items and no default storage in its warehouse.
  int32_t PlainStorage() {
    // Having profiles is not tested as such. It follows from the first condition: the only storage
    // without profiles is NOPROFILE-STORE, and its warehouse has a default storage, so it drops
    // out here. A change to the demo that breaks this would upset the tests that count on four
    // profiles.
    return StorageWhere([this](int32_t id, int32_t warehouse, int32_t) {
      return Pointer(Value(warehouse, "BOWarehouse", "defaultStorageP")) == COVAPIInvalidRecordID &&
             Pointer(Value(id, "BOStorageResource", "bucketTypeP")) != COVAPIInvalidRecordID &&
             !Ids("BOWarehouseItem", {{"storageResourceP", OleVariant(id)}}).isEmpty();
    });
  }
  // Walks the whole table, so the table must be open and its cursor is left at the end; a test
  // that needs a certain row has to locate it again. With mark, only rows whose boolean field of
  // that name is true are taken. The codes are sorted, so expected lists are written in
  // alphabetical order whatever order the table has.
  static QStringList Codes(TOVTable* table, const char* mark = nullptr) {
    QStringList codes;
    for (table->First(); !table->Eof(); table->Next())
      if (!mark || table->FieldByName(QLatin1String(mark))->AsBoolean())
        codes << table->FieldByName(QStringLiteral("code"))->AsString();
    codes.sort();
    return codes;
  }
  // Reads through the applet's own transaction. Since nothing is committed, this is how a test
  // sees what the applet has changed.
  OleVariant InApplet(TOVCapacityResourceForm* form, int32_t id, const char* className, const char* field) {
    return Value(id, className, field, form->GetTopBRTriggerTransaction().get());
  }
  // The counterpart of InApplet for queries: it finds records the applet has just made and misses
  // those it has just deleted. An empty where list selects the whole class.
  QList<int32_t> IdsInApplet(TOVCapacityResourceForm* form, const char* className,
                             std::initializer_list<std::pair<const char*, OleVariant>> where) {
    return Ids(className, where, form->GetTopBRTriggerTransaction().get());
  }
  // Clicks the button of the add dialog whose lookup then chooses the code in table.
  void Choose(TOVAddCapacityProfileModalForm* add, TOVTable* table, const char* code,
              void (TOVAddCapacityProfileModalForm::*click)(TObject*)) {
    // Both members are set before the click because the click itself opens the lookup. The lookup
    // is answered inside that call, by an answer callback that reads them.
    lookupTable = table;
    lookupCode = QString::fromLatin1(code);
    (add->*click)(nullptr);
  }
  // What the next lookup is to be answered with. The values stay until the next Choose, so an
  // answer callback should use them only for a lookup that Choose opened.
  TOVTable* lookupTable = nullptr;
  QString lookupCode;
  // Answers a lookup dialog by choosing the record of its data set with the code.
  static int ChooseInLookup(const TModalDialog& dialog, TOVTable* table, const QString& code) {
    // A dialog that is not a lookup is cancelled, so an unexpected window ends without a choice
    // and shows up in the checks that follow.
    if (!dynamic_cast<TLookupForm*>(dialog.Window)) return int(mrCancel);
    // Locate needs an open data set, and the lookup's table may still be closed at this point.
    if (!table->Active()) table->Open();
    // Locate leaves the cursor on the wanted record, and that position is the choice that mrOk
    // confirms. An unknown code cancels the lookup instead of confirming whichever row happens to
    // be current.
    return table->Locate(QStringLiteral("code"), OleVariant(code), {}) ? int(mrOk) : int(mrCancel);
  }
};

TEST_F(CapacityResourceTest, TheTablesOpenOnAStorageAndATransportResourceWithTheirLinksAndMarks) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  const int32_t storage = PlainStorage();
  // The fallback of value() turns an empty list into an invalid id, which the assertion below
  // reports; front() on an empty list would be undefined.
  const int32_t transport = Ids("BOTransportResource").value(0, COVAPIInvalidRecordID);
  const int32_t bare = Coded("BOStorageResource", "NOPROFILE-STORE");
  ASSERT_NE(storage, COVAPIInvalidRecordID);
  ASSERT_NE(transport, COVAPIInvalidRecordID);
  ASSERT_NE(bare, COVAPIInvalidRecordID);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  // The expected lists are in the sorted order of Codes. For the storage the four profiles reduce
  // to two units and three categories, since PALLET occurs three times and OWN twice: PALLET/OWN,
  // PALLET/RENTED, PALLET/OVERFLOW and M3/OWN.
  const struct {
    const char* name;
    int32_t id;
    bool storage;
    QStringList linkedUOMs, linkedCategories, defaultCosting;
    int profiles;
  } cases[] = {
      {"storage", storage, true, {"M3", "PALLET"}, {"OVERFLOW", "OWN", "RENTED"}, {"PALLET"}, 4},
      {"transport without default costing", transport, false, {"PALLET"}, {"OWN", "RENTED"}, {}, 2},
      {"storage without profiles or default costing", bare, true, {}, {}, {}, 0},
  };
  // One form serves all the cases in turn, so each also checks that nothing of the previous
  // resource remains: M3 and OVERFLOW must lose their marks when the transport resource follows
  // the storage.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.storage)
      ShowStorage(detail, c.id);
    else
      ShowTransport(detail, c.id);
    EXPECT_EQ(detail->ResourceTable(), c.storage ? m.StorageTable_ : m.TransportTable_);
    EXPECT_EQ(detail->ResourceTable()->GetRecordID(), c.id);
    EXPECT_EQ(m.CapacityResourceID, c.id);
    for (TOVTable* table : {m.WarehouseItemTable_, m.CapacityUOMConversionTable_, m.LkpCapacityResourceTable_,
                            m.CapacityUOMTable_, m.CapacityCategoryTable_, m.CapacityProfileTable_,
                            m.CapacityProfileGridTable_, m.CapacityUOMGridTable_, m.CapacityCategoryGridTable_,
                            m.LkpBucketTypeTable_, m.CapacityTable_, m.LkpWarehouseTable_})
      EXPECT_TRUE(table->Active()) << table->Name().toStdString();
    // The grids list every unit and category; the links are those of the resource's profiles.
    EXPECT_EQ(Codes(m.CapacityUOMGridTable_), (QStringList{"M3", "PALLET"}));
    // CalcIsLinked is worked out per row for the resource on show. CapacityUOMTable_ further down
    // must give the same codes without a mark, because it holds only the linked units while the
    // grid table holds them all.
    EXPECT_EQ(Codes(m.CapacityUOMGridTable_, "CalcIsLinked"), c.linkedUOMs);
    EXPECT_EQ(Codes(m.CapacityCategoryGridTable_, "CalcIsLinked"), c.linkedCategories);
    EXPECT_EQ(Codes(m.CapacityUOMTable_), c.linkedUOMs);
    // An empty list is the right answer for a resource without default costing unit: no row may be
    // marked then.
    EXPECT_EQ(Codes(m.CapacityUOMGridTable_, "CalcIsDefault"), c.defaultCosting);
    EXPECT_EQ(m.CapacityProfileGridTable_->RecordCount(), c.profiles);
  }
  // No resource: everything closed, the page control hidden.
  Show(detail, {{QStringLiteral("BOSite.Id"), OleVariant(1)}});
  // The site key names no capacity resource, so the id of the previous case must be replaced by
  // the invalid one.
  EXPECT_EQ(m.CapacityResourceID, COVAPIInvalidRecordID);
  // The form itself is never shown in this test, so isVisible would be false in any case.
  // isVisibleTo asks whether the control would be seen if the form were, and so tells a hidden
  // page control from an unshown form.
  EXPECT_FALSE(detail->CapResourcePageControl->isVisibleTo(detail));
  EXPECT_FALSE(m.CapacityUOMGridTable_->Active());
  // shown gathers the dialogs that came up during the test; opening and switching resources must
  // not raise one.
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

TEST_F(CapacityResourceTest, TheDefaultStorageMarkComparesTheTwoPointersAsIntegers) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  const int32_t storage = PlainStorage();
  ASSERT_NE(storage, COVAPIInvalidRecordID);
  ShowStorage(detail, storage);
  TOVTable& table = *detail->DataModule->StorageTable_;
  const int32_t warehouse = table.FieldByName(QStringLiteral("toWarehouseP"))->AsInteger();
  // Any warehouse but the storage's own will do: the first one, or the second when the first is
  // its own. The demo therefore has to hold at least two.
  const int32_t other = Ids("BOWarehouse").front() == warehouse ? Ids("BOWarehouse")[1] : Ids("BOWarehouse").front();
  const struct {
    const char* name;
    // The warehouse the storage belongs to and the warehouse it is the default of. The mark is
    // expected when the two are equal, which includes the case where both are empty, as two
    // cleared fields read as the same integer.
    int32_t to, byDefault;  // COVAPIInvalidRecordID: empty
    bool expected;
  } cases[] = {
      {"same warehouse", warehouse, warehouse, true},
      {"no default", warehouse, COVAPIInvalidRecordID, false},
      {"another warehouse", warehouse, other, false},
      {"both empty", COVAPIInvalidRecordID, COVAPIInvalidRecordID, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fields are changed in edit mode only. The mark has to follow at once, before any Post.
    table.Edit();
    for (auto [field, value] : {std::pair{"toWarehouseP", c.to}, std::pair{"defaultWarehouseP", c.byDefault}}) {
      TField* pointer = table.FieldByName(QLatin1String(field));
      if (value == COVAPIInvalidRecordID)
        pointer->Clear();
      else
        pointer->SetAsInteger(value);
    }
    EXPECT_EQ(table.FieldByName(QStringLiteral("CalcIsDefaultStorage"))->AsBoolean(), c.expected);
    // Throws the edit away, so that each case starts from the stored record and the links of the
    // demo stay as they are.
    table.Cancel();
  }
}

TEST_F(CapacityResourceTest, NewCapacitiesAndConversionsGetTheirKeys) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  const int32_t storage = PlainStorage();
  ShowStorage(detail, storage);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  ASSERT_TRUE(m.BucketPeriodTable_->Active());
  // The cursors are put on the second bucket and on the last profile. A new capacity that took its
  // keys from the first rows, and not from the current ones, would then be noticed.
  m.BucketPeriodTable_->First();
  m.BucketPeriodTable_->Next();
  m.CapacityProfileGridTable_->Last();
  const int32_t bucket = m.BucketPeriodTable_->GetRecordID(), profile = m.CapacityProfileGridTable_->GetRecordID();
  // Insert alone must fill in the keys; nothing is typed and nothing posted before they are read.
  m.CapacityTable_->Insert();
  EXPECT_EQ(m.CapacityTable_->FieldByName(QStringLiteral("bucketPeriodP"))->AsInteger(), bucket);
  EXPECT_EQ(m.CapacityTable_->FieldByName(QStringLiteral("capacityProfileP"))->AsInteger(), profile);
  // (A double 0 is the client library's empty value.)
  EXPECT_EQ(m.CapacityTable_->FieldByName(QStringLiteral("minCapacity"))->AsFloat(), 0.0);
  EXPECT_EQ(m.CapacityTable_->FieldByName(QStringLiteral("maxCapacity"))->AsFloat(), 0.0);
  // Drops the unposted capacity, so that it is not pending when the other tables are moved.
  m.CapacityTable_->Cancel();
  ASSERT_FALSE(m.WarehouseItemTable_->IsEmpty());
  // The same idea for conversions: the item comes from the current row of WarehouseItemTable_,
  // here the last one.
  m.WarehouseItemTable_->Last();
  const int32_t item = m.WarehouseItemTable_->GetRecordID();
  m.CapacityUOMConversionTable_->Insert();
  EXPECT_EQ(m.CapacityUOMConversionTable_->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger(), item);
  m.CapacityUOMConversionTable_->Cancel();
}

// The group is chosen with its "...", never typed; the button is live on a
// writable detail.
TEST_F(CapacityResourceTest, TheResourceGroupButtonOpensTheGroupSelector) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  const int32_t storage = PlainStorage();
  ASSERT_NE(storage, COVAPIInvalidRecordID);
  ShowStorage(detail, storage);
  // This test sends simulated key and mouse events to the widgets instead of calling handlers, so
  // the form has to be on screen first.
  detail->show();
  TOVDBButtonEdit* group = detail->ResourceGroupDBEdit;
  const QString before = group->Text();
  // The keystrokes go to the inner edit field, where a user would type. They must leave the
  // displayed group as it was.
  QTest::keyClicks(group->EditField(), QStringLiteral("zz"));
  EXPECT_EQ(group->Text(), before);
  ASSERT_TRUE(group->Button()->isEnabled());
  // This local list hides the fixture's member of the same name. It gathers the captions of the
  // dialogs, which is what the check below compares.
  QStringList shown;
  answer = [&](const TModalDialog& dialog) {
    shown << dialog.Caption;
    // Cancelling ends the selector without a choice; the test is only about which dialog opens.
    return int(mrCancel);
  };
  QTest::mouseClick(group->Button(), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{QStringLiteral("Select a location for the resource.")});
  // Saves a picture of the form when OV_SHOT_DIR names a folder. Without the variable the step is
  // skipped, and it has no bearing on the result either way.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) detail->grab().save(shots + QStringLiteral("/capacity-resource-group.png"));
}

TEST_F(CapacityResourceTest, TheBucketSeriesIsChosenWithTheSelectorAndOnlyClearedByTyping) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  // The demo must keep at least one storage without a bucket series, as the test starts from that
  // state.
  const int32_t unseries = StorageWhere([this](int32_t id, int32_t, int32_t) {
    return Pointer(Value(id, "BOStorageResource", "bucketTypeP")) == COVAPIInvalidRecordID;
  });
  ASSERT_NE(unseries, COVAPIInvalidRecordID);
  ShowStorage(detail, unseries);
  // Without a series there are no periods to list, so the table stays closed instead of being open
  // and empty.
  EXPECT_FALSE(m.BucketPeriodTable_->Active());
  // The lookup works on LkpBucketTypeTable_, so the callback positions that table on WEEK before
  // it confirms.
  answer = [&](const TModalDialog& dialog) { return ChooseInLookup(dialog, m.LkpBucketTypeTable_, QStringLiteral("WEEK")); };
  detail->BucketTypeDBButtonEditButtonClick(nullptr);
  const int32_t week = Coded("BOBucketType", "WEEK");
  EXPECT_EQ(Pointer(InApplet(detail, unseries, "BOStorageResource", "bucketTypeP")), week);
  EXPECT_EQ(detail->BucketTypeDBButtonEdit->Text(), QStringLiteral("WEEK"));
  ASSERT_TRUE(m.BucketPeriodTable_->Active());
  // The table must hold the periods of the chosen series and no others, so its count is compared
  // with a query on the same bucketTypeP.
  EXPECT_EQ(m.BucketPeriodTable_->RecordCount(), int(Ids("BOBucketPeriod", {{"bucketTypeP", OleVariant(week)}}).size()));
  EXPECT_TRUE(m.CapacityTable_->Active());

  TOVTable& table = *m.StorageTable_;
  // This field belongs to the storage table but shows the code of the linked series. Writing text
  // to it is what typing in the edit comes to.
  TField* code = table.FieldByName(QStringLiteral("bucketTypeP.code"));
  table.Edit();
  // A typed code is ignored without an error: the text stays WEEK and the periods stay open. Only
  // empty text has an effect, as it clears the link.
  code->SetText(QStringLiteral("MONTH"));
  EXPECT_EQ(code->AsString(), QStringLiteral("WEEK"));
  EXPECT_TRUE(m.BucketPeriodTable_->Active());
  code->SetText(QString());
  // After the Post the link is empty in the record, and the tables that depend on the series must
  // be closed as well.
  table.Post();
  EXPECT_EQ(Pointer(InApplet(detail, unseries, "BOStorageResource", "bucketTypeP")), COVAPIInvalidRecordID);
  for (TOVTable* closed : {m.BucketTypeTable_, m.BucketPeriodTable_, m.CapacityTable_})
    EXPECT_FALSE(closed->Active()) << closed->Name().toStdString();
}

TEST_F(CapacityResourceTest, StorageAndTransportShowTheirOwnPagesAndTheTimeFenceFollowsTheConstraintType) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  const int32_t storage = PlainStorage();
  const int32_t transport = Ids("BOTransportResource").front();
  ShowStorage(detail, storage);
  EXPECT_EQ(detail->DescriptionPageControl->ActivePage(), detail->StorageTabSheet);
  EXPECT_TRUE(detail->ItemStorageTabSheet->TabVisible());
  // isHidden reports whether the control itself was hidden, so it can be checked although the form
  // is not shown.
  EXPECT_TRUE(detail->TransportModeDBEdit->isHidden());
  EXPECT_EQ(detail->CodeDBEdit->Text(), Value(storage, "BOStorageResource", "code").ToString());
  ShowTransport(detail, transport);
  EXPECT_EQ(detail->DescriptionPageControl->ActivePage(), detail->TransportTabSheet);
  EXPECT_FALSE(detail->ItemStorageTabSheet->TabVisible());
  EXPECT_FALSE(detail->TransportModeDBEdit->isHidden());
  EXPECT_FALSE(detail->TransportModeDBEdit->Text().isEmpty());
  // The edit shows the linked warehouse by its uniqueCode, so the expected text is fetched by
  // following toWarehouseP from the transport resource.
  EXPECT_EQ(detail->WarehouseToDBEdit->Text(),
            Value(Pointer(Value(transport, "BOTransportResource", "toWarehouseP")), "BOWarehouse", "uniqueCode").ToString());

  TOVTable& table = *detail->ResourceTable();
  // Type 3 is the one that enables the time fence. It comes before both 1 and 2, so each of these
  // has to switch the controls off again and cannot pass on a state left by the other.
  for (int32_t type : {3, 1, 3, 2}) {
    SCOPED_TRACE(type);
    table.Edit();
    table.FieldByName(QStringLiteral("constraintType"))->SetAsInteger(type);
    // Checked before the Post: the controls follow the change of the field, not the saving of the
    // record.
    EXPECT_EQ(detail->TimeFenceEdit->isEnabled(), type == 3);
    EXPECT_EQ(detail->TimeFenceLabel->isEnabled(), type == 3);
    table.Post();
  }
  // After the constraint-type service the resource is shown again, with the type it now has.
  table.Edit();
  table.FieldByName(QStringLiteral("constraintType"))->SetAsInteger(3);
  table.Post();
  // Puts the control in the wrong state for type 3 on purpose. It can only be enabled again below
  // if the notification really makes the form show the resource anew.
  detail->TimeFenceEdit->setEnabled(false);
  Notify(detail, QStringLiteral("SetConstraintTypeServiceCallback"));
  EXPECT_EQ(detail->ResourceTable()->GetRecordID(), transport);
  EXPECT_TRUE(detail->TimeFenceEdit->isEnabled());
}

TEST_F(CapacityResourceTest, ABucketAndProfileShowTheirCapacityWhichTheRadioGroupDeletesAndCreates) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  ShowStorage(detail, PlainStorage());
  m.BucketPeriodTable_->First();
  m.CapacityProfileGridTable_->First();
  const int32_t bucket = m.BucketPeriodTable_->GetRecordID(), profile = m.CapacityProfileGridTable_->GetRecordID();
  // The two ids were taken once and do not follow the cursors, so each call counts the capacities
  // of this same bucket and profile, even after the tables have moved.
  auto capacities = [&] {
    return IdsInApplet(detail, "BOCapacity", {{"bucketPeriodP", OleVariant(bucket)}, {"capacityProfileP", OleVariant(profile)}});
  };
  // A bucket and a profile together have at most one capacity here. The radio group stands for its
  // presence: index 0 for none, index 1 for one.
  ASSERT_EQ(capacities().size(), 1);
  EXPECT_EQ(detail->CapacityPageControl->ActivePage(), detail->HasCapacityTabSheet);
  EXPECT_EQ(detail->CapacityRadioGroup->ItemIndex(), 1);
  EXPECT_FALSE(detail->MaxCapacityDBEdit->isHidden());
  EXPECT_EQ(detail->MinCapacityDBEdit->Text().toDouble(), 0.0);

  // Setting the index runs the form's handler, which deletes the record in the applet's
  // transaction.
  detail->CapacityRadioGroup->SetItemIndex(0);  // "No Capacity Defined"
  EXPECT_TRUE(capacities().isEmpty());
  EXPECT_TRUE(detail->MaxCapacityDBEdit->isHidden());
  // The page stays the same because it depends on there being a bucket and a profile to select,
  // not on their having a capacity.
  EXPECT_EQ(detail->CapacityPageControl->ActivePage(), detail->HasCapacityTabSheet);

  detail->CapacityRadioGroup->SetItemIndex(1);  // "Capacity Defined"
  TOVTable& capacity = *m.CapacityTable_;
  // The new capacity may still be waiting in insert state. The query would miss it then, so it is
  // posted first.
  if (capacity.State() == dsInsert) capacity.Post();
  const QList<int32_t> made = capacities();
  ASSERT_EQ(made.size(), 1);
  // (A double 0 is the client library's empty value.)
  for (const char* bound : {"minCapacity", "maxCapacity"}) {
    const OleVariant value = InApplet(detail, made[0], "BOCapacity", bound);
    EXPECT_TRUE(value.IsNull() || value.ToDouble() == 0.0) << bound;
  }
  EXPECT_FALSE(detail->MaxCapacityDBEdit->isHidden());

  // A resource with a series but no profile has nothing to select.
  ShowStorage(detail, Coded("BOStorageResource", "NOPROFILE-STORE"));
  // NOPROFILE-STORE has no profile row to combine with a bucket, so here the page itself changes
  // and not only the edits on it.
  EXPECT_EQ(detail->CapacityPageControl->ActivePage(), detail->NoCapacityTabSheet);
}

TEST_F(CapacityResourceTest, AUnitAndCategoryWithoutProfileSayNoneAndAProfileIsAddedAndDeleted) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  const int32_t storage = PlainStorage();
  ShowStorage(detail, storage);
  // Moves both grid tables; the profile on show is the one where the current unit and the current
  // category meet. Any code of the grids can be passed, since they list the units and categories
  // without a profile too.
  auto select = [&](const char* uom, const char* category) {
    m.CapacityCategoryGridTable_->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(category)), {});
    m.CapacityUOMGridTable_->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(uom)), {});
  };
  // The pair without a profile stands between two that have one, so the label, the cost edit and
  // the delete button must change in both directions.
  const struct {
    const char* uom;
    const char* category;
    bool profile;
  } pairs[] = {{"PALLET", "RENTED", true}, {"M3", "RENTED", false}, {"M3", "OWN", true}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string(p.uom) + "/" + p.category);
    select(p.uom, p.category);
    EXPECT_EQ(detail->NoCapacityProfileAvailableLabel->isHidden(), p.profile);
    EXPECT_EQ(detail->CostDBEdit->isHidden(), !p.profile);
    EXPECT_EQ(detail->DeleteCapacityProfileButton->isEnabled(), p.profile);
  }
  EXPECT_EQ(detail->NoCapacityProfileAvailableLabel->Caption(),
            QStringLiteral("No capacity profile is available for this selection."));

  // Adding M3/RENTED through the dialog, each value chosen in its lookup.
  QString caption;
  // This callback is entered again while it is still running. The add dialog takes it to the lower
  // part, where each Choose opens a lookup, and that lookup is answered by the first branch before
  // Choose returns.
  answer = [&](const TModalDialog& dialog) {
    if (auto* lookup = dynamic_cast<TLookupForm*>(dialog.Window)) return ChooseInLookup(dialog, lookupTable, lookupCode);
    auto* add = dynamic_cast<TOVAddCapacityProfileModalForm*>(dialog.Window);
    if (!add) return int(mrCancel);
    caption = dialog.Caption;
    add->CostUnitEdit->SetValue(7.5);
    Choose(add, add->CapacityUOMTable_, "M3", &TOVAddCapacityProfileModalForm::UOMButtonEditButtonClick);
    Choose(add, add->CapacityCategoryTable_, "RENTED", &TOVAddCapacityProfileModalForm::CategoryButtonEditButtonClick);
    // Runs the dialog's own handler for its OK button, so the values are taken over the same way
    // as on a real click, before mrOk is handed back.
    add->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return int(mrOk);
  };
  detail->AddCapacityProfileButtonClick(nullptr);
  EXPECT_EQ(caption, services->Texts.value(12474));
  // The flag may be up only while the profile is being added; it has to be down again once the
  // click has returned.
  EXPECT_FALSE(detail->AddingProfile);
  const int32_t m3 = Coded("BOCapacityUOM", "M3"), rented = Coded("BOCapacityCategory", "RENTED");
  const QList<int32_t> added = IdsInApplet(
      detail, "BOCapacityProfile",
      {{"capacityResourceP", OleVariant(storage)}, {"capacityUOMP", OleVariant(m3)}, {"capacityCategoryP", OleVariant(rented)}});
  ASSERT_EQ(added.size(), 1);
  EXPECT_DOUBLE_EQ(InApplet(detail, added[0], "BOCapacityProfile", "cost").ToDouble(), 7.5);
  // Adding must leave the form on the same resource, not on another row of the table.
  EXPECT_EQ(detail->ResourceTable()->GetRecordID(), storage);

  // The delete button works on the selected pair, so the new profile is selected first.
  select("M3", "RENTED");
  EXPECT_FALSE(detail->CostDBEdit->isHidden());
  detail->DeleteCapacityProfileButtonClick(nullptr);
  EXPECT_TRUE(IdsInApplet(detail, "BOCapacityProfile", {{"capacityResourceP", OleVariant(storage)}, {"capacityUOMP", OleVariant(m3)},
                                                         {"capacityCategoryP", OleVariant(rented)}})
                  .isEmpty());
  // Four is the count the storage started with: the added profile is gone and its neighbours, such
  // as M3/OWN and PALLET/RENTED, are still there.
  EXPECT_EQ(IdsInApplet(detail, "BOCapacityProfile", {{"capacityResourceP", OleVariant(storage)}}).size(), 4);
}

TEST_F(CapacityResourceTest, SetAsDefaultCostingMarksTheSelectedUnit) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  const int32_t transport = Ids("BOTransportResource").front();
  ShowTransport(detail, transport);
  detail->CapacityUOMGridPopupMenuPopup(nullptr);
  EXPECT_TRUE(detail->SetAsDefaultCostingMenu->Enabled());  // two units
  // The transport resource has only PALLET profiles, so this also shows that a unit without a
  // profile of its own can be made the default.
  m.CapacityUOMGridTable_->Locate(QStringLiteral("code"), OleVariant(QStringLiteral("M3")), {});
  detail->SetAsDefaultCostingMenuClick(nullptr);
  // Read as BOCapacityResource with the id of the transport resource: both class names address the
  // same record, and the default unit is a field they share.
  EXPECT_EQ(Pointer(InApplet(detail, transport, "BOCapacityResource", "capacityUOMCostingDefaultP")),
            Coded("BOCapacityUOM", "M3"));
  EXPECT_EQ(Codes(m.CapacityUOMGridTable_, "CalcIsDefault"), QStringList{"M3"});
}

TEST_F(CapacityResourceTest, DropsFromTheItemSelector) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  const int32_t storage = PlainStorage();
  const QList<int32_t> stored = Ids("BOWarehouseItem", {{"storageResourceP", OleVariant(storage)}});
  ASSERT_FALSE(stored.isEmpty());
  int32_t elsewhere = COVAPIInvalidRecordID;
  // Looks for an item that lies in some other storage. Items without a storage are passed over,
  // because the drop has to move an item and not merely place one.
  for (int32_t item : Ids("BOWarehouseSKUItem"))
    if (const int32_t at = Pointer(Value(item, "BOWarehouseItem", "storageResourceP")); at != COVAPIInvalidRecordID && at != storage) {
      elsewhere = item;
      break;
    }
  const int32_t family = Ids("BOWarehouseItemFamily").front();
  ASSERT_NE(elsewhere, COVAPIInvalidRecordID);
  ShowStorage(detail, storage);
  // added is the number of rows the drop must bring. An item already stored here brings none,
  // while the moved item and the family bring one each.
  const struct {
    const char* name;
    const char* key;
    int32_t item;
    int added;
  } drops[] = {
      {"already stored here", "BOWarehouseSKUItem.Id", stored.front(), 0},
      {"stored elsewhere", "BOWarehouseSKUItem.Id", elsewhere, 1},
      {"a family", "BOWarehouseItemFamily.Id", family, 1},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.name);
    // Counted anew for each drop, as the earlier ones have already made the list longer.
    const int before = m.WarehouseItemTable_->RecordCount();
    // Kept in a variable for the whole pass, because the drag object is built from the bare
    // pointer.
    ComPtr<IOVMasterData> master = Master({{QString::fromLatin1(drop.key), OleVariant(drop.item)}});
    TOVDragObject dragged(master.get(), nullptr, nullptr);
    // Follows the order of a real drag: the grid must first accept the object, and only then is it
    // dropped.
    ASSERT_TRUE(detail->WarehouseItemDBGridDragOver(&dragged));
    detail->WarehouseItemDBGridDragDrop(&dragged);
    EXPECT_EQ(m.WarehouseItemTable_->RecordCount(), before + drop.added);
    // Holds in all three cases. For the item already stored here it shows that the second drop did
    // not undo the link.
    EXPECT_EQ(Pointer(InApplet(detail, drop.item, "BOWarehouseItem", "storageResourceP")), storage);
  }
  // Anything else is refused.
  ComPtr<IOVMasterData> sites = Master({{QStringLiteral("BOSite.Id"), OleVariant(1)}});
  TOVDragObject other(sites.get(), nullptr, nullptr);
  EXPECT_FALSE(detail->WarehouseItemDBGridDragOver(&other));
  // Here the dragged object is the grid itself, which carries no master record at all.
  EXPECT_FALSE(detail->WarehouseItemDBGridDragOver(detail->WarehouseItemDBGrid));

  // The Delete key detaches the current item.
  m.WarehouseItemTable_->FindRecordID(elsewhere);
  uint16_t key = 46;
  detail->WarehouseItemDBGridKeyDown(nullptr, key, {});
  EXPECT_EQ(Pointer(InApplet(detail, elsewhere, "BOWarehouseItem", "storageResourceP")), COVAPIInvalidRecordID);
  // Clearing the link is not enough; the row must leave the grid's table as well.
  EXPECT_FALSE(m.WarehouseItemTable_->Locate(QStringLiteral("id"), OleVariant(elsewhere), {}));
}

TEST_F(CapacityResourceTest, DefaultStorageWithAndWithoutAnotherDefault) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  TOVCapacityResourceDataModule& m = *detail->DataModule;
  const int32_t bare = Coded("BOStorageResource", "NOPROFILE-STORE");
  // The default is recorded on both sides: the warehouse points to its default storage with
  // defaultStorageP, and the storage points back with defaultWarehouseP. The test follows both,
  // since changing one without the other would leave them at odds.
  const int32_t warehouse = Pointer(Value(bare, "BOStorageResource", "toWarehouseP"));
  const int32_t current = Pointer(Value(warehouse, "BOWarehouse", "defaultStorageP"));
  ASSERT_NE(current, COVAPIInvalidRecordID);
  // The question is asked only when another storage would lose the default, so the warehouse must
  // have one and it must not be this storage.
  ASSERT_NE(current, bare);
  const QString currentCode = Value(current, "BOStorageResource", "code").ToString();

  // Declined: the old default stays, the box is unchecked again.
  answer = [](const TModalDialog&) { return int(mrNo); };
  ShowStorage(detail, bare);
  EXPECT_FALSE(detail->DefaultStorageCheckBox->Checked());
  // Checking the box runs the form's handler, which asks the question and waits for the answer.
  detail->DefaultStorageCheckBox->SetChecked(true);
  EXPECT_EQ(shown, QStringList{QStringLiteral("Do you really want to change the default from (%1) to (NOPROFILE-STORE)?")
                                   .arg(currentCode)});
  // Setting the box back must not count as a new request; the check on shown above has already
  // established that there was a single question.
  EXPECT_FALSE(detail->DefaultStorageCheckBox->Checked());
  EXPECT_EQ(Pointer(InApplet(detail, warehouse, "BOWarehouse", "defaultStorageP")), current);
  EXPECT_EQ(Pointer(InApplet(detail, bare, "BOStorageResource", "defaultWarehouseP")), COVAPIInvalidRecordID);

  // Accepted: this one becomes the default, the other loses it.
  shown.clear();
  answer = [](const TModalDialog&) { return int(mrYes); };
  detail->DefaultStorageCheckBox->SetChecked(true);
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(Pointer(InApplet(detail, warehouse, "BOWarehouse", "defaultStorageP")), bare);
  // The former default has to lose its link back, or two storages would claim the same warehouse.
  EXPECT_EQ(Pointer(InApplet(detail, current, "BOStorageResource", "defaultWarehouseP")), COVAPIInvalidRecordID);
  EXPECT_TRUE(m.StorageTable_->FieldByName(QStringLiteral("CalcIsDefaultStorage"))->AsBoolean());

  // A warehouse without default: at once, no question.
  const int32_t plain = PlainStorage();
  shown.clear();
  ShowStorage(detail, plain);
  // The callback would still answer yes, so a question would pass unnoticed. That is why the check
  // below looks at shown and not only at the result.
  detail->DefaultStorageCheckBox->SetChecked(true);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  EXPECT_EQ(Pointer(InApplet(detail, Pointer(Value(plain, "BOStorageResource", "toWarehouseP")), "BOWarehouse",
                             "defaultStorageP")),
            plain);
  // Unchecking clears it.
  detail->DefaultStorageCheckBox->SetChecked(false);
  EXPECT_EQ(Pointer(InApplet(detail, plain, "BOStorageResource", "defaultWarehouseP")), COVAPIInvalidRecordID);
}

TEST_F(CapacityResourceTest, TheHostsAddAndDeleteNotifications) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  const int32_t warehouse = Ids("BOWarehouse").front();
  const int32_t group = Ids("BOResourceGroup").front();
  // The three refused requests come first. They can use the code NEW-STORE again because none of
  // them may create a record; the last one then does.
  const struct {
    const char* name;
    int32_t classID;
    const char* code;
    int32_t warehouse;
    bool added;
  } adds[] = {
      {"empty code", 76, "", warehouse, false},
      {"no warehouse", 76, "NEW-STORE", COVAPIInvalidRecordID, false},
      {"another class", 116, "NEW-STORE", warehouse, false},
      {"storage", 76, "NEW-STORE", warehouse, true},
  };
  for (const auto& add : adds) {
    SCOPED_TRACE(add.name);
    selector->Calls.clear();
    const int before = IdsInApplet(detail, "BOStorageResource", {}).size();
    // The array has a fixed order: class id, code, resource group, warehouse.
    Notify(detail, QStringLiteral("AddCapacityResource"),
           VarArrayOf({OleVariant(add.classID), OleVariant(QString::fromLatin1(add.code)), OleVariant(group),
                       OleVariant(add.warehouse)}));
    const QList<int32_t> after = IdsInApplet(detail, "BOStorageResource", {});
    EXPECT_EQ(after.size(), before + (add.added ? 1 : 0));
    if (!add.added) {
      // A refused request must not tell the selector about a node either, or its tree would show a
      // resource that does not exist.
      EXPECT_TRUE(selector->Calls.isEmpty());
      continue;
    }
    // After a successful add the storage table stands on the new record, which is how the test
    // learns its id.
    const int32_t made = detail->DataModule->StorageTable_->GetRecordID();
    EXPECT_EQ(InApplet(detail, made, "BOStorageResource", "code").ToString(), QStringLiteral("NEW-STORE"));
    EXPECT_EQ(Pointer(InApplet(detail, made, "BOStorageResource", "toWarehouseP")), warehouse);
    EXPECT_EQ(Pointer(InApplet(detail, made, "BOStorageResource", "resourceGroupP")), group);
    // The selector is told exactly once, with the key name and id of the new record, so that its
    // tree can take it in.
    EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeAdded '' -1 BOStorageResource.Id %1 ''").arg(made)});
  }
  // The new resource, which nothing refers to yet, is shown and deleted again.
  const int32_t made = detail->DataModule->StorageTable_->GetRecordID();
  // The delete notification names no resource; it acts on the one on show, which therefore has to
  // be the new one.
  ShowStorage(detail, made);
  selector->Calls.clear();
  Notify(detail, QStringLiteral("DeleteCapacityResource"), OleVariant(1));
  EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeDeleted BOStorageResource.Id %1").arg(made)});
  // A field of a record that is gone reads as Empty, which is the proof that it was deleted.
  EXPECT_TRUE(InApplet(detail, made, "BOStorageResource", "code").IsEmpty());
}

TEST_F(CapacityResourceTest, ThePublishedContextForStorageTransportAndNone) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  const int32_t storage = PlainStorage(), transport = Ids("BOTransportResource").front();
  const QString group = QStringLiteral("BOResourceGroup.Id=7");
  // The lists are compared in order. The group from the master comes first in each, and a
  // resource's own key appears twice, before and after the other keys. With a storage on show the
  // transport key is Null, but without any resource both of these keys are -1 and only the
  // capacity key is Null. The site key is not passed on.
  const struct {
    const char* name;
    QString key;
    int32_t id;
    QStringList expected;
  } cases[] = {
      {"storage", kStorage, storage,
       {group, QStringLiteral("BOStorageResource.Id=%1").arg(storage), QStringLiteral("BOCapacityResource.Id=%1").arg(storage),
        QStringLiteral("BOTransportResource.Id=Null"), QStringLiteral("BOStorageResource.Id=%1").arg(storage)}},
      {"transport", kTransport, transport,
       {group, QStringLiteral("BOTransportResource.Id=%1").arg(transport),
        QStringLiteral("BOCapacityResource.Id=%1").arg(transport), QStringLiteral("BOStorageResource.Id=Null"),
        QStringLiteral("BOTransportResource.Id=%1").arg(transport)}},
      {"none", QStringLiteral("BOSite.Id"), 1,
       {group, QStringLiteral("BOCapacityResource.Id=Null"), QStringLiteral("BOTransportResource.Id=-1"),
        QStringLiteral("BOStorageResource.Id=-1")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The group stands beside the resource key in the same master record, so each case also shows
    // that a key the applet does not work on reaches the context.
    Show(detail, {{QStringLiteral("BOResourceGroup.Id"), OleVariant(7)}, {c.key, OleVariant(c.id)}});
    EXPECT_EQ(Context(detail), c.expected);
  }
}

// ---- the add capacity profile dialog

class AddCapacityProfileDialogTest : public CapacityResourceTest {
 protected:
  // Builds the dialog with the container of the open applet. The caller owns it and has to call
  // Free on it.
  TOVAddCapacityProfileModalForm* MakeDialog(TOVCapacityResourceForm* detail) {
    return TOVForm::Create<TOVAddCapacityProfileModalForm>(TOVContainedFormArgs{
        QStringLiteral("Add a Capacity Profile"), QueryTo<IOVContainerForm>(detail->FormControler()->GetUnknown()), {},
        0, {}});
  }
  static bool OkEnabled(TOVAddCapacityProfileModalForm* dialog) {
    return dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk);
  }
};

TEST_F(AddCapacityProfileDialogTest, FixedSizeChoicesOnlyThroughTheLookupsAndOkOnlyWithBoth) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  TOVAddCapacityProfileModalForm* dialog = MakeDialog(detail);
  TPoint least{}, most{};
  // The smallest and the largest size are the same, so the user cannot resize the dialog.
  dialog->FormMinInfo(least);
  dialog->FormMaxInfo(most);
  EXPECT_EQ((std::pair{least.X, least.Y}), (std::pair{277, 242}));
  EXPECT_EQ((std::pair{most.X, most.Y}), (std::pair{277, 242}));
  // Values that no real choice gives. After a cancel they must be unchanged, which shows that the
  // dialog writes its results only on OK.
  double cost = -1;
  int32_t category = -5, uom = -5;
  struct Seen {
    // Most members start with the opposite of what is expected, for example okAtFirst with true
    // and decimals with -1. If the callback never ran, the checks after the dialog would fail and
    // not pass by accident.
    QSize size;
    int decimals = -1;
    bool okAtFirst = true, okWithUOM = true, okWithBoth = false;
    QString typed;
  } seen;
  const struct {
    const char* name;
    bool ok;
  } endings[] = {{"cancel", false}, {"ok", true}};
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    // The cancel pass uses the dialog made above for the size check. Each pass frees its dialog,
    // so the OK pass needs a fresh one.
    TOVAddCapacityProfileModalForm* shownDialog = ending.ok ? MakeDialog(detail) : dialog;
    answer = [&](const TModalDialog& d) {
      if (dynamic_cast<TLookupForm*>(d.Window)) return ChooseInLookup(d, lookupTable, lookupCode);
      auto* add = dynamic_cast<TOVAddCapacityProfileModalForm*>(d.Window);
      if (!add) return int(mrCancel);
      seen.size = add->size();
      seen.decimals = add->CostUnitEdit->Decimals();
      seen.okAtFirst = OkEnabled(add);
      // The handler gets the key by reference and refuses it by setting it to null. The X must
      // come back as null, which leaves typed empty.
      QChar key(u'X');
      add->UOMButtonEdit->EditField()->OnKeyPress(nullptr, key);
      seen.typed = key.isNull() ? QString() : QString(key);
      Choose(add, add->CapacityUOMTable_, "PALLET", &TOVAddCapacityProfileModalForm::UOMButtonEditButtonClick);
      // The unit alone is not enough: the OK button may come alive only once the category is
      // chosen too.
      seen.okWithUOM = OkEnabled(add);
      Choose(add, add->CapacityCategoryTable_, "OWN", &TOVAddCapacityProfileModalForm::CategoryButtonEditButtonClick);
      seen.okWithBoth = OkEnabled(add);
      // A cost of zero is a valid entry and must not keep the dialog from ending with OK.
      add->CostUnitEdit->SetValue(0);
      add->ModalButtonBarModalButtonClick(nullptr, ending.ok ? ovmbOk : ovmbCancel);
      return int(ending.ok ? mrOk : mrCancel);
    };
    // Blocks until the callback has answered. The results are 1 for OK and 2 for cancel, and the
    // three variables are filled by reference.
    const int result = shownDialog->ExecuteAddProfile(cost, category, uom);
    shownDialog->Free();
    EXPECT_EQ(seen.size, QSize(277, 242));
    EXPECT_EQ(seen.decimals, 2);
    EXPECT_FALSE(seen.okAtFirst);
    EXPECT_FALSE(seen.okWithUOM);
    EXPECT_TRUE(seen.okWithBoth);
    EXPECT_TRUE(seen.typed.isEmpty());
    if (ending.ok) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(cost, 0.0);
      EXPECT_EQ(uom, Coded("BOCapacityUOM", "PALLET"));
      EXPECT_EQ(category, Coded("BOCapacityCategory", "OWN"));
    } else {
      EXPECT_EQ(result, 2);
      EXPECT_EQ((std::tuple{cost, category, uom}), (std::tuple{-1.0, -5, -5}));
    }
  }
}

TEST_F(AddCapacityProfileDialogTest, TheCostDecimalsComeFromParameter4306AndThePositionPersists) {
  TOVCapacityResourceForm* detail = OpenCapacityDetail();
  ASSERT_TRUE(detail);
  // An absent parameter falls back to 2 decimals. A parameter of 0 is a value in its own right and
  // must give 0 decimals, not the fallback.
  const struct {
    const char* name;
    OleVariant parameter;
    int decimals;
  } cases[] = {{"absent", OleVariant(), 2}, {"three", OleVariant(3), 3}, {"none", OleVariant(0), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services->Params[TOVAddCapacityProfileModalForm::CostDecimalsParameter] = c.parameter;
    TOVAddCapacityProfileModalForm* dialog = MakeDialog(detail);
    // Makes the dialog read the parameter, which has been set in the services just before.
    dialog->UserPreferencesChange();
    EXPECT_EQ(dialog->CostUnitEdit->Decimals(), c.decimals);
    dialog->Free();
  }
  // Centred until moved; then where it was closed.
  TOVAddCapacityProfileModalForm* first = MakeDialog(detail);
  first->LoadClassContext();
  // Integer division, with a remainder dropped: on a screen 1920 wide and 1080 high the dialog
  // would stand at (1920 - 277) / 2 = 821 and (1080 - 242) / 2 = 419.
  EXPECT_EQ(first->Left(), (Screen().Width() - 277) / 2);
  EXPECT_EQ(first->Top(), (Screen().Height() - 242) / 2);
  first->SetBounds(31, 47, 277, 242);
  // The position must be saved while the dialog still exists. The second dialog is a new object,
  // so 31 and 47 can reach it only through what was saved here.
  first->SaveClassContext();
  first->Free();
  TOVAddCapacityProfileModalForm* second = MakeDialog(detail);
  second->LoadClassContext();
  EXPECT_EQ((std::pair{second->Left(), second->Top()}), (std::pair{31, 47}));
  second->Free();
}

}  // namespace
