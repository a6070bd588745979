#pragma once
// The developer workbench: the data components a developer sets up (a root
// transaction on the default connection chain with an applet transaction
// below it, tables, server services and signals), their few settings, and
// the design dialogs run on the selected component from the menus.

#include <QtWidgets/QMainWindow>

#include "ovdevtools_export.h"
#include "platform/vcl/Classes.h"

class QAction;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QComboBox;
class TColorMemo;
class TOVDBService;
class TOVNetGraph;
class TOVRootTransaction;
class TOVSignal;
class TOVTable;
class TOVTransaction;
class TOVPropertyPanel;
class TOVValueListBox;
class TOVWorkbenchDesign;

class OVDEVTOOLS_EXPORT TOVWorkbenchForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TOVWorkbenchForm(QWidget* parent = nullptr);
  ~TOVWorkbenchForm() override;

  // The owner of the components, designed.
  TComponent& Module() { return *m_module; }
  TOVRootTransaction* RootTransaction() const { return m_root; }
  TOVTransaction* Transaction() const { return m_transaction; }
  TOVTable* AddTable(const QString& className, const QString& name = QString());
  TOVDBService* AddDBService(const QString& serviceName);
  TOVSignal* AddSignal(const QString& signalName);
  TOVNetGraph* AddNetGraph();
  void SelectComponent(TComponent* component);
  TComponent* SelectedComponent() const;
  // The components changed since the workbench started.
  bool Modified() const { return m_modified; }
  void MarkModified();
  // Marks the workbench modified and lists its components again.
  void ComponentsChanged();
  // The grid and test components and their editors ("Design" menu).
  TOVWorkbenchDesign& Design() const { return *m_design; }

  // The menu commands by their captions ("Orvane Fields Editor..." ...).
  QAction* Command(const QString& caption) const;
  // Runs a command on the selected component; errors are shown in a message box.
  void Run(const std::function<void()>& command);

  // The commands themselves (without the message box: they raise).
  void OpenFieldsEditor();
  // The filter editor on the table's filter nodes; the root is read back however it closes.
  void OpenFilterEditor();
  // The child-index editor for a detail table, else the index editor; OK with a row sets IndexName.
  void OpenIndexEditor();
  // The connection defaults, applied to the table's default proxies.
  void OpenServerEditor();
  // The viewers of the selected service or signal (modeless).
  void OpenServiceEditor();
  void OpenSignalEditor();
  // The table's schema commands with their information boxes.
  void SynchronizeFieldLengths();
  void SetIndirectFieldsNonMandatory();
  TOVPropertyPanel* PropertyPanel() const { return m_properties; }
  // The TableName and MasterField lists of the selected table.
  TOVValueListBox* TableNameBox() const { return m_className; }
  TOVValueListBox* MasterFieldBox() const { return m_masterField; }
  QComboBox* MasterSourceBox() const { return m_master; }
  // The colour rules editor on the workbench's colour memo (modal).
  TColorMemo* ColorMemo() const { return m_colorMemo; }
  void OpenColorRulesEditor();
  // The layers and display features of the selected net graph (modal).
  void OpenNetGraphEditor();

 signals:
  void SelectionChanged();

 private:
  QString UniqueName(const QString& base) const;
  void RefreshList();
  void ShowSettings();
  void ApplySettings();
  void UpdateCommands();
  QAction* AddCommand(QMenu* menu, const QString& caption, void (TOVWorkbenchForm::*command)());

  TComponent* m_module;
  TOVRootTransaction* m_root;
  TOVTransaction* m_transaction;
  QListWidget* m_components;
  QFormLayout* m_settings;
  QLineEdit* m_name;
  TOVValueListBox* m_className;
  QLineEdit* m_indexName;
  QComboBox* m_master;
  TOVValueListBox* m_masterField;
  TOVPropertyPanel* m_properties;
  bool m_modified = false;
  bool m_showing = false;
  std::vector<QAction*> m_commands;
  TColorMemo* m_colorMemo;
  TOVWorkbenchDesign* m_design;
};
