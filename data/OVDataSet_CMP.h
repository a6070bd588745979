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
#include <list>
#include <memory>
#include <vector>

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
  // Whether the access is the same in and out of the actual plan: then the
  // transaction need not be asked which one holds.
  bool SameAccessInActualPlan() const { return m_access == m_accessInActualPlan; }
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

// ---- Editing
// Required fields left empty: the errors are in the transaction's list.
OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EOVRequiredFieldError, EAbort)
OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EOVAutoCommitError, EOVDatabaseError)

// The values of a record written back, as the library takes them, with the
// names and texts they point to; blob values point into the record buffer.
struct OVOSORVANE20_EXPORT TOVFieldValues {
  std::vector<OAFieldEx> values;
  std::list<QString> texts;

  int32_t Count() const { return int32_t(values.size()); }
  const OAFieldEx* Data() const { return values.empty() ? nullptr : values.data(); }
  // A new value of the field, its name kept here.
  OAField& Add(const QString& name);
  // The text, kept here, as an API string.
  OAString Keep(const QString& text);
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
  // The cursor is dropped; an open table goes back to its record. An index
  // that IsIndexValid refuses raises "invalid index name".
  void SetIndexName(const QString& name);
  // No index; a global index of the class; for a detail, an index of the
  // master's class (or of a descendant) over this class or an ancestor.
  bool IsIndexValid(const QString& name);
  void SetRecordCacheSize(int32_t size);
  void SetFilter(const TOVFilter& filter);
  void SetSortFields(const TOVSortFields& sortFields);
  void SetDistinctFields(const TOVFieldNames& distinctFields);
  // Adds the class's user-defined fields at open (the class's first, then
  // its ancestors'), when the server knows user-defined fields.
  bool UserDefinedFields() const { return m_userDefinedFields; }
  void SetUserDefinedFields(bool value) {
    CheckInactive();
    m_userDefinedFields = value;
  }
  // The names of the user-defined fields in use, in field order; none while
  // the table has not opened with them.
  int32_t GetUserDefinedFieldNameCount() const;
  QString GetUserDefinedFieldName(int32_t index) const;
  TOVTableOptions Options() const { return m_options; }
  void SetOptions(TOVTableOptions options) { m_options = options; }
  TDataSource* MasterSource() const { return m_masterLink->DataSource(); }
  void SetMasterSource(TDataSource* source);
  void SetMasterField(const QString& name) { m_masterLink->SetFieldName(name); }
  // From another table: its transaction, master, class, index, persistent
  // fields (with ReadOnly, Required and Visible), filter, sort and distinct
  // fields, ReadOnly, cache size, master field, user-defined fields and the
  // dataset events; not Options.
  void Assign(const TPersistent* source) override;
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
  // As Transaction and Session, raising "Transaction is not set" without a
  // transaction and "Transaction is not connected to a session" without a session.
  ComPtr<IOVTransaction> GetTransaction();
  ComPtr<IOVSession> GetSession();

  // ---- Class and fields
  int32_t GetAccess();
  bool GetInActualPlan();
  // Whether the field of the definition is visible in the transaction's plan.
  bool IsFieldDefVisible(const TOVFieldDef* def);
  // The definition numbered fieldNo; nullptr for 0 and less or another kind of definition.
  TOVFieldDef* GetOVFieldDef(int fieldNo) const;
  TOVFieldDef* FieldDefOf(const TField* field) const;
  // A persistent field of a path of the class (read-only when indirect, never
  // required), named after the table; nullptr for an index field.
  TField* AddFieldByName(const QString& path);
  // Persistent string fields take the size of their class field (also while
  // closed); true when one changed.
  bool SynchronizeFieldLengths();
  // Persistent data fields of a compound path that are required and not
  // read-only stop being required; true when one changed.
  bool SynchronizeWritableIndirectFields();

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
  bool DoBeforeCommit() override;
  void DoAfterCommit(bool committed) override;
  void RemapID(int32_t oldID, int32_t newID) override;

  using TDataSet::ActiveBuffer;
  using TDataSet::BufferCount;

 protected:
  // The owner removed: the three handlers cleared; Transaction_ removed:
  // the table closes and lets it go. (A master source that goes takes its
  // links along itself.)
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
  void ClearCalcFields(TRecordBuffer buffer) override;
  int GetRecNo() const override;
  int GetRecordCount() const override;
  TFieldClass GetFieldClass(TFieldType type) const override;
  TDataSource* GetDataSource() const override { return MasterSource(); }
  void CloseCursor() override;
  // deFieldListChange for a persistent field added or freed (not for the
  // fields an open makes, nor while the table goes).
  void FieldListChanged(TField* field) override;

