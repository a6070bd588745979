#pragma once
// Read-only in-memory datasets of (key, text) records with the two fields
// "ID" (integer) and "String" (text), through which grids, lookup combo boxes
// and data-aware edits show code fields by their meaning. The abstract base
// runs the dataset protocol over four operations (key and text of a record,
// record of a key and of a text); the string-resource dataset serves
// consecutive string ids, the lookup dataset a list of key/text values.

#include <QtCore/QString>
#include <memory>

#include "platform/vcl/DB.h"

class TIntegerField;
class TStringField;

class OVORVANE20_EXPORT TOVCustomStringLookupDataSet : public TDataSet {
  OV_CLASS(TOVCustomStringLookupDataSet, TDataSet)
 public:
  static constexpr int CTextSize = 240;

  explicit TOVCustomStringLookupDataSet(TComponent* owner);
  ~TOVCustomStringLookupDataSet() override;

  // The "ID" and "String" fields; raise when the field is missing or of another class.
  TIntegerField* GetKeyField() const;
  TStringField* GetTextField() const;
  // The text of the record with that key; empty when there is none.
  QString LookupKey(int32_t key);
  // The record index of a key (a 16- or 32-bit integer) or a text (a
  // string) held in a variant; -1 for anything else or no such record.
  int32_t GetIndexFromKeyValueAsVariant(const OleVariant& value);
  int32_t GetIndexFromTextValueAsVariant(const OleVariant& value);

  // "ID" -> "String" and "String" -> "ID" only, names compared exactly; Null otherwise.
  OleVariant Lookup(const QString& keyFields, const OleVariant& keyValues, const QString& resultFields) override;
  // By "ID" or by "String" (always ignoring case, whatever the options).
  bool Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options) override;
  void SetRecNo(int recNo) override;

  TNotifyEvent OnLookupValuesChange;

  // Key and text of the record at index (0-based), the records' count.
  virtual int32_t GetKey(int32_t index) = 0;
  virtual QString GetString(int32_t index) = 0;
  // -1 when absent.
  virtual int32_t GetIndexFromKey(int32_t key) = 0;
  virtual int32_t GetIndexFromText(const QString& text) = 0;
  virtual int32_t GetLookupRecordCount() = 0;

 protected:
  virtual void DoLookupValuesChange();

  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& buffer) override;
  int GetRecordSize() const override { return CRecordSize; }
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  bool GetFieldData(const TField* field, OleVariant* value) override;
  // The dataset is read-only: writes are dropped.
  void SetFieldData(TField* field, const OleVariant& value) override {}
  void InternalPost() override {}
  void InternalAddRecord(TRecordBuffer buffer, bool append) override {}
  void InternalDelete() override {}
  bool GetCanModify() const override { return false; }
  void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const override;
  void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const override;
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  int CompareBookmarkData(const TBookmark& bookmark1, const TBookmark& bookmark2) const override;
  void InternalGotoBookmark(const TBookmark& bookmark) override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  void InternalOpen() override;
  void InternalClose() override;
  bool IsCursorOpen() const override { return m_cursorOpen; }
  void InternalInitFieldDefs() override;
  void InternalFirst() override { m_currentIndex = -1; }
  void InternalLast() override;
  void InternalInitRecord(TRecordBuffer buffer) override;
  int GetRecNo() const override;
  int GetRecordCount() const override;
  void DoAfterOpen() override;
  void DoAfterClose() override;

 private:
  // A record buffer: the record index, then one byte of bookmark flag.
  static constexpr int CRecordSize = 5;
  static int32_t IndexIn(const uint8_t* buffer);
  static void SetIndexIn(uint8_t* buffer, int32_t index);
  int32_t RecordCountNow() { return GetLookupRecordCount(); }

  int32_t m_currentIndex = -1;
  bool m_cursorOpen = false;
};

// Consecutive string resources: record i shows string BaseRscID + i + 1 and
// has key i + 1; the records end before the first missing string.
class OVORVANE20_EXPORT TOVRscStringDataSet : public TOVCustomStringLookupDataSet {
  OV_CLASS(TOVRscStringDataSet, TOVCustomStringLookupDataSet)
 public:
  // Opens at once.
  explicit TOVRscStringDataSet(TComponent* owner);
  ~TOVRscStringDataSet() override;

  // -1: none (no records).
  int32_t BaseRscID() const { return m_baseRscID; }
  // A new id forgets the count, refreshes and moves to the first record.
  void SetBaseRscID(int32_t id);
  // The number of strings found; -1 until counted. Writing has no effect.
  int32_t StringCount() const { return m_stringCount; }
  void SetStringCount(int32_t) {}

