#pragma once
// The Users page of the System Administration dialog: the object server's
// users with their logon name, password (write-only: the field shows what
// was typed since the last post, never a stored password) and administrator
// flag. Edits go into the dialog's transactions.

#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"

class TDataSet;
class TDataSource;
class TLabel;
class TOVDBCheckBox;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBNavigator;
class TOVTable;
class TPanel;
class TRzSplitter;

class TOVUsersSecurityDataModule : public TOVDataModule {
  OV_CLASS(TOVUsersSecurityDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  virtual void UserTableAfterInsert(TDataSet* dataSet);
  virtual void UserTableBeforePost(TDataSet* dataSet);
  void UserTableBeforeDelete(TDataSet* dataSet);
  void UserTableChanged(TDataSet* dataSet);

  TOVTable* UserTable = nullptr;
  ComPtr<IOVConnectionService> ConnectionService;
  std::function<void()> OnUserChanged;
  std::function<void()> OnUserInserted;

 protected:
  void Construct() override;

 private:
  QString Text(int32_t id, const char* fallback);
};

class TOVUsersSecurityForm : public TOVAdministrationInnerForm {
  Q_OBJECT
  OV_CLASS(TOVUsersSecurityForm, TOVAdministrationInnerForm)
 public:
  explicit TOVUsersSecurityForm(const TOVContainedFormArgs& args);

  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVUsersSecurityDataModule>(); }
  static void RequiredClasses(TOVRequiredClassesList& list);
  void BeforePageChange() override;
  void AfterFormIsVisible() override;
  void SaveClassContext() override;
  void LoadClassContext() override;

  void BroadcastUserChange();
  // Puts the user into edit state with its name written back, so that the
  // next post runs its BeforePost.
  void TouchUserRecord();
  TOVUsersSecurityDataModule* Module() const;

  TRzSplitter* UsersRzSplitter = nullptr;
  TPanel* UsersListPanel = nullptr;
  TOVDBNavigator* UserNavigator = nullptr;
  TOVDBGrid* UsersGrid = nullptr;
  TPanel* UsersLayoutPanel = nullptr;
  TOVDBEdit* UsersNameDBEdit = nullptr;
  TOVDBEdit* UsersPasswordDBEdit = nullptr;
  TOVDBEdit* UsersLastLoginDBEdit = nullptr;
  TOVDBCheckBox* AdministratorDBCheckBox = nullptr;
  TLabel* UsersHelpLabel = nullptr;
  TDataSource* UserDataSource = nullptr;

 protected:
  void AfterConstruction() override;
};

// The channel of user changes.
inline const QString COVUsersChangedChannel = QStringLiteral("{0153F625-4401-11D2-BC68-0008C710586E}");
