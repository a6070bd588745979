/*
 * Sends trace messages of a chosen kind, singly or in bulk, holds the applet busy for a timed
 * period, and shows the keys pressed in the form. Two one-shot timers drive the busy test: the
 * delay timer clicks the busy button, which starts the timer that ends the busy state. Key presses
 * arrive through an application-wide event filter, which passes them to OnKeyDown and on to
 * FormKeyDown.
 */
#include "plugins/demo/OVTraceTestForm_FRM.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVRadioGroup_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration traceTestResource(TOVTraceTestForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(360, 330);
});

constexpr int Margin = 8;

TButton* MakeTraceButton(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int top) {
  auto* button = MakeControl<TButton>(owner, parent, name, Margin, top, 200, 25);
  button->SetCaption(caption);
  return button;
}

// The timer is returned switched off, so nothing fires until a button handler enables it.
TTimer* MakeTimer(TComponent* owner, const QString& name, uint32_t interval) {
  auto* timer = new TTimer(owner);
  timer->SetName(name);
  timer->SetEnabled(false);
  timer->SetInterval(interval);
  return timer;
}

}  // namespace

TOVTraceTestForm::TOVTraceTestForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  auto* messageLabel = MakeControl<TLabel>(this, this, QStringLiteral("TraceMessageLabel"), Margin, 8, 120, 13);
  messageLabel->SetCaption(QStringLiteral("Trace Message"));
  Edit1 = MakeControl<TEdit>(this, this, QStringLiteral("Edit1"), Margin, 24, 340, 21);
  TraceKindRadioGroup = new TOVRadioGroup(this, this);
  TraceKindRadioGroup->SetName(QStringLiteral("TraceKindRadioGroup"));
  TraceKindRadioGroup->SetCaption(QStringLiteral("Trace Kind"));
  TraceKindRadioGroup->SetBounds(Margin, 52, 240, 80);
  TraceKindRadioGroup->SetColumns(2);
  for (const char* kind : {"ovtkFatal", "ovtkError", "ovtkWarning", "ovtkLog", "ovtkLogAlways"})
    TraceKindRadioGroup->Items().Add(QString::fromLatin1(kind));
  // Index 3 is ovtkLog, which TraceButtonClick sends as 4.
  TraceKindRadioGroup->SetItemIndex(3);
  TraceButton = MakeTraceButton(this, this, QStringLiteral("TraceButton"), QStringLiteral("Trace"), 140);
  TraceButton->SetDefault(true);
  LoadTestButton = MakeTraceButton(this, this, QStringLiteral("LoadTestButton"),
                              QStringLiteral("Load Test (1000 trace outputs)"), 172);
  BuzyButton = MakeTraceButton(this, this, QStringLiteral("BuzyButton"), QStringLiteral("Buzy"), 204);
  BuzyButton->SetWidth(96);
  DelayBusyButton = MakeControl<TButton>(this, this, QStringLiteral("DelayBusyButton"), Margin + 104, 204, 96, 25);
  DelayBusyButton->SetCaption(QStringLiteral("Delay Busy"));
  auto* keyLabel = MakeControl<TLabel>(this, this, QStringLiteral("KeyDownLabel"), Margin, 244, 100, 13);
  keyLabel->SetCaption(QStringLiteral("Key Down Test:"));
  Edit2 = MakeControl<TEdit>(this, this, QStringLiteral("Edit2"), Margin + 104, 240, 200, 21);

  BuzyTimer = MakeTimer(this, QStringLiteral("BuzyTimer"), 5000);
  // The two intervals add up: a click on Delay Busy at 0 s makes the form busy at 2 s and frees it
  // at 7 s.
  DelayBusyTimer = MakeTimer(this, QStringLiteral("DelayBusyTimer"), 2000);
  BuzyTimer->SetOnTimer([this](TObject*) { BuzyTimerTimer(); });
  DelayBusyTimer->SetOnTimer([this](TObject*) { DelayBusyTimerTimer(); });
  TraceButton->OnClick = [this](TObject*) { TraceButtonClick(); };
  LoadTestButton->OnClick = [this](TObject*) { LoadTestButtonClick(); };
  BuzyButton->OnClick = [this](TObject*) { BuzyButtonClick(); };
  DelayBusyButton->OnClick = [this](TObject*) { DelayBusyButtonClick(); };
  OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
  // Key presses go to the focused child control, so a filter on the form alone would miss them. It
  // is installed last, when the controls and OnKeyDown that it leads to are in place.
  qApp->installEventFilter(this);
}

