/*
 * Registers a 420 by 360 size for the dialog and appends the colour page's GUID to the pages the
 * base class lists.
 */
#include "plugins/processmodeling/OVProcessModelingLaterForms_FRM.h"

#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

const TFormResourceRegistration optionsResource(TOVSourcingProcessOptionsForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(420, 360);
});

}  // namespace

void TOVSourcingProcessOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << ColorOptionsPageVerbGUID;
}
