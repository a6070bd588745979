/*
 * Keeps a dataset's periods as entries in memory, each with a state that says what saving still
 * has to do. Loading makes unmodified entries, a change reported by a period makes its entry
 * dirty, and adding or deleting only sets a state. SavePeriods alone turns those states into
 * edits, inserts and deletes on the dataset. A deleted entry therefore stays in the list until it
 * is saved, and the queries and the copy have to pass over it. Bookmarks tie entries to their
 * records, so entries and bookmarks are released together.
 */
#include "grids/OVPeriodList_CMP.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"

namespace {

constexpr int32_t SCouldNotLoadPeriods = 14621;
constexpr int32_t SCouldNotSavePeriods = 14622;

}  // namespace

// ---- TOVPeriodBookmark

TOVPeriodBookmark::TOVPeriodBookmark() = default;

TOVPeriodBookmark::~TOVPeriodBookmark() = default;

void TOVPeriodBookmark::SetPeriod(TOVPeriod* period) {
  // Resetting the pointer to the period it already holds would destroy that period, so passing the
  // same one again only fires the event.
  if (period != m_period.get()) m_period.reset(period);
  Change();
}

void TOVPeriodBookmark::SetDisplayType(TOVPeriodDisplayType type) {
  m_displayType = type;
  Change();
}

void TOVPeriodBookmark::PeriodChange(TObject*) {
  // A new entry stays ovpsInserted when edited: it has no record to go to yet, so saving must
  // insert it rather than edit.
  if (State != ovpsInserted) State = ovpsDirty;
  if (m_period && m_period->PeriodType() == ovptException) {
    // An exception of zero length is not shown itself and marks the normal periods it is linked to
    // as hidden; with any length it is shown and they become invisible. Linked entries are touched
    // only when the exception's own display type flips.
    const bool length = m_period->GetDuration() != 0;
    const TOVPeriodDisplayType own = length ? ovdtVisible : ovdtInvisible;
    if (m_displayType != own) {
      SetDisplayType(own);
      for (int i = 0; i < m_links.GetCount(); ++i)
        if (auto* linked = dynamic_cast<TOVPeriodBookmark*>(m_links.GetDNAElement(i)))
          linked->SetDisplayType(length ? ovdtInvisible : ovdtHidden);
    }
  }
  Change();
}

void TOVPeriodBookmark::Change() {
  if (OnChange) OnChange(this);
}

// ---- TOVPeriodList

TOVPeriodList::TOVPeriodList(TComponent* owner) : TComponent(owner) {}

TOVPeriodList::~TOVPeriodList() { ClearPeriodList(); }

