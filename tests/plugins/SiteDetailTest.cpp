// The Site Detail applet over a copy of the small demo under a master the
// test writes: the daily cost check, a new cost row's site, the override
// images by level, the same site again reloading nothing, a changed time
// zone running the business rules, the site group chosen, and a read-only
// applet's controls.

#include "tests/plugins/SiteDetailFixture.h"

namespace {

using namespace site_detail_test;

TEST_F(SiteDetailTest, ADailyCostOfZeroOrMoreIsStoredAndAnyOtherTextKeepsTheOldCost) {
  const int32_t site = SiteOf(QStringLiteral("S01"));
  ASSERT_NE(site, COVAPIInvalidRecordID);
  Show(site);
  TOVTable& costs = *form->DataModule->OperationCostTable;
  ASSERT_TRUE(costs.Active());
  ASSERT_EQ(costs.RecordCount(), 2) << "the demo's two costs of S01";
  costs.First();
  // The field object belongs to the table and follows its current row, so this pointer serves for
  // the whole loop below.
  TField* cost = costs.FieldByName(QStringLiteral("dailyCost"));
  EXPECT_DOUBLE_EQ(cost->AsFloat(), 1250);
  EXPECT_FALSE(costs.FieldByName(QStringLiteral("startDate"))->DisplayText().isEmpty());

  const struct {
    const char* text;
    double stored;   // the cost afterwards
    const char* warning;  // nullptr: none
  } cases[] = {
      {"0", 0, nullptr},
      {"17.5", 17.5, nullptr},
      {"-0.01", 17.5, "Cost must be a positive value."},
      {"abc", 17.5, "Invalid cost value."},
      {"", 17.5, "Invalid cost value."},
  };
  // The cases run in order on the same row. A refused text keeps the cost of the case before it,
  // which is why 17.5 is expected from the second case to the last.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied for each case, so that the list holds that case's warning alone and a second warning
    // would also fail the comparison.
    shown.clear();
    costs.Edit();
    cost->SetText(QString::fromLatin1(c.text));
    costs.Post();
    EXPECT_DOUBLE_EQ(cost->AsFloat(), c.stored);
    EXPECT_EQ(shown, c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList());
  }
  // The cost reached the database through the table's own commits.
  TOVTable stored(nullptr);
  // Reads through the change log transaction, which does not see edits still pending in the
  // applet's own one. Finding 17.5 here therefore means it was committed, not just held in the
  // open table.
  stored.SetTransaction(form->GetTopChangeLogTransaction().get());
  stored.SetTableName(QStringLiteral("BOOperationCost"));
  stored.AddFieldByName(QStringLiteral("dailyCost"));
  stored.Open();
  ASSERT_TRUE(stored.FindRecordID(costs.GetRecordID()));
  EXPECT_DOUBLE_EQ(stored.FieldByName(QStringLiteral("dailyCost"))->AsFloat(), 17.5);

  // A new row carries the shown site before anything is typed.
  costs.Insert();
  EXPECT_EQ(costs.FieldByName(QStringLiteral("siteP"))->AsInteger(), site);
  // Drops the new row, which has no cost or date yet, instead of leaving it open for the teardown.
  costs.Cancel();
}

TEST_F(SiteDetailTest, TheOverrideImagesFollowTheLevelOfEachValue) {
  Show(SiteOf(QStringLiteral("S01")));
  TOVTable& site = *form->DataModule->SiteTable;
  ASSERT_TRUE(site.Active());
  // An index below zero would mean the image was never loaded, and the comparisons below would
  // then prove nothing.
  ASSERT_GE(form->SiteImage, 0);
  const struct {
    const char* field;
    int image;
  } cases[] = {{"PVOPostponeToleranceClsType", form->SiteImage},              // 40
               {"PVOExpediteToleranceClsType", form->SiteGroupImage},         // 24
               {"PVOPercentLimitIncreaseWTFClsType", form->ItemGroupImage},   // 110
               {"PVOFirmingTimeFenceClsType", -7}};                           // no level: unchanged
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Starts at a value that is no image index. For a field without a level the handler must leave
    // it alone, so -7 coming back shows that nothing was written.
    int index = -7;
    form->ParamOverrideDialogGetImageIndex(site.FieldByName(QString::fromLatin1(c.field)), index);
    EXPECT_EQ(index, c.image);
  }
  // Distinct images for the three levels.
  EXPECT_NE(form->SiteImage, form->SiteGroupImage);
  EXPECT_NE(form->SiteGroupImage, form->ItemGroupImage);
  // The override dialog lists every parameter, the order numbers shown only.
  ASSERT_EQ(form->ParamOverrideDialog->ParamsOverride().Count(), 19);
  // Item 18 is the last of the 19, the order number entry; the first item stands for the ones that
  // can be edited.
  EXPECT_TRUE(form->ParamOverrideDialog->ParamsOverride().Items(18)->ReadOnly());
  EXPECT_FALSE(form->ParamOverrideDialog->ParamsOverride().Items(0)->ReadOnly());
}

