#pragma once
// The shortages report's options: no filter, a site, warehouse and item, or
// a buyer/planner; top-down, affected orders and an optional horizon from
// the last on-hand update. Every change publishes them in the applet's
// master data.

#include "plugins/reports/OVReportOptionsForm_FRM.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVDurationEdit;
class TOVTable;
class TRadioButton;
class TScrollBox;

class TOVShortageOptionForm : public TOVReportOptionsForm {
  OV_CLASS(TOVShortageOptionForm, TOVReportOptionsForm)
 public:
  explicit TOVShortageOptionForm(const TOVContainedFormArgs& args);
  ~TOVShortageOptionForm() override;

  static constexpr int32_t Day = 86400;
  static constexpr int32_t DefaultHorizon = 3 * 2628000;

  TScrollBox* OptionsScrollBox = nullptr;
  TEdit* NowEdit = nullptr;
  TRadioButton* NoFilterRadioButton = nullptr;
  TRadioButton* SiteWarehouseItemFilterRadioButton = nullptr;
  TRadioButton* BuyerPlannerFilterRadioButton = nullptr;
  TLabel* SiteLabel = nullptr;
  TLabel* WarehouseLabel = nullptr;
  TLabel* ItemLabel = nullptr;
  TLabel* BuyerPlannerLabel = nullptr;
  TOVButtonEdit* SiteButtonEdit = nullptr;
  TOVButtonEdit* WarehouseButtonEdit = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TOVButtonEdit* BuyerPlannerButtonEdit = nullptr;
  TCheckBox* TopDownCheckBox = nullptr;
  TCheckBox* ShowAffectedOrdersCheckBox = nullptr;
  TCheckBox* HorizonLengthCheckBox = nullptr;
  TOVDurationEdit* HorizonLengthEdit = nullptr;
  TComboBox* SortByComboBox = nullptr;
  TOVTable* BuyerPlannerTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVTable* ItemTable = nullptr;
  TOVDBLookupDialog* BuyerPlannerLookupDialog = nullptr;
  TOVDBLookupDialog* SiteLookupDialog = nullptr;
  TOVDBLookupDialog* WarehouseLookupDialog = nullptr;
  TOVDBLookupDialog* ItemLookupDialog = nullptr;

  int32_t BuyerPlannerID;
  int32_t SiteID;
  int32_t ItemID;
  QString WarehouseCode;

  void PublishOptions();
  void UpdateEnabledStates();
  // Runs the lookup of the edit; OK takes the record and publishes.
  void LookupButtonClick(TOVButtonEdit* edit);
  // Backspace and Delete clear the edit and what it chose; every key republishes.
  void ButtonEditKeyDown(TOVButtonEdit* edit, uint16_t& key);
  // The document's last on-hand update; invalid when there is none.
  double LastOnHandUpdate();

  void LoadClassContext() override;
  void SaveClassContext() override;
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

 protected:
  void AfterConstruction() override;
  void showEvent(QShowEvent* event) override;

 private:
  bool m_publishing = false;
};
