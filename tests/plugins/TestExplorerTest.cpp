// The Test Explorer over the program's own test components: the main
// window's subject and each open form's, each applet's AutoTest test; both
// views, the selected component's fields, executing a test and the view kept
// between openings.

#include <QtCore/QPointer>

#include "controls/OVCustomTreeView_CMP.h"
#include "foundation/OVTests_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVTestExplorerForm_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// Every node of a tree, depth first, with its depth.
std::vector<std::pair<TOVTreeNode*, int>> Nodes(TOVCustomTreeView* tree) {
  std::vector<std::pair<TOVTreeNode*, int>> nodes;
  // Held in a std::function instead of auto because the lambda has to call itself by name.
  // Siblings are handled by the loop and children by recursion, so a node is listed directly
  // before its own subtree.
  std::function<void(TOVTreeNode*, int)> walk = [&](TOVTreeNode* node, int depth) {
    for (; node; node = node->GetNextSibling()) {
      nodes.push_back({node, depth});
      walk(node->GetFirstChild(), depth + 1);
    }
  };
  // An empty tree hands the walk a null first node, and the result is then an empty vector.
  walk(tree->Items()->GetFirstNode(), 0);
  return nodes;
}

// Finds the node that carries a component, comparing through IdentityOf because one object can be
// reached through different interface pointers. The first match in depth-first order wins, and
// null means the component is not in the tree. Node data is cast to TOVNodeInfos unchecked, so
// this fits the explorer's own trees.
TOVTreeNode* NodeOf(TOVCustomTreeView* tree, IUnknown* comp) {
  for (const auto& [node, depth] : Nodes(tree))
    if (IdentityOf(static_cast<TOVNodeInfos*>(node->Data())->TestComp.get()) == IdentityOf(comp)) return node;
  return nullptr;
}

