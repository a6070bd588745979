#pragma once
// The class selector of the database applets: a class hierarchy or a class
// list (chosen in a box above them), each entry showing its class's state
// image and carrying the applet's record of the class.

#include <QtCore/QString>
#include <functional>
#include <vector>

class QWidget;
class TComboBox;
class TComponent;
class TImageList;
class TListBox;
class TOVAppletTool;
class TOVTreeNode;
class TOVTreeView;
class TPageControl;

struct TOVClassSelectorEntry {
  QString Name;
  int32_t ClassID = -1;
  int32_t ParentClassID = -1;
  int32_t State = 2;  // the image: 0 browsable with an index, 1 without, 2 not browsable
  void* Record = nullptr;
};

class TOVClassSelector {
 public:
  // The controls, named prefix + "AppletTool", "ModeComboBox" ... owned by owner.
  TOVClassSelector(TComponent* owner, QWidget* parent, const QString& prefix);

  // The list box, sorted by name, and the tree: classes without a parent
  // under the first root, each class below its parent, siblings by name
  // without case. Entries in class-list order.
  void Fill(const std::vector<TOVClassSelectorEntry>& entries) {
    SetEntries(entries);
    FillList();
    FillTree();
  }
  void SetEntries(const std::vector<TOVClassSelectorEntry>& entries) { m_entries = entries; }
  void FillList();
  void FillTree();
  // 0 the hierarchy, 1 the list (selecting the tree's class in it).
  int Mode() const;
  void SetMode(int mode);
  // The list's entry of that name; false when there is none.
  bool SelectInList(const QString& name);
  // The record of the tree's selected node; nullptr for none.
  void* TreeSelection() const;
  // Stops the tree from calling OnSelect (while its nodes are freed).
  void Detach() { m_detached = true; }
  // The three state images, drawn.
  static void DrawStateImages(TImageList& images);

  std::function<void(void* record)> OnSelect;

  TOVAppletTool* Tool = nullptr;
  TComboBox* ModeComboBox = nullptr;
  TPageControl* PageControl = nullptr;
  TOVTreeView* TreeView = nullptr;
  TListBox* ListBox = nullptr;
  TImageList* Images = nullptr;

 private:
  void ModeChanged();
  std::vector<TOVClassSelectorEntry> m_entries;
  bool m_detached = false;
};
