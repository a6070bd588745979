/*
 * Collects the grouping settings while the dataset is closed and passes them to a bucketer cursor
 * when it opens. The based group mode also goes straight to a cursor that is already open.
 */
#include "grids/OVMemoryDatasetBucketer_CMP.h"

TOVMemoryDatasetBucketer::TOVMemoryDatasetBucketer(TComponent* owner)
    : TOVMemoryDataset(owner), m_bucketFieldDefs(std::make_unique<TOVBucketFieldDefs>(this)) {}

// Closes while m_bucketFieldDefs still exists, because the cursor was given a pointer to it; the
// base destructor would come too late.
TOVMemoryDatasetBucketer::~TOVMemoryDatasetBucketer() { CloseBeforeDestroy(); }

void TOVMemoryDatasetBucketer::SetBasedGroupMode(TOVGroupMode mode) {
  if (mode == m_basedGroupMode) return;
  m_basedGroupMode = mode;
  if (TOVRAMCursorBucketer* cursor = Get_CursorBucketer()) cursor->SetBasedGroupMode(mode);
}

void TOVMemoryDatasetBucketer::SetBucketedField(const QString& fields) {
  if (fields == m_bucketedField) return;
  CheckInactive();
  m_bucketedField = fields;
}

void TOVMemoryDatasetBucketer::SetGroupMode(TOVGroupMode mode) {
  if (mode == m_groupMode) return;
  CheckInactive();
  m_groupMode = mode;
}

void TOVMemoryDatasetBucketer::SetIsDateTime(bool value) {
  if (value == m_isDateTime) return;
  CheckInactive();
  m_isDateTime = value;
}

void TOVMemoryDatasetBucketer::SetShowStartOfGroup(bool value) {
  if (value == m_showStartOfGroup) return;
  CheckInactive();
  m_showStartOfGroup = value;
}

void TOVMemoryDatasetBucketer::OpenCursor(bool infoQuery) {
  // The cursor is set before the base call, which opens a plain one only when it finds none.
  if (!infoQuery && GetRAMTable() && !Cursor()) {
    const TOVRAMCursorBucketerDesc desc(CursorDesc(), m_bucketFieldDefs.get(), m_basedGroupMode, m_groupMode,
                                        m_bucketedField, m_showStartOfGroup);
    TOVRAMCursor* cursor = GetRAMTable()->OpenCursor(desc, TOVRAMCursorClass::Of<TOVRAMCursorBucketer>());
    // The cast relies on the cursor class passed to the table just above.
    static_cast<TOVRAMCursorBucketer*>(cursor)->SetIsDateTime(m_isDateTime);
    SetCursor(cursor);
  }
  TOVMemoryDataset::OpenCursor(infoQuery);
}
