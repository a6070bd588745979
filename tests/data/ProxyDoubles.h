#pragma once
// A proxy of no server object (its handles are numbers, each assignment and
// release is logged), and an event handler that logs what it gets.

#include <QtCore/QStringList>
#include <functional>

#include "data/OVDataSet_CO.h"

class TTestProxy : public TOVProxyInterface {
  OV_CLASS(TTestProxy, TOVProxyInterface)
 public:
  TTestProxy(const QString& name, QStringList* log) : m_name(name), m_log(log) {}

  // What a typed setter does, with this kind's child list.
  void Attach(TTestProxy* parent) {
    if (SameProxy(parent, Get_Parent().get())) return;
    Set_Parent(parent);
    if (parent) Set_ParentProxyList(parent->children.get());
  }

  bool Get_HasDependents() override {
    return (children && children->Get_Count() > 0) || TOVProxyInterface::Get_HasDependents();
  }

  ComPtr<IOVProxyList> children{new TOVProxyList};
  // Raised by AssignHandle when set.
  std::function<void()> failure;

 protected:
  void AssignHandle() override {
    if (failure) failure();
    if (const ComPtr<IOVProxy> parent = Get_Parent(); parent && parent->Get_Handle() == COVAPINullHandle) return;
    static OAHandle next = 1000;
    m_handle = ++next;
    if (m_log) *m_log << QStringLiteral("assign ") + m_name;
  }
  void ReleaseHandle() override {
    if (m_log) *m_log << QStringLiteral("release ") + m_name;
  }
  void DisconnectDependents() override { children->Disconnect(); }
  void ReleaseDependents() override { children.Reset(); }

 private:
  QString m_name;
  QStringList* m_log;
};

class TRecordingHandler : public TImplements<TAutoObject, IOVProxyEventHandler> {
 public:
  TRecordingHandler(const QString& name, QStringList* log) : m_name(name), m_log(log) {}

  void ProxyEvent(IOVProxy* sender, int32_t eventType, OleVariant& params) override {
    SafeCall([&] {
      *m_log << QStringLiteral("%1:%2").arg(m_name).arg(eventType);
      lastSender = sender ? sender->Get_UniqueID() : 0;
      lastParams = params;
      if (action) action(eventType, params);
    });
  }

  std::function<void(int32_t eventType, OleVariant& params)> action;
  int32_t lastSender = 0;
  OleVariant lastParams;

 private:
  QString m_name;
  QStringList* m_log;
};
