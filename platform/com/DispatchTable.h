#pragma once
// Late binding answered from a table: each member has a name (matched without
// regard to case), a dispatch id, and handlers for calls and gets and for
// puts. An object's GetIDsOfNames and Invoke forward to its table.
//
// Arguments reach the handlers in call order (first argument first); a handler
// may write into them to return out parameters. A handler's exception becomes
// DISP_E_EXCEPTION with its message as the thread's error info.

#include <QtCore/QString>
#include <functional>
#include <vector>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;

constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
constexpr int32_t DISPID_UNKNOWN = -1;

// One call as a handler sees it.
struct OVCORE_EXPORT TDispatchCall {
  uint16_t flags = 0;
  OleVariant* args = nullptr;
  int32_t argCount = 0;
  OleVariant result;

  // Argument i (from 0); a missing one raises "Wrong number of arguments".
  OleVariant& Arg(int32_t i) const;
  // Argument i, or the default when the caller left it out.
  OleVariant ArgOr(int32_t i, const OleVariant& fallback) const;
};

class OVCORE_EXPORT TDispatchTable {
 public:
  using THandler = std::function<void(TDispatchCall&)>;

  // Members without a fixed id get automatic ids from 201 in declaration order.
  TDispatchTable& Method(const QString& name, THandler call, int32_t dispId = 0);
  TDispatchTable& Property(const QString& name, THandler get, THandler put = {}, int32_t dispId = 0);

  int32_t FindId(const QString& name) const;  // DISPID_UNKNOWN when missing
  QString NameOf(int32_t dispId) const;
  int MemberCount() const { return int(m_members.size()); }

  HRESULT GetIDsOfNames(const QString* names, int32_t nameCount, int32_t* dispIds) const;
  HRESULT Invoke(int32_t dispId, uint16_t flags, OleVariant* args, int32_t argCount, OleVariant* result) const;

 private:
  struct TMember {
    QString name;
    int32_t dispId;
    THandler call;  // method or property get
    THandler put;
  };
  TDispatchTable& Add(const QString& name, THandler call, THandler put, int32_t dispId);
  const TMember* Find(int32_t dispId) const;

  std::vector<TMember> m_members;
  int32_t m_nextAutoId = 201;
};
