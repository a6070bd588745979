/*
 * Lets a test play a server service by hand: the test writes the public fields, and the applet
 * reads them back through the interface getters at its next poll. Nothing here changes by itself,
 * so a service runs on until the test sets another Status or makes the poll raise. Start and
 * Get_Status can raise instead of answering, while Get_Status and Stop count their calls.
 */
#pragma once
// A server service of no server, for the data applet's service runs.

#include "data/OVDataSet_CO.h"
#include "data/OVDataSet_TLB_Session.h"

// A server service whose answers the test sets; it counts polls and stops.
class TServiceDouble : public TImplements<TOVProxyInterface, IOVDBService> {
 public:
  int32_t StartCode = 0;
  bool Blocking = false;
  bool StartRaises = false;
  bool PollRaises = false;
  // The applet takes 1 as running, 2 as completed and 0 as ended without a result.
  int32_t Status = 1;
  int8_t Percentage = 0;
  QString Text;
  int32_t Locking = 3;
  ComPtr<IOVTransaction> Transaction;
  int Polls = 0;
  int Stops = 0;

  int32_t Get_ArgumentCount() override { return 0; }
  ComPtr<IOVArgument> Get_Arguments(int32_t) override { return nullptr; }
  void ClearArguments() override {}
  QString Get_Name() override { return QStringLiteral("Double"); }
  void Set_Name(const QString&) override {}
  ComPtr<IOVTransaction> Get_Transaction() override { return Transaction; }
  void Set_Transaction(IOVTransaction* transaction) override { Transaction = ComPtr<IOVTransaction>(transaction); }
  bool Get_IsBlocking() override { return Blocking; }
  bool Get_ReturnsAValue() override { return false; }
  int32_t Start() override {
    if (StartRaises) throw EInvalidOperation(QStringLiteral("cannot start"));
    return StartCode;
  }
  ComPtr<IOVFieldValue> Get_ReturnValue() override { return nullptr; }
  int8_t Get_CompletionPercentage() override { return Percentage; }
  int32_t Get_Status() override {
    // Counted before the raise, so a poll that fails counts as well.
    ++Polls;
    if (PollRaises) throw EInvalidOperation(QStringLiteral("lost"));
    return Status;
  }
  // Status stays as it was, so a stopped double still answers 1 until the test changes it.
  void Stop() override { ++Stops; }
  QString Get_CompletionText() override { return Text; }
  void Refresh() override {}
  void InternalRefresh() override {}
  void DoBeforeRefresh() override {}
  void DoAfterRefresh() override {}
  int32_t Get_LockingStatus() override { return Locking; }
  QString Get_LockingText() override { return {}; }
  bool Get_IsPrivate() override { return false; }
  int32_t Get_Access() override { return 0; }
  int32_t Get_ReturnType() override { return 0; }

 protected:
  void AssignHandle() override {}
  void ReleaseHandle() override {}
};
