#pragma once
// The Users page with the users' access to the client's applets and actions:
// a default access per user and exceptions per verb, apart for the actual
// plan (code: the verb GUID) and for scenarios (code: "S" and the verb GUID).
// Only exceptions are stored; they are rebuilt at each scroll and written
// back when the user is posted.

#include <vector>

#include "controls/OVImageListBox_CMP.h"
#include "plugins/osapplication/OVUsersSecurityForm_FRM.h"

class TButton;
class TCustomImageList;
class TGroupBox;
class TMenuItem;
class TOVComboBox;
class TOVPageControl;
class TOVTransaction;
class TPopupMenu;
class TTabSheet;

// Access codes of BOUser.defaultAccess and BOAccessRight.access.
enum : int32_t { AccessCodeReadWrite = 1, AccessCodeReadOnly = 2, AccessCodeDenied = 3 };

// A verb of the lists with its access in the actual plan and in scenarios.
class TOVAccessInfos {
 public:
  QString Name;
  QString VerbGUID;
  int32_t ActualPlanAccess = AccessCodeDenied;
  int32_t ScenarioAccess = AccessCodeDenied;
  int32_t ImageIndex = -1;  // in VerbImageList; -1 for none
};

// A stored exception.
struct TOVAccessRightRow {
  QString Code;
  int32_t Access = AccessCodeDenied;
  bool operator==(const TOVAccessRightRow&) const = default;
};

// Every verb's two accesses := defaultAccess, then each row's on its side
// (the first verb of that GUID).
void ApplyAccessRights(std::vector<TOVAccessInfos>& infos, int32_t defaultAccess,
                       const std::vector<TOVAccessRightRow>& rows);
// The rows to store, in verb order: the accesses that differ from the default.
std::vector<TOVAccessRightRow> AccessRightExceptions(const std::vector<TOVAccessInfos>& infos, int32_t defaultAccess);
// The list item state of an access code.
TOVListItemState AccessItemState(int32_t access);

class TOVUsersAndAppletsSecurityDataModule : public TOVUsersSecurityDataModule {
  OV_CLASS(TOVUsersAndAppletsSecurityDataModule, TOVUsersSecurityDataModule)
 public:
  using TOVUsersSecurityDataModule::TOVUsersSecurityDataModule;

  void UserTableAfterInsert(TDataSet* dataSet) override;
  void UserTableBeforePost(TDataSet* dataSet) override;
  // The user's stored exceptions.
  std::vector<TOVAccessRightRow> ReadAccessRights();

  TOVTransaction* UserTransaction = nullptr;
  TOVTable* AccessRightTable = nullptr;
  TDataSource* UserSource = nullptr;  // the master of AccessRightTable
  std::function<void()> OnUserScrolled;
  std::function<void()> OnUserPosting;

 protected:
  void Construct() override;
};

class TOVUsersAndAppletsSecurityForm : public TOVUsersSecurityForm {
  Q_OBJECT
  OV_CLASS(TOVUsersAndAppletsSecurityForm, TOVUsersSecurityForm)
 public:
  explicit TOVUsersAndAppletsSecurityForm(const TOVContainedFormArgs& args);

  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVUsersAndAppletsSecurityDataModule>(); }
  static void RequiredClasses(TOVRequiredClassesList& list);
  void SaveClassContext() override;
  void LoadClassContext() override;
  void BeforePageChange() override;
  void UpdateReadOnlyState() override;
  void AfterFormIsVisible() override;

  void UserTableAfterScroll();
  void SaveAccessRights();
  void UpdateAccessControls();
  void AppletAndActionDefaultAccessRightComboBoxChange();
  void AccessListBoxPopupMenuPopup();
  void PMUsersAccessClick(int32_t access);
  void PMUsersSetAccessAllClick(int32_t access);
  void WhereUsedButtonClick();
  void AccessListBoxGetListItemInfo(TOVImageListBox* listBox, int index, TOVListItemState& state, int& imageIndex);
  void AdministratorDBCheckBoxClick();
  void UserDataSourceDataChange();

  TOVUsersAndAppletsSecurityDataModule* Module() const;
  // The list of the active tab.
  TOVImageListBox* ActiveAccessListBox() const;
  bool ScenarioTabActive() const;

  TOVDBEdit* UsersCommentDBEdit = nullptr;
  TGroupBox* AppletAndActionGroupBox = nullptr;
  TLabel* DefaultAccessLabel = nullptr;
  TOVComboBox* AppletAndActionDefaultAccessRightComboBox = nullptr;
  TButton* WhereUsedButton = nullptr;
  TLabel* AccessExceptionsLabel = nullptr;
  TOVPageControl* AppletAndActionAccessPageControl = nullptr;
  TTabSheet* ActualPlanTabSheet = nullptr;
  TTabSheet* ScenarioTabSheet = nullptr;
  TOVImageListBox* ActualPlanAccessListBox = nullptr;
  TOVImageListBox* ScenarioAccessListBox = nullptr;
  TCustomImageList* VerbImageList = nullptr;
  TPopupMenu* AccessListBoxPopupMenu = nullptr;
  TMenuItem* PMReadWrite = nullptr;
  TMenuItem* PMReadOnly = nullptr;
  TMenuItem* PMDenied = nullptr;
  TMenuItem* PMReadWriteAll = nullptr;
  TMenuItem* PMReadOnlyAll = nullptr;
  TMenuItem* PMDeniedAll = nullptr;
  TDataSource* AccessRightDataSource = nullptr;
  bool FormShown = false;
  // In list order: index i of either list is AccessInfos[i].
  std::vector<TOVAccessInfos> AccessInfos;

 protected:
  void AfterConstruction() override;

 private:
  void BuildVerbList();
  void RepaintLists();
  bool UserCurrent() const;
  // The user's class access to the table's class leaves it read-only (or it has no session yet).
  static bool ClassLocked(TOVTable* table);
};
