#include "osframework/OVOSFrameworkUtils_UNT.h"

#include "data/OVDataSet_CMP.h"
#include "osframework/OVErrorDialog_FRM.h"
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

// ---- The transaction error dialog

void ViewTransactionErrors(const QString& caption, IOVContainerForm* container, const OleVariant& transactions) {
  auto* dialog =
      TOVForm::Create<TOVErrorDialog>(TOVContainedFormArgs{caption, ComPtr<IOVContainerForm>(container), {}, 0, {}});
  try {
    for (int32_t i = transactions.ArrayLowBound(1); i <= transactions.ArrayHighBound(1); ++i) {
      const ComPtr<IOVReadWriteTransaction> transaction =
          transactions.GetElement(i).ToUnknown().Query<IOVReadWriteTransaction>();
      if (!transaction) throw EInvalidCast(QStringLiteral("Interface not supported"));
      dialog->AddTransaction(transaction.get());
    }
  } catch (...) {
    dialog->Free();
    throw;
  }
  ShowModalAndFree(dialog);
}
