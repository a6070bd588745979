#pragma once
// The indented bill of material's options: a warehouse item or warehouse
// item family picked in the item selector, one of its manufacturing
// processes, a date, a quantity and whether quantities are indented. Every
// change publishes them in the applet's master data.

#include <memory>

#include "plugins/reports/OVReportOptionsForm_FRM.h"

class TCheckBox;
class TDataSource;
class TEdit;
class TIniOut;
class TOVButtonEdit;
class TOVDateTimeEdit;
class TOVDBLookupDialog;
class TOVPickerContext;
class TOVTable;
class TOVUnitEdit;
class TScrollBox;

class TOVIndentedBOMOptionsForm : public TOVReportOptionsForm {
  OV_CLASS(TOVIndentedBOMOptionsForm, TOVReportOptionsForm)
 public:
  explicit TOVIndentedBOMOptionsForm(const TOVContainedFormArgs& args);
  ~TOVIndentedBOMOptionsForm() override;

  TScrollBox* OptionsScrollBox = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TEdit* SiteEdit = nullptr;
  TEdit* WarehouseEdit = nullptr;
  TEdit* ProjectEdit = nullptr;
  TOVButtonEdit* SourcingProcessButtonEdit = nullptr;
  TOVDateTimeEdit* DateTimeEdit = nullptr;
  TOVUnitEdit* QuantityUnitEdit = nullptr;
  TCheckBox* IndentQuantityUOMCheckBox = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TDataSource* WarehouseItemDataSource = nullptr;
  TOVTable* ManufacturingProcessTable = nullptr;
  TOVDBLookupDialog* ManufacturingProcessLookupDialog = nullptr;
  TIniOut* OptionsIniOut = nullptr;

  // The last pick taken, which the options publish; none at first.
  std::unique_ptr<TOVPickerContext> PickedContext;
  int32_t SelectedView = 0;
  // The process the process edit shows.
  int32_t ProcessRecordID;

  void PublishOptions();
  void ItemButtonEditButtonClick();
  // What OK of the picker leaves: a warehouse SKU item or warehouse item
  // family replaces the kept pick, anything else is ignored.
  void TakePick(std::unique_ptr<TOVPickerContext> context);
  void SourcingProcessButtonEditButtonClick();
  // Backspace and Delete clear the edit; every other key is refused.
  void ButtonEditKeyDown(TOVButtonEdit* edit, uint16_t& key);
  // The item edit was left: empty, it clears what depends on the item.
  void ItemButtonEditExit();

  TIniOut* HasPersistentProperties() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

 protected:
  void AfterConstruction() override;

 private:
  bool m_publishing = false;
};
