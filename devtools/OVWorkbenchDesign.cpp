/*
 * Puts a preview pane with a grid and navigator beside the workbench's list and settings, and adds
 * a Design menu for editing them, a column chooser and two test components. The components belong
 * to the form's module, and each menu action goes through the form's Run, so a std::exception from
 * an editor ends in a message box. Editors that take a TOVDesigner report back through its
 * callbacks, which record the selection and refresh the form. In the other direction, the form's
 * SelectionChanged signal moves the preview to the newly selected table.
 */
#include "devtools/OVWorkbenchDesign.h"

#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

#include "data/OVDataSet_CMP.h"
#include "devtools/OVColorEditors_DLG.h"
#include "devtools/OVWorkbench_FRM.h"
#include "foundation/OVTests_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/DBLinks.h"

TOVWorkbenchDesign::TOVWorkbenchDesign(TOVWorkbenchForm& form)
    : QObject(&form), m_form(form), m_columnLinks(new TOVColumnLinksEditorForm(&form)) {
  TComponent& module = form.Module();
  auto* preview = new QWidget;
  auto* layout = new QVBoxLayout(preview);
  layout->setContentsMargins(0, 0, 0, 0);
  m_navigator = new TOVDBNavigator(&module, preview);
  m_navigator->SetName(QStringLiteral("DBNavigator"));
  m_grid = new TOVDBGrid(&module, preview);
  m_grid->SetName(QStringLiteral("DBGrid"));
  // Pins the navigator to its initial height, so the layout gives all spare vertical space to the
  // grid.
  m_navigator->setFixedHeight(m_navigator->height());
  layout->addWidget(m_navigator, 0, Qt::AlignLeft);
  layout->addWidget(m_grid, 1);
  // The form must have installed its splitter before making this object; the preview then becomes
  // the third pane, which is why three sizes are set.
  if (auto* splitter = qobject_cast<QSplitter*>(form.centralWidget())) {
    splitter->addWidget(preview);
    splitter->setSizes({220, 340, 400});
  }
  m_chooser = new TOVColumnChooserDialog(&module);
  m_chooser->SetName(QStringLiteral("ColumnChooser"));
  // This first link is the one OpenColumnLinks edits at index 0.
  m_chooser->DBGridLinks().Add()->SetDBGrid(m_grid);
  m_testSubject = new TOVTestSubject(&module);
  m_testSubject->SetName(QStringLiteral("TestSubject"));
  m_testCaseList = new TOVTestCaseList(&module);
  m_testCaseList->SetName(QStringLiteral("TestCaseList"));

  QMenu* menu = form.menuBar()->addMenu(QStringLiteral("&Design"));
  menu->addAction(QStringLiteral("Color Editor..."), this, [this] { m_form.Run([this] { OpenGridColorEditor(); }); });
  QMenu* colors = menu->addMenu(QStringLiteral("LSColor Editor"));
  for (const QString& name : OVGridColorNames())
    colors->addAction(name, this, [this, name] { m_form.Run([this, name] { OpenLSColorEditor(name); }); });
  menu->addAction(QStringLiteral("Navigator Rules..."), this,
                  [this] { m_form.Run([this] { OpenNavigatorRules(); }); });
  menu->addAction(QStringLiteral("Column Links..."), this, [this] { m_form.Run([this] { OpenColumnLinks(); }); });
  menu->addSeparator();
  // The list type is spelled out because the two pointers have different classes and only share
  // the TOVTestComp base.
  for (TOVTestComp* component : std::initializer_list<TOVTestComp*>{m_testSubject, m_testCaseList})
    menu->addAction(OVTestsEditorVerb(component), this,
                    [this, component] { m_form.Run([this, component] { OpenTestsEditor(component); }); });
  connect(&form, &TOVWorkbenchForm::SelectionChanged, this, &TOVWorkbenchDesign::FollowSelection);
}

TOVWorkbenchDesign::~TOVWorkbenchDesign() = default;

// The callbacks capture this object, so a designer must not be used after it is destroyed.
TOVDesigner TOVWorkbenchDesign::Designer() {
  TOVDesigner designer;
  designer.Form = &m_form.Module();
  designer.Select = [this](TPersistent* object) {
    m_selection = object;
    auto* component = dynamic_cast<TComponent*>(object);
    // A collection item is no component and has no row in the list, so for it only m_selection and
    // the status text change.
    if (component) m_form.SelectComponent(component);
    // Tried in order: a component's name, a collection item's display name, any other object's
    // class name. Null gives an empty text, which clears the status message.
    const QString name = component                                   ? component->Name()
                         : dynamic_cast<TCollectionItem*>(object)    ? static_cast<TCollectionItem*>(object)->DisplayName()
                         : object                                    ? object->ClassName()
                                                                     : QString();
    m_form.statusBar()->showMessage(name.isEmpty() ? QString() : QStringLiteral("Selected: ") + name);
  };
  designer.Modified = [this] { m_form.ComponentsChanged(); };
  return designer;
}

void TOVWorkbenchDesign::OpenGridColorEditor() {
  if (EditDBGridColors(m_grid, &m_form)) m_form.MarkModified();
}

void TOVWorkbenchDesign::OpenLSColorEditor(const QString& colorName) {
  const int index = int(OVGridColorNames().indexOf(colorName));
  // indexOf gives -1 for an unknown name, which must not reach OVGridColor as an index.
  if (index < 0) return;
  EditLSColor(&m_grid->Colors(), colorName, &OVGridColor(m_grid->Colors(), index), &m_form);
  m_form.MarkModified();
}

void TOVWorkbenchDesign::OpenNavigatorRules() {
  TOVDBNavigatorRulesDlg dialog(m_navigator, Designer(), &m_form);
  dialog.exec();
}

void TOVWorkbenchDesign::OpenColumnLinks() {
  if (m_chooser->DBGridLinks().Count() == 0) return;
  m_columnLinks->Edit(m_chooser->DBGridLinks().Get_DBGridLink(0), QStringLiteral("ColumnLinks"), Designer());
}

void TOVWorkbenchDesign::OpenTestsEditor(TOVTestComp* component) {
  // The menu action captured this pointer when the menu was built, and the component may have been
  // deleted since, so membership is checked first. The leading :: is needed because the member of
  // the same name hides the free function.
  if (OVFormHolds(&m_form.Module(), component)) ::OpenTestsEditor(component, Designer(), &m_form);
}

void TOVWorkbenchDesign::FollowSelection() {
  auto* table = dynamic_cast<TOVTable*>(m_form.SelectedComponent());
  // Selecting anything but a table leaves the preview on the table it showed before.
  if (!table) return;
  // Relies on the naming done by AddTable: Table1 is paired with Table1Source. If no such data
  // source is found, both controls are given null.
  auto* source = dynamic_cast<TDataSource*>(m_form.Module().FindComponent(table->Name() + QStringLiteral("Source")));
  m_grid->SetDataSource(source);
  m_navigator->SetDataSource(source);
}
