// The Inventory Plan applet over the small demo, fed by a master whose
// context the test writes: the policy shown or "No data can be displayed",
// each parameter's page and published bucket series, new parameters of each
// kind made through the new parameter dialog, deletion and undo; and the
// dialog's rules.

#include "platform/vcl/Help.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/materialmanagement/OVAddIPPParameterModalForm_FRM.h"
#include "plugins/materialmanagement/OVInventoryPlan_DM.h"
#include "plugins/materialmanagement/OVInventoryPlan_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

// Runs the applet without a user: each test writes the master context itself through Show, reads
// back what the applet publishes through Published, and answers modal dialogs through the answer
// function.
class InventoryPlanTest : public ItemDetailFixture {
 protected:
  void SetUp() override {
    ItemDetailFixture::SetUp();
    if (HasFatalFailure()) return;
    // A dialog that reaches the hook gets its result from answer, or mrCancel while answer is
    // empty, so no test waits for input. The function is looked up at each dialog, which lets a
    // test change it between two of them.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      ++dialogs;
      return answer ? answer(dialog) : int(mrCancel);
    });
  }
  void TearDown() override {
    // The hook ends before the base teardown, so a dialog raised while the applets go away no
    // longer calls an answer that refers to locals of a finished test.
    m_hook.reset();
    ItemDetailFixture::TearDown();
  }
  TOVInventoryPlanForm* OpenPlan() {
    // Each call executes the verb anew, and the column layout test relies on getting a second form
    // that way. The result is null if the verb gives another kind of form.
    auto* plan = dynamic_cast<TOVInventoryPlanForm*>(Execute(InventoryPlanVerbGUID));
    if (plan) {
      plan->resize(640, 400);
      plan->Show();
    }
    QCoreApplication::processEvents();
    return plan;
  }
  // The policy of that code, read in the demo.
  int32_t Policy(const char* code) {
    return FindItem("BOInventoryPlanPolicy", {"code"}, [code](TOVTable& t) {
      return t.FieldByName(QStringLiteral("code"))->AsString() == QLatin1String(code);
    });
  }
  void Show(TOVInventoryPlanForm* plan, const std::vector<std::pair<QString, OleVariant>>& entries) {
    // A new context is built from these entries for each call and handed straight to the applet,
    // as if the master's selection had changed.
    ComPtr<IOVMasterData> master = Master(entries);
    plan->Notified(master.get(), true);
    QCoreApplication::processEvents();
  }
  // Reads the applet's own master context in index order as key=value lines. A null value is
  // written as Null, which keeps it apart from an empty text.
  static QStringList Published(TOVInventoryPlanForm* plan) {
    ComPtr<IOVMasterData> master = plan->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }
  static QList<int32_t> Classes(TOVTable& params) {
    QList<int32_t> classes;
    for (params.First(); !params.Eof(); params.Next()) classes << params.FieldByName(QStringLiteral("cls"))->AsInteger();
    return classes;
  }

  // A picture of the widget into OV_SHOT_DIR, when it is set.
  static void Shot(QWidget* widget, const char* name) {
    if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
      // Pending events run first, so that layout and painting still under way are finished in the
      // picture.
      QCoreApplication::processEvents();
      widget->grab().save(shots + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    }
  }

  std::function<int(const TModalDialog&)> answer;
  int dialogs = 0;

 private:
  // Held by pointer so that TearDown can end the hook at a chosen moment, before the base class is
  // torn down.
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

