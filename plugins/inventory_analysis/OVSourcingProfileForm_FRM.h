/*
 * Declares the options dialog and the main form of an applet, plus the small object that carries
 * settings between them. The form holds the live horizon, grouping, data type and constraint
 * settings, while TOVSourcingProfileOptions holds the copy that the dialog's two Update methods
 * exchange with the radio buttons and check box. Tables live in a separate data module, which the
 * form reaches through one pointer and which also holds the flag for user-defined buckets. The
 * Create methods build the controls, the toolbar and the menus, and the remaining methods react to
 * the master, the charts and the grid.
 */
#pragma once
// The Sourcing Profile applet: for one warehouse item, from its own item
// selector or from a master's context, the planned and target load of each
// sourcing process (or process class) per day, week, month, year or
// user-defined bucket, charted with the two loads of the selected bucket as
// pies; in user-defined buckets the targets and maximums are edited in the
// grid and written to the item's sourcing profiles.

#include <memory>

#include "charts/OVChartView_CMP.h"
#include "framework/OVOptionsForm_FRM.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/inventory_analysis/OVSourcingProfileDatamodule_DM.h"

class TEdit;
class TIniOut;
class TLabel;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVColumnChooserDialog;
class TOVContextCompare;
class TOVDBNavigator;
class TOVPieSeries;
class TOVReportGenerator;
class TOVStaticLine;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TCheckBox;
class TSpeedButton;
class TChartSeries;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;

// The values exchanged with the options dialog.
class TOVSourcingProfileOptions : public TOVOptionsFormCallback {
  OV_CLASS(TOVSourcingProfileOptions, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;

  // The defaults match those of the form's own DataType, Aggregation, ConstraintType and
  // AutomaticHorizon fields, so a new callback and a new form start from the same settings.
  uint8_t DataType = 0;
  bool Aggregation = false;
  uint8_t ConstraintType = 0;
  bool AutomaticHorizon = false;
};

// Horizon and colour pages, a View page (data type, aggregation) and an
// Others page (constraint type, automatic horizon).
class TOVSourcingProfileOptionForm : public TOVOptionsForm {
  OV_CLASS(TOVSourcingProfileOptionForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  void ParamChange();

  // The radio groups' buttons, by item index.
  TRadioButton* DataTypeRadios[4] = {};
  // Two buttons stand for one bool in the callback, and likewise two for ConstraintType, whereas
  // the four DataTypeRadios cover the values 0 to 3.
  TRadioButton* AggregationRadios[2] = {};
  TRadioButton* ConstraintTypeRadios[2] = {};
  TCheckBox* AutomaticHorizonCheckBox = nullptr;

 protected:
  void AfterConstruction() override;
};

class TOVSourcingProfileForm : public TOVDataAppletForm {
  OV_CLASS(TOVSourcingProfileForm, TOVDataAppletForm)
 public:
  explicit TOVSourcingProfileForm(const TOVContainedFormArgs& args);
  // Declared here and defined elsewhere because the unique_ptr members point to classes such as
  // TOVContextCompare that are only forward declared; deleting them needs the complete type, which
  // an implicit inline destructor would lack.
  ~TOVSourcingProfileForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  // Gives null until IniOut has been created.
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void UserPreferencesChange() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool settled) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionRefreshed() override;
  // The answer goes back through the reference, so a refusal is made by setting allow to false,
  // not by a return value; FormCloseQuery uses canClose in the same way.
  void TransactionIsCommiting(bool& allow) override;
  void TransactionReadOnlyChanged() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void BeforeClose() override;

  // ---- operations
  void HandleContext(IOVMasterData* master);
  void MainChartDragOver(TObject* source, bool& accept);
  void MainChartDragDrop(TObject* source);
  void ClearApplet();
  void RefreshHorizon();
  // Group mode 0..3 and whether the user-defined buckets are shown.
  void SetGroupShape(uint8_t mode, bool custom);
  void NextGroup();
  void RequestAgain();
  void SetDataType(uint8_t type);
  void SetAggregation(bool flag);
  void UpdateLeftAxisTitle();
  void UpdateEditableColumns();
  void UpdatePieCharts();
  void PublishMasterData();
  void ShowOptionDialog();
  void SetButtonState();
  TColor SeriesColor(int32_t key);
  // The null test makes this false before the data module exists, so code that runs during
  // construction can ask without a check of its own. The flag itself is kept in the module, not
  // copied here.
  bool CustomBuckets() const { return DataModule && DataModule->CustomBuckets; }

