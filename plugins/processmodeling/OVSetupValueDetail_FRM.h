#pragma once
// The setup value detail applet: one setup value of its master's
// "BOSetupValue.Id" with its gradation level and default from and to
// durations, the warehouse items and item families that carry it (dropped
// from the hosted item selector) and the setup times of its class, as the
// class's matrix or as the list of the transitions from or to the value.

#include "plugins/processmodeling/OVSetupClassDetail_FRM.h"
#include "plugins/processmodeling/OVSetupValueDetail_DM.h"

class TOVSetupValueDetailForm : public TOVSetupDetailForm {
  OV_CLASS(TOVSetupValueDetailForm, TOVSetupDetailForm)
 public:
  explicit TOVSetupValueDetailForm(const TOVContainedFormArgs& args);
  ~TOVSetupValueDetailForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionRollbackCompleted() override;
  void TransactionReadOnlyChanged() override;
  void SaveDataChanges() override;

  void SetSetupTimeTab() override;
  void SetControls();
  void RefreshContext();
  void DestroyItemLink(int32_t warehouseItemID, int32_t setupValueID);
  bool ItemDBGridDragOver(TObject* source);
  void ItemDBGridDragDrop(TObject* source);
  void ItemDBGridKeyDown(uint16_t& key);
  void ItemPopupMenuPopup();
  void SetupMatrixGridDataChange(int col, int row);

  TSetupValueDetailDataModule* DataModule = nullptr;

  TPageControl* SetupValuePageControl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *ItemTabSheet = nullptr, *SetupTimeTabSheet = nullptr;
  TOVDBEdit *SetupValueCodeDBEdit = nullptr, *GradationLevelDBEdit = nullptr, *SetupClassDBEdit = nullptr;
  TOVDBDurationEdit *DurationFromDBEdit = nullptr, *DurationToDBEdit = nullptr;
  TOVDBGrid* ItemDBGrid = nullptr;
  TPopupMenu* ItemPopupMenu = nullptr;
  TMenuItem* DeleteItemLinkMenuItem = nullptr;
  TDataSource *SetupValueDetailDataSource = nullptr, *WarehouseItemDataSource = nullptr;

 protected:
  void AfterConstruction() override;
  void DurationEditEntered(QObject* edit) override;
  void DurationEditLeft(QObject* edit) override;

 private:
  int32_t ValueID() const;
  QString ValueCode() const;
  // The value's default from or to duration read from a cell of the matrix.
  void StoreDefaultFromCell(int col, int row, const char* field);
};
