/*
 * Events flow from a dataset into TDataSource::DataEvent, on to each link's DataEvent, and from
 * there into the virtual methods that TFieldDataLink overrides to reach its control. State travels
 * the same way: the source condenses its enabled flag and dataset state into one value, and links
 * derive their active and editing flags from it. Edits go back when deUpdateRecord makes a link
 * call UpdateData. Links and source point at each other without owning, so either destructor
 * detaches the other side. TBookmarkList works through a link too, and most of its operations need
 * that link active.
 */
#include "platform/vcl/DBLinks.h"

#include <QtWidgets/QWidget>
#include <algorithm>

// ---- TDataSource

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
  // Cleared first, so that detaching the dataset cannot call a handler while the source is being
  // torn down.
  OnStateChange = nullptr;
  SetDataSet(nullptr);
  while (!m_dataLinks.empty()) RemoveDataLink(m_dataLinks.back());
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == m_dataSet) return;
  // Checked before anything is detached, so a refused dataset leaves the old connection as it was.
  // A null dataSet passes, since IsLinkedTo(nullptr) is false.
  if (IsLinkedTo(dataSet)) DatabaseError(SCircularDataLink, this);
  if (m_dataSet) m_dataSet->RemoveDataSource(this);
  if (dataSet) dataSet->AddDataSource(this);
}

void TDataSource::SetEnabled(bool enabled) {
  m_enabled = enabled;
  UpdateState();
}

void TDataSource::Edit() {
  if (m_state == dsBrowse) m_dataSet->Edit();
}

// Climbs from dataset to master source to that source's dataset. If dataSet's source is S, S shows
// B, and B's source is this one, the second step returns true.
bool TDataSource::IsLinkedTo(const TDataSet* dataSet) const {
  std::vector<const TDataSet*> seen;
  while (dataSet) {
    const TDataSource* master = dataSet->GetDataSource();
    if (!master) return false;
    if (master == this) return true;
    // A chain that runs in a circle without this source ends here.
    if (std::find(seen.begin(), seen.end(), dataSet) != seen.end()) return false;
    seen.push_back(dataSet);
    dataSet = master->DataSet();
  }
  return false;
}

void TDataSource::AddDataLink(TDataLink* link) {
  m_dataLinks.push_back(link);
  link->m_dataSource = this;
  // The buffer count comes before the link's state, because a link that becomes active places its
  // window from the dataset's buffer figures at once.
  if (m_dataSet) m_dataSet->UpdateBufferCount();
  link->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* link) {
  // With the pointer gone first, UpdateState below sees dsInactive and closes the link, and its
  // overrides find no dataset.
  link->m_dataSource = nullptr;
  m_dataLinks.erase(std::remove(m_dataLinks.begin(), m_dataLinks.end(), link), m_dataLinks.end());
  link->UpdateState();
  if (m_dataSet) m_dataSet->UpdateBufferCount();
}

void TDataSource::UpdateState() { SetState(m_enabled && m_dataSet ? m_dataSet->State() : dsInactive); }

void TDataSource::SetState(TDataSetState state) {
  if (state == m_state) return;
  const TDataSetState previous = m_state;
  // Stored before the links are told, because they read State() back from here. Going from
  // dsInactive to dsBrowse sends deUpdateState, then OnStateChange, then deLayoutChange; from
  // dsBrowse to dsEdit the last is left out.
  m_state = state;
  NotifyDataLinks(deUpdateState, {});
  if (ComponentState() & csDestroying) return;
  if (OnStateChange) OnStateChange(this);
  if (previous == dsInactive) NotifyDataLinks(deLayoutChange, {});
}

void TDataSource::NotifyDataLinks(TDataEvent event, TDataEventInfo info) {
  // Last first and by index: a handler may take a link away.
  for (size_t i = m_dataLinks.size(); i-- > 0;)
    if (i < m_dataLinks.size()) m_dataLinks[i]->DataEvent(event, info);
}

void TDataSource::DataEvent(TDataEvent event, TDataEventInfo info) {
  // Handled ahead of the inactive test below, since this event is what brings a source out of
  // dsInactive.
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (m_state == dsInactive) return;
  // Links go before the source's own handlers, so on deUpdateRecord the controls have handed over
  // their edits by the time OnUpdateData runs.
  NotifyDataLinks(event, info);
  switch (event) {
    case deFieldChange:
      if (OnDataChange) OnDataChange(this, info.field);
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      break;
    default:
      break;
  }
}

// ---- TDataLink

TDataLink::~TDataLink() {
  // Quietly: the derived link is gone, so no overridable may run now.
  if (TDataSource* source = m_dataSource) {
    m_dataSource = nullptr;
    auto& links = source->m_dataLinks;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
    if (source->m_dataSet) source->m_dataSet->UpdateBufferCount();
  }
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == m_dataSource) return;
  if (m_dataSource) m_dataSource->RemoveDataLink(this);
  if (source) source->AddDataLink(this);
}

