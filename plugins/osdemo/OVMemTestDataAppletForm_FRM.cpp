/*
 * Sets up a data applet of 400 by 300 that adds one toolbar button once the base construction is
 * done and keeps the returned number in TestButton.
 */
#include "plugins/osdemo/OVMemTestDataAppletForm_FRM.h"

namespace {
const TFormResourceRegistration dataAppletResource(TOVMemTestDataAppletForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVMemTestDataAppletForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 400, 300);
});
}  // namespace

void TOVMemTestDataAppletForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TestButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_DEFAULT_FLOATER_IMAGE")),
                                QStringLiteral("Test button"), 1);
}
