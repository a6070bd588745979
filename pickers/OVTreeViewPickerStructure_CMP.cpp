/*
 * Describes the levels of a tree picker and the key data its nodes carry. Levels form a tree
 * through dotted IDs, and each level holds master-detail pairs that tie it to its ancestors, the
 * pair's position deciding which ancestor is meant. From the pairs of its descendants a level
 * derives which of its own fields to keep for each record; a node stores them as name and value
 * elements, and nodes further down look them up by walking up the tree. Further lookups find the
 * level for a token, consulting the data when several levels share it.
 */
#include "pickers/OVTreeViewPickerStructure_CMP.h"

#include <algorithm>

#include "controls/OVCustomTreeView_CMP.h"

// ---- TOVPickerMasterDetails

TOVPickerLevel* TOVPickerMasterDetails::Level() const {
  // The pair reaches its level through the collection that holds it, so a pair outside a
  // collection has none.
  auto* pairs = static_cast<TOVPickerMasterDetailsCollection*>(Collection());
  return pairs ? pairs->Level() : nullptr;
}

int TOVPickerMasterDetails::GetMasterIndex() const {
  const TOVPickerLevel* level = Level();
  const TOVPickerLevel* master = level ? level->GetParentPickerLevel(Index()) : nullptr;
  // A result of -1 means that the pair has no level or that the chain of parents ends before the
  // ancestor is reached.
  return master ? master->Index() : -1;
}

QString TOVPickerMasterDetails::GetMasterToken() const {
  const TOVPickerLevel* level = Level();
  const TOVPickerLevel* master = level ? level->GetParentPickerLevel(Index()) : nullptr;
  return master ? master->Token : QString();
}

void TOVPickerMasterDetails::Assign(const TPersistent* source) {
  const auto* pair = dynamic_cast<const TOVPickerMasterDetails*>(source);
  if (!pair) {
    TCollectionItem::Assign(source);
    return;
  }
  MasterField = pair->MasterField;
  DetailField = pair->DetailField;
  ChildCheckField = pair->ChildCheckField;
}

TPersistent* TOVPickerMasterDetailsCollection::Owner() const { return m_level; }

// ---- TOVPickerLevel

TOVPickerLevel::TOVPickerLevel(TCollection* collection)
    : TCollectionItem(collection),
      m_masterDetails(std::make_unique<TOVPickerMasterDetailsCollection>(
          this, TCollectionItemClass::Of<TOVPickerMasterDetails>())) {}

TOVPickerLevel::~TOVPickerLevel() = default;

TOVPickerLevelsCollection* TOVPickerLevel::Levels() const {
  return static_cast<TOVPickerLevelsCollection*>(Collection());
}

void TOVPickerLevel::Assign(const TPersistent* source) {
  const auto* level = dynamic_cast<const TOVPickerLevel*>(source);
  if (!level) {
    TCollectionItem::Assign(source);
    return;
  }
  // ID and ParentID are copied too, so a copy within the same collection shares its source's ID,
  // and GetPickerLevelByID then returns whichever comes first.
  Datasource = level->Datasource;
  DisplayField = level->DisplayField;
  KeyField = level->KeyField;
  Recursive = level->Recursive;
  ParentID = level->ParentID;
  ID = level->ID;
  Token = level->Token;
  m_masterDetails->Assign(level->m_masterDetails.get());
}

TOVPickerLevel* TOVPickerLevel::GetParent() const {
  return Levels() ? Levels()->GetPickerLevelByID(ParentID) : nullptr;
}

// Children are numbered from 1 behind the parent's ID: the first child of "2" is "2.1".
TOVPickerLevel* TOVPickerLevel::GetFirstChild() const {
  return Levels() ? Levels()->GetPickerLevelByID(ID + QStringLiteral(".1")) : nullptr;
}

// Takes the number behind this level's prefix and looks for the next one: for level "1", child
// "1.2" leads to "1.3". A gap in the numbering ends the walk, so children behind it are not
// reached. A deeper level such as "1.2.1" leaves "2.1", which is no integer, and gives nullptr.
TOVPickerLevel* TOVPickerLevel::GetNextChild(const TOVPickerLevel* child) const {
  if (!child || !Levels()) return nullptr;
  const QString prefix = ID + u'.';
  const qsizetype at = child->ID.indexOf(prefix);
  if (at < 0) return nullptr;
  bool ok = false;
  const int number = child->ID.mid(at + prefix.size()).toInt(&ok);
  if (!ok) return nullptr;
  return Levels()->GetPickerLevelByID(prefix + QString::number(number + 1));
}

