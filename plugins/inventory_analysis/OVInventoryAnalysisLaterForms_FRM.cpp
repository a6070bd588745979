/*
 * Gives an applet that is not built yet a working form: a registered resource makes a small
 * captioned window, and the form's constructor fills it with one centred notice.
 */
#include "plugins/inventory_analysis/OVInventoryAnalysisLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

void SayNotBuilt(TOVDataAppletForm& form) {
  auto* notice = new TLabel(&form, &form);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(InventoryAnalysisNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

template <class T>
struct TLaterForm {
  // caption is captured as a bare pointer and read when a form is created, so it must be a string
  // literal.
  explicit TLaterForm(const char* caption)
      : resource(T::StaticClass(), [caption](TComponent& form) {
          static_cast<TForm&>(form).resize(360, 200);
          static_cast<TForm&>(form).SetCaption(QString::fromLatin1(caption));
        }) {}
  const TFormResourceRegistration resource;
  const TOVDataAppletClassRegistration<T> operations;
};

const TLaterForm<TOVSourcingProfileForm> sourcingProfile("Sourcing Profile");

}  // namespace

TOVSourcingProfileForm::TOVSourcingProfileForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  SayNotBuilt(*this);
}
