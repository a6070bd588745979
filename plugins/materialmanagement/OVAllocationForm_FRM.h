#pragma once
// The two allocation applets: Allocation From follows the demand transaction
// its master publishes and lists the supplies that can feed it (other
// supplies and on-hand stock on two pages); Allocation For follows a supply
// transaction and lists the demands it can feed. The user changes a row's
// allocated quantity or removes the link; the data module turns each change
// into a call of the replace service. Both publish the current transaction
// and allocation to their own details. The twins differ only in the data of
// their kind.

#include <vector>

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/materialmanagement/OVAllocation_DM.h"

class TComboBox;
class TIniOut;
class TLabel;
class TOVButtonEdit;
class TOVColumnChooserDialog;
class TOVDBLookupDialog;
class TOVDurationEdit;
class TOVPageControl;
class TOVReportDBGrid;
class TOVShrinkPanel;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TTabSheet;

// A list of allocations: its page (none for a single list), the data
// module's table, its grid, remove button and popup menu, and its columns.
struct TOVAllocationListKind {
  const char* PageName;
  const char* PageCaption;
  int Table;  // index into the data module's allocation tables
  const char* Grid;
  const char* RemoveButton;
  const char* Popup;
  bool Filtered;
  bool WithOrderColumns;
};

struct TOVAllocationFormKind {
  TOVAllocationDataModule* (*MakeModule)(TComponent* owner);
  const char* Caption;
  int HelpContext;
  const char* CentreKey;
  int CentreClassType;
  const char* TopPanel;
  const char* TopPanelTitle;
  const char* DateField;
  const char* TypeLabel;
  const char* TypeCombo;
  std::vector<std::pair<int, int>> TypeEntries;  // (class type, transaction type)
  int PartnerValue, WarehouseValue;
  const char* PartnerLabel;
  const char* PartnerEdit;
  const char* PartnerDialog;
  const char* PartnerDialogCaption;
  const char* PartnerPrompt;
  const char* WarehouseLabel;
  const char* WarehouseDialogCaption;
  bool MultiSelect;
  bool TypingAllowed;
  const char* TopShrinkedKey;
  const char* OtherKeyPrefix;  // "BOSupplyTransaction" or "BODemandTransaction"
  const char* ListHeader;      // above a single list; none with pages
  std::vector<TOVAllocationListKind> Lists;
  const char* IniOut;
};

extern const TOVAllocationFormKind AllocationFromFormKind;
extern const TOVAllocationFormKind AllocationForFormKind;

class TOVAllocationForm : public TOVDataAppletForm {
  OV_CLASS(TOVAllocationForm, TOVDataAppletForm)
 public:
  TOVAllocationForm(const TOVContainedFormArgs& args, const TOVAllocationFormKind& kind);
  ~TOVAllocationForm() override;

  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionRefreshed() override;
  void TransactionReadOnlyChanged() override;
  void UserPreferencesChange() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }

  void RefreshForm(int32_t transactionId);
  void RefreshContext();
  bool AreFiltersEmpty();
  // The filter conditions Apply puts on the filtered list's table.
  void ApplySpeedButtonClick();
  void ClearSpeedButtonClick();
  void FilterChange();
  void FilterButtonEditClick(TOVButtonEdit* edit);
  // False for a key the edit refuses (the For applet's edits take no typing).
  bool FilterEditKeyPress(TOVButtonEdit* edit, QChar key);
  void AllocationsDBGridKeyPress(size_t list, QChar key);
  void AllocationsPageControlChange();
  void DataSourceDataChange(size_t list, TField* field);
  void MenuPopup(TPopupMenu* menu);
  void RemoveButtonClick(size_t list);

  // The list shown (the active page's).
  size_t ActiveList() const;
  TOVTable* ListTable(size_t list) const { return DataModule->AllocationTables[size_t(Kind.Lists[list].Table)]; }
  // The transaction type the chosen filter entry carries; 0 for none.
  int ChosenType() const;

  const TOVAllocationFormKind& Kind;
  TOVAllocationDataModule* DataModule = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;
  int32_t CurrentTransactionId = COVAPIInvalidRecordID;
  int32_t LastTransactionId = COVAPIInvalidRecordID;
  bool Refreshing = false;
  int32_t Precision = 2;

  // ---- the form's components
  TOVShrinkPanel* TopPanel = nullptr;
  TDataSource* CentreDataSource = nullptr;
  TOVPageControl* AllocationsPageControl = nullptr;
  TOVShrinkPanel* FilterCriteriaShrinkPanel = nullptr;
  TComboBox* FilterTypeComboBox = nullptr;
  std::vector<int> FilterTypeValues;
  TOVDurationEdit* FilterHorizonDurationEdit = nullptr;
  TOVButtonEdit *FilterPartnerButtonEdit = nullptr, *FilterWarehouseSiteButtonEdit = nullptr;
  TSpeedButton *ApplyButton = nullptr, *ClearButton = nullptr;
  TOVDBLookupDialog *FilterPartnerLookupDialog = nullptr, *FilterWarehouseSiteLookupDialog = nullptr;
  struct TList {
    TTabSheet* Page = nullptr;
    TDataSource* Source = nullptr;
    TOVReportDBGrid* Grid = nullptr;
    TSpeedButton* RemoveButton = nullptr;
    TPopupMenu* Popup = nullptr;
  };
  std::vector<TList> Lists;
  TOVColumnChooserDialog* ColumnChooser = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateTopPanel();
  void CreateFilterPanel(QWidget* parent);
  void CreateList(size_t index, QWidget* parent);
  void PostQuantity(TOVTable& table);
  void ApplyReadOnly();
  int32_t Map(const QString& domain, int32_t value);
  bool m_loading = true;
  bool m_destroying = false;
};

class TOVAllocationFromForm : public TOVAllocationForm {
  OV_CLASS(TOVAllocationFromForm, TOVAllocationForm)
 public:
  explicit TOVAllocationFromForm(const TOVContainedFormArgs& args) : TOVAllocationForm(args, AllocationFromFormKind) {}
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);
};

class TOVAllocationForForm : public TOVAllocationForm {
  OV_CLASS(TOVAllocationForForm, TOVAllocationForm)
 public:
  explicit TOVAllocationForForm(const TOVContainedFormArgs& args) : TOVAllocationForm(args, AllocationForFormKind) {}
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);
};
