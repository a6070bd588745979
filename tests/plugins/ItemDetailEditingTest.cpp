// The Item Detail applet's editing actions over a copy of the small demo,
// read back in the applet's transaction: the default sourcing process, the
// bucket series and periods of the profiles, the order grouping series, the
// policy link and its dialog, the dropped setup values and the Buckets applet.
//
// The demo's first warehouse item plans by WEEK with three sourcing profiles
// and is linked to a setup value of the size class; every sourcing process
// is available to its item; IPP-ITEM and IPP-GROUP are inventory plan policies.

#include <gtest/gtest.h>

#include "platform/vcl/Help.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/LookupForm_FRM.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include <QtWidgets/QApplication>

#include "plugins/buckets/OVBucketsDatamodule_DM.h"
#include "plugins/buckets/OVBucketsForm_FRM.h"
#include "plugins/buckets/OVBucketsPlugIn_CO.h"
#include "plugins/materialmanagement/OVAddInventoryPlanModalForm_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

// Adds two things to the detail fixture: a hook that answers each modal dialog in place of a user,
// and readers that compare what the form's data sets show with what the applet's transaction
// holds. A test sets answer, calls a handler of the form, and then checks both sides.
class ItemDetailEditingTest : public ItemDetailFixture {
 protected:
  void SetUp() override {
    ItemDetailFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before going on.
    if (HasFatalFailure()) return;
    // The hook looks up answer when a dialog opens, not when it is installed, so a test can change
    // the answer between two clicks. Without an answer the dialog is cancelled, but still counted.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      ++dialogs;
      return answer ? answer(dialog) : int(mrCancel);
    });
  }
  void TearDown() override {
    // The hook goes before the base closes down. By now the test body has ended, and answer may
    // still refer to its local variables, so it must not be called again.
    m_hook.reset();
    ItemDetailFixture::TearDown();
  }
  // The field as the applet's transaction holds it.
  static OleVariant InApplet(TOVItemDetailForm* detail, int32_t id, const char* className, const char* field) {
    // A fresh table on each call reads past the form's data sets: an edit that they have not
    // posted yet does not show here.
    TOVTable table(nullptr);
    table.SetTransaction(detail->GetTopBRTriggerTransaction().get());
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    // A record that is not found gives an empty variant, while a field without a value gives a
    // null one. The test of the deleted policy relies on this difference.
    return table.FindRecordID(id) ? table.FieldByName(QString::fromLatin1(field))->Value() : OleVariant();
  }
  // Null and empty both become the invalid record id, so a cleared link can be compared like an
  // ordinary id.
  static int32_t Pointer(const OleVariant& value) {
    return value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
  }
  // Reads the current record of an open data set, including an edit not yet posted; InApplet is
  // the counterpart for what has been posted.
  static int32_t PointerIn(TOVTable* table, const char* field) {
    TField* f = table->FieldByName(QString::fromLatin1(field));
    return f->IsNull() ? COVAPIInvalidRecordID : f->AsInteger();
  }
  // Answers a lookup dialog by moving its data set to the record the test picks.
  static int Pick(const TModalDialog& dialog, const std::function<bool()>& pick) {
    // pick runs only when the dialog is a lookup form, because && stops at a failed cast. Another
    // dialog, or a pick that answers false, is cancelled.
    return dynamic_cast<TLookupForm*>(dialog.Window) && pick() ? int(mrOk) : int(mrCancel);
  }
  static bool LocateCode(TOVTable* table, const char* code) {
    return table->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {});
  }
  // Leaves the cursor at the end of the table, so a caller that needs a certain record has to find
  // it again.
  static QList<int32_t> Ids(TOVTable* table) {
    QList<int32_t> ids;
    for (table->First(); !table->Eof(); table->Next()) ids << table->GetRecordID();
    return ids;
  }
  // The first demo item planned with sourcing profiles.
  int32_t ProfiledItem() {
    return FindItem("BOWarehouseItem", {"sourcingProfilePV.Count()"}, [](TOVTable& t) {
      return t.FieldByName(QStringLiteral("sourcingProfilePV.Count()"))->AsInteger() > 0;
    });
  }

  // Often captures a test's local variables by reference, so it is to be called only while the
  // test body runs.
  std::function<int(const TModalDialog&)> answer;
  int dialogs = 0;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

