/*
 * Builds the property panel's rows for one component at a time and carries edits back to it.
 * SetComponent picks the rows by the component's run-time type; AddList and AddText give each row
 * an editor plus a closure in m_shows that reloads it from the component. A committed text goes
 * through the runner to the setter and then to the modified callback, after which ShowValues
 * reloads the rows. Values for a drop-down are fetched only when its list opens, so selecting a
 * component reads just its current settings.
 */
#include "devtools/OVPropertyPanel_FRM.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

#include "data/OVDataSet_CMP_Proxy.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "pickers/OVDBGridPicker_CMP.h"

TOVValueListBox::TOVValueListBox(std::function<QStringList()> values, TOVPanelRunner run, QWidget* parent)
    : QComboBox(parent), m_values(std::move(values)), m_run(std::move(run)) {
  // Being editable is what gives the box a line edit, which the connection to editingFinished
  // below relies on. NoInsert keeps a typed text from becoming an item, so the items remain those
  // last read.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::activated, this, [this](int index) {
    setCurrentIndex(index);
    emit Committed(itemText(index));
  });
  // editingFinished also comes when the focus merely leaves, so only a text the user has changed
  // is committed. Clearing the flag afterwards keeps the next focus change from committing the
  // same text again.
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (lineEdit()->isModified()) emit Committed(currentText());
    lineEdit()->setModified(false);
  });
}

void TOVValueListBox::SetValue(const QString& text) {
  // Blocked signals and a cleared modified flag keep a text set by code from looking like a user's
  // edit.
  const QSignalBlocker quiet(this);
  setEditText(text);
  lineEdit()->setModified(false);
}

void TOVValueListBox::showPopup() {
  bool read = false;
  m_run([&] {
    // The text is saved first because clear() and setCurrentIndex() change the edit line. A text
    // that is not among the values gives index -1, which empties the line, so setEditText() puts
    // it back last.
    const QString text = currentText();
    // Fetched before clear(): if this raises, the old items stay and read remains false, so no
    // list opens once the runner has handled the error.
    const QStringList values = m_values();
    const QSignalBlocker quiet(this);
    clear();
    addItems(values);
    setCurrentIndex(int(values.indexOf(text)));
    setEditText(text);
    read = true;
  });
  if (read) QComboBox::showPopup();
}

TOVPropertyPanel::TOVPropertyPanel(TComponent& module, TOVPanelRunner run, std::function<void()> modified,
                                   QWidget* parent)
    : QWidget(parent), m_module(module), m_run(std::move(run)), m_modified(std::move(modified)),
      m_rows(new QFormLayout(this)) {
  m_rows->setContentsMargins(0, 0, 0, 0);
}

void TOVPropertyPanel::Clear() {
  // The closures hold pointers to the editors, and removeRow() deletes those editors, so the
  // closures go first.
  m_shows.clear();
  while (m_rows->rowCount() > 0) m_rows->removeRow(0);
}

// Finds the editor by the object name that AddList and AddText give it, which is the property name
// without the colon of the label.
QWidget* TOVPropertyPanel::Editor(const QString& property) const {
  for (int row = 0; row < m_rows->rowCount(); ++row)
    if (QLayoutItem* field = m_rows->itemAt(row, QFormLayout::FieldRole);
        field && field->widget() && field->widget()->objectName() == property)
      return field->widget();
  return nullptr;
}

void TOVPropertyPanel::ShowValues() {
  // Each reload is a run of its own, so one getter's error, handled by the runner, does not keep
  // the later rows from being shown.
  for (const auto& show : m_shows) m_run(show);
}

void TOVPropertyPanel::AddList(const QString& property, std::function<QStringList()> values,
                               std::function<QString()> shown, std::function<void(const QString&)> set) {
  auto* box = new TOVValueListBox(std::move(values), m_run);
  box->setObjectName(property);
  // Adding the row hands the box to the panel, which is why it is created without a parent.
  m_rows->addRow(property + u':', box);
  m_shows.push_back([box, shown] { box->SetValue(shown()); });
  connect(box, &TOVValueListBox::Committed, this, [this, set](const QString& text) {
    // Setter and notification share one run: when set raises, m_modified is skipped. ShowValues
    // follows outside it, so once the runner has handled the error, a refused text is replaced by
    // the setting the component still has.
    m_run([&] {
      set(text);
      m_modified();
    });
    ShowValues();
  });
}

void TOVPropertyPanel::AddText(const QString& property, std::function<QString()> shown,
                               std::function<void(const QString&)> set) {
  auto* edit = new QLineEdit;
  edit->setObjectName(property);
  m_rows->addRow(property + u':', edit);
  m_shows.push_back([edit, shown] {
    edit->setText(shown());
    edit->setModified(false);
  });
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, set] {
    // Leaving the field without typing also ends up here; without this test it would write the
    // setting back and report a modification.
    if (!edit->isModified()) return;
    m_run([&] {
      set(edit->text());
      m_modified();
    });
    ShowValues();
  });
}

