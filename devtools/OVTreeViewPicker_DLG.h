#pragma once
// The tree picker levels editor: the level tree of a picker structure with
// each level's token, data source, key and display fields, recursion and its
// master/detail links to the levels above. The data sources offered are the
// TDataSource components of the designed module.

#include <QtWidgets/QDialog>

#include "ovdevtools_export.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

class OVDEVTOOLS_EXPORT TOVTreeViewPickerDLG : public QDialog {
  Q_OBJECT
 public:
  // Works on the collection itself; designer owns the data sources offered.
  TOVTreeViewPickerDLG(QWidget* owner, TOVPickerLevelsCollection& levels, TComponent& designer);

  void NewChild();
  void NewSame();
  void DeleteLevel();

  QTreeWidget* LevelTreeView;
  QPushButton* NewChildButton;
  QPushButton* NewSameButton;
  QPushButton* DeleteLevelButton;
  QCheckBox* RecursiveCheckBox;
  QLineEdit* TokenEdit;
  QComboBox* DatasetComboBox;
  QComboBox* KeyFieldComboBox;
  QComboBox* DisplayFieldComboBox;
  QComboBox* MasterLevelComboBox;
  QComboBox* MasterChildCheckComboBox;
  QComboBox* MasterFieldComboBox;
  QComboBox* DetailFieldComboBox;
  QTabBar* TabLevelControl;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TOVPickerLevel* SelectedLevel() const;
  TOVPickerMasterDetails* SelectedLink() const;
  static TOVPickerLevel* LevelOf(const QTreeWidgetItem* item);
  void BuildTree();
  void SetItemText(QTreeWidgetItem* item);
  void ShowLevel();
  void FillMasterFields();  // step 6
  void ShowDataset();       // step 2
  void ShowLinkFields();    // step 7
  void DisableAll();
  void DatasetChanged();
  void MasterLevelChanged();
  void StoreToken();
  void AddLevel(bool child);
  void Renumber(QTreeWidgetItem* item);
  TDataSource* SourceByName(const QString& name) const;
  static QStringList FieldNames(TDataSource* source);
  static void SetList(QComboBox* box, const QStringList& items);
  static void ShowText(QComboBox* box, const QString& text);

  TOVPickerLevelsCollection& m_levels;
  TComponent& m_designer;
  // Off while the lists are being refilled: their changes are no edits.
  bool m_ready = true;
};

// Runs the editor modally; true when it closed with OK. Cancel puts the
// levels back as they were.
OVDEVTOOLS_EXPORT bool EditTreeViewPickerEditor(TComponent& designer, TOVPickerLevelsCollection& levels,
                                                QWidget* parent = nullptr);
// The module's first tree picker structure, made when it has none.
OVDEVTOOLS_EXPORT TOVTreeViewPickerStructure& OVModulePickerStructure(TComponent& module);
