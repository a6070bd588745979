/*
 * Holds periods with unit counts in memory and carries their changes to a dataset on request. Each
 * entry owns a marker and has a state that tells a save what to do: loaded entries are unmodified,
 * added ones inserted, changed ones dirty, and a deletion is only marked. SaveNbUnitMarkers works
 * through these states, using the stored bookmarks to find existing records. Until then marked
 * entries stay in the list, and date lookups, conflict checks and copies skip them. An end date of
 * 0 means an open end.
 */
#include "grids/OVNbUnitMarkerList_CMP.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "grids/OVPeriod_O.h"

namespace {

constexpr int32_t SCouldNotLoadMarkers = 14632;
constexpr int32_t SCouldNotSaveMarkers = 14633;
constexpr int32_t SMarkerOverlaps = 14634;

// lo <= x < hi, an end of 0 open.
bool In(TDateTime x, TDateTime lo, TDateTime hi) {
  return (lo <= x && x < hi) || (lo <= x && hi == 0) || (lo == 0 && x < hi);
}

// Two periods overlap exactly when the start of one lies in the other. Ends are exclusive: 1 to 5
// and 5 to 9 do not overlap, while an open period from 3 overlaps 10 to 12 because 10 lies in it.
bool Overlap(TDateTime startA, TDateTime endA, TDateTime startB, TDateTime endB) {
  return In(startA, startB, endB) || In(startB, startA, endA);
}

}  // namespace

// ---- TOVNbUnitMarkerBookmark

TOVNbUnitMarkerBookmark::TOVNbUnitMarkerBookmark() = default;

TOVNbUnitMarkerBookmark::~TOVNbUnitMarkerBookmark() = default;

// Takes ownership of the marker. The test avoids a reset to the pointer already held, which would
// delete the marker still in use.
void TOVNbUnitMarkerBookmark::SetNbUnitMarker(TOVNbUnitMarker* marker) {
  if (marker != m_marker.get()) m_marker.reset(marker);
  if (m_marker) m_marker->OnChange = [this](TObject* sender) { NbUnitMarkerChange(sender); };
  Change();
}

void TOVNbUnitMarkerBookmark::NbUnitMarkerChange(TObject*) {
  // An inserted entry has no record to edit yet, so it stays inserted and its latest values go out
  // with the insert.
  if (State != ovmsInserted) State = ovmsDirty;
  Change();
}

void TOVNbUnitMarkerBookmark::Change() {
  if (OnChange) OnChange(this);
}

// ---- TOVNbUnitMarkerList

TOVNbUnitMarkerList::TOVNbUnitMarkerList(TComponent* owner) : TComponent(owner) {}

TOVNbUnitMarkerList::~TOVNbUnitMarkerList() { ClearNbUnitMarkerList(); }

