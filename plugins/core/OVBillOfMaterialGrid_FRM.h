#pragma once
// The bill-of-material grid: a detail applet that lists the component lines
// of the process step its drill-down master selects (editable), or, after a
// drill-down with the warehouse-item class, the lines that use the master's
// warehouse item (read-only). Cell buttons choose a line's site, warehouse,
// item, dates and the lines it replaces or is replaced by.

#include "osframework/OVDataAppletForm_FRM.h"

class TDataSource;
class TOVBillOfMaterialGridDataModule;
class TOVColumnChooserDialog;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVTableSorter;
class TPanel;
class TPopupMenu;
struct IOVMapper;

class TOVBillOfMaterialGridForm : public TOVDataAppletForm {
  OV_CLASS(TOVBillOfMaterialGridForm, TOVDataAppletForm)
 public:
  explicit TOVBillOfMaterialGridForm(const TOVContainedFormArgs& args);
  ~TOVBillOfMaterialGridForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);

  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionReadOnlyChanged() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  // The line's warehouse item, process step and id, unless the step is changing.
  void RefreshContext();
  // The button of the selected cell.
  void BOMDBGridEditButtonClick();

  TPanel* HeaderPanel = nullptr;
  TOVDBNavigator* BOMDBNavigator = nullptr;
  TOVDBGrid* BOMDBGrid = nullptr;
  TPopupMenu* BOMGridPopupMenu = nullptr;
  TOVTableSorter* GridTableSorter = nullptr;
  TOVColumnChooserDialog* BOMGridColumnChooserDialog = nullptr;
  TDataSource* BOMDataSource = nullptr;
  TOVDBLookupDialog* SiteDBLookupDialog = nullptr;
  TOVDBLookupDialog* WarehouseDBLookupDialog = nullptr;
  TOVDBLookupDialog* WarehouseItemDBLookupDialog = nullptr;
  TOVDBLookupDialog* PredSuccBOMItemLookupDialog = nullptr;
  TOVBillOfMaterialGridDataModule* DataModule = nullptr;

  ComPtr<IOVMasterData> DrillDownMaster;
  int32_t DrillDownClassType = 0;
  bool Updating = false;
  ComPtr<IOVMapper> TypeStatusMapper;

 protected:
  void AfterConstruction() override;

 private:
  void BOMDataSourceStateChange(TObject* sender);
  void BOMGridPopupMenuPopup();
  void UpdateReadOnlyState();
  void FollowProcessStep(IOVMasterData* master);
  void FollowWarehouseItem(IOVMasterData* master);
  void ResetCaption(const QString& text);
  bool ContainerIsApplet();
  void SiteButton();
  void WarehouseButton();
  void ItemButton();
  // "Can Replace" (predecessor) or "Can Be Replaced by" (successor).
  void ReplacementButton(bool predecessor);
  void ReplacementGetText(TField* sender, QString& text, bool predecessor);
  void ReplacementSetText(TField* sender, const QString& text, bool predecessor);
  bool RunLookup(TOVDBLookupDialog* dialog, const QString& text);
  bool m_destroying = false;
};
