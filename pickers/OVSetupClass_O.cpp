/*
 * Keeps a setup class, its values and the transitions between them in memory, with a second layer
 * of overrides built the same way on top. State tells whether an object is normal, inserted, dirty
 * or deleted; setters report through Change, which does nothing while the root class is Loading.
 * Delete methods generally mark objects, Free methods erase them, and the Get lookups by code pass
 * over marked ones. Parents own their children, but a transition holds a plain pointer to its
 * target, so incoming transitions have to go before the target is erased.
 */
#include "pickers/OVSetupClass_O.h"

#include <algorithm>

#include "platform/com/Exceptions.h"

namespace {

// The first element of the list that matches, as an iterator.
template <class List, class Pred>
auto FindFirst(List& list, Pred pred) {
  // Dereferences each element, so the predicates take the object itself and the list must hold no
  // null pointers.
  return std::find_if(list.begin(), list.end(), [&](const auto& item) { return pred(*item); });
}

}  // namespace

// ---- TOVSetupObject

TOVSetupObject::TOVSetupObject(const TOVSetupClass* root) : m_root(root) {}

// A setter called on an inserted object leaves it inserted; on a normal one it gives dirty, even
// if the value is the same. Without a root, changes are not tracked.
void TOVSetupObject::Change() {
  if (m_root && !m_root->Loading && State != ovdsInserted) State = ovdsDirty;
}

// Objects created while loading keep their initial State; one without a root counts as inserted.
void TOVSetupObject::StartInserted() {
  if (!m_root || !m_root->Loading) State = ovdsInserted;
}

// ---- Default layer

TOVValueTransition::TOVValueTransition(TOVSetupValue* fromValue, TOVSetupValue* toValue)
    : TOVSetupObject(fromValue ? fromValue->SetupClass() : nullptr), m_from(fromValue), m_to(toValue) {
  // The base is initialised before this check runs, which is why the initialiser list tests
  // fromValue for null itself.
  if (!fromValue || !toValue) throw Exception(QStringLiteral("Setup values should not be nil"));
  StartInserted();
}

void TOVValueTransition::SetDuration(double value) {
  m_duration = value;
  Change();
}

TOVSetupValue::TOVSetupValue(TOVSetupClass* setupClass) : TOVSetupObject(setupClass), m_class(setupClass) {}

TOVSetupValue::~TOVSetupValue() = default;

// Transitions read the code through their target, so a renamed value is found under its new code
// at once.
void TOVSetupValue::SetCode(const QString& code) {
  m_code = code;
  Change();
}

void TOVSetupValue::SetDefaultDurationFrom(double value) {
  m_defaultDurationFrom = value;
  Change();
}

void TOVSetupValue::SetDefaultDurationTo(double value) {
  m_defaultDurationTo = value;
  Change();
}

// Deleted transitions are skipped, so after DeleteValueTransition a new one to the same code can
// be added.
TOVValueTransition* TOVSetupValue::GetValueTransitionsTo(const QString& code) const {
  auto it = FindFirst(m_transitions, [&](const TOVValueTransition& t) {
    return t.State != ovdsDeleted && t.ToValue()->Code() == code;
  });
  return it == m_transitions.end() ? nullptr : it->get();
}

TOVValueTransition* TOVSetupValue::AddValueTransitionTo(const QString& code) {
  if (GetValueTransitionsTo(code)) throw Exception(QStringLiteral("Transition already exists!"));
  // An unknown code gives a null target, on which the constructor throws before the list is
  // touched.
  m_transitions.push_back(std::make_unique<TOVValueTransition>(this, m_class->GetSetupValuesByCode(code)));
  return m_transitions.back().get();
}

// Unlike GetValueTransitionsTo, this also finds a transition marked deleted; one call erases one
// match at most.
void TOVSetupValue::FreeValueTransition(const QString& code) {
  auto it = FindFirst(m_transitions, [&](const TOVValueTransition& t) { return t.ToValue()->Code() == code; });
  if (it != m_transitions.end()) m_transitions.erase(it);
}

void TOVSetupValue::FreeTransition(TOVValueTransition* transition) {
  // Compared by address without reading through the pointer, so a transition that is not in this
  // list changes nothing.
  auto it = FindFirst(m_transitions, [&](const TOVValueTransition& t) { return &t == transition; });
  if (it != m_transitions.end()) m_transitions.erase(it);
}

void TOVSetupValue::DeleteValueTransition(const QString& code) {
  if (TOVValueTransition* transition = GetValueTransitionsTo(code)) transition->State = ovdsDeleted;
}

