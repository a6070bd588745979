#pragma once
// The interpreter's own automation objects (internal to the library): a base
// answering from a dispatch table, the RegExp object with its matches, Err, and the
// marks the evaluator looks for (type name, default value, For Each items).

#include <QtCore/QString>
#include <atomic>
#include <vector>

#include "platform/com/DispatchTable.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// What TypeName gives for the object.
struct TScriptTypeNamed {
  virtual ~TScriptTypeNamed() = default;
  virtual QString ScriptTypeName() const = 0;
};

// An object whose default member is a value (Match.Value, a class's Default Property Get).
struct TScriptDefaultValue {
  virtual ~TScriptDefaultValue() = default;
  virtual bool ScriptDefaultValue(OleVariant& value) = 0;
};

// An object For Each can walk.
struct TScriptCollection {
  virtual ~TScriptCollection() = default;
  virtual std::vector<OleVariant> ScriptItems() = 0;
};

// IDispatch answered from m_table, counted references.
class TScriptTableObject : public IDispatch, public TScriptTypeNamed {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override { return ++m_refs; }
  int32_t Release() override {
    const int32_t n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  HRESULT GetIDsOfNames(const TGUID&, const QString* names, int32_t count, int32_t, int32_t* ids) override {
    return m_table.GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override;

 protected:
  TDispatchTable m_table;

 private:
  std::atomic<int32_t> m_refs{0};
};

// New RegExp.
ComPtr<IDispatch> NewScriptRegExp();
// New Err; ScriptErrState reads and writes its state.
ComPtr<IDispatch> NewScriptErr();