TOVPickerLevel* TOVPickerLevel::GetSibling() const {
  if (!Levels()) return nullptr;
  const QString prefix = ParentID == QStringLiteral("0") ? QString() : ParentID + u'.';
  return Levels()->GetPickerLevelByID(prefix + QString::number(Index() + 2));
}

// Pair 0 belongs to the most distant ancestor and the last pair to the nearest. With two pairs,
// index 0 climbs two steps and index 1 climbs one. A recursive level climbs one step less, so its
// last pair refers to the level itself. The result is nullptr when the parents run out first.
TOVPickerLevel* TOVPickerLevel::GetParentPickerLevel(int index) const {
  const TOVPickerLevel* level = this;
  for (int steps = GetParentCount() - index - (Recursive ? 1 : 0); steps > 0 && level; --steps)
    level = level->GetParent();
  return const_cast<TOVPickerLevel*>(level);
}

int TOVPickerLevel::GetParentPickerLevelIndex(const TOVPickerLevel* level) const {
  for (int i = 0; i < GetParentCount(); ++i)
    if (GetParentPickerLevel(i) == level) return i;
  return -1;
}

// For a chain whose levels follow each other in the collection, this is the index of the ancestor
// of pair 0: index 2 with two pairs gives 0, or 1 if the level is recursive.
int TOVPickerLevel::GetMasterLevel() const { return Index() + (Recursive ? 1 : 0) - GetParentCount(); }

// Walks this level and its descendants with an explicit stack and takes the given field from each
// pair that refers back to this level. Starting with the level itself matters for a recursive one,
// whose last pair points to itself. The list is sorted and ignores duplicates, so a name used by
// several descendants appears once and the order does not depend on the walk.
void TOVPickerLevel::CollectFields(TStringList& list, QString TOVPickerMasterDetails::*field) const {
  list.Clear();
  list.SetDuplicates(dupIgnore);
  list.SetSorted(true);
  std::vector<const TOVPickerLevel*> stack{this};
  while (!stack.empty()) {
    const TOVPickerLevel* level = stack.back();
    stack.pop_back();
    for (const TOVPickerLevel* child = level->GetFirstChild(); child; child = level->GetNextChild(child))
      stack.push_back(child);
    const int pair = level->GetParentPickerLevelIndex(this);
    if (pair >= 0) list.Add(level->Pair(pair)->*field);
  }
}

// The master side of a descendant's pair names a field of this level's own records, which is why
// MasterField is collected here.
void TOVPickerLevel::GetDetailFields(TStringList& list) const { CollectFields(list, &TOVPickerMasterDetails::MasterField); }

void TOVPickerLevel::GetChildCheckFields(TStringList& list) const {
  CollectFields(list, &TOVPickerMasterDetails::ChildCheckField);
}

// Builds an array of two-element arrays, name and value, from the current record of dataSet.
// Without any field the result is the plain integer 0, which KeysCount counts as no keys.
OleVariant TOVPickerLevel::GetDetailKeys(TDataSet& dataSet) const {
  TStringList fields;
  GetDetailFields(fields);
  if (fields.Count() == 0) return int32_t(0);
  std::vector<OleVariant> keys;
  for (int32_t k = 0; k < fields.Count(); ++k)
    keys.push_back(VarArrayOf({fields.Strings(k), dataSet.FieldByName(fields.Strings(k))->Value()}));
  return VarArrayOf(keys);
}

int TOVPickerLevel::GetChildCount(TDataSet& dataSet) const {
  TStringList fields;
  GetChildCheckFields(fields);
  int count = 0;
  for (int32_t k = 0; k < fields.Count(); ++k) {
    const TField* field = dataSet.FindField(fields.Strings(k));
    // A field that is missing or null adds nothing. A check field shared by several child levels
    // is added once, as the list holds no duplicates.
    if (field && !field->IsNull()) count += field->AsInteger();
  }
  return count;
}

int TOVPickerLevel::GetRecordCount() const {
  TDataSet* dataSet = DataSet();
  if (!dataSet) return 0;
  const bool wasOpen = dataSet->Active();
  dataSet->Open();
  const int count = dataSet->RecordCount();
  // A data set that was closed before is closed again, so counting leaves its state as it was.
  dataSet->SetActive(wasOpen);
  return count;
}

void TOVPickerLevel::SetMasterDetailCount(int count) {
  if (count >= 0 && count < GetParentCount()) {
    // Deletes from the end so that the indexes still to be deleted stay valid. Since the ancestor
    // of a pair depends on the number of pairs, the remaining ones change their meaning: going
    // from three pairs to one, pair 0 of a non-recursive level moves from three steps up to one. A
    // negative count changes nothing.
    for (int i = GetParentCount() - 1; i >= count; --i) m_masterDetails->Delete(i);
  } else {
    while (GetParentCount() < count) m_masterDetails->Add();
  }
}

