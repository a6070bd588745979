/*
 * Takes the process's format settings and the first day of the week from numbered parameters of
 * the connection's plan. The virtual getters supply the numbers, and -1 leaves a setting as it is.
 * Each read or batch of reads uses one short-lived TOVPlanParameters, and without one the
 * inherited behaviour stands. The document class getters decide which document form a window
 * opens.
 */
#include "shell/OVQuorvinBrowserForm_FRM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "services/param/OVParamService_TLB.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "shell/OVShellDialogs_FRM.h"

namespace {
const TFormResourceRegistration baseOSBrowserResource(TOVBaseOSBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration commonBrowserResource(TOVCommonBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration quorvinBrowserResource(TOVQuorvinBrowserForm::StaticClass(), [](TComponent& instance) {
  static_cast<TOVQuorvinBrowserForm&>(instance).MFavorites->SetHint(QStringLiteral("Create/manage Favorites."));
});

constexpr int32_t SInvalidThousandSeparator = 10201;
constexpr int32_t SInvalidDecimalSeparator = 10202;
}  // namespace

// ---- TOVBaseOSBrowserForm

std::unique_ptr<TOVPlanParameters> TOVBaseOSBrowserForm::ConnectionParameters() {
  ComPtr<IOVConnectionService> connection = ConnectionService();
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  // The service is tested here because the TOVPlanParameters constructor throws without it;
  // callers get null and carry on.
  if (!session || !QueryTo<IOVParamService>(GetFormControlerInterface())) return {};
  return std::make_unique<TOVPlanParameters>(GetFormControlerInterface(), session.get(), true);
}

// The inherited day serves twice: as the result when there is no parameter or connection, and as
// the default handed to the service.
int32_t TOVBaseOSBrowserForm::GetStartOfWeek() {
  const int32_t inherited = TOVOSBrowserForm::GetStartOfWeek();
  const int32_t param = GetStartOfWeekParam();
  const std::unique_ptr<TOVPlanParameters> parameters = param == -1 ? nullptr : ConnectionParameters();
  return parameters ? parameters->GetWithDefault(param, OleVariant(inherited)).ToInteger() : inherited;
}

void TOVBaseOSBrowserForm::WriteStartOfWeek() {
  TOVOSBrowserForm::WriteStartOfWeek();
  const std::unique_ptr<TOVPlanParameters> connection = ConnectionParameters();
  if (!connection) return;
  TOVPlanParameters& parameters = *connection;
  // Edits a copy that is stored in one go at the end, so a read that throws halfway leaves the
  // process's settings unchanged.
  TFormatSettings settings = FormatSettings();
  // Exactly one character is accepted: "," is taken, while an empty text or ", " keeps the current
  // separator and shows a message.
  auto separator = [&](int32_t param, QChar& value, int32_t invalid) {
    if (param == -1) return;
    const QString text = VarToStr(parameters.Get(param));
    if (text.size() == 1)
      value = text[0];
    else
      LocMessageDlg(ShellMsg(invalid), mtInformation, {mbOK}, 0);
  };
  // The unary plus in decltype yields a plain value type for the cast, where value itself is a
  // reference; a one-byte field, for example, is cast through int.
  auto number = [&](int32_t param, auto& value, int32_t defaultValue) {
    if (param != -1) value = decltype(+value)(parameters.GetWithDefault(param, OleVariant(defaultValue)).ToInteger());
  };
  if (const int32_t param = GetCurrencyStringParam(); param != -1)
    settings.CurrencyString = VarToStr(parameters.Get(param));
  number(GetCurrencyFormatParam(), settings.CurrencyFormat, 0);
  number(GetNegCurrFormatParam(), settings.NegCurrFormat, 0);
  separator(GetThousandSeparatorParam(), settings.ThousandSeparator, SInvalidThousandSeparator);
  separator(GetDecimalSeparatorParam(), settings.DecimalSeparator, SInvalidDecimalSeparator);
  number(GetCurrencyDecimalsParam(), settings.CurrencyDecimals, 2);
  SetFormatSettings(settings);
}

TOVDocumentFormClass TOVBaseOSBrowserForm::GetDocumentFormClass() {
  return &CreateDocumentForm<TOVBaseOSDocumentForm>;
}

// ---- TOVQuorvinBrowserForm

TOVContainedFormClass TOVQuorvinBrowserForm::GetAboutFormClass() {
  return TOVContainedFormClass::Of<TOVQuorvinAboutForm>();
}

// Documents of this window therefore go through OpenPlan, which insists on a last on-hand update
// date before the form is built.
TOVDocumentFormClass TOVQuorvinBrowserForm::GetDocumentFormClass() {
  return &CreateDocumentForm<TOVQuorvinDocumentForm>;
}
