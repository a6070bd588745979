#pragma once
// The cursor proxy of a table: it owns one cursor of the client library,
// made on demand from the table's current settings (class, fields, index,
// filter, sort and distinct fields, master record, fetch size), so that a
// changed setting only needs a disconnect; the next call makes the cursor
// again and returns to the record the table stood on. Its parent is the
// applet transaction in whose cursor list it is. It keeps its position and a
// cached record count and hands the library's statuses back to the table.

#include <functional>

#include "data/OVDataSet_CO_Session.h"
#include "data/OVTableBase.h"

enum TOVCursorPosition { ovcpBOF, ovcpNormal, ovcpEOF };

class OVOSORVANE20_EXPORT TOVCursorInterface : public TImplements<TOVProxyInterface, IOVCursor> {
  OV_CLASS(TOVCursorInterface, TOVProxyInterface)
 public:
  // table: the owner, not owned; it calls DetachTable before it lets the cursor go.
  explicit TOVCursorInterface(TOVTableBase* table);
  void DetachTable() { m_table = nullptr; }
  TOVTableBase* Table() const { return m_table; }
  TOVCursorPosition Position() const { return m_position; }

  // None when the parent is not a transaction.
  ComPtr<IOVTransaction> Get_Transaction() override { return ParentAs<IOVTransaction>(); }
  // Joins the transaction's cursor list.
  void Set_Transaction(IOVTransaction* transaction) override;
  int32_t Get_RecordCount() override;
  // A count of 0 or less only notes the table's record as the one posted.
  int32_t SetCurrentRecordValues(int32_t count, const OAFieldEx* values, int64_t readVersion) override;
  int32_t GoToNextRecord() override;
  int32_t GoToPreviousRecord() override;
  int32_t GoToRecordID(int32_t recordID) override;
  int32_t GoToRecordSequence(int32_t sequence) override;
  int32_t InsertNewRecord(int32_t count, const OAFieldEx* values, int32_t& recordID) override;
  int32_t DeleteCurrentRecord() override;
  // No server call: the next read does the work.
  int32_t GoToBeginningOfTable() override;
  int32_t GoToEndOfTable() override;
  int32_t GetCurrentRecord(OARecordValues* record, int32_t& sequence) override;
  int32_t GetNextRecord(OARecordValues* record, int32_t& sequence) override;
  int32_t GetPreviousRecord(OARecordValues* record, int32_t& sequence) override;
  int32_t GoToFirstMatch(OAHandle condition) override;
  // Makes the server cursor again and resynchronises an active table.
  void Refresh() override;
  int32_t Get_PostedRecordSequence() override { return m_postedRecordSequence; }
  // 0 without a call while not connected.
  int32_t CompareIDs(int32_t recordID1, int32_t recordID2) override;
  int32_t Get_ParentRecordID() override { return m_parentRecordID; }
  bool DoBeforeCommit() override;
  void DoAfterCommit(bool committed) override;
  void RemapID(int32_t oldID, int32_t newID) override;
  bool Get_NotificationEnabled() override { return m_notificationEnabled; }
  void Set_NotificationEnabled(bool value) override { m_notificationEnabled = value; }
  void NotifyDataChange() override;
  // The table's records: those its filter lets through and, for a detail,
  // only those of its master's record.
  int32_t DeleteCurrentDataSet(int32_t& count) override;

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override;
  // Forgets the position, the count and the master record, and remembers
  // the record the table stands on.
  void BeforeDisconnect() override;

 private:
  // The index of the master's class that a detail cursor follows; none
  // when that class has no index named IndexName.
  const OAFieldDescription* DetailIndex(IOVSession* session);
  // Runs a move to a record on the server cursor; 0 puts the cursor on the record.
  int32_t MoveTo(const std::function<int32_t()>& move);
  // Tells the transaction of a delete: the data changed, and the errors
  // recorded with a refusal (1033, 1037) are read.
  void AfterDelete(int32_t status);
  // Deletes the records of a detail cursor, one by one, when its index has
  // no field that holds the master record.
  int32_t DeleteEachRecord(int32_t& count);

  TOVTableBase* m_table;
  int32_t m_recordCount = -1;
  TOVCursorPosition m_position = ovcpBOF;
  int32_t m_postedRecordSequence = -1;
  int32_t m_recordIDToRestore = COVAPIInvalidRecordID;
  int32_t m_parentRecordID = COVAPIInvalidRecordID;
  bool m_notificationEnabled = true;
};
