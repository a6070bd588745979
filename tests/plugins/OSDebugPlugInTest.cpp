// The object-server debug plug-in loaded after the debug plug-in: merged into
// the "Debug" group under its name, its Verb Explorer with a Services page in
// place of the debug plug-in's, and its two viewers opened by GUID only.

#include "platform/vcl/ComCtrls.h"
#include "plugins/debug/OVPlugInExplorerForm_FRM.h"
#include "plugins/debug/OVVerbExplorerForm_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

const QString OSDebugGUID = QStringLiteral("{F1AAAC56-80DB-11D3-9017-0008C70A56B5}");
const QString MissingNavigationViewerGUID = QStringLiteral("{F9497101-9DD1-11D3-902B-0008C70A56B5}");
const QString SubscriptionViewerGUID = QStringLiteral("{165EB8D1-B179-11D3-903B-0008C70A56B5}");

// Runs the debug plug-in fixture with the object-server debug plug-in added, and keeps a document
// open for the applets that the tests start.
class OSDebugPlugInTest : public DebugPlugInTest {
 protected:
  // The debug plug-in comes before the object-server one, which merges into its group and
  // overrides its Verb Explorer. Modules lists the matching modules in the same order.
  QStringList PlugIns() override {
    return {SampleMasterDetailPlugInProgID, DebugPlugInProgID, QStringLiteral("OVOSDebugPlugIn.OVOSDebugPlugIn20")};
  }
  std::vector<const char*> Modules() override {
    return {OV_SAMPLE_PLUGIN_MODULE, OV_DEBUG_PLUGIN_MODULE, OV_OSDEBUG_PLUGIN_MODULE};
  }
  void SetUp() override {
    DebugPlugInTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the code would go on to use a browser that may not be there.
    if (HasFatalFailure()) return;
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
  }
  void TearDown() override {
    // Lets go of the document before the base fixture takes down the browser it was opened in.
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  ComPtr<IOVDocumentForm> document;
};

TEST_F(OSDebugPlugInTest, MergesIntoTheDebugGroupWithOneVerbExplorerAndTwoHiddenViewers) {
  ComPtr<IOVPlugIn> plugIn = Intf()->FindPlugInByGUID(OSDebugGUID);
  ASSERT_TRUE(plugIn);
  // Both plug-ins answer to this name, which is why the plug-in is looked up by its GUID.
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Debug")) << "the merged plug-in's name";
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("GUI Framework debugging tools"));
  for (const QString& guid : {MissingNavigationViewerGUID, SubscriptionViewerGUID}) {
    ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(guid);
    ASSERT_TRUE(verb) << guid.toStdString();
    EXPECT_FALSE(verb->Get_Visible());
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Caption(), verb->Get_Name());
  }
  // The group shows the debug plug-in's visible verbs once each, the override in place.
  TMenuItem* group = Child(Item(QStringLiteral("MFileModules")), QStringLiteral("Debug"));
  ASSERT_TRUE(group);
  // The comparison covers order and number, so a second "Verb Explorer" or the caption of a hidden
  // viewer would make it fail.
  EXPECT_EQ(Captions(group), (QStringList{"Trace Viewer", "Auto Tests", "Plug-in Explorer", "Verb Explorer",
                                          "Resource Module Explorer", "Test Explorer", "System Monitor",
                                          "Strings Tests"}));

  // The viewers open by GUID.
  const std::pair<QString, const char*> viewers[] = {{MissingNavigationViewerGUID, "TOVOSNavigationViewerForm"},
                                                     {SubscriptionViewerGUID, "TOVSubscriptionViewerForm"}};
  for (const auto& [guid, formClass] : viewers) {
    // The applet reference is held until the end of the pass, while its form is being examined.
    ComPtr<IUnknown> viewer = Open(document.get(), guid);
    TOVContainedForm* form = FormOf<TOVContainedForm>(viewer.get());
    ASSERT_TRUE(form) << formClass;
    EXPECT_EQ(form->ClassName(), QLatin1String(formClass));
  }
}

TEST_F(OSDebugPlugInTest, TheVerbExplorerOpensTheVariantWithServicesListedByBothPlugInsNamedDebug) {
  ComPtr<IUnknown> applet = Open(document.get(), VerbExplorerVerbGUID);
  // The form is reached as the debug plug-in's TOVVerbExplorerForm, and its class name then shows
  // that the object-server variant was opened.
  auto* explorer = FormOf<TOVVerbExplorerForm>(applet.get());
  ASSERT_TRUE(explorer);
  EXPECT_EQ(explorer->ClassName(), QStringLiteral("TOVOSVerbExplorerForm"));
  // The Services page is looked up by component name, as the form is held here through the base
  // type.
  auto* services = dynamic_cast<TTabSheet*>(explorer->FindComponent(u"ServicesTabSheet"));
  ASSERT_TRUE(services);
  EXPECT_EQ(services->Caption(), QStringLiteral("Services"));
  EXPECT_EQ(explorer->VerbExtraDetailsPageControl->PageCount(), 6) << "after the five pages of the base";

  // Two plug-ins offer this verb, but the picker must list it once. The loop counts the entries
  // with its GUID and also selects the match for the page checks that follow.
  int listed = 0;
  for (int i = 0; i < explorer->VerbPicker->Items().Count(); ++i)
    if (ItemOf(explorer->VerbPicker, i)->GUID == VerbExplorerVerbGUID) {
      ++listed;
      explorer->VerbPicker->SetItemIndex(i);
    }
  EXPECT_EQ(listed, 1);
  explorer->VerbExtraDetailsPageControl->SetActivePage(services);
  // The change handler is called directly, so the checks do not depend on SetActivePage raising
  // the event.
  explorer->VerbExtraDetailsPageControlChange();
  Settle();
  // A verb without a data applet class lists no service.
  auto* list = dynamic_cast<TOVImageListBox*>(explorer->FindComponent(u"ServicesListBox"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_TRUE(list->ReadOnly());

  explorer->VerbExtraDetailsPageControl->SetActivePage(explorer->PluginsTabSheet);
  explorer->VerbExtraDetailsPageControlChange();
  QStringList rows;
  for (int i = 0; i < explorer->PlugInListView->ItemCount(); ++i)
    rows << explorer->PlugInListView->Items(i)->text(0) + " | " + explorer->PlugInListView->Items(i)->text(1) + " | " +
                explorer->PlugInListView->Items(i)->text(2);
  // Sorting makes the result independent of the order in which the view lists the plug-ins;
  // "TOVOS..." then comes before "TOVVerb...". Only the object-server row carries "Override" in
  // its third column.
  rows.sort();
  EXPECT_EQ(rows, (QStringList{"Debug | TOVOSVerbExplorerForm | Override", "Debug | TOVVerbExplorerForm | "}));
}

// Merging shares the name but not the entry: the picker shows "Debug" twice, once for each of the
// two plug-ins.
TEST_F(OSDebugPlugInTest, ThePlugInExplorerListsItUnderTheDebugPlugInsName) {
  ComPtr<IUnknown> applet = Open(document.get(), PlugInExplorerVerbGUID);
  auto* explorer = FormOf<TOVPlugInExplorerForm>(applet.get());
  ASSERT_TRUE(explorer);
  EXPECT_EQ(debugtests::Texts(explorer->PlugInPicker), (QStringList{"Debug", "Debug", "Sample master-detail plug-in"}));
}

}  // namespace
