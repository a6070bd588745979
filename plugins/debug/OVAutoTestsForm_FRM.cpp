/*
 * Runs through the applets offered by the browser's plug-ins, opening each one that qualifies,
 * waiting until it is idle, calling its self test and closing it, with progress and errors written
 * to two memos and the trace service. The Start button, the auto start and AutoTest all lead to
 * Run, which prepares the form and the application's exception handler and calls Level1Tests. The
 * first failing step ends the level. The form can be destroyed during a wait, so code that runs
 * after one checks a guarded pointer before it touches a member. A stop request is a flag, read
 * only between applets.
 */
#include "plugins/debug/OVAutoTestsForm_FRM.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <cmath>
#include <utility>

#include "foundation/QSleeper.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"

namespace {

const TFormResourceRegistration autoTestsResource(TOVAutoTestsForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(480, 460);
});

TPanel* MakePanel(TComponent* owner, QWidget* parent, const QString& name, TAlign align, int height) {
  auto* panel = MakeControl<TPanel>(owner, parent, name);
  panel->SetAlign(align);
  panel->SetHeight(height);
  panel->SetBevelOuter(bvNone);
  return panel;
}

TCheckBox* MakeCheckBox(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int left,
                        int top, int width) {
  auto* box = MakeControl<TCheckBox>(owner, parent, name, left, top, width, 17);
  box->SetCaption(caption);
  return box;
}

// A titled box: the title on top, the memo filling the rest.
TMemo* MakeTitledMemo(TComponent* owner, TPanel* panel, const QString& name, const QString& title) {
  // The label's name is derived from the memo's: "ErrorMemo" gives "ErrorMemoLabel".
  auto* label = MakeControl<TLabel>(owner, panel, name + QStringLiteral("Label"));
  label->SetCaption(title);
  label->SetAlign(alTop);
  auto* memo = MakeControl<TMemo>(owner, panel, name);
  memo->SetAlign(alClient);
  memo->SetReadOnly(true);
  return memo;
}

