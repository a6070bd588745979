#pragma once
// The reconnect dialog: counts down from 30 seconds and tries to reconnect
// the server proxy; Wait stops the countdown, Connect tries at once, Cancel
// (confirmed) gives up.

#include "data/OVDataSet_TLB.h"
#include "framework/OVModalForm_FRM.h"

class TButton;
class TLabel;
class TRichEdit;
class TRzPanel;
class TTimer;

class TOVReconnectForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVReconnectForm, TOVModalForm)
 public:
  explicit TOVReconnectForm(const TOVContainedFormArgs& args);

  // The rich edit holds text, without trailing breaks and blanks, as one bullet.
  void SetDetails(const QString& text);
  void SetCountdown(int32_t seconds);
  void ReconnectTimerTimer();
  // Connected: closes with 0; otherwise a new countdown.
  void TryReconnect();
  void WaitButtonClick();
  void ConnectButtonClick() { TryReconnect(); }
  void CancelButtonClick();
  void AfterFormIsVisible() override;

  TRzPanel* TopPanel;
  TLabel* ReconnectAnimation;
  TLabel* ReconnectGeneralMessage;
  TLabel* ReconnectCountdownMessage;
  TLabel* DetailsLabel;
  TRichEdit* DetailsRichEdit;
  TRzPanel* ButtonPanel;
  TButton* WaitButton;
  TButton* ConnectButton;
  TButton* CancelButton;
  TTimer* ReconnectTimer;

  ComPtr<IOVServer> Server;
  int32_t Countdown = 0;
};
