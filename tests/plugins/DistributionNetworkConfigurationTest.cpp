// The Distribution Networks Configuration page in the System Administration
// dialog over the small demo: the maps, the nodes at their stored positions,
// a dragged node stored for the map, the picture dialog behind its hook, the
// post before the dialog commits, the read-only look; and the map chooser.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QFileDialog>

#include "data/OVAPI_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "netgraph/OVNetGraph_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "orvane/demo/DemoMaps.h"
#include "platform/vcl/Resources.h"
#include "plugins/multisite/OVDistributionNetworkConfigurationForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "tests/plugins/AdministrationFixture.h"

namespace {

using TPage = TOVDistributionNetworkConfigurationForm;
using TPositions = std::map<int32_t, std::pair<int32_t, int32_t>>;

// Each test registers this one page in SetUp, opens the dialog through Open, drives the page
// through its public members and compares what it shows with rows read by Stored or StoredMaps.
// Those two readers use a fresh transaction under the session's root instead of the page's own
// tables, so an expectation never comes from the object under test.
class DistributionNetworkConfigurationTest : public AdministrationFixture {
 protected:
  void SetUp() override {
    AdministrationFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this return the
    // lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    services->Texts.insert(ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS)));
    LogOn(orvane::demo::kAdministrator);
    // The page has to be registered before Open, which builds the dialog and then takes the page
    // at index 0.
    AddPage(DistributionNetworksConfigurationVerbGUID, QStringLiteral("Distribution Networks Configuration"),
            TOVContainedFormClass::Of<TPage>());
  }
  TPage* Open() {
    OpenDialog();
    dialog->resize(900, 640);
    // Lets events queued by opening and resizing run before a test looks at the page.
    QCoreApplication::processEvents();
    return Page<TPage>(0);
  }
  // Stored positions of the map in a session of its own: geo location -> (x, y).
  TPositions Stored(const QString& map) {
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    TOVTable table(nullptr);
    table.SetTransaction(reading.get());
    table.SetTableName(QStringLiteral("BOCoordinateSet"));
    for (const char* f : {"x", "y", "geoLocationP", "mapBackgroundP.code"}) table.AddFieldByName(QString::fromLatin1(f));
    table.Open();
    TPositions found;
    // The whole table is walked and the map is matched on the code reached through the reference.
    // The result is keyed by geo location, so if a map held two rows for one location, the later
    // row would win.
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("mapBackgroundP.code"))->AsString() == map)
        found[table.FieldByName(QStringLiteral("geoLocationP"))->AsInteger()] = {
            table.FieldByName(QStringLiteral("x"))->AsInteger(), table.FieldByName(QStringLiteral("y"))->AsInteger()};
    return found;
  }
  // The stored maps' codes and paths, in a session of its own.
  QStringList StoredMaps() {
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    TOVTable table(nullptr);
    table.SetTransaction(reading.get());
    table.SetTableName(QStringLiteral("BOMapBackground"));
    for (const char* f : {"code", "path"}) table.AddFieldByName(QString::fromLatin1(f));
    table.Open();
    QStringList maps;
    // Each entry joins both fields, so a map with code europe.bmp and path kept.bmp is listed as
    // "europe.bmp=kept.bmp".
    for (table.First(); !table.Eof(); table.Next())
      maps << table.FieldByName(QStringLiteral("code"))->AsString() + u'=' +
                  table.FieldByName(QStringLiteral("path"))->AsString();
    return maps;
  }
  static std::vector<TOVShapeNode*> Nodes(TPage* page) {
    std::vector<TOVShapeNode*> nodes;
    TOVLayer* layer = page->OVNetGraph->LayerList().GetDisplayLayerByName(QStringLiteral("SitesLayer"));
    // A missing layer gives an empty vector rather than a crash, and elements that are not shape
    // nodes are left out.
    for (int i = 0; layer && i < layer->GetElementCount(); ++i)
      if (auto* node = dynamic_cast<TOVShapeNode*>(layer->GetElement(i))) nodes.push_back(node);
    return nodes;
  }
  // The conversion cuts the fraction off: a node at 321.6 reads as 321 here, although the page
  // stores 322. Compare only nodes that stand on whole coordinates.
  static std::pair<int32_t, int32_t> At(const TOVNodeElement* node) {
    return {int32_t(node->Position().X), int32_t(node->Position().Y)};
  }
  void SelectMap(TPage* page, const char* code) {
    TOVTable& maps = *page->GetNetworkDataModule()->MapBackgroundTable;
    // Locating moves the module's own current row, and the events pumped afterwards let the page
    // follow it. A failed assertion leaves only this helper, so the calling test carries on.
    ASSERT_TRUE(maps.Locate(QStringLiteral("code"), QString::fromLatin1(code), {}));
    QCoreApplication::processEvents();
  }
};

