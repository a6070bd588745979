#pragma once
// The memory dataset: one cursor over an in-memory table shown as a dataset,
// so that grids, data-aware controls and code read and edit its records.
// Record ids are the bookmarks; datasets link as master and detail, sort
// through SortedField and filter through OnFilterRecord.
//
// A record buffer: per field definition (FieldNo order) a state byte and the
// value bytes as the table stores them, then the calculated-field area, the
// bookmark flag (one byte) and the record id (signed 32-bit).

#include <memory>

#include "grids/OVRAMCursor_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"

class TOVMemoryDataset;

enum TOVMemoryDatasetFieldState : uint8_t {
  ovmdfsNull = 0,      // no value
  ovmdfsDefault = 1,   // being filled
  ovmdfsModified = 2,  // has a value
  ovmdfsInserted = 3,
  ovmdfsDeleted = 4,  // value cleared during an edit
};

// A dataset field definition with the place of its value in a record buffer
// and the table field it shows.
class OVORVANE20_EXPORT TOVMemoryDatasetFieldDef : public TFieldDef {
  OV_CLASS(TOVMemoryDatasetFieldDef, TFieldDef)
 public:
  TOVMemoryDatasetFieldDef(TFieldDefs* owner, TOVRAMFieldDef* ramFieldDef, TFieldType dataType, int size,
                           int fieldNo, uint16_t offset);
  uint16_t Offset() const { return m_offset; }
  TOVRAMFieldDef* RAMFieldDef() const { return m_ramFieldDef; }

 private:
  TOVRAMFieldDef* m_ramFieldDef;
  uint16_t m_offset;
};

// The link to the master of a detail dataset.
class OVORVANE20_EXPORT TOVMemoryDatasetMasterDataLink : public TFieldDataLink {
  OV_CLASS(TOVMemoryDatasetMasterDataLink, TFieldDataLink)
 public:
  explicit TOVMemoryDatasetMasterDataLink(TOVMemoryDataset* dataSet) : m_dataSet(dataSet) {}
  TOVMemoryDataset* DetailDataSet() const { return m_dataSet; }

  TNotifyEvent OnMasterChange;
  TNotifyEvent OnMasterDisable;

 protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;

 private:
  // The master-change handler when the link is active, else the master-disable one.
  void MasterStateChanged();

  TOVMemoryDataset* m_dataSet;
};

class OVORVANE20_EXPORT TOVMemoryDataset : public TDataSet {
  OV_CLASS(TOVMemoryDataset, TDataSet)
 public:
  explicit TOVMemoryDataset(TComponent* owner);
  ~TOVMemoryDataset() override;

  // ---- Properties
  TOVRAMTable* GetRAMTable() const { return m_table; }
  // Only while inactive.
  virtual void SetRAMTable(TOVRAMTable* table);
  const QString& SortedField() const { return m_sortedField; }
  // An open dataset re-sorts and stays on its record.
  void SetSortedField(const QString& sortedField);
  const QString& GetIndexName() const { return m_indexName; }
  // The index on the table field of that exact name; an unknown name selects none.
  void SetIndexName(const QString& name);
  TOVRAMCursorOrder IndexOrder() const { return m_indexOrder; }
  void Set_CursorOrder(TOVRAMCursorOrder order);
  // The index on the field's own table field.
  void SetFieldIndex(TField* field);
  bool ReadOnly() const { return m_readOnly; }
  // Only while inactive.
  void SetReadOnly(bool readOnly);
  TDataSource* MasterSource() const { return GetDataSource(); }
  virtual void SetDataSource(TDataSource* source);
  QString GetMasterField() const { return m_masterLink->FieldName(); }
  void SetMasterField(const QString& name);
  const QString& GetDetailField() const { return m_detailField; }
  void SetDetailField(const QString& name) { m_detailField = name; }
  TOVRAMCursor* Cursor() const { return m_cursor; }
  void SetCursor(TOVRAMCursor* cursor) { m_cursor = cursor; }

  // ---- Updates: the cursor's bracket; controls are not disabled.
  void BeginUpdate();
  void EndUpdate();

  // ---- Record ids
  // Of the current record (of the calculation buffer while calculating).
  int32_t GetRecordId() const;
  // Nothing for -1.
  void SetRecordId(int32_t id);

  // ---- Definitions and master/detail
  // nullptr for a number of 0 or less and for a definition of another class.
  TOVMemoryDatasetFieldDef* GetOVFieldDef(int fieldNo);
  // The dataset of MasterSource when it is a memory dataset.
  TOVMemoryDataset* GetMasterTable() const;
  OleVariant GetMasterValue() const;
  // The table field named DetailField exactly.
  TOVRAMFieldDef* GetMasterRAMFieldDef() const;
  // -1 without a master, a master field or a value.
  int32_t GetMasterID() const;
  int GetIndexNumber() const;
  void MasterChanged(TObject* sender);
  void MasterDisabled(TObject* sender);

