#pragma once
// The order lateness option set shared by the applet, its data module and
// its options dialog, and the options dialog (the core plug-in's horizon and
// colour pages).

#include "framework/OVOptionsForm_FRM.h"

class TOVOrderLatenessCallBack : public TOVOptionsFormCallback {
  OV_CLASS(TOVOrderLatenessCallBack, TOVOptionsFormCallback)
 public:
  // Order modes, problem types, reference modes, value modes and legend modes.
  enum : uint8_t { DemandOrders = 0, SupplyOrders = 1 };
  enum : uint8_t { EarlyOrders = 0, LateOrders = 2 };
  enum : uint8_t { CommittedDate = 0, RequestedDate = 1 };
  enum : uint8_t { ValueMode = 0, RevenueMode = 1, ProfitMode = 2 };
  enum : uint8_t { LegendPriority = 0, LegendOrderType, LegendCustomers, LegendSites, LegendItems, LegendLateness };

  uint8_t OrderMode = 0;
  uint8_t ProblemType = 0;
  bool UseCustomerOrderLines = false;
  bool UseForecasts = false;
  bool UsePurchaseOrders = false;
  bool UseDistributionOrders = false;
  bool UseManufacturingOrders = false;
  bool CustomerOrderLinesAvailable = false;
  bool ForecastsAvailable = false;
  bool ManufacturingOrdersAvailable = false;
  bool PurchaseOrdersAvailable = false;
  bool DistributionOrdersAvailable = false;
  bool EndSupplyOnly = false;
  int32_t OnTimeThreshold = 0;
  uint8_t ReferenceMode = 0;
  uint8_t OrderValueMode = 0;
  uint8_t LegendMode = 0;
  uint8_t LegendShape = 0;
  int32_t LatenessThreshold = 0;
  int32_t LatenessGranularity = 0;
};

// Its pages edit the horizon and the colours; the lateness settings of the
// callback are kept as they are.
class TOVOrderLatenessAnalysisGraphOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVOrderLatenessAnalysisGraphOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;

  // Set by the applet before the dialog is shown.
  bool SupplyModeAllowed = true;
  bool OrderTypePageVisible = true;
  bool LegendShapeVisible = true;
};
