#include "framework/OVCommonToolForm_FRM.h"

namespace {

// The form file holds no component; its design size.
const TFormResourceRegistration commonToolFormResource(TOVCommonToolForm::StaticClass(), [](TComponent& instance) {
  static_cast<TOVCommonToolForm&>(instance).resize(295, 188);
});

}  // namespace

TOVCommonToolForm::TOVCommonToolForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
  FormType = FormTypeCommonTool;
}

void TOVCommonToolForm::CreateInnerObjects() { new TOVCommonToolFormInnerObject(FormControler()); }
