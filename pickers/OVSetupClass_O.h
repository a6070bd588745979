#pragma once
// One setup class in memory: its values and the transitions (changeovers)
// between them, and a parallel layer of one resource's overrides. Every object
// remembers its record (id and bookmark) and a change state, so that a save
// writes only what changed. Durations are seconds; COVAPIInvalidDuration means
// no value. Codes compare exactly (case-sensitive).

#include <QtCore/QString>
#include <memory>
#include <vector>

#include "data/OVAPI_UNT.h"
#include "platform/vcl/DB.h"

enum TOVDataState : uint8_t { ovdsNormal, ovdsDirty, ovdsInserted, ovdsDeleted };

class TOVSetupClass;
class TOVSetupValue;
class TOVSetupClassOverride;
class TOVSetupValueOverride;

inline constexpr double COVSetupInvalidDuration = COVAPIInvalidDuration;

// What every object of both layers has: the record and the change state,
// and Change, which marks a normal object dirty outside loading.
class OVORVANE20_EXPORT TOVSetupObject : public TObject {
  OV_CLASS(TOVSetupObject, TObject)
 public:
  int32_t ID = COVAPIInvalidRecordID;
  TBookmark Bookmark;
  TOVDataState State = ovdsNormal;
  void Change();

 protected:
  explicit TOVSetupObject(const TOVSetupClass* root);
  // New objects of a loading class start normal, others inserted.
  void StartInserted();
  const TOVSetupClass* m_root;
};

class OVORVANE20_EXPORT TOVValueTransition : public TOVSetupObject {
  OV_CLASS(TOVValueTransition, TOVSetupObject)
 public:
  // Raises "Setup values should not be nil" when either is missing.
  TOVValueTransition(TOVSetupValue* fromValue, TOVSetupValue* toValue);
  double Duration() const { return m_duration; }
  void SetDuration(double value);
  TOVSetupValue* FromValue() const { return m_from; }
  TOVSetupValue* ToValue() const { return m_to; }

 private:
  double m_duration = COVSetupInvalidDuration;
  TOVSetupValue* m_from;
  TOVSetupValue* m_to;
};

class OVORVANE20_EXPORT TOVSetupValue : public TOVSetupObject {
  OV_CLASS(TOVSetupValue, TOVSetupObject)
 public:
  explicit TOVSetupValue(TOVSetupClass* setupClass);
  ~TOVSetupValue() override;
  TOVSetupClass* SetupClass() const { return m_class; }
  QString Code() const { return m_code; }
  void SetCode(const QString& code);
  double DefaultDurationFrom() const { return m_defaultDurationFrom; }
  void SetDefaultDurationFrom(double value);
  double DefaultDurationTo() const { return m_defaultDurationTo; }
  void SetDefaultDurationTo(double value);

  int GetValueTransitionCount() const { return int(m_transitions.size()); }
  TOVValueTransition* GetValueTransitions(int index) const { return m_transitions[size_t(index)].get(); }
  // The first live transition to the code, or nullptr.
  TOVValueTransition* GetValueTransitionsTo(const QString& code) const;
  // Raises "Transition already exists!" for a live transition to the code.
  TOVValueTransition* AddValueTransitionTo(const QString& code);
  // Removes the first transition to the code, whatever its state.
  void FreeValueTransition(const QString& code);
  // Marks the first live transition to the code deleted.
  void DeleteValueTransition(const QString& code);
  // Removes and frees the given transition (after its record was deleted).
  void FreeTransition(TOVValueTransition* transition);
  void Clear();

 private:
  TOVSetupClass* m_class;
  QString m_code;
  double m_defaultDurationFrom = COVSetupInvalidDuration;
  double m_defaultDurationTo = COVSetupInvalidDuration;
  std::vector<std::unique_ptr<TOVValueTransition>> m_transitions;
};

class OVORVANE20_EXPORT TOVSetupClass : public TOVSetupObject {
  OV_CLASS(TOVSetupClass, TOVSetupObject)
 public:
  TOVSetupClass();
  ~TOVSetupClass() override;
  // While true, changes leave the states of both layers alone.
  bool Loading = false;
  double DefaultDuration() const { return m_defaultDuration; }
  void SetDefaultDuration(double value);

