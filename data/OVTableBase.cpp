// TOVTableBase.
//
// - `OVTableBase`: `TOVTableBase`, what the filter, the field-name collections, the master link and the cursor ask
//   of their table (its component's name and streaming state, class, index, field descriptions and the fields the
//   cursor reads, master table, field, id and class, record id and number, active, empty and closing, resync, the
//   browse-mode check, the commit and id relays); the table dataset implements it beside `TDataSet`. The base owns
//   the table's `Filter`, `SortFields` and `DistinctFields`. `IsComponentStreaming`; the table's description
//   markers -3 (user-defined) and -4 (unknown) beside the session's -1 and -2 (`IsLibraryFieldDescription`).

#include "data/OVTableBase.h"

#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"

bool IsComponentStreaming(const TComponent& component) {
  return (component.ComponentState() & (csLoading | csReading | csWriting)) != 0;
}

TOVTableBase::TOVTableBase()
    : m_filter(std::make_unique<TOVFilter>(this)),
      m_sortFields(std::make_unique<TOVSortFields>(this)),
      m_distinctFields(std::make_unique<TOVFieldNames>(this)) {}

TOVTableBase::~TOVTableBase() = default;

QString TOVTableBase::MasterClassName() {
  TOVTableBase* master = GetMasterTable();
  if (!master) return {};
  const QString field = MasterField();
  if (field.isEmpty()) return master->TableName();
  const OAFieldDescription* description = master->FindFieldDescription(field);
  if (description == COVIDFieldDescriptionP) return master->TableName();
  return IsLibraryFieldDescription(description) ? ConvertAPIStringToWideString(description->relatedClass) : QString();
}
