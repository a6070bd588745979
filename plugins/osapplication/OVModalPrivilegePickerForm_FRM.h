#pragma once
// The dialog that picks a privilege from the privilege tree (and asks a name
// when told to): the Security page makes privileges and moves them under
// another with it. It reads the privileges in the opener's transactions.

#include "osframework/OVDataModalForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"

#include <QtGui/QIcon>

class QTreeWidget;
class QTreeWidgetItem;
class TEdit;
class TOVModalButtonBar;
class TOVTable;
class TPanel;

// In and out values of the dialog; ids are invalid (-1) when none.
struct TOVPrivilegeParam {
  bool ShowName = false;
  QString Name;
  int32_t SelectedID = -1;
  int32_t ExcludedID = -1;  // left out with its exceptions
  QString SelectedName;
};

// The privileges of table (fields id, exceptionOfP, name) as a tree under
// one "Privileges" node, each under the privilege it is an exception of; a
// privilege whose parent is not among them hangs at the top. excludedID
// and its exceptions are left out. Ids in Qt::UserRole; the top node -1.
void FillPrivilegeTree(QTreeWidget* tree, TOVTable& table, int32_t excludedID);
// A bitmap of the resources as an icon; none when there is no such bitmap.
QIcon ResourceIcon(TOVContainerForm& form, const QString& name);
// The node of the privilege; nil when it is not shown.
QTreeWidgetItem* FindPrivilegeNode(QTreeWidget* tree, int32_t id);

class TOVModalPrivilegePickerDataModule : public TOVDataModule {
  OV_CLASS(TOVModalPrivilegePickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  TOVTable* TreeViewPrivilegeTable = nullptr;

 protected:
  void Construct() override;
};

class TOVModalPrivilegePickerForm : public TOVDataModalForm {
  Q_OBJECT
  OV_CLASS(TOVModalPrivilegePickerForm, TOVDataModalForm)
 public:
  explicit TOVModalPrivilegePickerForm(const TOVContainedFormArgs& args);

  void SetParam(TOVPrivilegeParam* param);
  static void RequiredClasses(TOVRequiredClassesList& list);
  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVModalPrivilegePickerDataModule>(); }
  TIniOut* HasPersistentProperties() override;
  void BeforeFormIsVisible() override;
  void ButtonClick(int button);

  TPanel* ExceptionPanel = nullptr;
  TPanel* NamePanel = nullptr;
  TEdit* NameEdit = nullptr;
  QTreeWidget* PrivilegeTree = nullptr;
  TOVModalButtonBar* OVModalButtonBar = nullptr;
  TOVPrivilegeParam* Param = nullptr;  // the caller's
  bool Cancelled = false;
};