TEST_F(ItemDetailEditingTest, TheDefaultSourcingProcessIsChosenFromTheMenuOrADoubleClickOnDefault) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  EXPECT_EQ(HelpContextOf(detail), 2001);
  // Two items are needed: with one available process there is nothing to choose and the menu item
  // stays disabled, with several it depends on the current row.
  const int32_t single = FindItem("BOWarehouseItem", {"availableSourcingProcessPV.Count()"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("availableSourcingProcessPV.Count()"))->AsInteger() == 1;
  });
  const int32_t several = FindItem("BOWarehouseItem", {"availableSourcingProcessPV.Count()"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("availableSourcingProcessPV.Count()"))->AsInteger() > 1;
  });
  ASSERT_NE(single, COVAPIInvalidRecordID);
  ASSERT_NE(several, COVAPIInvalidRecordID);
  TOVTable& processes = *detail->DataModule->SourcingProcessTable_;

  ShowItem(detail, single);
  ASSERT_EQ(processes.RecordCount(), 1);
  // The popup handler sets the menu item's state, so it has to run before Enabled is read, and
  // again after each move to another row.
  detail->MenuPopup(detail->SourcingProcessPopupMenu);
  EXPECT_FALSE(detail->SetAsDefaultMenuItem->Enabled());

  ShowItem(detail, several);
  const int32_t before = Pointer(InApplet(detail, several, "BOWarehouseItem", "defaultSourcingProcessP"));
  ASSERT_NE(before, COVAPIInvalidRecordID);
  int32_t other = COVAPIInvalidRecordID;
  // The loop's Next has already stepped past the record when the condition ends it, which is why
  // the cursor is put back on it with FindRecordID below.
  for (processes.First(); !processes.Eof() && other == COVAPIInvalidRecordID; processes.Next())
    if (processes.GetRecordID() != before) other = processes.GetRecordID();
  ASSERT_TRUE(processes.FindRecordID(other));
  ASSERT_NE(other, before);
  detail->MenuPopup(detail->SourcingProcessPopupMenu);
  ASSERT_TRUE(detail->SetAsDefaultMenuItem->Enabled());
  detail->SetAsDefaultMenuItem->Click();
  EXPECT_EQ(Pointer(InApplet(detail, several, "BOWarehouseItem", "defaultSourcingProcessP")), other);
  processes.FindRecordID(other);
  detail->MenuPopup(detail->SourcingProcessPopupMenu);
  EXPECT_FALSE(detail->SetAsDefaultMenuItem->Enabled()) << "the default one is chosen already";

  // A double click sets the default only on the "Default" column.
  ASSERT_TRUE(processes.FindRecordID(before));
  TOVDBGrid* grid = detail->SourcingProcessDBGrid;
  // The grid's page has to be the active one, and the pending events handled, before the cells
  // have a size to click on.
  detail->ItemPageControl->SetActivePage(detail->SourcingProcessesTabSheet);
  QCoreApplication::processEvents();
  // Ids counts from 0 and grid row 0 holds the titles: the third record has index 2 and is in row
  // 3. The call also moves the cursor to the end, so the record is found again before the click.
  const int row = int(Ids(&processes).indexOf(before)) + 1;  // below the titles
  const TRect code = grid->CellRect(grid->DataToRawColumn(0), row);
  // Data column 4 is the "Default" column and data column 0 the code. DataToRawColumn turns them
  // into the grid's own column numbers, which CellRect expects.
  const TRect isDefault = grid->CellRect(grid->DataToRawColumn(4), row);
  ASSERT_GT(code.Width(), 0);
  ASSERT_GT(isDefault.Width(), 0);
  processes.FindRecordID(before);
  // Three pixels in from the corner is inside the cell. This click on the code column must leave
  // the default as the menu set it.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(code.Left + 3, code.Top + 3));
  EXPECT_EQ(Pointer(InApplet(detail, several, "BOWarehouseItem", "defaultSourcingProcessP")), other);
  processes.FindRecordID(before);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(isDefault.Left + 3, isDefault.Top + 3));
  EXPECT_EQ(Pointer(InApplet(detail, several, "BOWarehouseItem", "defaultSourcingProcessP")), before);
}

