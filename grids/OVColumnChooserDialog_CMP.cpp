/*
 * Keeps column layouts in step with data grids, lets the user edit them in a modal dialog and
 * stores them in the registry. The dialog component owns the grid links, and each grid link owns
 * its column links. State comes from the grid through SyncColumnLinks and TakeColumnState. It goes
 * back through the column link setters while a layout is active, or in one go through ApplyToGrid.
 * Execute fills a check list for each grid from the links and Apply writes the rows back. An
 * active layout is synchronised before it is shown or saved, as its grid may have changed
 * meanwhile.
 */
#include "grids/OVColumnChooserDialog_CMP.h"

#include <QtCore/QScopeGuard>
#include <algorithm>
#include <optional>
#include <vector>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "grids/OVColumnChooser_FRM.h"
#include "grids/OVDBGridChooser_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int32_t SFirstCaption = 14636;  // to 14644, in caption order

int ColumnCount(const TCustomDBGrid& grid) { return grid.Columns().Count(); }

// A stored value of the expected type, else nothing.
std::optional<int> StoredInteger(TRegistry& registry, const QString& name) {
  // A missing value does not report rdInteger either, so it is passed over like one of the wrong
  // type and the link keeps what it has.
  if (registry.GetDataType(name) != rdInteger) return std::nullopt;
  return registry.ReadInteger(name);
}

}  // namespace

// ---- TOVColumnLink

TOVColumnLink::TOVColumnLink(TCollection* collection) : TCollectionItem(collection) {}

TOVColumnLink::~TOVColumnLink() = default;

// The cast is unchecked: a column link may stand only in a TOVColumnLinks collection or in none.
// In none, this and the getters built on it give nullptr.
TOVDBGridLink* TOVColumnLink::GridLink() const {
  auto* links = static_cast<TOVColumnLinks*>(Collection());
  return links ? links->GridLink() : nullptr;
}

TCustomDBGrid* TOVColumnLink::Get_DBGrid() const { return GridLink() ? GridLink()->DBGrid() : nullptr; }

// The column is looked up by field name on each call and no pointer is kept, so the grid may
// rebuild or reorder its columns between calls.
TColumn* TOVColumnLink::Get_Column() const {
  TCustomDBGrid* grid = Get_DBGrid();
  if (!grid) return nullptr;
  for (int i = 0; i < ColumnCount(*grid); ++i)
    if (grid->Columns()[i]->FieldName() == m_columnFieldName) return grid->Columns()[i];
  return nullptr;
}

TColumn* TOVColumnLink::LiveColumn() const { return GridLink() && GridLink()->Active() ? Get_Column() : nullptr; }

void TOVColumnLink::TakeColumnState(const TColumn& column) {
  // The inherited SetIndex keeps the move inside the layout; this class's own one would move the
  // grid column that is just being read. With 4 links, a column at 5 puts its link at 3.
  TCollectionItem::SetIndex(std::min(column.Index(), Collection()->Count() - 1));
  m_width = column.Width();
  m_visible = column.Visible();
}

void TOVColumnLink::SetIndex(int index) {
  TCollectionItem::SetIndex(index);
  // The grid can have fewer columns than the layout has links: link place 5 in a grid of 4 columns
  // moves the column to 3.
  if (TColumn* column = LiveColumn()) column->SetIndex(std::clamp(index, 0, ColumnCount(*column->Grid()) - 1));
}

void TOVColumnLink::SetWidth(int width) {
  if (width == -1) return;
  m_width = width;
  if (TColumn* column = LiveColumn()) column->SetWidth(width);
}

void TOVColumnLink::Set_Visible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  if (TColumn* column = LiveColumn()) column->SetVisible(visible);
}

void TOVColumnLink::SetColumnFieldName(const QString& name) {
  m_columnFieldName = name;
  if (TColumn* column = LiveColumn()) column->SetFieldName(name);
}

QString TOVColumnLink::DisplayName() const {
  if (m_columnFieldName.isEmpty()) return QStringLiteral("(%1)").arg(TCollectionItem::DisplayName());
  // Both texts go in through one arg call, so a "%2" inside a column title is not taken for a
  // placeholder.
  if (TColumn* column = Get_Column())
    return QStringLiteral("%1 (%2)").arg(column->Title().Caption(), m_columnFieldName);
  return QStringLiteral("??? (%1)").arg(m_columnFieldName);
}

