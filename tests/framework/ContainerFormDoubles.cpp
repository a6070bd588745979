#include "tests/framework/ContainerFormDoubles.h"

#include "framework/OVStandardBroadcastChannels_UNT.h"

HRESULT TContainedFormDouble::NotificationFromContainer(const QString& id, OleVariant& params) {
  Heard << id;
  if (FailWith < 0) return FailWith;
  const bool matches = [&] {
    const OleVariant text = params.IsArray() ? params.GetElement(0) : params;
    if (text.VarType() != varOleStr) return false;
    return text.ToString() == Name || (!VerbGUID.isEmpty() && text.ToString() == VerbGUID);
  }();
  if (id == COVFindContainedCode && matches && !params.IsArray()) {
    params = OleVariant(Identity());
  } else if (id == COVFindContainedAllCode && matches && params.IsArray()) {
    params.ArrayRedim(params.ArrayHighBound() + 1);
    params.PutElement(params.ArrayHighBound(), OleVariant(Identity()));
  }
  return S_OK;
}
