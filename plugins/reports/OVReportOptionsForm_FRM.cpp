#include "plugins/reports/OVReportOptionsForm_FRM.h"

namespace {
const TFormResourceRegistration reportOptionsResource(TOVReportOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVReportOptionsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 200, 300);
});
}  // namespace

TOVReportOptionsForm::TOVReportOptionsForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {}