// ---- TOVColumnLinks

TOVColumnLinks::TOVColumnLinks(TOVDBGridLink* gridLink)
    : TCollection(TCollectionItemClass::Of<TOVColumnLink>()), m_gridLink(gridLink) {}

TOVColumnLink* TOVColumnLinks::Get_ColumnLinkByFieldName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Get_ColumnLink(i)->ColumnFieldName() == name) return Get_ColumnLink(i);
  return nullptr;
}

TPersistent* TOVColumnLinks::Owner() const { return m_gridLink; }

// ---- TOVDBGridLink

TOVDBGridLink::TOVDBGridLink(TCollection* collection)
    : TCollectionItem(collection), m_columnLinks(std::make_unique<TOVColumnLinks>(this)) {}

TOVDBGridLink::~TOVDBGridLink() = default;

TOVColumnChooserDialog* TOVDBGridLink::Dialog() const {
  auto* links = static_cast<TOVDBGridLinks*>(Collection());
  return links ? links->Dialog() : nullptr;
}

// FreeNotification is what makes the freeing of a grid reach the dialog's Notification. During
// loading the grid's columns may not be read yet, so synchronising is left to Loaded, which does
// it for active layouts. A null grid empties the layout.
void TOVDBGridLink::SetDBGrid(TCustomDBGrid* grid) {
  m_dbGrid = grid;
  TOVColumnChooserDialog* dialog = Dialog();
  if (grid && dialog) grid->FreeNotification(dialog);
  if (!dialog || !dialog->ComponentState().testFlag(csLoading)) SyncColumnLinks();
}

// Links that stay keep their user options; only position, width and visibility are taken anew.
// Links NAME, OLD, ID over columns ID, NAME, PRICE first lose OLD, then gain PRICE at the end, and
// finally settle as ID, NAME, PRICE.
void TOVDBGridLink::SyncColumnLinks() {
  TOVColumnLinks& links = *m_columnLinks;
  if (!m_dbGrid || m_dbGrid->Columns().State() != csCustomized) {
    links.Clear();
    return;
  }
  const TDBGridColumns& columns = m_dbGrid->Columns();
  auto hasColumn = [&](const QString& name) {
    for (int i = 0; i < columns.Count(); ++i)
      if (columns[i]->FieldName() == name) return true;
    return false;
  };
  // Runs backwards because Delete moves the later links down by one.
  for (int i = links.Count() - 1; i >= 0; --i)
    if (!hasColumn(links.Get_ColumnLink(i)->ColumnFieldName())) links.Delete(i);
  // The name goes straight into the field, as the setter would also write to the live grid column.
  // This loop must come before the next one, which uses the lookup's result without a null check.
  for (int i = 0; i < columns.Count(); ++i)
    if (!links.Get_ColumnLinkByFieldName(columns[i]->FieldName()))
      links.Add()->m_columnFieldName = columns[i]->FieldName();
  for (int i = 0; i < columns.Count(); ++i)
    links.Get_ColumnLinkByFieldName(columns[i]->FieldName())->TakeColumnState(*columns[i]);
}

void TOVDBGridLink::SetActive(bool active) {
  if (active == m_active) return;
  // A request to activate without a grid leaves the layout inactive.
  m_active = active && m_dbGrid;
  if (!m_dbGrid) return;
  TOVColumnLinks& links = *m_columnLinks;
  if (m_active) {
    for (int i = 0; i < Collection()->Count(); ++i) {
      auto* other = static_cast<TOVDBGridLink*>(Collection()->Items(i));
      // The nested call makes the other layout record the grid's present state. It must come
      // before ApplyToGrid, or the other layout would record this one's arrangement as its own.
      if (other != this && other->m_active && other->m_dbGrid == m_dbGrid) other->SetActive(false);
    }
    ApplyToGrid();
  } else {
    // Only existing links are updated here; none are added or deleted, unlike in SyncColumnLinks.
    const TDBGridColumns& columns = m_dbGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
      if (TOVColumnLink* link = links.Get_ColumnLinkByFieldName(columns[i]->FieldName()))
        link->TakeColumnState(*columns[i]);
  }
}

