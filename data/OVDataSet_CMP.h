#pragma once
// The table dataset: the records of one object-server class, read through
// the table's own cursor proxy inside an applet transaction, held in record
// buffers the dataset base moves (a field area of a state byte and a value
// per field, the calculated fields, blob slots, the bookmark flag and the
// bookmark of record id and sequence).

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVDataSet_CO_Cursor.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVTableBase.h"
#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Streams.h"

OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EOVDatabaseError, EDatabaseError)

// The state byte ahead of each value and at the start of each blob slot.
enum TOVFieldState : uint8_t { ovfsNull, ovfsDefault, ovfsModified, ovfsInserted, ovfsDeleted };

// The table's bookmark: the record id, then the record's 0-based place in
// the cursor when it was read (COVAPIInvalidRecordSequence when unknown).
struct TOVBookmarkData {
  int32_t recordID = COVAPIInvalidRecordID;
  int32_t sequence = COVAPIInvalidRecordSequence;
};
static_assert(sizeof(TOVBookmarkData) == 8);

enum TOVTableOption { ovtoSyncRequiredFields = 0x1, ovtoFloatFieldsCannotBeNull = 0x2, ovtoEnumeratedFieldsCannotBeNull = 0x4 };
Q_DECLARE_FLAGS(TOVTableOptions, TOVTableOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOVTableOptions)

// A field of the class (or "id", or a persistent field the class does not know).
class OVOSORVANE20_EXPORT TOVFieldDef : public TFieldDef {
  OV_CLASS(TOVFieldDef, TFieldDef)
 public:
  // description: a library description or one of the markers; a
  // user-defined field's is the description of the values' field.
  TOVFieldDef(TFieldDefs* owner, const QString& name, TFieldType dataType, int size, int fieldNo, int offset,
              const OAFieldDescription* description, bool userDefined = false);

  int32_t GetAccess(bool inActualPlan) const { return inActualPlan ? m_accessInActualPlan : m_access; }
  bool GetVisible(bool inActualPlan) const { return GetAccess(inActualPlan) != 3; }
  bool GetVirtualField() const { return OVIsVirtualFieldName(Name()); }
  bool GetReadOnly(bool inActualPlan) const { return GetVirtualField() || GetAccess(inActualPlan) == 0; }
  int32_t APIFieldType() const { return m_apiFieldType; }
  // The value's place in the field area; its state byte lies just before.
  int Offset() const { return m_offset; }
  bool IsPseudo() const { return m_isPseudo; }
  bool IsUserDefined() const { return m_isUserDefined; }
  int32_t EnumerationID() const { return m_enumerationID; }

 private:
  int32_t m_accessInActualPlan = 0;
  int32_t m_apiFieldType = 0;
  int m_offset = 0;
  int32_t m_access = 0;
  bool m_isPseudo = false;
  bool m_isUserDefined = false;
  int32_t m_enumerationID = 0;
};

