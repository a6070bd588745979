/*
 * Adds printing, preview and clipboard copying to a data grid. A report generator, created with
 * the grid and linked to it, builds the reports and calls back for its header lines and the
 * initialization events. The three commands exist once as menu items, which move between the
 * grid's default menu and a menu assigned by the user, so the code keeps track of which menu holds
 * them. Print and PrintPreview first pass the sort field to the generator as the group field.
 */
#include "charts/OVReportDBGrid_CMP.h"

#include <pwd.h>
#include <unistd.h>

#include <QtCore/QScopeGuard>
#include <algorithm>

#include "charts/OVReportGenerator_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/Menus.h"

namespace {

// Runs during static initialization, so the two events can be assigned by name before the first
// grid exists; the constant only serves to trigger the call.
const bool kReportGridEvents = [] {
  RegisterPublishedEvents(TOVReportDBGrid::StaticClass(),
                          {{QStringLiteral("GridBeforeInitializeReport"),
                            [](TObject& grid, TNotifyEvent handler) {
                              static_cast<TOVReportDBGrid&>(grid).GridBeforeInitializeReport = std::move(handler);
                            }},
                           {QStringLiteral("GridAfterInitializeReport"), [](TObject& grid, TNotifyEvent handler) {
                              static_cast<TOVReportDBGrid&>(grid).GridAfterInitializeReport = std::move(handler);
                            }}});
  return true;
}();

}  // namespace

TOVReportDBGrid::TOVReportDBGrid(TComponent* owner, QWidget* parent) : TOVDBGrid(owner, parent) {
  m_generator = new TOVReportGenerator(this);
  m_generator->SetReportFont(font());
  m_generator->SetGrid(this);
  m_generator->OnGetDescription = [this](TObject*, int& columns) {
    // One column is the default; an OnUpdateReportHeader handler can change it through the
    // reference.
    columns = 1;
    UpdateReportHeader(columns);
  };
  // The grid's handler is looked up when the report runs, so it may be assigned or replaced after
  // construction.
  m_generator->BeforeInitializeReport = [this](TObject*) {
    if (GridBeforeInitializeReport) GridBeforeInitializeReport(this);
  };
  m_generator->AfterInitializeReport = [this](TObject*) {
    if (GridAfterInitializeReport) GridAfterInitializeReport(this);
  };
  CreatePopupMenu();
  // The base method is called on purpose: the grid's own SetPopupMenu would record the default
  // menu as the user's.
  TControl::SetPopupMenu(m_defaultMenu);
}

TOVReportDBGrid::~TOVReportDBGrid() = default;

void TOVReportDBGrid::Notification(TComponent* component, TOperation operation) {
  TOVDBGrid::Notification(component, operation);
  // Only removals matter here: either the user's menu is going, or one of the grid's own items.
  if (operation != opRemove) return;
  if (component == m_userMenu) {
    // Lent items come home before the menu frees its items.
    m_userMenu = nullptr;
    // While the grid itself is being destroyed its default menu may already be gone, so nothing is
    // moved back.
    if (!(ComponentState() & csDestroying)) {
      TControl::SetPopupMenu(m_defaultMenu);
      AddDefaultMenuItems(m_defaultMenu, false);
    }
  }
  // An item freed elsewhere (with a menu that was deleted outright) is forgotten.
  for (TMenuItem** item : {&m_printItem, &m_previewItem, &m_copyItem, &m_separator})
    if (*item == component) *item = nullptr;
}

TMenuItem* TOVReportDBGrid::NewMenuItem(const QString& caption, std::function<void()> action) {
  auto* item = new TMenuItem(this);
  item->SetCaption(caption);
  // The separator passes no action and gets no click handler.
  if (action) item->OnClick = [action = std::move(action)](TObject*) { action(); };
  return item;
}