void TOVPropertyPanel::SetComponent(TComponent* component) {
  // With nullptr every cast below fails, so the panel is simply left empty.
  Clear();
  if (auto* service = dynamic_cast<TOVDBService*>(component)) {
    AddList(QStringLiteral("ServiceName"), [service] { return OVDBServiceNameValues(service); },
            [service] { return service->ServiceName(); },
            [service](const QString& name) { service->SetServiceName(name); });
  } else if (auto* signal = dynamic_cast<TOVSignal*>(component)) {
    AddList(QStringLiteral("SignalName"), [signal] { return OVSignalNameValues(signal); },
            [signal] { return signal->SignalName(); }, [signal](const QString& name) { signal->SetSignalName(name); });
    // An entered duration of 0 reaches the setter as COVAPIInvalidDuration, which OVDurationText
    // shows as an empty text.
    AddText(QStringLiteral("CheckInterval"), [signal] { return OVDurationText(signal->CheckInterval()); },
            [signal](const QString& text) { signal->SetCheckInterval(OVDurationValue(text)); });
  } else if (auto* session = dynamic_cast<TOVSession*>(component)) {
    AddList(QStringLiteral("RootTransactionName"), [session] { return OVRootTransactionNameValues(session); },
            [session] { return session->RootTransactionName(); },
            [session](const QString& name) { session->SetRootTransactionName(name); });
    // m_locales belongs to the panel, so the installed locales are enumerated once and reused for
    // later sessions.
    AddList(QStringLiteral("LocaleID"), [this] { return m_locales.Values(); },
            [this, session] { return m_locales.Text(session->LocaleID()); },
            [this, session](const QString& text) { session->SetLocaleID(m_locales.Value(text)); });
  } else if (auto* database = dynamic_cast<TOVDatabase*>(component)) {
    AddList(QStringLiteral("DatabaseName"), [database] { return OVDatabaseNameValues(database); },
            [database] { return database->DatabaseName(); },
            [database](const QString& name) { database->SetDatabaseName(name); });
  } else if (auto* schema = dynamic_cast<TOVSchema*>(component)) {
    // Choosing a name may also change Version; the reload after the commit brings the row below up
    // to date.
    AddList(QStringLiteral("SchemaName"), [schema] { return OVSchemaNameValues(schema); },
            [schema] { return schema->SchemaName(); },
            [schema](const QString& name) { OVSetSchemaName(*schema, name); });
    AddList(QStringLiteral("Version"), [schema] { return OVSchemaVersionValues(schema); },
            [schema] { return schema->Version(); }, [schema](const QString& version) { schema->SetVersion(version); });
  } else if (auto* picker = dynamic_cast<TOVDBGridPicker*>(component)) {
    AddList(QStringLiteral("KeyFieldName"), [picker] { return OVGridPickerKeyFieldValues(picker); },
            [picker] { return picker->KeyFieldName; }, [picker](const QString& name) { picker->KeyFieldName = name; });
  }
  // Tested apart from the chain above, so a component that matches there as well gets both sets of
  // rows. The same holds for the transaction below.
  if (auto* scenario = dynamic_cast<TOVScenario*>(component))
    AddList(QStringLiteral("Visibility"), [] { return OVScenarioVisibilityValues(); },
            [scenario] { return OVScenarioVisibilityText(scenario->Visibility()); },
            [scenario](const QString& text) { scenario->SetVisibility(OVScenarioVisibilityValue(text)); });
  if (auto* transaction = dynamic_cast<TOVReadWriteTransaction*>(component)) {
    AddList(QStringLiteral("ParentTransaction_"),
            [this, transaction] {
              // The leading empty entry stands for no parent; it passes the check in the setter
              // and becomes nullptr there.
              return QStringList{QString()} + OVParentTransactionValues(m_module, {transaction});
            },
            [transaction] {
              return transaction->ParentTransaction_() ? transaction->ParentTransaction_()->Name() : QString();
            },
            [this, transaction](const QString& name) {
              // Only an offered transaction: a typed name may not close a cycle.
              if (!name.isEmpty() && !OVParentTransactionValues(m_module, {transaction}).contains(name))
                throw Exception(
                    QStringLiteral("'%1' cannot be the parent transaction of %2").arg(name, transaction->Name()));
              transaction->SetParentTransaction_(
                  name.isEmpty() ? nullptr : dynamic_cast<TOVBaseTransaction*>(m_module.FindComponent(name)));
            });
  }
  ShowValues();
}
