#pragma once
// The table's distinct and sort field collections, its link to a master
// dataset, the test for compound field paths, the one-call filter condition,
// the table's string field, and the registration of the data components.
//
// A field path such as "siteP.code" follows a reference; "[SYSDomainGroup].
// classP.name" first casts the record down to the class in brackets.

#include <QtCore/QString>

#include "data/OVFilter_CMP.h"
#include "ovosorvane20_export.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"

class TOVTableBase;

constexpr char16_t COVAPICompoundFieldSeparator = u'.';
constexpr char16_t COVAPIDowncastStartSeparator = u'[';
constexpr char16_t COVAPIDowncastStopSeparator = u']';

class OVOSORVANE20_EXPORT TOVFieldName : public TCollectionItem {
  OV_CLASS(TOVFieldName, TCollectionItem)
 public:
  explicit TOVFieldName(TCollection* collection) : TCollectionItem(collection) {}

  const QString& FieldName() const { return m_fieldName; }
  void SetFieldName(const QString& name) { m_fieldName = name; }
  // From a field name: the name; anything else goes to the base.
  void Assign(const TPersistent* source) override;
  QString DisplayName() const override { return m_fieldName; }

 private:
  QString m_fieldName;
};

class OVOSORVANE20_EXPORT TOVSortField : public TOVFieldName {
  OV_CLASS(TOVSortField, TOVFieldName)
 public:
  explicit TOVSortField(TCollection* collection) : TOVFieldName(collection) {}

  TOVAPISortOrder SortOrder = ovapisoAscending;
  // The name, and from a sort field its order too.
  void Assign(const TPersistent* source) override;
  // The name, followed by " (desc)" when descending.
  QString DisplayName() const override;
};

class OVOSORVANE20_EXPORT TOVFieldNames : public TCollection {
  OV_CLASS(TOVFieldNames, TCollection)
 public:
  explicit TOVFieldNames(TOVTableBase* table) : TOVFieldNames(table, TCollectionItemClass::Of<TOVFieldName>()) {}
  TOVFieldNames(TOVTableBase* table, const TCollectionItemClass& itemClass) : TCollection(itemClass), m_table(table) {}

  TOVTableBase* Table() const { return m_table; }
  TOVFieldName* Add() { return static_cast<TOVFieldName*>(TCollection::Add()); }
  TOVFieldName* Items(int index) const { return static_cast<TOVFieldName*>(TCollection::Items(index)); }
  void SetItems(int index, const TOVFieldName* item) { Items(index)->Assign(item); }
  QString FieldNames(int index) const { return Items(index)->FieldName(); }
  void SetFieldNames(int index, const QString& name) { Items(index)->SetFieldName(name); }
  // The table's component.
  TPersistent* Owner() const override;

 private:
  TOVTableBase* m_table;
};

class OVOSORVANE20_EXPORT TOVSortFields : public TOVFieldNames {
  OV_CLASS(TOVSortFields, TOVFieldNames)
 public:
  explicit TOVSortFields(TOVTableBase* table) : TOVFieldNames(table, TCollectionItemClass::Of<TOVSortField>()) {}
  TOVSortField* Add() { return static_cast<TOVSortField*>(TCollection::Add()); }
  TOVSortField* Items(int index) const { return static_cast<TOVSortField*>(TCollection::Items(index)); }
};

// The detail table's link to its master: the table hears when the master
// opens, closes, changes its layout or moves to another record (not while
// the master sets a key).
class OVOSORVANE20_EXPORT TOVMasterDataLink : public TFieldDataLink {
  OV_CLASS(TOVMasterDataLink, TFieldDataLink)
 public:
  explicit TOVMasterDataLink(TOVTableBase* table) : m_table(table) {}
  TOVTableBase* Table() const { return m_table; }

  // Each gets the link as sender.
  TNotifyEvent OnMasterChanged;
  TNotifyEvent OnMasterDisabled;

 protected:
  void ActiveChanged() override;
  void LayoutChanged() override { ActiveChanged(); }
  void RecordChanged(TField* field) override;
  void CheckBrowseMode() override;

 private:
  bool TableUsable() const;
  void Notify(const TNotifyEvent& event) {
    if (event) event(this);
  }

  TOVTableBase* m_table;
};

// The record buffer holds the text as UTF-16 with its terminator.
class OVOSORVANE20_EXPORT TOVStringField : public TStringField {
  OV_CLASS(TOVStringField, TStringField)
 public:
  explicit TOVStringField(TComponent* owner) : TStringField(owner) {}
  int DataSize() const override { return 2 * Size() + 2; }
};

// A compound path (a "." after any leading downcasts "[Class]."); a name of
// downcasts only, or one without "]." after its downcast, is not.
OVOSORVANE20_EXPORT bool OVIsVirtualFieldName(const QString& name);

// Appends (AND) a condition fieldName operator value to the table's filter,
// the field's type taken from the table.
OVOSORVANE20_EXPORT TOVFieldFilterNode* AddOVFilter(TOVTableBase& table, const QString& fieldName,
                                                    TOVAPIConditionOperator op, const OleVariant& value);

// Makes the data components known by name to the form reader, in the
// order of the palette page "OV Data Access", those that exist.
OVOSORVANE20_EXPORT void Register();
