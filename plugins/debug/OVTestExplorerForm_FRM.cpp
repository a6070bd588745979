#include "plugins/debug/OVTestExplorerForm_FRM.h"

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"

namespace {

const TFormResourceRegistration testExplorerResource(TOVTestExplorerForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(560, 360);
});

TOVCustomTreeView* MakeTree(TComponent* owner, TTabSheet* page, const QString& name, TCustomImageList* images) {
  auto* tree = MakeControl<TOVCustomTreeView>(owner, page, name);
  tree->SetAlign(alClient);
  tree->SetReadOnly(true);
  tree->SetHideSelection(false);
  tree->SetImages(images);
  return tree;
}

// A captioned read-only edit; returns the edit.
TEdit* MakeEdit(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int top) {
  auto* label = MakeControl<TLabel>(owner, parent, name + QStringLiteral("Label"), 8, top, 200, 16);
  label->SetCaption(caption);
  auto* edit = MakeControl<TEdit>(owner, parent, name, 8, top + 16, 200, 21);
  edit->SetReadOnly(true);
  return edit;
}

// Every edit and combo box of the panel as wide as the panel less 16.
void FitWidths(TPanel* panel) {
  for (QObject* child : panel->children())
    if (auto* edit = qobject_cast<QLineEdit*>(child))
      edit->resize(panel->width() - 16, edit->height());
    else if (auto* combo = qobject_cast<QComboBox*>(child))
      combo->resize(panel->width() - 16, combo->height());
}

}  // namespace

TOVTestExplorerForm::TOVTestExplorerForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  ImageList = new TCustomImageList(this, 16, 16);
  ImageList->SetName(QStringLiteral("ImageList"));
  Splitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("Splitter"));
  Splitter->SetAlign(alClient);
  Splitter->SetUsePercent(true);
  Splitter->SetPercent(25);

  auto* subjects = MakeControl<TPanel>(this, Splitter->UpperLeft(), QStringLiteral("SubjectsPanel"));
  subjects->SetAlign(alClient);
  subjects->SetBevelOuter(bvNone);
  auto* viewPanel = MakeControl<TPanel>(this, subjects, QStringLiteral("ViewPanel"));
  viewPanel->SetAlign(alTop);
  viewPanel->SetHeight(30);
  viewPanel->SetBevelOuter(bvNone);
  ViewComboBox = MakeControl<TComboBox>(this, viewPanel, QStringLiteral("ViewComboBox"), 8, 4, 120, 21);
  ViewComboBox->SetStyle(csDropDownList);
  ViewComboBox->Items().Add(QStringLiteral("Subject List"));
  ViewComboBox->Items().Add(QStringLiteral("Subject Hierarchy"));
  ViewComboBox->OnChange = [this](TObject*) { ViewComboBoxChange(); };
  viewPanel->OnResize = [viewPanel](TObject*) { FitWidths(viewPanel); };
  SubjectsPageControl = MakeControl<TPageControl>(this, subjects, QStringLiteral("SubjectsPageControl"));
  SubjectsPageControl->SetAlign(alClient);
  auto page = [this](const char* name) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QLatin1String(name));
    sheet->SetPageControl(SubjectsPageControl);
    sheet->SetTabVisible(false);
    return sheet;
  };
  ListTabSheet = page("ListTabSheet");
  HierarchyTabSheet = page("HierarchyTabSheet");
  ListTreeView = MakeTree(this, ListTabSheet, QStringLiteral("ListTreeView"), ImageList);
  HierarchyTreeView = MakeTree(this, HierarchyTabSheet, QStringLiteral("HierarchyTreeView"), ImageList);
  for (TOVCustomTreeView* tree : {ListTreeView, HierarchyTreeView})
    tree->OnChange = [this, tree](TObject*, TOVTreeNode*) { TreeViewClick(tree); };

  SubjectPanel = MakeControl<TPanel>(this, Splitter->LowerRight(), QStringLiteral("SubjectPanel"));
  SubjectPanel->SetAlign(alClient);
  SubjectPanel->SetBevelOuter(bvNone);
  NameEdit = MakeEdit(this, SubjectPanel, QStringLiteral("NameEdit"), QStringLiteral("Name"), 4);
  HintEdit = MakeEdit(this, SubjectPanel, QStringLiteral("HintEdit"), QStringLiteral("Hint"), 44);
  TestPanel = MakeControl<TPanel>(this, SubjectPanel, QStringLiteral("TestPanel"));
  TestPanel->SetAlign(alBottom);
  TestPanel->SetHeight(116);
  TestPanel->SetBevelOuter(bvNone);
  TestCaseEdit = MakeEdit(this, TestPanel, QStringLiteral("TestCaseEdit"), QStringLiteral("Test Case"), 4);
  TestResultEdit = MakeEdit(this, TestPanel, QStringLiteral("TestResultEdit"), QStringLiteral("Test Result"), 44);
  ExecuteButton = MakeControl<TButton>(this, TestPanel, QStringLiteral("ExecuteButton"), 8, 86, 75, 25);
  ExecuteButton->SetCaption(QStringLiteral("Execute"));
  ExecuteButton->OnClick = [this](TObject*) { ExecuteButtonClick(); };
  for (TPanel* panel : {SubjectPanel, TestPanel}) panel->OnResize = [panel](TObject*) { FitWidths(panel); };

  AddImageToList(ImageList, QStringLiteral("COVBMP_DBG_TEST_SUBJECT"), nullptr);
  AddImageToList(ImageList, QStringLiteral("COVBMP_DBG_TEST"), nullptr);
  if (ViewComboBox->ItemIndex() < 0) {
    ViewComboBox->SetItemIndex(0);
    ApplyView();
  }
}

