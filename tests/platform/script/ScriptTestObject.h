/*
 * Routes names and calls through one TDispatchTable: the constructor registers the bodies as
 * lambdas, and GetIDsOfNames and Invoke hand over to it. A body reads its arguments from the
 * TDispatchCall and leaves its result there. The property lambdas capture this and work on the
 * public fields, so a test can preset or inspect the state behind them. The object deletes itself
 * when its count falls to zero, so it has to be made with new.
 */
#pragma once
// A small automation object for the interpreter's tests: a property Value,
// an indexed property Item, a method Add(a, b), a method with out parameters
// Split2(text, out left, out right), and a method Fail that raises.

#include <atomic>

#include "platform/com/DispatchTable.h"
#include "platform/com/Exceptions.h"

class TTestDispatch final : public IDispatch {
 public:
  TTestDispatch() {
    // The value put is the last argument, after any index: Value takes Arg(argCount - 1), Item
    // takes its index from Arg(0) and the value from Arg(1).
    m_table
        .Property(QStringLiteral("Value"), [this](TDispatchCall& c) { c.result = value; },
                  [this](TDispatchCall& c) { value = c.Arg(c.argCount - 1); })
        .Property(QStringLiteral("Item"), [this](TDispatchCall& c) { c.result = items[c.Arg(0).ToInteger()]; },
                  [this](TDispatchCall& c) { items[c.Arg(0).ToInteger()] = c.Arg(1); })
        .Method(QStringLiteral("Add"), [](TDispatchCall& c) { c.result = OleVariant(c.Arg(0).ToInteger() + c.Arg(1).ToInteger()); }, 7)
        .Method(QStringLiteral("Split2"), [](TDispatchCall& c) {
          const QString text = c.Arg(0).ToString();
          // Out parameters are returned by assigning to the arguments: "abc" leaves "a" in Arg(1)
          // and "bc" in Arg(2).
          c.Arg(1) = OleVariant(text.left(1));
          c.Arg(2) = OleVariant(text.mid(1));
        })
        .Method(QStringLiteral("Fail"), [](TDispatchCall&) { throw Exception(QStringLiteral("the object failed")); })
        .Property(QStringLiteral("Self"), [this](TDispatchCall& c) { c.result = OleVariant(static_cast<IDispatch*>(this)); });
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IUnknown::IID || iid == IDispatch::IID) {
      *obj = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  int32_t AddRef() override { return ++m_refs; }
  int32_t Release() override {
    // Kept in a local because m_refs is gone once the object has deleted itself.
    const int32_t n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  HRESULT GetIDsOfNames(const TGUID&, const QString* names, int32_t count, int32_t, int32_t* ids) override {
    return m_table.GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override {
    return m_table.Invoke(id, flags, args, count, result);
  }

  OleVariant value;
  // Item indexes this directly, so its index must be 0 to 3.
  OleVariant items[4];

 private:
  // Starts at zero: the creator holds no reference until AddRef is called.
  std::atomic<int32_t> m_refs{0};
  TDispatchTable m_table;
};
