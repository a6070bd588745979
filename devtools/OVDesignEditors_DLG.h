#pragma once
// Design editors of the grid and test components: the value lists of the
// navigator rules (and a small dialog that edits the rules with them), the
// modeless column links window of a grid link, and the test component
// editors. They reach the design surface through TOVDesigner.

#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

#include "ovdevtools_export.h"
#include "platform/vcl/Classes.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TOVColumnChooserDialog;
class TOVColumnLinks;
class TOVDBGridLink;
class TOVDBNavigator;
class TOVDBNavigatorRule;
class TOVTestComp;

// What an editor asks of the design surface.
struct OVDEVTOOLS_EXPORT TOVDesigner {
  // The designed form: the owner of the components it holds and makes.
  TComponent* Form = nullptr;
  // Selects an object for inspection; nullptr clears the selection.
  std::function<void(TPersistent*)> Select;
  // The designed components changed.
  std::function<void()> Modified;

  void SelectObject(TPersistent* object) const {
    if (Select) Select(object);
  }
  void MarkModified() const {
    if (Modified) Modified();
  }
};

// ---- Navigator rules

// The captions the rules of the rule's collection use, sorted.
OVDEVTOOLS_EXPORT QStringList OVNavigatorRuleCaptions(const TOVDBNavigatorRule& rule);
// The field names of the dataset behind the navigator's data source, sorted;
// empty without a data source or dataset.
OVDEVTOOLS_EXPORT QStringList OVNavigatorRuleFieldNames(const TOVDBNavigatorRule& rule);

// The navigator's rules, with Caption, Field and ValueField picked from the value lists.
class OVDEVTOOLS_EXPORT TOVDBNavigatorRulesDlg : public QDialog {
  Q_OBJECT
 public:
  TOVDBNavigatorRulesDlg(TOVDBNavigator* navigator, TOVDesigner designer, QWidget* parent = nullptr);
  ~TOVDBNavigatorRulesDlg() override;

  QListWidget* RuleList() const { return m_rules; }
  QComboBox* CaptionBox() const { return m_caption; }
  QComboBox* FieldBox() const { return m_field; }
  QComboBox* ValueFieldBox() const { return m_valueField; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* DeleteButton() const { return m_delete; }
  TOVDBNavigatorRule* SelectedRule() const;

 private:
  void ListRules(int select);
  void ShowRule();
  void WriteRule();

  TOVDBNavigator* m_navigator;
  TOVDesigner m_designer;
  bool m_showing = false;
  QListWidget* m_rules;
  QComboBox* m_caption;
  QComboBox* m_field;
  QComboBox* m_valueField;
  QPushButton* m_add;
  QPushButton* m_delete;
};

// ---- Column links

// The one column links window: the column links of the grid link edited last.
class OVDEVTOOLS_EXPORT TOVColumnLinksEditorForm : public QWidget {
  Q_OBJECT
 public:
  explicit TOVColumnLinksEditorForm(QWidget* parent = nullptr);
  ~TOVColumnLinksEditorForm() override;

  // Opens the window on the property of the link.
  void Edit(TOVDBGridLink* link, const QString& propertyName, TOVDesigner designer);
  QListWidget* LinkList() const { return m_list; }
  QLabel* ErrorPanel() const { return m_error; }
  // Rebuilds the list (on each activation); a link that is gone shows the error panel.
  void RefreshList();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class TWatch;
  // The edited link while it is still in its chooser's collection.
  TOVDBGridLink* LiveLink() const;
  void ListClicked(QListWidgetItem* item);

  std::unique_ptr<TWatch> m_watch;
  TOVColumnChooserDialog* m_chooser = nullptr;  // cleared when it is freed
  TOVDBGridLink* m_link = nullptr;              // compared, used only while LiveLink finds it
  TOVDesigner m_designer;
  QListWidget* m_list;
  QLabel* m_error;
};

// ---- Test components

// The children of one test component (a case list's cases or a subject's
// tests) in a check list: the mark is the child's Enabled.
class OVDEVTOOLS_EXPORT TOVTestsEditDlg : public QDialog {
  Q_OBJECT
 public:
  // Makes a child of the class on the form, linked to parent.
  using TTestCompClass = TOVTestComp* (*)(TComponent* form, TOVTestComp* parent);

  explicit TOVTestsEditDlg(QWidget* parent = nullptr);
  ~TOVTestsEditDlg() override;

  void SetComponent(TOVTestComp* component, TOVDesigner designer);
  // The edited component while the form still holds it.
  TOVTestComp* Component() const;
  QListWidget* ChildList() const { return m_list; }
  QPushButton* OKButton() const { return m_ok; }
  TOVTestComp* SelectedChild() const;

  // The list again, select (else the child selected before, else the first) selected.
  void RebuildList(TOVTestComp* select = nullptr);
  void AddChild();
  void DeleteChild();

 protected:
  virtual TTestCompClass GetTestCompClass() const = 0;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ItemChanged(QListWidgetItem* item);
  // The listed child while the form still holds it.
  TOVTestComp* ChildOf(const QListWidgetItem* item) const;

  TOVTestComp* m_component = nullptr;
  TOVDesigner m_designer;
  bool m_listing = false;
  QListWidget* m_list;
  QPushButton* m_ok;
};

class OVDEVTOOLS_EXPORT TOVTestCaseListEditDlg : public TOVTestsEditDlg {
  Q_OBJECT
 public:
  explicit TOVTestCaseListEditDlg(QWidget* parent = nullptr);

 protected:
  TTestCompClass GetTestCompClass() const override;
};

class OVDEVTOOLS_EXPORT TOVTestSubjectEditDlg : public TOVTestsEditDlg {
  Q_OBJECT
 public:
  explicit TOVTestSubjectEditDlg(QWidget* parent = nullptr);

 protected:
  TTestCompClass GetTestCompClass() const override;
};

// The verb of a test case list or test subject; empty for other components.
OVDEVTOOLS_EXPORT QString OVTestsEditorVerb(const TComponent* component);
// Closes an open editor of the same kind and shows a new one (modeless,
// freed when closed); nullptr for a component without an editor.
OVDEVTOOLS_EXPORT TOVTestsEditDlg* OpenTestsEditor(TOVTestComp* component, TOVDesigner designer,
                                                    QWidget* parent = nullptr);
// Whether component is (still) one of the form's components; the pointer is only compared.
OVDEVTOOLS_EXPORT bool OVFormHolds(const TComponent* form, const void* component);
// A component name the form does not hold yet: the class name without its
// leading T and the first free number.
OVDEVTOOLS_EXPORT QString OVUniqueComponentName(const TComponent& form, const QString& className);
