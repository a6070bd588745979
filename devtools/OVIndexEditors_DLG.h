#pragma once
// The index editor (the global indexes of a table's class, and on request
// the class's indexes that lead back to it) and the child-index editor (a
// tree of the indexes reachable from a master's class, listing the indexes
// of the selected class that can lead to the detail's class).

#include <QtWidgets/QDialog>

#include "devtools/OVFieldEditors_DLG.h"

class QCheckBox;

class OVDEVTOOLS_EXPORT TOVIndexEditDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TOVIndexEditDlg(QWidget* parent = nullptr);
  // Keeps the table and fills the list.
  void SetTable(TOVTable* table);
  // The selected row's caption after OK; empty without one.
  QString SelectedIndexName() const;
  QCheckBox* ShowChildIndexesCheckBox() const { return m_showChildIndexes; }
  QTreeWidget* IndexListView() const { return m_list; }
  QDialogButtonBox* DlogModalButtonBar() const { return m_buttons; }

 private:
  void FillList();

  TOVTable* m_table = nullptr;
  QCheckBox* m_showChildIndexes;
  QTreeWidget* m_list;
  QDialogButtonBox* m_buttons;
};

class OVDEVTOOLS_EXPORT TOVChildIndexEditDlg : public TOVClassFieldsDlg {
  Q_OBJECT
 public:
  explicit TOVChildIndexEditDlg(QWidget* parent = nullptr);

  ComPtr<IOVSession> Session;
  QString MasterTableName;
  // Empty: every index of the selected class is listed.
  QString DetailTableName;
  // After MasterTableName: a foreign key of the master starts the tree at
  // the class it points to.
  void SetMasterFieldName(const QString& name);
  QString MasterFieldName() const { return m_masterFieldName; }
  // The path and the selected row's caption after OK; empty without a row.
  QString SelectedIndexPath() const;
  QTreeWidget* IndexListView() const { return FieldListView(); }
  QDialogButtonBox* DlgModalButtonBar() const { return m_buttons; }

 protected:
  ComPtr<IOVSession> DialogSession() override { return Session; }
  int32_t LoadClassChildren(QTreeWidgetItem* item, const QString& className, int32_t classID) override;
  void ListSelectedNode() override;
  void FillList() override;
  void showEvent(QShowEvent* event) override;

 private:
  QString m_masterFieldName;
  QDialogButtonBox* m_buttons;
};
