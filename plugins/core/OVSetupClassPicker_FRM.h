#pragma once
// The setup class selector: the setup classes and their setup values in a
// two-level tree; the selection published as its master context. Its own
// master steers it at once (not on the stable notification): dragging, and
// nodes added, deleted and located.

#include <memory>

#include "plugins/core/OVPickerAppletForm_FRM.h"

class TDataSource;
class TImageList;
class TOVSetupClassPickerDataModule;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;

class TOVSetupClassPicker : public TOVPickerAppletForm {
  OV_CLASS(TOVSetupClassPicker, TOVPickerAppletForm)
 public:
  explicit TOVSetupClassPicker(const TOVContainedFormArgs& args);
  ~TOVSetupClassPicker() override;

  static void RequiredClasses(TOVRequiredClassesList& list);

  // ---- the selector protocol
  bool GetDragEnabled() override;
  void SetDragEnabled(bool value) override;
  int32_t GetSelectedCount() override;
  void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t recordID,
                 const QString& text) override;
  void NodeDeleted(const QString& token, int32_t recordID) override;
  void LocateNode(const QString& token, int32_t recordID) override;

  // A setup class or value node added and selected; another token adds nothing.
  void AddSetupNode(const QString& token, int32_t recordID);
  void RefreshPicker();
  void RefreshContext();
  static int ImageIndexOfToken(const QString& token);

  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionRefreshed() override;
  void TransactionRollbackCompleted() override;

  // ---- the form's components
  TOVTreeViewPicker* SetupClassPicker = nullptr;
  TOVThreadedLoadNode* SetupPickerThreadedLoadNode = nullptr;
  TImageList* SetupClassPickerImageList = nullptr;
  TDataSource* SetupClassDataSource = nullptr;
  TDataSource* SetupValueDataSource = nullptr;
  TOVTreeViewPickerStructure* SetupClassPickerStructure = nullptr;
  TOVSetupClassPickerDataModule* DataModule = nullptr;

  bool AllowDrag = false;

 protected:
  void AfterConstruction() override;

 private:
  std::unique_ptr<TOVDragObject> m_dragObject;  // the last drag's
};