TOVTestExplorerForm::~TOVTestExplorerForm() {
  ClearTree(ListTreeView);
  ClearTree(HierarchyTreeView);
}

void TOVTestExplorerForm::AfterConstruction() {
  TOVAppletForm::AfterConstruction();
  RefreshButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_REFRESH_DOC")), QStringLiteral("Refresh"), 1);
}

void TOVTestExplorerForm::LoadClassContext() {
  TOVAppletForm::LoadClassContext();
  ViewComboBox->SetItemIndex(
      ReadPersistentPropertyWithDefault(QStringLiteral("ViewCombobox.ItemIndex"), OleVariant(int32_t(0))).ToInteger());
  ApplyView();
  Splitter->SetPercent(
      ReadPersistentPropertyWithDefault(QStringLiteral("Splitter.Percent"), OleVariant(int32_t(25))).ToInteger());
}

void TOVTestExplorerForm::SaveClassContext() {
  TOVAppletForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("ViewCombobox.ItemIndex"), OleVariant(int32_t(ViewComboBox->ItemIndex())));
  WritePersistentProperty(QStringLiteral("Splitter.Percent"), OleVariant(int32_t(Splitter->Percent())));
}

void TOVTestExplorerForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == RefreshButton) RefreshTrees();
}

void TOVTestExplorerForm::AfterFormIsVisible() {
  TOVAppletForm::AfterFormIsVisible();
  RefreshTrees();
}

ComPtr<IOVTestApp> TOVTestExplorerForm::TestApp() {
  if (!m_testApp)
    if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
      if (ComPtr<IUnknown> app = browser->Get_TestApp()) m_testApp = app.Query<IOVTestApp>();
  return m_testApp;
}

void TOVTestExplorerForm::ClearTree(TOVCustomTreeView* tree) {
  tree->Items()->Clear();
  (tree == ListTreeView ? m_listInfos : m_hierarchyInfos).clear();
}

TOVTreeNode* TOVTestExplorerForm::AddNode(TOVCustomTreeView* tree, TOVTreeNode* parent, IOVTestComp* comp, int image) {
  auto& infos = tree == ListTreeView ? m_listInfos : m_hierarchyInfos;
  infos.push_back(std::make_unique<TOVNodeInfos>(comp));
  const QString text = comp->Get_Name() + QStringLiteral(" (") + comp->Get_Hint() + QLatin1Char(')');
  TOVTreeNode* node = tree->Items()->AddChildObject(parent ? parent : tree->Items()->GetFirstNode(), text,
                                                    infos.back().get());
  node->SetImageIndex(image);
  node->SetSelectedIndex(image);
  return node;
}

