// The Plug-in Explorer: the loaded plug-ins in its picker, the shown one's
// identity and verbs, what it publishes to its details and the plug-in GUID
// it follows from its master.

#include <QtCore/QPointer>

#include "controls/OVAppletTool_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVPlugInExplorerForm_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// The published context as "key=value" lines.
QStringList Published(IUnknown* master) {
  // The lines come in the index order of the context, so a comparison with a list checks the order
  // in which keys were published as well as their values.
  ComPtr<IOVMasterData> data = QueryTo<IOVMasterData>(master);
  QStringList lines;
  int32_t count = 0;
  data->Get_Count(count);
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    OleVariant value;
    data->Get_Key(i, key);
    data->Get_Value(i, value);
    lines << key + QLatin1Char('=') + value.ToString();
  }
  return lines;
}

// Each test gets a browser with four plug-ins and an open document, and opens its applets into
// that document.
class PlugInExplorerTest : public DebugPlugInTest {
 protected:
  // The debug plug-in comes last here yet first in the picker, so the expected picker texts also
  // show that the picker sorts by name and does not keep the loading order.
  QStringList PlugIns() override {
    return {SamplePlugInProgID, SampleMasterDetailPlugInProgID, SampleAliasPlugInProgID, DebugPlugInProgID};
  }
  void SetUp() override {
    DebugPlugInTest::SetUp();
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
  }
  // The document was opened through the browser of the base fixture, so its reference is given up
  // before the base takes its surroundings down.
  void TearDown() override {
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  // An ASSERT in a helper returns from the helper alone. When the text is missing, the selection
  // stays as it was and the calling test runs on with a failure recorded.
  static void Pick(TOVImageListBox* list, const QString& text) {
    const int index = list->Items().IndexOf(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->SetItemIndex(index);
    Settle();
  }
  // The module is turned into decimal text because Published compares values as text.
  QString ModuleOf(const QString& plugInGUID) {
    return QString::number(Intf()->FindPlugInByGUID(plugInGUID)->Get_ResourceModule());
  }
  ComPtr<IOVDocumentForm> document;
};

// VerbsPageFills is the witness in this test: it must rise when another plug-in is shown and stand
// still when the same one is picked again.
TEST_F(PlugInExplorerTest, ThePickerShowsEachPlugInAndPublishesItsModuleAndSelectedVerb) {
  ComPtr<IUnknown> applet = Open(document.get(), PlugInExplorerVerbGUID);
  auto* explorer = FormOf<TOVPlugInExplorerForm>(applet.get());
  ASSERT_TRUE(explorer);
  EXPECT_EQ(Texts(explorer->PlugInPicker),
            (QStringList{"Debug", "Sample alias plug-in", "Sample master-detail plug-in", "Sample plug-in"}));
  EXPECT_EQ(explorer->PlugInImageList->Count(), 4) << "an image place per plug-in, at its index";
  // The first item is shown.
  EXPECT_EQ(explorer->NameLabel->text(), QStringLiteral("Debug"));
  // The identity is checked field by field against the debug plug-in, the first in name order,
  // although nothing has been picked yet.
  EXPECT_EQ(explorer->IDEdit->text(), DebugPlugInGUID);
  EXPECT_EQ(explorer->DescriptionEdit->text(), QStringLiteral("GUI Framework debugging tools"));
  EXPECT_FALSE(explorer->HiddenCheckBox->Checked());
  EXPECT_EQ(Texts(explorer->VerbPicker),
            (QStringList{"Auto Tests", "Context Viewer", "Navigation Viewer", "Plug-in Explorer",
                         "Resource Module Explorer", "Strings Tests", "System Monitor", "Test Explorer",
                         "Trace Viewer", "Verb Explorer"}));
  EXPECT_EQ(Published(applet.get()), (QStringList{"Orvane.ResourceModule=" + ModuleOf(DebugPlugInGUID),
                                                  "Orvane.Verb.ID=" + AutoTestsVerbGUID}));
  EXPECT_EQ(explorer->VerbsPageFills, 1);

  Pick(explorer->VerbPicker, QStringLiteral("Trace Viewer"));
  EXPECT_EQ(Published(applet.get()), (QStringList{"Orvane.ResourceModule=" + ModuleOf(DebugPlugInGUID),
                                                  "Orvane.Verb.ID=" + TraceViewerVerbGUID}));
  // The plug-in shown already is not shown again.
  Pick(explorer->PlugInPicker, QStringLiteral("Debug"));
  EXPECT_EQ(explorer->VerbsPageFills, 1);
  // Had the verbs been filled again, the selection would have fallen back to the first verb, "Auto
  // Tests". That "Trace Viewer" is still selected shows the early exit from the user's side.
  EXPECT_EQ(explorer->VerbPicker->ItemIndex(), explorer->VerbPicker->Items().IndexOf(QStringLiteral("Trace Viewer")));

  Pick(explorer->PlugInPicker, QStringLiteral("Sample master-detail plug-in"));
  EXPECT_EQ(explorer->VerbsPageFills, 2);
  EXPECT_EQ(explorer->IDEdit->text(), QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A003}"));
  EXPECT_EQ(explorer->DescriptionEdit->text(),
            Intf()->FindPlugInByGUID(QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A003}"))->Get_Hint());
  EXPECT_EQ(Texts(explorer->VerbPicker), (QStringList{"Site stock", "Sites"}));
  // Showing another plug-in replaces both published values: the module is now that of the new
  // plug-in and the verb is the first of its own list, "Site stock".
  EXPECT_EQ(Published(applet.get()),
            (QStringList{"Orvane.ResourceModule=" + ModuleOf(QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A003}")),
                         "Orvane.Verb.ID=" + SampleSiteStockVerb}));
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
}

TEST_F(PlugInExplorerTest, ItFollowsThePlugInGUIDItsMasterPublishes) {
  ComPtr<IUnknown> sites = Open(document.get(), SampleSitesVerb);
  ComPtr<IUnknown> applet = Open(document.get(), PlugInExplorerVerbGUID);
  auto* explorer = FormOf<TOVPlugInExplorerForm>(applet.get());
  ASSERT_TRUE(sites && explorer);
  // From here on the sites applet is the master, and what is added to its context reaches the
  // explorer as its detail.
  ASSERT_EQ(QueryTo<IOVDetailData>(applet.get())->SetMaster(OleVariant(QueryTo<IUnknown>(sites.get())), true), S_OK);
  ComPtr<IOVMasterData> context = QueryTo<IOVMasterData>(sites.get());
  // Clearing first leaves the GUID as the single entry of the context. NotifyDetails sends it on,
  // and the wait lets the explorer react before the expectations are read.
  auto publish = [&](const QString& guid) {
    ASSERT_EQ(context->Clear(), S_OK);
    ASSERT_EQ(context->Add(QStringLiteral("Orvane.PlugIn.ID"), 0, OleVariant(guid)), S_OK);
    ASSERT_EQ(context->NotifyDetails(), S_OK);
    Settle(700);
  };
  // The count is taken as a starting point because opening the explorer has already filled the
  // page. The later checks are relative to it.
  const int fills = explorer->VerbsPageFills;
  publish(SamplePlugInGUID);
  EXPECT_EQ(explorer->NameLabel->text(), QStringLiteral("Sample plug-in"));
  EXPECT_EQ(explorer->DescriptionEdit->text(), QStringLiteral("Shows one verb of each type"));
  EXPECT_EQ(explorer->VerbsPageFills, fills + 1);
  EXPECT_EQ(Texts(explorer->VerbPicker).size(), Intf()->FindPlugInByGUID(SamplePlugInGUID)->Get_VerbCount());
  // The same plug-in again, and a GUID no plug-in has, change nothing.
  publish(SamplePlugInGUID);
  publish(QStringLiteral("{00000000-0000-0000-0000-0000000000FF}"));
  publish(QString());
  // Three more notifications, with a repeated, an unknown and an empty GUID, must leave the count
  // at the one fill of the first publish.
  EXPECT_EQ(explorer->VerbsPageFills, fills + 1);
  EXPECT_EQ(explorer->NameLabel->text(), QStringLiteral("Sample plug-in"));
  // A picture is saved only when the environment names a directory for it, so an ordinary run
  // writes no file.
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
    explorer->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/plugin-explorer.png"));

  // The explorer stays open when its master closes.
  QPointer<TOVPlugInExplorerForm> alive(explorer);
  // The QPointer turns null if the form is destroyed. Deferred deletions are delivered explicitly
  // below, since otherwise a form already marked for deletion would still look alive at the check.
  ASSERT_EQ(QueryTo<IOVContainedForm>(sites.get())->Close(), S_OK);
  sites.Reset();
  Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive);
  // Visibility is asked relative to the explorer, so the answer does not depend on whether the
  // windows around it are shown.
  EXPECT_TRUE(explorer->PlugInPickerAppletTool->isVisibleTo(explorer));
}

}  // namespace