  int GetSetupValueCount() const { return int(m_values.size()); }
  TOVSetupValue* GetSetupValues(int index) const { return m_values[size_t(index)].get(); }
  // The first value of the code that is not deleted, or nullptr.
  TOVSetupValue* GetSetupValuesByCode(const QString& code) const;
  TOVSetupValue* AddSetupValue();
  // Frees the value and every value's first transition to its code.
  void FreeSetupValue(TOVSetupValue*& value);
  // Marks the value and every value's first live transition to its code deleted.
  void DeleteSetupValue(TOVSetupValue* value);
  void Clear();

 private:
  double m_defaultDuration = COVSetupInvalidDuration;
  std::vector<std::unique_ptr<TOVSetupValue>> m_values;
};

class OVORVANE20_EXPORT TOVValueTransitionOverride : public TOVSetupObject {
  OV_CLASS(TOVValueTransitionOverride, TOVSetupObject)
 public:
  // The target may be missing (a record whose target override was not loaded).
  TOVValueTransitionOverride(TOVSetupValueOverride* fromOverride, TOVSetupValueOverride* toOverride);
  double Duration() const { return m_duration; }
  void SetDuration(double value);
  TOVSetupValueOverride* FromOverride() const { return m_from; }
  TOVSetupValueOverride* ToOverride() const { return m_to; }
  // The code of the target's setup value; empty without one.
  QString ToCode() const;

 private:
  double m_duration = COVSetupInvalidDuration;
  TOVSetupValueOverride* m_from;
  TOVSetupValueOverride* m_to;
};

class OVORVANE20_EXPORT TOVSetupValueOverride : public TOVSetupObject {
  OV_CLASS(TOVSetupValueOverride, TOVSetupObject)
 public:
  TOVSetupValueOverride(TOVSetupClassOverride* classOverride, TOVSetupValue* setupValue);
  ~TOVSetupValueOverride() override;
  TOVSetupClassOverride* ClassOverride() const { return m_classOverride; }
  TOVSetupValue* SetupValue() const { return m_setupValue; }
  // The setup value's code; empty for an override of no value.
  QString Code() const;
  double DefaultDurationFrom() const { return m_defaultDurationFrom; }
  void SetDefaultDurationFrom(double value);
  double DefaultDurationTo() const { return m_defaultDurationTo; }
  void SetDefaultDurationTo(double value);

  int GetValueTransitionCount() const { return int(m_transitions.size()); }
  TOVValueTransitionOverride* GetValueTransitions(int index) const { return m_transitions[size_t(index)].get(); }
  TOVValueTransitionOverride* GetValueTransitionsTo(const QString& code) const;
  TOVValueTransitionOverride* AddValueTransitionTo(const QString& code);
  void FreeValueTransition(const QString& code);
  // An unsaved transition override goes at once, a saved one is marked deleted.
  void DeleteValueTransition(const QString& code);
  // Removes and frees the given transition override (after its record was deleted).
  void FreeTransition(TOVValueTransitionOverride* transition);
  void Clear();

 private:
  TOVSetupClassOverride* m_classOverride;
  TOVSetupValue* m_setupValue;
  double m_defaultDurationFrom = COVSetupInvalidDuration;
  double m_defaultDurationTo = COVSetupInvalidDuration;
  std::vector<std::unique_ptr<TOVValueTransitionOverride>> m_transitions;
};

class OVORVANE20_EXPORT TOVSetupClassOverride : public TOVSetupObject {
  OV_CLASS(TOVSetupClassOverride, TOVSetupObject)
 public:
  explicit TOVSetupClassOverride(TOVSetupClass* setupClass);
  ~TOVSetupClassOverride() override;
  TOVSetupClass* SetupClass() const { return m_class; }
  double DefaultDuration() const { return m_defaultDuration; }
  // Without a record behind it (no bookmark) the override becomes inserted.
  void SetDefaultDuration(double value);

  int GetSetupValueOverrideCount() const { return int(m_overrides.size()); }
  TOVSetupValueOverride* GetSetupValueOverrides(int index) const { return m_overrides[size_t(index)].get(); }
  TOVSetupValueOverride* GetSetupValueOverridesByCode(const QString& code) const;
  // An override of the class's value with the code; no check for an existing one.
  TOVSetupValueOverride* AddSetupValueOverride(const QString& code);
  void FreeSetupValueOverride(TOVSetupValueOverride*& valueOverride);
  void DeleteSetupValueOverride(TOVSetupValueOverride* valueOverride);
  void Clear();

 private:
  TOVSetupClass* m_class;
  double m_defaultDuration = COVSetupInvalidDuration;
  std::vector<std::unique_ptr<TOVSetupValueOverride>> m_overrides;
};
