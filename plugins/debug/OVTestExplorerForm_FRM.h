#pragma once
// The Test Explorer: the test components that the main window and the open
// forms carry, as the test application lists its subjects ("Subject List")
// or from the main window's subject down ("Subject Hierarchy"); the selected
// component's name and hint, a test's test case, and executing a test.

#include <memory>
#include <vector>

#include "foundation/OVTests_TLB.h"
#include "framework/OVAppletForm_FRM.h"

class TButton;
class TComboBox;
class TEdit;
class TOVCustomTreeView;
class TOVTreeNode;
class TPageControl;
class TPanel;
class TRzSplitter;
class TTabSheet;

// What a tree node carries: its test component.
class TOVNodeInfos {
 public:
  explicit TOVNodeInfos(IOVTestComp* comp) : TestComp(comp) {}
  ComPtr<IOVTestComp> TestComp;
};

class TOVTestExplorerForm : public TOVAppletForm {
  OV_CLASS(TOVTestExplorerForm, TOVAppletForm)
 public:
  explicit TOVTestExplorerForm(const TOVContainedFormArgs& args);
  ~TOVTestExplorerForm() override;

  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void AfterFormIsVisible() override;

  void RefreshTrees();
  void ViewComboBoxChange() { ApplyView(); }
  void TreeViewClick(TOVCustomTreeView* tree);
  void ExecuteButtonClick();
  // The node's component of the current view's selection; nil without one.
  ComPtr<IOVTestComp> SelectedComp() const;

  TRzSplitter* Splitter;
  TComboBox* ViewComboBox;
  TPageControl* SubjectsPageControl;
  TTabSheet* ListTabSheet;
  TTabSheet* HierarchyTabSheet;
  TOVCustomTreeView* ListTreeView;
  TOVCustomTreeView* HierarchyTreeView;
  TPanel* SubjectPanel;
  TEdit* NameEdit;
  TEdit* HintEdit;
  TPanel* TestPanel;
  TEdit* TestCaseEdit;
  TEdit* TestResultEdit;
  TButton* ExecuteButton;
  TCustomImageList* ImageList;
  int32_t RefreshButton = 0;

 protected:
  void AfterConstruction() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

 private:
  void ApplyView();
  void ClearTree(TOVCustomTreeView* tree);
  TOVTreeNode* AddNode(TOVCustomTreeView* tree, TOVTreeNode* parent, IOVTestComp* comp, int image);
  void AddSubject(IOVTestSubject* subject, IOVTestSubject* reachedFrom, TOVTreeNode* parent);
  ComPtr<IOVTestApp> TestApp();

  ComPtr<IOVTestApp> m_testApp;
  std::vector<std::unique_ptr<TOVNodeInfos>> m_listInfos, m_hierarchyInfos;
};