TEST_F(ItemDetailEditingTest, AnotherBucketSeriesDropsTheProfilesAndThePeriodLookupListsItsSeriesOnly) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const int32_t item = ProfiledItem();
  ASSERT_NE(item, COVAPIInvalidRecordID);
  ShowItem(detail, item);
  TOVItemDetailDataModule& m = *detail->DataModule;
  const int32_t week = Pointer(InApplet(detail, item, "BOWarehouseItem", "bucketTypeP"));
  ASSERT_NE(week, COVAPIInvalidRecordID);
  ASSERT_GT(m.SourcingProfileTable_->RecordCount(), 0);

  // The period lookup: only the periods of the item's series; the profile takes the chosen one.
  QList<int32_t> listed;
  int32_t chosen = COVAPIInvalidRecordID;
  answer = [&](const TModalDialog& d) {
    // The period table is read while the dialog is open, as that is when it is limited to the
    // item's series. The cursor is then left on the last row, which is the one that OK takes over.
    return Pick(d, [&] {
      for (m.LkpBucketPeriodTable_->First(); !m.LkpBucketPeriodTable_->Eof(); m.LkpBucketPeriodTable_->Next())
        listed << PointerIn(m.LkpBucketPeriodTable_, "bucketTypeP");
      m.LkpBucketPeriodTable_->Last();
      chosen = m.LkpBucketPeriodTable_->GetRecordID();
      return true;
    });
  };
  detail->SourcingProfileGridEditButtonClick(nullptr);
  ASSERT_FALSE(listed.isEmpty());
  // The expected list is as long as the one found and holds only the item's series: for three
  // periods it is the WEEK id three times. The check above keeps an empty list from passing.
  EXPECT_EQ(listed, QList<int32_t>(listed.size(), week));
  EXPECT_EQ(PointerIn(m.SourcingProfileTable_, "bucketPeriodP"), chosen);
  EXPECT_EQ(m.SourcingProfileTable_->FieldByName(QStringLiteral("bucketPeriodP.startDate"))->AsFloat(),
            m.LkpBucketPeriodTable_->FieldByName(QStringLiteral("startDate"))->AsFloat());
  // Drops the chosen period, so the profile is unchanged for the steps that follow.
  m.SourcingProfileTable_->Cancel();

  // The same series keeps the profiles; a lookup closed without OK changes nothing.
  const int profiles = m.DeleteSourcingProfileTable_->RecordCount();
  // With true the lookup is closed with OK on the series the item already has; with false the pick
  // fails and the lookup is cancelled.
  for (bool ok : {true, false}) {
    answer = [&](const TModalDialog& d) {
      return Pick(d, [&] { return ok && m.LkpBucketTypeTable_->FindRecordID(week); });
    };
    detail->BucketTypeButtonEditButtonClick(nullptr);
    EXPECT_EQ(m.DeleteSourcingProfileTable_->RecordCount(), profiles);
    EXPECT_EQ(PointerIn(m.MasterTable_, "bucketTypeP"), week);
  }
  // Another series: every profile of the item goes, and the series shows.
  answer = [&](const TModalDialog& d) { return Pick(d, [&] { return LocateCode(m.LkpBucketTypeTable_, "DAY"); }); };
  detail->BucketTypeButtonEditButtonClick(nullptr);
  // The lookup table stays on the record that was picked, so its id tells which series the item
  // should now have.
  const int32_t day = m.LkpBucketTypeTable_->GetRecordID();
  ASSERT_NE(day, week);
  EXPECT_EQ(PointerIn(m.MasterTable_, "bucketTypeP"), day);
  EXPECT_EQ(m.MasterTable_->FieldByName(QStringLiteral("bucketTypeP.code"))->AsString(), QStringLiteral("DAY"));
  // The new series is so far only an edit of the master record; the post brings it to the
  // transaction, where InApplet can read it.
  m.MasterTable_->Post();
  EXPECT_EQ(m.DeleteSourcingProfileTable_->RecordCount(), 0);
  EXPECT_EQ(m.SourcingProfileTable_->RecordCount(), 0);
  EXPECT_EQ(Pointer(InApplet(detail, item, "BOWarehouseItem", "bucketTypeP")), day);
  // Rolled back, the item has its series and its profiles again.
  detail->TriggerBusinessRules();
  detail->Rollback();
  EXPECT_EQ(Pointer(InApplet(detail, item, "BOWarehouseItem", "bucketTypeP")), week);
  // The table still has the rows it read before the rollback; closing and opening it reads them
  // anew.
  m.DeleteSourcingProfileTable_->Close();
  m.DeleteSourcingProfileTable_->Open();
  EXPECT_EQ(m.DeleteSourcingProfileTable_->RecordCount(), profiles);
}