TEST_F(DistributionNetworkConfigurationTest, TheFirstMapShowsEveryNodeAtItsStoredPosition) {
  TPage* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(dialog->PageControl->Pages(0)->Caption(), QStringLiteral("Distribution Networks Configuration"));
  TOVDistributionNetWorkAnalysisDatamodule* module = page->GetNetworkDataModule();
  EXPECT_EQ(module->MapBackgroundCode, QStringLiteral("EUROPE"));
  EXPECT_TRUE(page->SitesLayer->Visible());
  const TPositions stored = Stored(QStringLiteral("EUROPE"));
  const std::vector<TOVShapeNode*> nodes = Nodes(page);
  // Before anything is expanded there is one node for each site, so every node's data must cast to
  // a site in the loop below.
  ASSERT_EQ(int(nodes.size()), module->Sites.Count());
  for (TOVShapeNode* node : nodes) {
    auto* site = dynamic_cast<TOVDNASite*>(node->Data());
    ASSERT_TRUE(site);
    EXPECT_EQ(node->Caption, site->Name);
    EXPECT_EQ(static_cast<TOVShapeNodeDisplayFeature*>(node->DisplayFeature())->Shape(), ovstCircle);
    // Fatal on purpose, because at() on the next line would throw for a site that has no stored
    // position.
    ASSERT_TRUE(stored.count(site->ID)) << site->Name.toStdString();
    EXPECT_EQ(At(node), stored.at(site->ID));
  }

  // A site opened up: squares, a warehouse never placed at its site's position.
  TOVDNASite* site = module->Sites[0];
  // Expanding swaps the site's circle for squares, one per warehouse. The other sites keep their
  // nodes, which is why the loop below picks out warehouses by cast.
  module->ExpandSite(page->OVNetGraph, site, nullptr);
  bool unmoved = false;
  for (TOVShapeNode* node : Nodes(page))
    if (auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(node->Data())) {
      EXPECT_EQ(static_cast<TOVShapeNodeDisplayFeature*>(node->DisplayFeature())->Shape(), ovstSquare);
      const bool own = stored.count(warehouse->ID) > 0;
      unmoved = unmoved || !own;
      // A warehouse with a stored position of its own stands there; otherwise it takes the
      // position of the site it belongs to.
      EXPECT_EQ(At(node), own ? stored.at(warehouse->ID) : stored.at(site->ID)) << warehouse->UniqueCode.toStdString();
    }
  // Keeps the fallback honest: if every warehouse had its own position, the loop would pass
  // without ever trying the site's.
  EXPECT_TRUE(unmoved);
}

TEST_F(DistributionNetworkConfigurationTest, AMapWithoutAPositionShowsTheSiteAtZeroAndTheCurrentRowReloadsNothing) {
  TPage* page = Open();
  ASSERT_TRUE(page);
  SelectMap(page, "REGIONS");
  TOVDistributionNetWorkAnalysisDatamodule* module = page->GetNetworkDataModule();
  EXPECT_EQ(module->MapBackgroundCode, QStringLiteral("REGIONS"));
  const TPositions stored = Stored(QStringLiteral("REGIONS"));
  int atZero = 0;
  for (TOVShapeNode* node : Nodes(page)) {
    auto* site = static_cast<TOVDNASite*>(node->Data());
    // A site with no row for this map is expected at (0, 0) instead of at the position it had on
    // the map shown before.
    const auto expected = stored.count(site->ID) ? stored.at(site->ID) : std::pair{0, 0};
    EXPECT_EQ(At(node), expected);
    atZero += expected == std::pair{0, 0};
  }
  // Exactly one site lands at zero, so the case without a stored position really occurs in the
  // demo data.
  EXPECT_EQ(atZero, 1);

  // The row already current: nothing is reloaded, so a node put elsewhere stays.
  TOVShapeNode* node = Nodes(page).front();
  node->SetPosition(TOVPoint{5, 7});
  // The handler is called by hand while the row has not changed. A reload would put the node back
  // at its stored position, so (5, 7) surviving shows that none took place.
  page->SRCMapBackgroundDataChange(nullptr);
  EXPECT_EQ(At(node), (std::pair{5, 7}));
}