// Writes to the columns directly, as the link setters would change the links too and Set_Visible
// stops at an equal value. For layout C, A, B over grid A, B, C, moving C to 0 already gives C, A,
// B, and the next two moves change nothing.
void TOVDBGridLink::ApplyToGrid() {
  // Columns put in layout order from the front settle where their links stand.
  for (int i = 0; i < m_columnLinks->Count(); ++i) {
    TOVColumnLink* link = m_columnLinks->Get_ColumnLink(i);
    TColumn* column = link->Get_Column();
    if (!column) continue;
    // A link without a column still counts in i, so i can pass the last column and is bounded.
    column->SetIndex(std::min(i, ColumnCount(*m_dbGrid) - 1));
    column->SetWidth(link->Width());
    column->SetVisible(link->Get_Visible());
  }
}

QString TOVDBGridLink::DisplayName() const {
  if (!m_dbGrid) return QStringLiteral("(%1)").arg(TCollectionItem::DisplayName());
  // Trimming removes the leading blank left by an empty tab caption: " (Grid1)" becomes "(Grid1)".
  return QStringLiteral("%1 (%2)").arg(m_tabCaption, m_dbGrid->Name()).trimmed();
}

// ---- TOVDBGridLinks

TOVDBGridLinks::TOVDBGridLinks(TOVColumnChooserDialog* dialog)
    : TCollection(TCollectionItemClass::Of<TOVDBGridLink>()), m_dialog(dialog) {}

TPersistent* TOVDBGridLinks::Owner() const { return m_dialog; }

// ---- TOVColumnChooserDialogCaptions

TOVColumnChooserDialogCaptions::TOVColumnChooserDialogCaptions() {
  // The string numbers follow the order of TOVColumnChooserCaption: ovccApplyButton is 0 and takes
  // 14636, ovccUncheckAllHint is 8 and takes 14644. Reordering the enum would mix up the texts.
  for (size_t i = 0; i < m_texts.size(); ++i) m_texts[i] = GetResMsg(SFirstCaption + int32_t(i));
}

void TOVColumnChooserDialogCaptions::Assign(const TPersistent* source) {
  if (auto* captions = dynamic_cast<const TOVColumnChooserDialogCaptions*>(source)) {
    m_texts = captions->m_texts;
    return;
  }
  TPersistent::Assign(source);
}

// ---- TOVColumnChooserDialog

TOVColumnChooserDialog::TOVColumnChooserDialog(TComponent* owner)
    : TComponent(owner),
      m_captions(std::make_unique<TOVColumnChooserDialogCaptions>()),
      m_dbGridLinks(std::make_unique<TOVDBGridLinks>(this)) {}

TOVColumnChooserDialog::~TOVColumnChooserDialog() = default;

void TOVColumnChooserDialog::Loaded() {
  TComponent::Loaded();
  // Does the synchronising that SetDBGrid held back. Inactive layouts keep their own links, since
  // the grid does not show their arrangement.
  for (int i = 0; i < m_dbGridLinks->Count(); ++i)
    if (m_dbGridLinks->Get_DBGridLink(i)->Active()) m_dbGridLinks->Get_DBGridLink(i)->SyncColumnLinks();
}

void TOVColumnChooserDialog::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // A grid being freed is no longer a grid by its dynamic type: compare addresses.
  for (int i = 0; i < m_dbGridLinks->Count(); ++i)
    if (static_cast<TComponent*>(m_dbGridLinks->Get_DBGridLink(i)->DBGrid()) == component) {
      m_dbGridLinks->Delete(i);
      return;
    }
}

void TOVColumnChooserDialog::TakeOwnerFont(QWidget& widget) const {
  if (auto* form = dynamic_cast<TForm*>(Owner())) widget.setFont(form->font());
}