TDataSet* TDataLink::DataSet() const { return m_dataSource ? m_dataSource->DataSet() : nullptr; }

int TDataLink::ActiveRecord() const {
  // While a search key is being entered the link acts as a single row: row 0 here, and a
  // RecordCount of 1.
  if (!m_active || m_dataSource->State() == dsSetKey) return 0;
  return DataSet()->m_activeRecord - m_firstRecord;
}

void TDataLink::SetActiveRecord(int row) {
  if (!m_active || m_dataSource->State() == dsSetKey) return;
  if (row < 0 || row >= RecordCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(row));
  // The inverse of ActiveRecord: with the window starting at buffer 5, row 2 selects buffer 7.
  DataSet()->m_activeRecord = row + m_firstRecord;
}

void TDataLink::SetBufferCount(int count) {
  if (count < 1) throw EInvalidArgument(QStringLiteral("A data link needs at least one buffer (%1)").arg(count));
  if (count == m_bufferCount) return;
  m_bufferCount = count;
  // The window is fitted to the new size before the dataset recounts its buffers, and again
  // afterwards in case the active record or record count moved.
  if (m_active) UpdateRange();
  if (TDataSet* dataSet = DataSet()) dataSet->UpdateBufferCount();
  if (m_active) UpdateRange();
}

int TDataLink::RecordCount() const {
  if (!m_active) return 0;
  if (m_dataSource->State() == dsSetKey) return 1;
  // With 10 records buffered, a window of 5 starting at buffer 8 holds 2 records.
  return std::clamp(DataSet()->m_recordCount - m_firstRecord, 0, m_bufferCount);
}

void TDataLink::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  m_readOnly = readOnly;
  UpdateState();
}

bool TDataLink::Edit() {
  if (!m_readOnly && m_dataSource) m_dataSource->Edit();
  return Editing();
}

void TDataLink::UpdateRecord() {
  // While set, field and record changes caused by the control's own write do not reach
  // RecordChanged. The flag is reset on an exception too, or the link would stay deaf to later
  // changes.
  m_updating = true;
  try {
    UpdateData();
  } catch (...) {
    m_updating = false;
    throw;
  }
  m_updating = false;
}

void TDataLink::UpdateState() {
  const TDataSetState state = m_dataSource ? m_dataSource->State() : dsInactive;
  // Active comes first, because the editing flag depends on it. Making a link read-only during an
  // edit therefore ends editing for this link alone.
  SetActive(state != dsInactive);
  SetEditing(m_active && IsEditMode(state) && !m_readOnly);
}

void TDataLink::SetActive(bool active) {
  if (active == m_active) return;
  m_active = active;
  // The window is settled before ActiveChanged, so an override can already ask for rows.
  if (active)
    UpdateRange();
  else
    m_firstRecord = 0;
  ActiveChanged();
}

void TDataLink::SetEditing(bool editing) {
  if (editing == m_editing) return;
  m_editing = editing;
  EditingChanged();
}

void TDataLink::UpdateRange() {
  const TDataSet* dataSet = DataSet();
  if (!dataSet) return;
  const int active = dataSet->m_activeRecord;
  // The first row may lie between low and high. With active 7, 5 rows and 10 records that is 3 to
  // 5, so a start of 0 becomes 3 and a start of 6 becomes 5. With fewer records than rows the
  // inner minimum goes negative, and the outer maximum keeps high from falling below low, as
  // std::clamp requires.
  const int low = std::max(0, active - m_bufferCount + 1);
  const int high = std::max(low, std::min(active, dataSet->m_recordCount - m_bufferCount));
  m_firstRecord = std::clamp(m_firstRecord, low, high);
}

void TDataLink::DataEvent(TDataEvent event, TDataEventInfo info) {
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!m_active) return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (!m_updating) RecordChanged(info.field);
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
      int distance = 0;
      if (m_dataSource->State() != dsSetKey) {
        // The window follows its records when the buffers moved, then as
        // little as keeps it around the active record.
        const int followed = m_firstRecord + (event == deDataSetScroll ? info.distance : 0);
        m_firstRecord = followed;
        UpdateRange();
        // Only the correction made by UpdateRange is reported, not the buffers' own shift. A 5-row
        // window at 3 with active 9 of 10 records and info.distance 0 moves to 5, giving 2.
        distance = m_firstRecord - followed;
      }
      if (event == deDataSetChange)
        DataSetChanged();
      else if (event == deDataSetScroll)
        DataSetScrolled(distance);
      else
        LayoutChanged();
      break;
    }
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl:
      FocusControl(info.field);
      break;
    default:
      break;
  }
}

// ---- TFieldDataLink

void TFieldDataLink::SetFieldName(const QString& name) {
  if (name == m_fieldName) return;
  m_fieldName = name;
  UpdateField();
}

void TFieldDataLink::UpdateField() {
  if (Active() && !m_fieldName.isEmpty()) {
    // Forgotten first, so that SetField sees a change and refreshes the control even when the
    // lookup finds the same field, and so that a failed lookup leaves no stale pointer.
    m_field = nullptr;
    SetField(DataSet()->FieldByName(m_fieldName));
  } else {
    SetField(nullptr);
  }
}

