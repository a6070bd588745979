// The Resource Utilization applet among doubles of the main window over the
// small demo, the core plug-in's resource selector, horizon and colour
// options beside it: the request list and its drops, context from masters,
// the published context, the toolbar and what is kept between uses.

#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

// Follows RequestPending and the Update button, which are expected to move together: a drop on the
// list raises both, and a drop on the chart clears them because the load starts right away.
TEST_F(ResourcesUtilizationAnalysisTest, DropsFillTheRequestListOnceAndLoadOnlyOnTheChart) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  const auto [resource, site] = ResourceAndSite();
  EXPECT_FALSE(applet->UpdateButton->Enabled());

  EXPECT_TRUE(Drop(applet, {{ResourceKey, resource}}, false));
  // A repeated drop is still accepted, but it must not add a second entry.
  EXPECT_TRUE(Drop(applet, {{ResourceKey, resource}}, false));
  EXPECT_EQ(Entries(applet), QStringList{QStringLiteral("Resource:%1").arg(resource)});
  // The list only fills.
  EXPECT_TRUE(applet->RequestPending);
  EXPECT_TRUE(applet->UpdateButton->Enabled());

  // The resource is already listed, so this drop adds just the site and the list ends with two
  // entries.
  EXPECT_TRUE(Drop(applet, {{SiteKey, site}, {ResourceKey, resource}}, true));
  EXPECT_EQ(Entries(applet),
            (QStringList{QStringLiteral("Resource:%1").arg(resource), QStringLiteral("Site:%1").arg(site)}));
  // On the chart the load is asked at once.
  EXPECT_FALSE(applet->RequestPending);
  EXPECT_FALSE(applet->UpdateButton->Enabled());

  // What holds none of the four keys, or is no drag object, is refused.
  EXPECT_FALSE(Drop(applet, {{QStringLiteral("BOItem.Id"), 5}}, true));
  TDragObject plain;
  // Starting from true makes sure that the handler itself clears the flag. With false, a handler
  // that did nothing would pass as well.
  bool accept = true;
  applet->ResourceChartDragOver(&plain, accept);
  EXPECT_FALSE(accept);
  accept = true;
  // Goes through the event and not the method, so it also shows that the detailed chart has a drag
  // handler connected.
  applet->DetailledChart->OnDragOver(applet->DetailledChart, &plain, 0, 0, dsDragMove, accept);
  EXPECT_FALSE(accept);
  Close(applet);
}

// The steps build on each other and can't be reordered: the list goes from 0 entries to 2, stays
// at 2 while one is selected, drops to 1 after Remove and to 0 after Remove All. Remove needs a
// selected entry, Remove All just a filled list.
TEST_F(ResourcesUtilizationAnalysisTest, TheListsMenuRemovesSelectedOrAllEntries) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  const auto [resource, site] = ResourceAndSite();
  TOVDragDropListView& list = *applet->DragInfoListView;
  const struct {
    const char* name;
    std::function<void()> step;
    bool remove, removeAll;
    int count;
  } steps[] = {
      {"empty", [] {}, false, false, 0},
      {"two entries, none selected", [&] { Drop(applet, {{SiteKey, site}, {ResourceKey, resource}}, false); }, false,
       true, 2},
      {"one selected", [&] { list.Items(0)->setSelected(true); }, true, true, 2},
      {"Remove", [&] { applet->RequestDeleteMenuItemClick(); }, false, true, 1},
      {"Remove All", [&] { applet->RequestDeleteAllMenuItemClick(); }, false, false, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // Cleared before each step, so the flag checked after the loop can come from Remove All alone
    // and not from an earlier drop.
    applet->SetRequestPending(false);
    s.step();
    // No menu is really opened; the popup handler is called by hand because it is what brings the
    // two items' enabled states up to date.
    applet->DragDropInfoPopupMenuPopup();
    EXPECT_EQ(applet->RequestDeleteMenuItem->Enabled(), s.remove);
    EXPECT_EQ(applet->RequestDeleteAllMenuItem->Enabled(), s.removeAll);
    EXPECT_EQ(list.ItemCount(), s.count);
  }
  EXPECT_TRUE(applet->RequestPending);
  EXPECT_EQ(applet->SelectedResourceID, COVAPIInvalidRecordID);
  Close(applet);
}

