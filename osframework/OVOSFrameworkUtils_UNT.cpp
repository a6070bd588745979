#include "osframework/OVOSFrameworkUtils_UNT.h"

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/DBFields.h"

int32_t ConvertDBTraceLevel(int32_t level) {
  switch (level) {
    case ovdbtelWarning:
      return 3;
    case ovdbtelError:
      return 2;
    case ovdbtelFatal:
      return 1;
    default:
      return 4;
  }
}

bool IsDurationTableField(TField* field) {
  if (!dynamic_cast<TIntegerField*>(field) || field->FieldKind() != fkData) return false;
  auto* table = dynamic_cast<TOVTable*>(field->DataSet());
  if (!table) return false;
  try {
    const OAFieldDescription* description = table->FindFieldDescription(field->FieldName());
    return IsLibraryFieldDescription(description) && description->type == OA_TYPE_DURATION;
  } catch (...) {
    return false;
  }
}