TEST_F(ItemDetailEditingTest, TheOrderGroupingSeriesAndTheKeysOfTheSeriesEdits) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // The item must have no grouping series, or method 2 would have no reason to open the lookup.
  const int32_t item = FindItem("BOWarehouseItem", {"orderGroupingBucketTypeP"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("orderGroupingBucketTypeP"))->IsNull();
  });
  ASSERT_NE(item, COVAPIInvalidRecordID);
  ShowItem(detail, item);
  TOVItemDetailDataModule& m = *detail->DataModule;
  const int profiles = m.DeleteSourcingProfileTable_->RecordCount();
  // Methods other than 2 open nothing; 2 without a grouping series opens its lookup at once.
  answer = [&](const TModalDialog& d) { return Pick(d, [&] { return LocateCode(m.LkpBucketTypeTable_, "MONTH"); }); };
  // 2 comes last because it fills the grouping series, and the checks after the loop build on
  // that.
  for (const int method : {1, 3, 2}) {
    SCOPED_TRACE(method);
    const int shown = dialogs;
    m.MasterTable_->Edit();
    m.MasterTable_->FieldByName(QStringLiteral("orderQuantityMethod"))
        ->SetValue(OleVariant(m.Map(QStringLiteral("U_TBOOrderQuantityMethod"), method)));
    detail->OrderQtyMethodDBLookupComboBoxClick(nullptr);
    // dialogs counts over the whole test, so each step compares with the count it started from.
    EXPECT_EQ(dialogs - shown, method == 2 ? 1 : 0);
  }
  EXPECT_EQ(m.MasterTable_->FieldByName(QStringLiteral("orderGroupingBucketTypeP.code"))->AsString(),
            QStringLiteral("MONTH"));
  // The answer picks from the same lookup table as for the bucket series, where another series
  // drops the profiles. For the grouping series they must stay.
  EXPECT_EQ(m.DeleteSourcingProfileTable_->RecordCount(), profiles) << "the profiles stay";
  // With a grouping series set, choosing method 2 again opens nothing.
  const int shown = dialogs;
  detail->OrderQtyMethodDBLookupComboBoxClick(nullptr);
  EXPECT_EQ(dialogs, shown);
  m.MasterTable_->Post();
  EXPECT_EQ(Pointer(InApplet(detail, item, "BOWarehouseItem", "orderGroupingBucketTypeP")),
            m.LkpBucketTypeTable_->GetRecordID());

  const struct {
    // taken means that the edit handles the key itself. Backspace, which is character 8, and the
    // full stop are taken; a letter, a digit and a space are left alone. A failure prints the
    // character's code, such as 46 for the full stop.
    QChar key;
    bool taken;
  } keys[] = {{QChar(8), true}, {u'.', true}, {u'A', false}, {u'7', false}, {u' ', false}};
  for (const auto& k : keys) EXPECT_EQ(detail->BucketTypeButtonEditKeyPress(k.key), k.taken) << int(k.key.unicode());
}