// The message of whatever an applet step raised.
QString MessageOf(const std::exception& e) {
  // The library's own exceptions carry their text as a QString, which is taken unchanged. For
  // others, what() is decoded as local 8-bit text.
  if (const auto* exception = dynamic_cast<const Exception*>(&e)) return exception->Message();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

TOVAutoTestsForm::TOVAutoTestsForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  SetCaption(QStringLiteral("Auto Tests"));
  TopPanel = MakePanel(this, this, QStringLiteral("TopPanel"), alTop, 64);
  StartButton = MakeControl<TButton>(this, TopPanel, QStringLiteral("StartButton"), 8, 6, 75, 25);
  StartButton->SetCaption(QStringLiteral("Start"));
  StartButton->OnClick = [this](TObject*) { StartButtonClick(); };
  StopButton = MakeControl<TButton>(this, TopPanel, QStringLiteral("StopButton"), 88, 6, 75, 25);
  StopButton->SetCaption(QStringLiteral("Stop"));
  StopButton->setEnabled(false);
  StopButton->OnClick = [this](TObject*) { StopButtonClick(); };
  AutoStartCheckBox = MakeCheckBox(this, TopPanel, QStringLiteral("AutoStartCheckBox"),
                                   QStringLiteral("Auto start on open"), 176, 4, 150);
  AutoNextCheckBox = MakeCheckBox(this, TopPanel, QStringLiteral("AutoNextCheckBox"),
                                  QStringLiteral("Start next level when done"), 176, 22, 190);
  FastCheckCheckBox =
      MakeCheckBox(this, TopPanel, QStringLiteral("FastCheckCheckBox"), QStringLiteral("Fast Check"), 176, 40, 150);
  auto* progress = MakeControl<TLabel>(this, TopPanel, QStringLiteral("ProgressLabel"), 8, 40, 50, 16);
  progress->SetCaption(QStringLiteral("Progress"));
  ProgressBar = MakeControl<TProgressBar>(this, TopPanel, QStringLiteral("ProgressBar"), 62, 40, 100, 16);

  PageControl = MakeControl<TPageControl>(this, this, QStringLiteral("PageControl"));
  PageControl->SetAlign(alTop);
  PageControl->SetHeight(76);
  Level1TabSheet = new TTabSheet(this);
  Level1TabSheet->SetName(QStringLiteral("Level1TabSheet"));
  Level1TabSheet->SetCaption(QStringLiteral("Level 1"));
  Level1TabSheet->SetPageControl(PageControl);
  EnabledLevel1CheckBox =
      MakeCheckBox(this, Level1TabSheet, QStringLiteral("EnabledLevel1CheckBox"), QStringLiteral("Enabled"), 8, 6, 150);
  EnabledLevel1CheckBox->SetChecked(true);
  Level1OnlyOpenCheckBox = MakeCheckBox(this, Level1TabSheet, QStringLiteral("Level1OnlyOpenCheckBox"),
                                        QStringLiteral("Only open applet. Do not run self tests."), 8, 26, 300);
  PageControl->SetActivePage(Level1TabSheet);

  FilterPanel = MakePanel(this, this, QStringLiteral("FilterPanel"), alTop, 104);
  auto* filterText = MakeControl<TLabel>(this, FilterPanel, QStringLiteral("FilterLabel"));
  filterText->SetCaption(
      QStringLiteral("Only test the following applets. List, one per line, the applet class, name or GUID. If no "
                     "applet is listed, all will be tested."));
  filterText->SetWordWrap(true);
  filterText->SetAlign(alTop);
  filterText->SetHeight(32);
  FilterMemo = MakeControl<TMemo>(this, FilterPanel, QStringLiteral("FilterMemo"));
  FilterMemo->SetAlign(alClient);

  ErrorPanel = MakePanel(this, this, QStringLiteral("ErrorPanel"), alBottom, 90);
  ErrorMemo = MakeTitledMemo(this, ErrorPanel, QStringLiteral("ErrorMemo"), QStringLiteral("Errors"));
  LogPanel = MakePanel(this, this, QStringLiteral("LogPanel"), alClient, 100);
  LogMemo = MakeTitledMemo(this, LogPanel, QStringLiteral("LogMemo"), QStringLiteral("Log"));
  // The panel moved to the top last stands first.
  for (TControl* top : std::initializer_list<TControl*>{FilterPanel, PageControl, TopPanel}) top->SetTop(0);

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  // The entries refer to the check boxes by component name and property, so a name changed above
  // has to be changed here as well.
  for (const char* item : {"EnabledLevel1CheckBox;Checked;True;;;0;0", "AutoStartCheckBox;Checked;False;;;0;0",
                           "AutoNextCheckBox;Checked;False;;;0;0", "FastCheckCheckBox;Checked;False;;;0;0",
                           "Level1OnlyOpenCheckBox;Checked;False;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));

  Sleeper = new TQSleeper(this);
  Sleeper->SetName(QStringLiteral("Sleeper"));
  Sleeper->SetInterval(1000);
}

TOVAutoTestsForm::~TOVAutoTestsForm() { m_stopRequested = true; }

// Runs a single level without going on to the next, and ignores the level's Enabled box. A level
// other than 1 has no tests and gives true.
bool TOVAutoTestsForm::AutoTest(int32_t level) { return Run(level, false, false); }

void TOVAutoTestsForm::AfterFormIsVisible() {
  TOVAppletForm::AfterFormIsVisible();
  // The run happens inside this call and the form may be gone when it returns, so nothing may
  // follow that uses a member.
  if (AutoStartCheckBox->Checked()) StartButtonClick();
}

void TOVAutoTestsForm::StartButtonClick() { Run(1, true, true); }

// The share of finished plug-ins plus the finished part of the current one, as a whole percentage
// rounded down. p counts from 0 and v from 1: with p = 1, n = 4, v = 3 and verbCount = 4 it is
// 0.25 + 0.5 * 0.25 = 0.375, giving 37. Zero counts give 0 and avoid the division.
int TOVAutoTestsForm::Progress(int p, int n, int v, int verbCount) {
  if (n <= 0 || verbCount <= 0) return 0;
  return int(std::floor((double(p) / n + double(v - 1) / verbCount * (1.0 / n)) * 100));
}

// A line must equal the whole name, class name or GUID, in either case; part of a name does not
// match. The lines must already be trimmed, which Run sees to. An empty filter accepts everything.
bool TOVAutoTestsForm::Accepts(const QStringList& filter, const QString& name, const QString& className,
                               const QString& guid) {
  if (filter.isEmpty()) return true;
  for (const QString& line : filter)
    if (line.compare(name, Qt::CaseInsensitive) == 0 || line.compare(className, Qt::CaseInsensitive) == 0 ||
        line.compare(guid, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void TOVAutoTestsForm::Log(const QString& message, bool error) {
  if (ComPtr<IOVTraceService> trace = GetBrowserForm() ? GetTraceService() : ComPtr<IOVTraceService>())
    trace->Trace(error ? 2 : 4, message);
  // A leading plus or minus marks the start or end of a section. The trace gets the message with
  // the mark, the memo without it.
  QString shown = message;
  if (shown.startsWith(QLatin1Char('+')) || shown.startsWith(QLatin1Char('-'))) shown.remove(0, 1);
  (error ? ErrorMemo : LogMemo)->appendPlainText(shown);
}

void TOVAutoTestsForm::MoveDockedView() {
  ComPtr<IOVContainedForm> view = ContainerForm ? ContainerForm.Query<IOVContainedForm>() : ComPtr<IOVContainedForm>();
  bool docked = false;
  if (!view || view->Get_Docked(docked) != S_OK || !docked) return;
  // The corner is read while the view is still docked, so the floating position is relative to the
  // docked one: a corner at (100, 80) puts the view at (300, 130).
  const QPoint corner = mapToGlobal(QPoint(0, 0));
  OleCheck(view->Set_Docked(false));
  OleCheck(view->SetPosition(corner.x() + 200, corner.y() + 50));
}

bool TOVAutoTestsForm::Run(int level, bool chain, bool honourEnabled) {
  bool result = true;
  QStringList filter;
  for (const QString& line : FilterMemo->Lines())
    if (const QString trimmed = line.trimmed(); !trimmed.isEmpty()) filter << trimmed;
  // The memo gets the cleaned list back, so the user sees exactly the lines in use, without blank
  // ones or outer spaces.
  FilterMemo->SetLines(filter);
  if (level != 1) return result;
  MoveDockedView();

  // The applet may be closed while its run waits.
  const QPointer<TOVAutoTestsForm> alive(this);
  StartButton->setEnabled(false);
  StopButton->setEnabled(true);
  // Restores the buttons however the run ends, unless the form no longer exists.
  auto buttons = qScopeGuard([this, alive] {
    if (!alive) return;
    StartButton->setEnabled(true);
    StopButton->setEnabled(false);
  });
  // A stop left over from an earlier run would otherwise end this one at its first check.
  m_stopRequested = false;
  {
    // Exceptions that reach the application's handler during the tests go to the error memo under
    // the name of the applet last opened. They are only logged and do not end the level. The inner
    // block puts the former handler back before the next level begins.
    TExceptionEvent previous = std::exchange(Application().OnException, [this](TObject*, const Exception& e) {
      Log(m_underTest + QStringLiteral(": Application exception. ") + e.Message(), true);
    });
    auto restore = qScopeGuard([&previous] { Application().OnException = std::move(previous); });
    if (!honourEnabled || EnabledLevel1CheckBox->Checked()) result = Level1Tests(filter);
  }
  // The pointer is tested first, because reading the flag of a destroyed form would be invalid.
  // After level 1 this calls Run(2), which finds no tests and returns true, so the chain ends
  // there.
  if (alive && !m_stopRequested && chain) result = result && Run(level + 1, chain, honourEnabled);
  return result;
}

bool TOVAutoTestsForm::Level1Tests(const QStringList& filter) {
  const QPointer<TOVAutoTestsForm> alive(this);
  PageControl->SetActivePage(Level1TabSheet);
  ProgressBar->SetPosition(0);
  Log(QStringLiteral("+Level 1 tests: Start."));
  auto end = qScopeGuard([this, alive] {
    if (!alive) return;
    Log(QStringLiteral("-Level 1 tests: End."));
    ProgressBar->SetPosition(100);
  });
  // Both values are captured as copies, so the check still works when the form was destroyed
  // during the wait. The EAbort then unwinds the level without using the form.
  auto sleep = [this, alive] {
    Sleeper->Sleep();
    if (!alive) throw EAbort(QStringLiteral("Auto Tests closed."));
  };
  // Called between plug-ins and verbs but not inside a step, so an applet under test is still
  // closed before a stop takes effect.
  auto interrupted = [this] {
    if (m_stopRequested) throw Exception(QStringLiteral("Interrupted by user."));
  };
  // An applet step's failure, as the error that ends the level.
  auto step = [](const QString& failure, const auto& body) {
    try {
      body();
    } catch (const EAbort&) {
      // Passed on unchanged, so the outer handler can tell an abort from a failure. Wrapped as an
      // Exception it would be logged as an error.
      throw;
    } catch (const std::exception& e) {
      throw Exception(failure + MessageOf(e));
    }
  };
  try {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    if (!browser) throw Exception(QStringLiteral("No main window."));
    const int32_t plugInCount = browser->Get_PlugInCount();
    const QString ownClass = ClassName();
    for (int32_t p = 0; p < plugInCount; ++p) {
      interrupted();
      ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(p);
      Log(QLatin1Char('+') + plugIn->Get_Name() + QStringLiteral(": Start of test."));
      const int32_t verbCount = plugIn->Get_VerbCount();
      for (int32_t v = 1; v <= verbCount; ++v) {
        ProgressBar->SetPosition(Progress(p, plugInCount, v, verbCount));
        interrupted();
        ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(v);
        if (!verb) continue;
        const QString guid = verb->Get_GUID();
        ComPtr<IOVPlugIn> offering = browser->FindPlugInByVerbGUID(guid);
        // A verb may be listed by several plug-ins; it is tested only under the one the browser
        // finds for its GUID, hence once. Identities are compared because two interface pointers
        // to one object need not be equal.
        if (!offering || IdentityOf(offering.get()) != IdentityOf(plugIn.get())) continue;
        if (verb->Get_VerbType() != VerbTypeApplet || verb->Get_DefaultAccessRights() == 2) continue;
        const QString formClass = FindContainedFormClass(verb->Get_FormClass()).ClassName();
        // The test form skips its own class, or it would open another copy of itself.
        if (formClass == ownClass) continue;
        const QString name = verb->Get_Name();
        if (!Accepts(filter, name, formClass, guid) || name.isEmpty() || !verb->Get_Visible()) continue;

        m_underTest = name;
        Log(QLatin1Char('+') + name + QStringLiteral(": Opening."));
        // Declared outside the steps because opening, testing and closing share it.
        ComPtr<IOVAppletForm> applet;
        step(name + QStringLiteral(": Cannot open. "), [&] {
          const OleVariant opened = browser->ExecutePlugInVerbIntoDocument(guid, nullptr);
          if (opened.IsNull() || opened.IsEmpty()) throw Exception(QStringLiteral("The applet was not created."));
          applet = opened.ToUnknown().Query<IOVAppletForm>();
          if (!applet) throw Exception(QStringLiteral("The applet was not created."));
          // Waits as long as the applet reports that it is busy; a failing Get_Busy call also ends
          // the loop. One more wait follows, even for an applet that was idle at once.
          bool busy = true;
          while (applet->Get_Busy(busy) == S_OK && busy) sleep();
          sleep();
        });
        if (!Level1OnlyOpenCheckBox->Checked())
          step(name + QStringLiteral(": Self test failed. "), [&] {
            Log(name + QStringLiteral(": Testing."));
            // A false result becomes an exception, so it takes the same path as a thrown error and
            // is logged with the applet's name and "Self test failed." in front.
            if (!applet->AutoTest(1)) throw Exception(QStringLiteral("Self test returned false."));
            sleep();
          });
        step(name + QStringLiteral(": Cannot close. "), [&] {
          Log(QLatin1Char('-') + name + QStringLiteral(": Closing."));
          OleCheck(applet->Close());
          sleep();
        });
      }
      Log(QLatin1Char('-') + plugIn->Get_Name() + QStringLiteral(": End of test."));
    }
  } catch (const EAbort&) {
    // No log entry here, as the abort may mean that the form and its memos are gone.
    return false;
  } catch (const std::exception& e) {
    if (alive) Log(MessageOf(e), true);
    return false;
  }
  return true;
}