TEST_F(DistributionNetworkConfigurationTest, ADraggedNodeIsStoredForTheMapOnceTheDialogCommits) {
  TPage* page = Open();
  ASSERT_TRUE(page);
  TOVShapeNode* node = Nodes(page).front();
  auto* site = static_cast<TOVDNASite*>(node->Data());
  // The ID is copied while the site is alive; after CloseDialog only this copy is used, not the
  // node or the site.
  const int32_t id = site->ID;
  const size_t before = Stored(QStringLiteral("EUROPE")).size();
  node->SetPosition(TOVPoint{321.6, 123.2});
  // Moving the node does not by itself tell the page that a drag ended, so the handler is called
  // directly. It rounds to the nearest whole number: 321.6 becomes 322 and 123.2 becomes 123.
  page->OVNetGraphEndMoveElement(node);
  EXPECT_EQ(site->X, 322);
  EXPECT_EQ(site->Y, 123);
  dialog->ButtonClick(ovmbOk);
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  CloseDialog();
  const TPositions after = Stored(QStringLiteral("EUROPE"));
  // The positions are keyed by geo location, so equal sizes mean that the map gained no location
  // and lost none.
  EXPECT_EQ(after.size(), before);
  ASSERT_TRUE(after.count(id));
  EXPECT_EQ(after.at(id), (std::pair{322, 123}));
}

TEST_F(DistributionNetworkConfigurationTest, ReadOnlyNeitherLoadsBitmapsNorMovesNodes) {
  // The right is lowered before Open, so that the page comes up read-only from the start.
  browser->Rights[AdministrationVerbGUID] = AccessRightReadOnly;
  TPage* page = Open();
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->LoadBitmapButton->isEnabled());
  EXPECT_TRUE(page->OVNetGraph->ReadOnly());
}

TEST_F(DistributionNetworkConfigurationTest, ANewMapTakesThePicturesNameAndIsPostedBeforeTheDialogCommits) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = QDir(folder.path()).filePath(QStringLiteral("europe.bmp"));
  {
    // The inner block closes the file, so its bytes are on disk before the page tries to read the
    // picture.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(orvane::demo::MapPicture(1));
  }
  QStringList opened;
  OnForm = nullptr;
  // Stands in for the user at every modal dialog. For a file dialog it notes the folder it opened
  // in and picks the prepared file; anything else is simply answered with OK.
  TModalDialogHookScope files([&](const TModalDialog& shown) {
    auto* chooser = qobject_cast<QFileDialog*>(shown.Window);
    if (!chooser) return int(mrOk);
    opened << chooser->directory().absolutePath();
    chooser->selectFile(file);
    return int(mrOk);
  });
  TPage* page = Open();
  ASSERT_TRUE(page);
  TOVTable& maps = *page->GetNetworkDataModule()->MapBackgroundTable;
  page->InsertButton->Click();
  EXPECT_EQ(maps.State(), dsInsert);
  // A freshly inserted map has no picture yet, so the sites stay hidden until one is loaded.
  EXPECT_FALSE(page->SitesLayer->Visible());
  page->LoadBitmapButtonClick();
  // Code and path both take the bare file name, while the folder is kept apart in BitmapFolder for
  // the next pick.
  EXPECT_EQ(maps.FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("europe.bmp"));
  EXPECT_EQ(maps.FieldByName(QStringLiteral("path"))->AsString(), QStringLiteral("europe.bmp"));
  EXPECT_TRUE(page->SitesLayer->Visible());
  EXPECT_EQ(page->BitmapFolder, QFileInfo(file).absolutePath());
  // Showing the picture posted the row; a second pick opens in the folder of the first.
  maps.Edit();
  // Putting the row into edit state is enough to mark it as pending, before any field has changed.
  EXPECT_TRUE(page->MapBackgroundPending);
  page->LoadBitmapButtonClick();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1], QFileInfo(file).absolutePath());

  maps.Edit();
  maps.FieldByName(QStringLiteral("path"))->SetAsString(QStringLiteral("kept.bmp"));
  EXPECT_TRUE(page->MapBackgroundPending);
  // The broadcast is sent by hand ahead of the OK button, so that the post can be seen on its own:
  // the row goes back to browse state and nothing is pending any more.
  page->ReceiveBroadcast(BeforeAdministrationCommitChannel, nullptr, OleVariant());
  EXPECT_FALSE(page->MapBackgroundPending);
  EXPECT_EQ(maps.State(), dsBrowse);
  dialog->ButtonClick(ovmbOk);
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  CloseDialog();
  // The code still comes from the picture loaded first, while the path is the one typed in
  // afterwards and posted by the broadcast.
  EXPECT_TRUE(StoredMaps().contains(QStringLiteral("europe.bmp=kept.bmp"))) << StoredMaps().join(u' ').toStdString();
}

