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