void TOVReportDBGrid::CreatePopupMenu() {
  m_defaultMenu = new TPopupMenu(this);
  // The items may be lent to another menu, so they are fetched back each time the default menu
  // opens.
  m_defaultMenu->OnPopup = [this](TObject*) { DefaultPopupMenuPopup(); };
  m_printItem = NewMenuItem(GetResMsg(14700), [this] { Print(); });
  m_previewItem = NewMenuItem(GetResMsg(14701), [this] { PrintPreview(); });
  m_copyItem = NewMenuItem(QStringLiteral("Copy To Clipboard"), [this] { CopyToClipboard(); });
  for (TMenuItem* item : {m_printItem, m_previewItem, m_copyItem}) m_defaultMenu->Items()->Add(item);
  // Created but put in no menu yet; AddDefaultMenuItems inserts it when a separator is asked for.
  m_separator = NewMenuItem(QStringLiteral("-"), nullptr);
}

TMenuItem* TOVReportDBGrid::GetDefaultMenuItem(int index) const {
  switch (index) {
    case 0:
      return m_printItem;
    case 1:
      return m_previewItem;
    case 2:
      return m_copyItem;
    default:
      return nullptr;
  }
}

TPopupMenu* TOVReportDBGrid::GetPopupMenu() const { return m_userMenu ? m_userMenu : m_defaultMenu; }

void TOVReportDBGrid::SetPopupMenu(TPopupMenu* menu) {
  // The free notification follows the menu: dropped for the old one, requested for the new one, so
  // that m_userMenu is cleared when that menu is freed. Passing null brings the default menu back.
  if (m_userMenu) m_userMenu->RemoveFreeNotification(this);
  m_userMenu = menu;
  if (menu) menu->FreeNotification(this);
  TControl::SetPopupMenu(GetPopupMenu());
}

// Places the commands at the top of the menu. A user menu with Cut and Paste becomes print,
// preview, copy, separator, Cut, Paste. Items already in this menu stay where they are, so
// repeated calls add nothing twice.
void TOVReportDBGrid::AddDefaultMenuItems(TPopupMenu* menu, bool withSeparator) {
  if (!menu) return;
  TMenuItem* root = menu->Items();
  auto takeOut = [](TMenuItem* item) {
    // An item can sit in only one menu, so it leaves its old parent before it is inserted.
    if (item->Parent()) item->Parent()->Remove(item);
  };
  int at = 0;
  for (int i = 0; i < DefaultMenuItemCount(); ++i) {
    TMenuItem* item = GetDefaultMenuItem(i);
    if (!item) continue;
    if (item->Parent() != root) {
      takeOut(item);
      root->Insert(std::min(at, root->Count()), item);
    }
    // Counts items that were already there too, so the next one goes behind them and the separator
    // ends up at position 3.
    ++at;
  }
  if (m_separator && withSeparator && m_separator->Parent() != root) {
    takeOut(m_separator);
    root->Insert(std::min(at, root->Count()), m_separator);
  } else if (m_separator && !withSeparator && m_separator->Parent() == root) {
    root->Remove(m_separator);
  }
  // Refreshed on every call, since the data may have been opened, closed or emptied since the last
  // one.
  SetDefaultMenuItemsState();
}

void TOVReportDBGrid::FillDefaultMenuItems(bool withSeparator) {
  // Without a user menu there is nothing to fill; the default menu fills itself when it opens.
  if (m_userMenu) AddDefaultMenuItems(m_userMenu, withSeparator);
}

void TOVReportDBGrid::DefaultPopupMenuPopup() { AddDefaultMenuItems(m_defaultMenu, false); }

// Detaches only items that are in this menu at the moment; those lent elsewhere stay there. The
// grid remains their owner.
void TOVReportDBGrid::RemoveDefaultMenuItems(TPopupMenu* menu) {
  if (!menu) return;
  TMenuItem* root = menu->Items();
  for (int i = 0; i < DefaultMenuItemCount(); ++i)
    if (TMenuItem* item = GetDefaultMenuItem(i); item && item->Parent() == root) root->Remove(item);
  if (m_separator && m_separator->Parent() == root) root->Remove(m_separator);
}

bool TOVReportDBGrid::HasActiveData() const {
  const TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  // Being at the beginning and the end at once means the dataset has no records.
  return dataSet && dataSet->Active() && !(dataSet->Bof() && dataSet->Eof());
}