TEST_F(InventoryPlanTest, ThePolicyOfTheMasterOrNoData) {
  TOVInventoryPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  EXPECT_EQ(HelpContextOf(plan), 8150);
  TOVInventoryPlanDataModule& m = *plan->DataModule;
  const int32_t own = Policy("IPP-ITEM"), empty = Policy("IPP-EMPTY");
  // A policy missing from the demo stops the test here, where the cause is plain, rather than in a
  // later comparison.
  ASSERT_NE(own, COVAPIInvalidRecordID);
  ASSERT_NE(empty, COVAPIInvalidRecordID);
  const int32_t item = FindItem("BOWarehouseItem", {"code"});

  // Without a policy key: the text only, the tables closed.
  Show(plan, {{QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)}});
  // isHidden looks at the widget's own state, while isVisible would also depend on each parent
  // being shown.
  EXPECT_FALSE(plan->NoDataLabel->isHidden());
  EXPECT_TRUE(plan->MainPanel->isHidden());
  EXPECT_FALSE(m.TablesOpen);
  EXPECT_FALSE(m.ParamTable_->Active());
  EXPECT_EQ(plan->NoDataLabel->Caption(), QStringLiteral("No data can be displayed"));

  // A policy with three parameters, one of each kind; no warehouse item disables the item's safety stock.
  Show(plan, {{QStringLiteral("BOInventoryPlanPolicy.Id"), OleVariant(own)}});
  ASSERT_TRUE(m.TablesOpen);
  EXPECT_FALSE(plan->MainPanel->isHidden());
  EXPECT_EQ(m.ParamTable_->RecordCount(), 3);
  EXPECT_TRUE(plan->AddButton->isEnabled());
  EXPECT_TRUE(plan->DeleteButton->isEnabled());
  EXPECT_FALSE(plan->ItemSafetyStockDBEdit->isEnabled());
  EXPECT_FALSE(plan->ItemSafetyStockLabel->isEnabled());
  EXPECT_EQ(plan->CodeDBEdit->Text(), QStringLiteral("IPP-ITEM"));
  EXPECT_TRUE(plan->BucketTypeButtonEdit->ButtonEnabled());

  // The same policy again reloads nothing: the current parameter stays.
  m.ParamTable_->Last();
  // The last of three records is taken, so a reload that went back to the first one would be
  // noticed.
  const int32_t last = m.ParamTable_->GetRecordID();
  // Only the policy decides about a reload. This context adds a warehouse item to the same policy,
  // and the applet does not take it up.
  Show(plan, {{QStringLiteral("BOInventoryPlanPolicy.Id"), OleVariant(own)},
              {QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)}});
  EXPECT_EQ(m.ParamTable_->GetRecordID(), last);
  EXPECT_FALSE(plan->ItemSafetyStockDBEdit->isEnabled()) << "a changed item only counts with another policy";

  // A policy without parameters: Delete off; with an item, its safety stock on.
  Show(plan, {{QStringLiteral("BOInventoryPlanPolicy.Id"), OleVariant(empty)},
              {QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)}});
  EXPECT_TRUE(m.ParamTable_->IsEmpty());
  EXPECT_FALSE(plan->DeleteButton->isEnabled());
  EXPECT_TRUE(plan->AddButton->isEnabled());
  EXPECT_TRUE(plan->ItemSafetyStockDBEdit->isEnabled());
  // The policy now differs from the one shown, so the item in the context counts and the lookup
  // table has moved to it.
  EXPECT_EQ(m.LkpWarehouseItemTable_->GetRecordID(), item);
  // Without a current parameter there is no kind to choose a page by, so the empty page stands in
  // and the date panel goes away.
  EXPECT_EQ(plan->ParamPageControl->ActivePage(), plan->EmptyTabSheet);
  EXPECT_TRUE(plan->EffectiveDatePanel->isHidden());
}