// The table hears its cursor proxy's events: safecall exceptions, trace and
// error lines go to its three published handlers.
class OVOSORVANE20_EXPORT TOVTable : public TDataSet,
                                     public TOVTableBase,
                                     public IOVProxyEventHandler,
                                     public TOVComponentReports {
  OV_CLASS(TOVTable, TDataSet)
 public:
  explicit TOVTable(TComponent* owner = nullptr);
  ~TOVTable() override;

  // ---- Settings
  // The class; only while closed. A descendant class keeps filter, sort and
  // persistent fields; another class clears them.
  void SetTableName(const QString& name);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  // The cursor is dropped; an open table goes back to its record.
  void SetIndexName(const QString& name);
  void SetRecordCacheSize(int32_t size);
  void SetFilter(const TOVFilter& filter);
  void SetSortFields(const TOVSortFields& sortFields);
  // Adds the class's user-defined fields at open (the class's first, then
  // its ancestors'), when the server knows user-defined fields.
  bool UserDefinedFields() const { return m_userDefinedFields; }
  void SetUserDefinedFields(bool value) {
    CheckInactive();
    m_userDefinedFields = value;
  }
  TOVTableOptions Options() const { return m_options; }
  void SetOptions(TOVTableOptions options) { m_options = options; }
  TDataSource* MasterSource() const { return m_masterLink->DataSource(); }
  void SetMasterSource(TDataSource* source);
  void SetMasterField(const QString& name) { m_masterLink->SetFieldName(name); }
  // The applet transaction the cursor lives in; only while closed.
  void SetTransaction(IOVTransaction* transaction);
  // The transaction component whose transaction the cursor lives in.
  TOVTransaction* Transaction_() const { return m_transactionComponent; }
  void SetTransaction_(TOVTransaction* transaction);
  // Designed and not streamed, a cursor without transaction first gets the
  // default connection chain's (both getters).
  ComPtr<IOVTransaction> Transaction() const;
  ComPtr<IOVSession> Session() const;
  IOVCursor* Cursor() const;

  // ---- Class and fields
  int32_t GetAccess();
  bool GetInActualPlan();
  // The definition numbered fieldNo; nullptr for 0 and less or another kind of definition.
  TOVFieldDef* GetOVFieldDef(int fieldNo) const;
  TOVFieldDef* FieldDefOf(const TField* field) const;
  // A persistent field of a path of the class (read-only when indirect, never
  // required), named after the table; nullptr for an index field.
  TField* AddFieldByName(const QString& path);

  // ---- Records and record ids
  int32_t GetRecordID() override;
  // Moves to the record; a record the cursor cannot reach leaves the table where the cursor stands.
  void SetRecordID(int32_t recordID);
  // True at once for the current record, false for COVAPIInvalidRecordID.
  bool FindRecordID(int32_t recordID);
  void SetRecNo(int recNo) override;
  bool Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options) override;
  OleVariant Lookup(const QString& keyFields, const OleVariant& keyValues, const QString& resultFields) override;
  bool BookmarkValid(const TBookmark& bookmark) const override;
  // A stream over a memo's text (UTF-8) or a binary field's bytes.
  std::unique_ptr<TStream> CreateBlobStream(TField* field, TBlobStreamMode mode) override;
  // The state byte of a data field in the active buffer (ovfsNull without one).
  TOVFieldState FieldState(const TField* field);

  // Raises for a status other than 0 and COVAPIInvalidHandle ("API error
  // code: n ($hex)" LF 'text'), silently for COVAPIUndefined; false for
  // those two, true for 0.
  bool CheckAPIErrorCode(int32_t status);

  // ---- Reports: the details add "Class: " and "Index: " lines.
  QString GetTraceDetails() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override { return -1; }
  int32_t Release() override { return -1; }
  // Codes 16, 17 and 18 of the cursor proxy.
  void ProxyEvent(IOVProxy* sender, int32_t eventType, OleVariant& params) override;

  // ---- TOVTableBase
  TComponent& TableComponent() override { return *this; }
  QString TableName() const override { return m_tableName; }
  int32_t GetClassID() override;
  QString IndexName() const override { return m_indexName; }
  const OAFieldDescription* FindFieldDescription(const QString& path) override;
  QStringList VisibleFieldNames() override { return m_cursorFieldNames; }
  int32_t RecordCacheSize() const override { return m_recordCacheSize; }
  bool HasMasterSource() const override { return MasterSource() != nullptr; }
  TOVTableBase* GetMasterTable() const override;
  QString MasterField() const override { return m_masterLink->FieldName(); }
  int32_t GetMasterID() override;
  bool TableActive() const override { return Active(); }
  bool TableIsEmpty() override { return IsEmpty(); }
  void CloseTable() override { Close(); }
  int32_t RecordNumber() override { return RecNo(); }
  void ResyncTable(TResyncMode mode) override { Resync(mode); }
  void TableCheckBrowseMode() override { CheckBrowseMode(); }
  bool DoBeforeCommit() override { return true; }
  void DoAfterCommit(bool) override {}
  void RemapID(int32_t oldID, int32_t newID) override;

  using TDataSet::ActiveBuffer;
  using TDataSet::BufferCount;

 protected:
  // The owner removed: the three handlers cleared; Transaction_ removed:
  // the table closes and lets it go; the master source removed: let go.
  void Notification(TComponent* component, TOperation operation) override;
  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& buffer) override;
  int GetRecordSize() const override { return m_recordSize; }
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  bool GetFieldData(const TField* field, OleVariant* value) override;
  void SetFieldData(TField* field, const OleVariant& value) override;
  void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const override;
  void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const override;
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  int CompareBookmarkData(const TBookmark& bookmark1, const TBookmark& bookmark2) const override;
  void InternalGotoBookmark(const TBookmark& bookmark) override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  void InternalOpen() override;
  void InternalClose() override;
  bool IsCursorOpen() const override { return BookmarkSize() > 0; }
  void InternalInitFieldDefs() override;
  void InternalFirst() override;
  void InternalLast() override;
  void InternalInitRecord(TRecordBuffer buffer) override;
  void ClearCalcFields(TRecordBuffer buffer) override;
  void InternalPost() override {}
  bool GetCanModify() const override { return !m_readOnly; }
  int GetRecNo() const override;
  int GetRecordCount() const override;
  TFieldClass GetFieldClass(TFieldType type) const override;
  TDataSource* GetDataSource() const override { return MasterSource(); }
  void CloseCursor() override;

 private:
  friend class TOVBlobStream;
  // A blob field's slot: its state byte, then its bytes.
  uint8_t& BlobStateOf(TRecordBuffer buffer, const TField* field) const;
  // The definition of a field of the class (description looked up when none is given).
  TOVFieldDef* AddFieldDescription(const QString& name, const OAFieldDescription* description,
                                   const TField* field = nullptr);
  void ComputeLayout();
  // Names of the class's user-defined fields with their BOUDF record ids.
  std::vector<std::pair<QString, int32_t>> UserDefinedFieldNames();
  // Empties the user-defined fields of the buffer and reads their values.
  void GetUserDefinedFields(TRecordBuffer buffer);
  // The texts of durations, read-only enumerations ("cls": the class name),
  // booleans, floats, dates and memos, for fields without handlers of their own.
  void InstallTextHandlers();
  void DurationText(TField* field, QString& text);
  void EnumeratedText(TField* field, QString& text);
  // The buffer of the current state; nullptr when there is none.
  TRecordBuffer StateBuffer() const;
  TOVBookmarkData BookmarkIn(TRecordBuffer buffer) const;
  static TOVBookmarkData BookmarkOf(const TBookmark& bookmark);
  static TBookmark MakeBookmark(TOVBookmarkData data);
  QByteArray*& BlobOf(TRecordBuffer buffer, const TField* field) const;
  void FillBuffer(TRecordBuffer buffer, const OARecordValues& record, int32_t sequence);
  void FillField(TRecordBuffer buffer, const TField* field, const TOVFieldDef* def, const OAField& value);
  void EmptyField(TRecordBuffer buffer, const TField* field, const TOVFieldDef* def, TOVFieldState state);
  bool IsStoredValueNull(const uint8_t* value, const TOVFieldDef* def) const;
  bool IsGivenValueNull(const OleVariant& value, const TOVFieldDef* def) const;
  bool InternalLocate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options);
  // The cursor dropped; an open table back on the record that still qualifies.
  void DropCursor();
  void MasterChanged();
  void MasterDisabled();
  [[noreturn]] void Error(const QString& message) const;
  // Runs a move; a failure other than a database error or an abort comes out as EOVDatabaseError.
  static void AsDatabaseError(const std::function<void()>& move);

  QString m_tableName;
  QString m_indexName;
  bool m_readOnly = false;
  bool m_userDefinedFields = false;
  bool m_userDefinedFieldsActive = false;
  std::vector<std::pair<QString, int32_t>> m_userDefinedFieldNames;
  OAFieldDescription m_userDefinedValueDescription{};
  int32_t m_recordCacheSize = 1;
  TOVTableOptions m_options = ovtoSyncRequiredFields;
  int32_t m_classID = COVAPIUndefined;
  ComPtr<TOVCursorInterface> m_cursor;
  TOVTransaction* m_transactionComponent = nullptr;
  std::unique_ptr<TOVMasterDataLink> m_masterLink;
  QStringList m_cursorFieldNames;
  std::vector<TField*> m_createdFields;
  std::vector<TField*> m_blobFields;
  int m_recordSize = 0;
  int m_blobAreaOffset = 0;
  int m_bookmarkFlagOffset = 0;
  int m_bookmarkOffset = 0;
  int m_recordBufferSize = 0;
};

// One read or one write of a blob field of a table, on the record buffer
// that was active when it was made. Written data reach the buffer when the
// stream goes; the slot then has state ovfsDeleted and the new bytes.
class OVOSORVANE20_EXPORT TOVBlobStream : public TStream {
  OV_CLASS(TOVBlobStream, TStream)
 public:
  // Writing a read-only field, or outside editing, raises before the slot
  // is touched; bmReadWrite keeps the data unless it writes.
  TOVBlobStream(TBlobField* field, TBlobStreamMode mode);
  ~TOVBlobStream() override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // Empties the data.
  void Truncate();
  bool IsStringData() const { return m_isMemo; }

 private:
  QByteArray& Data();

  TBlobField* m_field;
  TOVTable* m_table;
  TRecordBuffer m_buffer = nullptr;
  bool m_opened = false;
  bool m_modified = false;
  bool m_isMemo = false;
  int64_t m_position = 0;
  QByteArray m_stringData;  // a memo's text as UTF-8
};
