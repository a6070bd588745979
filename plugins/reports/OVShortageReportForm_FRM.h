#pragma once
// The shortages report: for each purchased warehouse item that runs short,
// its shortage points with the running cumulative quantity and, on demand,
// the purchase orders allocated to each point and the demand it affects.

#include "plugins/reports/OVReportDefinitionForm_FRM.h"

class TDataSource;
class TOVDBService;
class TOVTable;
class TOVTransaction;
class TQSleeper;

class TOVShortageReportForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVShortageReportForm, TOVReportDefinitionForm)
 public:
  explicit TOVShortageReportForm(TComponent* owner);

  enum THeaderValue { hOptions, hLastOnHandUpdate, hFilterCaption, hFilter, hEndDate, hSort, HeaderValueCount };
  enum TItemValue { iSite, iItem, iDescription, iWarehouse, iLeadTime, iConstraintType, iOnHand, ItemValueCount };
  enum TPointValue { pDate, pShortage, pCumulative, PointValueCount };
  enum TOrderValue { oType, oOrder, oItem, oQuantity, OrderValueCount };
  enum TPurchaseValue { poOrder, poQuantity, poPlanned, poDue, PurchaseValueCount };

  TOVTransaction* Transaction = nullptr;
  TOVDBService* ShortageService = nullptr;
  TQSleeper* QSleeper = nullptr;
  TOVTable* MaterialShortageTable = nullptr;
  TOVTable* ItemShortageTable = nullptr;
  TOVTable* ItemShortageDataTable = nullptr;
  TOVTable* AffectedPOTable = nullptr;
  TOVTable* AffectedOrdersTable = nullptr;
  TOVTable* AffectedOrdersNotAssociatedTable = nullptr;
  TOVTable* BuyerPlannerTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* ItemTable = nullptr;

  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* ItemBand = nullptr;
  TQRCustomBand* ContinuedBand = nullptr;
  TQRCustomBand* PointsHeaderBand = nullptr;
  TQRCustomBand* PointBand = nullptr;
  TQRCustomBand* PointsFooterBand = nullptr;
  TQRCustomBand* PurchaseHeaderBand = nullptr;
  TQRCustomBand* PurchaseBand = nullptr;
  TQRCustomBand* DemandHeaderBand = nullptr;
  TQRCustomBand* DemandBand = nullptr;
  TQRCustomBand* UnlinkedHeaderBand = nullptr;
  TQRCustomBand* UnlinkedBand = nullptr;
  TQRLabel* HeaderValues[HeaderValueCount] = {};
  TQRLabel* ItemValues[ItemValueCount] = {};
  TQRLabel* ContinuedValues[ItemValueCount] = {};
  TQRLabel* PointValues[PointValueCount] = {};
  TQRLabel* TotalValue = nullptr;
  TQRLabel* CumulativeTotalValue = nullptr;
  TQRLabel* PurchaseValues[PurchaseValueCount] = {};
  TQRLabel* DemandValues[OrderValueCount] = {};
  TQRLabel* UnlinkedValues[OrderValueCount] = {};

  int32_t BuyerPlannerID = -1;
  int32_t SiteID = -1;
  int32_t ItemID = -1;
  QString WarehouseCode;
  bool TopDown = false;
  bool ShowOrders = false;
  double ReportTime = 0;
  double StartDate = 0;
  double EndDate = 0;
  int32_t SortBy = 0;
  double CumulativeQty = 0;
  bool ItemHeaderPrinted = false;

  bool PrepareData() override;
  // The current item shortage's texts, by item value.
  QStringList ItemTexts() const;
  // A shortage point's date: the day of startDate + 12 hours, "Before" when null.
  QString PointDateText(const OleVariant& startDate) const;
  // "Distribution Order", "Manufacturing Order" or empty, by the order's class.
  QString OrderTypeText(int32_t orderID) const;
  // The texts of an affected demand row of table.
  QStringList OrderTexts(const TOVTable& table) const;
  QStringList PurchaseTexts() const;
  // Quantities with two decimals and thousands separators, with the item's unit.
  QString QuantityText(double quantity) const;

 private:
  void FillHeader();
  bool ReadResult(int32_t resultID);
  bool m_fieldsAdded = false;
};
