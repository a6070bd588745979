/*
 * Registers a 300 by 120 size; the inherited constructor does the rest.
 */
#include "plugins/demo/OVMemTestMasterDetailAppletForm_FRM.h"

namespace {
const TFormResourceRegistration memTestMasterDetailResource(TOVMemTestMasterDetailAppletForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(300, 120);
});
}  // namespace
