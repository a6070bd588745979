#pragma once
// The Master Plan applet: for one warehouse SKU item, warehouse item family,
// SKU item, item family or buyer/planner, chosen in the hosted item selector
// or published by a master, it asks the server for the master plan of a
// range of days, groups the daily figures into buckets of a day, week, month
// or year and shows them in a grid below the item's details. It publishes
// its selection and the selected bucket, and opens the supply plan editor.

#include <QtCore/QVector>

#include "foundation/OVDateGroup_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/Grids.h"
#include "plugins/synchronized_planning/OVConstrainedMasterPlanData_O.h"

class TCheckBox;
class TColorDialog;
class TDataSource;
class TEdit;
class TGroupBox;
class TIniOut;
class TLabel;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVDateTimeEdit;
class TOVDBService;
class TOVMatrixGrid;
class TOVSupplyPlanEditorForm;
class TOVSupplyPlanEditorParam;
class TOVTable;
class TOVTransaction;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TScrollBox;
class TShape;
struct IOVPickerAppletForm;

inline const QString MasterPlanServiceName = QStringLiteral("Constrained Master Plan Metrics");
inline const QString EditableMasterPlanServiceName = QStringLiteral("BR: Editable master plan");
inline const QString MasterPlanItemSelectorVerb = QStringLiteral("{A4C8E45D-7329-11D1-A152-006097B00670}");
inline const QString MasterPlanDetailCreationFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");

// The master plan's service components, its result and item tables, and the
// texts of their time fence, safety stock and on-hand fields.
class TOVConstrainedMasterPlanningDataModule : public TOVDataModule {
  OV_CLASS(TOVConstrainedMasterPlanningDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTransaction *CMPServiceTransaction = nullptr, *SupplyEditionTransaction = nullptr;
  TOVDBService *CMPService = nullptr, *SupplyEditionService = nullptr;
  TOVTable *CMPTable = nullptr, *CMPDataTable = nullptr;
  TOVTable *WarehouseSKUItemTable = nullptr, *WarehouseItemFamilyTable = nullptr, *SKUItemTable = nullptr,
           *ItemFamilyTable = nullptr, *BuyerPlannerTable = nullptr;
  TDataSource* CMPDataSource = nullptr;

  TDateTime LastOnHandUpdate = COVAPIInvalidDateTime;
  bool Aggregated = false;
  bool ShowValues = false;
  int Precision = 2;

  // A time fence (seconds) as the date it ends on after the last on-hand update; "N/A" without one.
  QString TimeFenceText(double seconds) const;
  // Type 3: the fence's date; other types their name ("Within planning horizon", "Never").
  QString ConstraintTimeFenceText(int32_t type, double seconds) const;
  QString SafetyStockText(double value) const;
  QString QuantityText(double value) const;
  QString NotAvailableText() const;

 protected:
  void Construct() override;

 private:
  QString Msg(int32_t id, const char* fallback) const;
};

class TOVConstrainedMasterPlanningForm : public TOVDataAppletForm {
  OV_CLASS(TOVConstrainedMasterPlanningForm, TOVDataAppletForm)
 public:
  // The grid's rows below the headers.
  enum { RowCount = 11 };

  explicit TOVConstrainedMasterPlanningForm(const TOVContainedFormArgs& args);
  ~TOVConstrainedMasterPlanningForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void UserPreferencesChange() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void TransactionRefreshed() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;

  // ---- the master plan
  void RunMasterPlanMetrics();
  void MasterPlanMetricsDone(int32_t resultCode);
  void BuildBuckets();
  void GetCellValue(int row, int bucket, QString& text, TColor& colour);
  QString FormatValue(double value);
  int32_t ConstraintMode() const;

  // ---- the applet
  bool CanEditSupplyPlan();
  void SetGroupMode(TOVGroupMode mode);
  // The smallest bucket size whose count fits its default horizon.
  static TOVGroupMode GroupModeFor(TDateTime start, TDateTime end);
  void ChooseGroupMode();
  void SelectionChanged();
  void PublishContext();
  void RefreshDocumentInfo();
  void DateTimePickerChange(TObject* sender);
  void OptionChange();
  void ColorShapeMouseDown(TShape* shape);
  void CreateItemSelector();
  TDateTime StartDate() const;
  TDateTime EndDate() const;
  // The day of the document's last on-hand update, or today when it has none: no start lies before it.
  TDateTime EarliestStartDate() const;
  void SetDates(TDateTime start, TDateTime end);
  // The item table of a selection kind; nil for 0 and 5.
  TOVTable* ItemTable(int kind) const;

