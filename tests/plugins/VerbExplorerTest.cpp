// The Verb Explorer: the verbs in force, the plug-ins that offer one, the
// verbs it requires and those that require it, its classes and keys; the
// plug-in it publishes to a detail Plug-in Explorer and the verb GUID it
// follows from its master.

#include <QtWidgets/QTreeWidgetItem>

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVPlugInExplorerForm_FRM.h"
#include "plugins/debug/OVVerbExplorerForm_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// Each row of the list view as "name | form class | link".
QStringList Rows(TListView* view) {
  // Empty columns keep their separators, so a plug-in with neither form class nor link gives
  // "Sample plug-in |  | ".
  QStringList rows;
  for (int i = 0; i < view->ItemCount(); ++i)
    rows << QStringLiteral("%1 | %2 | %3").arg(view->Items(i)->text(0), view->Items(i)->text(1), view->Items(i)->text(2));
  return rows;
}

// Goes two levels deep: top nodes as they are, their children indented by two spaces, as in "Verb
// Explorer" followed by "  Orvane.Verb.ID". Deeper nodes would not appear.
QStringList KeyLines(TOVCustomTreeView* tree) {
  QStringList lines;
  for (TOVTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNextSibling()) {
    lines << node->Text();
    for (TOVTreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) lines << "  " + child->Text();
  }
  return lines;
}

