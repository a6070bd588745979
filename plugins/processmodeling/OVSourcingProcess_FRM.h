#pragma once
// The Sourcing Processes applet: one sourcing process, chosen in the core
// plug-in's sourcing process selector or given by a master applet, with its
// description, order size and order grouping, the items and planning item
// groups that use it, and its process steps as a grid and as a network
// graph, the core plug-in's operations and bill-of-material grids following
// the current step. It publishes the process, its bucket series, the step
// and the item as a master.

#include <map>
#include <memory>

#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/DBGrids.h"
#include "plugins/processmodeling/OVSourcingProcess_DM.h"
#include "plugins/processmodeling/OVSourcingProcess_O.h"

class TColorDialog;
class TIniOut;
class TLabel;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVDBButtonEdit;
class TOVDBDateTimeEdit;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupComboBox;
class TOVDBLookupDialog;
class TOVShapeNode;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRzSplitter;
class TShape;
class TTabSheet;
struct IOVColorOptions;
struct IOVPickerAppletForm;

// The colours of the applet, in the order they are registered.
struct TOVSourcingProcessColor {
  const char* name;
  int32_t caption;
  TColor defaultColor;
};
inline constexpr TOVSourcingProcessColor SourcingProcessColors[] = {
    {"COVProcessStepGraphFirstColor", 12641, clGreen},    {"COVProcessStepGraphMiddleColor", 12642, clBlue},
    {"COVProcessStepGraphLastColor", 12643, clRed},       {"COVProcessStepPredecessorsColor", 12644, clYellow},
    {"COVProcessStepSuccessorsColor", 12645, clTeal}};

// The brush and font of a step grid cell.
struct TOVStepCellColors {
  TColor Brush;
  TColor Font;
  friend bool operator==(const TOVStepCellColors&, const TOVStepCellColors&) = default;
};

class TOVSourcingProcessForm : public TOVDataAppletForm {
  OV_CLASS(TOVSourcingProcessForm, TOVDataAppletForm)
 public:
  explicit TOVSourcingProcessForm(const TOVContainedFormArgs& args);
  ~TOVSourcingProcessForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  TIniOut* HasPersistentProperties() override { return SourcingIniOut; }
  void UserPreferencesChange() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void TransactionReadOnlyChanged() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;

  void OpenSelector();
  // The first process key of the master, as a record id; the invalid record id without one.
  static int32_t SourcingProcessIdFromContext(IOVMasterData* master);
  void RefreshContext();
  void SetDataVisible(bool visible);
  void ApplyReadOnly();
  void ChooseBucketSeries();
  void ShowOptions();
  void ShowBuckets();
  void BuildGraph();
  void SyncGraphSelection(int32_t stepId);
  TOVShapeNode* FindNodeByStepId(int32_t id) const { return StepGraph->FindNodeByStepId(id); }
  // How a step grid cell of the row's step draws in the state.
  TOVStepCellColors StepCellColors(int32_t rowStepId, TGridDrawState state) const;

  // ---- handlers
  void SourcingProcessDSDataChange(TField* field);
  void ProcessStepDSDataChange();
  void WarehouseItemDSDataChange();
  void NetGraphClick(TOVDisplayElement* element);
  void OrderQtyMethodDBLookupComboBoxClick();
  void LegendMouseDown(bool predecessors);
  // False for "+" and "-".
  static bool PositiveDBEditKeyPress(QChar key) { return key != u'+' && key != u'-'; }

  TOVSourcingProcessDatamodule* DataModule = nullptr;
  std::unique_ptr<TOVProcessStepGraph> StepGraph;
  ComPtr<IOVPickerAppletForm> Picker;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVContainerForm> BucketsApplet;
  TColor PredecessorColor = clYellow;
  TColor SuccessorColor = clTeal;
  int32_t SelectorButton = -1, OptionsButton = -1, BucketsButton = -1;
  bool PickerWasVisible = true;
  TOVShapeNode* LastClickedNode = nullptr;
  bool Notifying = false;

  // ---- the form's components
  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerHostPanel = nullptr;
  TPanel* DetailPanel = nullptr;
  TLabel* NoDisplayLabel = nullptr;
  TPageControl* SourcingProcessPageControl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *OrderSizeTabSheet = nullptr, *ProcessStepsTabSheet = nullptr;
  TPageControl* KindPageControl = nullptr;
  TTabSheet *ManufactTabSheet = nullptr, *DistributionTabSheet = nullptr, *PurchasingTabSheet = nullptr;
  TPageControl* WhereUsedPageControl = nullptr;
  TOVDBGrid *ItemGrid = nullptr, *PWIGGrid = nullptr, *ProcessStepsGrid = nullptr;
  TOVDBDateTimeEdit *EffectivityDateEdit = nullptr, *ExpiryDateEdit = nullptr;
  TOVDBDurationEdit* SupplyTimeEdit = nullptr;
  TOVDBLookupComboBox* OrderQtyMethodDBLookupComboBox = nullptr;
  TLabel *OrderGroupingBucketTypeLabel = nullptr, *OrderGroupingHorizonLabel = nullptr;
  TOVDBButtonEdit* OrderGroupingBucketTypeEdit = nullptr;
  TOVDBEdit *OrderGroupingHorizonEdit = nullptr, *OrderQuantityIncrementEdit = nullptr,
            *MinOrderQuantityEdit = nullptr, *MaxOrderQuantityEdit = nullptr;
  TRzSplitter *ProcessStepAndDetailSplitter = nullptr, *OperationAndBOMSplitter = nullptr;
  TPageControl* ProcessStepPageControl = nullptr;
  TTabSheet *GridTabSheet = nullptr, *GraphTabSheet = nullptr;
  TShape *ProcessStepPredLegend = nullptr, *ProcessStepSuccLegend = nullptr, *CurrentProcessStepLegend = nullptr;
  TOVNetGraph* NetGraph = nullptr;
  TOVAppletHostPanel *OperationsHostPanel = nullptr, *BOMsHostPanel = nullptr;
  TPopupMenu* SourcePopupMenu = nullptr;
  TColorDialog* ColorDialog = nullptr;
  TOVDBLookupDialog* BucketTypeLookupDialog = nullptr;
  TDataSource *SourcingProcessDS = nullptr, *ProcessStepDS = nullptr, *WarehouseItemDS = nullptr,
              *PlanningWIGDS = nullptr;
  TIniOut* SourcingIniOut = nullptr;
  // Edits by their field ("code", "weight", ...).
  std::map<QString, TOVDBEdit*> Edits;

 protected:
  void AfterConstruction() override;

 private:
  class TTraceScope;
  void CreateDescriptionPage();
  void CreateOrderSizePage();
  void CreateProcessStepsPage();
  TOVDBEdit* Row(QWidget* parent, const char* caption, const QString& field, int left, int top, int width,
                 bool readOnly, TDataSource* source = nullptr, int labelWidth = 130);
  void ColorLegends();
  void ProcessStepsGridDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);
  void SetStepGridOptions(bool rowSelect);
  void ExecuteDetailGrid(const QString& verb);
  bool m_loading = true;
  bool m_destroying = false;
};