// Opened without the selector, since here the test itself plays the master. Contexts are handed
// over through Notified, and the list, horizon and pending flag are read after each one.
TEST_F(ResourcesUtilizationAnalysisTest, AMastersContextReplacesTheListOnlyWhenItChanges) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  const auto [resource, site] = ResourceAndSite();
  // Kept to prove later that a lone StartDate moved neither end of the horizon.
  const TDateTime start = applet->HorizonStart, end = applet->HorizonEnd;

  const OleVariant alone = OleVariant::FromDate(EncodeDate(2026, 5, 4));
  applet->Notified(Master({{SiteKey, site}, {ResourceKey, resource}, {QStringLiteral("StartDate"), alone}}).get(), true);
  EXPECT_EQ(applet->DragInfoListView->ItemCount(), 2);
  EXPECT_FALSE(applet->RequestPending);  // shown at once: the global load ran
  // A start without an end keeps the horizon.
  EXPECT_EQ(applet->HorizonStart, start);
  EXPECT_EQ(applet->HorizonEnd, end);

  // The same context with its values in another order changes nothing.
  applet->DragInfoListView->DeleteDragInfo(applet->DragInfoListView->Items(0)->text(0));
  // One entry was just deleted by hand as a marker. Had the context been applied again, the list
  // would be back at two entries; a count of 1 shows that it was recognised as the same despite
  // the new order of its values.
  applet->Notified(Master({{QStringLiteral("StartDate"), alone}, {ResourceKey, resource}, {SiteKey, site}}).get(), true);
  EXPECT_EQ(applet->DragInfoListView->ItemCount(), 1);

  // A start with an end sets the horizon to their days (once the load of the last context ended).
  ASSERT_TRUE(Settle(applet));
  const TDateTime from = EncodeDate(2026, 5, 4), to = EncodeDate(2026, 8, 1);
  // A TDateTime counts days, so adding 0.5 means noon. The horizon is expected to begin at the day
  // itself, with the time cut off.
  applet->Notified(Master({{SiteKey, site}, {QStringLiteral("StartDate"), OleVariant::FromDate(from + 0.5)},
                           {QStringLiteral("EndDate"), OleVariant::FromDate(to)}})
                       .get(),
                   true);
  EXPECT_EQ(applet->HorizonStart, from);
  EXPECT_EQ(applet->HorizonEnd, to);
  // The bucket size isn't part of the context; it has to be chosen again from the new horizon.
  EXPECT_EQ(applet->GroupMode, BestGroupMode(from, to));
  // The new context replaces the entries of the last one, so the resource is gone.
  EXPECT_EQ(Entries(applet), QStringList{QStringLiteral("Site:%1").arg(site)});

  // No object keys: nothing to update.
  applet->Notified(Master({{QStringLiteral("StartDate"), OleVariant::FromDate(from)}}).get(), true);
  EXPECT_FALSE(applet->RequestPending);
  EXPECT_FALSE(applet->UpdateButton->Enabled());
  Close(applet);
}

// Walks through one connection from start to end. The selector and its toolbar button must vanish
// and come back together, and the same master object is used to connect and to close.
TEST_F(ResourcesUtilizationAnalysisTest, AnExternalMasterHidesTheSelectorUntilItsConnectionCloses) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->Picker);
  EXPECT_FALSE(applet->ResourcePickerAppletTool->isHidden());
  // The context is empty on purpose: connecting alone hides the selector, whatever the master
  // holds.
  ComPtr<IOVMasterData> master = Master({});
  applet->NewMasterConnecting(master.get());
  EXPECT_TRUE(applet->ExternalMaster);
  EXPECT_TRUE(applet->ResourcePickerAppletTool->isHidden());
  EXPECT_FALSE(applet->GetToolbarButtonVisibleState(applet->SelectorButton));
  // A new context follows the master's options again; a horizon of the user's own stops that.
  applet->SetMasterOptionsSynchronization(false);
  const auto [resource, site] = ResourceAndSite();
  applet->Notified(Master({{SiteKey, site}}).get(), true);
  EXPECT_TRUE(applet->MasterOptionsSynchronization);
  ASSERT_TRUE(applet->HorizonOptions);
  applet->HorizonOptions->Get_StartDate();
  applet->HorizonOptions->Get_EndDate();
  applet->HorizonOptions->Set_Mode(0);
  applet->HorizonOptions->Set_AbsoluteStart(EncodeDate(2026, 1, 5));
  applet->HorizonOptions->Set_AbsoluteEnd(EncodeDate(2026, 3, 2));
  QueryTo<IOVOptions>(applet->HorizonOptions.get())->Refresh();
  // A precondition of the next step: unless the options report a change, the following check on
  // synchronization would prove nothing.
  ASSERT_TRUE(applet->HorizonOptions->Get_HasChanged());
  applet->UserPreferencesChange();
  EXPECT_FALSE(applet->MasterOptionsSynchronization);
  applet->MasterConnectionClosing(master.get());
  EXPECT_FALSE(applet->ExternalMaster);
  EXPECT_FALSE(applet->ResourcePickerAppletTool->isHidden());
  EXPECT_TRUE(applet->GetToolbarButtonVisibleState(applet->SelectorButton));
  Close(applet);
}

