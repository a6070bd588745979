// The Storage and Transportation Utilization applet among doubles of the main
// window over the small demo: drops and masters' contexts on the request
// list, the resource type's question, the views, horizon and context it
// publishes, the options page, the toolbar, menus, indicators and hints.

#include <set>

#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChartSeriesIntf_UNT.h"
#include "orvane/demo/DemoData.h"
#include "charts/OVLineSeries_O.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "platform/vcl/Checks.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "plugins/core/OVResourcePicker_FRM.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationClearModalForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationForm_FRM.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

using TCapacity = TOVCapacityUtilizationForm;
// Master data carries ids under string keys; these three, with the fixture's SiteKey, name the
// object kinds that the tests drop or send as a master's context. The same spelling must be used
// when a published context is checked.
const QString StorageKey = QStringLiteral("BOStorageResource.Id");
const QString TransportKey = QStringLiteral("BOTransportResource.Id");
const QString WarehouseKey = QStringLiteral("BOWarehouse.Id");

// Tests work on a live applet over the demo database. The usual path is OpenCapacity, Objects for
// real ids, DropOn or Notified to fill the request, Wait for the database service, then checks on
// the data module, views and controls, and CloseCapacity last. View is 0 for the request list, 1
// global, 2 detailed resource and 3 detailed category; ResourceType is 0 for storage and 1 for
// transport.
class CapacityUtilizationFormTest : public ResourcesUtilizationAnalysisTest {
 protected:
  void SetUp() override {
    ResourcesUtilizationAnalysisTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the lines
    // below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    Browser()->Available << HorizonOptionsPageVerbGUID;
    const QDir foundation(QStringLiteral(OV_FOUNDATION_RESOURCES));
    services->Texts.insert(ReadStringTable(foundation.filePath(QStringLiteral("strings.txt"))));
    // The macro names a strings file; the bitmaps are taken from the same directory and stored
    // under their base name, without the extension. The toolbar test relies on real images here,
    // because it compares the glyphs of two groupings.
    const QDir own = QFileInfo(QStringLiteral(OV_RESOURCES_UTILIZATION_STRINGS)).dir();
    for (const QString& name : own.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(own.filePath(name));
  }
  // Runs the applet's verb and gives it a fixed size and horizon, so that every test starts from
  // the same state. Returns null when the verb yields no applet of this type; the logged errors
  // are then reported as test failures, and callers must ASSERT on the pointer before using it.
  // Tests that play a linked applet or a master pass false for withSelector.
  TCapacity* OpenCapacity(bool withSelector = true) {
    Browser()->CreationFlags = withSelector ? QString() : QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* applet = dynamic_cast<TCapacity*>(Execute(CapacityUtilizationVerbGUID));
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
      // The demo's horizon, two weeks.
      const TDateTime start = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
      // Mode 0 is the one with absolute dates, so the two dates set next define the horizon: the
      // demo's start and 14 days later. TakeHorizon has to come after all three, since it is what
      // makes the applet read the options.
      applet->HorizonOptions->Set_Mode(0);
      applet->HorizonOptions->Set_AbsoluteStart(start);
      applet->HorizonOptions->Set_AbsoluteEnd(start + 14);
      applet->TakeHorizon();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  // Closes through the contained interface and then delivers the events this leaves behind, so
  // that none is still queued when the fixture is torn down. Tests call it last and do not touch
  // the pointer afterwards.
  void CloseCapacity(TCapacity* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // A drop of the entries on the list (or the detailed resource chart); true when accepted.
  bool DropOn(TCapacity* applet, const TEntries& entries, bool onDetailedChart = false) {
    // The drag object is given a bare pointer, so this reference has to live until both calls
    // below are done.
    ComPtr<IOVMasterData> master = Master(entries);
    TOVDragObject drag(master.get(), nullptr, nullptr);
    // Starts as false, so a handler that leaves it alone counts as a refusal. As in a real drag,
    // the drop handler runs only after the drag-over handler has accepted; the result therefore
    // tells what was accepted, not what the drop did.
    bool accept = false;
    applet->ViewDragOver(&drag, onDetailedChart, accept);
    if (accept) applet->ViewDragDrop(&drag);
    return accept;
  }
  QString Caption(TCapacity* applet) {
    TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(applet->ContainedInterface().get());
    // The wait gives up after five seconds and its result is not checked; a progress bar that
    // stays then shows up as a wrong caption in the caller's expectation. Without a caption bar
    // the result is an empty string.
    if (!bar) return {};
    // The caption comes back once the progress bar has gone.
    QTest::qWaitFor([bar] { return !bar->ProgressBarVisible(); }, 5000);
    return bar->Caption();
  }
  // Requests run in the background, so results may be read only after this returns true. It gives
  // up after 60 seconds and returns false. With no service running it returns true at once, so it
  // must be called after the action that starts the request.
  static bool Wait(TCapacity* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  // Each entry becomes its type text and id, for instance "Site:12" for a site with id 12. Sorting
  // makes comparisons independent of the order in which the list holds its entries; a test that
  // cares about the order reads the list itself.
  static QStringList Listed(TCapacity* applet) {
    QStringList entries;
    TOVDragDropListView& list = *applet->DragDropListView;
    for (int i = 0; i < list.ItemCount(); ++i) entries << list.Items(i)->text(1) + u':' + QString::number(list.GetId(i));
    entries.sort();
    return entries;
  }
  // A storage resource of the demo with its site and a transport resource with its warehouses.
  struct TDemoObjects {
    // The two sites come from different queries and need not be the same: storageSite is the
    // parent of storage, so requesting it loads that resource, while site is the fixture's own and
    // serves where any site will do.
    int32_t storage = -1, storageSite = -1, transport = -1, fromWarehouse = -1, site = -1;
  };
  TDemoObjects Objects() {
    TDemoObjects objects;
    TOVTable storages(nullptr);
    storages.SetTransaction(Reading());
    storages.SetTableName(QStringLiteral("BOStorageResource"));
    storages.AddFieldByName(QStringLiteral("parentSiteP"));
    storages.AddFieldByName(QStringLiteral("code"));
    storages.Open();
    // The loop stops on the first storage resource with another code and leaves the cursor there;
    // the record id and the parent site read below both belong to that row. NOPROFILE-STORE is
    // passed over so that the tests do not work on it.
    for (storages.First(); !storages.Eof(); storages.Next())
      if (storages.FieldByName(QStringLiteral("code"))->AsString() != QLatin1String("NOPROFILE-STORE")) break;
    objects.storage = storages.GetRecordID();
    objects.storageSite = storages.FieldByName(QStringLiteral("parentSiteP"))->AsInteger();
    TOVTable transports(nullptr);
    transports.SetTransaction(Reading());
    transports.SetTableName(QStringLiteral("BOTransportResource"));
    transports.AddFieldByName(QStringLiteral("fromWarehouseP"));
    transports.Open();
    // No positioning is needed: after Open the table stands on its first record, and the id and
    // the warehouse are both read from it.
    objects.transport = transports.GetRecordID();
    objects.fromWarehouse = transports.FieldByName(QStringLiteral("fromWarehouseP"))->AsInteger();
    objects.site = ResourceAndSite().second;
    return objects;
  }
};

// A null master, a failing call and a key that is not present all give 0, so callers can test a
// drag's context without checking the pointer first.
int32_t CapacityKeyCountOf(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(key, count) == S_OK ? count : 0;
}

}  // namespace

TEST_F(CapacityUtilizationFormTest, RequiredServicesKeepTheirCaseAndTheAccessCheckIgnoresIt) {
  TOVRequiredServicesList services;
  TCapacity::RequiredServices(services);
  ASSERT_EQ(services.Count(), 1);
  EXPECT_EQ(services.GetServiceInfos(0).ServiceName, QStringLiteral("CAPACITY RESOURCE UTILIZATION METRICS"));
  ComPtr<IOVSchema> schema = session->Get_Database()->Get_Schema();
  EXPECT_TRUE(schema->IsDBServiceNameValid(services.GetServiceInfos(0).ServiceName));
  // Both spellings must give the same access. Equality alone would also hold if both came back as
  // 3, which is why the next expectation rules that value out.
  EXPECT_EQ(session->GetDBServiceAccess(services.GetServiceInfos(0).ServiceName),
            session->GetDBServiceAccess(QStringLiteral("Capacity Resource Utilization Metrics")));
  EXPECT_NE(session->GetDBServiceAccess(services.GetServiceInfos(0).ServiceName), 3);
}

TEST_F(CapacityUtilizationFormTest, DropsListObjectsThatFitTheTypeAndAskOnlyForWhatIsNotLoaded) {
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  const TDemoObjects demo = Objects();
  // A new applet opens in the global view with the storage type; the steps below depend on both
  // defaults.
  EXPECT_EQ(applet->View, 1);
  EXPECT_EQ(applet->ResourceType, 0);

  // Transport: a site is listed, a storage resource refused.
  applet->Options->AlwaysAsk = false;
  // AlwaysAsk is off, so the type changes without opening the modal question.
  applet->SetResourceType(1);
  EXPECT_TRUE(DropOn(applet, {{SiteKey, OleVariant(demo.site)}}));
  ASSERT_TRUE(Wait(applet));
  EXPECT_EQ(Listed(applet), QStringList{QStringLiteral("Site:%1").arg(demo.site)});
  // The refusal has to leave the list alone too: DropOn skips the drop handler, and the count
  // stays at the one site.
  EXPECT_FALSE(DropOn(applet, {{StorageKey, OleVariant(demo.storage)}}));
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 1);
  EXPECT_FALSE(applet->DataModule->ResourceDataset->IsEmpty()) << "the site's transport resources";

  // Storage: the storage resource's site loads it; dropping it then needs no request.
  applet->SetResourceType(0);
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 1) << "a site fits both types";
  // Emptying the request first makes the next site the only source of loaded data, so that finding
  // the storage resource loaded can be put down to its own site.
  applet->ClearRequest();
  EXPECT_TRUE(DropOn(applet, {{SiteKey, OleVariant(demo.storageSite)}}));
  ASSERT_TRUE(Wait(applet));
  ASSERT_TRUE(applet->DataModule->IsResourceLoaded(demo.storage));
  // The result id stands for the last answer. If the drop below started a request, either a
  // running service or a changed id would give it away; both are checked, because a quick request
  // might already be over.
  const int32_t result = applet->DataModule->ResultId;
  EXPECT_TRUE(DropOn(applet, {{StorageKey, OleVariant(demo.storage)}}));
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_EQ(applet->DataModule->ResultId, result) << "no new request";
  EXPECT_FALSE(applet->ApplyButton->Enabled());
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 2);
  // Dropped again in view 2: selected there.
  applet->SetView(2);
  // The resource is listed already, so this drop only selects it: the current resource and its
  // capacity units follow, while the list keeps its two entries instead of gaining a duplicate.
  EXPECT_TRUE(DropOn(applet, {{StorageKey, OleVariant(demo.storage)}}, true));
  EXPECT_EQ(applet->SelectedResourceId, demo.storage);
  EXPECT_EQ(applet->DataModule->CurrentResourceId, demo.storage);
  EXPECT_FALSE(applet->DataModule->CapacityUOMDataset->IsEmpty());
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 2);
  // Over the detailed chart only resource keys count.
  EXPECT_FALSE(DropOn(applet, {{SiteKey, OleVariant(demo.site)}}, true));
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, ASiteGroupDraggedFromTheResourceSelectorIsRefusedWhereAsItsSiteIsTaken) {
  // The request takes sites, warehouses and resources, not site groups: a
  // drag of the selector's site group node is refused over the list and
  // both charts (the pointer shows it cannot drop), a site of it is taken.
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  TOVResourcePicker* selector = nullptr;
  for (QObject* child : applet->PickerAppletHostPanel->children())
    if (auto* form = dynamic_cast<TOVResourcePicker*>(child)) selector = form;
  ASSERT_TRUE(selector) << "the resource selector is not embedded";
  applet->Picker->Set_SelectedView(4);  // Site Group/Site/Warehouse/Storage
  QCoreApplication::processEvents();
  TOVTreeViewPicker& tree = selector->Tree(TOVResourcePicker::StoragePage);
  // Finds a node by its captions from the root, joined with slashes, and returns null when there
  // is none. The node found is also expanded, so that its children can be found by the next call.
  // That is why the test asks for "ALL", then "ALL/REGION01", then "ALL/REGION01/S01", in this
  // order.
  auto node = [&](const QString& path) -> TOVTreeNode* {
    TOVTreeNodes* nodes = tree.GetTreeNodes();
    for (int i = 0; i < nodes->Count(); ++i) {
      TOVTreeNode* n = nodes->GetNodeFromIndex(i);
      QStringList captions;
      for (TOVTreeNode* up = n; up; up = up->GetParent()) captions.prepend(up->Text());
      if (captions.join(u'/') == path) {
        n->Expand(false);
        QCoreApplication::processEvents();
        return n;
      }
    }
    return nullptr;
  };
  // What a drag of the node carries, and whether each drop target takes it.
  auto drag = [&](TOVTreeNode* n, QStringList& keys) {
    std::vector<bool> taken;
    QTest::mouseClick(tree.Tree().viewport(), Qt::LeftButton, {}, tree.Tree().ItemRect(n->ItemId(), true).center());
    QCoreApplication::processEvents();
    TDragObject* dragged = nullptr;
    tree.OnStartDrag(&tree, dragged);
    if (!dragged) return taken;
    ComPtr<IOVMasterData> context = DraggedMasterData(dragged);
    for (const char* key : {"BOSiteGroup.Id", "BOSite.Id", "BOWarehouse.Id", "BOStorageResource.Id"})
      if (CapacityKeyCountOf(context.get(), QString::fromLatin1(key)) > 0) keys << QString::fromLatin1(key);
    for (TControl* target : std::initializer_list<TControl*>{applet->DragDropListView, applet->GlobalChart,
                                                             applet->DetailedRscChart}) {
      // Starts as true, the opposite of DropOn: a target has to refuse actively, and one that
      // ignores the question would be counted as taking the drag.
      bool accept = true;
      target->OnDragOver(target, dragged, 1, 1, dsDragMove, accept);
      taken.push_back(accept);
    }
    // Ends the drag without a target, so nothing is dropped; the empty list at the end of the test
    // depends on it.
    dragged->Finished(nullptr, 0, 0, false);
    return taken;
  };
  TOVTreeNode* group = node(QStringLiteral("ALL"));
  ASSERT_TRUE(group);
  TOVTreeNode* region = node(QStringLiteral("ALL/REGION01"));
  ASSERT_TRUE(region);
  QStringList keys;
  EXPECT_EQ(drag(region, keys), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(keys, QStringList{QStringLiteral("BOSiteGroup.Id")});
  TOVTreeNode* site = node(QStringLiteral("ALL/REGION01/S01"));
  ASSERT_TRUE(site);
  keys.clear();
  EXPECT_EQ(drag(site, keys), (std::vector<bool>{true, true, false})) << "a site, not over the detailed chart";
  EXPECT_EQ(keys, QStringList{QStringLiteral("BOSite.Id")});
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 0) << "asking takes nothing";
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, ARequestSendsTheListedIdsAndOneRolePerWarehouseEntryInListOrder) {
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  const TDemoObjects demo = Objects();
  TOVTable warehouses(nullptr);
  warehouses.SetTransaction(Reading());
  warehouses.SetTableName(QStringLiteral("BOWarehouse"));
  warehouses.Open();
  // Open leaves the table on its first warehouse and one Next moves to the second. Two different
  // ids are needed, since the expected roles below are told apart by id.
  const int32_t first = warehouses.GetRecordID();
  warehouses.Next();
  const int32_t second = warehouses.GetRecordID();
  applet->Options->AlwaysAsk = false;
  applet->SetResourceType(1);
  // In the request list view a drop only collects entries, whereas in the global view it starts a
  // request at once. This lets four entries of different kinds go out together in a single
  // request.
  applet->SetView(0);
  DropOn(applet, {{SiteKey, OleVariant(demo.site)},
                  {WarehouseKey, OleVariant(first)},
                  {QStringLiteral("BOWarehouse.Id.From"), OleVariant(second)},
                  {TransportKey, OleVariant(demo.transport)}});
  ASSERT_EQ(applet->DragDropListView->ItemCount(), 4);
  EXPECT_FALSE(applet->GetAreDBServicesRunning()) << "the list waits for Apply";
  applet->ApplyButton->Click();
  ASSERT_TRUE(Wait(applet));
  // The expected arguments are built from the list as it stands, so the test fixes the order of
  // the ids without assuming how the drop arranged them. Only warehouse entries add a role: 2 for
  // the plain key and 0 for the ".From" key. The four listed ids thus go with two roles, and the
  // nth role belongs to the nth warehouse in the list.
  std::vector<int32_t> listed, roles;
  for (int i = 0; i < applet->DragDropListView->ItemCount(); ++i) {
    const int32_t id = applet->DragDropListView->GetId(i);
    listed.push_back(id);
    if (id == first) roles.push_back(2);
    if (id == second) roles.push_back(0);
  }
  TOVDBService& service = *applet->DataModule->CapacityRscService;
  EXPECT_TRUE(service.GetArgument(0)->Get_Value().ToBool());
  EXPECT_EQ(Values(service.GetArgument(3).get()), listed);
  EXPECT_EQ(Values(service.GetArgument(4).get()), roles);
  // Argument 5 is the capacity mode; 2 is the finite one, which applies as long as the options
  // have not been changed.
  EXPECT_EQ(service.GetArgument(5)->Get_Value().ToInteger(), 2);
  EXPECT_FALSE(applet->ApplyButton->Enabled());
  EXPECT_EQ(applet->View, 0);
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, ATypeChangeRemovesByTheRemoveModeAndCancelKeepsTheOldType) {
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  const TDemoObjects demo = Objects();
  applet->SetView(0);
  // Clears the list before going back to the storage type, so that this change finds no entries to
  // remove or ask about. The view must be 0, or the drop would start a request. The ASSERT inside
  // leaves only the lambda, not the test.
  auto fill = [&] {
    applet->ClearRequest();
    applet->SetResourceType(0);
    DropOn(applet, {{SiteKey, OleVariant(demo.site)}, {StorageKey, OleVariant(demo.storage)}});
    ASSERT_EQ(applet->DragDropListView->ItemCount(), 2);
  };
  const QString site = QStringLiteral("Site:%1").arg(demo.site);
  // Both cases start from a site and a storage resource and change to transport. Mode 1 drops just
  // what does not fit the new type, so the site stays and the storage resource goes; mode 0
  // empties the list.
  const struct {
    const char* name;
    uint8_t removeMode;
    QStringList left;
  } cases[] = {{"remove conflicting", 1, {site}}, {"remove all", 0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill();
    applet->Options->AlwaysAsk = false;
    applet->Options->RemoveMode = c.removeMode;
    applet->SetResourceType(1);
    EXPECT_EQ(applet->ResourceType, 1);
    EXPECT_EQ(Listed(applet), c.left);
    // The list has changed since the last request, so Apply is offered, but no service starts on
    // its own while the request list is shown.
    EXPECT_TRUE(applet->ApplyButton->Enabled());
    EXPECT_EQ(applet->View, 0) << "the request list asks nothing";
    EXPECT_FALSE(applet->GetAreDBServicesRunning());
  }

  // Asked: Cancel keeps the type and the list.
  fill();
  // Set only after fill, whose type change should run while the question is still switched off by
  // the loop above.
  applet->Options->AlwaysAsk = true;
  applet->Options->RemoveMode = 1;
  QString caption;
  int asked = 0;
  {
    // The hook is called for a modal dialog that is shown and plays the user. A dialog of another
    // type is cancelled, so the test fails in its expectations instead of waiting for input. After
    // a button handler has been called it returns mrNone, which leaves the outcome to that button.
    // The enclosing braces end the hook before the next one is set up.
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* dialog = dynamic_cast<TOVCapacityUtilizationClearModalForm*>(shown.Window);
      if (!dialog) return mrCancel;
      ++asked;
      caption = dialog->Caption();
      EXPECT_EQ(dialog->ChoiceRadioGroup->ItemIndex(), 1);
      // Chooses the other item before cancelling. The stored mode must still be 1 afterwards,
      // which shows that Cancel also discards a choice already made in the dialog.
      dialog->ChoiceRadioGroup->SetItemIndex(0);
      dialog->CancelButtonClick();
      return mrNone;
    });
    applet->SetResourceType(1);
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(caption, QStringLiteral("Information"));
  EXPECT_EQ(applet->ResourceType, 0);
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 2);
  EXPECT_EQ(applet->Options->RemoveMode, 1);
  EXPECT_TRUE(applet->Options->AlwaysAsk);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->StorageButton));

  // "Do not ask me this in the future." with "Remove All Objects".
  {
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* dialog = dynamic_cast<TOVCapacityUtilizationClearModalForm*>(shown.Window);
      if (!dialog) return mrCancel;
      dialog->ChoiceRadioGroup->SetItemIndex(0);
      dialog->DontAskCheckBox->SetChecked(true);
      dialog->OkButtonClick();
      return mrNone;
    });
    applet->SetResourceType(1);
  }
  // OK applies the choice to this change and keeps it: the question is switched off and mode 0
  // becomes the stored mode, which empties the list here and is used for later changes.
  EXPECT_EQ(applet->ResourceType, 1);
  EXPECT_FALSE(applet->Options->AlwaysAsk);
  EXPECT_EQ(applet->Options->RemoveMode, 0);
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 0);
  // The options page shows it.
  bool askChecked = true, removeAll = false, removeEnabled = false;
  {
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* dialog = dynamic_cast<TOVCapacityUtilizationOptionForm*>(shown.Window);
      if (!dialog) return mrCancel;
      askChecked = dialog->AskCheckBox->Checked();
      removeAll = dialog->RemoveAllRadioButton->Checked();
      removeEnabled = dialog->RemoveAllRadioButton->isEnabled();
      dialog->OVModalButtonBarModalButtonClick(dialog->OVModalButtonBar, ovmbCancel);
      return mrNone;
    });
    applet->ShowOptions();
  }
  EXPECT_FALSE(askChecked);
  EXPECT_TRUE(removeAll);
  EXPECT_TRUE(removeEnabled);
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, TheOptionsPageGreysTheRemoveChoicesAndSendsTheCapacityMode) {
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  const TDemoObjects demo = Objects();
  // The global view is showing, so this drop sends the request right away and Apply is not needed.
  DropOn(applet, {{SiteKey, OleVariant(demo.storageSite)}});
  ASSERT_TRUE(Wait(applet));
  EXPECT_EQ(applet->DataModule->CapacityRscService->GetArgument(5)->Get_Value().ToInteger(), 2) << "finite at first";
  // The finite case comes second on purpose: it puts the mode back to 2, the value that the Cancel
  // part below expects to find unchanged.
  const struct {
    const char* name;
    bool infinite;
    int32_t sent;
  } cases[] = {{"infinite", true, 1}, {"finite", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList pages;
    QString caption;
    bool greyed = false, enabledAfter = false;
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* dialog = dynamic_cast<TOVCapacityUtilizationOptionForm*>(shown.Window);
      if (!dialog) return mrCancel;
      caption = dialog->Caption();
      for (int i = 0; i < dialog->PageControl->PageCount(); ++i) pages << dialog->PageControl->Pages(i)->Caption();
      greyed = dialog->AskCheckBox->Checked() && !dialog->RemoveAllRadioButton->isEnabled() &&
               !dialog->RemoveConflictsRadioButton->isEnabled();
      // Unticking the question must enable both remove choices at once, while the dialog is still
      // open. The box is ticked again before OK, so the next round starts greyed and the option is
      // still on at the end.
      dialog->AskCheckBox->SetChecked(false);
      enabledAfter = dialog->RemoveAllRadioButton->isEnabled() && dialog->RemoveConflictsRadioButton->isEnabled();
      dialog->AskCheckBox->SetChecked(true);
      (c.infinite ? dialog->InfiniteCapacityRadioButton : dialog->FiniteCapacityRadioButton)->SetChecked(true);
      dialog->OVModalButtonBarModalButtonClick(dialog->OVModalButtonBar, ovmbOk);
      return mrNone;
    });
    applet->ShowOptions();
    // Wait returns at once if no service is running, so work that was posted when the dialog
    // closed is delivered first; otherwise the old argument could be read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(caption, QStringLiteral("Storage and Transportation Utilization Options"));
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Horizon"), QStringLiteral("Other")}));
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(applet->CapacityMode, c.sent);
    ASSERT_TRUE(Wait(applet));
    EXPECT_EQ(applet->DataModule->CapacityRscService->GetArgument(5)->Get_Value().ToInteger(), c.sent);
  }
  // Cancel changes nothing.
  {
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* dialog = dynamic_cast<TOVCapacityUtilizationOptionForm*>(shown.Window);
      if (!dialog) return mrCancel;
      dialog->InfiniteCapacityRadioButton->SetChecked(true);
      dialog->AskCheckBox->SetChecked(false);
      dialog->OVModalButtonBarModalButtonClick(dialog->OVModalButtonBar, ovmbCancel);
      return mrNone;
    });
    applet->ShowOptions();
  }
  EXPECT_EQ(applet->CapacityMode, 2);
  EXPECT_EQ(applet->Options->CapacityMode, 2);
  EXPECT_TRUE(applet->Options->AlwaysAsk);
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, EmptyRefreshesPublishTheHorizonAndLeaveOnlyOtherViewsForTheGlobalOne) {
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  const TDemoObjects demo = Objects();
  DropOn(applet, {{SiteKey, OleVariant(demo.storageSite)}});
  ASSERT_TRUE(Wait(applet));
  // Makes sure there is data to lose; without it the later check for an empty dataset would prove
  // nothing.
  ASSERT_FALSE(applet->DataModule->ResourceDataset->IsEmpty());
  // The chart views end a day before the horizon.
  for (TOVChartView* view : {applet->GlobalChartView, applet->DetailedRcsChartView, applet->DetailedCapChartView}) {
    EXPECT_DOUBLE_EQ(view->HorizonStartDate(), applet->StartDate);
    // EndDate is the day after the last one shown: with a horizon from day 0 to day 14, the charts
    // run from day 0 to day 13.
    EXPECT_DOUBLE_EQ(view->HorizonEndDate(), applet->EndDate - 1);
  }
  // The list's Remove All and Apply: emptied, the horizon published, the list still shown.
  applet->SetView(0);
  applet->ListClearAllClick();
  EXPECT_TRUE(applet->ApplyButton->Enabled());
  applet->ApplyButton->Click();
  EXPECT_EQ(applet->View, 0);
  EXPECT_TRUE(applet->DataModule->ResourceDataset->IsEmpty());
  // The context comes back as "Key=Value" texts. Even with nothing requested the horizon is still
  // published, and the two resource keys are published as Null, so that listeners learn that no
  // resource is selected any more.
  const QStringList published = Context(applet);
  EXPECT_TRUE(published.contains(QStringLiteral("StartDate=") + OleVariant::FromDate(applet->StartDate).ToString()))
      << published.join(u',').toStdString();
  EXPECT_TRUE(published.contains(QStringLiteral("BOStorageResource.Id=Null")));
  EXPECT_TRUE(published.contains(QStringLiteral("BOTransportResource.Id=Null")));
  // Elsewhere an empty refresh goes back to the global view.
  applet->SetView(2);
  // The request is empty since Remove All, so this refresh has nothing to show in detail and view
  // 2 gives way to view 1. View 0, checked above, is the exception and stays.
  applet->Refresh();
  EXPECT_EQ(applet->View, 1);
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, AMastersHorizonNeedsOneDateOfEachAndViewTwoTakesOnlyResourceKeys) {
  TCapacity* applet = OpenCapacity(false);
  ASSERT_TRUE(applet);
  const TDemoObjects demo = Objects();
  const TDateTime start = applet->StartDate;
  applet->SetView(0);
  // Two start dates: the horizon stays.
  applet->Notified(Master({{QStringLiteral("StartDate"), OleVariant::FromDate(start + 3)},
                           {QStringLiteral("StartDate"), OleVariant::FromDate(start + 4)},
                           {QStringLiteral("EndDate"), OleVariant::FromDate(start + 10)},
                           {SiteKey, OleVariant(demo.site)}})
                       .get(),
                   true);
  EXPECT_DOUBLE_EQ(applet->StartDate, start);
  EXPECT_EQ(Listed(applet), QStringList{QStringLiteral("Site:%1").arg(demo.site)});
  // One of each: absolute dates.
  applet->Notified(Master({{QStringLiteral("StartDate"), OleVariant::FromDate(start + 3)},
                           {QStringLiteral("EndDate"), OleVariant::FromDate(start + 10)},
                           {SiteKey, OleVariant(demo.storageSite)}})
                       .get(),
                   true);
  EXPECT_EQ(applet->HorizonOptions->Get_Mode(), 0);
  EXPECT_DOUBLE_EQ(applet->StartDate, start + 3);
  EXPECT_DOUBLE_EQ(applet->EndDate, start + 10);
  EXPECT_DOUBLE_EQ(applet->GlobalChartView->HorizonEndDate(), start + 9);
  // In view 2 a master's site and warehouse keys are not read.
  applet->ClearRequest();
  applet->SetView(2);
  // All three keys arrive together, yet only the storage resource reaches the list; view 2 shows
  // one resource, so keys that stand for many are passed over there.
  applet->Notified(Master({{SiteKey, OleVariant(demo.site)},
                           {WarehouseKey, OleVariant(demo.fromWarehouse)},
                           {StorageKey, OleVariant(demo.storage)}})
                       .get(),
                   true);
  ASSERT_TRUE(Wait(applet));
  EXPECT_EQ(Listed(applet), QStringList{QStringLiteral("Storage:%1").arg(demo.storage)});
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, TheToolbarHasThirteenButtonsAndFollowsViewGroupAndType) {
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  TOVAppletToolbar* toolbar = view->FindAppletToolbar(applet->ContainedInterface().get());
  ASSERT_TRUE(toolbar);
  const struct {
    // Cookie is the handle the applet keeps for a button, and position is compared with the
    // button's Tag. Several buttons share a position, and the two type buttons have 10000.
    int32_t cookie;
    const char* hint;
    int position;
  } buttons[] = {
      {applet->SelectorButton, "Show Resource Selector", 3},
      {applet->LegendButton, "Show Legend", 3},
      {applet->IndicatorButton, "Show Indicator", 3},
      {applet->SeriesDataButton, "Show a detailed grid of each series data.", 3},
      {applet->RequestButton, "Request Info", 4},
      {applet->GlobalButton, "Global Utilization", 4},
      {applet->DetailedRscButton, "Detailed Resource Utilization", 4},
      {applet->DetailedCapButton, "Detailed Category Utilization", 4},
      {applet->GroupButton, "Group By", 5},
      {applet->GroupMenuButton, "Group By", 5},
      {applet->OptionsButton, "Show Options", 6},
      {applet->StorageButton, "Storage", 10000},
      {applet->TransportButton, "Transport", 10000},
  };
  // The two "Group By" buttons share hint and position, so only their cookies tell them apart. A
  // set drops duplicates, so a size of 13 proves that each table row stands for a button of its
  // own.
  std::set<int32_t> cookies;
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.hint);
    auto* button = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(b.cookie));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Hint(), QLatin1String(b.hint));
    EXPECT_EQ(button->Tag(), b.position);
    cookies.insert(b.cookie);
  }
  EXPECT_EQ(cookies.size(), 13u);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->GlobalButton));
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->DetailedRscButton)) << "no series selected";
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->DetailedCapButton));
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->StorageButton));

  // The group button goes round; from "Year" to "Day".
  applet->SetGroupMode(ovgrOneYear);
  applet->ToolbarButtonClick(applet->GroupButton, false);
  EXPECT_EQ(applet->GroupMode, ovgrOneDay);
  EXPECT_EQ(applet->DataModule->CategoryDataDataset->GroupMode(), ovgrOneDay);
  // "Week" from the group menu: checked, with its bitmap.
  applet->ToolbarButtonClick(applet->GroupMenuItems[1], true);
  EXPECT_EQ(applet->GroupMode, ovgrOneWeek);
  EXPECT_EQ(applet->GlobalChartView->GroupMode(), ovgrOneWeek);
  // Item 1 is the week. Checking all four items shows that the old choice is released as well as
  // the new one pressed.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bool(applet->GetToolbarButtonDownState(applet->GroupMenuItems[i])), i == 1);
  auto* group = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->GroupButton));
  // The glyph is kept, changed by choosing day and compared again after going back to week. Two
  // null images would be equal, hence the separate check that it is not null.
  const QImage weekGlyph = group->Glyph();
  applet->ToolbarButtonClick(applet->GroupMenuItems[0], true);
  EXPECT_NE(group->Glyph(), weekGlyph) << "the day bitmap";
  applet->ToolbarButtonClick(applet->GroupMenuItems[1], true);
  EXPECT_EQ(group->Glyph(), weekGlyph);
  EXPECT_FALSE(weekGlyph.isNull());
  // The popup handler sets the check marks, so it has to run before they are read; changing the
  // group alone does not have to update them.
  applet->ChartPopupMenuPopup();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(applet->GroupItems[i]->Checked(), i == 1);

  // Titles and the type buttons follow the type.
  EXPECT_EQ(applet->GlobalChart->Title().Text, QStringList{QStringLiteral("Global Storage Utilization")});
  EXPECT_EQ(applet->DetailedRscChart->Title().Text, QStringList{QStringLiteral("Detailed Storage Utilization")});
  applet->ToolbarButtonClick(applet->TransportButton, true);
  EXPECT_EQ(applet->ResourceType, 1);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->TransportButton));
  EXPECT_EQ(applet->GlobalChart->Title().Text, QStringList{QStringLiteral("Global Transport Utilization")});
  EXPECT_EQ(applet->DetailedRscChart->Title().Text, QStringList{QStringLiteral("Detailed Transport Utilization")});
  // The request button shows the list.
  applet->ToolbarButtonClick(applet->RequestButton, true);
  EXPECT_EQ(applet->View, 0);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->RequestButton));
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, DetailedViewsShowIndicatorsCaptionsAndInfiniteHints) {
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  const TDemoObjects demo = Objects();
  DropOn(applet, {{StorageKey, OleVariant(demo.storage)}});
  ASSERT_TRUE(Wait(applet));
  TChartSeries* resource = applet->GlobalChartView->GetSeriesById(demo.storage);
  ASSERT_TRUE(resource);
  applet->GlobalChart->AddSelection(resource);
  // The selection was made in code, so the test calls the change handler itself; that is what sets
  // SelectedResourceId and enables the detailed view's button.
  applet->ChartAfterSelectionChange(applet->GlobalChart);
  EXPECT_EQ(applet->SelectedResourceId, demo.storage);
  EXPECT_TRUE(applet->GetToolbarButtonEnabledState(applet->DetailedRscButton));
  applet->ToolbarButtonClick(applet->DetailedRscButton, true);
  ASSERT_EQ(applet->View, 2);
  // Visibility is asked relative to the parent panel, so the answer does not depend on whether the
  // windows above it are on screen.
  EXPECT_TRUE(applet->MetricPanel->isVisibleTo(applet->RightAppletTool));
  const QString storageCode = applet->DataModule->GetObjectCode(demo.storage, QStringLiteral("BOCapacityResource.Id"));
  EXPECT_TRUE(Caption(applet).endsWith(QStringLiteral(": Storage : ") + storageCode)) << Caption(applet).toStdString();

  // PALLET is the demo's unit with an infinite category; nothing is over its total capacity.
  const int32_t pallet = [&] {
    TDataSet& uoms = *applet->DataModule->CapacityUOMDataset;
    for (uoms.First(); !uoms.Eof(); uoms.Next())
      if (uoms.FieldByName(QStringLiteral("code"))->AsString() == QLatin1String("PALLET"))
        return uoms.FieldByName(QStringLiteral("id"))->AsInteger();
    return -1;
  }();
  ASSERT_NE(pallet, -1);
  TChartSeries* unit = applet->DetailedRcsChartView->GetSeriesById(pallet);
  ASSERT_TRUE(unit);
  // The old selection is cleared first, so that the pallets are the only selected series and the
  // figures below are theirs alone.
  applet->DetailedRscChart->ClearSelection(false);
  applet->DetailedRscChart->AddSelection(unit);
  applet->ChartAfterSelectionChange(applet->DetailedRscChart);
  // The view has to calculate before the panel is updated, since the panel shows the calculated
  // figures. With nothing over capacity there is no largest overload, hence "N/A" next to a count
  // of 0; a period count other than 0 shows that rows were really examined.
  applet->DetailedRcsChartView->CalcMetrics();
  applet->UpdateMetricsPanel();
  EXPECT_EQ(applet->MaxOverloadEdit->Text(), QStringLiteral("N/A"));
  EXPECT_EQ(applet->OverCapacityEdit->Text(), QStringLiteral("0"));
  EXPECT_NE(applet->PeriodsEdit->Text(), QStringLiteral("0"));
  applet->ToolbarButtonClick(applet->DetailedCapButton, true);
  ASSERT_EQ(applet->View, 3);
  EXPECT_TRUE(Caption(applet).endsWith(QStringLiteral(": Storage : %1 Capacity UOM : PALLET").arg(storageCode)))
      << Caption(applet).toStdString();
  EXPECT_FALSE(applet->DataModule->CategoryDataDataset->IsEmpty());
  // A point of the overflow category's line is infinite.
  bool hinted = false;
  // Searches the lines for a first infinite point and asks the hint handler about it directly.
  // Bars are skipped, as are series without the interface that tells whether a point is infinite.
  // The flag hinted ends the outer loop and, checked afterwards, proves that such a point was
  // found at all.
  for (int s = 0; s < applet->DetailedCapChart->SeriesCount() && !hinted; ++s) {
    TChartSeries* series = applet->DetailedCapChart->Series(s);
    ComPtr<IOVChartSeries> intf;
    if (!IsOrvaneSeries(series, intf) || dynamic_cast<TBarSeries*>(series)) continue;
    for (int i = 0; i < series->Count(); ++i)
      if (intf->GetIsInfinite(i)) {
        QStringList lines;
        applet->DetailedCapChartGetHint(cpSeries, series, i, lines);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1], QStringLiteral("Capacity Available: Infinite"));
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Day: ")));
        hinted = true;
        break;
      }
  }
  EXPECT_TRUE(hinted);
  const QStringList published = Context(applet);
  EXPECT_TRUE(published.contains(QStringLiteral("BOCapacityUOM.Id=%1").arg(pallet))) << published.join(u',').toStdString();
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, AWeekBeforeTheBucketSeriesIsOverCapacityAndTheWeeksOfTheSeriesAreInfinite) {
  // S01-W1-STORE's capacity is set on the demo's weekly buckets from its
  // first Monday on; its pallets have an unlimited category. From the
  // Sunday two weeks before: the first week has no capacity but the stock
  // on hand (over its capacity by all of its use), the second (its Sunday
  // aside) is infinite and over nothing: one of two periods over capacity.
  TCapacity* applet = OpenCapacity();
  ASSERT_TRUE(applet);
  // TDateTime counts days and has 1 January 1970 as day 25569, so the demo's start in Unix seconds
  // is divided by 86400 and added; trunc drops the time of day.
  const TDateTime first = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
  // Takes the start of the week that holds the day a week before the demo's start. If that start
  // is a Monday M, then M - 7 is a Monday too and its week begins on Sunday M - 8. The horizon
  // runs to M + 6, which is exactly two whole weeks, one before the buckets and one with them.
  const TDateTime week = GetGroupDate(ovgrOneWeek, first - 7);
  applet->HorizonOptions->Set_AbsoluteStart(week);
  applet->HorizonOptions->Set_AbsoluteEnd(week + 14);
  applet->TakeHorizon();
  const int32_t store = [&] {
    TOVTable storages(nullptr);
    storages.SetTransaction(Reading());
    storages.SetTableName(QStringLiteral("BOStorageResource"));
    storages.AddFieldByName(QStringLiteral("code"));
    storages.Open();
    return storages.Locate(QStringLiteral("code"), OleVariant(QStringLiteral("S01-W1-STORE")), {}) ? storages.GetRecordID()
                                                                                                 : -1;
  }();
  ASSERT_NE(store, -1);
  // Dropped after the horizon was changed, so that the request covers the new two weeks and not
  // the one set by OpenCapacity.
  ASSERT_TRUE(DropOn(applet, {{StorageKey, OleVariant(store)}}));
  ASSERT_TRUE(Wait(applet));
  applet->SetGroupMode(ovgrOneWeek);
  TChartSeries* resource = applet->GlobalChartView->GetSeriesById(store);
  ASSERT_TRUE(resource);
  applet->GlobalChart->AddSelection(resource);
  applet->ChartAfterSelectionChange(applet->GlobalChart);
  applet->ToolbarButtonClick(applet->DetailedRscButton, true);
  ASSERT_EQ(applet->View, 2);
  TDataSet& uoms = *applet->DataModule->CapacityUOMDataset;
  int32_t pallet = -1;
  for (uoms.First(); !uoms.Eof(); uoms.Next())
    if (uoms.FieldByName(QStringLiteral("code"))->AsString() == QLatin1String("PALLET"))
      pallet = uoms.FieldByName(QStringLiteral("id"))->AsInteger();
  TChartSeries* unit = applet->DetailedRcsChartView->GetSeriesById(pallet);
  ASSERT_TRUE(unit);
  applet->DetailedRscChart->ClearSelection(false);
  applet->DetailedRscChart->AddSelection(unit);
  applet->ChartAfterSelectionChange(applet->DetailedRscChart);

  // The pallets' weeks.
  TDataSet& days = *applet->DataModule->CapacityUOMDataDataset;
  // Collects one capacity text for each of the pallets' weeks; the display text is read because
  // "Infinite" is not a number. The use is kept from the first row only, with -1 meaning that none
  // has been seen yet.
  QStringList capacity;
  double firstWeekUse = -1;
  for (days.First(); !days.Eof(); days.Next()) {
    if (days.FieldByName(QStringLiteral("id"))->AsInteger() != pallet) continue;
    capacity << days.FieldByName(QStringLiteral("totalCapacityAvailable"))->DisplayText();
    if (firstWeekUse < 0) firstWeekUse = days.FieldByName(QStringLiteral("capacityUsed"))->AsFloat();
  }
  EXPECT_EQ(capacity, (QStringList{QStringLiteral("0.00"), QStringLiteral("Infinite")}));
  // The stock has to be more than 0, or the first week would not be over its capacity of 0 and the
  // figures below would have no overload to show.
  EXPECT_GT(firstWeekUse, 0);
  applet->DetailedRcsChartView->CalcMetrics();
  applet->UpdateMetricsPanel();
  EXPECT_EQ(applet->PeriodsEdit->Text(), QStringLiteral("2"));
  EXPECT_EQ(applet->OverCapacityEdit->Text(), QStringLiteral("1"));
  // The largest overload is use minus capacity, and with a capacity of 0 it equals the whole use
  // of the first week. One of two periods over capacity gives the 50 percent expected below.
  EXPECT_EQ(applet->MaxOverloadEdit->Text(), ::FloatToString(firstWeekUse, 1, true));
  EXPECT_EQ(applet->OverCapacityPctEdit->Text(), ::PercentageToString(50, 1, false));
  CloseCapacity(applet);
}

