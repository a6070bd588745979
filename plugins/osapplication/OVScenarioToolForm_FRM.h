#pragma once
// The Scenarios tool: the scenarios of the object server as a tree under the
// actual plan, the selected one's details, and the actions that create,
// open, apply to parent, delete scenarios and show their change log.

#include <QtCore/QPointer>

#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVCommonToolForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TEdit;
class TOVScenarioDataModule;
class TPanel;

// Access of a node: 3 full, 2 read, 1 none.
enum : int32_t { ScenarioAccessNone = 1, ScenarioAccessRead = 2, ScenarioAccessFull = 3 };

class TOVScenarioToolForm : public TOVCommonToolForm {
  OV_CLASS(TOVScenarioToolForm, TOVCommonToolForm)
 public:
  explicit TOVScenarioToolForm(const TOVContainedFormArgs& args);
  ~TOVScenarioToolForm() override;

  void AfterConstruction() override;
  void CreateInnerObjects() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  static void RequiredClasses(TOVRequiredClassesList& list);
  virtual void Refresh();
  // Asked before a scenario's document opens; derived tools may refuse.
  virtual bool CanOpenScenario(IOVScenario* scenario, const QString& name);
  virtual void UpdateScenarioActions();
  virtual void SelectNode(QTreeWidgetItem* node);

  void SelectCurrentNode();
  ComPtr<IOVSession> GetSession();
  int32_t GetNodeAccess(QTreeWidgetItem* node);
  void ApplyOwnerAccess(int32_t& access, const QString& owner);
  bool ScenarioExists(const QString& name);
  ComPtr<IOVScenario> FindOrCreateScenario(const QString& name, const QString& parentName, bool create,
                                           const QString& description, int32_t visibility);
  ComPtr<IOVContainedForm> FindScenarioDocument(const QString& name);
  bool CloseScenarioDocuments(const QString& name, int32_t mode);
  void DeleteScenarioDocumentKeys(const QString& name);
  // The node of the record id; none when it is not in the tree.
  QTreeWidgetItem* FindNode(int32_t id) const;
  QTreeWidgetItem* RootNode() const;
  // The displayed name of a stored one: "Root" is the actual plan.
  QString DisplayName(const QString& stored);
  // A class event or released lock: refresh unless the tool itself is at work.
  void ServerChanged();

  void RefreshActionExecute();
  void OpenScenarioActionExecute();
  void CreateScenarioActionExecute();
  void DeleteScenarioActionExecute();
  void ApplyScenarioActionExecute();
  void ViewLogActionExecute();

  TOVScenarioDataModule* DataModule = nullptr;
  ComPtr<IOVConnectionService> ConnectionService;
  ComPtr<IOVTransaction> ChangeLogTransaction;
  ComPtr<IOVTransaction> BRTriggerTransaction;
  QTreeWidgetItem* CurrentNode = nullptr;
  bool Updating = false;
  bool Refreshing = false;
  int32_t TransactionClassID = -1;

  QTreeWidget* ScenarioTreeView = nullptr;
  TPanel* DetailsPanel = nullptr;
  TEdit* NameEdit = nullptr;
  TEdit* DescriptionEdit = nullptr;
  TEdit* ParentEdit = nullptr;
  TEdit* OwnerEdit = nullptr;
  QComboBox* AccessCombo = nullptr;
  TEdit* CreationDateEdit = nullptr;
  QToolBar* ToolBar = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* RefreshAction = nullptr;
  QAction* OpenScenarioAction = nullptr;
  QAction* CreateScenarioAction = nullptr;
  QAction* DeleteScenarioAction = nullptr;
  QAction* ApplyScenarioAction = nullptr;
  QAction* ViewLogAction = nullptr;

 private:
  QString Text(int32_t id, const QStringList& arguments = {});
  void Inform(const QString& text);
  bool Ask(const QString& text);
  // Rebuilds the tree from ScenarioPickerTable, keeping what was expanded.
  void FillTree();
  void ShowDetails();
  void ApplyOrDelete(bool apply);
  ComPtr<IOVContainerForm> OwnContainer();
  ComPtr<IOVProxyEventHandler> m_eventHandler;
};