 private:
  friend class TOVBlobStream;
  // A blob field's slot (BlobOf, then the state byte) and where it starts in a record buffer.
  uint8_t& BlobStateOf(TRecordBuffer buffer, const TField* field) const;
  int BlobSlotOffset(const TField* field) const;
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
  // Fields made at open (not persistent).
  bool IsCreatedField(const TField* field) const;
  void DestroyPersistentFields();
  // IsIndexValid, an exception counting as not valid.
  bool IndexIsValid(const QString& name);
  // Drops the cursor around the change of a setting: an open table first
  // posts or cancels its edit, then goes back to the record that still qualifies.
  void ChangeCursorSetting(const std::function<void()>& change);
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
  // How each stored field of a record is filled, found once at open: its
  // place among the cursor's values, -1 for none (empty).
  struct TFill {
    TField* field;
    TOVFieldDef* def;
    int at;
  };
  std::vector<TFill> m_fillPlan;
  std::vector<TField*> m_createdFields;
  bool m_creatingFields = false;
  std::vector<TField*> m_blobFields;
  int m_recordSize = 0;
  int m_blobAreaOffset = 0;
  int m_bookmarkFlagOffset = 0;
  int m_bookmarkOffset = 0;
  int m_readVersionOffset = 0;  // the version the record's values were read at (int64)
  int m_recordBufferSize = 0;

  // ==== Editing, posting and commits (OVDataSet_CMP_Edit.cpp)
 public:
  // Each post, delete and N-N link change commits the transaction; a cancel rolls it back.
  bool AutoCommit() const { return m_autoCommit; }
  void SetAutoCommit(bool value) { m_autoCommit = value; }
  // Around inserts, deletes, cancels and N-N link changes.
  TDataSetNotifyEvent OnStartRemoteOperation, OnEndRemoteOperation;
  // The table's own handlers: the base's error events run DoOnPostError and
  // DoOnDeleteError, which consult these.
  TDataSetErrorEvent OnPostError, OnDeleteError;

  void Post() override { CustomPost(false); }
  // During a commit the buffers are not read again, and a retry asked by
  // OnPostError counts as a failed post.
  void CustomPost(bool duringCommit);
  void InternalWriteBuffer(TRecordBuffer buffer);
  // The fields of the buffer to write back: changed, cleared or new values
  // of the class's own writable fields.
  TOVFieldValues ExtractFieldValues(TRecordBuffer buffer);
  void PerformAutoCommit();
  // In insert state cancels the insert and deletes nothing; an empty table raises.
  void DeleteAll(int32_t& count);
  // linkName: the table's IndexName when empty.
  void CreateNNLink(const QString& linkName, int32_t recordID1, int32_t recordID2);
  void DestroyNNLink(const QString& linkName, int32_t recordID1, int32_t recordID2);
  // Writes the buffer's user-defined values into BOUDFValue records.
  void SetUserDefinedFields(TRecordBuffer buffer);
  // Tells the transaction that the table's data is changing.
  void NotifyDataChange();
  // The field of a detail that holds its master's record id (the index's detail field).
  TField* GetIndexField();
  void DataEvent(TDataEvent event, TDataEventInfo info = {}) override;

 protected:
  bool GetCanModify() const override;
  // The server record is made at once; its id is the new row's record id.
  void InitRecord(TRecordBuffer buffer) override;
  void InternalInitRecord(TRecordBuffer buffer) override;
  void InternalPost() override { InternalWriteBuffer(ActiveBuffer()); }
  void InternalAddRecord(TRecordBuffer buffer, bool append) override;
  void InternalDelete() override;
  virtual void InternalDeleteAll(int32_t& count);
  void DoBeforeInsert() override;
  void DoAfterInsert() override;
  void DoBeforePost() override;
  void DoAfterPost() override;
  void DoBeforeCancel() override;
  void DoAfterCancel() override;
  void DoBeforeDelete() override;
  void DoAfterDelete() override;
  virtual void DoStartRemoteOperation();
  virtual void DoEndRemoteOperation();
  void DoOnPostError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action);
  void DoOnDeleteError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action);

 private:
  // A failed automatic commit aborts silently unless the handler decides otherwise.
  void RunErrorHandler(const TDataSetErrorEvent& handler, TDataSet* dataSet, EDatabaseError& error,
                       TDataAction& action);
  TOVFieldState StateIn(TRecordBuffer buffer, const TField* field, const TOVFieldDef* def) const;
  // The index field's definition when the table inserts under a master record.
  TOVFieldDef* MasterFieldDef();
  // Creates the pending record with the buffer's values (the master link);
  // the status of the insert.
  int32_t InsertPendingRecord(TRecordBuffer buffer, int32_t& recordID);
  // Reads a new record the cursor does not show from its object.
  void FillBufferFromObject(TRecordBuffer buffer);
  // One error per empty required field, then EOVRequiredFieldError.
  void CheckRequiredFields();
  // After a failed automatic commit: the pending record is made again or
  // taken anew from the cursor.
  void KeepPendingInsert(TRecordBuffer buffer);
  // Deletes the pending record on the server.
  void UndoPendingInsert();
  // CheckAPIErrorCode for a write or delete, which raises without a server cursor too;
  // the refusals 1033 and 1037 do not raise.
  void CheckWriteStatus(int32_t status);
  // Runs the change and PerformAutoCommit between the remote-operation events.
  void ChangeLink(const std::function<void(IOVTransaction&, const QString&)>& change, const QString& linkName);

  bool m_autoCommit = false;
  bool m_inAutoCommit = false;
  int32_t m_pendingInsertID = COVAPIInvalidRecordID;
  bool m_pendingInsertOutside = false;
  // Why the server made no record for the row being inserted.
  int32_t m_refusedInsertStatus = 0;
  int32_t m_lastPostedRecordID = COVAPIInvalidRecordID;
  bool m_editingAtCommit = false;
  bool m_modifiedAtCommit = false;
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