TEST_F(CapacityUtilizationFormTest, ALinkedAppletOffersNoRemoveAllRequestInfoOrTypeChoice) {
  TCapacity* applet = OpenCapacity(false);
  ASSERT_TRUE(applet);
  // The object type passed here links the applet and also picks its type: a transport resource
  // sets ResourceType to 1. From then on the master decides what is shown, so the controls for
  // choosing it are hidden while the views stay available.
  applet->DrillDownContextSetting(nullptr, 0, QStringLiteral("BOTransportResource"));
  EXPECT_TRUE(applet->Linked);
  EXPECT_EQ(applet->ResourceType, 1);
  for (int32_t cookie : {applet->SelectorButton, applet->RequestButton, applet->StorageButton, applet->TransportButton})
    EXPECT_FALSE(applet->GetToolbarButtonVisibleState(cookie));
  EXPECT_TRUE(applet->GetToolbarButtonVisibleState(applet->GlobalButton));
  // Menu items get their visibility when the menu opens, so the handler is called before each
  // check, here and again after unlinking.
  applet->ChartPopupMenuPopup();
  EXPECT_FALSE(applet->ViewItems[0]->Visible());
  EXPECT_FALSE(applet->TypeMenu->Visible());
  EXPECT_FALSE(applet->GlobalChart->EnabledMenu().RemoveAll);
  // The master's connection closing unlinks it.
  applet->MasterConnectionClosing(nullptr);
  EXPECT_FALSE(applet->Linked);
  EXPECT_TRUE(applet->GetToolbarButtonVisibleState(applet->RequestButton));
  applet->ChartPopupMenuPopup();
  EXPECT_TRUE(applet->ViewItems[0]->Visible());
  EXPECT_TRUE(applet->GlobalChart->EnabledMenu().RemoveAll);
  CloseCapacity(applet);
}