void TOVSetupValue::Clear() {
  SetDefaultDurationFrom(COVSetupInvalidDuration);
  SetDefaultDurationTo(COVSetupInvalidDuration);
  ID = COVAPIInvalidRecordID;
  Bookmark.clear();
  // The setters above may have marked the object dirty, so State is reset after them.
  State = ovdsNormal;
  for (int i = 0; i < m_class->GetSetupValueCount(); ++i) FreeValueTransition(m_class->GetSetupValues(i)->Code());
}

TOVSetupClass::TOVSetupClass() : TOVSetupObject(this) {}

TOVSetupClass::~TOVSetupClass() = default;

void TOVSetupClass::SetDefaultDuration(double value) {
  m_defaultDuration = value;
  Change();
}

TOVSetupValue* TOVSetupClass::GetSetupValuesByCode(const QString& code) const {
  auto it = FindFirst(m_values, [&](const TOVSetupValue& v) { return v.State != ovdsDeleted && v.Code() == code; });
  return it == m_values.end() ? nullptr : it->get();
}

TOVSetupValue* TOVSetupClass::AddSetupValue() {
  m_values.push_back(std::make_unique<TOVSetupValue>(this));
  return m_values.back().get();
}

// The values drop their transition to this code first, while the target still exists for the codes
// to be compared. The value's own transitions go with it, and the caller's pointer is set to null.
void TOVSetupClass::FreeSetupValue(TOVSetupValue*& value) {
  if (!value) return;
  const QString code = value->Code();
  for (auto& each : m_values) each->FreeValueTransition(code);
  auto it = FindFirst(m_values, [&](const TOVSetupValue& v) { return &v == value; });
  if (it != m_values.end()) m_values.erase(it);
  value = nullptr;
}

void TOVSetupClass::DeleteSetupValue(TOVSetupValue* value) {
  if (!value) return;
  const QString code = value->Code();
  for (auto& each : m_values) each->DeleteValueTransition(code);
  // The object stays in the list, so transitions marked deleted still have a target to read the
  // code from.
  value->State = ovdsDeleted;
}

void TOVSetupClass::Clear() {
  SetDefaultDuration(COVSetupInvalidDuration);
  ID = COVAPIInvalidRecordID;
  Bookmark.clear();
  State = ovdsNormal;
  while (!m_values.empty()) {
    // FreeSetupValue takes the pointer by reference and nulls it, hence the local variable.
    TOVSetupValue* last = m_values.back().get();
    FreeSetupValue(last);
  }
}

// ---- Override layer

TOVValueTransitionOverride::TOVValueTransitionOverride(TOVSetupValueOverride* fromOverride,
                                                       TOVSetupValueOverride* toOverride)
    : TOVSetupObject(fromOverride ? fromOverride->ClassOverride()->SetupClass() : nullptr),
      m_from(fromOverride),
      m_to(toOverride) {
  StartInserted();
}

void TOVValueTransitionOverride::SetDuration(double value) {
  m_duration = value;
  Change();
}

// Unlike in the default layer, the target may be null; the code is then empty and
// GetValueTransitionsTo passes the transition over.
QString TOVValueTransitionOverride::ToCode() const { return m_to ? m_to->Code() : QString(); }

// classOverride is read at once for the root and must not be null; setupValue may be, and the code
// is then empty.
TOVSetupValueOverride::TOVSetupValueOverride(TOVSetupClassOverride* classOverride, TOVSetupValue* setupValue)
    : TOVSetupObject(classOverride->SetupClass()), m_classOverride(classOverride), m_setupValue(setupValue) {
  StartInserted();
}

TOVSetupValueOverride::~TOVSetupValueOverride() = default;

QString TOVSetupValueOverride::Code() const { return m_setupValue ? m_setupValue->Code() : QString(); }

void TOVSetupValueOverride::SetDefaultDurationFrom(double value) {
  m_defaultDurationFrom = value;
  Change();
}

void TOVSetupValueOverride::SetDefaultDurationTo(double value) {
  m_defaultDurationTo = value;
  Change();
}

TOVValueTransitionOverride* TOVSetupValueOverride::GetValueTransitionsTo(const QString& code) const {
  auto it = FindFirst(m_transitions, [&](const TOVValueTransitionOverride& t) {
    return t.State != ovdsDeleted && t.ToOverride() && t.ToCode() == code;
  });
  return it == m_transitions.end() ? nullptr : it->get();
}

