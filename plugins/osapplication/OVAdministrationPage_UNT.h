#pragma once
// What the System Administration dialog's tree pages (Group Definitions,
// Security) share: their data modules' tables made from a table describing them,
// the broadcast channels a page joins while a browser shows it, the sheets
// beside the tree, the save of an edited entry before the tree's selection
// moves, and the trace lines around a page's operations.

#include <QtCore/QStringList>
#include <functional>
#include <vector>

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Classes.h"

class QTreeWidget;
class QTreeWidgetItem;
class TOVAdministrationInnerForm;
class TOVContainerForm;
class TPageControl;
class TSpeedButton;
class TTabSheet;

// One table of a page's data module.
template <class M>
struct TOVAdministrationTableSpec {
  TOVTable* M::*member;
  const char* name;
  const char* className;
  const char* index;  // "" for the default
  int cache;          // 0 for the default
  bool readOnly;
  QStringList fields;
};

// The table of each spec, owned by the module and named as the spec says.
template <class M>
void MakeAdministrationTables(M& module, const std::vector<TOVAdministrationTableSpec<M>>& specs) {
  for (const TOVAdministrationTableSpec<M>& spec : specs) {
    auto* table = MakeComponent<TOVTable>(module, QLatin1String(spec.name));
    table->SetTableName(QLatin1String(spec.className));
    table->SetUserDefinedFields(false);
    if (*spec.index) table->SetIndexName(QLatin1String(spec.index));
    if (spec.cache > 0) table->SetRecordCacheSize(spec.cache);
    if (spec.readOnly) table->SetReadOnly(true);
    module.*spec.member = table;
  }
}

// The fields of each spec on its table.
template <class M>
void AddAdministrationFields(M& module, const std::vector<TOVAdministrationTableSpec<M>>& specs) {
  for (const TOVAdministrationTableSpec<M>& spec : specs)
    for (const QString& field : spec.fields) (module.*spec.member)->AddFieldByName(field);
}

// Closes and opens again every open table the module owns.
void ReopenActiveTables(TComponent& module);

// Joins (or leaves) the channels through the page's controller; nothing when
// no browser shows the page.
void ConnectPageChannels(TOVAdministrationInnerForm& page, const QStringList& channels, bool join);

// The message of id from the page's language service, or the fallback.
QString AdministrationText(TOVContainerForm& form, int32_t id, const char* fallback);

// A sheet of pages, owned by owner; and the sheet that says nothing can be shown.
TTabSheet* AddAdministrationSheet(TComponent* owner, TPageControl* pages, const QString& name, const QString& caption);
TTabSheet* AddEmptySheet(TComponent* owner, TPageControl* pages);

// The tree named name filling parent, one column, no header.
QTreeWidget* AddAdministrationTree(QWidget* parent, const QString& name);

// The titled tree of a page's left panel: the title panel with the add and
// delete buttons, and the tree below it.
struct TOVAdministrationTreePane {
  TSpeedButton* AddButton;
  TSpeedButton* DeleteButton;
  QTreeWidget* Tree;
};
TOVAdministrationTreePane AddAdministrationTreePane(TComponent* owner, QWidget* left, const QString& titleName,
                                                    const QString& title, const QString& addName,
                                                    const QString& treeName);

// Saves the entry left with unsaved edits before the selection moves on;
// when the save fails the selection goes back to previous (with moving set
// meanwhile) and the error is shown. False when the selection went back.
bool SaveBeforeLeaving(QTreeWidget* tree, QTreeWidgetItem* previous, bool& moving, const std::function<void()>& save);

// Runs body between the trace's enter and exit lines for
// "className.operation (Self= $address)"; an exception it throws is traced
// as unhandled and thrown on.
void TracedOperation(TOVContainerForm& form, const char* className, const void* self, const char* operation,
                     const std::function<void()>& body);
