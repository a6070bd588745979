#pragma once
// Auto Tests: opens every applet verb of every loaded plug-in in turn, runs
// the applet's own self test and closes it again, logging each step to the
// trace service and to its Log and Errors boxes. A run stops at the first
// failing applet, or when Stop is pressed; an exception that reaches the
// application meanwhile is logged and the run goes on.

#include "framework/OVAppletForm_FRM.h"

class TButton;
class TCheckBox;
class TIniOut;
class TMemo;
class TPageControl;
class TPanel;
class TProgressBar;
class TQSleeper;
class TTabSheet;

class TOVAutoTestsForm : public TOVAppletForm {
  OV_CLASS(TOVAutoTestsForm, TOVAppletForm)
 public:
  explicit TOVAutoTestsForm(const TOVContainedFormArgs& args);
  ~TOVAutoTestsForm() override;

  TIniOut* HasPersistentProperties() override { return IniOut; }
  // The tests of that level, without chaining and whatever its Enabled box says.
  bool AutoTest(int32_t level) override;
  void AfterFormIsVisible() override;

  void StartButtonClick();
  void StopButtonClick() { m_stopRequested = true; }

  // A run from level on; chain goes on with the next level, honourEnabled
  // consults the level's Enabled box.
  bool Run(int level, bool chain, bool honourEnabled);
  // The progress of verb v of V of plug-in p of N, in percent.
  static int Progress(int p, int n, int v, int verbCount);
  // Whether the filter lines let a verb through: no line, or one naming it
  // (ignoring case) by its name, its form class's name or its GUID.
  static bool Accepts(const QStringList& filter, const QString& name, const QString& className, const QString& guid);
  // Traces message (type 2 for an error, 4 else) and appends it, without a
  // leading nesting "+" or "-", to the Errors or the Log box.
  void Log(const QString& message, bool error = false);

  TPanel* TopPanel;
  TButton* StartButton;
  TButton* StopButton;
  TCheckBox* AutoStartCheckBox;
  TCheckBox* AutoNextCheckBox;
  TCheckBox* FastCheckCheckBox;
  TProgressBar* ProgressBar;
  TPageControl* PageControl;
  TTabSheet* Level1TabSheet;
  TCheckBox* EnabledLevel1CheckBox;
  TCheckBox* Level1OnlyOpenCheckBox;
  TPanel* FilterPanel;
  TMemo* FilterMemo;
  TPanel* LogPanel;
  TMemo* LogMemo;
  TPanel* ErrorPanel;
  TMemo* ErrorMemo;
  TIniOut* IniOut;
  TQSleeper* Sleeper;

 private:
  bool Level1Tests(const QStringList& filter);
  void MoveDockedView();

  bool m_stopRequested = false;
  QString m_underTest;  // the applet name the exception hook reports
};
