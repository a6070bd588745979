/*
 * Builds a small fixed-layout error dialog and, on request, lists the errors held by a transaction
 * that the caller hands over. The caller creates it, sets the text and Transaction, then runs it
 * modally. OK ends it with mrOk, while viewing the errors sets no modal result, so the dialog
 * stays up.
 */
#include "plugins/osapplication/OVScenarioErrorModalForm_FRM.h"

#include <QtWidgets/QPushButton>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int32_t SErrors = 10101;

const TFormResourceRegistration errorResource(TOVScenarioErrorModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(340, 120);
});

}  // namespace

TOVScenarioErrorModalForm::TOVScenarioErrorModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  ErrorLabel = new TLabel(this, this);
  ErrorLabel->SetName(QStringLiteral("ErrorLabel"));
  ErrorLabel->SetCaption(QStringLiteral("An error occurred..."));
  ErrorLabel->SetWordWrap(true);
  ErrorLabel->SetBounds(12, 12, 316, 48);
  const auto button = [this](const char* caption, int left) {
    auto* b = new QPushButton(QLatin1String(caption), this);
    b->setGeometry(left, 80, 96, 26);
    return b;
  };
  OkButton = button("OK", 12);
  ViewErrorsButton = button("View Errors...", 122);
  RetryButton = button("Retry", 232);
  RetryButton->setEnabled(false);
  QObject::connect(OkButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  QObject::connect(ViewErrorsButton, &QPushButton::clicked, this, [this] { ViewErrors(); });
}

void TOVScenarioErrorModalForm::SetErrorText(const QString& text) { ErrorLabel->SetCaption(text); }

void TOVScenarioErrorModalForm::ViewErrors() {
  // Without a transaction there is nothing to list, so the button does nothing.
  if (!Transaction) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  // The caption comes from the international service when there is one, otherwise from the
  // built-in resource messages.
  const QString caption = intl ? intl->GetResMsg(SErrors) : GetResMsg(SErrors);
  ViewTransactionErrors(caption, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get(),
                        VarArrayOf({OleVariant(Transaction)}));
}