TOVPeriodBookmark* TOVPeriodList::GetItems(int index) const {
  return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

TDataSet* TOVPeriodList::DataSetOrRaise() const {
  TDataSet* dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
  if (!dataSet) throw Exception(QStringLiteral("Missing DataSource or DataSet"));
  return dataSet;
}

void TOVPeriodList::ClearPeriodList() {
  TDataSet* dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
  while (!m_items.empty()) {
    // Bookmarks are freed only while a dataset is reachable; entries never saved have an empty
    // one.
    if (dataSet && !m_items.back()->DataSetBookmark.isEmpty()) TDataSet::FreeBookmark(m_items.back()->DataSetBookmark);
    m_items.pop_back();
  }
}

void TOVPeriodList::AttachEntry(TOVPeriodBookmark* entry) {
  // The handler holds the bare entry pointer. That holds because entries are allocated one by one,
  // so a growing list does not move them, and the entry owns the period that carries the handler.
  entry->Period()->OnChange = [entry](TObject* sender) { entry->PeriodChange(sender); };
}

void TOVPeriodList::LoadPeriods() {
  try {
    ClearPeriodList();
    TDataSet* dataSet = DataSetOrRaise();
    // Both ends at once means an empty dataset, which leaves the list empty without an error.
    if (dataSet->Bof() && dataSet->Eof()) return;
    dataSet->First();
    TField* beginField = dataSet->FieldByName(m_beginDateDataField);
    TField* endField = dataSet->FieldByName(m_endDateDataField);
    TField* idField = dataSet->FieldByName(m_periodIdDataField);
    while (!dataSet->Eof()) {
      auto entry = std::make_unique<TOVPeriodBookmark>();
      auto period = std::make_unique<TOVPeriod>(beginField->AsDateTime(), endField->AsDateTime(), m_periodType);
      entry->State = ovpsUnModified;
      entry->PeriodId = idField->AsInteger();
      entry->SetPeriod(period.release());
      AttachEntry(entry.get());
      // Taken before Next, while the dataset still stands on this entry's record.
      entry->DataSetBookmark = dataSet->GetBookmark();
      m_items.push_back(std::move(entry));
      dataSet->Next();
    }
  } catch (const Exception& error) {
    LocMessageDlg(GetResMsg(SCouldNotLoadPeriods) + "\r\r" + error.Message(), mtError, {mbOK}, 0);
  }
}

bool TOVPeriodList::SavePeriods() {
  // Declared outside the try so that the handler can cancel an edit or insert left open by an
  // exception.
  TDataSet* dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
  try {
    // Walking down lets a deleted entry be erased without shifting those still to visit. The
    // progress event gets the index, so three entries report 2, 1, 0.
    for (int i = Count() - 1; i >= 0; --i) {
      if (OnSaveProgress) OnSaveProgress(this, i);
      TOVPeriodBookmark& entry = *m_items[size_t(i)];
      switch (entry.State) {
        case ovpsDirty:
          dataSet = DataSetOrRaise();
          dataSet->GotoBookmark(entry.DataSetBookmark);
          dataSet->Edit();
          dataSet->FieldByName(m_beginDateDataField)->SetAsDateTime(entry.Period()->BeginDate());
          dataSet->FieldByName(m_endDateDataField)->SetAsDateTime(entry.Period()->EndDate());
          dataSet->Post();
          // Set only after Post succeeds: when a later entry fails, those already written are not
          // written again by the next call, and the failed one stays pending.
          entry.State = ovpsUnModified;
          break;
        case ovpsDeleted:
          // An entry added and deleted between two saves has no bookmark and no record, so it just
          // leaves the list.
          if (!entry.DataSetBookmark.isEmpty()) {
            dataSet = DataSetOrRaise();
            dataSet->GotoBookmark(entry.DataSetBookmark);
            dataSet->Delete();
            TDataSet::FreeBookmark(entry.DataSetBookmark);
          }
          // Destroys the entry, so the reference to it must not be used past this point.
          m_items.erase(m_items.begin() + i);
          break;
        case ovpsInserted:
          dataSet = DataSetOrRaise();
          dataSet->Insert();
          dataSet->FieldByName(m_beginDateDataField)->SetAsDateTime(entry.Period()->BeginDate());
          dataSet->FieldByName(m_endDateDataField)->SetAsDateTime(entry.Period()->EndDate());
          // Called between Insert and Post, so a handler can fill further fields of the new
          // record.
          if (OnPeriodInsertion) OnPeriodInsertion(this, m_dataSource, entry.Period());
          dataSet->Post();
          // Read after Post, so an id given while posting is picked up.
          entry.PeriodId = dataSet->FieldByName(m_periodIdDataField)->AsInteger();
          entry.DataSetBookmark = dataSet->GetBookmark();
          entry.State = ovpsUnModified;
          break;
        case ovpsUnModified:
          break;
      }
    }
  } catch (const Exception& error) {
    if (dataSet && IsEditMode(dataSet->State())) dataSet->Cancel();
    LocMessageDlg(GetResMsg(SCouldNotSavePeriods) + "\r\r" + error.Message(), mtInformation, {mbOK}, 0);
    return false;
  }
  return true;
}

// The list owns the period from here on; the returned entry stays valid until it is erased by a
// save or the list is cleared.
TOVPeriodBookmark* TOVPeriodList::AddPeriod(TOVPeriod* period) {
  auto entry = std::make_unique<TOVPeriodBookmark>();
  entry->State = ovpsInserted;
  entry->SetPeriod(period);
  AttachEntry(entry.get());
  m_items.push_back(std::move(entry));
  return m_items.back().get();
}

void TOVPeriodList::NotifyDeletePeriod(TOVPeriod* period, int id) {
  if (OnDeletePeriod) OnDeletePeriod(this, period, id);
}

void TOVPeriodList::DeletePeriod(TOVPeriod* period) {
  for (const auto& entry : m_items) {
    if (entry->Period() != period) continue;
    // The listener is told before the state changes. The period itself lives on until the deletion
    // is saved.
    NotifyDeletePeriod(period, entry->PeriodId);
    entry->State = ovpsDeleted;
    return;
  }
}

void TOVPeriodList::Delete(TDateTime AStart, TDateTime AEnd) {
  for (int i = Count() - 1; i >= 0; --i) {
    TOVPeriodBookmark& entry = *m_items[size_t(i)];
    const TDateTime begin = entry.Period()->BeginDate();
    // Entries already marked are skipped, so their deletion is not announced twice.
    if (entry.State == ovpsDeleted || begin < AStart || begin >= AEnd) continue;
    NotifyDeletePeriod(entry.Period(), entry.PeriodId);
    entry.State = ovpsDeleted;
  }
}

// A normal period needs a positive length to count, whereas an exception counts even at zero
// length.
bool TOVPeriodList::Counts(const TOVPeriodBookmark& entry) {
  return entry.State != ovpsDeleted &&
         (entry.Period()->GetDuration() > 0 || entry.Period()->PeriodType() == ovptException);
}

// Matches the exact instant, not the day, and the first matching entry wins; null when none does.
TOVPeriodBookmark* TOVPeriodList::GetPeriodByDate(TDateTime date) const {
  for (const auto& entry : m_items)
    if (Counts(*entry) && entry->Period()->BeginDate() == date) return entry.get();
  return nullptr;
}

void TOVPeriodList::GetPeriodsInDateRange(TDateTime AStart, TDateTime AEnd, std::vector<TOVPeriod*>* AList) const {
  if (!AList) return;
  for (const auto& entry : m_items) {
    const TDateTime begin = entry->Period()->BeginDate();
    // The last day is included whole: with AStart 100 and AEnd 102, a period beginning at 102.9 is
    // taken and one at 103 is not. Copy, in contrast, stops before AEnd.
    if (Counts(*entry) && AStart <= begin && begin < AEnd + 1) AList->push_back(entry->Period());
  }
}

std::unique_ptr<TOVPeriodList> TOVPeriodList::Copy(TDateTime AStart, TDateTime AEnd) const {
  auto copy = std::make_unique<TOVPeriodList>(nullptr);
  for (const auto& entry : m_items) {
    const TOVPeriod& period = *entry->Period();
    if (Counts(*entry) && AStart <= period.BeginDate() && period.BeginDate() < AEnd)
      copy->AddPeriod(new TOVPeriod(period.BeginDate(), period.EndDate(), period.PeriodType()));
  }
  return copy;
}

void TOVPeriodList::Paste(TDateTime ATargetStart, TDateTime ATargetEnd, const TOVPeriodList* ASource,
                          TDateTime ASourceStart, const TOVPeriodList*) {
  if (!ASource) return;
  Delete(ATargetStart, ATargetEnd);
  // Whole days only, so times of day are kept: from source start 103.5 to target start 110 the
  // shift is 7, and a period beginning at 104.375 lands on 111.375.
  const TDateTime shift = OVDatePart(ATargetStart) - OVDatePart(ASourceStart);
  for (const auto& entry : ASource->m_items) {
    const TOVPeriod& period = *entry->Period();
    const TDateTime begin = period.BeginDate() + shift;
    // Going through UTC keeps the elapsed length when the target day has a daylight-saving change,
    // where adding the shift to the old end would not.
    const TDateTime end = ConvertUTCToDateTime(ConvertDateTimeToUTC(begin) + period.GetDuration());
    // A period running past the target end is left out, not shortened; one ending exactly there is
    // kept.
    if (end > ATargetEnd) continue;
    AddPeriod(new TOVPeriod(begin, end, period.PeriodType()));
  }
}

TOVPeriodBookmark* TOVPeriodList::PeriodIsConflicting(const TOVPeriod* APeriod, TDateTime ABegin,
                                                      TDateTime AEnd) const {
  for (const auto& entry : m_items) {
    const TOVPeriod& period = *entry->Period();
    // The period being tested is skipped, so moving or resizing one never collides with itself.
    if (&period == APeriod || entry->State == ovpsDeleted || period.GetDuration() <= 0) continue;
    // An exception never conflicts with a normal period of its own day.
    if (m_periodType == ovptNormal && APeriod && APeriod->PeriodType() == ovptException &&
        OVDatePart(period.GetStartDate()) == OVDatePart(ABegin))
      continue;
    // Either the range begins inside the period or the period begins inside the range. Ends are
    // exclusive, so periods that touch do not conflict: 10.25 to 10.5 leaves room for 10.5 to
    // 10.75.
    if ((period.BeginDate() <= ABegin && ABegin < period.EndDate()) ||
        (ABegin <= period.BeginDate() && period.BeginDate() < AEnd))
      return entry.get();
  }
  return nullptr;
}

void TOVPeriodList::SetPeriodType(TOVPeriodType type) {
  m_periodType = type;
  // Setting the type fires no event, so entries do not become dirty.
  for (const auto& entry : m_items) entry->Period()->SetPeriodType(type);
}

void TOVPeriodList::SetDataSource(TDataSource* source) {
  if (source == m_dataSource) return;
  if (m_dataSource) m_dataSource->RemoveFreeNotification(this);
  m_dataSource = source;
  if (source) source->FreeNotification(this);
}

void TOVPeriodList::Loaded() {
  TComponent::Loaded();
  TDataSource* source = m_dataSource;
  // Cleared first because SetDataSource returns early on an unchanged source and would not
  // register for its free notification.
  m_dataSource = nullptr;
  SetDataSource(source);
  SetBeginDateDataField(m_beginDateDataField);
  SetEndDateDataField(m_endDateDataField);
}

void TOVPeriodList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Drops the pointer when the source is destroyed, so later calls do not reach a dead object.
  if (operation == opRemove && component == m_dataSource) m_dataSource = nullptr;
}

// ---- TOVPeriodListProp

TOVPeriod* TOVPeriodListProp::GetPeriod(TDateTime date) const {
  TOVPeriodBookmark* entry = m_list ? m_list->GetPeriodByDate(date) : nullptr;
  return entry ? entry->Period() : nullptr;
}