// Writes a single load point straight into the data module, without a load from the database, and
// checks which values the applet passes on to its slaves for each aggregation.
TEST_F(ResourcesUtilizationAnalysisTest, TheCurrentPointIsPublishedWithTheHorizonThresholdAndCapacityMode) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  TOVResourcesUtilisationDataModule& module = *applet->DataModule;
  std::vector<OleVariant> row(module.RUPointsRAMTable->FieldDefs()->Count(), OleVariant::Null());
  // The row is filled by position, so these two indexes must follow if the order of the table's
  // fields changes.
  row[3] = 42;                           // ResourceID
  row[5] = EncodeDate(2026, 3, 2);       // start
  AddValues(*module.RUPointsRAMTable, row);
  // Opening again brings the new row into the dataset and makes it the current point.
  module.RUPointsMemoryDataset->Close();
  module.RUPointsMemoryDataset->Open();
  applet->Options->Threshold = 125;
  // Both dates are turned into text the same way as Context() does it, so the comparison doesn't
  // depend on a date format.
  const QString start = OleVariant::FromDate(applet->HorizonStart).ToString();
  const QString end = OleVariant::FromDate(applet->HorizonEnd).ToString();
  const struct {
    uint8_t aggregation;
    const char* resource;
  } cases[] = {{2, "42"}, {1, "Null"}, {0, "Null"}};
  // The current row holds resource 42 in all three cases. Under aggregation 2 its id is published;
  // under 1 and 0 the key stays in the context with a null value.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.aggregation));
    applet->AggregationType = c.aggregation;
    applet->UpdateMasterContext();
    // Context() keeps the published order, so this checks the order of the keys as well as their
    // values.
    EXPECT_EQ(Context(applet), (QStringList{QStringLiteral("BOProductionResource.Id=") + c.resource,
                                            QStringLiteral("StartDate=") + start, QStringLiteral("EndDate=") + end,
                                            "OverloadThreshold=125", "CapacityMode=0"}));
  }
  Close(applet);
}

// The table below lists the buttons in their expected order from left to right. The position is
// the group a button belongs to and is read from its Tag.
TEST_F(ResourcesUtilizationAnalysisTest, TheToolbarHasTenButtonsInFourGroupsWithTheViewsExclusive) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  TOVAppletToolbar* toolbar = view->FindAppletToolbar(applet->ContainedInterface().get());
  ASSERT_TRUE(toolbar);
  const struct {
    int32_t cookie;
    const char* hint;
    int position;
    bool down, enabled;
  } buttons[] = {
      {applet->SelectorButton, "Show Resource Selector", 3, true, true},
      {applet->LegendButton, "Show Legend", 3, true, true},
      {applet->MetricsButton, "Show Indicator", 3, true, true},
      {applet->SeriesDataButton, "Show a detailed grid of each series data.", 3, true, true},
      {applet->RequestButton, "Request Information", 4, false, true},
      {applet->ResourceGraphButton, "Show a global view of the load on resources.", 4, true, true},
      {applet->DetailledGraphButton, "Show a detailed view of the load on resources.", 4, false, false},
      {applet->GroupButton, "Group By", 5, false, true},
      {applet->GroupMenuButton, "Group By", 5, false, true},
      {applet->OptionsButton, "Show Options", 6, false, true},
  };
  // A missing button gives -1, which fails the strict comparison with lastIndex even for the first
  // one.
  auto indexOf = [toolbar](TControl* control) {
    for (int i = 0; i < toolbar->ToolbarControlCount(); ++i)
      if (toolbar->ToolbarControls(i) == control) return i;
    return -1;
  };
  int lastIndex = -1, lastPosition = 0;
  std::set<int> toggleGroups;
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.hint);
    auto* button = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(b.cookie));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Hint(), QLatin1String(b.hint));
    EXPECT_EQ(button->Tag(), b.position);
    EXPECT_EQ(bool(applet->GetToolbarButtonDownState(b.cookie)), b.down);
    EXPECT_EQ(bool(applet->GetToolbarButtonEnabledState(b.cookie)), b.enabled);
    const int index = indexOf(button);
    EXPECT_GT(index, lastIndex);
    // Positions may repeat inside a group but never fall, which keeps the buttons of a group side
    // by side.
    EXPECT_GE(b.position, lastPosition);
    lastIndex = index;
    lastPosition = b.position;
    // The buttons at position 3 are independent switches. AllowAllUp lets a pressed one be
    // released, and a group index of its own keeps it from releasing its neighbours; the size of
    // the set shows that no two share one.
    if (b.position == 3) {
      EXPECT_TRUE(button->AllowAllUp);
      toggleGroups.insert(button->GroupIndex());
    }
  }
  EXPECT_EQ(toggleGroups.size(), 4u);  // one toggle each
  auto* request = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->RequestButton));
  auto* global = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->ResourceGraphButton));
  auto* detailed = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->DetailledGraphButton));
  EXPECT_FALSE(request->AllowAllUp);
  // A speed button with group index 0 belongs to no group, so equal indexes prove exclusive views
  // just when they aren't 0.
  EXPECT_NE(request->GroupIndex(), 0);
  EXPECT_EQ(request->GroupIndex(), global->GroupIndex());
  EXPECT_EQ(request->GroupIndex(), detailed->GroupIndex());
  // Pressing the request button takes the global one up and shows the list.
  request->Click();
  EXPECT_TRUE(request->Down());
  EXPECT_FALSE(global->Down());
  EXPECT_EQ(applet->ViewPage, 0);
  Close(applet);
}