TEST_F(SiteDetailTest, TheSameSiteAgainReloadsNothingButRepublishesAndAnIdOfAnotherClassShowsNothing) {
  const int32_t site = SiteOf(QStringLiteral("S02"));
  Show(site);
  ASSERT_TRUE(form->DataModule->SiteTable->Active());
  EXPECT_EQ(CaptionOf(form), QStringLiteral("Site Detail: Site : S02"));
  EXPECT_EQ(Published("BOSite.Id").ToInteger(), site);
  EXPECT_EQ(Published("SelectedCount").ToInteger(), 1);
  // The override button follows the selection.
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->OverrideButton) != OleFalse);

  // A caption part of another origin stays: the site is not loaded again.
  form->AddToCompoundAppletCaption(QStringLiteral("Marked"));
  // With the published context emptied first, the id found after the next Show can only come from
  // a new publication, not from the first one.
  form->GetMasterInterface()->Clear();
  Show(site);
  // A reload would have put "Site : S02" back in the caption, so the mark still being there shows
  // that the load was skipped.
  EXPECT_EQ(CaptionOf(form), QStringLiteral("Site Detail: Marked"));
  EXPECT_EQ(Published("BOSite.Id").ToInteger(), site) << "the context is published again";

  // A warehouse's id: nothing shown, nothing published.
  TOVTable warehouses(nullptr);
  warehouses.SetTransaction(form->GetTopBRTriggerTransaction().get());
  warehouses.SetTableName(QStringLiteral("BOWarehouse"));
  warehouses.Open();
  // The id is sent under the site key although it belongs to a warehouse, so the applet has to
  // look at the class of the record and cannot go by the key.
  Show(warehouses.GetRecordID());
  EXPECT_FALSE(form->DataModule->SiteTable->Active());
  EXPECT_TRUE(Published("BOSite.Id").IsEmpty());
}

TEST_F(SiteDetailTest, AChangedTimeZoneRunsTheBusinessRules) {
  const int32_t site = SiteOf(QStringLiteral("S01"));
  Show(site);
  TOVTable& table = *form->DataModule->SiteTable;
  // Another field stays in the applet's own transaction.
  table.Edit();
  table.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Renamed"));
  table.Post();
  // Opens a new table at every call, so it reads the committed state of that moment. The lookup
  // uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
  auto committed = [&](const char* field) {
    TOVTable parent(nullptr);
    parent.SetTransaction(form->GetTopChangeLogTransaction().get());
    parent.SetTableName(QStringLiteral("BOSite"));
    parent.AddFieldByName(QString::fromLatin1(field));
    parent.Open();
    EXPECT_TRUE(parent.FindRecordID(site));
    return parent.FieldByName(QString::fromLatin1(field))->Value();
  };
  // Posting alone leaves the new description in the applet's transaction, where the outer one does
  // not see it. This is the starting point that gives the last check its meaning.
  EXPECT_NE(committed("description").ToString(), QStringLiteral("Renamed"));
  // The time zone: its rules run, which commits the edit with everything pending.
  ASSERT_GE(form->DataModule->TimeZoneLookup->RecordCount(), 3) << "three zones";
  table.Edit();
  // No Post follows: the change of the field itself sets off the rules. Events are then processed
  // so that work queued by the change is done before the database is read.
  table.FieldByName(QStringLiteral("timeZone"))->SetAsInteger(2);
  QCoreApplication::processEvents();
  EXPECT_EQ(committed("timeZone").ToInteger(), 2);
  EXPECT_EQ(committed("description").ToString(), QStringLiteral("Renamed"));
}

