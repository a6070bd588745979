#include "plugins/reports/OVReportOptionsForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "framework/OVFrameworkServices_TLB.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"

namespace {
constexpr int32_t SItems = 12953;
const TFormResourceRegistration reportOptionsResource(TOVReportOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVReportOptionsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 200, 300);
});
}  // namespace

TOVReportOptionsForm::TOVReportOptionsForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {}

QString TOVReportOptionsForm::Msg(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

QString TOVReportOptionsForm::FmtMsg(int32_t id, const OleVariant& params) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->FmtMsg(id, params) : QString();
}

std::unique_ptr<TOVPickerContext> TOVReportOptionsForm::PickItem(int32_t view) {
  auto context = std::make_unique<TOVPickerContext>();
  context->SelectedView = view;
  context->Context = GetMasterInterface();
  TOVModalPickerForm* picker =
      TOVModalPickerForm::Create(Msg(SItems), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  auto freed = qScopeGuard([picker] { picker->Free(); });
  picker->PickerContext = context.get();
  picker->SetPickerKind(TOVModalPickerForm::ItemKind);
  if (picker->ShowModal() != mrOk) return nullptr;
  return context;
}
