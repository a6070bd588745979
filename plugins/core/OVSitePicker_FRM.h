#pragma once
// The site selector: site groups, sites and warehouses in a tree with four
// views; the selection published as its master context. Hosts steer it
// through the selector protocol and through the stable context of their own.

#include <memory>

#include "plugins/core/OVPickerAppletForm_FRM.h"

class TDataSet;
class TDataSource;
class TDragObject;
class TImageList;
class TOVComboBox;
class TOVSitePickerDataModule;
class TOVTable;
class TOVThreadedLoadNode;
class TOVTreeNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;

class TOVSitePicker : public TOVPickerAppletForm {
  OV_CLASS(TOVSitePicker, TOVPickerAppletForm)
 public:
  explicit TOVSitePicker(const TOVContainedFormArgs& args);
  ~TOVSitePicker() override;

  static void RequiredClasses(TOVRequiredClassesList& list);

  // ---- the selector protocol
  bool GetMultiSelect() override;
  void SetMultiSelect(bool value) override;
  int32_t GetSelectedCount() override;
  // The position in the view list.
  int32_t GetSelectedView() override;
  // A position outside the list is ignored.
  void SetSelectedView(int32_t index) override;
  void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t recordID,
                 const QString& text) override;
  void NodeDeleted(const QString& token, int32_t recordID) override;
  void NodeModified(const QString& token, int32_t recordID, const QString& text) override;
  void NodeMoved(const QString& token, int32_t recordID, const QString& newParentToken, int32_t newParentID) override;
  void LocateNode(const QString& token, int32_t recordID) override;
  // Removes the entry of view number (1 to 4); the list then shows its first entry.
  void RemoveViewByNumber(int32_t viewNumber) override;

  // ---- views and context
  // Shows the view of the list entry at index (one of no view number keeps the structure).
  void SetPickerStructure(int index);
  void RefreshContext();
  void RefreshPicker();
  // The image of a node of the level with that token; -1 for none.
  static int ImageIndexOfToken(const QString& token);

  // ---- steering, class context, transactions, closing
  void Notified(IOVMasterData* master, bool stability) override;
  // The stored view; one the list no longer has shows the first entry.
  void LoadClassContext() override;
  void SaveClassContext() override;
  void TransactionRefreshed() override;
  // Frees the tree picker before the inherited step.
  void BeforeClose() override;

  // ---- the form's components
  TOVComboBox* SelectionComboBox = nullptr;
  TOVTreeViewPicker* SitePicker = nullptr;  // nil once the form closes
  TOVThreadedLoadNode* ThreadedLoadNode = nullptr;
  TImageList* SitePickerImageList = nullptr;
  TDataSource* SiteGroupDataSource = nullptr;
  TDataSource* SiteFirstLevelDataSource = nullptr;
  TDataSource* SiteDataSource = nullptr;
  TDataSource* WarehouseDatasource = nullptr;
  TOVTreeViewPickerStructure* SiteGroupSiteStructure = nullptr;
  TOVTreeViewPickerStructure* SiteStructure = nullptr;
  TOVTreeViewPickerStructure* SiteGroupStructure = nullptr;
  TOVTreeViewPickerStructure* OnlySiteStructure = nullptr;
  TOVSitePickerDataModule* DataModule = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  void BuildStructures();
  void ReopenTables();
  // The table of a site or site-group node; nullptr for another token.
  TOVTable* TableOfToken(const QString& token) const;
  void AddSiteNode(const QString& token, int32_t recordID);
  void ModifySiteNode(const QString& token, int32_t recordID);
  void MoveSiteNode(const QString& token, int32_t recordID);

  QString m_viewIndexProperty;
  std::unique_ptr<TOVDragObject> m_dragObject;  // the last drag's
};