TEST_F(ItemDetailEditingTest, SetupValuesDroppedFromTheSelectorReplaceTheirClassAndDeleteUnlinks) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const int32_t item = ProfiledItem();
  ASSERT_NE(item, COVAPIInvalidRecordID);
  ShowItem(detail, item);
  TOVItemDetailDataModule& m = *detail->DataModule;
  TOVTable& linked = *m.SetupValueTable_;
  const QList<int32_t> before = Ids(&linked);
  ASSERT_FALSE(before.isEmpty());
  linked.First();
  const int32_t old = linked.GetRecordID();
  const int32_t sizeClass = PointerIn(&linked, "setupClassP");
  // What must be linked after each step is worked out from this list: the values linked at the
  // start, without the one to be replaced.
  QList<int32_t> kept = before;
  kept.removeOne(old);
  // Another value of the same class, and one of a class the item has no value of.
  QSet<int32_t> usedClasses;
  for (linked.First(); !linked.Eof(); linked.Next()) usedClasses << PointerIn(&linked, "setupClassP");
  int32_t sameClass = COVAPIInvalidRecordID, otherClass = COVAPIInvalidRecordID;
  for (m.AllSetupValueTable_->First(); !m.AllSetupValueTable_->Eof(); m.AllSetupValueTable_->Next()) {
    const int32_t id = m.AllSetupValueTable_->GetRecordID();
    const int32_t cls = PointerIn(m.AllSetupValueTable_, "setupClassP");
    // The same value is skipped, because dropping a value the item already has is refused and
    // would replace nothing.
    if (cls == sizeClass && id != old && sameClass == COVAPIInvalidRecordID) sameClass = id;
    if (!usedClasses.contains(cls) && otherClass == COVAPIInvalidRecordID) otherClass = id;
  }
  ASSERT_NE(sameClass, COVAPIInvalidRecordID);
  ASSERT_NE(otherClass, COVAPIInvalidRecordID);
  // Builds the master data of a drag from the selector: a single setup value id under the name the
  // grid looks for.
  auto drag = [&](int32_t value) {
    return Master({{QStringLiteral("BOSetupValue.Id"), OleVariant(value)}});
  };
  // The table is opened anew, so that the links are read back and not taken from the rows it has.
  // Sorting keeps the order of the rows out of the comparison.
  auto linkedIds = [&] {
    linked.Close();
    linked.Open();
    QList<int32_t> ids = Ids(&linked);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  auto sorted = [](QList<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  };

  // Refused: the value the item has, a drag of something else, a drag that is no drag object.
  ComPtr<IOVMasterData> same = drag(old), sites = Master({{QStringLiteral("BOSite.Id"), OleVariant(1)}});
  // The master data stays in the ComPtrs above for as long as the drag objects are used. dragSites
  // is a proper drag object, but names a site and no setup value.
  TOVDragObject dragSame(same.get(), nullptr, nullptr), dragSites(sites.get(), nullptr, nullptr);
  EXPECT_FALSE(detail->SetupOptimizationDBGridDragOver(&dragSame));
  EXPECT_FALSE(detail->SetupOptimizationDBGridDragOver(&dragSites));
  // Here the source is the grid itself, so the handler has to cope with a source that is not a
  // TOVDragObject.
  EXPECT_FALSE(detail->SetupOptimizationDBGridDragOver(detail->SetupOptimizationDBGrid));

  // A value of the class the item uses replaces the old one; one of another class is added.
  ComPtr<IOVMasterData> replacing = drag(sameClass), adding = drag(otherClass);
  TOVDragObject dragReplacing(replacing.get(), nullptr, nullptr), dragAdding(adding.get(), nullptr, nullptr);
  ASSERT_TRUE(detail->SetupOptimizationDBGridDragOver(&dragReplacing));
  detail->SetupOptimizationDBGridDragDrop(&dragReplacing);
  EXPECT_EQ(linked.GetRecordID(), sameClass);
  // If the item has values 10 and 20, and 11 is of the same class as 10, dropping 11 leaves 11 and
  // 20. Dropping 30, of an unused class, then gives 11, 20 and 30, and deleting 30 leads back to
  // 11 and 20.
  EXPECT_EQ(linkedIds(), sorted(kept + QList<int32_t>{sameClass}));
  detail->SetupOptimizationDBGridDragDrop(&dragAdding);
  EXPECT_EQ(linkedIds(), sorted(kept + QList<int32_t>{sameClass, otherClass}));

  // Delete unlinks the current value, without asking.
  ASSERT_TRUE(linked.FindRecordID(otherClass));
  // 46 is the virtual key code of the Delete key.
  uint16_t key = 46;
  detail->SetupOptimizationDBGridKeyDown(nullptr, key, {});
  EXPECT_EQ(linkedIds(), sorted(kept + QList<int32_t>{sameClass}));
  EXPECT_EQ(dialogs, 0);

  // A read-only applet takes no drop and no key.
  detail->SetReadOnlyApplet(true);
  detail->TransactionReadOnlyChanged();
  // In a read-only applet the handlers are taken off the grid altogether, so the test looks for
  // empty ones and does not call them.
  EXPECT_FALSE(detail->SetupOptimizationDBGrid->OnDragOver);
  EXPECT_FALSE(detail->SetupOptimizationDBGrid->OnKeyDown);
  EXPECT_FALSE(detail->InventoryPlanPolicyEdit->ButtonEnabled());
}

// ---- the inventory plan policy

