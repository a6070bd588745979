#pragma once
// The Supply Recommendations applet's data module: the three recommendation
// tables (supply order changes, new orders, the others: skip demand, skip
// supply, target inventory), the lookup tables of the applet's filters, the
// enumeration lookups of action, status and class texts, and the switch
// between standalone mode and the change recommendations of one supply order.

#include <QtCore/QString>
#include <initializer_list>

#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBLinks.h"

// An invalid or unreachable supply order id.
OV_DECLARE_EXCEPTION(, EInvalidId, Exception)

class TOVRecommendationsDM : public TOVDataModule {
  OV_CLASS(TOVRecommendationsDM, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // Recommendation values.
  static constexpr int32_t kStatusOpen = 1, kStatusConfirmed = 3, kStatusRejected = 4;
  static constexpr int32_t kActionSkipDemand = 8, kActionTargetInventory = 9, kActionSkipSupply = 10;
  // The classes of the Others table.
  static constexpr int32_t kTargetInventoryRcmClass = 124, kSkipDemandRcmClass = 126, kSkipSupplyRcmClass = 180;

  TOVTable* SOChangeRcmTbl_ = nullptr;
  TOVTable* BaseSONewRcmTbl_ = nullptr;
  TOVTable* OtherRcmTbl_ = nullptr;
  TOVTable* SupplyOrderTbl_ = nullptr;
  TOVTable* LkpSiteTbl_ = nullptr;
  TOVTable* LkpItemTbl_ = nullptr;
  TOVTable* LkpBuyerPlannerTbl_ = nullptr;
  TOVTable* LkpWarehouseTbl_ = nullptr;
  TOVTable* LkpProjectTbl_ = nullptr;
  TOVTable* LkpSupplierTbl_ = nullptr;
  TOVTable* MasterBuyerPlannerTbl_ = nullptr;
  // Never opened: the table the enumeration lookups are bound to.
  TOVTable* RecommendationTbl_ = nullptr;
  TDataSource* SupplyOrderDS = nullptr;
  TDataSource* MasterBuyerPlannerDS = nullptr;

  TOVEnumLookupDataSet* RcmActionsLookupDataSet = nullptr;
  TOVEnumLookupDataSet* ChangeRcmActionRscStrDataSet = nullptr;
  TOVEnumLookupDataSet* OrderTypesLookupDataSet = nullptr;
  TOVEnumLookupDataSet* SupplyOrderClassRscStrDataSet = nullptr;
  TOVEnumLookupDataSet* RcmStatusDSxxx = nullptr;
  TOVEnumLookupDataSet* RcmStatusStringDS = nullptr;
  TOVEnumWithIDLookupDataSet* ClassTypeLookupDataSet = nullptr;

  int32_t DisplayPrecision = 0;
  TNotifyEvent OnDisplayPrecisionChanged;
  TNotifyEvent OnRefreshDataAppletContext;
  // The document's scenario is the actual plan.
  bool InActualPlan = false;

  void OpenMainDataSets();
  // The change recommendations of the supply order SupplyOrderTbl_ is on.
  void SetDDCtx_RecommendationsBySupplyOrder();
  // Back to all recommendations; the Others table keeps its state.
  void SetMasterMode();
  // Raises EInvalidId for the invalid id and for one SupplyOrderTbl_ cannot reach.
  void Show_RecommendationsBySupplyOrder(int32_t supplyOrderID);
  void RefreshDataAppletContext();
  void SetDisplayPrecision(int32_t value);

  // Open (close) each table that is not (is) active, in order; a failure
  // gets the routine and the table's name appended and is raised again.
  static void TryOpeningDataSets(std::initializer_list<TOVTable*> tables);
  static void TryClosingDataSets(std::initializer_list<TOVTable*> tables);

  // ---- Handlers
  void RcmTbl_BeforeInsert(TDataSet* dataSet);
  void RcmTbl_BeforeDelete(TDataSet* dataSet);
  void RcmTbl_AfterScroll(TDataSet* dataSet);
  void RcmTbl_BeforeOpen(TDataSet* dataSet);
  void SoChangeRcmTbl_CalcFields(TDataSet* dataSet);
  void StatusGetText(TField* sender, QString& text, bool displayText);
  void StatusSetText(TField* sender, const QString& text);
  void OtherRcmTbl_calculated_transactionCodeGetText(TField* sender, QString& text, bool displayText);

 protected:
  void Construct() override;
  void DestroyModule() override;

 private:
  // Entry and exit of a method, traced at level 4.
  class TTraceScope;
  QString Message(int32_t id);
};
