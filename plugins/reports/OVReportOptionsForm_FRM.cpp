#include "plugins/reports/OVReportOptionsForm_FRM.h"

#include "framework/OVFrameworkServices_TLB.h"

namespace {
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