TEST_F(InventoryPlanTest, EachParameterShowsItsKindsPageAndBucketSeries) {
  TOVInventoryPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  TOVInventoryPlanDataModule& m = *plan->DataModule;
  Show(plan, {{QStringLiteral("BOInventoryPlanPolicy.Id"), OleVariant(Policy("IPP-ITEM"))}});
  ASSERT_EQ(m.ParamTable_->RecordCount(), 3);
  const int32_t week = FindItem("BOBucketType", {"code"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("code"))->AsString() == QStringLiteral("WEEK");
  });
  // One row for each stored parameter. The bucket is a QString because the id of WEEK is known
  // only at run time; the first two kinds have no bucket series and publish Null.
  const struct {
    const char* page;
    const char* type;
    QString bucket;
  } expected[] = {{"MinQtyTabSheet", "Minimum Quantity", QStringLiteral("Null")},
                  {"SafetyStockTabSheet", "Safety Stock", QStringLiteral("Null")},
                  {"DemandCoverageTabSheet", "Demand Coverage", QString::number(week)}};
  // The demo's parameters are dated in this order.
  m.ParamTable_->First();
  // Row and record advance together, so parameters dated in another order would fail on the page
  // name at the first row that differs.
  for (const auto& e : expected) {
    SCOPED_TRACE(e.page);
    EXPECT_EQ(plan->ParamPageControl->ActivePage()->Name(), QLatin1String(e.page));
    EXPECT_FALSE(plan->EffectiveDatePanel->isHidden());
    EXPECT_EQ(m.ParamTable_->FieldByName(QStringLiteral("lookup_ClassType"))->AsString(), QLatin1String(e.type));
    // The whole list is compared: the applet publishes this one key, and for kinds without a
    // series it keeps the key with a null value instead of leaving it out.
    EXPECT_EQ(Published(plan), QStringList{QStringLiteral("BOBucketType.Id=") + e.bucket});
    Shot(plan, e.page);
    // No method of the applet is called after the move; the page, the date panel and the published
    // entry must follow the record by themselves.
    m.ParamTable_->Next();
  }
  // The kinds' own tables stand on the parameter shown.
  m.ParamTable_->First();
  // The ids are equal because both tables show one record, once as a parameter and once through
  // the table of its own class.
  EXPECT_EQ(m.MinQtyTable_->GetRecordID(), m.ParamTable_->GetRecordID());
  EXPECT_DOUBLE_EQ(m.MinQtyTable_->FieldByName(QStringLiteral("minQty"))->AsFloat(), 25);
}

TEST_F(InventoryPlanTest, AddingEachKindPostsARecordOfItsClassDeleteAndUndo) {
  TOVInventoryPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  TOVInventoryPlanDataModule& m = *plan->DataModule;
  const int32_t empty = Policy("IPP-EMPTY");
  Show(plan, {{QStringLiteral("BOInventoryPlanPolicy.Id"), OleVariant(empty)}});
  ASSERT_TRUE(m.ParamTable_->IsEmpty());
  const int32_t week = FindItem("BOBucketType", {"code"}, [](TOVTable& t) {
    return t.FieldByName(QStringLiteral("code"))->AsString() == QStringLiteral("WEEK");
  });

  // Set before each click on Add and read inside answer, where it tells which radio item to
  // choose.
  int item = 0;
  QString title;
  // This function can be entered twice for one click. For a demand coverage the answer to the
  // parameter dialog opens the bucket lookup, and that second dialog comes back here as another
  // window before the first answer has returned.
  answer = [&](const TModalDialog& d) {
    if (auto* lookup = dynamic_cast<TLookupForm*>(d.Window)) {
      (void)lookup;
      return int(mrOk);  // the bucket table already stands on the series
    }
    auto* dialog = dynamic_cast<TOVAddIPPParameterModalForm*>(d.Window);
    if (!dialog) return int(mrCancel);
    title = dialog->Caption();
    dialog->NewParamRadioGroup->SetItemIndex(item);
    // The click handler is called by hand, so the test does not depend on whether setting the
    // index raises a click.
    dialog->NewParamRadioGroupClick(nullptr);
    if (item == TOVAddIPPParameterModalForm::DemandCoverageItem) {
      EXPECT_TRUE(dialog->BucketTypeTable_->Active());
      // The lookup is answered with OK and no choice of its own, so the series taken is the record
      // this table stands on. It has to be moved to WEEK before the button is pressed.
      EXPECT_TRUE(dialog->BucketTypeTable_->FindRecordID(week));
      dialog->BucketTypeButtonEditButtonClick(nullptr);
    }
    // The OK handler sets the dialog's modal result, which is then handed back as the answer a
    // user would have given.
    dialog->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return dialog->ModalResult();
  };
  const double before = double(Now());
  const struct {
    int item;
    const char* className;
  } kinds[] = {{0, "BOMinQuantityInventoryPlan"}, {1, "BOSafetyStockInventoryPlan"}, {2, "BODemandCoverageInventoryPlan"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.className);
    item = kind.item;
    plan->AddButtonClick();
    EXPECT_EQ(title, QStringLiteral("New Inventory Plan Parameter"));
    TOVTable& params = *m.ParamTable_;
    ASSERT_TRUE(params.Active());
    // Add leaves the parameter table on the new record, so this id leads to its class and to its
    // row in the kind's own table.
    const int32_t id = params.GetRecordID();
    EXPECT_TRUE(plan->IDIsClass(id, session->GetClassID(QString::fromLatin1(kind.className))));
    // Dates count in days, so 1.0 / 86400 is one second. The slack lets a date pass that was
    // stored in whole seconds and so lies a fraction before the moment noted.
    EXPECT_GE(params.FieldByName(QStringLiteral("effectivityDate"))->AsFloat(), before - 1.0 / 86400);
    TOVTable* table = kind.item == 0 ? m.MinQtyTable_ : kind.item == 1 ? m.SafetyStockTable_ : m.DemandCoverageTable_;
    // The search also moves the table, so the fields read next belong to the new record.
    ASSERT_TRUE(table->FindRecordID(id));
    EXPECT_EQ(table->FieldByName(QStringLiteral("inventoryPlanPolicyP"))->AsInteger(), empty);
    if (kind.item == 2) EXPECT_EQ(table->FieldByName(QStringLiteral("bucketTypeP"))->AsInteger(), week);
  }
  EXPECT_EQ(m.ParamTable_->RecordCount(), 3);
  EXPECT_TRUE(plan->DeleteButton->isEnabled());

  // Delete takes the current parameter; Undo takes the new ones back.
  m.ParamTable_->First();
  plan->DeleteButtonClick();
  EXPECT_EQ(m.ParamTable_->RecordCount(), 2);
  plan->TriggerBusinessRules();
  // All uncommitted changes go, not just the last one: three records added and one deleted left
  // two, and after the rollback the policy is as empty as it is stored.
  plan->Rollback();
  QCoreApplication::processEvents();
  ASSERT_TRUE(m.TablesOpen);
  EXPECT_TRUE(m.ParamTable_->IsEmpty());
  EXPECT_FALSE(plan->DeleteButton->isEnabled());

  // A stored parameter deleted comes back with Undo.
  Show(plan, {{QStringLiteral("BOInventoryPlanPolicy.Id"), OleVariant(Policy("IPP-ITEM"))}});
  ASSERT_EQ(m.ParamTable_->RecordCount(), 3);
  plan->DeleteButtonClick();
  EXPECT_EQ(m.ParamTable_->RecordCount(), 2);
  plan->TriggerBusinessRules();
  plan->Rollback();
  QCoreApplication::processEvents();
  // Here the count returns to 3 and not to 0, because these parameters were stored before the
  // applet changed anything.
  EXPECT_EQ(m.ParamTable_->RecordCount(), 3);
}

