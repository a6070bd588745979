/*
 * Reads and writes parameter rows as text and converts that text by the type number stored in the
 * same row. GetParam, GetParamWithDefault and SetParam go through WithParameterRow, which lends
 * the single shared table to the caller's transaction for the length of one call. ServiceInit
 * creates that table and has to run first; the two public conversions work without it.
 */
#include "services/param/OVParamService_CO.h"

#include "data/OVAPI_UNT.h"
#include "foundation/OVDateConversion_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/vcl/DBFields.h"

namespace {

constexpr int32_t TraceWarningType = 3;

// The fields are created with the table as their owner, so the pointers kept in the data module
// are not deleted by it.
TField* AddField(TOVTable& table, TField* field, const QString& name, bool required) {
  field->SetFieldName(name);
  field->SetRequired(required);
  field->SetDataSet(&table);
  return field;
}

TField* AddStringField(TOVTable& table, const QString& name) {
  auto* field = new TOVStringField(&table);
  field->SetSize(1024);
  return AddField(table, field, name, false);
}

OleVariant ParamStringToValue(const QString& text, int32_t type) {
  // Tested before the type, so an empty text gives Null for type 4 as well, not an empty string.
  if (text.isEmpty()) return OleVariant::Null();
  switch (type) {
    case 1:
      return OleVariant::FromDate(UTCStringToDateTime(text));
    case 2: {
      QString local = text;
      // StrToFloat expects the machine's own separator: where that is a comma, the stored "2.5"
      // becomes "2,5" before it is read.
      local.replace(u'.', FormatSettings().DecimalSeparator);
      return OleVariant(StrToFloat(local));
    }
    case 3:
    case 5:
    case 6:
      return OleVariant(StrToInt(text));
    case 4:
      return OleVariant(text);
    default:  // 0, and types the service does not know
      return OleVariant::Null();
  }
}

QString ParamValueToString(const OleVariant& value, int32_t type) {
  // The counterpart of the empty text above: Empty and Null are both written as empty text, which
  // reads back as Null.
  if (value.IsEmpty() || value.IsNull()) return {};
  switch (type) {
    case 1:
      return DateTimeToUTCString(value.ToDate());
    case 2:  // the default settings write "." whatever the machine's are
      return FloatToStrF(value.ToDouble(), ffGeneral, 15, 0, TFormatSettings());
    case 3:
    case 5:
    case 6:
      return QString::number(value.ToInteger());
    case 4:
      return value.ToString();
    default:
      return {};
  }
}

}  // namespace

TOVParamServiceDataModule::TOVParamServiceDataModule() {
  // The class first: setting it clears persistent fields made before.
  ParameterTable.SetName(QStringLiteral("ParameterTable"));
  ParameterTable.SetTableName(QStringLiteral("BOParameter"));
  ParameterTable.SetIndexName(QStringLiteral("primaryPV"));
  ParameterTable.SetUserDefinedFields(false);
  TypeField = AddField(ParameterTable, new TIntegerField(&ParameterTable), QStringLiteral("type"), true);
  NumberField = AddField(ParameterTable, new TIntegerField(&ParameterTable), QStringLiteral("number"), true);
  ValueField = AddStringField(ParameterTable, QStringLiteral("value"));
  DefaultValueField = AddStringField(ParameterTable, QStringLiteral("defaultValue"));
}

TOVParamService::~TOVParamService() = default;

bool TOVParamService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  return SafeCall([&] {
    const bool result = TOVService::ServiceInit(serviceManager, infos);
    // A further ServiceInit replaces the module, after which pointers obtained from DataModule()
    // or its fields are no longer valid.
    m_dataModule = std::make_unique<TOVParamServiceDataModule>();
    return result;
  });
}