void TFieldDataLink::SetField(TField* field) {
  if (field == m_field) return;
  m_field = field;
  // CanModify depends on the field, so the editing state is worked out again before the value is
  // shown.
  EditingChanged();
  RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && m_field && m_field->CanModify(); }

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return m_fieldEditing;
}

void TFieldDataLink::SetFieldEditing(bool editing) {
  if (editing == m_fieldEditing) return;
  m_fieldEditing = editing;
  m_modified = false;
  if (OnEditingChange) OnEditingChange(this);
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange) OnActiveChange(this);
}

// Asks the base class by name, because the overridden Editing() returns the very flag being
// computed here.
void TFieldDataLink::EditingChanged() { SetFieldEditing(TDataLink::Editing() && CanModify()); }

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* field) {
  // A null field means the whole record may have changed, so it passes for every link.
  if (field && field != m_field) return;
  if (OnDataChange) OnDataChange(this);
  // Cleared after the handler, so a Modified() call made while the control reloads does not count
  // as a user's edit.
  m_modified = false;
}

void TFieldDataLink::UpdateData() {
  if (!m_modified) return;
  if (m_field && OnUpdateData) OnUpdateData(this);
  // Reached only when the handler returns; if it raises, the change stays pending.
  m_modified = false;
}

void TFieldDataLink::FocusControl(TField* field) {
  if (!field || field != m_field) return;
  if (auto* widget = dynamic_cast<QWidget*>(m_control)) widget->setFocus(Qt::OtherFocusReason);
}

// ---- TBookmarkList

const TBookmark& TBookmarkList::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_list[size_t(index)];
}

TDataSet* TBookmarkList::CheckedDataSet() const {
  TDataSet* dataSet = m_link ? m_link->DataSet() : nullptr;
  if (!dataSet || !m_link->Active()) DatabaseError(SDataSetClosed);
  return dataSet;
}

// Relies on m_list being sorted by CompareBookmarks. Index is set even on a miss: with records 2,
// 5 and 9 selected, looking for 6 gives index 2 and false.
bool TBookmarkList::Find(const TBookmark& bookmark, int& index) const {
  const TDataSet* dataSet = CheckedDataSet();
  auto it = std::lower_bound(m_list.begin(), m_list.end(), bookmark, [&](const TBookmark& a, const TBookmark& b) {
    return dataSet->CompareBookmarks(a, b) < 0;
  });
  index = int(it - m_list.begin());
  return it != m_list.end() && dataSet->CompareBookmarks(*it, bookmark) == 0;
}

int TBookmarkList::IndexOf(const TBookmark& bookmark) const {
  int index = -1;
  return Find(bookmark, index) ? index : -1;
}

bool TBookmarkList::CurrentRowSelected() const {
  const TBookmark current = CheckedDataSet()->GetBookmark();
  int index = -1;
  return !current.isEmpty() && Find(current, index);
}

void TBookmarkList::SetCurrentRowSelected(bool selected) {
  const TBookmark current = CheckedDataSet()->GetBookmark();
  if (current.isEmpty()) return;
  int index = -1;
  // Nothing to do when the row is already as asked. Otherwise index is the row's place or its
  // insertion point, which keeps the list sorted.
  if (Find(current, index) == selected) return;
  if (selected)
    m_list.insert(m_list.begin() + index, current);
  else
    m_list.erase(m_list.begin() + index);
  Changed();
}

void TBookmarkList::Clear() {
  if (m_list.empty()) return;
  m_list.clear();
  Changed();
}

void TBookmarkList::Delete() {
  TDataSet* dataSet = CheckedDataSet();
  dataSet->DisableControls();
  try {
    while (!m_list.empty()) {
      dataSet->GotoBookmark(m_list.back());
      dataSet->Delete();
      // Removed only after the dataset has deleted the record, so an exception leaves this
      // bookmark and the ones not yet reached in the list.
      m_list.pop_back();
    }
  } catch (...) {
    dataSet->EnableControls();
    Changed();
    throw;
  }
  dataSet->EnableControls();
  Changed();
}

bool TBookmarkList::Refresh() {
  const TDataSet* dataSet = CheckedDataSet();
  // std::remove_if keeps the order of what remains, so Find still works without sorting again.
  const auto kept = std::remove_if(m_list.begin(), m_list.end(),
                                   [&](const TBookmark& bookmark) { return !dataSet->BookmarkValid(bookmark); });
  const bool dropped = kept != m_list.end();
  m_list.erase(kept, m_list.end());
  if (dropped) Changed();
  return dropped;
}

void TBookmarkList::LinkActive(bool active) {
  // Clear needs no dataset, unlike the lookups, which would raise on a closed link.
  if (!active) Clear();
}

void TBookmarkList::Changed() {
  if (OnChange) OnChange(this);
}
