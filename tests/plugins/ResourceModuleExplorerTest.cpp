// The Resource Module Explorer: module kinds, bitmap strips, the pages of a
// module's resources, the module handle it follows from a Plug-in Explorer
// and the page and bitmap view it keeps between openings.

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVPlugInExplorerForm_FRM.h"
#include "plugins/debug/OVResourceModuleExplorerForm_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// Finds the plug-in's module by name among the loaded ones, without asking the plug-in itself. The
// result is 0 when no name matches, so a caller checks it before use.
HMODULE DebugModule() {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == u"OVDebugPlugIn") return module;
  return 0;
}

// Every test of this fixture starts with an open document and a resource manager list of two
// modules, the debug plug-in's resource module and the program. A test may replace that list later
// to see how the explorer treats a module that is no longer in it.
class ResourceModuleExplorerTest : public DebugPlugInTest {
 protected:
  void SetUp() override {
    DebugPlugInTest::SetUp();
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
    debugResources = Intf()->FindPlugInByGUID(DebugPlugInGUID)->Get_ResourceModule();
    services->Modules = {debugResources, int32_t(MainInstance())};
  }
  void TearDown() override {
    // The document reference is released before the base class runs its own teardown.
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  // The form belongs to the applet, whose reference goes to the caller. The returned pointer must
  // not be used once that applet has been closed and released.
  TOVResourceModuleExplorerForm* OpenExplorer(ComPtr<IUnknown>& applet) {
    applet = Open(document.get(), ResourceModuleExplorerVerbGUID);
    return FormOf<TOVResourceModuleExplorerForm>(applet.get());
  }
  static void Activate(TOVResourceModuleExplorerForm* explorer, TTabSheet* page) {
    // The change handler is called directly after the page is set, so filling the page does not
    // depend on SetActivePage raising the event.
    explorer->ResourceModuleExtraDetailsPageControl->SetActivePage(page);
    explorer->ResourceModuleExtraDetailsPageControlChange();
  }
  ComPtr<IOVDocumentForm> document;
  int32_t debugResources = 0;
};

TEST_F(ResourceModuleExplorerTest, ModuleKindsAreProgramThenPlugInThenService) {
  const HMODULE debug = DebugModule();
  ASSERT_NE(debug, 0u);
  // The program is recognised first, even when its handle is also in the plug-in list. For another
  // module the list decides: the same debug module is a plug-in when listed and a service when
  // not.
  const struct {
    HMODULE module;
    std::vector<int32_t> plugIns;
    TOVModuleKind kind;
  } cases[] = {
      {MainInstance(), {}, mkProgram},
      {MainInstance(), {int32_t(MainInstance())}, mkProgram},
      {debug, {int32_t(debug)}, mkPlugIn},
      {debug, {}, mkService},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOVResourceModuleExplorerForm::ModuleKind(c.module, c.plugIns), c.kind) << ModuleName(c.module).toStdString();
}

TEST(ResourceModuleBitmaps, AStripCountsAsItsImages) {
  // A bitmap at least twice as wide as high is cut into squares of its height: 64 by 16 holds four
  // images, and 50 by 16 still has 16 by 16 cells with 2 pixels left over. At 20 by 16 or 16 by 32
  // the whole bitmap is one image.
  const struct {
    QSize bitmap, cell;
  } cases[] = {{{64, 16}, {16, 16}}, {{16, 16}, {16, 16}}, {{32, 16}, {16, 16}}, {{20, 16}, {20, 16}},
               {{16, 32}, {16, 32}}, {{50, 16}, {16, 16}}};
  for (const auto& c : cases) EXPECT_EQ(TOVResourceModuleExplorerForm::CellSize(c.bitmap), c.cell) << c.bitmap.width();
}

TEST_F(ResourceModuleExplorerTest, ItListsTheResourceManagersModulesAndShowsTheirResources) {
  ComPtr<IUnknown> applet;
  TOVResourceModuleExplorerForm* explorer = OpenExplorer(applet);
  ASSERT_TRUE(explorer);
  ASSERT_EQ(explorer->ResourceModulePicker->Items().Count(), 2);
  QStringList names = Texts(explorer->ResourceModulePicker);
  EXPECT_TRUE(names.contains(GetResourceModuleFileName(HMODULE(debugResources))));
  Activate(explorer, explorer->BitmapsTabSheet);
  // The position is looked up by file name, so the test does not depend on the order of the
  // picker.
  const int debugAt = names.indexOf(GetResourceModuleFileName(HMODULE(debugResources)));
  explorer->ResourceModulePicker->SetItemIndex(debugAt);
  Settle();
  EXPECT_EQ(explorer->FileNameEdit->text(), GetResourceModuleFileNameWithPath(HMODULE(debugResources)));
  const std::unique_ptr<TStringList> bitmaps = GetResourceModuleResourceNames(HMODULE(debugResources), RT_BITMAP);
  ASSERT_TRUE(bitmaps);
  EXPECT_EQ(explorer->BitmapsListView->ItemCount(), bitmaps->Count());
  EXPECT_TRUE(explorer->BitmapsPanel->isVisibleTo(explorer));
  // The plug-in module has no string table.
  Activate(explorer, explorer->StringsTabSheet);
  EXPECT_FALSE(explorer->StringsGrid->isVisibleTo(explorer));
  EXPECT_EQ(explorer->StringsGrid->Cells(0, 0), QStringLiteral("ID"));
  // The same module again fills nothing.
  const int fills = explorer->PageFills;
  // The module is asked for twice, directly and through the picker, and neither way may raise the
  // fill counter.
  explorer->ShowModule(HMODULE(debugResources));
  explorer->ResourceModulePicker->SetItemIndex(debugAt);
  Settle();
  EXPECT_EQ(explorer->PageFills, fills);
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
    Activate(explorer, explorer->BitmapsTabSheet);
    explorer->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/resource-module-explorer.png"));
  }