// ---- TOVPickerLevelsCollection

TOVPickerLevel* TOVPickerLevelsCollection::GetPickerLevelByID(const QString& id) const {
  for (int i = 0; i < Count(); ++i)
    if (GetPickerLevel(i)->ID == id) return GetPickerLevel(i);
  return nullptr;
}

TOVPickerLevel* TOVPickerLevelsCollection::GetPickerLevelByToken(const QString& token) const {
  for (int i = 0; i < Count(); ++i)
    if (GetPickerLevel(i)->Token == token) return GetPickerLevel(i);
  return nullptr;
}

std::vector<TOVPickerLevel*> TOVPickerLevelsCollection::Candidates(const QString& token) const {
  std::vector<TOVPickerLevel*> candidates;
  for (int i = 0; i < Count(); ++i)
    if (GetPickerLevel(i)->Token == token) candidates.push_back(GetPickerLevel(i));
  // Levels with a parent are tried before top levels; within both groups the collection's order is
  // kept.
  std::stable_partition(candidates.begin(), candidates.end(),
                        [](const TOVPickerLevel* level) { return level->GetParent() != nullptr; });
  return candidates;
}

namespace {

// The detail field of the level's pair for its parent level; empty when none.
QString ParentDetailField(const TOVPickerLevel& level) {
  const int pair = level.GetParentPickerLevelIndex(level.GetParent());
  return pair >= 0 ? level.Pair(pair)->DetailField : QString();
}

}  // namespace

TOVPickerLevel* TOVPickerLevelsCollection::GetPickerLevelByTokenAndDataset(const QString& token,
                                                                            TDataSet& dataSet) const {
  const std::vector<TOVPickerLevel*> candidates = Candidates(token);
  // A token used by one level needs no look at the data.
  if (candidates.size() == 1) return candidates.front();
  for (TOVPickerLevel* candidate : candidates) {
    TDataSet* own = candidate->DataSet();
    if (!own) continue;
    const int32_t key = dataSet.FieldByName(candidate->KeyField)->AsInteger();
    if (!own->Locate(candidate->KeyField, key, {})) return candidate;
    if (candidate->GetParentCount() == 0) return candidate;
    const QString detail = ParentDetailField(*candidate);
    // The record was found, but it names no parent, so it cannot sit on this child level and the
    // next candidate is tried.
    if (!detail.isEmpty() && own->FieldByName(detail)->IsNull()) continue;
    return candidate;
  }
  return nullptr;
}

// Tries the candidates sharing the token until one holds the record in a fitting place. If a child
// level and a top level share it and the record has a null parent field, the child level is passed
// over and the top level returned. Data sets opened on the way stay open, positioned where Locate
// left them.
TOVPickerLevel* TOVPickerLevelsCollection::GetPickerLevelByTokenAndID(const QString& token, int32_t id) const {
  const std::vector<TOVPickerLevel*> candidates = Candidates(token);
  if (candidates.size() == 1) return candidates.front();
  for (TOVPickerLevel* candidate : candidates) {
    TDataSet* own = candidate->DataSet();
    if (!own) continue;
    own->Open();
    if (!own->Locate(candidate->KeyField, id, {})) continue;
    if (!candidate->GetParent()) return candidate;
    const QString detail = ParentDetailField(*candidate);
    if (!detail.isEmpty() && !own->FieldByName(detail)->IsNull()) return candidate;
  }
  return nullptr;
}

// ---- TOVTreeViewPickerStructure

TOVTreeViewPickerStructure::TOVTreeViewPickerStructure(TComponent* owner)
    : TComponent(owner),
      m_structure(std::make_unique<TOVPickerLevelsCollection>(nullptr, TCollectionItemClass::Of<TOVPickerLevel>())) {}

TOVTreeViewPickerStructure::~TOVTreeViewPickerStructure() = default;

// ---- TOVNodeInfo

