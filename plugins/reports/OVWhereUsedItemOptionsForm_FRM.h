#pragma once
// The where-used report's options: one item picked in the item selector,
// with the site, warehouse and project of a warehouse item. Every change
// publishes the pick's key and record id in the applet's master data.

#include <memory>

#include "plugins/reports/OVReportOptionsForm_FRM.h"

class TEdit;
class TIniOut;
class TOVButtonEdit;
class TOVPickerContext;
class TOVTable;
class TScrollBox;

class TOVWhereUsedItemOptionsForm : public TOVReportOptionsForm {
  OV_CLASS(TOVWhereUsedItemOptionsForm, TOVReportOptionsForm)
 public:
  explicit TOVWhereUsedItemOptionsForm(const TOVContainedFormArgs& args);
  ~TOVWhereUsedItemOptionsForm() override;

  TScrollBox* OptionsScrollBox = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TEdit* SiteEdit = nullptr;
  TEdit* WarehouseEdit = nullptr;
  TEdit* ProjectEdit = nullptr;
  TOVTable* WarehouseItemTable = nullptr;

  // The pick the options publish; none at first.
  std::unique_ptr<TOVPickerContext> PickedContext;
  int32_t SelectedView = 0;

  void PublishOptions();
  void ItemButtonEditButtonClick();
  // What OK of the picker leaves: a pick with a code replaces the kept one.
  void TakePick(std::unique_ptr<TOVPickerContext> context);

  void LoadClassContext() override;
  void SaveClassContext() override;
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

 protected:
  void AfterConstruction() override;
};
