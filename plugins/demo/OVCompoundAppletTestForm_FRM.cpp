/*
 * Hosts another applet inside itself, in the right-hand pane of a percentage splitter. The button
 * on the left asks the browser to run the test verb with this form as the container, and the
 * lookup by class name supplies the panel for the contained form.
 */
#include "plugins/demo/OVCompoundAppletTestForm_FRM.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "plugins/demo/OVDemoPlugIn_CO.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"

namespace {
const TFormResourceRegistration compoundTestResource(TOVCompoundAppletTestForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(520, 300);
});
}  // namespace

TOVCompoundAppletTestForm::TOVCompoundAppletTestForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  Splitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("Splitter"));
  Splitter->SetAlign(alClient);
  Splitter->SetUsePercent(true);
  Splitter->SetPercent(30);
  CreateInnerAppletButton =
      MakeControl<TButton>(this, Splitter->UpperLeft(), QStringLiteral("CreateInnerAppletButton"), 8, 8, 130, 25);
  CreateInnerAppletButton->SetCaption(QStringLiteral("Create Inner Applet"));
  CreateInnerAppletButton->OnClick = [this](TObject*) { CreateInnerAppletButtonClick(); };
  Edit1 = MakeControl<TEdit>(this, Splitter->UpperLeft(), QStringLiteral("Edit1"), 8, 40, 130, 21);
  OVAppletHostPanel = MakeControl<TOVAppletHostPanel>(this, Splitter->LowerRight(), QStringLiteral("OVAppletHostPanel"));
  OVAppletHostPanel->SetAlign(alClient);
  OVAppletHostPanel->SetCaption(QString());
  // Moving the splitter resizes only the panel, so the contained forms have to be told to follow.
  OVAppletHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
}

// The class name is ignored: every contained form gets the same panel.
TWinControl* TOVCompoundAppletTestForm::GetContainedFormWinControlByClassName(const QString&) {
  return OVAppletHostPanel;
}

void TOVCompoundAppletTestForm::CreateInnerAppletButtonClick() {
  // Nothing enables the button again, so each form requests an inner applet at most once, even if
  // no browser was found.
  CreateInnerAppletButton->SetEnabled(false);
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    browser->ExecuteVerb(CompoundAppletTestVerbGUID, QueryTo<IOVContainerForm>(ContainedInterface().get()).get());
}