void TOVReportDBGrid::SetDefaultMenuItemsState() {
  const bool enabled = HasActiveData();
  for (TMenuItem* item : {m_printItem, m_previewItem, m_copyItem})
    if (item) item->SetEnabled(enabled);
}

void TOVReportDBGrid::SetReportGroupField() {
  // Only the first sort field groups the report; further sort fields are not used for it.
  if (SortHandler() && SortHandler()->Get_SortFieldCount() > 0)
    m_generator->SetGroupField(SortHandler()->Get_FieldName(0));
}

void TOVReportDBGrid::Print() {
  SetReportGroupField();
  m_generator->Print();
}

void TOVReportDBGrid::PrintPreview() {
  SetReportGroupField();
  m_generator->SetReportFont(font());
  m_generator->PrintPreview();
}

QString TOVReportDBGrid::GetTitle() const { return m_generator->ReportTitle; }

void TOVReportDBGrid::SetTitle(const QString& title) { m_generator->ReportTitle = title; }

void TOVReportDBGrid::SetContextHeaderString(const QString& text) { m_generator->ContextHeaderText = text; }

void TOVReportDBGrid::UpdateReportHeader(int& columnCount) {
  // Cleared first, or each report run would add the same lines again. The default lines come
  // before the handler, which can therefore extend or replace them.
  m_generator->ClearDescription();
  SetDefaultReportHeader();
  if (OnUpdateReportHeader) OnUpdateReportHeader(this, m_generator, columnCount);
}

void TOVReportDBGrid::SetDefaultReportHeader() {
  m_generator->AddDescription(GetResMsg(14707), GetNetworkUserName());
  const QString groupField = m_generator->GetGroupFieldName();
  const TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  // No group field, no dataset or an unknown field name all lead to null, and the header then
  // shows message 14703 instead of a label.
  const TField* field = dataSet && !groupField.isEmpty() ? dataSet->FindField(groupField) : nullptr;
  m_generator->AddDescription(GetResMsg(14702), field ? field->DisplayLabel() : GetResMsg(14703));
}

QString TOVReportDBGrid::GetNetworkUserName() {
  // Looks up the account of the effective user id. The entry belongs to the C library and later
  // calls may overwrite it, so the name is copied at once.
  const passwd* entry = getpwuid(geteuid());
  // A user id without an account entry gives an empty name.
  if (!entry || !entry->pw_name) return {};
  return QString::fromLocal8Bit(entry->pw_name).left(253);
}

void TOVReportDBGrid::CopyToClipboard() {
  TDataSource* source = DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  // Returns before the clipboard is cleared, so its contents survive when there is no open
  // dataset.
  if (!dataSet || !dataSet->Active()) return;
  // Every column, visible or not, with its field taken while the grid is linked.
  QStringList titles;
  std::vector<const TField*> fields;
  for (int i = 0; i < Columns().Count(); ++i) {
    titles << Columns().Items(i)->Title().Caption();
    fields.push_back(Columns().Items(i)->Field());
  }
  const QString tab(QChar(9));
  const QString lineEnd = QStringLiteral("\r\n");
  // The grid doesn't follow the cursor meanwhile.
  source->SetEnabled(false);
  // Enables the source again on every way out, including an exception while reading records.
  const auto enableAgain = qScopeGuard([source] { source->SetEnabled(true); });
  Clipboard().Clear();
  dataSet->First();
  QString text = titles.join(tab) + lineEnd;
  const int count = dataSet->RecordCount();
  // First has already reached record 0, so Next is skipped once: three records take two steps. An
  // empty dataset yields the title line alone.
  for (int record = 0; record < count; ++record) {
    if (record > 0) dataSet->Next();
    QStringList cells;
    // A column without a field still adds an empty cell, which keeps later cells under their
    // titles.
    for (const TField* field : fields) cells << (field ? field->DisplayText() : QString());
    text += cells.join(tab) + lineEnd;
  }
  Clipboard().SetAsText(text);
  // Moves the cursor while the source is still disabled; the guard enables it afterwards, so the
  // grid comes back on the first record.
  dataSet->First();
}
