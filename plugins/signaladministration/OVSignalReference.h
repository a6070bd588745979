#pragma once
// The signal the Signals applet hands to its creation and edition dialogs:
// a counted holder passed in the verb's infos. A dialog may replace the
// signal it holds; what it holds when the dialog closes is the applet's.

#include <memory>

#include "platform/com/ComObject.h"
#include "platform/com/Variant.h"
#include "plugins/signaladministration/OVSignals.h"

struct IOVSignalReference : IUnknown {
  OV_INTERFACE_ID("{ABDFF221-4251-4C00-A54F-81CC57FD5A7C}")
  virtual std::unique_ptr<TOVSADSignal>& Signal() = 0;

 protected:
  ~IOVSignalReference() = default;
};

class TOVSignalReference : public TImplements<TInterfacedObject, IOVSignalReference> {
  OV_CLASS(TOVSignalReference, TInterfacedObject)
 public:
  explicit TOVSignalReference(std::unique_ptr<TOVSADSignal> signal = {}) : m_signal(std::move(signal)) {}
  std::unique_ptr<TOVSADSignal>& Signal() override { return m_signal; }

 private:
  std::unique_ptr<TOVSADSignal> m_signal;
};

// The holder of a verb's infos; none for any other value.
inline ComPtr<IOVSignalReference> SignalReferenceOf(const OleVariant& infos) {
  if (infos.VarType() != varUnknown && infos.VarType() != varDispatch) return {};
  const ComPtr<IUnknown> unknown = infos.ToUnknown();
  return unknown ? unknown.Query<IOVSignalReference>() : ComPtr<IOVSignalReference>();
}
