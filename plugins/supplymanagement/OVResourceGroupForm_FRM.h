#pragma once
// The Resource Group Detail applet: one resource group (code, description,
// parent group) and the structural edits the Resources applet asks of it:
// adding a group, deleting one (its resources and sub-groups move up to its
// parent) and moving it under another parent. Every change is reported to
// the resource selector the container handed over.

#include "osframework/OVDataAppletForm_FRM.h"

class TLabel;
class TOVDBButtonEdit;
class TOVDBEdit;
class TOVTable;
class TPageControl;
class TPopupMenu;
class TScrollBox;
class TTabSheet;
struct IOVPickerAppletForm;

class TOVResourceGroupForm : public TOVDataAppletForm {
  OV_CLASS(TOVResourceGroupForm, TOVDataAppletForm)
 public:
  explicit TOVResourceGroupForm(const TOVContainedFormArgs& args);
  ~TOVResourceGroupForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionRefreshed() override;

  void RefreshForm(int32_t recordID);
  void RefreshContext();
  void PrepareResourceGroupLookupTable();
  // The record of table whose "code" is the trimmed code: its id and true; an
  // empty code gives COVAPIInvalidRecordID and true; not found gives false.
  bool ChangeForeignKeyWithCode(TOVTable* table, const QString& code, int32_t& id);

  // ---- handlers
  void ResourceGroupDBEditButtonClick(TObject* sender);
  void CodeDBEditExit();
  void ResourceGroupTableresourceGroupParentPcodeSetText(TField* sender, const QString& text);
  void NavigationPopupMenuPopup(TObject* sender);

  QStringList ExcludedNavigationVerbs;
  ComPtr<IOVPickerAppletForm> SelectorForm;
  ComPtr<IOVMasterData> MasterData;

  TPageControl* PageControl = nullptr;
  TTabSheet* DescriptionTabSheet = nullptr;
  TScrollBox* DescriptionScrollBox = nullptr;
  TLabel *CodeLabel = nullptr, *DescriptionLabel = nullptr, *GroupLabel = nullptr;
  TOVDBEdit *CodeDBEdit = nullptr, *DescriptionDBEdit = nullptr;
  TOVDBButtonEdit* ResourceGroupDBEdit = nullptr;
  TPopupMenu* NavigationPopupMenu = nullptr;
  TOVTable *ResourceGroupTable = nullptr, *ResourceGroupLookupTable = nullptr, *MoveResourceTable = nullptr,
           *MoveResourceGroupTable = nullptr;
  TDataSource* ResourceGroupDataSource = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  class TTraceScope;
  QString Text(int32_t id);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void AddResourceGroup(const OleVariant& request);
  void DeleteResourceGroup();
  // Every object of table whose parentField is group gets parent instead; reported as tokenOf says.
  void MoveChildren(TOVTable* table, const QString& parentField, int32_t group, int32_t parent,
                    const std::function<QString(int32_t)>& tokenOf);
};
