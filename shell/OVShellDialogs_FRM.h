#pragma once
// The shell's small windows: the splash, the profile chooser, the close
// question and the view-name dialog, each in its least form.

#include "framework/OVFramework_TLB.h"
#include "framework/OVStyleForm_FRM.h"
#include "ovshell_export.h"

class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TListBox;
class TRzProgressBar;
class TStrings;

// Shown while the program starts: the welcome text, one message line and a
// progress bar advanced by one part per step.
class OVSHELL_EXPORT TOVLoadingAndWelcomeForm : public TOVStyleForm {
  Q_OBJECT
  OV_CLASS(TOVLoadingAndWelcomeForm, TOVStyleForm)
 public:
  TOVLoadingAndWelcomeForm(const QString& caption, IOVContainerForm* container);

  virtual QString GetWelcomeText();
  // Shows text at once.
  void SetMessage(const QString& text);

  TLabel* WelcomeLabel;
  TLabel* MsgLabel;
  TRzProgressBar* ProgressBar;

 protected:
  void AfterConstruction() override;
};

struct TOVProfileChooserFormCallback {
  int32_t InitialIndex = 0;
  int32_t SelectedIndex = -1;
  bool AlwaysUse = false;
};

class OVSHELL_EXPORT TOVProfileChooserForm : public TOVStyleForm {
  Q_OBJECT
  OV_CLASS(TOVProfileChooserForm, TOVStyleForm)
 public:
  explicit TOVProfileChooserForm(TOVProfileChooserFormCallback& callback);

  void SetProfiles(const TStrings& profiles);
  // OK stores the selection (-1: none) and the box into the callback.
  void OKButtonClick();

  TListBox* ListBox;
  TCheckBox* DontDisplayCheckBox;
  TButton* OKButton;
  TButton* CancelButton;

  void FormShow(TObject* sender) override;

 private:
  TOVProfileChooserFormCallback& m_callback;
};

struct TOVDocumentChoiceFormCallback {
  int32_t SelectedIndex = -1;  // in: preselected; out: chosen (-1: none)
};

// A modal choice of one entry of a list.
class OVSHELL_EXPORT TOVDocumentChoiceForm : public TOVStyleForm {
  Q_OBJECT
  OV_CLASS(TOVDocumentChoiceForm, TOVStyleForm)
 public:
  TOVDocumentChoiceForm(const QString& caption, TOVDocumentChoiceFormCallback& callback);

  void SetChoices(const QStringList& choices);
  // OK stores the selection (-1: none) into the callback.
  void OKButtonClick();

  TListBox* ListBox;
  TButton* OKButton;
  TButton* CancelButton;

  void FormShow(TObject* sender) override;

 private:
  TOVDocumentChoiceFormCallback& m_callback;
};

// "Do you want to close the application?" with Yes and No; either button
// stores the box into DontShowAgain when one is given.
class OVSHELL_EXPORT TOVCloseQueryForm : public TOVStyleForm {
  Q_OBJECT
  OV_CLASS(TOVCloseQueryForm, TOVStyleForm)
 public:
  TOVCloseQueryForm(const QString& caption, IOVContainerForm* container, bool* dontShowAgain);

  void ButtonClick(int result);

  TLabel* MsgLabel;
  TCheckBox* DontShowThisAgainCheckBox;
  TButton* YesButton;
  TButton* NoButton;

 private:
  bool* m_dontShowAgain;
};

struct TOVNewViewFormCallBack {
  QString ViewName;  // in: the current name; out: the name entered
};

// Asks for a view's name: the edit starts with the callback's name, OK
// stores the edit into it.
class OVSHELL_EXPORT TOVNewViewForm : public TOVStyleForm {
  Q_OBJECT
  OV_CLASS(TOVNewViewForm, TOVStyleForm)
 public:
  TOVNewViewForm(const QString& caption, TOVNewViewFormCallBack& callback);

  void OKButtonClick();

  TLabel* PromptLabel;
  TEdit* ViewNameEdit;
  TButton* OKButton;
  TButton* CancelButton;

  void FormShow(TObject* sender) override;

 private:
  TOVNewViewFormCallBack& m_callback;
};
