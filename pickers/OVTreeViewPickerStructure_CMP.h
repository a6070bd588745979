#pragma once
// The declarative model of a tree picker: levels bound to data sources, each
// linked to its ancestor levels by master/detail field pairs; the record the
// picker keeps per node; a (token, value) pair and a separated-list parser.

#include <QtCore/QString>
#include <memory>
#include <vector>

#include "ovosorvane20_export.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StringLists.h"

class TOVPickerLevel;
class TOVPickerLevelsCollection;
class TOVTreeNode;

// One master/detail pair of a level. Pair i of a level with P pairs belongs
// to the ancestor level P - i - R steps up (R = 1 for a recursive level).
class OVOSORVANE20_EXPORT TOVPickerMasterDetails : public TCollectionItem {
  OV_CLASS(TOVPickerMasterDetails, TCollectionItem)
 public:
  explicit TOVPickerMasterDetails(TCollection* collection) : TCollectionItem(collection) {}

  // The field of the master level's data set that holds the key to match.
  QString MasterField;
  // The field of this level's data set that refers to the master.
  QString DetailField;
  // The field of the master level's data set that counts this level's records.
  QString ChildCheckField;

  TOVPickerLevel* Level() const;
  // The master level's position in the levels collection; -1 when none.
  int GetMasterIndex() const;
  QString GetMasterToken() const;
  void Assign(const TPersistent* source) override;
};

class OVOSORVANE20_EXPORT TOVPickerMasterDetailsCollection : public TCollection {
  OV_CLASS(TOVPickerMasterDetailsCollection, TCollection)
 public:
  TOVPickerMasterDetailsCollection(TOVPickerLevel* level, const TCollectionItemClass& itemClass)
      : TCollection(itemClass), m_level(level) {}

  TOVPickerLevel* Level() const { return m_level; }
  TPersistent* Owner() const override;
  TOVPickerMasterDetails* Add() { return static_cast<TOVPickerMasterDetails*>(TCollection::Add()); }
  TOVPickerMasterDetails* GetPickerMasterDetails(int index) const {
    return static_cast<TOVPickerMasterDetails*>(Items(index));
  }
  void SetPickerMasterDetails(int index, const TOVPickerMasterDetails* pair) { Items(index)->Assign(pair); }

 private:
  TOVPickerLevel* m_level;
};

class OVOSORVANE20_EXPORT TOVPickerLevel : public TCollectionItem {
  OV_CLASS(TOVPickerLevel, TCollectionItem)
 public:
  explicit TOVPickerLevel(TCollection* collection);
  ~TOVPickerLevel() override;

  TDataSource* Datasource = nullptr;
  QString DisplayField;
  QString KeyField;
  bool Recursive = false;
  // "0" for a level shown at the top of the tree.
  QString ParentID;
  // Dotted position in the level tree: "1", "1.1", "1.2.1".
  QString ID;
  QString Token;

  TOVPickerLevelsCollection* Levels() const;
  TDataSet* DataSet() const { return Datasource ? Datasource->DataSet() : nullptr; }
  TOVPickerMasterDetailsCollection& MasterDetails() const { return *m_masterDetails; }
  void SetMasterDetails(const TOVPickerMasterDetailsCollection& pairs) { m_masterDetails->Assign(&pairs); }
  TOVPickerMasterDetails* Pair(int index) const { return m_masterDetails->GetPickerMasterDetails(index); }
  TOVPickerLevel* Parent() const { return GetParent(); }
  int RecordCount() const { return GetRecordCount(); }

  TOVPickerLevel* GetParent() const;
  TOVPickerLevel* GetFirstChild() const;
  TOVPickerLevel* GetNextChild(const TOVPickerLevel* child) const;
  TOVPickerLevel* GetSibling() const;
  int GetParentCount() const { return m_masterDetails->Count(); }
  // The master level of pair i; nullptr when the walk up leaves the tree.
  TOVPickerLevel* GetParentPickerLevel(int index) const;
  // The first pair whose master level is level; -1 when none.
  int GetParentPickerLevelIndex(const TOVPickerLevel* level) const;
  int GetMasterLevel() const;
  // The master fields (or child-check fields) this level and its descendant
  // levels need from this level's records, each once, sorted.
  void GetDetailFields(TStringList& list) const;
  void GetChildCheckFields(TStringList& list) const;
  // The DetailKeys of the current record: ((name, value), ...), or the
  // integer 0 when no level links to this one.
  OleVariant GetDetailKeys(TDataSet& dataSet) const;
  // The sum of the child-check fields the data set has and holds a value in.
  int GetChildCount(TDataSet& dataSet) const;
  // The data set's record count; its open state is kept.
  int GetRecordCount() const;
  void SetMasterDetailCount(int count);