class VerbExplorerTest : public DebugPlugInTest {
 protected:
  // The alias plug-in stands after the sample plug-in whose verbs it overrides or aliases, and the
  // expected rows below show it first.
  QStringList PlugIns() override {
    return {SamplePlugInProgID, SampleAliasPlugInProgID, SampleMasterDetailPlugInProgID, DebugPlugInProgID,
            TestPlugInProgID("PlanningA")};
  }
  void SetUp() override {
    DebugPlugInTest::SetUp();
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
  }
  void TearDown() override {
    // The test's own reference to the document goes before the base fixture takes down the
    // environment the document was opened in.
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  // Selects the picker item of the verb and the page.
  static void Show(TOVVerbExplorerForm* explorer, const QString& guid, TTabSheet* page) {
    explorer->VerbExtraDetailsPageControl->SetActivePage(page);
    // In the VCL, setting the active page from code does not raise the change event, so the
    // handler is called by hand. This comes before the verb is picked, so that the wanted page is
    // already the active one when the verb is shown.
    explorer->VerbExtraDetailsPageControlChange();
    for (int i = 0; i < explorer->VerbPicker->Items().Count(); ++i)
      if (const TOVExplorerItem* record = ItemOf(explorer->VerbPicker, i); record && record->GUID == guid) {
        explorer->VerbPicker->SetItemIndex(i);
        // The tests look at the pages right after this helper returns, so pending work has to
        // finish here.
        Settle();
        return;
      }
    // This failure is not fatal: the test goes on with whichever verb was shown before, and later
    // mismatches may just follow from it.
    ADD_FAILURE() << "no picker item for " << guid.toStdString();
  }
  // Asks the list's own item callback for the state instead of looking at pixels. The state starts
  // as normal, so a callback that leaves it alone reports a normal item; the image index is asked
  // for but not used.
  static TOVListItemState StateOf(TOVImageListBox* list, int index) {
    TOVListItemState state = ovlisNormal;
    int image = -1;
    list->OnGetListItemInfo(list, index, state, image);
    return state;
  }
  ComPtr<IOVDocumentForm> document;
};

TEST_F(VerbExplorerTest, OverriddenAndAliasedVerbsAreListedOnceWithThePlugInsThatOfferThem) {
  ComPtr<IUnknown> applet = Open(document.get(), VerbExplorerVerbGUID);
  auto* explorer = FormOf<TOVVerbExplorerForm>(applet.get());
  ASSERT_TRUE(explorer);
  // Both verbs are offered by two plug-ins each. Every matching picker item adds 1, so a verb
  // listed once per plug-in would give 2.
  int services = 0, applets = 0;
  for (int i = 0; i < explorer->VerbPicker->Items().Count(); ++i) {
    services += ItemOf(explorer->VerbPicker, i)->GUID == SampleServiceVerb;
    applets += ItemOf(explorer->VerbPicker, i)->GUID == SampleAppletVerb;
  }
  EXPECT_EQ(services, 1);
  EXPECT_EQ(applets, 1);

  Show(explorer, SampleServiceVerb, explorer->PluginsTabSheet);
  EXPECT_EQ(explorer->IDEdit->text(), SampleServiceVerb);
  EXPECT_EQ(explorer->VerbTypeComboBox->currentText(), QStringLiteral("Service"));
  EXPECT_EQ(Rows(explorer->PlugInListView),
            (QStringList{"Sample alias plug-in |  | Override", "Sample plug-in |  | "}));
  Show(explorer, SampleAppletVerb, explorer->PluginsTabSheet);
  ASSERT_EQ(explorer->PlugInListView->ItemCount(), 2);
  // The first row links the applet as an alias and the second is the plug-in that supplies it,
  // which is also the row with a form class.
  EXPECT_EQ(explorer->PlugInListView->Items(0)->text(2), QStringLiteral("Alias"));
  EXPECT_EQ(explorer->PlugInListView->Items(1)->text(0), QStringLiteral("Sample plug-in"));
  EXPECT_FALSE(explorer->PlugInListView->Items(1)->text(1).isEmpty()) << "the applet's form class";
  EXPECT_TRUE(explorer->PlugInListView->Items(1)->isSelected()) << "the last item is selected";

  // The Verb Explorer's own verb: its form class and its navigation keys.
  Show(explorer, VerbExplorerVerbGUID, explorer->PluginsTabSheet);
  EXPECT_EQ(Rows(explorer->PlugInListView), (QStringList{"Debug | TOVVerbExplorerForm | "}));
  // The verb is shown already, so just the page changes here, and it has to be filled for that
  // same verb.
  explorer->VerbExtraDetailsPageControl->SetActivePage(explorer->KeysTabSheet);
  explorer->VerbExtraDetailsPageControlChange();
  EXPECT_EQ(KeyLines(explorer->KeysTreeView), (QStringList{"Verb Explorer", "  Orvane.Verb.ID"}));
  // The Trace Viewer is no master-detail applet: no keys.
  Show(explorer, TraceViewerVerbGUID, explorer->KeysTabSheet);
  EXPECT_TRUE(KeyLines(explorer->KeysTreeView).isEmpty());
}

TEST_F(VerbExplorerTest, RequiredVerbsAreFollowedOnceAndAServiceVerbHasNone) {
  ComPtr<IUnknown> applet = Open(document.get(), VerbExplorerVerbGUID);
  auto* explorer = FormOf<TOVVerbExplorerForm>(applet.get());
  ASSERT_TRUE(explorer);
  Show(explorer, NeedyAppletVerb, explorer->RequiredVerbsTabSheet);
  // The missing verb has no name to show, so its GUID stands in the list as the text.
  EXPECT_EQ(Texts(explorer->RequiredVerbsListBox), QStringList{MissingVerb});
  EXPECT_EQ(StateOf(explorer->RequiredVerbsListBox, 0), ovlisDenied) << "a GUID no plug-in offers is struck out";
  // Chained requires itself and Needy, which requires a missing verb: each once.
  Show(explorer, ChainedAppletVerb, explorer->RequiredVerbsTabSheet);
  // Required verbs are followed through: Chained names itself and Needy, and Needy brings in the
  // missing GUID. Chained is listed although it is the verb selected, because it requires itself.
  EXPECT_EQ(Texts(explorer->RequiredVerbsListBox), (QStringList{"Chained applet", "Needy applet", MissingVerb}));
  EXPECT_FALSE(explorer->RequiredVerbsListBox->ReadOnly());
  Show(explorer, NeedyAppletVerb, explorer->UsedByTabSheet);
  // The same relation read backwards: Chained requires Needy, so it is the user of Needy. For
  // Chained below, the one user is Chained itself.
  EXPECT_EQ(Texts(explorer->UsedByListBox), QStringList{"Chained applet"});
  Show(explorer, ChainedAppletVerb, explorer->UsedByTabSheet);
  EXPECT_EQ(Texts(explorer->UsedByListBox), QStringList{"Chained applet"}) << "the cycle ends";

  Show(explorer, PlanServiceVerb, explorer->RequiredVerbsTabSheet);
  EXPECT_TRUE(Texts(explorer->RequiredVerbsListBox).isEmpty());
  // An empty list alone could also mean an applet without requirements. ReadOnly tells the two
  // apart, since it is false for the applet above and true for this service verb.
  EXPECT_TRUE(explorer->RequiredVerbsListBox->ReadOnly());
  // Visits both remaining pages with the service verb selected, so that the checks below look at
  // pages that were filled for it and not at ones left untouched.
  for (TTabSheet* page : {explorer->ClassesTabSheet, explorer->KeysTabSheet}) {
    explorer->VerbExtraDetailsPageControl->SetActivePage(page);
    explorer->VerbExtraDetailsPageControlChange();
  }
  EXPECT_TRUE(Texts(explorer->ClassesListBox).isEmpty());
  EXPECT_TRUE(explorer->ClassesListBox->ReadOnly());
  EXPECT_TRUE(KeyLines(explorer->KeysTreeView).isEmpty());

  // The verb shown already is not shown again; another page is filled once.
  const int fills = explorer->PageFills;
  Show(explorer, PlanServiceVerb, explorer->KeysTabSheet);
  EXPECT_EQ(explorer->PageFills, fills);
}

TEST_F(VerbExplorerTest, APlugInsEntryDrivesADetailPlugInExplorerAndTheActivePageIsKept) {
  ComPtr<IUnknown> applet = Open(document.get(), VerbExplorerVerbGUID);
  ComPtr<IUnknown> detail = Open(document.get(), PlugInExplorerVerbGUID);
  auto* explorer = FormOf<TOVVerbExplorerForm>(applet.get());
  auto* plugIns = FormOf<TOVPlugInExplorerForm>(detail.get());
  ASSERT_TRUE(explorer && plugIns);
  // Makes the Verb Explorer the master of the Plug-in Explorer, so that the entry focused in the
  // first decides what the second shows.
  ASSERT_EQ(QueryTo<IOVDetailData>(detail.get())->SetMaster(OleVariant(QueryTo<IUnknown>(applet.get())), true), S_OK);
  Show(explorer, SampleServiceVerb, explorer->PluginsTabSheet);
  ASSERT_EQ(explorer->PlugInListView->ItemCount(), 2);
  // Focuses the second row first and then the first row, so the detail has to follow a change and
  // cannot pass by showing one plug-in throughout.
  explorer->PlugInListView->SetItemFocused(explorer->PlugInListView->Items(1));
  Settle(700);
  EXPECT_EQ(plugIns->NameLabel->text(), QStringLiteral("Sample plug-in"));
  explorer->PlugInListView->SetItemFocused(explorer->PlugInListView->Items(0));
  Settle(700);
  EXPECT_EQ(plugIns->NameLabel->text(), QStringLiteral("Sample alias plug-in"));
  // Pictures are saved only on request through the environment variable. The folder must exist, as
  // save does not create it.
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
    explorer->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/verb-explorer.png"));
    plugIns->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/plugin-explorer-detail.png"));
  }

