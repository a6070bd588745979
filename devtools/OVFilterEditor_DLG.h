#pragma once
// The filter editor: the conditions of a table's filter as a tree of field
// conditions, index conditions and AND/OR nodes, edited in place on the
// filter's own nodes, with the text of the whole filter below. It opens
// itself again, nested, for the sub-filter of an index condition.

#include <QtWidgets/QDialog>

#include "data/OVFilter_CMP.h"
#include "ovdevtools_export.h"
#include "platform/com/ComTypes.h"

class QAction;
class QButtonGroup;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
struct IOVSession;

// The text of a field condition's value as the tree shows it.
OVDEVTOOLS_EXPORT QString OVFilterValueText(const TOVFieldFilterNode& node);
// The tree item text of a condition node.
OVDEVTOOLS_EXPORT QString OVFilterNodeText(TOVFilterNode* node);

class OVDEVTOOLS_EXPORT TOVFilterEditDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TOVFilterEditDlg(QWidget* parent = nullptr);

  // Set by the opener before showing; RootNode is read back afterwards.
  ComPtr<IOVSession> Session;
  QString TableName;
  TOVFilter* Filter = nullptr;
  TOVFilterNode* RootNode = nullptr;

  // The toolbar's commands.
  void NewFieldFilter();
  void NewIndexFilter();
  void DeleteSelected();

  QTreeWidget* FilterTreeView() const { return m_tree; }
  QPlainTextEdit* FilterTextMemo() const { return m_memo; }
  QAction* DeleteAction() const { return m_delete; }
  QLineEdit* FieldNameButtonEdit() const { return m_fieldName; }
  QLineEdit* IndexNameButtonEdit() const { return m_indexName; }
  QLineEdit* SubFilterButtonEdit() const { return m_subFilter; }
  QLineEdit* FieldEdit() const { return m_fieldEdit; }
  QLineEdit* DurationFieldEdit() const { return m_durationEdit; }
  QDateTimeEdit* DateTimeFieldEdit() const { return m_dateTimeEdit; }
  QGroupBox* BooleanFieldEdit() const { return m_booleanBox; }
  QRadioButton* NullButton() const { return m_null; }
  QRadioButton* ConstantButton() const { return m_constant; }
  QButtonGroup* FieldOperatorGroup() const { return m_fieldOperator; }
  QButtonGroup* IndexOperatorGroup() const { return m_indexOperator; }
  QButtonGroup* LogicalOperatorGroup() const { return m_logicalOperator; }
  QButtonGroup* BooleanGroup() const { return m_boolean; }
  QWidget* FieldPanel() const { return m_fieldPanel; }
  QWidget* IndexPanel() const { return m_indexPanel; }
  QWidget* LogicalPanel() const { return m_logicalPanel; }
  // The node of a tree item.
  static TOVFilterNode* NodeOf(const QTreeWidgetItem* item);
  TOVFilterNode* SelectedNode() const;

  // The buttons of the three button edits.
  void FieldNameButtonClick();
  void IndexNameButtonClick();
  void SubFilterButtonClick();
  // The index edit's text as a change of the index name.
  void IndexNameChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTreeWidgetItem* Rebuild(TOVFilterNode* node, QTreeWidgetItem* parent);
  void Insert(TOVFilterNode* node);
  void RefreshText();
  void RefreshItem();
  void Selected();
  void FieldNameChanged();
  void RefreshValue();
  void FillValue(int32_t type);
  void NullChosen();
  void ConstantChosen();
  void ValueChanged(QWidget* control);
  int32_t TypeOf(const QString& fieldName);
  static int ImageOf(TOVFilterNode* node);

  QTreeWidget* m_tree;
  QPlainTextEdit* m_memo;
  QAction* m_delete;
  QWidget* m_fieldPanel;
  QWidget* m_indexPanel;
  QWidget* m_logicalPanel;
  QLineEdit* m_fieldName;
  QButtonGroup* m_fieldOperator;
  QRadioButton* m_null;
  QRadioButton* m_constant;
  QLineEdit* m_fieldEdit;
  QDateTimeEdit* m_dateTimeEdit;
  QLineEdit* m_durationEdit;
  QGroupBox* m_booleanBox;
  QButtonGroup* m_boolean;
  QLineEdit* m_indexName;
  QButtonGroup* m_indexOperator;
  QLineEdit* m_subFilter;
  QButtonGroup* m_logicalOperator;
  int m_quiet = 0;  // controls filled by code, not by the developer
};
