#pragma once
// The one way every modal dialog of the system is shown: RunModalDialog. A
// test installs a hook that answers every modal dialog (and reads its caption
// and text) instead of a modal loop, so that no test waits for a user.

#include <QtCore/QString>
#include <functional>

#include "ovorvane20_export.h"
#include "platform/vcl/EnumSet.h"

class QWidget;

struct TModalDialog {
  QString Caption;
  QString Text;
  // The dialog's window when it has one (a hook may fill in or click it).
  QWidget* Window = nullptr;
};

// Answers a dialog with its modal result.
using TModalDialogHook = std::function<int(const TModalDialog& dialog)>;

// Installs hook (an empty one removes it) and gives back the one before.
OVORVANE20_EXPORT TModalDialogHook SetModalDialogHook(TModalDialogHook hook);
// The hook's answer when one is installed, otherwise what showModal gives.
OVORVANE20_EXPORT int RunModalDialog(const TModalDialog& dialog, const std::function<int()>& showModal);

// The platform's plain message box: the text and an OK button, captioned
// with the application's name.
OVORVANE20_EXPORT void ShowMessage(const QString& text);

// The platform's input box: caption, prompt and the text, which it shows
// and edits. True with the edited text when confirmed with OK; a hook gets
// the prompt as the dialog's text and may edit the QInputDialog it is given.
OVORVANE20_EXPORT bool InputQuery(const QString& caption, const QString& prompt, QString& value);

// The platform's texts break lines with carriage returns (CR LF or CR alone);
// Qt's text drawing breaks only at LF.
OVORVANE20_EXPORT QString WithQtLineBreaks(const QString& text);

// The kinds and buttons of message dialogs.
enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TEnumSet<TMsgDlgBtn, 11>;

// Installs a hook for its lifetime, putting the previous one back after.
class TModalDialogHookScope {
 public:
  explicit TModalDialogHookScope(TModalDialogHook hook) : m_previous(SetModalDialogHook(std::move(hook))) {}
  ~TModalDialogHookScope() { SetModalDialogHook(std::move(m_previous)); }
  TModalDialogHookScope(const TModalDialogHookScope&) = delete;
  TModalDialogHookScope& operator=(const TModalDialogHookScope&) = delete;

 private:
  TModalDialogHook m_previous;
};
