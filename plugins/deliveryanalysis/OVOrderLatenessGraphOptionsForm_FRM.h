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

class TCheckBox;
class TGroupBox;
class TLabel;
class TOVUnitEdit;
class TRadioButton;
class TTabSheet;

// The order lateness options: the order types, the lateness filter, the
// date basis, bubble size and legend, and the core plug-in's horizon,
// lateness preferences and colour pages.
class TOVOrderLatenessAnalysisGraphOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVOrderLatenessAnalysisGraphOptionsForm, TOVOptionsForm)
 public:
  explicit TOVOrderLatenessAnalysisGraphOptionsForm(const TOVContainedFormArgs& args);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void HasInnerOptionsForms(QStringList& list) override;
  // It opens on "Others" whichever tab it was closed on.
  void LoadClassContext() override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;

  // Set by the applet before the dialog is shown.
  void SetOrderTypePageVisible(bool visible);
  // The legend-shape group and the "Order Types" legend.
  void HideLegendShape();
  bool SupplyModeAllowed = true;
  bool OrderTypePageVisible = true;

  void OrderModeRadioButtonClick();
  void DemandCheckBoxClick(TCheckBox* sender);
  void SupplyCheckBoxClick(TCheckBox* sender);
  void ControlChangeState();

  TTabSheet *HorizonTabSheet = nullptr, *OrderTypeTabSheet = nullptr, *FiltersTabSheet = nullptr,
            *LatenessTabSheet = nullptr, *ColorTabSheet = nullptr, *OthersTabSheet = nullptr;
  TRadioButton *DemandOrdersRadioButton = nullptr, *SupplyOrdersRadioButton = nullptr;
  TGroupBox *DemandGroupBox = nullptr, *SupplyGroupBox = nullptr, *EndSupplyGroupBox = nullptr;
  TCheckBox *CustomerOrderLinesCheckBox = nullptr, *ForecastsCheckBox = nullptr, *PurchaseCheckBox = nullptr,
            *DistributionCheckBox = nullptr, *ManufacturingCheckBox = nullptr, *EndSupplyCheckBox = nullptr;
  TGroupBox* LatenessTypeGroupBox = nullptr;
  TRadioButton *EarlyRadioButton = nullptr, *LateRadioButton = nullptr;
  TLabel* OnTimeThresholdLabel = nullptr;
  TOVUnitEdit* OnTimeThresholdUnitEdit = nullptr;
  TGroupBox *LatenessBasedOnGroupBox = nullptr, *BubbleSizeGroupBox = nullptr, *LegendModeGroupBox = nullptr,
            *LegendShapeGroupBox = nullptr;
  TRadioButton *CommittedDateRadioButton = nullptr, *RequestedDateRadioButton = nullptr;
  TRadioButton *ValueRadioButton = nullptr, *RevenuesRadioButton = nullptr, *ProfitRadioButton = nullptr;
  // By LegendMode: priority, order types, customers, sites/warehouses, items, lateness variation.
  TRadioButton* LegendModeRadioButtons[6] = {};
  TRadioButton *CircleRadioButton = nullptr, *OrderTypeShapeRadioButton = nullptr;

 private:
  TOVOrderLatenessCallBack* Options() const { return dynamic_cast<TOVOrderLatenessCallBack*>(Callback); }
  void EnableOrderTypeBoxes();
  void EnableDateBasis();
  void EnableSizeBasis();
  void EnableLegendModes();
  void MarkDirtyIfChanged();
  // The radios of ProblemType, ReferenceMode, OrderValueMode, LegendMode and LegendShape by value.
  TRadioButton* ProblemTypeRadio(uint8_t value) const;
  TRadioButton* ReferenceModeRadio(uint8_t value) const;
  TRadioButton* OrderValueModeRadio(uint8_t value) const;
  TRadioButton* LegendModeRadio(uint8_t value) const;
  TRadioButton* LegendShapeRadio(uint8_t value) const;
};
