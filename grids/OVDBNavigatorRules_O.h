#pragma once
// Rules of the record navigator: each rule tests one field of the current
// record against a value or another field; rules with the same Caption form
// a group that the navigator's movement buttons search for.

#include <QtCore/QStringList>

#include "ovorvane20_export.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/DB.h"

class TDataSource;
class TOVDBNavigator;

enum TOVCompareCondition { ovccEQ, ovccNE, ovccLT, ovccLE, ovccGT, ovccGE };
enum TOVCompareTest { ovctAND, ovctOR };

class OVORVANE20_EXPORT TOVDBNavigatorRule : public TCollectionItem {
  OV_CLASS(TOVDBNavigatorRule, TCollectionItem)
 public:
  explicit TOVDBNavigatorRule(TCollection* collection);
  ~TOVDBNavigatorRule() override;

  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  const QString& Name() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  QString DisplayName() const override { return m_name; }
  void SetDisplayName(const QString& name) override { m_name = name; }
  const QString& Field() const { return m_field; }
  void SetField(const QString& field);
  TOVCompareCondition Condition() const { return m_condition; }
  void SetCondition(TOVCompareCondition condition) { m_condition = condition; }
  const OleVariant& Value() const { return m_value; }
  // Converted to the type of Field in the navigator's dataset; unassigned
  // while ValueField is set.
  void SetValue(const OleVariant& value);
  const QString& ValueField() const { return m_valueField; }
  void SetValueField(const QString& field);
  TOVCompareTest RulesTest() const { return m_rulesTest; }
  void SetRulesTest(TOVCompareTest test) { m_rulesTest = test; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

 private:
  // Value in the type of Field.
  OleVariant Converted(const OleVariant& value) const;

  QString m_caption;
  QString m_name;
  QString m_field;
  TOVCompareCondition m_condition = ovccEQ;
  OleVariant m_value;
  QString m_valueField;
  TOVCompareTest m_rulesTest = ovctAND;
  bool m_enabled = true;
};

class OVORVANE20_EXPORT TOVDBNavigatorRules : public TCollection {
  OV_CLASS(TOVDBNavigatorRules, TCollection)
 public:
  explicit TOVDBNavigatorRules(TOVDBNavigator* navigator);

  TOVDBNavigatorRule* Add() { return static_cast<TOVDBNavigatorRule*>(TCollection::Add()); }
  // The new rule's Name and Caption are the class name followed by its index.
  TOVDBNavigatorRule* Insert(int index);
  TOVDBNavigatorRule* GetItems(int index) const { return static_cast<TOVDBNavigatorRule*>(Items(index)); }
  // The first rule of that name, ignoring case; nullptr without one.
  TOVDBNavigatorRule* GetRuleByName(const QString& name) const;
  // Every distinct caption, in first-appearance order.
  const QStringList& GetRuleList() const { return m_captions; }
  // The distinct captions of the enabled rules.
  void GetRuleGroupList(QStringList& list) const;
  TDataSource* GetRulesDataSource() const;
  TOVDBNavigator* Navigator() const { return m_navigator; }
  TPersistent* Owner() const override;

 protected:
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  friend class TOVDBNavigatorRule;
  void RebuildCaptions(const TCollectionItem* leaving = nullptr);

  TOVDBNavigator* m_navigator;
  QStringList m_captions;
};

// The value as the type of a field of that type: string, integer, boolean,
// float, currency or date; other types unchanged.
OVORVANE20_EXPORT OleVariant AsFieldType(const OleVariant& value, TFieldType type);
// The comparison of a rule: A against B; an unknown condition holds.
OVORVANE20_EXPORT bool TestRule(TOVCompareCondition condition, const OleVariant& a, const OleVariant& b);