void TOVTestExplorerForm::AddSubject(IOVTestSubject* subject, IOVTestSubject* reachedFrom, TOVTreeNode* parent) {
  TOVTreeNode* node = AddNode(HierarchyTreeView, parent, subject, 0);
  for (int32_t j = 0; j < subject->Get_TestCount(); ++j)
    if (ComPtr<IOVTest> test = subject->Get_Tests(j)) AddNode(HierarchyTreeView, node, test.get(), 1);
  const ComPtr<IUnknown> from = reachedFrom ? IdentityOf(reachedFrom) : ComPtr<IUnknown>();
  for (int32_t k = 0; k < subject->Get_TestSubjectCount(); ++k) {
    ComPtr<IOVTestSubject> child = subject->Get_TestSubjects(k);
    if (!child || (from && IdentityOf(child.get()) == from)) continue;
    AddSubject(child.get(), subject, node);
  }
}

void TOVTestExplorerForm::RefreshTrees() {
  ClearTree(ListTreeView);
  ClearTree(HierarchyTreeView);
  if (ComPtr<IOVTestApp> app = TestApp())
    for (int32_t i = 0; i < app->Get_TestSubjectCount(); ++i) {
      ComPtr<IOVTestSubject> subject = app->Get_TestSubjects(i);
      if (!subject) continue;
      TOVTreeNode* node = AddNode(ListTreeView, nullptr, subject.get(), 0);
      for (int32_t j = 0; j < subject->Get_TestCount(); ++j)
        if (ComPtr<IOVTest> test = subject->Get_Tests(j)) AddNode(ListTreeView, node, test.get(), 1);
    }
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVContainerForm> container = browser.Query<IOVContainerForm>())
      if (ComPtr<IOVTestSubject> root = container->Get_TestSubject()) AddSubject(root.get(), nullptr, nullptr);
  TreeViewClick(ListTreeView);
  TreeViewClick(HierarchyTreeView);
}

void TOVTestExplorerForm::ApplyView() {
  const bool hierarchy = ViewComboBox->ItemIndex() == 1;
  SubjectsPageControl->SetActivePage(hierarchy ? HierarchyTabSheet : ListTabSheet);
  TreeViewClick(hierarchy ? HierarchyTreeView : ListTreeView);
}

void TOVTestExplorerForm::TreeViewClick(TOVCustomTreeView* tree) {
  TOVTreeNode* node = tree->GetSelection();
  const auto* infos = node ? static_cast<const TOVNodeInfos*>(node->Data()) : nullptr;
  if (!infos || !infos->TestComp) {
    for (TEdit* edit : {NameEdit, HintEdit, TestCaseEdit, TestResultEdit}) edit->clear();
    TestPanel->SetVisible(false);
    return;
  }
  NameEdit->setText(infos->TestComp->Get_Name());
  HintEdit->setText(infos->TestComp->Get_Hint());
  if (ComPtr<IOVTest> test = infos->TestComp.Query<IOVTest>()) {
    ComPtr<IOVTestCase> testCase = test->Get_TestCase();
    TestCaseEdit->setText(testCase ? testCase->Get_Name() + QStringLiteral(" (") + testCase->Get_Hint() +
                                         QLatin1Char(')')
                                   : QStringLiteral("Unassigned"));
    TestResultEdit->clear();
    TestPanel->SetVisible(true);
  } else {
    TestPanel->SetVisible(false);
  }
}

ComPtr<IOVTestComp> TOVTestExplorerForm::SelectedComp() const {
  TOVCustomTreeView* tree = ViewComboBox->ItemIndex() == 1 ? HierarchyTreeView : ListTreeView;
  TOVTreeNode* node = tree->GetSelection();
  const auto* infos = node ? static_cast<const TOVNodeInfos*>(node->Data()) : nullptr;
  return infos ? infos->TestComp : ComPtr<IOVTestComp>();
}

void TOVTestExplorerForm::ExecuteButtonClick() {
  ComPtr<IOVTestComp> comp = SelectedComp();
  ComPtr<IOVTest> test = comp ? comp.Query<IOVTest>() : ComPtr<IOVTest>();
  if (!test) return;
  try {
    OleVariant userData;
    QString cookie;
    int32_t status = 0;
    test->Execute(nullptr, false, OleVariant(), userData, cookie, status);
  } catch (...) {
    // The explorer shows no outcome.
  }
}
