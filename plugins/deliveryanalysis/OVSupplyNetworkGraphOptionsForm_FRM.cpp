/*
 * Builds an options page with two check boxes and carries their values between the dialog and an
 * option set. UpdateFormFromCallback fills the boxes from the set and UpdateCallbackFromForm
 * writes them back; both reach the set through Options(), which gives null when the callback is of
 * another kind. A click on either box only marks the form dirty, so the set keeps its old values
 * until UpdateCallbackFromForm runs.
 */
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphOptionsForm_FRM.h"

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

const TFormResourceRegistration supplyNetworkOptionsResource(TOVSupplyNetworkGraphOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(376, 291); });

}  // namespace

void TOVSupplyNetworkOptionsFormCallback::Assign(const TPersistent* source) {
  TOVOptionsFormCallback::Assign(source);
  // A source that is null or of another kind fails the cast and leaves both options as they were;
  // the base class has already had its turn with it.
  if (const auto* other = dynamic_cast<const TOVSupplyNetworkOptionsFormCallback*>(source)) {
    ShowLatestPOOnly = other->ShowLatestPOOnly;
    FollowNewLinks = other->FollowNewLinks;
  }
}

TOVSupplyNetworkGraphOptionsForm::TOVSupplyNetworkGraphOptionsForm(const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  GraphTabSheet = new TTabSheet(this);
  GraphTabSheet->SetName(QStringLiteral("GraphTabSheet"));
  GraphTabSheet->SetCaption(QStringLiteral("Graph"));
  GraphTabSheet->SetPageControl(PageControl);
  // Wide enough for the preference pages beside it: the dialog takes the size of the page it opens on.
  GraphBevel = MakeControl<TPanel>(this, GraphTabSheet, QStringLiteral("GraphBevel"), 8, 8, 370, 178);
  GraphBevel->SetCaption(QString());
  GraphBevel->SetBevelOuter(bvLowered);
  auto check = [this](const char* name, const char* caption, int top) {
    auto* box = MakeControl<TCheckBox>(this, GraphBevel, QString::fromLatin1(name), 12, top, 190, 17);
    box->SetCaption(QString::fromLatin1(caption));
    // Both boxes share this handler, so an option added through the helper takes part in dirty
    // tracking without further wiring.
    box->OnClick = [this](TObject* sender) { ValueChange(sender); };
    return box;
  };
  ShowLatestPOOnlyCheckBox = check("ShowLatestPOOnlyCheckBox", "Show Latest PO Only", 12);
  FollowNewLinksCheckBox = check("FollowNewLinksCheckBox", "Follow New Links", 36);
  PageControl->SetActivePage(GraphTabSheet);
}

void TOVSupplyNetworkGraphOptionsForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  TOVSupplyNetworkOptionsFormCallback* options = Options();
  if (!options) return;
  ShowLatestPOOnlyCheckBox->SetChecked(options->ShowLatestPOOnly);
  FollowNewLinksCheckBox->SetChecked(options->FollowNewLinks);
}

void TOVSupplyNetworkGraphOptionsForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  TOVSupplyNetworkOptionsFormCallback* options = Options();
  // Without a matching option set the box values are stored nowhere; only the base class's part
  // has run.
  if (!options) return;
  options->ShowLatestPOOnly = ShowLatestPOOnlyCheckBox->Checked();
  options->FollowNewLinks = FollowNewLinksCheckBox->Checked();
}

void TOVSupplyNetworkGraphOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  // The three preference pages follow whatever the base class put in the list.
  list << OrderPreferencesVerbGUID << ConstraintPreferencesVerbGUID << LatenessPreferencesVerbGUID;
}

void TOVSupplyNetworkGraphOptionsForm::ValueChange(TObject*) { SetDirty(true); }
