// A form class of module A with its form resource, so that tests see form
// resources found through the module that holds the class (and its language
// module).

#include "platform/vcl/Forms.h"

namespace {

class TModuleAForm : public TForm {
  OV_CLASS(TModuleAForm, TForm)
 public:
  using TForm::TForm;
};

// A descendant without a form resource of its own.
class TModuleABareForm : public TModuleAForm {
  OV_CLASS(TModuleABareForm, TModuleAForm)
 public:
  using TModuleAForm::TModuleAForm;
};

const TFormResourceRegistration registration(TModuleAForm::StaticClass(), [](TComponent& form) {
  form.SetName(QStringLiteral("BuiltInModuleA"));
});

}  // namespace

extern "C" __attribute__((visibility("default"))) const TClass* OVTestModuleAFormClass() {
  return &TModuleAForm::StaticClass();
}

extern "C" __attribute__((visibility("default"))) const TClass* OVTestModuleABareFormClass() {
  return &TModuleABareForm::StaticClass();
}
