#pragma once
// The resource selector: the production, storage and transport resources of
// the object server on three pages, each a tree with four views, narrowed
// by a resource-code pattern; the selection published as its master
// context. Hosts limit it to one kind of resource with a mode name, tell it
// about their edits through the node operations and steer it through their
// own context.

#include <array>
#include <memory>

#include "plugins/core/OVPickerAppletForm_FRM.h"

class TDataSet;
class TDragObject;
class TEdit;
class TImageList;
class TIniOut;
class TLabel;
class TOVComboBox;
class TOVNodeInfo;
class TOVResourcePickerDataModule;
class TOVShrinkPanel;
class TOVTable;
class TOVThreadedLoadNode;
class TOVTreeNode;
class TOVTreeViewPicker;
class TPageControl;
class TSpeedButton;
class TTabSheet;

class TOVResourcePicker : public TOVPickerAppletForm {
  OV_CLASS(TOVResourcePicker, TOVPickerAppletForm)
 public:
  explicit TOVResourcePicker(const TOVContainedFormArgs& args);
  ~TOVResourcePicker() override;

  static void RequiredClasses(TOVRequiredClassesList& list);

  // The pages, in view-number order (views 0-3, 4-7, 8-11).
  enum TPage { ProductionPage = 0, StoragePage = 1, TransportPage = 2 };
  struct TPageParts {
    TTabSheet* Sheet = nullptr;
    TOVComboBox* Views = nullptr;
    TOVTreeViewPicker* Tree = nullptr;
  };

  // ---- the selector protocol
  bool GetDragEnabled() override { return AllowDrag; }
  // Every tree's drag mode: automatic when value, else manual.
  void SetDragEnabled(bool value) override;
  bool GetMultiSelect() override;
  void SetMultiSelect(bool value) override;
  // The shown tree's selected count.
  int32_t GetSelectedCount() override;
  // The shown page's list index plus 4 per page before it; -1 when the list has none selected.
  int32_t GetSelectedView() override;
  // 0 to 11; other numbers are ignored.
  void SetSelectedView(int32_t viewNumber) override;
  // Applies the mode of that name ("RP_Mode_..."; an unknown name shows every page).
  void AddView(const QString& modeName) override;
  void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t recordID,
                 const QString& text) override;
  void NodeDeleted(const QString& token, int32_t recordID) override;
  void NodeModified(const QString& token, int32_t recordID, const QString& text) override;
  void NodeMoved(const QString& token, int32_t recordID, const QString& newParentToken, int32_t newParentID) override;
  void LocateNode(const QString& token, int32_t recordID) override;

  // ---- views, filter and context
  // The view of the page's selected list entry, shown.
  void ViewChange(TPage page);
  // The trimmed edit text becomes the applied code pattern; the trees reload.
  void ApplyFilter();
  void ClearFilter();
  void UpdateFilterButtons();
  // The shown tree's selection as master context; every detail notified when notify.
  void RefreshContext(bool notify = true);
  TPage ShownPage() const;
  // The image of a node of the level with that token; -1 for none.
  static int ImageIndexOfToken(const QString& token);

  // ---- steering, transactions
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionRefreshed() override;
  TIniOut* HasPersistentProperties() override { return PropertyManager; }

  // ---- the form's components
  TOVShrinkPanel* FilterPanel = nullptr;
  TLabel* ResourceLabel = nullptr;
  TEdit* ResourceEdit = nullptr;
  TSpeedButton* ApplyButton = nullptr;
  TSpeedButton* ClearButton = nullptr;
  TPageControl* Pages = nullptr;
  std::array<TPageParts, 3> PageParts;
  TOVThreadedLoadNode* ProductionLoader = nullptr;
  TOVThreadedLoadNode* TransportLoader = nullptr;
  TImageList* ClassImages = nullptr;
  TIniOut* PropertyManager = nullptr;
  TOVResourcePickerDataModule* DataModule = nullptr;

  TOVTreeViewPicker& Tree(TPage page) const { return *PageParts[size_t(page)].Tree; }

  // ---- state
  QString AppliedText;
  bool AllowDrag = false;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  void ConnectEvents(TPage page);
  // The table closed, opened and standing on the record.
  static void PositionAt(TOVTable& table, int32_t recordID);
  // The tree tables reopened, then the table standing on the record.
  void ReopenAt(TOVTable& table, int32_t recordID);
  // The page of the tree and the table of a node operation on token; false for a token no tree shows.
  bool RouteOf(const QString& token, TPage& page, TOVTable*& table) const;
  bool TransportHasChildren(TOVTreeNode* node, bool& hasChildren);
  void StartDrag(TControl* control, TDragObject*& dragObject);

  std::unique_ptr<TOVDragObject> m_dragObject;  // the last drag's
};