  void Assign(const TPersistent* source) override;

 private:
  void CollectFields(TStringList& list, QString TOVPickerMasterDetails::*field) const;

  std::unique_ptr<TOVPickerMasterDetailsCollection> m_masterDetails;
};

class OVOSORVANE20_EXPORT TOVPickerLevelsCollection : public TCollection {
  OV_CLASS(TOVPickerLevelsCollection, TCollection)
 public:
  TOVPickerLevelsCollection(TComponent* picker, const TCollectionItemClass& itemClass)
      : TCollection(itemClass), m_picker(picker) {}

  TPersistent* Owner() const override { return m_picker; }
  TOVPickerLevel* Add() { return static_cast<TOVPickerLevel*>(TCollection::Add()); }
  TOVPickerLevel* GetPickerLevel(int index) const { return static_cast<TOVPickerLevel*>(Items(index)); }
  void SetPickerLevel(int index, const TOVPickerLevel* level) { Items(index)->Assign(level); }
  // Exact, case-sensitive; nullptr when none.
  TOVPickerLevel* GetPickerLevelByID(const QString& id) const;
  TOVPickerLevel* GetPickerLevelByToken(const QString& token) const;
  // The level of the token that the current record of dataSet belongs to
  // (moves the cursors of the candidates' data sets).
  TOVPickerLevel* GetPickerLevelByTokenAndDataset(const QString& token, TDataSet& dataSet) const;
  // The level of the token that shows the object with the key (opens the
  // candidates' data sets and moves their cursors).
  TOVPickerLevel* GetPickerLevelByTokenAndID(const QString& token, int32_t id) const;

 private:
  // The levels of the token, those with a parent level first.
  std::vector<TOVPickerLevel*> Candidates(const QString& token) const;

  TComponent* m_picker;
};

class OVOSORVANE20_EXPORT TOVTreeViewPickerStructure : public TComponent {
  OV_CLASS(TOVTreeViewPickerStructure, TComponent)
 public:
  explicit TOVTreeViewPickerStructure(TComponent* owner = nullptr);
  ~TOVTreeViewPickerStructure() override;

  TOVPickerLevelsCollection& Structure() const { return *m_structure; }
  void SetStructure(const TOVPickerLevelsCollection& levels) { m_structure->Assign(&levels); }

 private:
  std::unique_ptr<TOVPickerLevelsCollection> m_structure;
};

// The record attached to every tree node of a picker.
class OVOSORVANE20_EXPORT TOVNodeInfo : public TObject {
  OV_CLASS(TOVNodeInfo, TObject)
 public:
  bool Loaded = false;
  TOVTreeNode* Node = nullptr;
  int ChildCount = 0;
  bool HasChildren = false;
  bool Expanded = false;
  OleVariant DetailKeys = OleVariant(int32_t(0));
  OleVariant MasterKeys = OleVariant(int32_t(0));
  OleVariant KeyValue;
  QString Text;
  TOVPickerLevel* PickerLevel = nullptr;

  // The value of the field in DetailKeys; raises "<Text>;<field>" when it is
  // the integer 0 or absent.
  OleVariant GetDetailFieldValue(const QString& fieldName) const;
  // The value of the token in MasterKeys; the integer 0 when absent.
  OleVariant GetMasterFieldValue(const QString& token) const;
  // The key of the nearest ancestor node of the level at masterIndex; 0 when none.
  OleVariant GetParentMasterKeyValue(int masterIndex) const;
  int GetDetailFieldCount() const;
  int GetMasterFieldCount() const;
  QString GetDetailFieldName(int index) const;
  QString GetMasterFieldName(int index) const;
  OleVariant GetDetailFieldValueByIndex(int index) const;
  OleVariant GetMasterFieldValueByIndex(int index) const;
  // The record counts of the child levels of PickerLevel together.
  int GetRecordCount() const;
  // PickerLevel's position in its collection; -1 without one (the root node's).
  int GetLevelIndex() const { return PickerLevel && PickerLevel->Collection() ? PickerLevel->Index() : -1; }
};

class OVOSORVANE20_EXPORT TOVTokenInfo : public TObject {
  OV_CLASS(TOVTokenInfo, TObject)
 public:
  TOVTokenInfo(const QString& token, const OleVariant& value) : Token(token), Value(value) {}
  QString Token;
  OleVariant Value;
};

class OVOSORVANE20_EXPORT TOVStringFieldParser : public TObject {
  OV_CLASS(TOVStringFieldParser, TObject)
 public:
  TOVStringFieldParser(const QString& text, QChar separator) : Text(text), Separator(separator) {}
  QString Text;
  QChar Separator;

  int GetFieldCount() const;
  // Empty for an empty text or an index out of range.
  QString GetFieldByIndex(int index) const;
};
