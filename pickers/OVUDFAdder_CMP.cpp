#include "pickers/OVUDFAdder_CMP.h"

#include <vector>

#include "controls/OVLocalizedMessageDialogs_UNT.h"

namespace {

constexpr int kUDFColumnWidth = 70;

[[noreturn]] void Refuse(const QString& adder, const QString& what) {
  throw EUDFAdderException(QStringLiteral("%1.FDataLink says: \"%2\"").arg(adder, what));
}

}  // namespace

// ---- TOVUDFAdderDataLink

bool TOVUDFAdderDataLink::CanAccessDataSource(bool raiseOnError) const {
  const QString adder = m_adder.Name();
  try {
    if (!DataSource()) Refuse(adder, QStringLiteral("%1.DataSource is unassigned!").arg(adder));
    const TCustomDBGrid* grid = m_adder.DBGrid();
    if (!grid) Refuse(adder, QStringLiteral("%1.DBGrid is unassigned!").arg(adder));
    if (!grid->DataSource()) Refuse(adder, QStringLiteral("%1.DataSource is unassigned!").arg(grid->Name()));
    if (grid->DataSource() != DataSource())
      Refuse(adder, QStringLiteral("%1 and %2 must use the same DataSource!").arg(adder, grid->Name()));
  } catch (const EUDFAdderException&) {
    if (raiseOnError) throw;
    return false;
  }
  return true;
}

bool TOVUDFAdderDataLink::CanAccessDataSet(bool raiseOnError) const {
  if (!CanAccessDataSource(raiseOnError)) return false;
  const QString adder = m_adder.Name();
  try {
    const TDataSource* source = m_adder.DBGrid()->DataSource();
    const TDataSet* dataSet = source->DataSet();
    if (!dataSet) Refuse(adder, QStringLiteral("%1.DBGrid.DataSource.DataSet is unassigned!").arg(adder));
    if (!dynamic_cast<const TOVTable*>(dataSet))
      Refuse(adder,
             QStringLiteral("%1.DataSet must be a TOVTable, not a %2!").arg(source->Name(), dataSet->ClassName()));
  } catch (const EUDFAdderException&) {
    if (raiseOnError) throw;
    return false;
  }
  return true;
}

template <class T, class F>
T TOVUDFAdderDataLink::Checked(T fallback, F&& read) const {
  try {
    CanAccessDataSet(true);
  } catch (const EUDFAdderException& error) {
    LocMessageDlg(error.Message(), mtWarning, TMsgDlgButtons{mbOK}, 0);
    return fallback;
  }
  return read();
}

int TOVUDFAdderDataLink::Get_FieldCount() const {
  return Checked(0, [this] { return int(Table()->GetUserDefinedFieldNameCount()); });
}

QString TOVUDFAdderDataLink::Get_FieldName(int index) const {
  return Checked(QString(), [&] { return Table()->GetUserDefinedFieldName(index); });
}

TField* TOVUDFAdderDataLink::Get_Field(int index) const {
  return Checked<TField*>(nullptr, [&] { return Table()->FindField(Table()->GetUserDefinedFieldName(index)); });
}

void TOVUDFAdderDataLink::ActiveChanged() { m_adder.LinkActive(Active()); }

// ---- TOVUDFAdder

TOVUDFAdder::TOVUDFAdder(TComponent* owner)
    : TComponent(owner), m_dataLink(std::make_unique<TOVUDFAdderDataLink>(*this)) {}

TOVUDFAdder::~TOVUDFAdder() { m_dataLink.reset(); }

TDataSource* TOVUDFAdder::Get_DataSource() const { return m_dataLink ? m_dataLink->DataSource() : nullptr; }

void TOVUDFAdder::Set_DataSource(TDataSource* source) {
  if (!m_dataLink) throw EUDFAdderException(QStringLiteral("Error setting DataSource: FDataLink is unassigned."));
  if (TDataSource* old = m_dataLink->DataSource()) old->RemoveFreeNotification(this);
  m_dataLink->SetDataSource(source);
  if (source) source->FreeNotification(this);
}

void TOVUDFAdder::SetDBGrid(TCustomDBGrid* grid) {
  if (grid == m_dbGrid) return;
  if (m_dbGrid) m_dbGrid->RemoveFreeNotification(this);
  m_dbGrid = grid;
  if (m_dbGrid) m_dbGrid->FreeNotification(this);
}

void TOVUDFAdder::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == m_dbGrid) m_dbGrid = nullptr;
  if (m_dataLink && component == m_dataLink->DataSource()) m_dataLink->SetDataSource(nullptr);
}

void TOVUDFAdder::LinkActive(bool active) {
  if (!active) return;
  try {
    m_dataLink->CanAccessDataSet(true);
  } catch (const EUDFAdderException&) {
    return;
  }
  TOVTable& table = *m_dataLink->Table();
  table.DisableControls();
  try {
    AddColumns(table);
  } catch (...) {
    table.EnableControls();
    throw;
  }
  table.EnableControls();
}

void TOVUDFAdder::AddColumns(TOVTable& table) {
  std::vector<std::pair<QString, TField*>> missing;
  for (int32_t i = 0; i < table.GetUserDefinedFieldNameCount(); ++i) {
    const QString name = table.GetUserDefinedFieldName(i);
    missing.emplace_back(name, table.FindField(name));
  }
  // Every column of the collection, the last first; a field is looked up in
  // the table, since the grid's own link may hear of the opening later.
  TDBGridColumns& columns = m_dbGrid->Columns();
  for (int i = columns.Count() - 1; i >= 0; --i) {
    const QString& name = columns[i]->FieldName();
    TField* field = name.isEmpty() ? nullptr : table.FindField(name);
    if (!field) {
      columns.Delete(i);
      continue;
    }
    std::erase_if(missing, [field](const auto& pair) { return pair.second == field; });
  }
  for (const auto& [name, field] : missing) {
    TColumn* column = columns.Add();
    column->SetFieldName(name);
    column->SetWidth(kUDFColumnWidth);
  }
}