TEST_F(ItemDetailEditingTest, ThePolicyDialogPreselectsAndAnswersAsTheItemsLinkRequires) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  // The item has a policy of its own, so the dialog must open with the link chosen and its list
  // shown.
  const int32_t own = FindItem("BOWarehouseItem", {"inventoryPlanPolicyP"}, [](TOVTable& t) {
    return !t.FieldByName(QStringLiteral("inventoryPlanPolicyP"))->IsNull();
  });
  ASSERT_NE(own, COVAPIInvalidRecordID);
  ShowItem(detail, own);
  TOVItemDetailDataModule& m = *detail->DataModule;
  const int32_t policy = PointerIn(m.MasterTable_, "inventoryPlanPolicyP");

  // What the dialog shows when it opens, and how the test ends it.
  struct Seen {
    // Start values that no opened dialog would leave: if the dialog never shows, the checks on
    // seen fail.
    int choice = -1;
    bool listShown = false, ok = false;
  } seen;
  // The part of the answer that changes from step to step. It has to be set before the dialog
  // opens, since calling an empty std::function throws.
  std::function<void(TOVAddInventoryPlanModalForm&)> act;
  answer = [&](const TModalDialog& d) {
    auto* dialog = dynamic_cast<TOVAddInventoryPlanModalForm*>(d.Window);
    if (!dialog) return int(mrCancel);
    // The state is recorded before act runs, because act changes the choice and the buttons.
    seen.choice = dialog->IPPRadioGroup->ItemIndex();
    seen.listShown = !dialog->TitlePanel->isHidden();
    seen.ok = dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk);
    act(*dialog);
    // The result comes from the dialog's own button handler, so the test sees what a user's click
    // would have given.
    return dialog->ModalResult();
  };
  auto code = [&] { return m.MasterTable_->FieldByName(QStringLiteral("calculated_InventoryPlanPolicyCode"))->AsString(); };

  // Cancel leaves the link.
  act = [](TOVAddInventoryPlanModalForm& d) { d.ModalButtonBarModalButtonClick(nullptr, ovmbCancel); };
  detail->InventoryPlanPolicyEditButtonClick(nullptr);
  EXPECT_EQ(seen.choice, 1);
  EXPECT_TRUE(seen.listShown);
  EXPECT_TRUE(seen.ok);
  EXPECT_EQ(PointerIn(m.MasterTable_, "inventoryPlanPolicyP"), policy);

  // A new policy: OK only once it has a code; committed when posted, and linked.
  struct Insert {
    // Both start with the opposite of what is expected, so the checks fail if act never runs.
    bool okWithout = true, okWith = false;
  } insert;
  act = [&](TOVAddInventoryPlanModalForm& d) {
    // OK is read twice within one insertion, first without a code and then with one, to see that
    // the buttons follow the field and do not wait for a post.
    d.IPPTable->Insert();
    insert.okWithout = d.ModalButtonBar->EnabledButtons().Contains(ovmbOk);
    d.IPPTable->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("IPP-NEW"));
    insert.okWith = d.ModalButtonBar->EnabledButtons().Contains(ovmbOk);
    // The new row is not posted by the test; OK has to do that before the policy can be linked.
    d.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
  };
  detail->InventoryPlanPolicyEditButtonClick(nullptr);
  EXPECT_FALSE(insert.okWithout);
  EXPECT_TRUE(insert.okWith);
  EXPECT_EQ(code(), QStringLiteral("IPP-NEW"));
  EXPECT_EQ(detail->InventoryPlanPolicyEdit->Text(), QStringLiteral("IPP-NEW")) << "the edit shows the code";
  const int32_t made = PointerIn(m.MasterTable_, "inventoryPlanPolicyP");
  EXPECT_NE(made, policy);
  EXPECT_EQ(InApplet(detail, made, "BOInventoryPlanPolicy", "code").ToString(), QStringLiteral("IPP-NEW"));

  // A listed policy, chosen while its row is being edited, is linked.
  act = [](TOVAddInventoryPlanModalForm& d) {
    d.IPPRadioGroup->SetItemIndex(TOVAddInventoryPlanModalForm::PolicyLink);
    ASSERT_TRUE(LocateCode(d.IPPTable, "IPP-GROUP"));
    // The row is left in edit mode on purpose: OK must cope with an edit that is still open and
    // link the policy all the same.
    d.IPPTable->Edit();
    d.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
  };
  detail->InventoryPlanPolicyEditButtonClick(nullptr);
  EXPECT_EQ(code(), QStringLiteral("IPP-GROUP"));
  m.MasterTable_->Post();
  // Follows the link in the applet's transaction in two steps, from the item to the policy id and
  // from there to its code, so a link to a wrong record shows too.
  EXPECT_EQ(InApplet(detail, Pointer(InApplet(detail, own, "BOWarehouseItem", "inventoryPlanPolicyP")),
                     "BOInventoryPlanPolicy", "code").ToString(),
            QStringLiteral("IPP-GROUP"));
  EXPECT_EQ(code(), QStringLiteral("IPP-GROUP"));

  // "No Inventory Plan Policy Link" clears the item's own link: the code shown is then its group's, if any.
  act = [](TOVAddInventoryPlanModalForm& d) {
    d.IPPRadioGroup->SetItemIndex(TOVAddInventoryPlanModalForm::NoLink);
    d.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
  };
  detail->InventoryPlanPolicyEditButtonClick(nullptr);
  EXPECT_EQ(PointerIn(m.MasterTable_, "inventoryPlanPolicyP"), COVAPIInvalidRecordID);
  // The expected code is read from the group's field: an item whose group has IPP-GROUP then shows
  // that code, and one whose group has no policy shows none.
  EXPECT_EQ(code(),
            m.MasterTable_->FieldByName(QStringLiteral("planningWarehouseItemGroupP.inventoryPlanPolicyP.code"))->AsString());
  EXPECT_EQ(detail->InventoryPlanPolicyEdit->Text(), code());
  m.MasterTable_->Post();
  EXPECT_EQ(Pointer(InApplet(detail, own, "BOWarehouseItem", "inventoryPlanPolicyP")), COVAPIInvalidRecordID);

  // Typing into the policy edit is refused.
  QChar key(u'X');
  // The handler gets the key by reference and refuses it by making it null, which is what the test
  // reads back.
  detail->InventoryPlanPolicyEdit->EditField()->OnKeyPress(nullptr, key);
  EXPECT_TRUE(key.isNull());
}

