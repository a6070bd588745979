#include "shell/OVQuorvinBrowserForm_FRM.h"

#include "shell/OVShellDialogs_FRM.h"

namespace {
const TFormResourceRegistration baseOSBrowserResource(TOVBaseOSBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration commonBrowserResource(TOVCommonBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration quorvinBrowserResource(TOVQuorvinBrowserForm::StaticClass(), [](TComponent&) {});
}  // namespace

TOVContainedFormClass TOVQuorvinBrowserForm::GetAboutFormClass() {
  return TOVContainedFormClass::Of<TOVQuorvinAboutForm>();
}