bool TOVColumnChooserDialog::Execute(int startPage) {
  std::unique_ptr<TOVDBGridChooserForm> chooser(new TOVDBGridChooserForm(this));
  TakeOwnerFont(*chooser);
  chooser->SetRegistryPath(m_registryKey);
  chooser->SetRegistryRootKey(m_registryRoot);
  chooser->SetCaption(m_captions->Get(ovccDialog));
  chooser->OkButton()->SetCaption(m_captions->Get(ovccOkButton));
  chooser->ApplyButton()->SetCaption(m_captions->Get(ovccApplyButton));
  chooser->CancelButton()->SetCaption(m_captions->Get(ovccCancelButton));
  // The handler holds a plain pointer because it is stored in the form it points to.
  chooser->OnApply = [this, form = chooser.get()](TObject*) { Apply(*form); };

  for (int i = 0; i < m_dbGridLinks->Count(); ++i) {
    TOVDBGridLink* link = m_dbGridLinks->Get_DBGridLink(i);
    // A layout without a grid gets no tab, so tab numbers can differ from link numbers. Apply
    // relies on this when it uses the grid unchecked.
    if (!link->DBGrid()) continue;
    auto* sheet = new TTabSheet(chooser.get());
    sheet->SetPageControl(chooser->PageControl());
    sheet->SetCaption(link->TabCaption().isEmpty() ? QStringLiteral("(%1)").arg(link->DBGrid()->Name())
                                                   : link->TabCaption());
    auto* page = new TOVColumnChooserForm(chooser.get(), sheet);
    page->SetAlign(alClient);
    page->setFont(chooser->font());
    page->SetGridLink(link);
    page->OnCanApply = [form = chooser.get()] { form->CalculateCanApply(); };
    page->ColumnListLbl()->SetCaption(m_captions->Get(ovccCheckList));
    page->MoveUpTlBtn()->SetHint(m_captions->Get(ovccMoveUpHint));
    page->MoveDownTlBtn()->SetHint(m_captions->Get(ovccMoveDownHint));
    page->CheckAllTlBtn()->SetHint(m_captions->Get(ovccCheckAllHint));
    page->UncheckAllTlBtn()->SetHint(m_captions->Get(ovccUncheckAllHint));
    page->SetImages(chooser->Images(), chooser->DisabledImages());
    // Brings in moves and widths changed in the grid itself, which the links do not hear of.
    if (link->Active()) link->SyncColumnLinks();
    TOVCheckList& list = *page->ColumnChkLst();
    for (int j = 0; j < link->ColumnLinks().Count(); ++j) {
      TOVColumnLink* columnLink = link->ColumnLinks().Get_ColumnLink(j);
      TColumn* column = columnLink->Get_Column();
      const bool canChange = columnLink->UserOptions().Contains(ovuoCanChangeVisible);
      // A column that is hidden and may not be changed by the user is not listed at all.
      if (!canChange && column && !column->Visible()) continue;
      const int item = list.AddItem(column ? column->Title().Caption() : columnLink->ColumnFieldName(),
                                    columnLink->Get_Visible() ? cbChecked : cbUnchecked);
      // The row carries its link, which Apply reads back, so the links must outlive the dialog's
      // list.
      list.Items().SetObjects(item, columnLink);
      list.SetItemEnabled(item, canChange);
    }
    page->InitToolBar();
    page->Show();
  }
  TOVPageControl& pages = *chooser->PageControl();
  // startPage counts tabs, not grid links. With 2 tabs, 1 opens the second one, while 2 or -1
  // falls back to the first.
  if (pages.PageCount() > 0) pages.SetActivePageIndex(startPage >= 0 && startPage < pages.PageCount() ? startPage : 0);
  chooser->CalculateCanApply();

  // Cancelling does not take back what the Apply button has already written, so false can follow a
  // changed layout.
  if (chooser->ShowModal() != mrOk) return false;
  Apply(*chooser);
  return true;
}

void TOVColumnChooserDialog::Apply(TOVDBGridChooserForm& chooser) {
  TakeOwnerFont(chooser);
  for (int tab = 0; tab < chooser.PageControl()->PageCount(); ++tab) {
    TOVColumnChooserForm* page = chooser.ColumnChooserForm(tab);
    if (!page) continue;
    TakeOwnerFont(*page);
    TOVDBGridLink* link = page->GridLink();
    TCustomDBGrid* grid = link->DBGrid();
    TOVCheckList& list = *page->ColumnChkLst();
    {
      grid->Columns().BeginUpdate();
      // The guard ends the update on an exception too. The enclosing block closes it before the
      // editor is shown again below.
      auto endUpdate = qScopeGuard([grid] { grid->Columns().EndUpdate(); });
      // Going from the front makes the rows' order final, and links that were not listed end up
      // behind. With links A, H, B and H unlisted, A goes to 0 and B to 1, which leaves A, B, H.
      // In an inactive layout only the links change.
      for (int i = 0; i < list.count(); ++i) {
        auto* columnLink = static_cast<TOVColumnLink*>(list.Items().Objects(i));
        // The link moves the active layout's column with it.
        columnLink->SetIndex(i);
      }
      for (int i = 0; i < list.count(); ++i)
        static_cast<TOVColumnLink*>(list.Items().Objects(i))->Set_Visible(list.ItemChecked(i));
    }
    if (auto* editor = grid->InplaceEditor(); editor && editor->isVisible()) grid->ShowEditor();
  }
}