TEST_F(ItemDetailEditingTest, ThePolicyDialogWithADeletedPolicyOrAnEmptyList) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ShowItem(detail, ProfiledItem());
  // Makes the dialog directly and not through the detail's button, so the test can call SetPolicy
  // several times, change its list in between and free it at the end.
  auto make = [&] {
    return TOVForm::Create<TOVAddInventoryPlanModalForm>(TOVContainedFormArgs{
        QStringLiteral("Add/Select Inventory Plan Policy"), Container(detail), {}, 0, {}});
  };
  auto* dialog = make();
  TOVTable& policies = *dialog->IPPTable;
  // SetPolicy also opens the policy table, which the insertion below needs.
  dialog->SetPolicy(COVAPIInvalidRecordID);
  ASSERT_TRUE(policies.Active());
  policies.Insert();
  policies.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("IPP-GONE"));
  policies.Post();
  ASSERT_TRUE(LocateCode(&policies, "IPP-GONE"));
  const int32_t deleted = policies.GetRecordID();
  // Despite its name the policy in deleted is still listed at this point; its choice is 1, and the
  // invalid id gives 0.
  const struct {
    const char* name;
    int32_t policy;
    int choice;
  } cases[] = {{"a listed policy", deleted, 1}, {"none", COVAPIInvalidRecordID, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialog->SetPolicy(c.policy);
    EXPECT_EQ(dialog->IPPRadioGroup->ItemIndex(), c.choice);
  }
  // Deleted meanwhile (each post is committed): no link is preselected.
  ASSERT_TRUE(policies.FindRecordID(deleted));
  policies.Delete();
  dialog->SetPolicy(deleted);
  EXPECT_EQ(dialog->IPPRadioGroup->ItemIndex(), 0);
  // Empty and not merely null: the record itself is gone from the applet's transaction.
  EXPECT_TRUE(InApplet(detail, deleted, "BOInventoryPlanPolicy", "code").IsEmpty());

  // Choice 1 on an empty list answers no link.
  policies.Close();
  // The filter is added while the table is closed and takes effect on Open. As no policy has this
  // code, the list comes up empty.
  TOVFieldFilterNode* none = policies.Filter().Add();
  none->SetFieldName(QStringLiteral("code"));
  none->Operator = ovapicoEqual;
  none->SetFieldValue(OleVariant(QStringLiteral("no such policy")));
  policies.Open();
  ASSERT_TRUE(policies.IsEmpty());
  dialog->IPPRadioGroup->SetItemIndex(1);
  // 5 and "x" are there to be overwritten: Execute answers mrOk, but has to put the invalid id and
  // an empty code in their place.
  int32_t policy = 5;
  QString code = QStringLiteral("x");
  answer = [&](const TModalDialog& d) {
    auto* shown = dynamic_cast<TOVAddInventoryPlanModalForm*>(d.Window);
    if (!shown) return int(mrCancel);
    shown->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return shown->ModalResult();
  };
  EXPECT_EQ(dialog->Execute(policy, code), int(mrOk));
  EXPECT_EQ(policy, COVAPIInvalidRecordID);
  EXPECT_TRUE(code.isEmpty());
  dialog->Free();
}

// ---- the Buckets applet