template <class Found, class Missing>
void TOVParamService::WithParameterRow(IOVTransaction* transaction, int32_t paramNumber, Found&& found,
                                       Missing&& missing) {
  // Both checks come before the table is touched, so there is nothing to release when they raise.
  if (!m_dataModule) throw Exception(QStringLiteral("Internal error! The parameter service is not initialised."));
  if (!transaction) throw Exception(QStringLiteral("No transaction for parameter %1.").arg(paramNumber));
  TOVTable& table = m_dataModule->ParameterTable;
  const auto release = [&] {
    // The table is closed while it still has the transaction it was opened in; only then is the
    // transaction taken away.
    table.Close();
    table.SetTransaction(nullptr);
  };
  try {
    table.SetTransaction(transaction);
    table.Open();
    // The callbacks run with the table open and, for found, placed on the row, so field values
    // have to be read or written inside them.
    if (table.Locate(QStringLiteral("number"), OleVariant(paramNumber), {}))
      found(table);
    else
      missing();
  } catch (...) {
    try {
      release();
    } catch (...) {
      // The first failure is the one the caller hears of.
    }
    throw;
  }
  // Outside the try block, so a failure to close after successful work reaches the caller and
  // release is not run a second time.
  release();
}

OleVariant TOVParamService::ReadParam(IOVTransaction* transaction, int32_t paramNumber) {
  // Stays Empty when no row is found, which is how callers tell a missing row from a row that
  // gives Null.
  OleVariant value;
  WithParameterRow(
      transaction, paramNumber,
      [&](TOVTable&) {
        // The default column steps in only when the value field is null. With a null value,
        // default "8" and type 3, the result is the integer 8.
        TField* text = m_dataModule->ValueField->IsNull() ? m_dataModule->DefaultValueField : m_dataModule->ValueField;
        value = ParamStringToValue(text->AsString(), m_dataModule->TypeField->AsInteger());
      },
      [] {});
  return value;
}

OleVariant TOVParamService::GetParam(IOVTransaction* transaction, int32_t paramNumber) {
  return SafeCall([&] { return ReadParam(transaction, paramNumber); });
}

void TOVParamService::SetParam(IOVTransaction* transaction, int32_t paramNumber, const OleVariant& value) {
  SafeCall([&] {
    // A nil transaction passes this test and is then refused with an exception by
    // WithParameterRow; a read-only one merely leaves a warning.
    if (transaction && transaction->Get_ReadOnly()) {
      TraceWarning(
          QStringLiteral("Parameter Service: parameter %1 not written, the transaction is read-only").arg(paramNumber));
      return;
    }
    WithParameterRow(
        transaction, paramNumber,
        [&](TOVTable& table) {
          // Converted before Edit, so a value that does not fit the row's type raises while the
          // row is still unedited.
          const QString text = ParamValueToString(value, m_dataModule->TypeField->AsInteger());
          table.Edit();
          m_dataModule->ValueField->SetAsString(text);
          table.Post();
        },
        [&] {
          // A missing parameter is not created: the caller sees a normal return and the trace is
          // the only sign.
          TraceWarning(QStringLiteral("Parameter Service: parameter %1 not written, it has no row").arg(paramNumber));
        });
  });
}

OleVariant TOVParamService::GetParamWithDefault(IOVTransaction* transaction, int32_t paramNumber,
                                                const OleVariant& defaultValue) {
  return SafeCall([&] {
    OleVariant value = ReadParam(transaction, paramNumber);
    // Only Empty and Null are replaced. A stored "0" of type 3 gives 0, not the default, while a
    // row of an unknown type gives Null and so the default.
    return value.IsEmpty() || value.IsNull() ? defaultValue : value;
  });
}

OleVariant TOVParamService::ConvertParamStringToValue(const QString& paramString, int32_t paramType) {
  return SafeCall([&] { return ParamStringToValue(paramString, paramType); });
}

QString TOVParamService::ConvertParamValueToString(const OleVariant& value, int32_t paramType) {
  return SafeCall([&] { return ParamValueToString(value, paramType); });
}

void TOVParamService::TraceWarning(const QString& text) {
  // Failures of the trace service itself are dropped too, so a warning cannot make SetParam fail.
  try {
    if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(GetBrowserForm().get()))
      trace->Trace(TraceWarningType, text);
  } catch (...) {
    // Without a main window or a trace service the warning has nowhere to go.
  }
}
