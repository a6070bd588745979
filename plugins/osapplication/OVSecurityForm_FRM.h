#pragma once
// The Security page of the System Administration dialog: the object
// server's privileges as a tree (a privilege under the one it is an
// exception of), and for the selected one the operation it allows or denies
// and the user, class, member and transaction kind it applies to, each as
// "equal" or "different". Edits go into the dialog's transactions.

#include <QtCore/QTimer>

#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "plugins/osapplication/OVSecurity_O.h"

class QComboBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TButton;
class TDataSet;
class TDataSource;
class TEdit;
class TField;
class TLabel;
class TOVDBCheckBox;
class TOVDBEdit;
class TOVTable;
class TPageControl;
class TPanel;
class TSpeedButton;
class TTabSheet;

// The stored domain of a security filter: the page keeps 10, 12, 13, 15 and
// adds 650 when it builds its filters (660 operations, 662 users, 663
// classes, 665 transaction kinds).
constexpr int32_t SecurityDomainOffset = 650;

class TOVSecurityDataModule : public TOVDataModule {
  OV_CLASS(TOVSecurityDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  void OpenTables() override;
  void ApplyTreeFilter();
  // The tree's privileges again, the current privilege kept.
  void RefreshPrivilegeTree();
  TOVTable* CurrentTreeTable() const;
  void ReopenAllTables();

  TOVTable* PrivilegeTable = nullptr;
  TOVTable* PrivArgTable = nullptr;
  TOVTable* UserLookupTable = nullptr;
  TOVTable* OperTable = nullptr;
  TOVTable* OperArgTable = nullptr;
  TOVTable* ClassLookupTable = nullptr;
  TOVTable* MemberLookupTable = nullptr;
  TOVTable* TrnKindLookupTable = nullptr;
  TOVTable* TreeViewPrivilegeTable = nullptr;
  TOVTable* TreeViewFilteredPrivilegeTable = nullptr;
  TDataSource* PrivilegeSource = nullptr;
  TDataSource* OperSource = nullptr;

  QString UserFilter;
  bool FilterByGroup = false;
  bool ReadOnly = false;
  std::function<void(TField*)> OnPrivilegeNameChange;
  std::function<void(TDataSet*)> OnPrivilegeBeforeDelete;

 protected:
  void Construct() override;
  void AfterConstruction() override;
};

class TOVSecurityForm : public TOVAdministrationInnerForm {
  Q_OBJECT
  OV_CLASS(TOVSecurityForm, TOVAdministrationInnerForm)
 public:
  explicit TOVSecurityForm(const TOVContainedFormArgs& args);
  ~TOVSecurityForm() override;

  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  // Leaves the five channels it joined.
  void BeforeUnregistrationFromContainer() override;
  static void RequiredClasses(TOVRequiredClassesList& list);
  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVSecurityDataModule>(); }
  TOVSecurityDataModule* Module() const;

  void CreateAllLookupLists();
  void CreateOperationList();
  void CreateLookupList(TOVSysDomainList& list, TOVTable& table);
  void FillLookupComboBoxes();
  void LoadToolBarBitmaps();
  // The selected privilege into the details (what the selection timer runs).
  void ShowSelectedPrivilege();
  void LoadPrivilegeArguments();
  void SavePrivilegeArguments();
  void AddPrivilegeArgument(const TOVSysDomain& entry, bool isEqual);
  void OperationChange();
  void ArgumentBoxChange(int row);
  void MarkModified();
  void NewPrivilege();
  void ChangeExceptionOf();
  void DeletePrivilege();
  void ApplyFilter();
  void UpdateFilterButtons();
  void Reload();
  void RefreshTree();
  // The privilege of the selected node; -1 for none or the top node.
  int32_t SelectedPrivilegeID() const;

  // The combo boxes in the order operation, user, class, member, transaction kind.
  enum TArgumentRow { arOperation, arUser, arClass, arMember, arKind };
  QComboBox* Combo(int row) const { return m_combos[row]; }
  // The entry chosen in a box; nil for "(none)" or none.
  const TOVSysDomain* ChosenEntry(int row) const;

  TSpeedButton* NewButton = nullptr;
  TSpeedButton* DeleteButton = nullptr;
  TPanel* FilterPanel = nullptr;
  TEdit* FilterEdit = nullptr;
  QRadioButton* FilterUserRadio = nullptr;
  QRadioButton* FilterGroupRadio = nullptr;
  TSpeedButton* ApplyFilterButton = nullptr;
  TSpeedButton* ClearFilterButton = nullptr;
  QTreeWidget* PrivilegeTree = nullptr;
  TPageControl* DetailPageControl = nullptr;
  TTabSheet* DetailSheet = nullptr;
  TTabSheet* EmptySheet = nullptr;
  TOVDBEdit* NameDBEdit = nullptr;
  TOVDBEdit* OwnerDBEdit = nullptr;
  TOVDBEdit* ExceptionOfDBEdit = nullptr;
  TButton* ExceptionOfButton = nullptr;
  QComboBox* OperationCombo = nullptr;
  QComboBox* UserCombo = nullptr;
  QComboBox* ClassCombo = nullptr;
  QComboBox* MemberCombo = nullptr;
  QComboBox* TrnKindCombo = nullptr;
  QRadioButton* EqualRadio[5] = {};
  QRadioButton* DifferentRadio[5] = {};
  TLabel* ArgumentLabel[5] = {};
  TOVDBCheckBox* AllowDBCheckBox = nullptr;
  TButton* RelationsButton = nullptr;
  TDataSource* PrivilegeDataSource = nullptr;
  QTimer SelectionTimer;

  TOVSysOperationList Operations;
  TOVSysDomainList Users, Classes, Members, TransactionKinds;
  bool Loading = false, AddingNode = false, SavingArguments = false, ArgumentsModified = false;
  bool ReloadPending = false, FilterActive = false;

 protected:
  void AfterConstruction() override;

 private:
  void ApplyReadOnlyState();
  void SignalDataChange();
  const TOVSysDomainList& ListOf(int row) const;
  template <class F>
  void Traced(const char* operation, F&& body);

  QComboBox* m_combos[5] = {};
};
