#pragma once
// The server-service and signal components: each is a thin component over
// its proxy. A server service runs in the transaction given by Transaction_
// (or SetTransaction); a signal lives in the session given by Session_ (or
// SetSession). Callers fill the arguments with the IOVArgument setters
// between ClearArguments and Start (or the signal's connection).

#include "data/OVDataSet_CMP_Transaction.h"

class TOVDBService;

using TOVDBServiceNotifyEvent = std::function<void(TOVDBService* sender)>;

class OVOSORVANE20_EXPORT TOVProxyWithArguments : public TOVProxy {
  OV_CLASS(TOVProxyWithArguments, TOVProxy)
  Q_GADGET
 public:
  TOVProxyWithArguments(TComponent* owner, IOVProxyWithArguments* proxy) : TOVProxy(owner, proxy) {}

  ComPtr<IOVProxyWithArguments> GetProxyWithArguments() { return Typed<IOVProxyWithArguments>(); }
  int32_t GetArgumentCount() { return Required<IOVProxyWithArguments>()->Get_ArgumentCount(); }
  ComPtr<IOVArgument> GetArgument(int32_t index) { return Required<IOVProxyWithArguments>()->Get_Arguments(index); }
  void ClearArguments() { Required<IOVProxyWithArguments>()->ClearArguments(); }
};

class OVOSORVANE20_EXPORT TOVSignal : public TOVProxyWithArguments {
  OV_CLASS(TOVSignal, TOVProxyWithArguments)
  Q_GADGET
  Q_PROPERTY(QString SignalName READ SignalName WRITE SetSignalName)
  Q_PROPERTY(TOVSession* Session_ READ Session_ WRITE SetSession_)
  Q_PROPERTY(int CheckInterval READ CheckInterval WRITE SetCheckInterval)
  Q_PROPERTY(bool SendsEvent READ SendsEvent WRITE SetSendsEvent)
 public:
  // CheckInterval starts at 900 and is always stored.
  explicit TOVSignal(TComponent* owner = nullptr);
  // A connected signal is deleted on the server first.
  ~TOVSignal() override;

  // In design mode the default session first when there is none.
  ComPtr<IOVSignal> GetSignal();
  // Completes the defaults in design mode.
  ComPtr<IOVSession> GetSession();
  void SetSession(IOVSession* session) { Signal()->Set_Session(session); }
  TOVSession* Session_() const { return m_session; }
  void SetSession_(TOVSession* session);

  QString SignalName() { return Signal()->Get_Name(); }
  void SetSignalName(const QString& value) { Signal()->Set_Name(value); }
  int CheckInterval() { return Signal()->Get_CheckInterval(); }
  void SetCheckInterval(int value) { Signal()->Set_CheckInterval(value); }
  bool SendsEvent() { return Signal()->Get_SendsEvent(); }
  void SetSendsEvent(bool value) { Signal()->Set_SendsEvent(value); }
  bool Active() { return Signal()->Get_Active(); }
  void SetActive(bool value) { Signal()->Set_Active(value); }
  int32_t GetID() { return Signal()->Get_ID(); }
  void EvaluateNow() { Signal()->EvaluateNow(); }
  void Refresh() { Signal()->Refresh(); }
  void Instanciate() { Signal()->Instanciate(); }
  bool GetInstanciated() { return Signal()->Get_Instanciated(); }
  bool GetRaised() { return Signal()->Get_Raised(); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  ComPtr<IOVSignal> Signal() { return Required<IOVSignal>(); }

  TOVSession* m_session = nullptr;
};

class OVOSORVANE20_EXPORT TOVDBService : public TOVProxyWithArguments {
  OV_CLASS(TOVDBService, TOVProxyWithArguments)
  Q_GADGET
  Q_PROPERTY(QString ServiceName READ ServiceName WRITE SetServiceName)
  Q_PROPERTY(TOVTransaction* Transaction_ READ Transaction_ WRITE SetTransaction_)
 public:
  explicit TOVDBService(TComponent* owner = nullptr);

  // In design mode the default transaction first when there is none.
  ComPtr<IOVDBService> GetService();
  // Completes the defaults in design mode.
  ComPtr<IOVTransaction> GetTransaction();
  void SetTransaction(IOVTransaction* transaction) { Service()->Set_Transaction(transaction); }
  TOVTransaction* Transaction_() const { return m_transaction; }
  void SetTransaction_(TOVTransaction* transaction);

  QString ServiceName() { return Service()->Get_Name(); }
  void SetServiceName(const QString& value) { Service()->Set_Name(value); }
  bool GetIsBlocking() { return Service()->Get_IsBlocking(); }
  bool GetReturnsAValue() { return Service()->Get_ReturnsAValue(); }
  bool GetIsPrivate() { return Service()->Get_IsPrivate(); }
  int32_t GetAccess() { return Service()->Get_Access(); }
  // 0 when started (see IOVDBService::Start).
  int32_t Start() { return Service()->Start(); }
  void Stop() { Service()->Stop(); }
  int32_t GetStatus() { return Service()->Get_Status(); }
  int8_t GetCompletionPercentage() { return Service()->Get_CompletionPercentage(); }
  QString GetCompletionText() { return Service()->Get_CompletionText(); }
  int32_t GetLockingStatus() { return Service()->Get_LockingStatus(); }
  QString GetLockingText() { return Service()->Get_LockingText(); }
  ComPtr<IOVFieldValue> GetReturnValue() { return Service()->Get_ReturnValue(); }

  TOVDBServiceNotifyEvent OnBeforeRefresh;
  TOVDBServiceNotifyEvent OnAfterRefresh;

 protected:
  void ProxyEvent(int32_t code, OleVariant& data) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  ComPtr<IOVDBService> Service() { return Required<IOVDBService>(); }

  TOVTransaction* m_transaction = nullptr;
};