class TestExplorerTest : public DebugPlugInTest {
 protected:
  // The document must be open before the sites applet, which is opened inside it. A fatal failure
  // here makes GoogleTest skip the test body but still run TearDown, so TearDown has to cope with
  // empty pointers.
  void SetUp() override {
    DebugPlugInTest::SetUp();
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
    sites = Open(document.get(), SampleSitesVerb);
    sitesForm = FormOf<TOVAppletForm>(sites.get());
    ASSERT_TRUE(sitesForm);
  }
  // References are dropped in the reverse order of opening, and before the base fixture takes down
  // the browser they came from.
  void TearDown() override {
    explorerApplet.Reset();
    sites.Reset();
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  // The fixture keeps the applet reference and the caller gets a plain form pointer. A second call
  // overwrites explorerApplet, so a pointer from the first call must be replaced as well.
  TOVTestExplorerForm* OpenExplorer() {
    explorerApplet = Open(document.get(), TestExplorerVerbGUID);
    return FormOf<TOVTestExplorerForm>(explorerApplet.get());
  }
  void Select(TOVCustomTreeView* tree, TOVTreeNode* node) {
    tree->SetSelection(node);
    Settle();
  }
  ComPtr<IOVDocumentForm> document;
  ComPtr<IUnknown> sites, explorerApplet;
  TOVAppletForm* sitesForm = nullptr;
};

TEST_F(TestExplorerTest, TheListHangsEverySubjectUnderTheFirstAndTheHierarchyStartsAtTheMainWindow) {
  TOVTestExplorerForm* explorer = OpenExplorer();
  ASSERT_TRUE(explorer);
  ComPtr<IOVTestApp> app = ComPtr<IUnknown>(Intf()->Get_TestApp()).Query<IOVTestApp>();
  ASSERT_TRUE(app);
  ASSERT_GE(app->Get_TestSubjectCount(), 4) << "main window, document, view, applets";

  // List: the first subject is the root, the later ones its children, each with its tests.
  const auto list = Nodes(explorer->ListTreeView);
  int subjects = 0;
  for (const auto& [node, depth] : list) {
    ComPtr<IOVTestComp> comp = static_cast<TOVNodeInfos*>(node->Data())->TestComp;
    // Answering IOVTest is what tells a test from a subject; a test gets image 1 and a subject
    // image 0, selected or not.
    const bool isTest = bool(comp.Query<IOVTest>());
    EXPECT_EQ(node->ImageIndex(), isTest ? 1 : 0);
    EXPECT_EQ(node->SelectedIndex(), isTest ? 1 : 0);
    EXPECT_EQ(node->Text(), comp->Get_Name() + " (" + comp->Get_Hint() + ")");
    if (!isTest) {
      // Counted before the comparison: the first subject sees 1 and must lie at depth 0, the
      // second sees 2 and must lie at depth 1, as must the later ones.
      ++subjects;
      EXPECT_EQ(depth, subjects == 1 ? 0 : 1);
    }
  }
  EXPECT_EQ(subjects, app->Get_TestSubjectCount());
  ComPtr<IOVTestSubject> first = app->Get_TestSubjects(0);
  EXPECT_EQ(IdentityOf(static_cast<TOVNodeInfos*>(list.front().first->Data())->TestComp.get()), IdentityOf(first.get()));

  // Hierarchy: the main window's subject at the top, every subject once, never its parent again below it.
  const auto hierarchy = Nodes(explorer->HierarchyTreeView);
  ASSERT_FALSE(hierarchy.empty());
  ComPtr<IOVTestSubject> root = QueryTo<IOVContainerForm>(Intf())->Get_TestSubject();
  EXPECT_EQ(IdentityOf(static_cast<TOVNodeInfos*>(hierarchy.front().first->Data())->TestComp.get()),
            IdentityOf(root.get()));
  EXPECT_EQ(explorer->HierarchyTreeView->Items()->GetFirstNode()->GetNextSibling(), nullptr);
  for (const auto& [node, depth] : hierarchy) {
    // A node at depth 0 or 1 has no grandparent and is skipped. Deeper down, a node equal to its
    // grandparent would mean that a subject lists its own parent among its children.
    TOVTreeNode* parent = node->GetParent();
    if (!parent || !parent->GetParent()) continue;
    EXPECT_NE(IdentityOf(static_cast<TOVNodeInfos*>(node->Data())->TestComp.get()),
              IdentityOf(static_cast<TOVNodeInfos*>(parent->GetParent()->Data())->TestComp.get()))
        << node->Text().toStdString();
  }
  TOVTreeNode* sitesNode = NodeOf(explorer->HierarchyTreeView, sitesForm->TestSubject()->Interface());
  ASSERT_TRUE(sitesNode);
  int depth = 0;
  // Counts the ancestors of the applet's node: view, document and main window make 3.
  for (TOVTreeNode* up = sitesNode->GetParent(); up; up = up->GetParent()) ++depth;
  EXPECT_EQ(depth, 3) << "main window, document, view, applet";
  TOVTreeNode* autoTest = NodeOf(explorer->HierarchyTreeView, sitesForm->AutoTestTest->Interface());
  ASSERT_TRUE(autoTest);
  EXPECT_EQ(autoTest->GetParent(), sitesNode);
  EXPECT_EQ(autoTest->Text(), QStringLiteral("AutoTest (This test is shared by all applet forms.)"));
  // Pictures are written on request through the environment variable; the split and the expanded
  // root serve the picture, not the checks.
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
    explorer->Splitter->SetPercent(55);
    explorer->ListTreeView->Items()->GetFirstNode()->Expand(true);
    explorer->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/test-explorer-list.png"));
  }
}

