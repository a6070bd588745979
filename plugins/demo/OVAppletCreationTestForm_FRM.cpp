/*
 * Creates a further applet next to this one, or in a new view, through the same verb that this
 * form was made with. The five position buttons share one handler, which turns the sender's
 * component name into a position number for the browser and then drills down into the applet it
 * gets back. The remaining buttons pass the text of their edits to the compound name and caption.
 */
#include "plugins/demo/OVAppletCreationTestForm_FRM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Starting size for a layout at fixed pixel positions: the rightmost control ends at 264 + 80 =
// 344 and the lowest at 144 + 25 - 2 = 167, both inside 360 by 200.
const TFormResourceRegistration creationTestResource(TOVAppletCreationTestForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(360, 200);
});

TButton* MakeCreationButton(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width = 75) {
  auto* button = MakeControl<TButton>(owner, parent, name, left, top, width, 25);
  button->SetCaption(caption);
  return button;
}

}  // namespace

TOVAppletCreationTestForm::TOVAppletCreationTestForm(const TOVContainedFormArgs& args)
    : TOVMasterDetailAppletForm(args) {
  UpButton = MakeCreationButton(this, this, QStringLiteral("UpButton"), QStringLiteral("Up"), 96, 8);
  LeftButton = MakeCreationButton(this, this, QStringLiteral("LeftButton"), QStringLiteral("Left"), 16, 40);
  RightButton = MakeCreationButton(this, this, QStringLiteral("RightButton"), QStringLiteral("Right"), 176, 40);
  DownButton = MakeCreationButton(this, this, QStringLiteral("DownButton"), QStringLiteral("Down"), 96, 72);
  NewViewButton = MakeCreationButton(this, this, QStringLiteral("NewViewButton"), QStringLiteral("New View"), 96, 40);
  for (TButton* button : {UpButton, DownButton, LeftButton, RightButton, NewViewButton})
    button->OnClick = [this](TObject* sender) { PositionButtonClick(sender); };
  auto* percentageLabel = MakeControl<TLabel>(this, this, QStringLiteral("PercentageLabel"), 264, 12, 80, 13);
  percentageLabel->SetCaption(QStringLiteral("Percentage"));
  PercentageEdit = MakeControl<TEdit>(this, this, QStringLiteral("PercentageEdit"), 264, 28, 60, 21);

  NameEdit = MakeControl<TEdit>(this, this, QStringLiteral("NameEdit"), 16, 112, 160, 21);
  ChangeNameButton = MakeCreationButton(this, this, QStringLiteral("ChangeNameButton"), QStringLiteral("Change Name"), 184, 110, 100);
  ChangeNameButton->OnClick = [this](TObject*) { ChangeNameButtonClick(); };
  AddToNameEdit = MakeControl<TEdit>(this, this, QStringLiteral("AddToNameEdit"), 16, 144, 160, 21);
  AddToNameButton = MakeCreationButton(this, this, QStringLiteral("AddToNameButton"), QStringLiteral("Add To Name"), 184, 142, 100);
  AddToNameButton->OnClick = [this](TObject*) { AddToNameButtonClick(); };
}

// Depends on the component names given in the constructor, not on the captions, so renaming a
// button there changes its position. A null sender has an empty name and ends up at 5, like any
// other unknown name.
int32_t TOVAppletCreationTestForm::PositionOf(const TComponent* sender) {
  const QString name = sender ? sender->Name() : QString();
  if (name == u"UpButton") return 1;
  if (name == u"DownButton") return 2;
  if (name == u"LeftButton") return 3;
  if (name == u"RightButton") return 4;
  return 5;
}

void TOVAppletCreationTestForm::PositionButtonClick(TObject* sender) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  const QString verb = GetVerbGUID();
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  // The document form is passed along because availability is asked for this document. Stopping
  // here leaves the split percentage untouched.
  if (!browser->IsVerbAvailable(verb, document.get())) {
    LocMessageDlg(QStringLiteral("Verb is unavailable!"), mtInformation, {mbOK}, 0);
    return;
  }
  // Must precede the creation, since it applies to the next split. An empty edit leaves the
  // browser's own setting; text that is not a whole number raises a conversion error, and nothing
  // is created.
  if (!PercentageEdit->Text().isEmpty()) browser->SetNextSplitPercentage(StrToInt(PercentageEdit->Text()));
  const OleVariant created =
      browser->ExecutePlugInVerbIntoView(verb, ContainedInterface().get(), PositionOf(dynamic_cast<TComponent*>(sender)));
  // A refused creation has told the user already.
  if (ComPtr<IUnknown> applet = created.ToUnknown()) DrillDown(applet.get(), 0, QStringLiteral("Test2"));
}

void TOVAppletCreationTestForm::ChangeNameButtonClick() { SetCompoundAppletName(NameEdit->Text()); }

void TOVAppletCreationTestForm::AddToNameButtonClick() { AddToCompoundAppletCaption(AddToNameEdit->Text()); }