TEST_F(InventoryPlanTest, ReadOnlyAppletKeepsAddAndDeleteOff) {
  TOVInventoryPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  Show(plan, {{QStringLiteral("BOInventoryPlanPolicy.Id"), OleVariant(Policy("IPP-ITEM"))}});
  // Checked first, so that the button found off below is off because of the read-only state and
  // not for want of a parameter.
  ASSERT_TRUE(plan->DeleteButton->isEnabled());
  plan->SetReadOnlyApplet(true);
  plan->UpdateButtons();
  EXPECT_FALSE(plan->AddButton->isEnabled());
  EXPECT_FALSE(plan->DeleteButton->isEnabled());
  EXPECT_FALSE(plan->BucketTypeButtonEdit->ButtonEnabled());
}

// The dialog: a demand coverage without a bucket keeps OK off; the first two kinds give no series even after
// one was chosen; the last kind is chosen again the next time.
TEST_F(InventoryPlanTest, TheNewParameterDialog) {
  TOVInventoryPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  // Builds the dialog in the applet's container without running it. The test calls it twice, and
  // ends each dialog with Free.
  auto make = [&] {
    return TOVForm::Create<TOVAddIPPParameterModalForm>(
        TOVContainedFormArgs{QStringLiteral("New Inventory Plan Parameter"), Container(plan), {}, 0, {}});
  };
  auto* dialog = make();
  // Called by hand because the dialog is not run yet; the checks after it describe the state a
  // user would meet first.
  dialog->BeforeFormIsVisible();
  EXPECT_EQ(dialog->NewParamRadioGroup->ItemIndex(), 0);
  EXPECT_TRUE(dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk));
  EXPECT_FALSE(dialog->BucketTypeButtonEdit->isEnabled());
  dialog->NewParamRadioGroup->SetItemIndex(2);
  dialog->NewParamRadioGroupClick(nullptr);
  EXPECT_FALSE(dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk)) << "no bucket series yet";
  EXPECT_TRUE(dialog->BucketTypeButtonEdit->isEnabled());
  uint16_t key = 'W';
  dialog->BucketTypeButtonEditKeyPress(nullptr, key);
  // A key press handler swallows a character by setting it to zero, so the series can come only
  // from the button and its lookup.
  EXPECT_EQ(key, 0) << "typing is refused";
  answer = [](const TModalDialog& d) { return dynamic_cast<TLookupForm*>(d.Window) ? int(mrOk) : int(mrCancel); };
  ASSERT_TRUE(dialog->BucketTypeTable_->Active());
  dialog->BucketTypeTable_->First();
  // The lookup takes the record the table stands on, so this id is what the last row of the loop
  // below expects back from Execute.
  const int32_t series = dialog->BucketTypeTable_->GetRecordID();
  dialog->BucketTypeButtonEditButtonClick(nullptr);
  EXPECT_FALSE(dialog->BucketTypeButtonEdit->Text().isEmpty());
  EXPECT_TRUE(dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk));
  dialog->Show();
  dialog->NewParamRadioGroup->SetItemIndex(2);
  dialog->NewParamRadioGroupClick(nullptr);
  Shot(dialog, "new-parameter-dialog");
  dialog->Hide();
  // Start values only; Execute has to write both through its references.
  int32_t type = -2, bucket = -2;
  // The order matters: the demand coverage comes last, and the kind chosen last is the one the
  // second dialog must find again. The series chosen above stays chosen for all three rows.
  for (const auto& [itemIndex, classType, expectedBucket] :
       {std::tuple{0, MinQuantityParameterType, COVAPIInvalidRecordID},
        std::tuple{1, SafetyStockParameterType, COVAPIInvalidRecordID},
        std::tuple{2, DemandCoverageParameterType, series}}) {
    SCOPED_TRACE(itemIndex);
    dialog->NewParamRadioGroup->SetItemIndex(itemIndex);
    dialog->NewParamRadioGroupClick(nullptr);
    // The hook runs inside Execute, and OK is pressed there. Comparing the window makes sure that
    // only this dialog is accepted.
    answer = [&](const TModalDialog& d) {
      if (d.Window != dialog) return int(mrCancel);
      dialog->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
      return dialog->ModalResult();
    };
    EXPECT_EQ(dialog->Execute(type, bucket), mrOk);
    EXPECT_EQ(type, classType);
    EXPECT_EQ(bucket, expectedBucket);
  }
  // Saved before the dialog is freed; what the second dialog loads must come from the stored
  // context, as the first no longer exists by then.
  dialog->SaveClassContext();
  dialog->Free();
  auto* again = make();
  again->LoadClassContext();
  EXPECT_EQ(again->NewParamRadioGroup->ItemIndex(), 2) << "the last kind chosen";
  EXPECT_EQ(again->Width(), TOVAddIPPParameterModalForm::DialogWidth);
  again->Free();
}

TEST_F(InventoryPlanTest, TheParameterGridsColumnLayoutIsKeptInTheClassContext) {
  TOVInventoryPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  ASSERT_EQ(plan->ParamGrid->Columns().Count(), 1);
  // The default must differ from the 97 set next, or the restored width would prove nothing.
  EXPECT_EQ(plan->ParamGrid->Columns().Items(0)->Width(), 168);
  plan->ParamGrid->Columns().Items(0)->SetWidth(97);
  // Saved by hand while the first applet stays open. The second one has to pick the layout up on
  // opening, since the test calls no load for it.
  plan->SaveClassContext();
  TOVInventoryPlanForm* again = OpenPlan();
  ASSERT_TRUE(again);
  // If the verb gave the same form back, its width would be 97 without anything having been
  // stored.
  ASSERT_NE(again, plan);
  ASSERT_EQ(again->ParamGrid->Columns().Count(), 1);
  EXPECT_EQ(again->ParamGrid->Columns().Items(0)->Width(), 97);
  EXPECT_EQ(again->ParamGrid->Columns().Items(0)->FieldName(), QStringLiteral("effectivityDate"));
}

}  // namespace