TEST_F(TestExplorerTest, ASelectedTestShowsItsCaseAndExecutesWithItsExceptionSwallowed) {
  int executed = 0;
  auto* lone = new TOVTest(sitesForm);
  lone->SetInstanceName(QStringLiteral("Lone"));
  lone->SetHint(QStringLiteral("a test without a case"));
  // The test joins the applet's subject before the explorer opens, and no test case is set on it,
  // which is what the check for "Unassigned" below relies on.
  lone->SetTestSubject(sitesForm->TestSubject());
  lone->OnExecute = [&](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) {
    // Counted before the throw, so the counter proves that the handler ran even though its
    // exception does not reach the test.
    ++executed;
    throw Exception(QStringLiteral("the lone test fails"));
  };
  TOVTestExplorerForm* explorer = OpenExplorer();
  ASSERT_TRUE(explorer);
  explorer->ViewComboBox->SetItemIndex(1);
  // The change handler is called by hand after the index is set in code, so the test does not
  // depend on the setter raising it.
  explorer->ViewComboBoxChange();
  TOVCustomTreeView* tree = explorer->HierarchyTreeView;

  Select(tree, NodeOf(tree, sitesForm->AutoTestTest->Interface()));
  EXPECT_FALSE(explorer->TestPanel->isHidden());
  EXPECT_EQ(explorer->NameEdit->text(), QStringLiteral("AutoTest"));
  EXPECT_EQ(explorer->HintEdit->text(), QStringLiteral("This test is shared by all applet forms."));
  EXPECT_EQ(explorer->TestCaseEdit->text(),
            sitesForm->AutoTestTestCase->Name() + " (Execute the default AutoTest method found in TOVAppletForm.)");
  // Selecting a test must not run it, so the result field is still empty here.
  EXPECT_TRUE(explorer->TestResultEdit->text().isEmpty());

  Select(tree, NodeOf(tree, lone->Interface()));
  EXPECT_EQ(explorer->NameEdit->text(), QStringLiteral("Lone"));
  EXPECT_EQ(explorer->TestCaseEdit->text(), QStringLiteral("Unassigned"));
  // QAbstractButton::click runs the connected handler before it returns, so the counter can be
  // read on the next line.
  EXPECT_NO_THROW(explorer->ExecuteButton->click());
  EXPECT_EQ(executed, 1);
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR")) {
    explorer->Splitter->SetPercent(55);
    tree->Items()->GetFirstNode()->Expand(true);
    explorer->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/test-explorer-hierarchy.png"));
  }

  // A subject hides the test panel; no selection empties the fields.
  Select(tree, NodeOf(tree, sitesForm->TestSubject()->Interface()));
  EXPECT_TRUE(explorer->TestPanel->isHidden());
  EXPECT_EQ(explorer->NameEdit->text(), QueryTo<IOVTestComp>(sitesForm->TestSubject()->Interface())->Get_Name());
  tree->SetSelection(nullptr);
  // The click handler is called directly with nothing selected, the case in which there is no node
  // data to read.
  explorer->TreeViewClick(tree);
  EXPECT_TRUE(explorer->NameEdit->text().isEmpty());
  EXPECT_TRUE(explorer->TestPanel->isHidden());
}

TEST_F(TestExplorerTest, TheChosenViewIsRestoredOnTheNextOpening) {
  TOVTestExplorerForm* explorer = OpenExplorer();
  ASSERT_TRUE(explorer);
  EXPECT_EQ(explorer->ViewComboBox->ItemIndex(), 0);
  EXPECT_EQ(explorer->SubjectsPageControl->ActivePage(), explorer->ListTabSheet);
  // The page's tab is hidden, so the view is switched through the combo box and not by clicking
  // tabs.
  EXPECT_FALSE(explorer->ListTabSheet->TabVisible());
  explorer->ViewComboBox->SetItemIndex(1);
  explorer->ViewComboBoxChange();
  EXPECT_EQ(explorer->SubjectsPageControl->ActivePage(), explorer->HierarchyTabSheet);
  // The form is closed first and its reference dropped afterwards; explorer still points to the
  // closed form until it is assigned again below.
  ASSERT_EQ(QueryTo<IOVContainedForm>(explorerApplet.get())->Close(), S_OK);
  explorerApplet.Reset();
  Settle();

  explorer = OpenExplorer();
  ASSERT_TRUE(explorer);
  // Index 1 is compared with the starting index 0 checked above, so a restored choice cannot be
  // mistaken for the default.
  EXPECT_EQ(explorer->ViewComboBox->ItemIndex(), 1);
  EXPECT_EQ(explorer->SubjectsPageControl->ActivePage(), explorer->HierarchyTabSheet);
}

}  // namespace