namespace {

// Both bounds are inclusive: bounds 0 and 2 make three elements.
int KeysCount(const OleVariant& keys) {
  return keys.IsArray() ? keys.ArrayHighBound() - keys.ArrayLowBound() + 1 : 0;
}

// Member part (0 name, 1 value) of element index of keys; raises message out of range.
OleVariant KeysPart(const OleVariant& keys, int index, int part, const char* message) {
  if (index < 0 || index >= KeysCount(keys)) throw Exception(QString::fromLatin1(message));
  const OleVariant element = keys.GetElement(keys.ArrayLowBound() + index);
  return element.GetElement(element.ArrayLowBound() + part);
}

// The value of the first element named name; the integer 0 when none.
OleVariant KeysValue(const OleVariant& keys, const QString& name) {
  for (int i = 0; i < KeysCount(keys); ++i) {
    const OleVariant element = keys.GetElement(keys.ArrayLowBound() + i);
    if (!element.IsArray()) continue;
    if (element.GetElement(element.ArrayLowBound()).ToString() == name)
      return element.GetElement(element.ArrayLowBound() + 1);
  }
  return int32_t(0);
}

// Recognises the integer 0 that KeysValue returns for an unknown name. Strings are excluded before
// the comparison so that a text key "0" does not count as missing; a stored integer key of 0 does.
bool IsIntegerZero(const OleVariant& value) {
  return !value.IsArray() && !value.IsNull() && !value.IsEmpty() && value.VarType() != varOleStr &&
         value.VarType() != varString && value == OleVariant(int32_t(0));
}

}  // namespace

OleVariant TOVNodeInfo::GetDetailFieldValue(const QString& fieldName) const {
  const OleVariant value = KeysValue(DetailKeys, fieldName);
  // The message joins the node's text and the field: node "Press" and field "Code" give
  // "Press;Code".
  if (IsIntegerZero(value)) throw Exception(Text + u';' + fieldName);
  return value;
}

OleVariant TOVNodeInfo::GetMasterFieldValue(const QString& token) const { return KeysValue(MasterKeys, token); }

// Climbs from the node's parent to the nearest ancestor on level masterIndex and reads there the
// master field of the pair tying this node's level to it. No such ancestor or pair gives 0,
// whereas an ancestor lacking the value raises through GetDetailFieldValue.
OleVariant TOVNodeInfo::GetParentMasterKeyValue(int masterIndex) const {
  if (!Node || masterIndex < 0) return int32_t(0);
  for (TOVTreeNode* node = Node->GetParent(); node; node = node->GetParent()) {
    const auto* ancestor = static_cast<const TOVNodeInfo*>(node->Data());
    if (!ancestor || ancestor->GetLevelIndex() != masterIndex) continue;
    const int pair = PickerLevel ? PickerLevel->GetParentPickerLevelIndex(ancestor->PickerLevel) : -1;
    if (pair < 0) return int32_t(0);
    return ancestor->GetDetailFieldValue(PickerLevel->Pair(pair)->MasterField);
  }
  return int32_t(0);
}

int TOVNodeInfo::GetDetailFieldCount() const { return KeysCount(DetailKeys); }
int TOVNodeInfo::GetMasterFieldCount() const { return KeysCount(MasterKeys); }

QString TOVNodeInfo::GetDetailFieldName(int index) const {
  return KeysPart(DetailKeys, index, 0, "Index out of range").ToString();
}

QString TOVNodeInfo::GetMasterFieldName(int index) const {
  return KeysPart(MasterKeys, index, 0, "Index out of range").ToString();
}

OleVariant TOVNodeInfo::GetDetailFieldValueByIndex(int index) const {
  return KeysPart(DetailKeys, index, 1, "Index out or range");
}

OleVariant TOVNodeInfo::GetMasterFieldValueByIndex(int index) const {
  return KeysPart(MasterKeys, index, 1, "Index out of range");
}

// Adds up the counts of the direct child levels; the node's own key plays no part, so the sum is
// not limited to records below this node.
int TOVNodeInfo::GetRecordCount() const {
  if (!PickerLevel) return 0;
  int count = 0;
  for (const TOVPickerLevel* child = PickerLevel->GetFirstChild(); child; child = PickerLevel->GetNextChild(child))
    count += child->RecordCount();
  return count;
}

// ---- TOVStringFieldParser

int TOVStringFieldParser::GetFieldCount() const { return Text.isEmpty() ? 0 : int(Text.count(Separator)) + 1; }

QString TOVStringFieldParser::GetFieldByIndex(int index) const {
  // The range test also keeps negative indexes from QString::section, which would count them from
  // the right. With separator ";" the text "a;b;" has three fields: index 1 gives "b" and index 2
  // an empty string.
  if (Text.isEmpty() || index < 0 || index >= GetFieldCount()) return QString();
  return Text.section(Separator, index, index);
}

namespace {
const bool pickerStructureRegistered = (RegisterClass(TComponentClass::Of<TOVTreeViewPickerStructure>()), true);
}  // namespace