TEST_F(SiteDetailTest, AReadOnlyAppletHidesTheCostButtonsAndLocksItsBoxes) {
  Show(SiteOf(QStringLiteral("S01")));
  EXPECT_TRUE(form->OperationCostTabSheet->TabVisible());
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->ButtonVisible());
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->ButtonEnabled());
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->Button()->isEnabled()) << "the group's code is a path no one types";
  EXPECT_FALSE(form->OperationGridDBNavPanel->isHidden());
  form->SetReadOnlyApplet(true);
  // The flag is set first and the applet told afterwards, since this call brings the controls into
  // line with the flag it finds.
  form->TransactionReadOnlyChanged();
  ASSERT_TRUE(form->GetReadOnlyApplet());
  EXPECT_TRUE(form->OperationGridDBNavPanel->isHidden());
  EXPECT_TRUE(form->OperationCostGrid->ReadOnly());
  // The button stays in view but disabled, unlike under another schema, where it is hidden.
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->ButtonVisible());
  EXPECT_FALSE(form->SiteGroupDBButtonEdit->ButtonEnabled());
  EXPECT_FALSE(form->SiteGroupDBButtonEdit->Button()->isEnabled());
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->ReadOnly());
}

TEST_F(SiteDetailTest, TheSiteGroupChosenIsStoredAndNoGroupClearsThePointer) {
  const int32_t site = SiteOf(QStringLiteral("S01"));
  Show(site);
  TOVTable& table = *form->DataModule->SiteTable;
  TField* group = table.FieldByName(QStringLiteral("siteGroupP"));
  // The site needs a group at the start; otherwise the first dialog would not show that it opens
  // on an existing one.
  ASSERT_FALSE(group->IsNull());
  const int32_t before = group->AsInteger();
  TOVTable groups(nullptr);
  groups.SetTransaction(form->GetTopBRTriggerTransaction().get());
  groups.SetTableName(QStringLiteral("BOSiteGroup"));
  groups.Open();
  int32_t other = COVAPIInvalidRecordID;
  for (groups.First(); !groups.Eof() && other == COVAPIInvalidRecordID; groups.Next())
    if (groups.GetRecordID() != before) other = groups.GetRecordID();
  ASSERT_NE(other, COVAPIInvalidRecordID);
  const struct {
    int32_t chosen;  // the dialog's parent id
    int32_t stored;  // -1: cleared
    int result;
  } cases[] = {{other, other, mrOk}, {before, other, mrCancel}, {COVAPIInvalidRecordID, COVAPIInvalidRecordID, mrOk}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Neither a record id nor the invalid id, so the focus check fails if the chooser never
    // opened.
    int32_t focused = -2;
    answer = [&](const TModalDialog& dialog) {
      auto* chooser = dynamic_cast<TOVAddSiteModalForm*>(dialog.Window);
      if (!chooser) return int(mrCancel);
      // Read while the dialog is up, then its fields are filled as a user's choice would leave
      // them; the modal result is both set on the window and returned to the hook.
      focused = chooser->FocusID;
      chooser->ParentKey = QStringLiteral("BOSiteGroup.Id");
      chooser->ParentID = c.chosen;
      chooser->SetModalResult(c.result);
      return c.result;
    };
    // Taken before the click, because the click may change the group that the dialog was meant to
    // open on.
    const int32_t shownGroup = group->IsNull() ? COVAPIInvalidRecordID : group->AsInteger();
    form->SiteGroupDBButtonEditButtonClick();
    // Qt does not run deferred deletions in a plain processEvents call here, so they are sent by
    // hand to have the finished dialog gone before the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(focused, shownGroup) << "the dialog opens on the site's group";
    EXPECT_EQ(group->IsNull() ? COVAPIInvalidRecordID : group->AsInteger(), c.stored);
    EXPECT_NE(table.State(), dsEdit) << "posted";
  }
  // The function refers to variables of the loop that no longer exist, and closing the form in
  // TearDown may still ask the hook for an answer.
  answer = nullptr;
}

}  // namespace
