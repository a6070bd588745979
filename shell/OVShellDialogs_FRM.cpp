#include "shell/OVShellDialogs_FRM.h"

#include <QtCore/QCoreApplication>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "shell/OVShellConsts_UNT.h"

namespace {
// The forms build their controls in their constructors.
const TFormResourceRegistration loadingFormResource(TOVLoadingAndWelcomeForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration profileChooserResource(TOVProfileChooserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration closeQueryResource(TOVCloseQueryForm::StaticClass(), [](TComponent&) {});

TButton* MakeButton(TForm* form, const QString& name, const QString& caption, int left, int top) {
  auto* button = new TButton(form, form);
  button->SetName(name);
  button->SetCaption(caption);
  button->SetBounds(left, top, 75, 25);
  return button;
}
}  // namespace

// ---- splash

TOVLoadingAndWelcomeForm::TOVLoadingAndWelcomeForm(const QString& caption, IOVContainerForm*)
    : TOVStyleForm(nullptr) {
  SetName(QStringLiteral("LoadingAndWelcomeForm"));
  SetCaption(caption);
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 360, 140);
  WelcomeLabel = new TLabel(this, this);
  WelcomeLabel->SetName(QStringLiteral("WelcomePanel"));
  WelcomeLabel->SetBounds(12, 12, 336, 56);
  WelcomeLabel->setAlignment(Qt::AlignCenter);
  WelcomeLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MsgLabel = new TLabel(this, this);
  MsgLabel->SetName(QStringLiteral("MsgLabel"));
  MsgLabel->SetBounds(12, 76, 336, 18);
  ProgressBar = new TRzProgressBar(this, this);
  ProgressBar->SetName(QStringLiteral("ProgressBar"));
  ProgressBar->SetBounds(12, 100, 336, 16);
}

void TOVLoadingAndWelcomeForm::AfterConstruction() {
  TOVStyleForm::AfterConstruction();
  SetCaption(ApplicationTitle);
  WelcomeLabel->SetCaption(GetWelcomeText());
}

QString TOVLoadingAndWelcomeForm::GetWelcomeText() {
  return FmtMsg(SWelcomeTo, VarArrayOf({OleVariant(ApplicationTitle)}), TOVDurUnit{}, 0);
}

void TOVLoadingAndWelcomeForm::SetMessage(const QString& text) {
  MsgLabel->SetCaption(text);
  MsgLabel->repaint();
}

// ---- profile chooser

TOVProfileChooserForm::TOVProfileChooserForm(TOVProfileChooserFormCallback& callback)
    : TOVStyleForm(nullptr), m_callback(callback) {
  SetName(QStringLiteral("ProfileChooserForm"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 330, 250);
  ListBox = new TListBox(this, this);
  ListBox->SetName(QStringLiteral("ListBox"));
  ListBox->SetBounds(10, 10, 310, 140);
  DontDisplayCheckBox = new TCheckBox(this, this);
  DontDisplayCheckBox->SetName(QStringLiteral("DontDisplayCheckBox"));
  DontDisplayCheckBox->SetCaption(QStringLiteral(
      "Always use this profile. This dialog can be reenabled from the Options dialog, in the View menu."));
  DontDisplayCheckBox->SetBounds(10, 156, 310, 40);
  OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 160, 210);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
  CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 245, 210);
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
}

void TOVProfileChooserForm::SetProfiles(const TStrings& profiles) { ListBox->Items().Assign(profiles); }

void TOVProfileChooserForm::FormShow(TObject* sender) {
  TOVStyleForm::FormShow(sender);
  ListBox->setFocus();
  if (m_callback.InitialIndex >= 0 && m_callback.InitialIndex < ListBox->Items().Count())
    ListBox->SetItemIndex(m_callback.InitialIndex);
}

void TOVProfileChooserForm::OKButtonClick() {
  m_callback.SelectedIndex = ListBox->ItemIndex();
  m_callback.AlwaysUse = DontDisplayCheckBox->Checked();
  SetModalResult(mrOk);
}

// ---- close question

TOVCloseQueryForm::TOVCloseQueryForm(const QString& caption, IOVContainerForm*, bool* dontShowAgain)
    : TOVStyleForm(nullptr), m_dontShowAgain(dontShowAgain) {
  SetName(QStringLiteral("CloseQueryForm"));
  SetCaption(caption);
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 300, 120);
  MsgLabel = new TLabel(this, this);
  MsgLabel->SetName(QStringLiteral("MsgLabel"));
  MsgLabel->SetCaption(QStringLiteral("Do you want to close the application?"));
  MsgLabel->SetBounds(12, 12, 276, 20);
  DontShowThisAgainCheckBox = new TCheckBox(this, this);
  DontShowThisAgainCheckBox->SetName(QStringLiteral("DontShowThisAgainCheckBox"));
  DontShowThisAgainCheckBox->SetCaption(QStringLiteral("Do not show this message again."));
  DontShowThisAgainCheckBox->SetBounds(12, 40, 276, 20);
  if (m_dontShowAgain) DontShowThisAgainCheckBox->SetChecked(*m_dontShowAgain);
  YesButton = MakeButton(this, QStringLiteral("Yes"), QStringLiteral("Yes"), 130, 80);
  YesButton->SetDefault(true);
  YesButton->OnClick = [this](TObject*) { ButtonClick(mrYes); };
  NoButton = MakeButton(this, QStringLiteral("No"), QStringLiteral("No"), 213, 80);
  NoButton->SetCancel(true);
  NoButton->OnClick = [this](TObject*) { ButtonClick(mrNo); };
}

void TOVCloseQueryForm::ButtonClick(int result) {
  if (m_dontShowAgain) *m_dontShowAgain = DontShowThisAgainCheckBox->Checked();
  SetModalResult(result);
}
