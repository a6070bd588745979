#pragma once
// The recommendations report's options: item, site, warehouse, project and
// buyer/planner codes typed or looked up, the least date and quantity
// changes, a horizon, the actions and order types, and the sort. Every
// change publishes them in the applet's master data.

#include <memory>
#include <vector>

#include "plugins/reports/OVReportOptionsForm_FRM.h"

class TComboBox;
class TIniOut;
class TLabel;
class TOVButtonEdit;
class TOVCheckList;
class TOVDBLookupDialog;
class TOVDurationEdit;
class TOVEnumWithIDLookupDataSet;
class TOVRcmReportDatamodule;
class TOVUnitEdit;
class TPopupMenu;
class TScrollBox;

// The option keys the report reads.
inline const QString RcmItemCodeKey = QStringLiteral("BOWarehouseItem.Code");
inline const QString RcmSiteCodeKey = QStringLiteral("BOSite.Code");
inline const QString RcmWarehouseCodeKey = QStringLiteral("BOWarehouse.Code");
inline const QString RcmProjectCodeKey = QStringLiteral("BOProject.Code");
inline const QString RcmBuyerPlannerKey = QStringLiteral("BOBuyerPlanner.Id");
inline const QString RcmMinDurationKey = QStringLiteral("BOSOChangeRcm.modifyDuration");
inline const QString RcmHorizonKey = QStringLiteral("HorizonDuration");
inline const QString RcmActionKey = QStringLiteral("BOSOChangeRcm.Action");
inline const QString RcmOrderTypeKey = QStringLiteral("BOSupplyOrder.Type");
inline const QString RcmMinQuantityKey = QStringLiteral("BOSOChangeRcm.modifyQty");
inline const QString RcmSortByKey = QStringLiteral("SortBy");

// The actions and order types (class ids) the options offer.
inline constexpr int32_t RcmActions[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
inline constexpr int32_t RcmOrderTypes[] = {11, 18, 29, 65, 83};

class TOVRcmReportOptionsForm : public TOVReportOptionsForm {
  OV_CLASS(TOVRcmReportOptionsForm, TOVReportOptionsForm)
 public:
  explicit TOVRcmReportOptionsForm(const TOVContainedFormArgs& args);
  ~TOVRcmReportOptionsForm() override;

  TScrollBox* OptionsScrollBox = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TOVButtonEdit* SiteButtonEdit = nullptr;
  TOVButtonEdit* WarehouseButtonEdit = nullptr;
  TOVButtonEdit* ProjectButtonEdit = nullptr;
  TOVButtonEdit* BuyerPlannerButtonEdit = nullptr;
  TOVDurationEdit* MinDelayDurationEdit = nullptr;
  TOVDurationEdit* HorizonDurationEdit = nullptr;
  TOVUnitEdit* MinExcessUnitEdit = nullptr;
  TOVCheckList* ActionsChkLst = nullptr;
  TOVCheckList* OrderTypesChkLst = nullptr;
  TComboBox* SortByComboBox = nullptr;
  TPopupMenu* CheckPopupMenu = nullptr;
  TOVDBLookupDialog* ItemLookupDialog = nullptr;
  TOVDBLookupDialog* SiteLookupDialog = nullptr;
  TOVDBLookupDialog* WarehouseLookupDialog = nullptr;
  TOVDBLookupDialog* ProjectLookupDialog = nullptr;
  TOVDBLookupDialog* BuyerPlannerLookupDialog = nullptr;
  TOVEnumWithIDLookupDataSet* OrderTypeLookupDataSet = nullptr;
  TIniOut* LookupIniOut = nullptr;
  TOVRcmReportDatamodule* DataModule = nullptr;

  void PublishOptions();
  // Runs the lookup of the edit: OK puts the chosen code in it (an empty one empties it).
  void LookupButtonClick(TOVButtonEdit* edit);
  // Checks or unchecks every entry of the check list last clicked.
  void CheckAll(bool checked);
  // The numbers of the checked entries of a list, increasing.
  std::vector<int32_t> CheckedNumbers(TOVCheckList* list) const;

  TIniOut* HasPersistentProperties() override { return LookupIniOut; }
  void UserPreferencesChange() override;
  static void RequiredClasses(TOVRequiredClassesList& list);

 protected:
  void AfterConstruction() override;

 private:
  void FillCheckLists();
  TOVCheckList* m_lastClickedList = nullptr;
  std::vector<std::unique_ptr<TObject>> m_itemData;
  bool m_publishing = false;
};