TEST_F(DistributionNetworkConfigurationTest, AnUnreadablePictureIsReportedAndChangesNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = QDir(folder.path()).filePath(QStringLiteral("broken.bmp"));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("BM not a picture");
  }
  QStringList shown;
  // The same hook serves both dialogs: the file dialog gets the broken file, and the text of any
  // other dialog is collected for comparison. Inside the lambda, dialog means the parameter and
  // hides the fixture's member of that name.
  TModalDialogHookScope files([&](const TModalDialog& dialog) {
    if (auto* chooser = qobject_cast<QFileDialog*>(dialog.Window)) {
      chooser->selectFile(file);
      return int(mrOk);
    }
    shown << dialog.Text;
    return int(mrOk);
  });
  TPage* page = Open();
  ASSERT_TRUE(page);
  TOVTable& maps = *page->GetNetworkDataModule()->MapBackgroundTable;
  const QString code = maps.FieldByName(QStringLiteral("code"))->AsString();
  page->LoadBitmapButtonClick();
  EXPECT_EQ(shown, QStringList({QStringLiteral("The picture \"broken.bmp\" cannot be read.")}));
  // The row must not be left in edit state, or a later commit could post a half-made change.
  EXPECT_EQ(maps.State(), dsBrowse);
  EXPECT_EQ(maps.FieldByName(QStringLiteral("code"))->AsString(), code);
  EXPECT_TRUE(page->SitesLayer->Visible());
}

TEST_F(DistributionNetworkConfigurationTest, TheMapChooserStartsOnTheMapGivenAndAnswersTheChosenCode) {
  TPage* page = Open();
  ASSERT_TRUE(page);
  TOVDistributionNetWorkAnalysisDatamodule* module = page->GetNetworkDataModule();
  int32_t regions = COVAPIInvalidRecordID;
  ASSERT_TRUE(module->MapBackgroundTable->Locate(QStringLiteral("code"), QStringLiteral("REGIONS"), {}));
  regions = module->MapBackgroundTable->GetRecordID();
  // The first case passes no map while the module's own table stands on REGIONS, so the answer
  // EUROPE shows that the chooser does not just take over that row. The last two differ only in
  // how the dialog is closed: by setting its result or by a double click in the grid.
  const struct {
    int32_t located;
    bool doubleClick;
    const char* code;
  } cases[] = {{COVAPIInvalidRecordID, false, "EUROPE"}, {regions, false, "REGIONS"}, {regions, true, "REGIONS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto* chooser = TOVForm::Create<TOVMapBackgroundDialog>(TOVContainedFormArgs{
        QStringLiteral("Maps"), QueryTo<IOVContainerForm>(page->FormControler()->GetUnknown()), {}, 0, {}});
    chooser->CreatorDataModule = module;
    chooser->LocateMapBackground(c.located);
    QString answered;
    int result = mrNone;
    bool previewed = false;
    // Runs while the chooser is shown and is what ends it. It captures this pass's locals by
    // reference, so it is set anew for each case and is meant to run only inside ShowModal below.
    OnForm = [&](QWidget*) {
      previewed = !chooser->Preview->Picture().isNull() && chooser->Preview->Stretch();
      if (c.doubleClick)
        chooser->MapBackgroundGrid->DblClick();
      else
        chooser->SetModalResult(mrOk);
      result = chooser->ModalResult();
      answered = chooser->GetSelectedMapCode();
      return result;
    };
    EXPECT_EQ(chooser->ShowModal(), mrOk);
    EXPECT_TRUE(previewed) << "the map shown from the start";
    EXPECT_EQ(answered, QLatin1String(c.code));
    // The answer must still be there after ShowModal has returned, when a caller would ask for it,
    // and so before Close.
    EXPECT_EQ(chooser->GetSelectedMapCode(), QLatin1String(c.code));
    chooser->ContainedInterface()->Close();
    // Deferred deletes are flushed explicitly, so a chooser waiting to be deleted is gone before
    // the next case creates its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
