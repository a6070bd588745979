#pragma once
// The fields editor and the field picker of the table dataset: a tree of the
// classes reachable from a class (through foreign keys and down to
// subclasses) and, for the selected class, its fields with type, access and
// details. The fields editor (modeless) checks the fields the table has as
// persistent fields; the field picker (modal) hands back one field's path.

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <functional>

#include "data/OVDataSet_CMP.h"
#include "ovdevtools_export.h"
#include "platform/com/ComTypes.h"

class QDialogButtonBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TOVDataSetEditDlg;

// The name of an object-server field type; empty outside 0 to 16.
OVDEVTOOLS_EXPORT QString OVFieldTypeName(int32_t fieldType);
// The path crosses a foreign key: something is left after any leading
// subclass parts ("[Name].").
OVDEVTOOLS_EXPORT bool OVIsIndirectPath(const QString& path);
// The access column of a field description: actual plan, "/", scenario.
OVDEVTOOLS_EXPORT QString OVFieldAccessText(const OAFieldDescription& description, bool indirect);
// The table check of the design tools: nullptr for a component that is no
// table; raises "TableName not set." for a table without a class.
OVDEVTOOLS_EXPORT TOVTable* OVCheckTable(TComponent* component);

// The class tree with the field list of the selected node, shared by both dialogs.
class OVDEVTOOLS_EXPORT TOVClassFieldsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TOVClassFieldsDlg(QWidget* parent);
  ~TOVClassFieldsDlg() override;

  // The path of the selected node: each node's text and "." from the root
  // down, the root giving nothing.
  QString GetIndexPath() const;
  QTreeWidget* IndexTreeView() const { return m_tree; }
  QTreeWidget* FieldListView() const { return m_list; }
  QLabel* IndexPathLabel() const { return m_pathLabel; }
  QLabel* TableNameLabel() const { return m_tableLabel; }
  // The tree item whose text is the path's first part under item (nullptr: the root).
  QTreeWidgetItem* FindNode(const QString& path) const;

 protected:
  virtual ComPtr<IOVSession> DialogSession() = 0;
  // The class as the tree's only root, its children loaded, selected.
  void FillTree(const QString& className);
  void ClearTree();
  // Rows of the selected node.
  virtual void FillList() = 0;
  // Loads a node's children from its class; answers the node's count (0:
  // it cannot be expanded). By default the class's foreign keys, then its
  // direct subclasses, counting the class's fields.
  virtual int32_t LoadClassChildren(QTreeWidgetItem* item, const QString& className, int32_t classID);
  // A child node of a class, not loaded.
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, const QString& className);
  // The selected node was chosen: the labels, then the list filled again.
  virtual void ListSelectedNode();
  // Builds the common columns of a row for a description; false when the type is not listed.
  QTreeWidgetItem* AddFieldRow(const OAFieldDescription& description, bool indirect, bool withIndexFields,
                               int32_t classID);
  QString SelectedClassName() const;
  int32_t SelectedClassID() const;
  // The selected node's descriptions (count in count).
  const OAFieldDescription* SelectedDescriptions(int32_t& count);
  void RefillList() { ListSelectedNode(); }

 private:
  struct TNodeData;
  void LoadChildren(QTreeWidgetItem* item);
  void Expanded(QTreeWidgetItem* item);
  static TNodeData* DataOf(const QTreeWidgetItem* item);

  QTreeWidget* m_tree;
  QTreeWidget* m_list;
  QLabel* m_pathLabel;
  QLabel* m_tableLabel;
};

// The fields editor's hook on the table: field-list changes refill the
// list; the table going closes the dialog.
class OVDEVTOOLS_EXPORT TOVDataSetDesigner : public TDataSetDesigner {
  OV_CLASS(TOVDataSetDesigner, TDataSetDesigner)
 public:
  TOVDataSetDesigner(TDataSet* dataSet, TOVDataSetEditDlg* dialog);
  ~TOVDataSetDesigner() override;
  void DataEvent(TDataEvent event, TDataEventInfo info) override;
  void Detach() { m_dialog = nullptr; }

 private:
  TOVDataSetEditDlg* m_dialog;
};

// Modeless; freed when closed or when its table goes.
class OVDEVTOOLS_EXPORT TOVDataSetEditDlg : public TOVClassFieldsDlg {
  Q_OBJECT
 public:
  // modified: the opener's way to mark its components changed (may be empty).
  explicit TOVDataSetEditDlg(QWidget* parent = nullptr, std::function<void()> modified = {});
  ~TOVDataSetEditDlg() override;
  // Starts editing: the table is closed and its controls disabled until the dialog goes.
  void SetTable(TOVTable* table);
  TOVTable* Table() const { return m_table; }
  // The session of the table's transaction; raises the table's error without one.
  ComPtr<IOVSession> GetSession();

 protected:
  ComPtr<IOVSession> DialogSession() override { return GetSession(); }
  void FillList() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class TOVDataSetDesigner;
  void ItemChanged(QTreeWidgetItem* item, int column);
  // A field was added or freed: the check marks follow, unless the change is the list's own.
  void FieldListChanged();
  void DesignerGone();

  TOVTable* m_table = nullptr;
  TOVDataSetDesigner* m_designer = nullptr;
  std::function<void()> m_modified;
  bool m_filling = false;
  bool m_changingField = false;
  bool m_destroying = false;
};

// Modal; OK with a selected row hands back GetIndexPath followed by its caption.
class OVDEVTOOLS_EXPORT TOVFieldEditDlg : public TOVClassFieldsDlg {
  Q_OBJECT
 public:
  using TFieldTypeFilter = std::function<void(int32_t fieldType, bool& valid)>;
  explicit TOVFieldEditDlg(QWidget* parent = nullptr);

  ComPtr<IOVSession> Session;
  QString TableName;
  TFieldTypeFilter FieldTypeFilter;

  void SetCaptionPrefix(const QString& prefix);
  // Not the record id; then as the filter says.
  bool IsFieldTypeValid(int32_t fieldType) const;
  // The path of the selected row after OK; empty without one.
  QString SelectedFieldPath() const;
  QDialogButtonBox* DlgModalButtonBar() const { return m_buttons; }

 protected:
  ComPtr<IOVSession> DialogSession() override { return Session; }
  void FillList() override;
  void showEvent(QShowEvent* event) override;

 private:
  QDialogButtonBox* m_buttons;
};
