#include "data/OVTableBase.h"

#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"

namespace {
const OAFieldDescription* Marker(intptr_t value) { return reinterpret_cast<const OAFieldDescription*>(value); }
}  // namespace

const OAFieldDescription* const COVIDFieldDescriptionP = Marker(-1);
const OAFieldDescription* const COVIndexCountFieldDescriptionP = Marker(-2);
const OAFieldDescription* const COVUserDefinedFieldDescriptionP = Marker(-3);
const OAFieldDescription* const COVUnknownFieldDescriptionP = Marker(-4);

bool IsRealFieldDescription(const OAFieldDescription* description) {
  return description && description != COVIDFieldDescriptionP && description != COVIndexCountFieldDescriptionP &&
         description != COVUserDefinedFieldDescriptionP && description != COVUnknownFieldDescriptionP;
}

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
  return IsRealFieldDescription(description) ? ConvertAPIStringToWideString(description->relatedClass) : QString();
}