TOVValueTransitionOverride* TOVSetupValueOverride::AddValueTransitionTo(const QString& code) {
  if (GetValueTransitionsTo(code)) throw Exception(QStringLiteral("Transition already exists!"));
  m_transitions.push_back(
      std::make_unique<TOVValueTransitionOverride>(this, m_classOverride->GetSetupValueOverridesByCode(code)));
  return m_transitions.back().get();
}

void TOVSetupValueOverride::FreeValueTransition(const QString& code) {
  auto it = FindFirst(m_transitions, [&](const TOVValueTransitionOverride& t) { return t.ToCode() == code; });
  if (it != m_transitions.end()) m_transitions.erase(it);
}

void TOVSetupValueOverride::FreeTransition(TOVValueTransitionOverride* transition) {
  auto it = FindFirst(m_transitions, [&](const TOVValueTransitionOverride& t) { return &t == transition; });
  if (it != m_transitions.end()) m_transitions.erase(it);
}

void TOVSetupValueOverride::DeleteValueTransition(const QString& code) {
  TOVValueTransitionOverride* transition = GetValueTransitionsTo(code);
  if (!transition) return;
  // An inserted transition is dropped at once; one in another state stays in the list, marked
  // deleted.
  if (transition->State == ovdsInserted) FreeTransition(transition);
  else transition->State = ovdsDeleted;
}

void TOVSetupValueOverride::Clear() {
  SetDefaultDurationFrom(COVSetupInvalidDuration);
  SetDefaultDurationTo(COVSetupInvalidDuration);
  ID = COVAPIInvalidRecordID;
  Bookmark.clear();
  State = ovdsNormal;
  for (int i = 0; i < m_classOverride->GetSetupValueOverrideCount(); ++i)
    FreeValueTransition(m_classOverride->GetSetupValueOverrides(i)->Code());
}

TOVSetupClassOverride::TOVSetupClassOverride(TOVSetupClass* setupClass)
    : TOVSetupObject(setupClass), m_class(setupClass) {
  StartInserted();
}

TOVSetupClassOverride::~TOVSetupClassOverride() = default;

void TOVSetupClassOverride::SetDefaultDuration(double value) {
  m_defaultDuration = value;
  // After Clear the state is normal and the Bookmark empty, so the next duration set makes the
  // override inserted, and Change leaves it so. With a Bookmark, a normal override becomes dirty
  // instead.
  if (Bookmark.isEmpty() && !m_class->Loading) State = ovdsInserted;
  Change();
}

TOVSetupValueOverride* TOVSetupClassOverride::GetSetupValueOverridesByCode(const QString& code) const {
  auto it = FindFirst(m_overrides, [&](const TOVSetupValueOverride& v) {
    return v.State != ovdsDeleted && v.SetupValue() && v.Code() == code;
  });
  return it == m_overrides.end() ? nullptr : it->get();
}

TOVSetupValueOverride* TOVSetupClassOverride::AddSetupValueOverride(const QString& code) {
  // A code the class does not know gives an override without a setup value, which
  // GetSetupValueOverridesByCode does not return.
  m_overrides.push_back(std::make_unique<TOVSetupValueOverride>(this, m_class->GetSetupValuesByCode(code)));
  return m_overrides.back().get();
}

void TOVSetupClassOverride::FreeSetupValueOverride(TOVSetupValueOverride*& valueOverride) {
  if (!valueOverride) return;
  const QString code = valueOverride->Code();
  // Transitions to this override are removed while it still exists, as their code is read through
  // it.
  for (auto& each : m_overrides) each->FreeValueTransition(code);
  auto it = FindFirst(m_overrides, [&](const TOVSetupValueOverride& v) { return &v == valueOverride; });
  if (it != m_overrides.end()) m_overrides.erase(it);
  valueOverride = nullptr;
}

void TOVSetupClassOverride::DeleteSetupValueOverride(TOVSetupValueOverride* valueOverride) {
  if (!valueOverride) return;
  const QString code = valueOverride->Code();
  for (auto& each : m_overrides) each->DeleteValueTransition(code);
  valueOverride->State = ovdsDeleted;
}

void TOVSetupClassOverride::Clear() {
  SetDefaultDuration(COVSetupInvalidDuration);
  ID = COVAPIInvalidRecordID;
  Bookmark.clear();
  // Has to follow SetDefaultDuration, which may have set inserted or dirty.
  State = ovdsNormal;
  while (!m_overrides.empty()) {
    TOVSetupValueOverride* last = m_overrides.back().get();
    FreeSetupValueOverride(last);
  }
}
