#include "plugins/baseosapplication/OVBaseOSApplicationLaterForms_FRM.h"

namespace {

// It keeps its ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration udfResource(TOVUDFForm::StaticClass(), Inherited);

}  // namespace