  // ---- Overrides
  TDataSource* GetDataSource() const override { return m_masterLink->DataSource(); }
  bool Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options) override;
  OleVariant Lookup(const QString& keyFields, const OleVariant& keyValues, const QString& resultFields) override;
  void SetRecNo(int recNo) override;
  bool BookmarkValid(const TBookmark& bookmark) const override;
  void SetOnFilterRecord(const TFilterRecordEvent& event) override;

  // Texts of duration, date-time and float fields.
  void DoDurationFieldGetText(TField* sender, QString& text, bool displayText);
  void DoDurationFieldSetText(TField* sender, const QString& text);
  void DoDateTimeFieldGetText(TField* sender, QString& text, bool displayText);
  void DoDateTimeFieldSetText(TField* sender, const QString& text);
  void DoFloatFieldGetText(TField* sender, QString& text, bool displayText);

  // Buffer layout of the open dataset.
  uint16_t RecordSize() const { return m_recordSize; }
  uint16_t BookmarkFlagOffset() const { return m_bookmarkFlagOffset; }
  uint16_t RecordIdOffset() const { return m_recordIdOffset; }
  uint16_t BufferSize() const { return m_bufferSize; }

 protected:
  // The description a cursor is opened with.
  TOVRAMCursorDesc CursorDesc();
  void OpenCursor(bool infoQuery) override;
  void CloseCursor() override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalInitFieldDefs() override;
  bool IsCursorOpen() const override { return m_cursor != nullptr; }
  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& buffer) override;
  int GetRecordSize() const override { return m_recordSize; }
  void InternalInitRecord(TRecordBuffer buffer) override;
  void ClearCalcFields(TRecordBuffer buffer) override;
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  bool GetFieldData(const TField* field, OleVariant* value) override;
  void SetFieldData(TField* field, const OleVariant& value) override;
  void InternalPost() override;
  void InternalAddRecord(TRecordBuffer buffer, bool append) override;
  void InternalDelete() override;
  void InternalFirst() override;
  void InternalLast() override;
  void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const override;
  void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const override;
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  // In record id order.
  int CompareBookmarkData(const TBookmark& bookmark1, const TBookmark& bookmark2) const override;
  void InternalGotoBookmark(const TBookmark& bookmark) override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  int GetRecordCount() const override { return m_cursor ? m_cursor->RecordCount() : 0; }
  int GetRecNo() const override;
  bool IsSequenced() const override { return true; }
  bool GetCanModify() const override { return TDataSet::GetCanModify() && !m_readOnly; }
  void InternalHandleException() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TRecordBuffer GetActiveRecordBuffer() const;
  static TOVMemoryDatasetFieldState GetFieldState(const uint8_t* buffer, const TOVMemoryDatasetFieldDef* def);
  static void SetFieldState(uint8_t* buffer, const TOVMemoryDatasetFieldDef* def, TOVMemoryDatasetFieldState state);
  static void EmptyBufferWithField(uint8_t* buffer, const TOVMemoryDatasetFieldDef* def,
                                   TOVMemoryDatasetFieldState state);
  void FillBufferWithField(uint8_t* buffer, const TOVMemoryDatasetFieldDef* def);
  void FillBufferWithFields(uint8_t* buffer);
  void CopyRAMCursorBufferToMemoryDatasetBuffer(const void* record, uint8_t* buffer);
  void InternalWriteBuffer(const uint8_t* buffer, bool insert, bool append);
  void AddFieldDescription(TOVRAMFieldDef* ramFieldDef);
  bool InternalLocate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options);
  bool RecordFilter(void* record);
  static int32_t RecordIdOf(const uint8_t* buffer, uint16_t offset);
  void InstallDisplayHandlers();

  uint8_t* m_filterBuffer = nullptr;
  bool m_readOnly = false;
  uint16_t m_recordIdOffset = 0;
  uint16_t m_bufferSize = 0;
  uint16_t m_bookmarkFlagOffset = 0;
  uint16_t m_recordSize = 0;
  TOVRAMCursorOrder m_indexOrder = ovrcoAscending;
  QString m_indexName;
  TOVRAMIndexDef* m_indexDef = nullptr;
  std::unique_ptr<TOVMemoryDatasetMasterDataLink> m_masterLink;
  QString m_detailField;
  TOVRAMTable* m_table = nullptr;
  TOVRAMCursor* m_cursor = nullptr;
  QString m_sortedField;
  // While a sort goes back to its bookmark: the bookmarked record, found
  // before the sort; null when not found.
  void* m_sortBookmarkRecord = nullptr;
};
