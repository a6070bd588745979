/*
 * Runs a dialog that keeps trying to bring a lost server connection back. Showing the form starts
 * a countdown; the timer lowers it one step per tick and calls TryReconnect at zero, and a failed
 * try starts the countdown afresh. The buttons act on the same timer and countdown: one halts
 * them, one goes straight to TryReconnect, one ends the dialog after a confirmation. Server is
 * used only while a try runs, and a form without one just keeps counting.
 */
#include "services/connection/OVReconnectForm_FRM.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QStyle>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "services/connection/OVConnectionService_CO.h"

namespace {
// The size the constructor's layout adds up to: 84 for the top panel, 98 for the details and 40
// for the buttons make 222.
const TFormResourceRegistration reconnectResource(TOVReconnectForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(294, 222);
});
constexpr int32_t CountdownStart = 30;

// Wrapping from the top left lets a longer translated message run on to a second line inside its
// fixed box.
TLabel* MakeLabel(TComponent* owner, QWidget* parent, const QString& name, int left, int top, int width, int height) {
  auto* label = MakeControl<TLabel>(owner, parent, name, left, top, width, height);
  label->SetWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// Empty params select the plain message, anything else the formatting call. Without an
// internationalisation service both fall back to the global functions, so the dialog has texts
// either way.
QString ReconnectText(int32_t id, const OleVariant& params = OleVariant()) {
  ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GBrowserForm.get());
  if (params.IsEmpty()) return intl ? intl->GetResMsg(id) : GetResMsg(id);
  return intl ? intl->FmtMsg(id, params) : FmtMsg(id, params, TOVDurUnit{}, 0);
}
}  // namespace

TOVReconnectForm::TOVReconnectForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("ReconnectForm"));
  SetBorderStyle(bsToolWindow);
  TopPanel = MakeControl<TRzPanel>(this, this, QStringLiteral("TopPanel"), 0, 0, 294, 84);
  TopPanel->SetCaption(QString());
  TopPanel->SetAlign(alTop);
  ReconnectAnimation = MakeLabel(this, TopPanel, QStringLiteral("ReconnectAnimation"), 8, 8, 48, 48);
  ReconnectAnimation->setAlignment(Qt::AlignCenter);
  ReconnectGeneralMessage = MakeLabel(this, TopPanel, QStringLiteral("ReconnectGeneralMessage"), 64, 8, 222, 20);
  ReconnectCountdownMessage = MakeLabel(this, TopPanel, QStringLiteral("ReconnectCountdownMessage"), 64, 30, 222, 32);
  DetailsLabel = MakeLabel(this, TopPanel, QStringLiteral("DetailsLabel"), 8, 66, 100, 16);
  DetailsLabel->SetCaption(QStringLiteral("Details:"));

  ButtonPanel = MakeControl<TRzPanel>(this, this, QStringLiteral("ButtonPanel"), 0, 182, 294, 40);
  ButtonPanel->SetCaption(QString());
  ButtonPanel->SetAlign(alBottom);
  WaitButton = MakeControl<TButton>(this, ButtonPanel, QStringLiteral("WaitButton"), 44, 8, 75, 25);
  WaitButton->SetCaption(QStringLiteral("Wait"));
  WaitButton->OnClick = [this](TObject*) { WaitButtonClick(); };
  ConnectButton = MakeControl<TButton>(this, ButtonPanel, QStringLiteral("ConnectButton"), 127, 8, 75, 25);
  ConnectButton->SetCaption(QStringLiteral("Connect"));
  ConnectButton->OnClick = [this](TObject*) { ConnectButtonClick(); };
  CancelButton = MakeControl<TButton>(this, ButtonPanel, QStringLiteral("CancelButton"), 210, 8, 75, 25);
  CancelButton->SetCaption(QStringLiteral("Cancel"));
  // As the default button, Cancel takes the Enter key; its confirmation keeps a stray key press
  // from ending the dialog.
  CancelButton->SetDefault(true);
  CancelButton->OnClick = [this](TObject*) { CancelButtonClick(); };

  DetailsRichEdit = MakeControl<TRichEdit>(this, this, QStringLiteral("DetailsRichEdit"), 0, 84, 294, 98);
  DetailsRichEdit->SetAlign(alClient);
  DetailsRichEdit->setReadOnly(true);
  DetailsRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The read-only details get the tool tip background, which sets them apart from an input field.
  QPalette palette = DetailsRichEdit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  DetailsRichEdit->setPalette(palette);

  ReconnectTimer = new TTimer(this);
  ReconnectTimer->SetName(QStringLiteral("ReconnectTimer"));
  // Stays off until AfterFormIsVisible, so no tick arrives before the form is shown.
  ReconnectTimer->SetEnabled(false);
  ReconnectTimer->SetOnTimer([this](TObject*) { ReconnectTimerTimer(); });
}

void TOVReconnectForm::SetDetails(const QString& text) {
  DetailsRichEdit->document()->setIndentWidth(6);
  DetailsRichEdit->SetBulletText(text);
}

void TOVReconnectForm::AfterFormIsVisible() {
  TOVModalForm::AfterFormIsVisible();
  // The searched computer of the system's animation, as the style's still picture.
  ReconnectAnimation->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  ReconnectGeneralMessage->SetCaption(ReconnectText(SLostConnection));
  SetCountdown(CountdownStart);
  ReconnectTimer->SetEnabled(true);
}

void TOVReconnectForm::SetCountdown(int32_t seconds) {
  // Skips rewriting an unchanged caption. Countdown starts at 0, so the first call with 30 does
  // write it.
  if (seconds == Countdown) return;
  Countdown = seconds;
  ReconnectCountdownMessage->SetCaption(ReconnectText(SReconnectIn, VarArrayOf({OleVariant(seconds)})));
}

void TOVReconnectForm::ReconnectTimerTimer() {
  // The timer is off while the tick is handled, so a slow connection attempt cannot be overtaken
  // by further ticks. From 30 it takes 30 ticks: the last one turns 1 into 0 and tries to connect.
  ReconnectTimer->SetEnabled(false);
  SetCountdown(Countdown - 1);
  if (Countdown != 0)
    ReconnectTimer->SetEnabled(true);
  else
    TryReconnect();
}

void TOVReconnectForm::TryReconnect() {
  ReconnectTimer->SetEnabled(false);
  if (Server) {
    // The proxy is marked available before Connect and marked unavailable again if it is still not
    // connected afterwards.
    Server->Set_Available(true);
    Server->Connect();
    if (Server->Get_Connected()) {
      SetModalResult(mrNone);
      return;
    }
    Server->Set_Available(false);
  }
  // Reached after a failed try and when there is no Server; a countdown halted by Wait therefore
  // runs again from 30 after an unsuccessful Connect.
  SetCountdown(CountdownStart);
  ReconnectTimer->SetEnabled(true);
}

// Countdown keeps its value, say 17, and the caption stays with it.
void TOVReconnectForm::WaitButtonClick() { ReconnectTimer->SetEnabled(false); }

void TOVReconnectForm::CancelButtonClick() {
  if (LocMessageDlg(ReconnectText(SCancelReconnection), mtWarning, {mbYes, mbNo}, 0) == mrYes)
    SetModalResult(mrCancel);
}