TOVNbUnitMarkerBookmark* TOVNbUnitMarkerList::GetItems(int index) const {
  return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

TDataSet* TOVNbUnitMarkerList::DataSetOrRaise() const {
  TDataSet* dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
  if (!dataSet) throw Exception(QStringLiteral("Missing DataSource or DataSet"));
  return dataSet;
}

void TOVNbUnitMarkerList::ClearNbUnitMarkerList() {
  while (!m_items.empty()) {
    TDataSet::FreeBookmark(m_items.back()->DataSetBookmark);
    m_items.pop_back();
  }
}

void TOVNbUnitMarkerList::LoadNbUnitMarkers() {
  try {
    // The list is emptied first, so after a failure it holds only the records read up to then; the
    // error is shown, not passed on.
    ClearNbUnitMarkerList();
    TDataSet* dataSet = DataSetOrRaise();
    if (dataSet->Bof() && dataSet->Eof()) return;
    dataSet->First();
    TField* startField = dataSet->FieldByName(m_startDateDataField);
    TField* idField = dataSet->FieldByName(m_idDataField);
    TField* endField = m_endDateDataField.isEmpty() ? nullptr : dataSet->FieldByName(m_endDateDataField);
    TField* unitsField = m_nbUnitsDataField.isEmpty() ? nullptr : dataSet->FieldByName(m_nbUnitsDataField);
    while (!dataSet->Eof()) {
      auto entry = std::make_unique<TOVNbUnitMarkerBookmark>();
      entry->SetNbUnitMarker(new TOVNbUnitMarker(startField->AsDateTime(), endField ? endField->AsDateTime() : 0,
                                                 unitsField ? unitsField->AsInteger() : 0));
      entry->State = ovmsUnModified;
      entry->MarkerId = idField->AsInteger();
      entry->DataSetBookmark = dataSet->GetBookmark();
      m_items.push_back(std::move(entry));
      dataSet->Next();
    }
  } catch (const Exception& error) {
    LocMessageDlg(GetResMsg(SCouldNotLoadMarkers) + "\r\r" + error.Message(), mtError, {mbOK}, 0);
  }
}

void TOVNbUnitMarkerList::WriteFields(TDataSet& dataSet, const TOVNbUnitMarker& marker) const {
  dataSet.FieldByName(m_startDateDataField)->SetAsDateTime(marker.StartDate());
  dataSet.FieldByName(m_endDateDataField)->SetAsDateTime(marker.EndDate());
  dataSet.FieldByName(m_nbUnitsDataField)->SetAsInteger(marker.NbUnits());
}

// Entries are settled one by one. A failure returns false and leaves the failed entry and those
// not yet reached with their states, so a later save takes up the rest.
bool TOVNbUnitMarkerList::SaveNbUnitMarkers() {
  TDataSet* dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
  try {
    // Runs backwards because erasing entry i moves only entries already handled.
    for (int i = Count() - 1; i >= 0; --i) {
      TOVNbUnitMarkerBookmark& entry = *m_items[size_t(i)];
      switch (entry.State) {
        case ovmsDirty:
          dataSet = DataSetOrRaise();
          dataSet->GotoBookmark(entry.DataSetBookmark);
          dataSet->Edit();
          WriteFields(*dataSet, *entry.NbUnitMarker());
          dataSet->Post();
          entry.State = ovmsUnModified;
          break;
        case ovmsDeleted:
          // An entry without a bookmark never reached the dataset, so it only leaves the list.
          if (!entry.DataSetBookmark.isEmpty()) {
            dataSet = DataSetOrRaise();
            dataSet->GotoBookmark(entry.DataSetBookmark);
            dataSet->Delete();
            TDataSet::FreeBookmark(entry.DataSetBookmark);
          }
          m_items.erase(m_items.begin() + i);
          break;
        case ovmsInserted:
          dataSet = DataSetOrRaise();
          dataSet->Insert();
          WriteFields(*dataSet, *entry.NbUnitMarker());
          // The record is not posted yet, so the handler can still fill in fields that WriteFields
          // does not set.
          if (OnNbUnitMarkerInsertion) OnNbUnitMarkerInsertion(this, m_dataSource, entry.NbUnitMarker());
          dataSet->Post();
          // Read after the post, when a dataset that numbers its records has given the id.
          entry.MarkerId = dataSet->FieldByName(m_idDataField)->AsInteger();
          entry.DataSetBookmark = dataSet->GetBookmark();
          entry.State = ovmsUnModified;
          break;
        case ovmsUnModified:
          break;
      }
    }
  } catch (const Exception& error) {
    if (dataSet && IsEditMode(dataSet->State())) dataSet->Cancel();
    LocMessageDlg(GetResMsg(SCouldNotSaveMarkers) + "\r\r" + error.Message(), mtInformation, {mbOK}, 0);
    return false;
  }
  return true;
}

TOVNbUnitMarkerBookmark* TOVNbUnitMarkerList::AddNbUnitMarker(TOVNbUnitMarker* marker) {
  // Tested before the entry takes the marker: on a conflict the caller still owns it.
  if (MarkerIsConflicting(marker, marker->StartDate(), marker->EndDate()))
    throw Exception(GetResMsg(SMarkerOverlaps));
  auto entry = std::make_unique<TOVNbUnitMarkerBookmark>();
  entry->State = ovmsInserted;
  entry->SetNbUnitMarker(marker);
  auto at = m_items.begin();
  while (at != m_items.end() && (*at)->NbUnitMarker()->StartDate() <= marker->StartDate()) ++at;
  return m_items.insert(at, std::move(entry))->get();
}

void TOVNbUnitMarkerList::DeleteNbUnitMarker(TOVNbUnitMarker* marker) {
  for (const auto& entry : m_items)
    if (entry->NbUnitMarker() == marker) {
      // The entry and its marker stay in place, since the save still needs the bookmark to delete
      // the record.
      entry->State = ovmsDeleted;
      return;
    }
}

TOVNbUnitMarkerBookmark* TOVNbUnitMarkerList::GetNbUnitMarkerByDate(TDateTime date) const {
  for (const auto& entry : m_items) {
    const TOVNbUnitMarker& marker = *entry->NbUnitMarker();
    // Only the start goes through OVDatePart, so a date on the marker's first day finds it even
    // when the marker starts later that day.
    if (entry->State != ovmsDeleted && OVDatePart(marker.StartDate()) <= date &&
        (date < marker.EndDate() || marker.EndDate() == 0))
      return entry.get();
  }
  return nullptr;
}

bool TOVNbUnitMarkerList::MarkerIsConflicting(const TOVNbUnitMarker* AMarker, TDateTime AStart,
                                              TDateTime AEnd) const {
  for (const auto& entry : m_items) {
    const TOVNbUnitMarker& marker = *entry->NbUnitMarker();
    // Leaving out AMarker lets a marker of this list be tested with new dates without meeting its
    // own old ones.
    if (entry->State == ovmsDeleted || &marker == AMarker) continue;
    if (Overlap(AStart, AEnd, marker.StartDate(), marker.EndDate())) return true;
  }
  return false;
}

std::unique_ptr<TOVNbUnitMarkerList> TOVNbUnitMarkerList::Copy(TDateTime AStart, TDateTime AEnd) const {
  auto copy = std::make_unique<TOVNbUnitMarkerList>(nullptr);
  const TDateTime origin = OVDatePart(AStart);
  for (const auto& entry : m_items) {
    const TOVNbUnitMarker& marker = *entry->NbUnitMarker();
    if (entry->State == ovmsDeleted || marker.StartDate() < AStart || marker.StartDate() > AEnd) continue;
    auto added = std::make_unique<TOVNbUnitMarkerBookmark>();
    added->State = ovmsInserted;
    // Dates become offsets from the origin: with an origin of 100, a marker from 102.5 to 103 is
    // stored as 2.5 to 3. An open end must stay 0, as the subtraction would turn it into -100.
    added->SetNbUnitMarker(new TOVNbUnitMarker(marker.StartDate() - origin,
                                               marker.EndDate() == 0 ? 0 : marker.EndDate() - origin,
                                               marker.NbUnits()));
    copy->m_items.push_back(std::move(added));
  }
  return copy;
}

void TOVNbUnitMarkerList::Paste(TDateTime ATargetStart, TDateTime ATargetEnd, const TOVNbUnitMarkerList* ASource) {
  if (!ASource) return;
  // Entries that start in the target are marked before the first addition, or the pasted markers
  // would conflict with them. Marking does not move m_items, so this loop stays valid. The next
  // one adds to m_items, so ASource must be another list.
  for (const auto& entry : m_items) {
    const TDateTime start = entry->NbUnitMarker()->StartDate();
    if (entry->State != ovmsDeleted && ATargetStart <= start && start < ATargetEnd)
      DeleteNbUnitMarker(entry->NbUnitMarker());
  }
  for (const auto& entry : ASource->m_items) {
    const TOVNbUnitMarker& source = *entry->NbUnitMarker();
    if (ATargetStart + source.StartDate() > ATargetEnd) continue;
    auto marker = std::make_unique<TOVNbUnitMarker>(ATargetStart + source.StartDate(),
                                                    source.EndDate() == 0 ? 0 : ATargetStart + source.EndDate(),
                                                    source.NbUnits());
    // On an overlap this throws and the unique_ptr frees the marker; it lets go only once an entry
    // owns it.
    AddNbUnitMarker(marker.get());
    marker.release();
  }
}

void TOVNbUnitMarkerList::SetDataSource(TDataSource* source) {
  if (source == m_dataSource) return;
  if (m_dataSource) m_dataSource->RemoveFreeNotification(this);
  m_dataSource = source;
  if (source) source->FreeNotification(this);
}

void TOVNbUnitMarkerList::Loaded() {
  TComponent::Loaded();
  TDataSource* source = m_dataSource;
  // Cleared so that SetDataSource does not take the source for unchanged and return before asking
  // for the free notification.
  m_dataSource = nullptr;
  SetDataSource(source);
}

void TOVNbUnitMarkerList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_dataSource) m_dataSource = nullptr;
}

// ---- TOVNbUnitMarkerListProp

TOVNbUnitMarker* TOVNbUnitMarkerListProp::GetNbUnitMarker(TDateTime date) const {
  // Gives null without a list or a matching marker; a marker returned still belongs to its entry.
  TOVNbUnitMarkerBookmark* entry = m_list ? m_list->GetNbUnitMarkerByDate(date) : nullptr;
  return entry ? entry->NbUnitMarker() : nullptr;
}
