#include "grids/OVDBNavigatorRules_O.h"

#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/DBLinks.h"

namespace {

bool IsNumeric(TVarType type) {
  switch (type) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDate:
    case varBoolean: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
    case varUInt64:
      return true;
    default:
      return false;
  }
}

// -1, 0 or 1: numbers, dates and booleans as numbers, anything else as text.
int CompareValues(const OleVariant& a, const OleVariant& b) {
  if (IsNumeric(a.VarType()) || IsNumeric(b.VarType())) {
    const double x = a.ToDouble();
    const double y = b.ToDouble();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const int order = QString::compare(a.ToString(), b.ToString());
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

OleVariant AsFieldType(const OleVariant& value, TFieldType type) {
  switch (type) {
    case ftString: case ftWideString: return value.ToString();
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: return value.ToInteger();
    case ftBoolean: return value.ToBool();
    case ftFloat: return value.ToDouble();
    case ftCurrency: return value.ToCurrency();
    case ftDate: case ftDateTime: return OleVariant::FromDate(value.ToDate());
    default: return value;
  }
}

bool TestRule(TOVCompareCondition condition, const OleVariant& a, const OleVariant& b) {
  const int order = CompareValues(a, b);
  switch (condition) {
    case ovccEQ: return order == 0;
    case ovccNE: return order != 0;
    case ovccLT: return order < 0;
    case ovccLE: return order <= 0;
    case ovccGT: return order > 0;
    case ovccGE: return order >= 0;
  }
  return true;
}

// ---- TOVDBNavigatorRule

TOVDBNavigatorRule::TOVDBNavigatorRule(TCollection* collection) : TCollectionItem(collection) {
  auto* rules = dynamic_cast<TOVDBNavigatorRules*>(collection);
  const QString base = ClassName();
  int number = 1;
  if (rules)
    while (rules->GetRuleList().contains(base + QString::number(number))) ++number;
  m_caption = m_name = base + QString::number(number);
  if (rules) rules->RebuildCaptions();
}

TOVDBNavigatorRule::~TOVDBNavigatorRule() = default;

void TOVDBNavigatorRule::SetCaption(const QString& caption) {
  m_caption = caption;
  if (auto* rules = dynamic_cast<TOVDBNavigatorRules*>(Collection())) rules->RebuildCaptions();
}

OleVariant TOVDBNavigatorRule::Converted(const OleVariant& value) const {
  auto* rules = dynamic_cast<TOVDBNavigatorRules*>(Collection());
  TDataSource* source = rules ? rules->GetRulesDataSource() : nullptr;
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  TField* field = dataSet && !m_field.isEmpty() ? dataSet->FindField(m_field) : nullptr;
  if (!field || VarIsClear(value)) return value;
  return AsFieldType(value, field->DataType());
}

void TOVDBNavigatorRule::SetValue(const OleVariant& value) {
  m_value = m_valueField.isEmpty() ? Converted(value) : OleVariant();
}

void TOVDBNavigatorRule::SetField(const QString& field) {
  m_field = field;
  SetValue(m_value);
}

void TOVDBNavigatorRule::SetValueField(const QString& field) {
  m_valueField = field;
  SetValue(m_value);
}

// ---- TOVDBNavigatorRules

TOVDBNavigatorRules::TOVDBNavigatorRules(TOVDBNavigator* navigator)
    : TCollection(TCollectionItemClass::Of<TOVDBNavigatorRule>()), m_navigator(navigator) {}

TOVDBNavigatorRule* TOVDBNavigatorRules::Insert(int index) {
  auto* rule = static_cast<TOVDBNavigatorRule*>(TCollection::Insert(index));
  rule->SetName(rule->ClassName() + QString::number(rule->Index()));
  rule->SetCaption(rule->Name());
  return rule;
}

TOVDBNavigatorRule* TOVDBNavigatorRules::GetRuleByName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItems(i)->Name().compare(name, Qt::CaseInsensitive) == 0) return GetItems(i);
  return nullptr;
}

void TOVDBNavigatorRules::GetRuleGroupList(QStringList& list) const {
  list.clear();
  for (int i = 0; i < Count(); ++i)
    if (GetItems(i)->Enabled() && !list.contains(GetItems(i)->Caption())) list << GetItems(i)->Caption();
}

TDataSource* TOVDBNavigatorRules::GetRulesDataSource() const {
  return m_navigator ? m_navigator->DataSource() : nullptr;
}

TPersistent* TOVDBNavigatorRules::Owner() const { return m_navigator; }

void TOVDBNavigatorRules::Notify(TCollectionItem* item, TCollectionNotification action) {
  if (action != cnAdded) RebuildCaptions(item);
}

void TOVDBNavigatorRules::RebuildCaptions(const TCollectionItem* leaving) {
  m_captions.clear();
  for (int i = 0; i < Count(); ++i)
    if (Items(i) != leaving && !m_captions.contains(GetItems(i)->Caption())) m_captions << GetItems(i)->Caption();
}