  // Report style kept with its button pressed, and the active page.
  explorer->BitmapsToolButtons[3]->click();
  EXPECT_EQ(explorer->BitmapsListView->ViewStyle(), vsReport);
  Activate(explorer, explorer->BitmapsTabSheet);
  ASSERT_EQ(QueryTo<IOVContainedForm>(applet.get())->Close(), S_OK);
  applet.Reset();
  Settle();
  // Qt holds back deferred deletes until they are delivered from a suitable event loop level, so
  // they are sent explicitly. The first form is then gone before the second opens, and the view
  // style and page found there come from what was kept, not from a surviving form.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  explorer = OpenExplorer(applet);
  ASSERT_TRUE(explorer);
  EXPECT_EQ(explorer->BitmapsListView->ViewStyle(), vsReport);
  EXPECT_TRUE(explorer->BitmapsToolButtons[3]->isChecked());
  EXPECT_FALSE(explorer->BitmapsToolButtons[0]->isChecked());
  EXPECT_EQ(explorer->ResourceModuleExtraDetailsPageControl->ActivePage(), explorer->BitmapsTabSheet);
}

TEST_F(ResourceModuleExplorerTest, APlugInExplorerDrivesItByTheResourceModuleItPublishes) {
  ComPtr<IUnknown> master = Open(document.get(), PlugInExplorerVerbGUID);
  ComPtr<IUnknown> applet;
  TOVResourceModuleExplorerForm* explorer = OpenExplorer(applet);
  auto* plugIns = FormOf<TOVPlugInExplorerForm>(master.get());
  ASSERT_TRUE(explorer && plugIns);
  // Showing the program first, so that following the master is seen.
  explorer->ShowModule(MainInstance());
  // The master is set before the selection is published, so that the explorer is already following
  // when the module handle goes out.
  ASSERT_EQ(QueryTo<IOVDetailData>(applet.get())->SetMaster(OleVariant(QueryTo<IUnknown>(master.get())), true), S_OK);
  plugIns->PublishSelection();
  Settle(700);
  EXPECT_EQ(explorer->FileNameEdit->text(), GetResourceModuleFileNameWithPath(HMODULE(debugResources)));
  // A module the resource manager does not list shows nothing.
  services->Modules = {int32_t(MainInstance())};
  // The explorer is put back on the program first. Otherwise it would still show the debug module
  // from the step above, and ignoring the published handle would look the same as following it.
  explorer->ShowModule(MainInstance());
  const QString shown = explorer->FileNameEdit->text();
  plugIns->PublishSelection();
  Settle(700);
  EXPECT_EQ(explorer->FileNameEdit->text(), shown);
}

}  // namespace