  // A Plug-in Explorer drives a Verb Explorer by its selected verb.
  ComPtr<IUnknown> second = Open(document.get(), VerbExplorerVerbGUID);
  auto* verbs = FormOf<TOVVerbExplorerForm>(second.get());
  ASSERT_TRUE(verbs);
  // Extends the chain by one link: the Plug-in Explorer, itself a detail of the first Verb
  // Explorer, now acts as master of the second one.
  ASSERT_EQ(QueryTo<IOVDetailData>(second.get())->SetMaster(OleVariant(QueryTo<IUnknown>(detail.get())), true), S_OK);
  // IndexOf gives -1 for an unknown name, so the index is checked before it is used to select the
  // verb.
  const int index = plugIns->VerbPicker->Items().IndexOf(QStringLiteral("Sample applet"));
  ASSERT_GE(index, 0);
  plugIns->VerbPicker->SetItemIndex(index);
  Settle(700);
  EXPECT_EQ(verbs->IDEdit->text(), SampleAppletVerb);

  explorer->VerbExtraDetailsPageControl->SetActivePage(explorer->UsedByTabSheet);
  // Details close before their masters. The first explorer, whose active page is checked below,
  // closes last, after the second Verb Explorer with a page of its own.
  for (ComPtr<IUnknown>* form : {&second, &detail, &applet}) {
    ASSERT_EQ(QueryTo<IOVContainedForm>(form->get())->Close(), S_OK);
    form->Reset();
  }
  Settle();
  // Qt holds back deferred deletions when events are merely processed, so they are sent explicitly
  // to destroy the closed forms before a new one opens.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  applet = Open(document.get(), VerbExplorerVerbGUID);
  // The old explorer pointer belongs to the closed form, so it is fetched again from the new
  // applet before the page is compared.
  explorer = FormOf<TOVVerbExplorerForm>(applet.get());
  ASSERT_TRUE(explorer);
  EXPECT_EQ(explorer->VerbExtraDetailsPageControl->ActivePage(), explorer->UsedByTabSheet);
}

}  // namespace
