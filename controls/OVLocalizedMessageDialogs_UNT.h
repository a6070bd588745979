#pragma once
// The system's message box. The window caption and every button caption are
// string resources of this library, loaded each time a dialog is built, so
// they follow the installed language. The dialog is built at run time: an
// optional system icon, the word-wrapped message and a centred row of buttons,
// sized from the system's message font. Every dialog is shown through
// RunModalDialog.

#include <memory>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

class OVORVANE20_EXPORT TMessageForm : public TForm {
  OV_CLASS(TMessageForm, TForm)
 public:
  // Hidden, in the system's message font.
  explicit TMessageForm(TComponent* owner);
  ~TMessageForm() override;

  int HelpContext() const { return m_helpContext; }
  void SetHelpContext(int helpContext) { m_helpContext = helpContext; }
  // The message, for the modal-dialog hook.
  QString DialogText() const override;

  // The Help button's click: the application's help at the form's context.
  void HelpButtonClick(TObject* sender);

 private:
  int m_helpContext = 0;
};

// The standard call: the caption of the type; returns the modal result.
OVORVANE20_EXPORT int LocMessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons,
                                    int helpContext);
// As LocMessageDlg; a non-empty title replaces the type's caption.
OVORVANE20_EXPORT int LocMsgWithTitleDlg(const QString& title, const QString& message, TMsgDlgType type,
                                         TMsgDlgButtons buttons, int helpContext);
// A custom dialog with an OK button.
OVORVANE20_EXPORT int LocShowMessage(const QString& message);
// The message-box style calls: flags are the platform's MB_ values (icon,
// buttons, MB_HELP); a non-empty caption replaces the type's. The window is
// not used.
OVORVANE20_EXPORT void LocMessageBox(HWND window, const QString& text, const QString& caption, int flags);
// The modal result when it is 1 to 7 (IDOK to IDNO), else 0.
OVORVANE20_EXPORT int LocApplicationMessageBox(const QString& text, const QString& caption, int flags);

// The dialog, built and not yet shown.
OVORVANE20_EXPORT std::unique_ptr<TMessageForm> CreateLocalizedMessageForm(const QString& message, TMsgDlgType type,
                                                                           TMsgDlgButtons buttons);
