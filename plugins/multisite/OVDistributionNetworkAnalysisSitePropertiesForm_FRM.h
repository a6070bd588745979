#pragma once
// The "Site Properties" dialog of the distribution network analysis applet:
// five charts of one site or warehouse for the applet's current item (or all
// items): its warehouses' average inventory, planned against target
// inventory, what it receives per sending node (actual and, for a warehouse,
// by weight) and what it sends per receiving node. The button on the button
// bar makes the chart on show the one the applet's node hints use. The
// applet keeps one instance, modeless and on top, and re-points it.

#include "framework/OVModalForm_FRM.h"
#include "platform/vcl/Graphics.h"

class TIniOut;
class TOVChart;
class TOVModalButtonBar;
class TOVPageControl;
class TOVRadioButton;
class TPanel;
class TPieSeries;
class THorizBarSeries;
class TChartSeries;
class TStringList;
class TTabSheet;
class TOVDistributionNetWorkAnalysisDatamodule;
class TOVDNADistributionItem;
class TOVDNADistributionNode;

class TOVDistributionNetworkAnalysisSitePropertiesForm : public TOVModalForm {
  OV_CLASS(TOVDistributionNetworkAnalysisSitePropertiesForm, TOVModalForm)
 public:
  explicit TOVDistributionNetworkAnalysisSitePropertiesForm(const TOVContainedFormArgs& args);
  ~TOVDistributionNetworkAnalysisSitePropertiesForm() override;

  TIniOut* HasPersistentProperties() override { return IniOut; }

  void SetNode(TOVDNADistributionNode* node) { Node = node; }
  void SetItem(TOVDNADistributionItem* item) { Item = item; }
  void SetHintDisplay(uint8_t value);
  void SetReadOnly(bool value);
  // Fills the charts for Node and Item, selects the page and names the node.
  void RefreshCharts();
  void UpdateTabs();

  void SitePropertiesPageControlChange();
  void GraphHintDisplayCheckBoxClick();
  // The hint lines of a slice of one of the four pies.
  void PieChartGetHint(TOVChart* chart, TChartSeries* series, int pointIndex, TStringList& lines);

  bool Updating = false;
  std::function<void(TObject*)> OnClosed;
  TOVDistributionNetWorkAnalysisDatamodule* DataModule = nullptr;
  uint8_t HintDisplay = 0;
  TOVDNADistributionItem* Item = nullptr;
  TOVDNADistributionNode* Node = nullptr;
  int32_t SitePageIndex = 0;
  int32_t WarehousePageIndex = 0;
  QString BaseCaption;
  std::function<void(TObject*)> OnHintDisplayChanged;
  int32_t DisplayPrecision = 2;
  bool ReadOnly = false;

  TOVPageControl* SitePropertiesPageControl = nullptr;
  TTabSheet *WarehousesTabSheet = nullptr, *ActualVsTargetInventoryTabSheet = nullptr,
            *IncomingActualTabSheet = nullptr, *IncomingTargetTabSheet = nullptr, *OutgoingTabSheet = nullptr;
  TPanel *AverageInventoryTitlePanel = nullptr, *ActualvsTargetInventoryTitlePanel = nullptr,
         *IncomingTitlePanel = nullptr, *IncomingTargetTitlePanel = nullptr, *OutgoingTitlePanel = nullptr;
  TOVChart *WarehousesChart = nullptr, *ActualvsTargetInventoryChart = nullptr, *IncomingActualChart = nullptr,
           *IncomingTargetChart = nullptr, *OutgoingChart = nullptr;
  TPieSeries *WarehousesSeries = nullptr, *IncomingActualSeries = nullptr, *IncomingTargetSeries = nullptr,
             *OutgoingSeries = nullptr;
  THorizBarSeries *ActualInventoryValueSeries = nullptr, *TargetInventoryValueSeries = nullptr;
  TOVModalButtonBar* DistributionNetworkAnalysisSitePropertiesModalButtonBar = nullptr;
  TOVRadioButton* GraphHintDisplayRadioButton = nullptr;
  TIniOut* IniOut = nullptr;

 private:
  bool IsSite() const;
  TOVDNADistributionNode* SliceNode(TChartSeries* series, int pointIndex) const;
  QString Text(int32_t id);
};