 protected:
  int32_t GetKey(int32_t index) override { return index + 1; }
  QString GetString(int32_t index) override;
  int32_t GetIndexFromKey(int32_t key) override { return key - 1; }
  int32_t GetIndexFromText(const QString& text) override;
  int32_t GetLookupRecordCount() override;

 private:
  int32_t m_baseRscID = -1;
  int32_t m_stringCount = -1;
};

enum TOVLookupSortOrder : uint8_t { ovlsoKey, ovlsoText, ovlsoNone };

class OVORVANE20_EXPORT TOVLookupValue : public TCollectionItem {
  OV_CLASS(TOVLookupValue, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  int32_t Key() const { return m_key; }
  void SetKey(int32_t key) { m_key = key; }
  const QString& Text() const { return m_text; }
  void SetText(const QString& text) { m_text = text; }
  // "[key, 'text']"
  QString DisplayName() const override;
  void Assign(const TPersistent* source) override;

 private:
  int32_t m_key = 0;
  QString m_text;
};

class OVORVANE20_EXPORT TOVLookupValues : public TOwnedCollection {
  OV_CLASS(TOVLookupValues, TOwnedCollection)
 public:
  explicit TOVLookupValues(TPersistent* owner);

  TOVLookupSortOrder SortOrder() const { return m_sortOrder; }
  // Later additions follow the new order; values already there stay.
  void SetSortOrder(TOVLookupSortOrder order) { m_sortOrder = order; }

  TOVLookupValue* Add() { return static_cast<TOVLookupValue*>(TCollection::Add()); }
  TOVLookupValue* Insert(int index) { return static_cast<TOVLookupValue*>(TCollection::Insert(index)); }
  TOVLookupValue* Items(int index) const { return static_cast<TOVLookupValue*>(TCollection::Items(index)); }
  void SetItems(int index, const TOVLookupValue* value) { Items(index)->Assign(value); }
  // The first value with that key / whose text equals text ignoring case; nullptr when none.
  TOVLookupValue* FindKey(int32_t key) const;
  TOVLookupValue* FindText(const QString& text) const;
  // Inserted where the sort order puts it (after equal ones).
  TOVLookupValue* AddLookupValue(int32_t key, const QString& text);
  // Clears, then adds the other's values in this collection's order.
  void Assign(const TPersistent* source) override;

 private:
  TOVLookupSortOrder m_sortOrder = ovlsoNone;
};

// Records from lookup values that a descendant fills on demand.
class OVORVANE20_EXPORT TOVCustomLookupDataSet : public TOVCustomStringLookupDataSet {
  OV_CLASS(TOVCustomLookupDataSet, TOVCustomStringLookupDataSet)
 public:
  explicit TOVCustomLookupDataSet(TComponent* owner);
  ~TOVCustomLookupDataSet() override;

  TOVLookupSortOrder SortOrder() const { return m_sortOrder; }
  void SetSortOrder(TOVLookupSortOrder order);
  // Made and filled on first use; nullptr while the values are unavailable.
  TOVLookupValues* GetLookupValues();
  void SetLookupValues(const TOVLookupValues* values);
  // The next use makes and fills the values again.
  void ClearLookupValues();
  void AddLookupValue(int32_t key, const QString& text);
  // Copies another lookup dataset's values.
  void Assign(const TPersistent* source) override;

 protected:
  // Fills the values; nothing here.
  virtual void RefreshLookupValues() {}
  // False while the source of the values is not ready.
  virtual bool GetLookupValuesAreAvailable() { return true; }

  int32_t GetKey(int32_t index) override;
  QString GetString(int32_t index) override;
  int32_t GetIndexFromKey(int32_t key) override;
  int32_t GetIndexFromText(const QString& text) override;
  int32_t GetLookupRecordCount() override;

 private:
  TOVLookupValue* ValueAt(int32_t index);

  std::unique_ptr<TOVLookupValues> m_lookupValues;
  TOVLookupSortOrder m_sortOrder = ovlsoNone;
};

class OVORVANE20_EXPORT TOVLookupDataSet : public TOVCustomLookupDataSet {
  OV_CLASS(TOVLookupDataSet, TOVCustomLookupDataSet)
 public:
  using TOVCustomLookupDataSet::TOVCustomLookupDataSet;
  TOVLookupValues* LookupValues() { return GetLookupValues(); }

 protected:
  // Opens itself once loaded.
  void Loaded() override;
};
