#pragma once
// The Detailed ATP page of Order Promising: for one item (and optionally one
// project) it runs the server service "Detailed ATP" over the user's horizon
// in a transaction that is never committed, and shows per warehouse and day
// the ATP quantity and its running total, with totals over all warehouses.

#include <memory>

#include "platform/vcl/Grids.h"
#include "plugins/demandmanagement/OVOrderPromising_O.h"
#include "plugins/demandmanagement/OVPromisingCriteria_FRM.h"

class TDataSource;
class TGroupBox;
class TIniOut;
class TLabel;
class TMenuItem;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVDBService;
class TOVMatrixGrid;
class TOVShrinkPanel;
class TOVTable;
class TOVTransaction;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TScrollBox;
class TSpeedButton;
class TSplitter;
struct IOVHorizonOptions;
struct IOVOptionsInnerForm;

inline const QString HorizonServiceVerb = QStringLiteral("{0E6C1931-5CC1-11D2-8FA3-0008C70A56B5}");
inline const QString HorizonOptionsPageVerb = QStringLiteral("{058987C5-5A0A-11D2-8FA3-0008C70A56B5}");

class TOVDetailedATPForm : public TOVPromisingCriteriaForm {
  OV_CLASS(TOVDetailedATPForm, TOVPromisingCriteriaForm)
 public:
  explicit TOVDetailedATPForm(const TOVContainedFormArgs& args);
  ~TOVDetailedATPForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void UserPreferencesChange() override;
  void TransactionRefreshed() override;
  void BeforeClose() override;

  // ---- criteria
  void SetControlState() override;
  void ClearButtonClick();
  void Clear();
  // ---- the query
  void ApplyButtonClick();
  void ServiceCall();
  void LoadDetailedATP(int32_t itemID, TDateTime startDate, TDateTime endDate, int32_t projectID);
  void ServiceCallback(int32_t status);
  void FetchDetailedATPData();
  void AfterServiceFinished();
  // ---- options
  void LoadOptions();
  void SaveOptions();
  // ---- grids
  void GridClick(TObject* sender);
  void ATPGridTopLeftChanged(TObject* sender);
  void CopyDataToClipBoard();
  // The text CopyDataToClipBoard puts on the clipboard.
  QString ClipboardText() const;

  bool ApplyEnabled() const { return m_applyEnabled; }

  TOVShrinkPanel* CriteriaShrinkPanel = nullptr;
  TPanel* ToolbarPanel = nullptr;
  TSpeedButton *ApplyButton = nullptr, *ClearButton = nullptr;
  TScrollBox* CriteriaScrollBox = nullptr;
  TGroupBox *ItemGroupBox = nullptr, *ProjectGroupBox = nullptr;
  TLabel* ItemCodeLabel = nullptr;
  TRadioButton *WithoutProjectRadioButton = nullptr, *SpecificProjectRadioButton = nullptr;
  TPanel* HorizonOptionsPanel = nullptr;
  TPanel* MatrixPanel = nullptr;
  TOVMatrixGrid *DateGrid = nullptr, *ATPGrid = nullptr, *ATPTotalGrid = nullptr;
  TSplitter *DateGridSplitter = nullptr, *ATPTotalGridSplitter = nullptr;
  TPopupMenu* DetailedATPPopupMenu = nullptr;
  TMenuItem* CopyDatatoClipboardMenu = nullptr;
  TOVTable *DetailedATPTable = nullptr, *WarehouseItemATPTable = nullptr, *ATPDataTable = nullptr;
  TDataSource *SRCDetailedATP = nullptr, *SRCWarehouseItemATP = nullptr;
  TOVTransaction* DetailedATPServiceTransaction = nullptr;
  TOVDBService* DetailedATPService = nullptr;

  int Decimals = 2;
  std::unique_ptr<TOVATPCollection> Collection;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVOptionsInnerForm> HorizonOptionsPage;
  TDateTime StartDay = 0;
  TDateTime EndDate = 0;

 protected:
  void AfterConstruction() override;

 private:
  void CreateCriteria();
  void CreateGrids();
  void CreateData();
  // Closes the answer tables and rolls the service's transaction back.
  void DropAnswers();
  void DrawATPCell(TOVMatrixGrid* grid, int col, int row, const TRect& rect, TGridDrawState state);
  bool m_applyEnabled = false;
  int32_t m_busy = 0;
};