// Changes the options on one applet, saves and closes it, then reads them from a second one. What
// the second finds must therefore have passed through storage that outlives the first.
TEST_F(ResourcesUtilizationAnalysisTest, OptionsAndTheSelectorsViewAreKeptForTheNextApplet) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->Picker);
  TOVResourcesUtilizationCallBack& options = *applet->Options;
  options.FilterUsed = false;
  options.FilterInfiniteUsed = true;
  options.FilterAverageOverload = true;
  options.FilterOverload = true;
  options.FilterConstraint = false;
  options.FilterUnConstraint = false;
  options.Threshold = 150;
  options.AutomaticHorizon = false;
  options.CapacityMode = 1;
  options.AggregationType = 0;
  options.DetailledType = 3;
  options.DetailledMode = 1;
  options.DetailledBuffer = 2;
  // The options reference points into the first applet and can't be used once that is closed, so
  // the values are copied out beforehand.
  const TOVResourcesUtilizationCallBack saved = [&] {
    TOVResourcesUtilizationCallBack copy;
    copy.Assign(&options);
    return copy;
  }();
  applet->Picker->Set_SelectedView(2);
  applet->SaveClassContext();  // (the main window's part when the applet closes)
  Close(applet);

  // The old pointer is replaced here; nothing of the first applet may be touched after Close.
  applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->Picker);
  const TOVResourcesUtilizationCallBack& read = *applet->Options;
  EXPECT_EQ(read.FilterUsed, saved.FilterUsed);
  EXPECT_EQ(read.FilterInfiniteUsed, saved.FilterInfiniteUsed);
  EXPECT_EQ(read.FilterAverageOverload, saved.FilterAverageOverload);
  EXPECT_EQ(read.FilterOverload, saved.FilterOverload);
  EXPECT_EQ(read.FilterConstraint, saved.FilterConstraint);
  EXPECT_EQ(read.FilterUnConstraint, saved.FilterUnConstraint);
  // From here on the values are compared with literals, so these checks don't rely on Assign
  // having copied them.
  EXPECT_EQ(read.Threshold, 150);
  EXPECT_EQ(read.AutomaticHorizon, false);
  EXPECT_EQ(read.CapacityMode, 1);
  EXPECT_EQ(read.AggregationType, 0);
  EXPECT_EQ(read.DetailledType, 3);
  EXPECT_EQ(read.DetailledMode, 1);
  EXPECT_EQ(read.DetailledBuffer, 2);
  // Reading the options isn't enough: the threshold must also reach the data module that
  // calculates overload and the copy being edited.
  EXPECT_EQ(applet->DataModule->Threshold, 150);
  EXPECT_EQ(applet->EditedOptions->Threshold, 150);
  // The applet always starts without aggregation.
  EXPECT_EQ(applet->AggregationType, 2);
  // The view is checked on the applet and on the selector itself, since either could be restored
  // without the other.
  EXPECT_EQ(applet->SelectedView, 2);
  EXPECT_EQ(applet->Picker->Get_SelectedView(), 2);
  Close(applet);
}

