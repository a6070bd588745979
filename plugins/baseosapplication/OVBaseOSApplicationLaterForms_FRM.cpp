#include "plugins/baseosapplication/OVBaseOSApplicationLaterForms_FRM.h"

namespace {

// Each keeps its ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration udfResource(TOVUDFForm::StaticClass(), Inherited);
const TFormResourceRegistration usersAndAppletsResource(TOVUsersAndAppletsSecurityForm::StaticClass(), Inherited);

}  // namespace
