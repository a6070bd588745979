#pragma once
// The workbench's grid and test components and the "Design" menu that runs
// their editors: a preview grid over the selected table with its record
// navigator and a column chooser layout, a test subject and a test case list.

#include <QtCore/QObject>

#include "devtools/OVDesignEditors_DLG.h"
#include "ovdevtools_export.h"

class QAction;
class TOVColumnChooserDialog;
class TOVDBGrid;
class TOVDBNavigator;
class TOVTestCaseList;
class TOVTestSubject;
class TOVWorkbenchForm;

class OVDEVTOOLS_EXPORT TOVWorkbenchDesign : public QObject {
  Q_OBJECT
 public:
  explicit TOVWorkbenchDesign(TOVWorkbenchForm& form);
  ~TOVWorkbenchDesign() override;

  TOVDBGrid* PreviewGrid() const { return m_grid; }
  TOVDBNavigator* Navigator() const { return m_navigator; }
  TOVColumnChooserDialog* ColumnChooser() const { return m_chooser; }
  // Made with the workbench; the Component menu may delete them.
  TOVTestSubject* TestSubject() const { return m_testSubject; }
  TOVTestCaseList* TestCaseList() const { return m_testCaseList; }
  TOVColumnLinksEditorForm& ColumnLinksEditor() const { return *m_columnLinks; }
  // The designer the editors work through: the workbench's components.
  TOVDesigner Designer();
  // The object the editors selected last (nullptr for none).
  TPersistent* Selection() const { return m_selection; }

  void OpenGridColorEditor();
  // The adjustable colour editor on one colour of the preview grid's set.
  void OpenLSColorEditor(const QString& colorName);
  void OpenNavigatorRules();
  void OpenColumnLinks();
  // Nothing when the workbench no longer holds the component.
  void OpenTestsEditor(TOVTestComp* component);
  // The preview grid and navigator over the selected table's data source.
  void FollowSelection();

 private:
  TOVWorkbenchForm& m_form;
  TOVDBGrid* m_grid;
  TOVDBNavigator* m_navigator;
  TOVColumnChooserDialog* m_chooser;
  TOVTestSubject* m_testSubject;
  TOVTestCaseList* m_testCaseList;
  TOVColumnLinksEditorForm* m_columnLinks;
  TPersistent* m_selection = nullptr;
};
