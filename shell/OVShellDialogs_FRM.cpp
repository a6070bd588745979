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
// The forms build their controls in their constructors; their resources
// give them their size after the ancestors' have given theirs.
TFormResourceBuilder Sized(int width, int height) {
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}
const TFormResourceRegistration loadingFormResource(TOVLoadingAndWelcomeForm::StaticClass(), Sized(360, 128));
const TFormResourceRegistration profileChooserResource(TOVProfileChooserForm::StaticClass(), Sized(590, 245));
const TFormResourceRegistration listChoiceResource(TOVDocumentChoiceForm::StaticClass(), Sized(300, 245));
const TFormResourceRegistration closeQueryResource(TOVCloseQueryForm::StaticClass(), Sized(300, 115));
const TFormResourceRegistration newViewResource(TOVNewViewForm::StaticClass(), Sized(260, 100));

template <class T>
T* MakeControl(TForm* form, const QString& name, int left, int top, int width, int height) {
  auto* control = new T(form, form);
  control->SetName(name);
  control->SetBounds(left, top, width, height);
  return control;
}

template <class T>
T* MakeCaptioned(TForm* form, const QString& name, const QString& caption, int left, int top, int width, int height) {
  T* control = MakeControl<T>(form, name, left, top, width, height);
  control->SetCaption(caption);
  return control;
}

TButton* MakeButton(TForm* form, const QString& name, const QString& caption, int left, int top) {
  return MakeCaptioned<TButton>(form, name, caption, left, top, 75, 25);
}
}  // namespace

// ---- splash

TOVLoadingAndWelcomeForm::TOVLoadingAndWelcomeForm(const QString& caption, IOVContainerForm*)
    : TOVStyleForm(nullptr) {
  SetName(QStringLiteral("LoadingAndWelcomeForm"));
  SetCaption(caption);
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  WelcomeLabel = MakeControl<TLabel>(this, QStringLiteral("WelcomePanel"), 12, 12, 336, 56);
  WelcomeLabel->setAlignment(Qt::AlignCenter);
  WelcomeLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MsgLabel = MakeControl<TLabel>(this, QStringLiteral("MsgLabel"), 12, 76, 336, 18);
  ProgressBar = MakeControl<TRzProgressBar>(this, QStringLiteral("ProgressBar"), 12, 100, 336, 16);
  ProgressBar->SetShowPercent(false);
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
  ListBox = MakeControl<TListBox>(this, QStringLiteral("ListBox"), 10, 10, 570, 140);
  DontDisplayCheckBox = MakeCaptioned<TCheckBox>(
      this, QStringLiteral("DontDisplayCheckBox"),
      QStringLiteral("Always use this profile. This dialog can be reenabled from the Options dialog, in the View menu."),
      10, 160, 570, 24);
  OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 420, 205);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
  CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 505, 205);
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

// ---- list choice

TOVDocumentChoiceForm::TOVDocumentChoiceForm(const QString& caption, TOVDocumentChoiceFormCallback& callback)
    : TOVStyleForm(nullptr), m_callback(callback) {
  SetName(QStringLiteral("ListChoiceForm"));
  SetCaption(caption);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  ListBox = MakeControl<TListBox>(this, QStringLiteral("ListBox"), 10, 10, 280, 180);
  OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 130, 205);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
  CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 215, 205);
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
}

void TOVDocumentChoiceForm::SetChoices(const QStringList& choices) {
  ListBox->Items().Clear();
  for (const QString& choice : choices) ListBox->Items().Add(choice);
}

void TOVDocumentChoiceForm::FormShow(TObject* sender) {
  TOVStyleForm::FormShow(sender);
  ListBox->setFocus();
  if (m_callback.SelectedIndex >= 0 && m_callback.SelectedIndex < ListBox->Items().Count())
    ListBox->SetItemIndex(m_callback.SelectedIndex);
}

void TOVDocumentChoiceForm::OKButtonClick() {
  m_callback.SelectedIndex = ListBox->ItemIndex();
  SetModalResult(mrOk);
}

// ---- close question

TOVCloseQueryForm::TOVCloseQueryForm(const QString& caption, IOVContainerForm*, bool* dontShowAgain)
    : TOVStyleForm(nullptr), m_dontShowAgain(dontShowAgain) {
  SetName(QStringLiteral("CloseQueryForm"));
  SetCaption(caption);
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  MsgLabel = MakeCaptioned<TLabel>(this, QStringLiteral("MsgLabel"),
                                   QStringLiteral("Do you want to close the application?"), 12, 12, 276, 20);
  DontShowThisAgainCheckBox = MakeCaptioned<TCheckBox>(this, QStringLiteral("DontShowThisAgainCheckBox"),
                                                       QStringLiteral("Do not show this message again."), 12, 40,
                                                       276, 20);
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

// ---- view name

TOVNewViewForm::TOVNewViewForm(const QString& caption, TOVNewViewFormCallBack& callback)
    : TOVStyleForm(nullptr), m_callback(callback) {
  SetName(QStringLiteral("NewViewForm"));
  SetCaption(caption);
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  PromptLabel = MakeCaptioned<TLabel>(this, QStringLiteral("PromptLabel"), QStringLiteral("Enter a new name for the view"),
                                      10, 8, 240, 16);
  ViewNameEdit = MakeControl<TEdit>(this, QStringLiteral("ViewNameEdit"), 10, 28, 240, 21);
  OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 90, 62);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
  CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 175, 62);
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
}

void TOVNewViewForm::FormShow(TObject* sender) {
  TOVStyleForm::FormShow(sender);
  ViewNameEdit->SetText(m_callback.ViewName);
  ViewNameEdit->setFocus();
}

void TOVNewViewForm::OKButtonClick() {
  m_callback.ViewName = ViewNameEdit->Text();
  SetModalResult(mrOk);
}