// Takes the filter off before the base parts of the form are destroyed, so no event reaches a
// half-destroyed form.
TOVTraceTestForm::~TOVTraceTestForm() { qApp->removeEventFilter(this); }

// Prefixes come in the fixed order Shift, Alt, Ctrl. The key code itself is used as the character:
// 65 with Shift and Ctrl gives "Shift + Ctrl + A", while 112 gives "p", whatever key it stands
// for.
QString TOVTraceTestForm::KeyText(uint16_t key, TShiftState shift) {
  QString text;
  if (shift.Contains(ssShift)) text += QStringLiteral("Shift + ");
  if (shift.Contains(ssAlt)) text += QStringLiteral("Alt + ");
  if (shift.Contains(ssCtrl)) text += QStringLiteral("Ctrl + ");
  return text + QChar(key);
}

void TOVTraceTestForm::TraceButtonClick() {
  // The trace kinds count from 1 and the radio group from 0, so the first item, ovtkFatal, is sent
  // as 1. Without a trace service the click does nothing.
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(TraceKindRadioGroup->ItemIndex() + 1, Edit1->Text());
}

void TOVTraceTestForm::LoadTestButtonClick() {
  // Goes through the whole click path each time, so looking up the service and reading the edit
  // are part of the load.
  for (int i = 0; i < LoadTestCount; ++i) TraceButtonClick();
  LocMessageDlg(QStringLiteral("Finished!"), mtInformation, {mbOK}, 0);
}

void TOVTraceTestForm::BuzyButtonClick() {
  StartBusy();
  BuzyTimer->SetEnabled(true);
}

void TOVTraceTestForm::DelayBusyButtonClick() { DelayBusyTimer->SetEnabled(true); }

void TOVTraceTestForm::BuzyTimerTimer() {
  // Switched off first so that it fires once; another tick would call EndBusy with no StartBusy to
  // match.
  BuzyTimer->SetEnabled(false);
  EndBusy();
}

void TOVTraceTestForm::DelayBusyTimerTimer() {
  DelayBusyTimer->SetEnabled(false);
  // Clicking the button, not calling StartBusy here, sends the delayed case down the same path as
  // a user's click.
  BuzyButton->Click();
}

void TOVTraceTestForm::FormKeyDown(uint16_t& key, TShiftState shift) {
  Edit2->SetText(KeyText(key, shift));
  // Zero marks the key as handled, and eventFilter then stops it.
  key = 0;
}

bool TOVTraceTestForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // The filter sees key presses of the whole application, so only those for the form or a widget
    // inside it are taken. Receivers that are not widgets give a null cast and pass on untouched.
    if (widget && (widget == this || isAncestorOf(widget)) && OnKeyDown) {
      uint16_t key = VirtualKeyOf(keyEvent->key());
      OnKeyDown(this, key, ShiftStateOf(keyEvent->modifiers()));
      // Returning true ends the event here; otherwise the focused edit would also receive the
      // character.
      if (key == 0) return true;
    }
  }
  return TOVAppletForm::eventFilter(watched, event);
}

void TOVTraceTestForm::resizeEvent(QResizeEvent* event) {
  TOVAppletForm::resizeEvent(event);
  if (!LoadTestButton) return;  // still being built
  // The controls keep a margin on both sides: a width of 360 gives 360 - 16 = 344. The floor of 40
  // takes over when the form is narrower than 56.
  for (TWinControl* control : std::initializer_list<TWinControl*>{Edit1, TraceButton, LoadTestButton})
    control->SetWidth(std::max(40, width() - 2 * Margin));
}