  // ---- the grid
  void UpdateColumnCount();
  void FillGrid();
  TDateTime GetBucketEndDate(TDateTime date) const;
  QString BucketHeaderText(TDateTime date) const;
  int ColumnOfDate(TDateTime date) const;
  // The days a column's bucket covers; both 0 for column 0.
  void ColumnRange(int col, TDateTime& start, TDateTime& end) const;
  QString CellHint(int col, int row);
  // The text "Send Grid Data To Clipboard" copies.
  QString GridClipboardText() const;
  void SentToClipboardMenuClick();
  void DetailStringGridSelectCell(int col);
  void DetailStringGridDblClick(int col, int row);
  void DrawFenceLines(int col, int row, const TRect& rect);

  // ---- the supply plan editor
  void EditSupplyPlan();
  void ApplySupplyPlanChange(TOVSupplyPlanEditorParam& param);
  void SupplyPlanChangeDone(int32_t resultCode);

  int32_t HelpContext = 7001;
  // What the applet adds to the compound caption.
  QString ItemCaption;
  int SelectionKind = 0;
  int32_t SelectedID = 0;
  bool DataLoaded = false;
  TOVGroupMode GroupMode = ovgrOneDay;
  int SelectedColumn = -1;
  int DisplayPrecision = 2;
  TOVConstrainedMasterPlanData DailyPlan, BucketPlan;
  TDateTime DataStart = 0, DataEnd = 0;
  ComPtr<IOVPickerAppletForm> ItemSelector;
  ComPtr<IOVMasterData> DrillDownMaster;
  bool CostAccessDenied = false;
  TOVSupplyPlanEditorForm* EditorForm = nullptr;
  TColor LeadTimeColor = clRed, ForecastTimeFenceColor = clGreen;
  int32_t SelectorButton = -1, DetailButton = -1, GroupButton = -1, GroupDropDownButton = -1, EditButton = -1;
  QVector<int32_t> GroupMenuButtons;
  // Runs started (the metrics service) that have not answered yet.
  int PendingRuns = 0;
  // Supply plan changes sent that have not answered yet.
  int PendingEdits = 0;

  TOVConstrainedMasterPlanningDataModule* DataModule = nullptr;
  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerAppletHostPanel = nullptr;
  TPanel* DisplayLayoutPanel = nullptr;
  TScrollBox* DetailPanel = nullptr;
  TGroupBox *DisplayOptionsGroupBox = nullptr, *ItemDetailsGroupBox = nullptr;
  TOVDateTimeEdit *StartDateTimeEdit = nullptr, *EndDateTimeEdit = nullptr;
  TCheckBox *ShowCurrencyValuesCheckBox = nullptr, *AggregatedFamilyCheckBox = nullptr,
            *AggregatedDerivedFromCheckBox = nullptr;
  TRadioButton *FullyConstrainedRadioButton = nullptr, *PartlyConstrainedRadioButton = nullptr,
               *FullyUnconstrainedRadioButton = nullptr;
  TEdit *OnHandEdit = nullptr, *SafetyStockEdit = nullptr, *ConstraintTimeFenceEdit = nullptr,
        *ForecastTimeFenceEdit = nullptr, *LastMRPRunEdit = nullptr, *LastPERunEdit = nullptr;
  TShape *LeadTimeColorShape = nullptr, *ForecastTimeFenceColorShape = nullptr;
  TOVMatrixGrid* DetailStringGrid = nullptr;
  TPopupMenu* CMPPopupMenu = nullptr;
  TMenuItem *ModifySupplyPlanMenu = nullptr, *GroupByMenu = nullptr, *SendToClipboardMenu = nullptr;
  TMenuItem* GroupByItems[4] = {};
  TColorDialog* ColorDialog = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateGrid();
  void CreateToolbar();
  void ShowItemDetails();
  void Trace(const char* text);
  QString Msg(int32_t id, const char* fallback);
  bool m_settingDates = false;
  bool m_closing = false;
};