class ItemDetailBucketsTest : public ItemDetailEditingTest {
 protected:
  void SetUp() override {
    ItemDetailEditingTest::SetUp();
    if (HasFatalFailure()) return;
    // The ComPtr keeps the plug-in alive alongside the browser's list. It is added after the base
    // SetUp, and initialised with the browser so that the verb can be run in the test.
    buckets = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVBucketsPlugin));
    Browser()->PlugIns.push_back(buckets);
    buckets->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
  }
  void TearDown() override {
    // The base closes down first and the plug-in is released afterwards, so it outlasts the forms
    // that were opened through it.
    ItemDetailEditingTest::TearDown();
    buckets.Reset();
  }
  ComPtr<IOVPlugIn> buckets;
};

TEST_F(ItemDetailBucketsTest, TheButtonShowsWithTheVerbAndASecondClickOpensNothing) {
  auto* without = OpenDetail();
  ASSERT_TRUE(without);
  // -1 stands for no button. The verb becomes available only after this form was opened, so a
  // second detail is opened to get the button.
  EXPECT_EQ(without->BucketsButton, -1) << "the verb is not available";
  Browser()->Available << BucketsVerbGUID;
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  ASSERT_GE(detail->BucketsButton, 0);
  ShowItem(detail, ProfiledItem());
  // Clears what opening the form and showing the item may have run, so that the list holds the two
  // clicks alone. They must leave one entry, not two.
  Browser()->Executed.clear();
  detail->ToolbarButtonClick(detail->BucketsButton, false);
  detail->ToolbarButtonClick(detail->BucketsButton, false);
  EXPECT_EQ(Browser()->Executed, QStringList{BucketsVerbGUID});
  ComPtr<IOVContainerForm> top = QueryTo<IOVContainerForm>(detail->GetTopMostAppletForm().get());
  EXPECT_TRUE(top && top->FindContained(BucketsVerbGUID));
}

// The Buckets applet opened from the detail follows the item's series as the detail publishes it.
TEST_F(ItemDetailBucketsTest, TheOpenedBucketsFollowTheSeriesSavedOnTheItem) {
  Browser()->Available << BucketsVerbGUID;
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const int32_t item = ProfiledItem();
  ShowItem(detail, item);
  detail->ItemPageControl->SetActivePage(detail->SourcingProcessesTabSheet);
  QCoreApplication::processEvents();
  detail->ToolbarButtonClick(detail->BucketsButton, false);
  ComPtr<IOVContainerForm> top = QueryTo<IOVContainerForm>(detail->GetTopMostAppletForm().get());
  // If there is no container, contained stays null and the assertion below stops the test before
  // it is used.
  ComPtr<IOVContainedForm> contained = top ? top->FindContained(BucketsVerbGUID) : nullptr;
  ASSERT_TRUE(contained);
  TOVBucketsForm* buckets = nullptr;
  // The contained interface does not give the form itself, so it is looked for among all widgets.
  // The ancestor test leaves out Buckets forms that are not inside this detail.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* made = dynamic_cast<TOVBucketsForm*>(widget); made && detail->isAncestorOf(made)) buckets = made;
  ASSERT_TRUE(buckets);
  QCoreApplication::processEvents();
  TOVItemDetailDataModule& m = *detail->DataModule;
  const int32_t week = Pointer(InApplet(detail, item, "BOWarehouseItem", "bucketTypeP"));
  ASSERT_TRUE(buckets->DataModule->BucketTypeTable->Active());
  // The starting point: the applet shows the item's series before anything changes, so the month
  // seen at the end must come from the save.
  EXPECT_EQ(buckets->DataModule->BucketTypeTable->GetRecordID(), week);
  // MONTH chosen and saved: the Buckets applet shows it.
  answer = [&](const TModalDialog& d) { return Pick(d, [&] { return LocateCode(m.LkpBucketTypeTable_, "MONTH"); }); };
  detail->BucketTypeButtonEditButtonClick(nullptr);
  const int32_t month = m.LkpBucketTypeTable_->GetRecordID();
  ASSERT_NE(month, week);
  // Post brings the series to the applet's transaction and Commit saves it; the Buckets applet is
  // to follow the saved item.
  m.MasterTable_->Post();
  detail->Commit();
  // The notification reaches the detail on its timer.
  for (int i = 0; i < 100 && buckets->DataModule->BucketTypeTable->GetRecordID() != month; ++i) QTest::qWait(20);
  // Takes a picture only when OV_SHOT_DIR is set; the outcome of the test does not depend on it.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
    detail->resize(1000, 700);
    QCoreApplication::processEvents();
    detail->grab().save(shots + QStringLiteral("/item-detail-buckets.png"));
  }
  EXPECT_EQ(buckets->DataModule->BucketTypeTable->GetRecordID(), month);
}

}  // namespace