  // ---- handlers
  void RequestDone();
  void TargetChanged();
  void MainChartAfterSelectionChange();
  void PieSelectionChange(TOVChart* pie);
  // The texts of the legend, hint and axis handlers are handed back through their reference
  // parameters.
  void ChartLegendGetLegendInfo(int index, QString& caption);
  void MainChartGetHint(TChartSeries* series, int pointIndex, TStringList& lines);
  void MainChartGetAxisLabel(int valueIndex, QString& text);
  void SourcingChartViewAfterUpdate();
  void ChartPopupPopup();
  void SeriesDataGridCanEditAcceptKey(QChar key, bool& accept);
  void SeriesDataGridUpdateReportHeader(TOVReportGenerator* generator);

  // ---- state
  int32_t HelpContext = 0;
  TOVSourcingProfileDataModule* DataModule = nullptr;
  std::unique_ptr<TOVSourcingProfileOptions> Options;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  // The ComPtr members hold counted references to interfaces, unlike the plain pointers around
  // them, which release nothing when the form goes.
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVPickerAppletForm> ItemSelector;
  bool IsDetail = false;
  // A TDateTime counts days, so 0 is itself a date, 30 December 1899, and not a distinct empty
  // value.
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  uint8_t ConstraintType = 0;
  uint8_t GroupMode = 0;
  // Values 0 to 3 fit the four-element arrays DataTypeRadios, DataTypeEntries and DataTypeMenus. A
  // further data type means enlarging all three together.
  uint8_t DataType = 0;
  bool Aggregation = false;
  bool AutomaticHorizon = false;
  bool PickBestGroup = false;
  bool SelectionSync = false, GridSync = false;
  bool Constructing = false;
  int32_t SelectedView = 0;
  int32_t ProgressCookie = 0;
  // Toolbar ids start at -1 so that an id of 0 is not mistaken for a button that has not been made
  // yet.
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, SeriesDataButton = -1, DataTypeButton = -1,
          DataTypeMenuButton = -1, GroupCycleButton = -1, GroupMenuButton = -1, OptionsButton = -1;
  int32_t DataTypeEntries[4] = {-1, -1, -1, -1};
  // There are five entries for four group modes: indexes 0 to 3 are the modes of SetGroupShape,
  // while index 4 has no mode of its own and corresponds to its custom flag. GroupMenus is laid
  // out in the same way.
  int32_t GroupEntries[5] = {-1, -1, -1, -1, -1};  // day .. year, user-defined

  // ---- the form's components
  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerAppletHostPanel = nullptr;
  TOVChart* MainChart = nullptr;
  TOVStaticLine* SelectedBucketLine = nullptr;
  TOVChartView* SourcingChartView = nullptr;
  TOVAppletTool *LegendAppletTool = nullptr, *MetricsAppletTool = nullptr, *SeriesDataAppletTool = nullptr;
  TOVChartLegend* ChartLegend = nullptr;
  TOVChart *TargetPieChart = nullptr, *PlannedPieChart = nullptr;
  TOVPieSeries *TargetPieSeries = nullptr, *PlannedPieSeries = nullptr;
  TLabel *TargetPieLabel = nullptr, *PlannedPieLabel = nullptr;
  TPanel* DetailPanel = nullptr;
  TEdit *CodeEdit = nullptr, *DescriptionEdit = nullptr, *CostEdit = nullptr, *SupplyTimeEdit = nullptr;
  TSpeedButton* ColumnChooserButton = nullptr;
  TOVDBNavigator* DBNavigator = nullptr;
  TOVChartDBGrid* SeriesDataGrid = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TDataSource *SourceDataSource = nullptr, *DataDataSource = nullptr;
  TPopupMenu *ChartPopup = nullptr, *GridPopup = nullptr;
  TMenuItem* AggregationMenus[2] = {};
  TMenuItem* GroupMenus[5] = {};  // day .. year, user-defined
  TMenuItem* DataTypeMenus[4] = {};
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateLayout();
  void CreatePies();
  void CreateGrid();
  void CreateChartView();
  void CreateMenus();
  void CreateToolbar();
  void CreateItemSelector();
  void CreateDataModule();
  void RegisterColors();
  TOVSeriesDefinition* VisibleDefinition() const;
  QString Message(int32_t id);
  bool m_closing = false;
};
