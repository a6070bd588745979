#include "tests/framework/ContainerFormDoubles.h"

HRESULT TContainedFormDouble::NotificationFromContainer(const QString& id, OleVariant& params) {
  Heard << id;
  if (FailWith < 0) return FailWith;
  const bool matches = [&] {
    const OleVariant text = params.IsArray() ? params.GetElement(0) : params;
    return text.VarType() == varOleStr && (text.ToString() == Name || (!VerbGUID.isEmpty() && text.ToString() == VerbGUID));
  }();
  if (id == QStringLiteral("{87323AE2-F329-11D2-9BED-00805F4955AC}") && matches && !params.IsArray()) {
    params = OleVariant(Identity());
  } else if (id == QStringLiteral("{4C051591-7735-11D3-9A97-0004AC9682E7}") && matches && params.IsArray()) {
    params.ArrayRedim(params.ArrayHighBound() + 1);
    params.PutElement(params.ArrayHighBound(), OleVariant(Identity()));
  }
  return S_OK;
}
