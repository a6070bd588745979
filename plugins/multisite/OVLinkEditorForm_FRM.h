#pragma once
// The link editor of the Distribution Networks applet: the distribution
// processes between two nodes for the applet's item (static relations, or
// the analysed exchanges in the dynamic view), a relation's duration, cost
// and default weights, the transport capacity resource of the selected
// relation (the Capacity Resource Detail applet hosted by verb), and the
// creation of a static relation through "BR: Create distribution process".
// Every change goes into the data module's LinkEditorTransaction: OK commits
// it when it reported a change, Cancel rolls it back.

#include <functional>
#include <memory>
#include <vector>

#include "framework/OVMasterDetailModalForm_FRM.h"
#include "platform/vcl/Graphics.h"

class TButton;
class TComboBox;
class TDataSource;
class TEdit;
class TIniOut;
class TLabel;
class TOVAppletTool;
class TOVButtonEdit;
class TOVChart;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVDurationEdit;
class TOVLabel;
class TOVModalButtonBar;
class TPageControl;
class TPanel;
class TPieSeries;
class TRzSpinEdit;
class TScrollBox;
class TShape;
class TTabSheet;
class TOVDistributionNetWorkAnalysisDatamodule;
class TOVDNADistributionItem;
class TOVDNADistributionNode;
class TOVDNADistributionProcess;

// The record id of a warehouse offered in the From and To lists.
class TOVWarehouseSelectorInfo : public TObject {
  OV_CLASS(TOVWarehouseSelectorInfo, TObject)
 public:
  explicit TOVWarehouseSelectorInfo(int32_t id) : ID(id) {}
  int32_t ID;
};

// One weight row on the "Default Weight" page: the supplier's colour, its
// unique code and a spin edit of the relation's weight.
class TOVWeightControlInfos : public TObject {
  OV_CLASS(TOVWeightControlInfos, TObject)
 public:
  // The row installs its layout on resize (the scroll box's holder's
  // resize event), chaining the handler it found there.
  TOVWeightControlInfos(TScrollBox* scrollBox, TNotifyEvent& resize, int index, TOVDNADistributionProcess* link);
  ~TOVWeightControlInfos() override;

  void Layout();
  void SetReadOnly(bool readOnly);

  TScrollBox* ScrollBox;
  TNotifyEvent& Resize;
  int Index;
  TOVLabel* Label = nullptr;
  TNotifyEvent PreviousResize;
  std::function<void(TOVWeightControlInfos*)> OnChange;
  bool ReadOnly = false;
  TShape* ColorShape = nullptr;
  TOVDNADistributionProcess* Link;
  TRzSpinEdit* SpinEdit = nullptr;
};

class TOVLinkEditorForm : public TOVMasterDetailModalForm {
  OV_CLASS(TOVLinkEditorForm, TOVMasterDetailModalForm)
 public:
  explicit TOVLinkEditorForm(const TOVContainedFormArgs& args);
  ~TOVLinkEditorForm() override;

  // The construction steps that take the applet's arguments (the rest of
  // the system's constructor): lists, pages, the hosted applet.
  void Setup(bool creation, TOVDistributionNetWorkAnalysisDatamodule* dataModule, int viewMode,
             TOVDNADistributionNode* fromNode, TOVDNADistributionNode* toNode, TOVDNADistributionItem* item);

  int ShowModal();
  void SetDurationUnit(int unit);
  void SetReadOnly(bool readOnly);
  void SetStartingTabIndex(int index) { StartingTabIndex = index; }
  // The position among the visible tabs of the active page.
  int TabIndex() const;

  TIniOut* HasPersistentProperties() override { return IniOut; }
  void LoadClassContext() override;
  void SaveClassContext() override;
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;

  void UpdateButtons();
  void LinkEditorButtonBarModalButtonClick(int button);
  void DistributionProcessDatasourceDataChange(bool singleField);
  void BuildWeightRows();
  void WeightChanged(TOVWeightControlInfos* row);
  void CreateRelation();
  void COLineDBNvgtrBeforeAction(int button);
  void TransportModeEditButtonClick();
  void ShowCreationPage(bool creation);
  // The weight chart is shown (some weight is not 0).
  bool WeightChartShown() const;

  int ViewMode = 1;
  TOVDNADistributionItem* Item = nullptr;
  TOVDNADistributionNode *FromNode = nullptr, *ToNode = nullptr;
  TOVDistributionNetWorkAnalysisDatamodule* DataModule = nullptr;
  int32_t CreationTransportResource = -1;
  bool CameFromInsert = false;
  bool ReadOnly = false;
  bool ChangesMade = false;
  int StartingTabIndex = 0;
  std::vector<std::unique_ptr<TOVWeightControlInfos>> WeightRows;
  std::function<void(class TOVReadWriteTransaction*)> PreviousTransactionHandler;

  TOVModalButtonBar* LinkEditorButtonBar = nullptr;
  TPageControl* DistributionProcessEditorPageControl = nullptr;
  TTabSheet *DistributionProcessCreationTabSheet = nullptr, *DistributionProcessEditionTabSheet = nullptr;
  TEdit* CreationCodeEdit = nullptr;
  TComboBox *FromWarehouseComboBox = nullptr, *ToWarehouseComboBox = nullptr;
  TOVButtonEdit* TransportModeEdit = nullptr;
  TOVDurationEdit* CreationDurationEdit = nullptr;
  TOVAppletTool* DistributionProcessAppletTool = nullptr;
  TOVDBNavigator* COLineDBNvgtr = nullptr;
  TOVDBGrid* DistributionProcessDBGrid = nullptr;
  TPageControl* DistributionProcessTabControl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *DefaultWeightTabSheet = nullptr, *TransportTabSheet = nullptr;
  TPageControl* DistributionProcessDescriptionPageControl = nullptr;
  TTabSheet *StaticLinksTabSheet = nullptr, *DynamicLinksTabSheet = nullptr;
  TOVDBEdit *CodeEdit = nullptr, *CostEdit = nullptr, *FromWarehouseEdit = nullptr, *ToWarehouseEdit = nullptr,
            *OriginEdit = nullptr, *AverageFlowValueEdit = nullptr, *AverageFlowQtyEdit = nullptr,
            *FromDynamicWarehouseEdit = nullptr, *ToDynamicWarehouseEdit = nullptr;
  TOVDBDurationEdit* DurationEdit = nullptr;
  TOVAppletTool* WeightEditAppletTool = nullptr;
  TScrollBox* WeightEditScrollbox = nullptr;
  TPanel *WeightChartPanel = nullptr, *WeightTitlePanel = nullptr;
  TOVChart* WeightChart = nullptr;
  TPieSeries* WeightSeries = nullptr;
  TPanel* CapacityResourceDetailAppletHostPanel = nullptr;
  TLabel* NoTransportLabel = nullptr;
  TDataSource *DistributionProcessDatasource = nullptr, *SRCSourceWarehouse = nullptr,
              *SRCDestinationWarehouse = nullptr, *SRCTransportMode = nullptr;
  TOVDBLookupDialog* TransportModeLookupDialog = nullptr;
  TIniOut* IniOut = nullptr;

 private:
  QString Text(int32_t id);
  void ShowWeightChart();
  bool m_loading = true;
  bool m_destroying = false;
};