// For a component named Chooser1, grid link 0 and column link 2 give "Chooser1Grid0Field2". The
// numbers are positions, so stored layouts fit only while the component's name and the order of
// its grid links stay the same.
QString TOVColumnChooserDialog::ValuePrefix(int gridLink, int columnLink) const {
  return QStringLiteral("%1Grid%2Field%3").arg(Name()).arg(gridLink).arg(columnLink);
}

void TOVColumnChooserDialog::LoadFromRegistry() {
  TRegistry registry;
  registry.SetRootKey(m_registryRoot);
  if (!registry.OpenKeyReadOnly(m_registryKey)) return;
  for (int i = 0; i < m_dbGridLinks->Count(); ++i) {
    TOVDBGridLink* gridLink = m_dbGridLinks->Get_DBGridLink(i);
    TOVColumnLinks& links = gridLink->ColumnLinks();
    // Position j is read by the link standing there before loading, however
    // the stored indexes move the links meanwhile.
    std::vector<TOVColumnLink*> order;
    for (int j = 0; j < links.Count(); ++j) order.push_back(links.Get_ColumnLink(j));
    // The number of links is not changed by loading: with 4 links, positions 0 to 3 are read and a
    // stored fifth column is left alone.
    for (int j = 0; j < int(order.size()); ++j) {
      TOVColumnLink* link = order[size_t(j)];
      const QString prefix = ValuePrefix(i, j);
      // The name comes first because the setters below find the grid column by it.
      if (registry.GetDataType(prefix + "_Name") == rdString)
        link->SetColumnFieldName(registry.ReadString(prefix + "_Name"));
      if (auto index = StoredInteger(registry, prefix + "_Index"))
        link->SetIndex(std::clamp(*index, 0, links.Count() - 1));
      if (auto width = StoredInteger(registry, prefix + "_Width"); width && *width >= 0) link->SetWidth(*width);
      if (auto visible = StoredInteger(registry, prefix + "_Visible")) link->Set_Visible(*visible != 0);
      if (auto canChange = StoredInteger(registry, prefix + "_CanChange")) {
        TOVUserOptions options = link->UserOptions();
        link->SetUserOptions(*canChange != 0 ? options.Include(ovuoCanChangeVisible)
                                             : options.Exclude(ovuoCanChangeVisible));
      }
    }
    // Set_Visible passes on changes only, so a link that took another
    // column's name may have left that column as it was: the whole layout
    // goes to the grid once more.
    if (gridLink->Active() && gridLink->DBGrid()) gridLink->ApplyToGrid();
  }
}

void TOVColumnChooserDialog::SaveToRegistry() {
  TRegistry registry;
  registry.SetRootKey(m_registryRoot);
  if (!registry.OpenKey(m_registryKey, true)) return;
  for (int i = 0; i < m_dbGridLinks->Count(); ++i) {
    TOVDBGridLink* gridLink = m_dbGridLinks->Get_DBGridLink(i);
    // An active layout takes the grid's present state first, so columns the user has moved or
    // resized there are stored as they stand.
    if (gridLink->Active()) gridLink->SyncColumnLinks();
    for (int j = 0; j < gridLink->ColumnLinks().Count(); ++j) {
      TOVColumnLink* link = gridLink->ColumnLinks().Get_ColumnLink(j);
      const QString prefix = ValuePrefix(i, j);
      registry.WriteString(prefix + "_Name", link->ColumnFieldName());
      registry.WriteInteger(prefix + "_Index", link->Index());
      registry.WriteInteger(prefix + "_Width", link->Width());
      registry.WriteInteger(prefix + "_Visible", link->Get_Visible() ? 1 : 0);
      registry.WriteInteger(prefix + "_CanChange", link->UserOptions().Contains(ovuoCanChangeVisible) ? 1 : 0);
    }
  }
}
