/*
 * Builds and runs the application's main browser window, from its menus, panes and status bar to
 * start-up, document handling and tear-down. AfterConstruction takes the registry lock, creates
 * the inner objects on the form controller and loads the services; the first FormShow then runs
 * StartUp, which restores the workspace and posts a message that releases the lock. Closing goes
 * through FormCloseQuery and FormClose, while CloseDown undoes the hooks and subscriptions once,
 * whichever destruction step reaches it first. Callers from outside use TOVBrowserFormInnerObject,
 * whose methods find the window through the controller and forward to it. Services are looked up
 * when needed and may be absent, so much of the code has a fallback for an empty pointer.
 */
#include "shell/OVBrowserForm_FRM.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVComboButton_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVAggregationObject_TLB.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "foundation/OVTests_CMP.h"
#include "foundation/OVTests_TLB.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "framework/OVWinUserMsgsIds_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/com/SafeCall.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/RzPanel.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "shell/OVMemoryManager_UNT.h"
#include "shell/OVServerExceptionHandler_O.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "services/scripter/OVScripterService_TLB.h"
#include "shell/OVServiceManager_O.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "shell/OVSysInfos_O.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVShellDialogs_FRM.h"

namespace {

// The registered callback does nothing because BuildControls creates the window's controls in
// code.
const TFormResourceRegistration browserFormResource(TOVBrowserForm::StaticClass(), [](TComponent&) {});

constexpr uint32_t RegistryLockTimeout = 120000;
// Kind of log entry for LogError and for safecall traps that are not silent; EventInformation
// below goes with silent exceptions and with documents that could not be opened.
constexpr int32_t EventFatalError = 1;
constexpr int32_t EventInformation = 4;
const QString TempKey = QStringLiteral("\\software\\temp");
// Value under TempKey that lasts as long as the session: WriteStartOfWeek stores it during StartUp
// and ShutDown deletes it.
const QString StartOfWeekValue = QStringLiteral("{71458671-3CE7-11D2-9BC4-00805F4955AC}");
const QString UserPreferencesChannel = QStringLiteral("{DE9909A1-A14F-11D1-9BA2-00805F4955AC}");
// Sent to the contained forms through NotifyContained each time ApplicationIdle runs.
const QString IdleNotification = QStringLiteral("{3970C40F-4A66-11D3-9A89-0004AC9682E7}");

void Inform(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

QString PreferenceDef(IUnknown* service, int32_t id, const QString& defaultValue) {
  // A null service, or one that lacks the preferences interface, yields the default. A failing
  // call on a real service is different: OleCheck turns it into an exception.
  ComPtr<IOVPreferencesService> preferences = service ? QueryTo<IOVPreferencesService>(service) : nullptr;
  if (!preferences) return defaultValue;
  QString value;
  OleCheck(preferences->GetPreferenceDef(OleVariant(id), defaultValue, value));
  return value;
}

// A name that would reach other keys is not a profile.
bool UsableProfileName(const QString& name) {
  // An empty name is refused as well. ChooseUserProfile relies on that: with nothing saved, the
  // text after the leading backslash is empty, fails here, and the default profile is used.
  return !name.isEmpty() && !name.contains(QLatin1Char('\\')) && !name.contains(QStringLiteral(".."));
}

// The usable names of the machine's profiles.
QStringList UserProfileNames(TRegistry& machine) {
  // The caller supplies the registry object because it stays open on the Profiles key afterwards;
  // ChooseUserProfile reads each profile's description from it with ReadString. Opening another
  // key here would break that.
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!machine.OpenKeyReadOnly(ClientRegistryKey + QStringLiteral("\\Profiles"))) return {};
  QStringList names = machine.GetValueNames();
  names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return !UsableProfileName(n); }),
              names.end());
  return names;
}

int32_t FormTypeOf(IOVContainedForm* form) {
  // A failing call counts as type 0, which matches neither type this code looks for: 1 for
  // documents and 3 for common tools.
  int32_t type = 0;
  return form->Get_FormType(type) < 0 ? 0 : type;
}

template <class T>
T* Place(TComponent* owner, QWidget* parent, const QString& name, TAlign align) {
  // Owner and parent are separate: the owner is the component that FindComponent searches by name,
  // the parent is the widget the control is laid out in.
  auto* control = new T(owner, parent);
  control->SetName(name);
  control->SetAlign(align);
  return control;
}

// A panel without the caption that would follow its name.
TRzPanel* MakePanel(TComponent* owner, QWidget* parent, const QString& name, TAlign align) {
  TRzPanel* panel = Place<TRzPanel>(owner, parent, name, align);
  panel->SetCaption(QString());
  return panel;
}

}  // namespace

bool AsksForUsage(const QStringList& arguments) {
  // One of the three words is enough; FindCommandLineParam reports a missing word as an empty
  // string.
  for (const char* word : {"help", "?", "usage"})
    if (!FindCommandLineParam(QLatin1String(word), arguments).isEmpty()) return true;
  return false;
}

bool IsStartedByAutomation(const QStringList& arguments) {
  // Starts at 1 to skip the program name. The whole argument must match apart from case, so
  // "/automation" counts while "Automation" and "/Automation:1" do not.
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments[i].compare(QLatin1String("/Automation"), Qt::CaseInsensitive) == 0 ||
        arguments[i].compare(QLatin1String("-Automation"), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool HasMemoryStressSwitch(const QStringList& arguments) {
  // Here the word is expected bare: "memorystress" matches, "/MemoryStress" does not.
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments[i].compare(QLatin1String("MemoryStress"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString ShellMsg(int32_t id) {
  // Once the window is published in GBrowserForm, the text comes from its international service.
  // Before that, as during BuildMenus in the constructor, or when the service is absent, the plain
  // GetResMsg supplies it.
  if (GBrowserForm)
    if (ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GBrowserForm.get())) return intl->GetResMsg(id);
  return GetResMsg(id);
}

QString ShellFmtMsg(int32_t id, const OleVariant& params) {
  // Follows the same path as ShellMsg, with the message parameters filled in; the fallback passes
  // an empty duration unit.
  if (GBrowserForm)
    if (ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GBrowserForm.get())) return intl->FmtMsg(id, params);
  return FmtMsg(id, params, TOVDurUnit{}, 0);
}

QString SafeCallTrapText(const QString& exceptionClass, const QString& message, int32_t exceptAddr,
                         const QString& objectClass, const QString& managerClass, const QString& managerName) {
  // The address is shown as eight upper-case hex digits, so 0x401a2b becomes "$00401A2B". The cast
  // to unsigned keeps a high address, which arrives as a negative int32_t, from being printed with
  // a sign: -1 gives "$FFFFFFFF".
  QString text = QStringLiteral("Framework safecall trap: \n") + objectClass + QStringLiteral(" raised ") +
                 exceptionClass + QStringLiteral(" at $") +
                 QStringLiteral("%1").arg(uint32_t(exceptAddr), 8, 16, QLatin1Char('0')).toUpper() +
                 QStringLiteral(": \n'") + message + QStringLiteral("' ");
  // The manager part depends on the class alone; a manager without a name is still reported by its
  // class in brackets.
  if (!managerClass.isEmpty()) {
    text += QStringLiteral("\n(managed by ");
    if (!managerName.isEmpty()) text += managerName;
    text += QStringLiteral(" [") + managerClass + QStringLiteral("])");
  }
  return text;
}

// ---- TOVBrowserForm

TOVBrowserForm::TOVBrowserForm(TComponent* owner) : TOVContainerForm(owner), m_testApp(new TOVTestApp(this)) {
  // The constructor only builds what needs no descendant: the test component, the controls and the
  // event filter. The steps that may call overridden methods wait for AfterConstruction.
  m_testApp->SetName(QStringLiteral("TestApp"));
  BuildControls();
  // Installed on the application object and not on this widget, so it outlives the window unless
  // it is removed; CloseDown does that.
  qApp->installEventFilter(this);
}

QStringList TOVBrowserForm::CommandLineArguments() { return QCoreApplication::arguments(); }

bool TOVBrowserForm::StartedByAutomation() { return IsStartedByAutomation(CommandLineArguments()); }
void TOVBrowserForm::TerminateApplication() { Application().Terminate(); }

// The construction steps run once the whole class chain exists, so that
// every virtual method is the descendant's.
void TOVBrowserForm::AfterConstruction() {
  TOVContainerForm::AfterConstruction();
  // Called for its side effect: the key contains the class name, so it is computed and cached now,
  // while ClassName still gives the actual class.
  GetHistoryRegistryKey();
  BusyForms = std::make_unique<TOVBusyForms>();
  // The three application handlers are swapped in with std::exchange so that the earlier ones are
  // kept. CloseDown moves them back; without that, Application would hold lambdas with a dangling
  // "this".
  PreviousOnIdle = std::exchange(Application().OnIdle, [this](TObject* sender, bool& done) { ApplicationIdle(sender, done); });
  PreviousOnHint = std::exchange(Application().OnHint, [this](TObject*) { ApplicationHint(Application().Hint()); });
  PreviousOnException = std::exchange(Application().OnException,
                                      [this](TObject* sender, const Exception& e) { ApplicationException(sender, e); });
  const QStringList arguments = CommandLineArguments();
  m_usageMode = AsksForUsage(arguments);
  // Taken before the service manager is created and normally held until WMStartupCompleted. A
  // time-out raises no error here: the services are skipped, and StartUp reports the failure when
  // the window is first shown.
  RegistryLockAcquired = AcquireRegistryLock();
  try {
    // No pointer is kept here: the new object is tied to the window through the controller it
    // receives. An exception is shown to the user and construction goes on.
    new TOVServerExceptionHandlerInnerObject(FormControler());
  } catch (const Exception& e) {
    Inform(e.Message());
  }
  BrowserCreationFlags = DefaultBrowserCreationFlags;
  // Must come before the next line: this inner object implements IOVBrowserForm, and
  // GetBrowserForm asks the controller for exactly that interface.
  CreateBrowserInnerObject();
  GBrowserForm = GetBrowserForm();
  if (!m_usageMode) {
    // The profile has to be settled before the service manager is created below, since
    // UserRegistryProfile is handed to its constructor. It also comes after GBrowserForm is set,
    // as the chooser's texts go through ShellMsg.
    ChooseUserProfile();
    PrepareLogon();
  }
  try {
    CreateSysInfosInnerObject();
  } catch (const Exception& e) {
    Inform(e.Message());
  }
  // Services are loaded only under the registry lock, and not at all when the usage text was asked
  // for.
  if (RegistryLockAcquired && !m_usageMode) {
    try {
      new TOVServiceManagerInnerObject(FormControler(), UserRegistryProfile);
      // Set after the constructor has returned, so an exception while loading leaves the flag
      // false and the steps below that need services are skipped.
      ServicesLoaded = true;
    } catch (const Exception& e) {
      Inform(e.Message());
      ServicesLoaded = false;
    }
  }
  if (m_usageMode) {
    const QString text = QStringLiteral("Usage: ") + QFileInfo(arguments.value(0)).fileName() +
                         QStringLiteral(" /Autologon /HostName:<value> /DatabaseName:<value> /UserName:<value> "
                                        "/UserPassword:<value>\r\r Optional arguments: /Applet:<value> "
                                        "/Scenario:<value>\r\rOptions are case insensitive and can be specified in "
                                        "any order.\rAn applet is identified by a GUID string with braces (38 "
                                        "chars).");
    // The dialog text breaks lines with carriage returns; on a terminal these would overwrite the
    // line, so the printed copy uses line feeds.
    std::printf("%s\n", QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).toLocal8Bit().constData());
    std::fflush(stdout);
    Inform(text);
    // Keeps StartupFailed from putting up a second message after this one.
    UsageShown = true;
  }
  if (ServicesLoaded) SetUpWithServices();
  SavedWindowState = 0;
  // The tooltip gets the service's text when there is one; otherwise a fixed English note appears
  // in its place.
  ComPtr<IOVIntlService> intl = ServicesLoaded ? OptionalService(uuidof<IOVIntlService>()).Query<IOVIntlService>() : nullptr;
  DocumentTitleDateTimeInfoLabel->setToolTip(intl ? intl->GetResMsg(SLastOnHandInventoryUpdate)
                                                  : QStringLiteral("(IntlService not available!)"));
}

TOVBrowserForm::~TOVBrowserForm() {
  // Returns at once if BeforeDestruction has already done the work; it is repeated here for a
  // window destroyed without that step. A pending update starts only after the tear-down.
  CloseDown();
  StartPendingUpdate();
}

void TOVBrowserForm::BeforeDestruction() {
  // Runs ahead of the base class so that services, broadcast channels and application hooks are
  // released while the window is still whole.
  CloseDown();
  TOVContainerForm::BeforeDestruction();
}

void TOVBrowserForm::CloseDown() {
  // The flag is set before any work is done, so a nested call made during the tear-down returns
  // immediately.
  if (m_closedDown) return;
  m_closedDown = true;
  // The macro host holds the application object, which holds this window.
  VBA.reset();
  try {
    // After an ordinary close FormClose has already called ShutDown, and this second run finds the
    // plug-in lists empty and the stress thread gone. A window destroyed without being closed gets
    // its only ShutDown here.
    ShutDown();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Shut-down: %s\n", e.what());  // a destructor lets nothing out
  }
  if (ServicesLoaded)
    if (ComPtr<IOVBroadcastService> broadcast = OptionalService(uuidof<IOVBroadcastService>()).Query<IOVBroadcastService>())
      if (ComPtr<IOVBroadcastSubscriber> me = QueryTo<IOVBroadcastSubscriber>(GetFormControlerInterface())) {
        // Mirrors the two ConnectToChannel calls in SetUpWithServices; a channel added there needs
        // its counterpart here.
        broadcast->DisconnectFromChannel(UserPreferencesChannel, me.get());
        broadcast->DisconnectFromChannel(VerbInfoUpdatedChannel, me.get());
      }
  // Drops the reference without telling the form that it loses the browser focus, unlike
  // RemoveBrowserFocus.
  m_browserFocusForm.Reset();
  // The application's handlers go back to what they were before the window.
  BusyForms.reset();
  // Pairs with the exchanges in AfterConstruction. The lambdas being replaced capture this window,
  // so they must be gone before it is.
  Application().OnIdle = std::move(PreviousOnIdle);
  Application().OnException = std::move(PreviousOnException);
  Application().OnHint = std::move(PreviousOnHint);
  qApp->removeEventFilter(this);
  // Left until last because the broadcast service and the window's own subscriber interface are
  // reached through this same controller.
  FormControler()->NotifyInnerOfClose();
}

void TOVBrowserForm::BuildControls() {
  SetName(QStringLiteral("BrowserForm"));
  SetBounds(10, 10, 780, 570);
  // Menus come first: DocumentMenus below collects items that BuildMenus has created, most of them
  // by component name.
  BuildMenus();

  RzStatusBar = new TStatusBar(this, this);
  RzStatusBar->SetName(QStringLiteral("RzStatusBar"));
  // This pane has index 0, the one ShowProgressMessage writes to.
  RzStatusBar->AddPanel()->SetWidth(600);  // the status pane
  RzProgressBar = new TRzProgressBar(this, RzStatusBar);
  RzProgressBar->SetName(QStringLiteral("RzProgressBar"));
  RzProgressBar->SetAlign(alRight);
  ApplicationImage = new TImage(this, RzStatusBar);
  ApplicationImage->SetName(QStringLiteral("ApplicationImage"));
  ApplicationImage->SetAlign(alRight);
  // Stays hidden until LoadApplicationImage has a bitmap to show.
  ApplicationImage->hide();

  BrowserRzSplitter = new TRzSplitter(this, this);
  BrowserRzSplitter->SetName(QStringLiteral("BrowserRzSplitter"));
  BrowserRzSplitter->SetAlign(alClient);
  BrowserRzSplitter->SetUsePercent(true);
  // Left share of the window in percent. LoadClassContext replaces it with the saved value and
  // uses the same 30 when none was saved.
  BrowserRzSplitter->SetPercent(30);
  BrowserRzSplitter->OnChange = [this](TObject*) { ResizeAllContainedForms(); };

  TCustomControl* left = BrowserRzSplitter->UpperLeft();
  CommonToolTitleBarPanel = MakePanel(this, left, QStringLiteral("CommonToolTitleBarPanel"), alTop);
  CommonToolTitleBarPanel->SetHeight(24);
  CommonToolPopupMenu = new TPopupMenu(this);
  CommonToolPopupMenu->SetName(QStringLiteral("CommonToolPopupMenu"));
  CommonToolComboButton =
      Place<TOVComboButton>(this, CommonToolTitleBarPanel, QStringLiteral("CommonToolComboButton"), alLeft);
  CommonToolComboButton->SetAutoSize(true);
  CommonToolComboButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);  // the tool's glyph, then its name
  CommonToolComboButton->SetDropDownMenu(CommonToolPopupMenu);
  CommonToolCloseSpeedButton =
      Place<TSpeedButton>(this, CommonToolTitleBarPanel, QStringLiteral("CommonToolCloseSpeedButton"), alRight);
  CommonToolCloseSpeedButton->setText(QStringLiteral("x"));
  CommonToolCloseSpeedButton->SetWidth(22);
  // The small "x" hides the explorer bar; the tools inside it are not closed by this click.
  CommonToolCloseSpeedButton->OnClick = [this](TObject*) { SetExplorerBarVisible(false); };
  CommonToolHostPanel = MakePanel(this, left, QStringLiteral("CommonToolHostPanel"), alClient);
  CommonToolHostPanel->SetBorderOuter(fsNone);

  BrowserRightPane = MakePanel(this, BrowserRzSplitter->LowerRight(), QStringLiteral("BrowserRightPane"), alClient);
  BrowserRightPane->SetBorderOuter(fsNone);
  DocumentTitlePanel = MakePanel(this, BrowserRightPane, QStringLiteral("DocumentTitlePanel"), alTop);
  DocumentTitlePanel->SetHeight(26);
  DocumentTitlePanel->SetColor(clBlack);
  DocumentPopupMenu = new TPopupMenu(this);
  DocumentPopupMenu->SetName(QStringLiteral("DocumentPopupMenu"));
  // Finds an item by the component name BuildMenus gave it. The cast is unchecked and an unknown
  // name gives a null pointer, so these strings must match the generated names exactly.
  auto menuItem = [this](const char* name) { return static_cast<TMenuItem*>(FindComponent(QString::fromLatin1(name))); };
  DocumentMenus = {MFileDocuments,          DocumentPopupMenu->Items(),       menuItem("MDocumentsDock"),
                   menuItem("MDocumentsClose"), menuItem("MDocumentsSave"), menuItem("MDocumentsRefresh"),
                   DocumentReadOnlyMenu};
  // White bold Arial on black; the buttons and labels take the panel's font and colours.
  QFont titleFont(QStringLiteral("Arial"), DocumentTitlePanel->font().pointSize());
  titleFont.setBold(true);
  DocumentTitlePanel->setFont(titleFont);
  QPalette titlePalette = DocumentTitlePanel->palette();
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
    titlePalette.setColor(role, Qt::white);
  DocumentTitlePanel->setPalette(titlePalette);
  DocumentComboButton = Place<TOVComboButton>(this, DocumentTitlePanel, QStringLiteral("DocumentComboButton"), alLeft);
  DocumentComboButton->SetAutoSize(true);
  DocumentComboButton->SetDropDownMenu(DocumentPopupMenu);
  DocumentTitleInfoLabel = Place<TOVLabel>(this, DocumentTitlePanel, QStringLiteral("DocumentTitleInfoLabel"), alClient);
  DocumentTitleDateTimeInfoLabel =
      Place<TOVLabel>(this, DocumentTitlePanel, QStringLiteral("DocumentTitleDateTimeInfoLabel"), alRight);
  // With automatic sizing off, the label fills the space between the button and the date label.
  // DocumentTitlePanelResize depends on this, since it measures the label's width against its
  // text.
  DocumentTitleInfoLabel->SetAutoSize(false);
  for (TOVLabel* label : {DocumentTitleInfoLabel, DocumentTitleDateTimeInfoLabel}) {
    label->SetTransparent(true);
    label->SetFontColor(clWhite);
  }
  DocumentsPageControl = new TPageControl(this, BrowserRightPane);
  DocumentsPageControl->SetName(QStringLiteral("DocumentsPageControl"));
  DocumentsPageControl->SetAlign(alClient);

  DelayCloseTimer = new TTimer(this);
  DelayCloseTimer->SetName(QStringLiteral("DelayCloseTimer"));
  // Idle until DelayedClose sets an interval and enables it.
  DelayCloseTimer->SetEnabled(false);
  DelayCloseTimer->SetOnTimer([this](TObject*) {
    // Switched off first, which makes the timer fire once per arming even if Close runs a message
    // loop of its own.
    DelayCloseTimer->SetEnabled(false);
    // Fired in a loop run by a form at work (an engine's run committing), the
    // close would be refused by that busy form: it waits for the work, a while.
    if (BusyForms && BusyForms->AnyBusy() && ++DelayedCloseWaits <= MaxDelayedCloseWaits) {
      // The counter goes up only when a form is busy, because the test before it short-circuits.
      // Once it passes MaxDelayedCloseWaits the timer stops waiting and Close is tried anyway.
      DelayCloseTimer->SetInterval(DelayedCloseWaitInterval);
      DelayCloseTimer->SetEnabled(true);
      return;
    }
    // Reset so that a later delayed close gets its full number of waits.
    DelayedCloseWaits = 0;
    Close();
  });
}

void TOVBrowserForm::BuildMenus() {
  MainMenu = new TMainMenu(this);
  MainMenu->SetName(QStringLiteral("MainMenu"));
  auto add = [this](TMenuItem* parent, const QString& name, const QString& caption) {
    auto* item = new TMenuItem(this);
    // Separators stay without a name. Several in one menu would otherwise share the bare prefix,
    // for example "MDocuments", and a name passed for one, such as "MFavoritesSeparator", cannot
    // be found with FindComponent; the pointer returned here is the way to reach it.
    if (caption != QStringLiteral("-")) item->SetName(name);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
  };
  auto addAll = [&](TMenuItem* parent, const QString& prefix, const QStringList& captions) {
    for (const QString& caption : captions) {
      QString name = caption;
      // The component name is the prefix plus the caption's letters: "Dock All" becomes
      // "MDocumentsDockAll", "Cu&t" becomes "MEditCut" and "Read-Only" becomes
      // "MDocumentsReadOnly". Changing a caption here therefore changes the name that the click
      // handlers, LoadMenuImages and BuildControls look up.
      name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
      add(parent, prefix + name, caption);
    }
  };
  TMenuItem* root = MainMenu->Items();
  MFile = add(root, QStringLiteral("MFile"), QStringLiteral("&File"));
  add(MFile, QStringLiteral("MFileModules"), QStringLiteral("&Modules"));
  MFileDocuments = add(MFile, QStringLiteral("MFileDocuments"), QStringLiteral("&Documents"));
  addAll(MFileDocuments, QStringLiteral("MDocuments"),
         {QStringLiteral("Undock"), QStringLiteral("Dock"), QStringLiteral("Dock All"), QStringLiteral("-"),
          QStringLiteral("Save"), QStringLiteral("Save All"), QStringLiteral("-"), QStringLiteral("Close"),
          QStringLiteral("Close All"), QStringLiteral("-"), QStringLiteral("Refresh"), QStringLiteral("Refresh All"),
          QStringLiteral("-"), QStringLiteral("Read-Only"), QStringLiteral("-")});
  // The item must already have been added when this is called, since onClick dereferences the
  // result without a test.
  auto item = [this](const char* name) { return static_cast<TMenuItem*>(FindComponent(QString::fromLatin1(name))); };
  auto onClick = [&](const char* name, std::function<void()> command) {
    item(name)->OnClick = [command = std::move(command)](TObject*) { command(); };
  };
  DocumentReadOnlyMenu = item("MDocumentsReadOnly");
  onClick("MDocumentsUndock", [this] {
    // Without an active document the command does nothing. Undocking acts on the active page,
    // while the next command goes through the whole document list.
    if (ComPtr<IOVDocumentForm> document = ActiveDocument()) OleCheck(document->Set_Docked(false));
  });
  onClick("MDocumentsDockAll", [this] {
    // Documents returns a separate list of references, so docking a form cannot disturb the loop.
    for (const ComPtr<IOVDocumentForm>& document : Documents()) OleCheck(document->Set_Docked(true));
  });
  onClick("MDocumentsSaveAll", [this] { MFileDocumentsSaveAllClick(); });
  onClick("MDocumentsCloseAll", [this] { CloseAllDocuments(); });
  onClick("MDocumentsRefreshAll", [this] { MFileDocumentsRefreshAllClick(); });
  MEdit = add(root, QStringLiteral("MEdit"), QStringLiteral("&Edit"));
  addAll(MEdit, QStringLiteral("MEdit"), {QStringLiteral("Cu&t"), QStringLiteral("&Copy"), QStringLiteral("&Paste")});
  // The edit commands start disabled and get no handler in this method.
  for (int i = 0; i < MEdit->Count(); ++i) MEdit->Items(i)->SetEnabled(false);
  MView = add(root, QStringLiteral("MView"), QStringLiteral("&View"));
  MViewStatusBar = add(MView, QStringLiteral("MViewStatusBar"), QStringLiteral("&Status Bar"));
  MViewStatusBar->SetChecked(true);
  add(MView, QStringLiteral("MViewExplorerBar"), QStringLiteral("&Explorer Bar"));
  TMenuItem* views = add(MView, QStringLiteral("MViewViews"), QStringLiteral("&Views"));
  addAll(views, QStringLiteral("MViews"),
         {QStringLiteral("Add"), QStringLiteral("Delete"), QStringLiteral("-"), QStringLiteral("Dock"),
          QStringLiteral("Undock"), QStringLiteral("Dock All"), QStringLiteral("Undocked To Top"),
          QStringLiteral("-"), QStringLiteral("Rename")});
  MViewFullScreen = add(MView, QStringLiteral("MViewFullScreen"), QStringLiteral("&Full Screen"));
  MViewFullScreen->SetShortCut(QKeySequence(Qt::Key_F11));
  // One command toggles both ways, depending on the state at the moment of the click.
  MViewFullScreen->OnClick = [this](TObject*) { FullScreen ? LeaveFullScreen() : EnterFullScreen(); };
  MViewStatusBar->OnClick = [this](TObject*) { MViewStatusBarClick(); };
  // The lambda states what to do with a document; RunViewsCommand supplies the document. The
  // commands below follow the same pattern.
  onClick("MViewsAdd", [this] { RunViewsCommand([](IOVDocumentForm* d) { d->NewView(ShellMsg(COVMsgUntitled)); }); });
  onClick("MViewsDelete", [this] { RunViewsCommand([](IOVDocumentForm* d) { d->DeleteCurrentView(); }); });
  onClick("MViewsDock", [this] {
    RunViewsCommand([](IOVDocumentForm* d) {
      // A document may have no current view, in which case docking is skipped.
      if (ComPtr<IOVViewForm> view = d->Get_CurrentView()) OleCheck(view->Set_Docked(true));
    });
  });
  onClick("MViewsUndock", [this] { RunViewsCommand([](IOVDocumentForm* d) { d->UnDockCurrentView(); }); });
  onClick("MViewsDockAll", [this] { RunViewsCommand([](IOVDocumentForm* d) { d->DockAllViews(); }); });
  onClick("MViewsUndockedToTop", [this] { RunViewsCommand([](IOVDocumentForm* d) { d->UndockedViewsToTop(); }); });
  onClick("MViewsRename", [this] { RunViewsCommand([](IOVDocumentForm* d) { d->RenameCurrentView(); }); });
  MFavorites = add(root, QStringLiteral("MFavorites"), QStringLiteral("F&avorites"));
  addAll(MFavorites, QStringLiteral("MFavorites"),
         {QStringLiteral("Add To Favorites..."), QStringLiteral("Organize Favorites...")});
  MFavoritesSeparator = add(MFavorites, QStringLiteral("MFavoritesSeparator"), QStringLiteral("-"));
  MFavoritesSeparator->SetVisible(false);
  // The handler sits on the menu's own item, so the favorites are rebuilt when the menu is clicked
  // instead of at each change to the list.
  MFavorites->OnClick = [this](TObject*) { BuildFavoritesMenu(); };
  item("MFavoritesAddToFavorites")->OnClick = [this](TObject*) { AddToFavorites(); };
  item("MFavoritesOrganizeFavorites")->OnClick = [this](TObject*) { MFavoritesOrganizeFavoritesClick(); };
  MTools = add(root, QStringLiteral("MTools"), QStringLiteral("&Tools"));
  MToolsUserSeparator = add(MTools, QStringLiteral("MToolsUserSeparator"), QStringLiteral("-"));
  MToolsUserSeparator->SetVisible(false);
  MToolsMacro = add(MTools, QStringLiteral("MToolsMacro"), ShellMsg(11072));
  MToolsMacro->SetHint(QStringLiteral("Contains VBA commands."));
  TMenuItem* macros = add(MToolsMacro, QStringLiteral("MToolsMacros"), QStringLiteral("&Macros"));
  macros->SetShortCut(QKeySequence(Qt::ALT | Qt::Key_F8));
  macros->SetHint(QStringLiteral("Create/execute a VBA macro."));
  macros->OnClick = [this](TObject*) {
    // The host exists only between CreateMacroHost and CloseDown. The shortcuts set here belong to
    // items created earlier, so both handlers test for it.
    if (!VBA) return;
    VBA->MacrosDialogTitle = ShellMsg(11072);
    VBA->ShowMacrosDialog();
  };
  TMenuItem* editor = add(MToolsMacro, QStringLiteral("MToolsVisualBasicEditor"), QStringLiteral("&Visual Basic Editor"));
  editor->SetShortCut(QKeySequence(Qt::ALT | Qt::Key_F11));
  editor->SetHint(QStringLiteral("Access the VBA editor."));
  editor->OnClick = [this](TObject*) {
    if (VBA) VBA->ShowEditor();
  };
  MToolsVBASeparator = add(MTools, QStringLiteral("MToolsVBASeparator"), QStringLiteral("-"));
  // Shown once a macro host is enabled.
  MToolsMacro->SetVisible(false);
  MToolsVBASeparator->SetVisible(false);
  add(MTools, QStringLiteral("MToolsConfigureTools"), QStringLiteral("&Configure Tools..."))->OnClick =
      [this](TObject*) { MToolsConfigureToolsClick(); };
  MHelp = add(root, QStringLiteral("MHelp"), QStringLiteral("&Help"));
  // Provisional caption from the plain message table; SetUpWithServices sets it again through
  // ShellFmtMsg once the international service can be reached.
  MHelpUsing = add(MHelp, QStringLiteral("MHelpUsing"), FmtMsg(SUsing, VarArrayOf({OleVariant(QStringLiteral("Quorvin"))}), TOVDurUnit{}, 0));
  MHelpUsing->OnClick = [](TObject*) { ShowHelpContext(300); };
  MHelpHints = add(MHelp, QStringLiteral("MHelpHints"), QStringLiteral("&Hints"));
  MHelpHints->OnClick = [this](TObject*) { MHelpHintsClick(); };
  add(MHelp, QStringLiteral("MHelpAbout"), QStringLiteral("&About..."))->OnClick = [this](TObject* sender) {
    MHelpAboutClick(sender);
  };
  add(MHelp, QStringLiteral("MHelpTipOfTheDay"), QStringLiteral("&Tip of the Day..."))->OnClick = [this](TObject*) {
    ExecuteVerb(TipsVerbGUID, SelfAsContainer());
  };
  MHelpCheckForUpdatesSeparator = add(MHelp, QStringLiteral("MHelpCheckForUpdatesSeparator"), QStringLiteral("-"));
  MHelpCheckForUpdates = add(MHelp, QStringLiteral("MHelpCheckForUpdates"), QStringLiteral("Check for &Updates"));
  MHelpCheckForUpdates->OnClick = [this](TObject*) { MHelpCheckForUpdatesClick(); };
  // The update command and its separator stay hidden unless SetUpWithServices finds the feature
  // enabled in the registry.
  MHelpCheckForUpdatesSeparator->SetVisible(false);
  MHelpCheckForUpdates->SetVisible(false);
  SetMenu(MainMenu);
}

ComPtr<IUnknown> TOVBrowserForm::OptionalService(const TGUID& iid) {
  ComPtr<IUnknown> service;
  // Asks the form's controller and treats any result other than S_OK as "not there", giving an
  // empty pointer instead of an exception. Callers have to test the result before using it.
  if (GetFormControlerInterface()->QueryInterface(iid, service.OutPtr()) != S_OK) return {};
  return service;
}

// Constructor step with the services: preferences, web update, subscriptions.
void TOVBrowserForm::SetUpWithServices() {
  LoadMenuImages();
  LoadApplicationImage();
  MHelpUsing->SetCaption(ShellFmtMsg(SUsing, VarArrayOf({OleVariant(QStringLiteral("Quorvin"))})));
  ComPtr<IUnknown> preferences = OptionalService(uuidof<IOVPreferencesService>());
  TRegistry registry;
  // The order of the conditions matters: ReadString reads from the key that OpenKey has just
  // opened. If the mark is not yet "1", the defaults are set, and the mark is written after that;
  // a failing reset throws first and so is tried again at the next start.
  if (registry.OpenKey(ClientRegistryKey + QStringLiteral("\\Preferences"), true) &&
      registry.ReadString(QStringLiteral("Pref Initialized")) != QStringLiteral("1") && preferences) {
    OleCheck(preferences.Query<IOVPreferencesService>()->ResetToDefaults());
    registry.WriteString(QStringLiteral("Pref Initialized"), QStringLiteral("1"));
  }
  if (preferences) {
    // Carries the chooser's "use last profile" flag over into the preference, with the meaning
    // turned round: true becomes "0", do not ask at start-up, and false becomes "1".
    // ReceiveBroadcast converts in the other direction.
    const bool useLast = ReadPersistentPropertyWithDefault(QStringLiteral("UseLastUserRegistryProfile"), OleVariant(false)).ToBool();
    OleCheck(preferences.Query<IOVPreferencesService>()->SetPreference(OleVariant(COVPrefChooseProfileAtStartup),
                                                                      useLast ? QStringLiteral("0") : QStringLiteral("1")));
  }
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // If the key cannot be opened, the two menu items stay hidden as BuildMenus left them.
  if (machine.OpenKey(ClientRegistryKey + QStringLiteral("\\Web Update"), true)) {
    const bool enabled = machine.ReadString(QStringLiteral("Enabled")) == QStringLiteral("1");
    MHelpCheckForUpdates->SetVisible(enabled);
    MHelpCheckForUpdatesSeparator->SetVisible(enabled);
  }
  if (ComPtr<IOVBroadcastService> broadcast = OptionalService(uuidof<IOVBroadcastService>()).Query<IOVBroadcastService>())
    if (ComPtr<IOVBroadcastSubscriber> me = QueryTo<IOVBroadcastSubscriber>(GetFormControlerInterface())) {
      broadcast->ConnectToChannel(UserPreferencesChannel, me.get());
      broadcast->ConnectToChannel(VerbInfoUpdatedChannel, me.get());
    }
  // Called directly, as though a preference broadcast had arrived, so that the font and the
  // profile flag take effect at start-up without waiting for a change.
  ReceiveBroadcast(UserPreferencesChannel, nullptr, OleVariant::Null());
  RegisterTypeLibraries();
}

// The images of the window's own menu items, from the resource manager; a
// missing bitmap leaves its item without one.
void TOVBrowserForm::LoadMenuImages() {
  // Without a resource manager the menu gets no image list at all, and MenuImageList is left
  // unset.
  if (!OptionalService(uuidof<IOVResourceManagerService>())) return;
  MenuImageList = new TImageList(this, 16, 16);
  MenuImageList->SetName(QStringLiteral("MenuImageList"));
  MainMenu->SetImages(MenuImageList);
  AddImageToList(MenuImageList, QStringLiteral("COVBMP_CMN_BLANK"), nullptr);
  const std::pair<const char*, QStringList> images[] = {
      {"COVBMP_CMN_DEFAULT_APPLET_IMAGE", {QStringLiteral("MFileModules")}},
      {"COVBMP_CMN_DOCUMENTS", {QStringLiteral("MFileDocuments")}},
      {"COVBMP_CMN_DOCK", {QStringLiteral("MDocumentsDock"), QStringLiteral("MViewsDock")}},
      {"COVBMP_CMN_UNDOCK", {QStringLiteral("MDocumentsUndock"), QStringLiteral("MViewsUndock")}},
      {"COVBMP_CMN_REFRESH_DOC", {QStringLiteral("MDocumentsRefresh")}},
      {"COVBMP_CMN_REFRESH_ALL_DOC", {QStringLiteral("MDocumentsRefreshAll")}},
      {"COVBMP_CMN_COMMITDATA", {QStringLiteral("MDocumentsSave")}},
      {"COVBMP_CMN_COMMITALLDATA", {QStringLiteral("MDocumentsSaveAll")}},
      {"COVBMP_CMN_CUT", {QStringLiteral("MEditCut")}},
      {"COVBMP_CMN_COPY", {QStringLiteral("MEditCopy")}},
      {"COVBMP_CMN_PASTE", {QStringLiteral("MEditPaste")}},
      {"COVBMP_CMN_VIEWS", {QStringLiteral("MViewViews")}},
      {"COVBMP_CMN_STATUSBAR", {QStringLiteral("MViewStatusBar")}},
      {"COVBMP_CMN_EXPLORERBAR", {QStringLiteral("MViewExplorerBar")}},
      {"COVBMP_CMN_FULLSCREEN", {QStringLiteral("MViewFullScreen")}},
      {"COVBMP_CMN_ADD_VIEW", {QStringLiteral("MViewsAdd")}},
      {"COVBMP_CMN_DELETE_VIEW", {QStringLiteral("MViewsDelete")}},
      {"COVBMP_CMN_BRINGTOTOP", {QStringLiteral("MViewsUndockedToTop")}},
      {"COVBMP_CMN_ADDTOFAV", {QStringLiteral("MFavoritesAddToFavorites")}},
      {"COVBMP_CMN_MANAGEFAV", {QStringLiteral("MFavoritesOrganizeFavorites")}},
      {"COVBMP_CMN_TOOLS", {QStringLiteral("MToolsConfigureTools")}},
      {"COVBMP_CMN_HELP", {QStringLiteral("MHelpUsing")}},
      {"COVBMP_CMN_HINT", {QStringLiteral("MHelpHints")}},
      {"COVBMP_CMN_TIPS", {QStringLiteral("MHelpTipOfTheDay")}},
      {"COVBMP_CMN_ABOUT", {QStringLiteral("MHelpAbout")}},
  };
  for (const auto& [bitmap, items] : images) {
    // One bitmap can serve several items, as with the dock image, so it is added once and its
    // index shared among them.
    const int32_t index = AddImageToList(MenuImageList, QLatin1String(bitmap), nullptr);
    if (index < 0) continue;
    for (const QString& name : items)
      if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetImageIndex(index);
  }
}

// The logo at the status bar's right end, 8 pixels wider than the bitmap;
// hidden without one or when it cannot be loaded.
void TOVBrowserForm::LoadApplicationImage() {
  // Hiding first means that the early return below, taken when there is no bitmap, leaves nothing
  // on the status bar.
  ApplicationImage->hide();
  try {
    // LoadBitmap yields a handle number, with 0 for none. The image itself is found in the global
    // handle table, and the pointer is used only within this method.
    const int32_t id = LoadBitmap(QStringLiteral("COVBMP_APPLICATION_LOGO"));
    const QImage* logo = id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
    if (!logo || logo->isNull()) return;
    ApplicationImage->SetPicture(*logo);
    ApplicationImage->SetCenter(true);
    ApplicationImage->SetWidth(logo->width() + 8);
    ApplicationImage->show();
  } catch (...) {
    ApplicationImage->hide();
  }
}

void TOVBrowserForm::RegisterTypeLibraries() {
  const std::pair<const char*, TGUID> libraries[] = {{"OVAggregationObject.tlb", LIBID_OVAggregationObject},
                                                     {"OVTests.tlb", LIBID_OVTests},
                                                     {"OVFramework.tlb", LIBID_OVFramework}};
  for (const auto& [fileName, libID] : libraries) RegisterTypeLibrary(QLatin1String(fileName), libID, 1, 0);
}

void TOVBrowserForm::RegisterTypeLibrary(const QString& fileName, const TGUID& libID, uint16_t major, uint16_t minor) {
  // Nothing is written to the registry here, whatever the name suggests: the library is loaded
  // through its existing registration, and a failure is logged with the file name and GUID. The
  // file name serves for that message only, and start-up continues.
  if (Failed(LoadRegTypeLib(libID, major, minor, 0)))
    LogError(FmtMsg(SInstallationErrorTypeLibrary, VarArrayOf({OleVariant(fileName), OleVariant(GUIDToString(libID))}),
                    TOVDurUnit{}, 0));
}

void TOVBrowserForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  // The base class sees each broadcast first, including those this window has no use for.
  TOVContainerForm::ReceiveBroadcast(channel, sender, data);
  if (channel.compare(VerbInfoUpdatedChannel, Qt::CaseInsensitive) == 0) {
    // On this channel the data is the GUID text of the verb whose menu item has to be refreshed.
    UpdateVerbMenuItem(data.ToString());
    return;
  }
  if (channel.compare(UserPreferencesChannel, Qt::CaseInsensitive) != 0) return;
  if (ComPtr<IUnknown> preferences = OptionalService(uuidof<IOVPreferencesService>())) {
    ApplyFontPreferences(preferences.get());
    // Stores the opposite of the preference: "1" means ask at start-up, so the flag becomes false;
    // "0" makes it true. An absent value counts as "1".
    WritePersistentProperty(QStringLiteral("UseLastUserRegistryProfile"),
                            OleVariant(PreferenceDef(preferences.get(), COVPrefChooseProfileAtStartup,
                                                     QStringLiteral("1")) != QStringLiteral("1")));
  }
  // Passed on even when the preferences service was missing above.
  if (ComPtr<IOVServiceManager> manager = QueryTo<IOVServiceManager>(GetFormControlerInterface()))
    manager->UserPreferencesChange();
}

void TOVBrowserForm::ApplyFontPreferences(IUnknown* preferences) {
  const QString name = PreferenceDef(preferences, COVPrefFontName, QString());
  const QString size = PreferenceDef(preferences, COVPrefFontSize, QString());
  const QString style = PreferenceDef(preferences, COVPrefFontStyle, QString());
  QFont font = this->font();
  // An empty family or a size that is not a positive number keeps the window's current one; "abc"
  // converts to 0 and is ignored in the same way.
  if (!name.isEmpty()) font.setFamily(name);
  if (!size.isEmpty() && size.toInt() > 0) font.setPointSize(size.toInt());
  // Style is tested by substring, so a text such as "[fsBold,fsItalic]" switches on two attributes
  // and off the other two. An empty preference clears all four.
  font.setBold(style.contains(QStringLiteral("fsBold")));
  font.setUnderline(style.contains(QStringLiteral("fsUnderline")));
  font.setItalic(style.contains(QStringLiteral("fsItalic")));
  font.setStrikeOut(style.contains(QStringLiteral("fsStrikeOut")));
  bool isNumber = false;
  // Text that is not a number, the empty string included, gives character set 0.
  const int charset = PreferenceDef(preferences, COVPrefFontCharset, QString()).toInt(&isNumber);
  FontCharset = isNumber ? charset : 0;
  // The title bar follows the family only; its size, style and colour stay.
  QFont title = DocumentTitlePanel->font();
  // Set explicitly, so that they no longer follow the window's.
  title.setPointSizeF(title.pointSizeF());
  title.setBold(title.bold());
  title.setItalic(title.italic());
  title.setUnderline(title.underline());
  title.setStrikeOut(title.strikeOut());
  title.setFamily(font.family());
  // The window's font is set first and the title's after it. The copy for the title was taken
  // beforehand, so it still has the title bar's own size and style.
  setFont(font);
  DocumentTitlePanel->setFont(title);
}

void TOVBrowserForm::ApplicationIdle(TObject*, bool& done) {
  // "done" travels through the variant in both directions: the contained forms can change it, and
  // whatever they leave decides the idle result.
  OleVariant value(done);
  NotifyContained(IdleNotification, value);
  done = value.ToBool();
}

void TOVBrowserForm::ApplicationException(TObject*, const Exception& e) {
  // Silent exceptions go to the trace service as information and are dropped if there is none. The
  // rest are logged as errors; no dialog is shown for either.
  if (IsSilentException(e)) {
    if (ComPtr<IOVTraceService> trace = OptionalService(uuidof<IOVTraceService>()).Query<IOVTraceService>())
      trace->Trace(EventInformation, QStringLiteral("Silent exception caught in application handler\n") + e.Message());
    return;
  }
  LogError(e.Message());
}

void TOVBrowserForm::LogError(const QString& text) {
  // With no event log service, for example before the services are loaded, the text goes to stderr
  // so that it is not lost.
  if (ComPtr<IOVEventLogService> log = OptionalService(uuidof<IOVEventLogService>()).Query<IOVEventLogService>())
    log->LogEvent(EventFatalError, text);
  else
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

bool HasUserProfiles() {
  TRegistry machine;
  // Counts usable names only: a machine whose profile names are all unusable is treated as having
  // none.
  return !UserProfileNames(machine).isEmpty();
}

void TOVBrowserForm::ChooseUserProfile() {
  TRegistry machine;
  const QStringList names = UserProfileNames(machine);
  // Without profiles nothing is asked and UserRegistryProfile stays as it was.
  if (names.isEmpty()) return;
  if (ReadPersistentPropertyWithDefault(QStringLiteral("UseLastUserRegistryProfile"), OleVariant(false)).ToBool()) {
    const QString last = ReadPersistentPropertyWithDefault(QStringLiteral("UserRegistryProfile"), OleVariant(QString())).ToString();
    // The saved value has the form "\Sales", so the name is tested without its first character. A
    // value that no longer passes falls back to the empty default profile instead of bringing up
    // the chooser.
    UserRegistryProfile = UsableProfileName(last.mid(1)) ? last : QString();
    return;
  }
  // An automation caller has no one to answer the chooser.
  if (StartedByAutomation()) return;
  TStringList entries;
  // The default profile takes index 0, so the profile names start at index 1. Each line reads
  // "name: description", the description coming from the key UserProfileNames left open.
  entries.Add(ShellMsg(SDefaultProfile));
  for (const QString& name : names) entries.Add(name + QStringLiteral(": ") + machine.ReadString(name));
  // The chooser reports its answer through this object, so it must outlive the form; it is still
  // read after the form has been freed.
  TOVProfileChooserFormCallback callback;
  callback.InitialIndex = ReadPersistentPropertyWithDefault(QStringLiteral("Last User Profile Selection"), OleVariant(0)).ToInteger();
  TOVProfileChooserForm* chooser = TOVForm::Create<TOVProfileChooserForm>(callback);
  chooser->SetCaption(ShellMsg(SSelectUserProfile));
  chooser->SetProfiles(entries);
  const int result = chooser->ShowModal();
  chooser->Free();
  // On cancel nothing is saved: the previous selection and the "always use" flag stay, and the
  // session runs with the profile it already had.
  if (result != mrOk) return;
  // Takes the text before the first colon and puts a backslash in front: "Sales: Sales office"
  // gives "\Sales". Index 0, or one outside the list, leaves UserRegistryProfile untouched.
  if (callback.SelectedIndex > 0 && callback.SelectedIndex < entries.Count())
    UserRegistryProfile = QStringLiteral("\\") + entries.Strings(callback.SelectedIndex).section(QLatin1Char(':'), 0, 0);
  WritePersistentProperty(QStringLiteral("Last User Profile Selection"), OleVariant(callback.SelectedIndex));
  WritePersistentProperty(QStringLiteral("UseLastUserRegistryProfile"), OleVariant(callback.AlwaysUse));
}

void TOVBrowserForm::ShutDown() {
  // Reached from FormClose and again from CloseDown, so each step has to tolerate a second run.
  // Logoff comes first, while the plug-ins and the published window are still in place.
  Logoff();
  CommonToolVerbs.clear();
  m_preparedPlugIns.clear();
  PlugIns.clear();
  // Clears the global only if it still refers to this window; another browser window may have
  // published itself since.
  if (GBrowserForm && GBrowserForm.get() == GetBrowserForm().get()) GBrowserForm.Reset();
  MemoryStressThread.reset();
  TRegistry registry;
  // If the key cannot be opened this throws. By then the steps above are done, and CloseDown
  // catches the exception and prints it.
  if (!registry.OpenKey(TempKey, true))
    throw Exception(QStringLiteral("Cannot open registry for 1st day of the week setting!"));
  registry.DeleteValue(StartOfWeekValue);
}

void TOVBrowserForm::ShowStressCaption() { SetCaption(StressCaption); }

// Creating the object is enough: the controller passed in is what makes the browser interface
// reachable, and AfterConstruction depends on that straight afterwards.
void TOVBrowserForm::CreateBrowserInnerObject() { new TOVBrowserFormInnerObject(FormControler()); }
void TOVBrowserForm::CreateSysInfosInnerObject() {
  // The profile is passed as a function, so it is read at the time of asking and not frozen at its
  // value during construction.
  new TOVSysInfosInnerObject(FormControler(), [this] { return UserRegistryProfile; });
}
// This class asks for no credentials. The result matters to StartUp: false there announces an
// aborted logon and terminates the application.
bool TOVBrowserForm::Logon() { return true; }
void TOVBrowserForm::Logoff() {}

void TOVBrowserForm::WriteStartOfWeek() {
  TRegistry registry;
  if (!registry.OpenKey(TempKey, true))
    throw Exception(QStringLiteral("Cannot open registry for 1st day of the week setting!"));
  // GetStartOfWeek returns 1 in this class, so the stored text is "1". StartUp writes it before
  // the plug-ins are loaded.
  registry.WriteString(StartOfWeekValue, QString::number(GetStartOfWeek()));
}

int32_t TOVBrowserForm::GetStartOfWeek() { return 1; }
QString TOVBrowserForm::GetApplicationTitle() { return ApplicationTitle; }

TOVLoadingAndWelcomeForm* TOVBrowserForm::GetLoadingFormClass(const QString& caption, IOVContainerForm* container) {
  // Returns a newly created form, although the name speaks of a class; the caller keeps it in
  // m_splash and disposes of it through CloseSplash.
  return TOVForm::Create<TOVLoadingAndWelcomeForm>(TOVContainedFormArgs{caption, container, {}, 0, {}});
}

TOVContainedFormClass TOVBrowserForm::GetAboutFormClass() { return TOVContainedFormClass::Of<TOVAboutForm>(); }

void TOVBrowserForm::MHelpAboutClick(TObject*) {
  TOVContainedForm* about =
      GetAboutFormClass().Create(ShellMsg(SAbout), QueryTo<IOVContainerForm>(GetFormControlerInterface()).get());
  // The cast is unchecked, so the class returned by GetAboutFormClass must be a modal form.
  // ShowModalAndFree also disposes of it, and the pointer must not be used afterwards.
  ShowModalAndFree(static_cast<TOVModalForm*>(about));
}

// Returns a factory function; OpenDocument calls it with the name, mode, container and scenario to
// obtain the form.
TOVDocumentFormClass TOVBrowserForm::GetDocumentFormClass() { return &CreateDocumentForm<TOVDocumentForm>; }

ComPtr<IOVDocumentForm> TOVBrowserForm::OpenDocument(const QString& name, bool readOnly, const QString& scenarioName) {
  try {
    TOVDocumentForm* document =
        GetDocumentFormClass()({name, readOnly, QueryTo<IOVContainerForm>(GetFormControlerInterface()), scenarioName});
    // The interface is fetched after Show, so a form that fails while being shown ends in the
    // handler below and no pointer to it is returned.
    document->Show();
    ComPtr<IOVDocumentForm> result;
    document->FormControler()->QueryInterface(uuidof<IOVDocumentForm>(), result.OutPtr());
    return result;
  } catch (...) {
    // The exception is kept as a pointer because it is needed twice: to find out whether it is
    // silent, and to be thrown again for its text. A type not derived from std::exception leaves
    // the message empty.
    const std::exception_ptr error = std::current_exception();
    if (IsSilentException(error)) return {};
    QString message;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    // A document that cannot be opened leads to a log entry and an empty result, not to an
    // exception. RestoreOpenedDocuments depends on this to carry on with the next one.
    if (ComPtr<IOVEventLogService> log = OptionalService(uuidof<IOVEventLogService>()).Query<IOVEventLogService>())
      log->LogEvent(EventInformation, ShellFmtMsg(SUnableToOpenDocument, VarArrayOf({OleVariant(name)})) +
                                          QStringLiteral("\n") + message);
    return {};
  }
}

void TOVBrowserForm::GetLastDocument(QString& name, bool& readOnly) {
  // Reports that there is no last document; StartUp then falls back to the name "_Untitled_".
  name.clear();
  readOnly = false;
}

void TOVBrowserForm::RestoreOpenedDocuments() {
  for (int n = 0;; ++n) {
    // Entries are numbered from 0 without gaps, as FormClose writes them, so the first empty one
    // ends the loop.
    const QString entry = ReadPersistentProperty(QStringLiteral("OpenedDocument_%1").arg(n)).ToString();
    if (entry.isEmpty()) break;
    const int split = entry.indexOf(QLatin1Char(';'));
    // "Budget;Main" opens document "Budget" with scenario "Main"; an entry without a semicolon is
    // all name. The read-only state is not part of the entry, so restored documents are opened for
    // writing.
    OpenDocument(split < 0 ? entry : entry.left(split), false, split < 0 ? QString() : entry.mid(split + 1));
    // Lets the window repaint and react between documents, which can be slow to open.
    QCoreApplication::processEvents();
  }
}

int32_t TOVBrowserForm::GetClassID(const OleVariant& objectClass) {
  // Only a variant of integer type is taken as a class ID; another type, such as a string holding
  // digits, gives 0.
  return objectClass.VarType() == varInteger ? objectClass.ToInteger() : 0;
}

void TOVBrowserForm::BringToFront() {
  // Raising a minimized window would not bring it back on screen, so it is restored first.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

bool TOVBrowserForm::AcquireRegistryLock() { return m_registryLock.Acquire(RegistryLockTimeout); }
void TOVBrowserForm::ReleaseRegistryLock() { m_registryLock.Release(); }
// Used on the ways out, namely an aborted logon, a failed start and FormClose, whereas the
// ordinary end of start-up calls ReleaseRegistryLock.
void TOVBrowserForm::ReleaseRegistryLockCompletely() { m_registryLock.ReleaseCompletely(); }

void TOVBrowserForm::FormMinInfo(TPoint& size) { size = TPoint(320, 200); }
void TOVBrowserForm::FormMaxInfo(TPoint& size) { size = TPoint(0, 0); }

TWinControl* TOVBrowserForm::GetContainedFormWinControlByType(int32_t formType) {
  // Asking where documents go has a side effect: the title bar, hidden by FormShow, is shown
  // again. Type 3 maps to the tool pane, and other types get no place in this window.
  if (formType == 1) {
    DocumentTitlePanel->show();
    return DocumentsPageControl;
  }
  if (formType == 3) return CommonToolHostPanel;
  return nullptr;
}

void TOVBrowserForm::SelectContainedFormByCookie(int32_t cookie) {
  TOVContainerForm::SelectContainedFormByCookie(cookie);
  ComPtr<IOVContainedForm> form = GetContainedFormByCookie(cookie);
  bool docked = false;
  // The title bar describes docked documents only, so selecting an undocked one leaves it
  // unchanged. A failing Get_Docked counts as not docked.
  if (form && FormTypeOf(form.get()) == 1 && form->Get_Docked(docked) >= 0 && docked)
    ShowDocumentTitle(form.Query<IOVDocumentForm>().get());
}

ComPtr<IOVDocumentForm> TOVBrowserForm::ActiveDocument() {
  // Each page's Tag holds the cookie of the form docked in it, which is how a page leads back to
  // its document. With no page the result is empty.
  TTabSheet* page = DocumentsPageControl->ActivePage();
  ComPtr<IOVContainedForm> form = page ? GetContainedFormByCookie(page->Tag()) : nullptr;
  return form ? form.Query<IOVDocumentForm>() : nullptr;
}

void TOVBrowserForm::ShowDocumentTitle(IOVDocumentForm* document) {
  // A null document clears both texts.
  DocumentComboButton->SetCaption(document ? document->Get_DocumentTitle() : QString());
  DocumentTitleInfoLabel->SetCaption(document ? document->Get_DocumentInfo() : QString());
}

void TOVBrowserForm::DocumentTitlePanelResize() {
  const int textWidth = QFontMetrics(DocumentTitleInfoLabel->font()).horizontalAdvance(DocumentTitleInfoLabel->Caption());
  // The button may take what the information text leaves free, less a margin of 20: a label 400
  // wide with 250 of text allows 130. If the text does not fit, the result is held at 0 instead of
  // going negative.
  DocumentComboButton->setMaximumWidth(std::max(0, DocumentTitleInfoLabel->Width() - textWidth - 20));
}

QString TOVBrowserForm::GetHistoryRegistryKey() {
  // Named after the actual class, which the destructor no longer sees.
  if (m_historyKey.isEmpty()) m_historyKey = ClientRegistryKey + QStringLiteral("\\History\\") + ClassName();
  return m_historyKey;
}

ComPtr<IOVBrowserForm> TOVBrowserForm::GetBrowserForm() {
  return QueryTo<IOVBrowserForm>(GetFormControlerInterface());
}

QRect MainWindowBounds(const QRect& saved) {
  // A null rectangle means nothing was saved. For saved bounds the screen under their center is
  // chosen; if that monitor is gone, the primary one takes over.
  const QScreen* screen = saved.isNull() ? nullptr : QGuiApplication::screenAt(saved.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen to measure against, saved bounds are returned as they are, and a first start
  // gets the size BuildControls uses.
  if (!screen) return saved.isNull() ? QRect(10, 10, 780, 570) : saved;
  const QRect area = screen->availableGeometry();
  if (saved.isNull()) {
    // The first start takes nine tenths of the free area, centered: 1920 by 1040 gives 1728 by
    // 936.
    QRect first(0, 0, area.width() * 9 / 10, area.height() * 9 / 10);
    first.moveCenter(area.center());
    return first;
  }
  // The size is cut down to the screen before the position is adjusted. The two clamps below need
  // this, since std::clamp requires an upper limit not smaller than the lower one.
  QRect placed(saved.topLeft(), saved.size().boundedTo(area.size()).expandedTo(QSize(1, 1)));
  // QRect::right is one less than left plus width, hence the added 1. On an area 1920 wide a
  // window of width 800 can start at 1120 at most, so a saved left of 1500 becomes 1120.
  placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
  placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
  return placed;
}

void TOVBrowserForm::LoadClassContext() {
  TOVContainerForm::LoadClassContext();
  auto read = [this](const char* name, const OleVariant& def) {
    return ReadPersistentPropertyWithDefault(QLatin1String(name), def);
  };
  // A stored Width is the sign that bounds were saved at all. The defaults in the reads that
  // follow fill in single missing values; if Width is absent, a null rectangle makes
  // MainWindowBounds choose the first size.
  const bool boundsSaved = !ReadPersistentProperty(QStringLiteral("Width")).IsEmpty();
  const QRect bounds =
      boundsSaved ? QRect(read("Left", OleVariant(10)).ToInteger(), read("Top", OleVariant(10)).ToInteger(),
                          read("Width", OleVariant(780)).ToInteger(), read("Height", OleVariant(570)).ToInteger())
                  : QRect();
  const QRect placed = MainWindowBounds(bounds);
  SetBounds(placed.x(), placed.y(), placed.width(), placed.height());
  // 0 stands for normal, 1 for minimized and 2 for maximized. The state is only remembered here
  // and anything else becomes 0; StartUp applies it once the workspace is ready.
  SavedWindowState = read("WindowState", OleVariant(0)).ToInteger();
  if (SavedWindowState < 0 || SavedWindowState > 2) SavedWindowState = 0;
  BrowserRzSplitter->SetPercent(read("Splitter", OleVariant(30)).ToInteger());
  SetShowHint(read("ShowHint", OleVariant(true)).ToBool());
  SelectedTool = read("SelectedTool", OleVariant(QString())).ToString();
  SelectedDocument = read("SelectedDocument", OleVariant(QString())).ToString();
  ExplorerBarVisibleAtStart = read("ExplorerBarVisible", OleVariant(true)).ToBool();
  const bool statusBar = read("StatusBarVisible", OleVariant(true)).ToBool();
  RzStatusBar->setVisible(statusBar);
  // The menu tick has to be set along with the bar's visibility, as the two are separate states.
  MViewStatusBar->SetChecked(statusBar);
  Favorites.clear();
  // The numbering has no gaps, since SaveClassContext rewrites the whole list, so reading stops at
  // the first missing entry.
  for (int n = 0;; ++n) {
    const QString bookmark = ReadPersistentProperty(QStringLiteral("Bookmark_%1").arg(n)).ToString();
    if (bookmark.isEmpty()) break;
    Favorites << bookmark;
  }
}

void TOVBrowserForm::SaveClassContext() {
  TOVContainerForm::SaveClassContext();
  // The bounds SetBounds takes: the frame's place and the client area's size,
  // as LoadClassContext gives them back.
  QRect bounds(pos(), size());
  if (isMinimized() || isMaximized()) {
    // A minimized or maximized window saves the bounds it would be restored to. normalGeometry
    // leaves out the frame while pos includes it, so the rectangle is moved by the difference: pos
    // (0, 0) with the client area at (8, 31) shifts it by (-8, -31). Without this the window would
    // creep down and right from session to session.
    bounds = normalGeometry();
    bounds.translate(pos() - geometry().topLeft());  // to the frame, as a restored window has it
  }
  WritePersistentProperty(QStringLiteral("Top"), OleVariant(bounds.top()));
  WritePersistentProperty(QStringLiteral("Left"), OleVariant(bounds.left()));
  WritePersistentProperty(QStringLiteral("Width"), OleVariant(bounds.width()));
  WritePersistentProperty(QStringLiteral("Height"), OleVariant(bounds.height()));
  WritePersistentProperty(QStringLiteral("WindowState"), OleVariant(isMinimized() ? 1 : isMaximized() ? 2 : 0));
  WritePersistentProperty(QStringLiteral("Splitter"), OleVariant(BrowserRzSplitter->Percent()));
  WritePersistentProperty(QStringLiteral("ShowHint"), OleVariant(ShowHint()));
  WritePersistentProperty(QStringLiteral("SelectedTool"), OleVariant(SelectedTool));
  WritePersistentProperty(QStringLiteral("SelectedDocument"), OleVariant(SelectedDocument));
  WritePersistentProperty(QStringLiteral("UserRegistryProfile"), OleVariant(UserRegistryProfile));
  WritePersistentProperty(QStringLiteral("ExplorerBarVisible"), OleVariant(BrowserRzSplitter->Position() > 0));
  // isHidden tells whether the bar itself was hidden. isVisible would also be false while the main
  // window is not on screen, and the bar would then be saved as switched off.
  WritePersistentProperty(QStringLiteral("StatusBarVisible"), OleVariant(!RzStatusBar->isHidden()));
  // The old entries are removed by prefix before the list is written. If three bookmarks were
  // stored and two remain, a leftover "Bookmark_2" would otherwise return at the next start.
  ClearPersistentProperty(QStringLiteral("Bookmark_"), true);
  for (int n = 0; n < Favorites.size(); ++n)
    WritePersistentProperty(QStringLiteral("Bookmark_%1").arg(n), OleVariant(Favorites[n]));
}

void TOVBrowserForm::FormShow(TObject* sender) {
  // Read before the base class runs, because its FormShow may change what Shown reports. Later
  // shows stop after the base call, so start-up happens once.
  const bool firstShow = !Shown();
  TOVContainerForm::FormShow(sender);
  if (!firstShow) return;
  DocumentTitlePanel->hide();
  MHelpHints->SetChecked(ShowHint());
  try {
    // The checks in StartUp report failure by throwing; the handler turns that into one message
    // and the end of the application.
    StartUp();
  } catch (const std::exception& e) {
    StartupFailed(QString::fromUtf8(e.what()));
  }
}

void TOVBrowserForm::StartUp() {
  // This failure dates from AfterConstruction, where it was only recorded. It is tested before the
  // services because a missed lock is also why they were not loaded.
  if (!RegistryLockAcquired)
    throw Exception(QStringLiteral(
        "Could not update registry for plugins and services.\rTime out expired while acquiring registry lock."));
  if (!ServicesLoaded) throw Exception(QStringLiteral("Cannot load one or more application services!"));
  if (!MemoryStressThread && HasMemoryStressSwitch(CommandLineArguments())) {
    // Created only with the MemoryStress argument and only once; ShutDown destroys it.
    MemoryStressThread = std::make_unique<TOVMemoryStressThread>(this, [this](const QString& caption) {
      StressCaption = caption;
      ShowStressCaption();
    });
    MemoryStressThread->start(QThread::LowestPriority);
  }
  if (!Logon()) {
    Inform(ShellMsg(SLogonAborted));
    // WMStartupCompleted will not run on this path, so the lock is given up here.
    ReleaseRegistryLockCompletely();
    TerminateApplication();
    return;
  }
  ComPtr<IOVContainerForm> me = QueryTo<IOVContainerForm>(GetFormControlerInterface());
  // A window that starts minimized gets no splash form, which is why m_splash is tested further
  // down.
  if (SavedWindowState != 1) {
    m_splash = GetLoadingFormClass(ShellMsg(SWelcome), me.get());
    m_splash->Show();
    // Draws at once: the loading below may not return to the message loop for a while.
    m_splash->repaint();
    m_splash->SetMessage(ShellMsg(SLoadingRegionalSettings));
  }
  WriteStartOfWeek();
  // The plug-ins have to be in place before the automatic verbs, the tool menus and the restored
  // documents.
  LoadPlugIns();
  if (m_splash) m_splash->SetMessage(ShellMsg(SRestoringWorkspace));
  if (ComPtr<IOVAutoNavService> autoNav = QueryTo<IOVAutoNavService>(me.get())) autoNav->RegisterDetailApplets();
  ExecuteAutoExecuteVerbs();
  FillCommonToolPopupMenu();
  LoadToolsMenu();
  GetLastDocument(LastDocumentName, LastDocumentReadOnly);
  if (LastDocumentName.isEmpty()) LastDocumentName = QStringLiteral("_Untitled_");
  RestoreOpenedDocuments();
  // The default document is opened only if no restored one occupies a page. If that fails too, the
  // title bar is hidden again so that it does not stand there empty.
  if (DocumentsPageControl->PageCount() == 0) {
    OpenDocument(LastDocumentName, LastDocumentReadOnly, QString());
    if (DocumentsPageControl->PageCount() == 0) DocumentTitlePanel->hide();
  }
  ExecuteCommandLineApplet();
  CreateMacroHost();
  if (m_splash) {
    m_splash->ProgressBar->IncPartsByOne();
    CloseSplash();
  }
  // Posted rather than called, so the tips appear once StartUp has returned and the message loop
  // runs. The completion message is posted later and therefore arrives after this one.
  PostMessage(Handle(), WM_OVSTARTUPTIPS);
  SetCaption(GetApplicationTitle());
  // Applied after the documents and tools are in place, using the state LoadClassContext
  // remembered.
  if (SavedWindowState == 1) setWindowState(Qt::WindowMinimized);
  else if (SavedWindowState == 2) setWindowState(Qt::WindowMaximized);
  if (!SelectedDocument.isEmpty())
    for (const ComPtr<IOVDocumentForm>& document : Documents()) {
      QString guid;
      // SelectedDocument holds the instance GUID that FormClose saved from the active document. If
      // no open document carries it, the current selection stays.
      if (document->Get_InstanceGUID(guid) >= 0 && guid == SelectedDocument) {
        SelectContainedFormByCookie(CookieOf(document.get()));
        break;
      }
    }
  // Handled by WMStartupCompleted, which sets the flag, releases the registry lock and tells the
  // subscribers.
  PostMessage(Handle(), WM_OVSTARTUPCOMPLETED);
}

void TOVBrowserForm::ExecuteAutoExecuteVerbs() {
  for (const QString& verbGUID : std::as_const(AutoExecuteVerbs))
    if (IsVerbAvailable(verbGUID)) {
      // Verbs that are not available are passed over silently, and pending events are handled
      // after each one that runs.
      ExecuteVerb(verbGUID, SelfAsContainer());
      QCoreApplication::processEvents();
    }
}

// "/Applet:<verb GUID>" opens that applet once the workspace is back.
void TOVBrowserForm::ExecuteCommandLineApplet() {
  QString value = FindCommandLineParam(QStringLiteral("Applet"), CommandLineArguments());
  if (value.isEmpty()) return;
  // Removes everything up to and including the first colon, so "/Applet:{...}" leaves "{...}".
  // Without a colon indexOf gives -1, nothing is removed, and the value is used as it stands.
  value.remove(0, value.indexOf(QLatin1Char(':')) + 1);
  ExecutePlugInVerbIntoDocument(value, nullptr);
}

void TOVBrowserForm::CreateMacroHost() {
  // Both services are optional: the host is created in any case, with an empty application object
  // or an empty name if need be. Its Enabled flag then decides whether the macro menu appears.
  ComPtr<IDispatch> application;
  if (ComPtr<IOVScripterService> scripter = OptionalService(uuidof<IOVScripterService>()).Query<IOVScripterService>())
    application = scripter->Get_Objects(QStringLiteral("Application"));
  QString name;
  if (ComPtr<IOVSysInfosService> infos = OptionalService(uuidof<IOVSysInfosService>()).Query<IOVSysInfosService>())
    name = infos->Get_ApplicationName();
  VBA = std::make_unique<TOVVBA>(application, name);
  MToolsMacro->SetVisible(VBA->Enabled);
  MToolsVBASeparator->SetVisible(VBA->Enabled);
}

void TOVBrowserForm::ShowTipsAtStartup() {
  ComPtr<IOVPreferencesService> preferences = OptionalService(uuidof<IOVPreferencesService>()).Query<IOVPreferencesService>();
  if (!preferences) return;
  QString value;
  // A preference that was never set comes back empty and counts as "show the tips", the same as
  // "1".
  OleCheck(preferences->GetPreference(OleVariant(COVPrefDidYouKnowAtStartUp), value));
  // Without the tips plug-in there is nothing to show, and no error either.
  if ((value.isEmpty() || value == QStringLiteral("1")) && FindPlugInByVerbGUID(TipsVerbGUID))
    ExecuteVerb(TipsVerbGUID, SelfAsContainer());
}

void TOVBrowserForm::CloseSplash() {
  if (!m_splash) return;
  // The member is cleared before Close, so a nested call finds nothing left to do. Close may
  // delete the form; the QPointer then turns null and Free is skipped, which prevents a double
  // deletion.
  QPointer<TOVLoadingAndWelcomeForm> splash(std::exchange(m_splash, nullptr));
  OleCheck(splash->ContainedInterface()->Close());
  if (splash) splash->Free();
}

void TOVBrowserForm::StartupFailed(const QString& message) {
  // The splash form goes first so that it does not cover the message. Subscribers learn of the
  // failure before the user is asked to confirm it, since Inform waits for an answer.
  CloseSplash();
  if (ServicesLoaded) BroadcastStartupCompleted(false);
  // Without services the message uses fixed text, and after the usage text nothing more is shown.
  if (!UsageShown)
    Inform(ServicesLoaded ? ShellMsg(SStartupError) + QStringLiteral("\r\r") + message
                          : QStringLiteral("An error occured during application startup!\r\r") + message);
  ReleaseRegistryLockCompletely();
  TerminateApplication();
}

void TOVBrowserForm::BroadcastStartupCompleted(bool completed) {
  if (ComPtr<IOVBroadcastService> broadcast = OptionalService(uuidof<IOVBroadcastService>()).Query<IOVBroadcastService>())
    broadcast->SendToChannel(StartupCompletedChannel, GetFormControlerInterface(), OleVariant(completed), false);
}

void TOVBrowserForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_OVKILLAPPLICATION:
      // _exit ends the process at once without running destructors or exit handlers, so buffered
      // output would be lost if it were not flushed here. None of the window's closing steps take
      // place.
      std::fflush(nullptr);
      ::_exit(1);
    case WM_OVSTARTUPTIPS:
      ShowTipsAtStartup();
      return;
    // The window's own messages return without reaching the base class; the default branch passes
    // on the rest.
    case WM_OVDOCUMENTSWORK:
      WMUndockedDocumentsToTop();
      return;
    case WM_OVSTARTUPCOMPLETED:
      WMStartupCompleted();
      return;
    default:
      TOVContainerForm::WndProc(message);
  }
}

void TOVBrowserForm::WMStartupCompleted() {
  // Set before the broadcast, so a subscriber that asks Get_StartupCompleted while handling it
  // gets true.
  StartupCompleted = true;
  // Ends the hold on the registry lock that began in AfterConstruction.
  if (RegistryLockAcquired) ReleaseRegistryLock();
  BroadcastStartupCompleted(true);
  if (DocumentsPageControl->PageCount() == 0) DocumentTitlePanel->hide();
}

void TOVBrowserForm::WMUndockedDocumentsToTop() {
  for (const ComPtr<IOVDocumentForm>& document : Documents()) {
    // Starts as docked, so a document that fails to answer is not given the focus. Its undocked
    // views are raised in either case.
    bool docked = true;
    if (document->Get_Docked(docked) >= 0 && !docked) document->SetFocus();
    document->UndockedViewsToTop();
  }
}

std::vector<ComPtr<IOVDocumentForm>> TOVBrowserForm::Documents() {
  std::vector<ComPtr<IOVDocumentForm>> documents;
  ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
    // A form counts as a document when it reports type 1 and also offers the document interface,
    // whether docked or not. The returned references keep the forms alive while callers close or
    // move them.
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(sink);
    if (form && FormTypeOf(form.get()) == 1)
      if (ComPtr<IOVDocumentForm> document = QueryTo<IOVDocumentForm>(sink)) documents.push_back(document);
  });
  return documents;
}

void TOVBrowserForm::FormCloseQuery(TObject* sender, bool& canClose) {
  // Without a preferences service the value is "0", so no question is asked.
  if (PreferenceDef(OptionalService(uuidof<IOVPreferencesService>()).get(), COVPrefAskBeforeClose,
                    QStringLiteral("0")) != QStringLiteral("0")) {
    bool dontShowAgain = false;
    ComPtr<IOVContainerForm> me = QueryTo<IOVContainerForm>(GetFormControlerInterface());
    auto* question = TOVForm::Create<TOVCloseQueryForm>(TOVContainedFormArgs{ApplicationTitle, me, {}, 0, {}});
    question->DontShowAgain = &dontShowAgain;
    if (ShowModalAndFree(question) != mrYes) canClose = false;  // No, Esc and the close button stay
    // Saved whatever the answer was: ticking "don't show again" and then choosing No still
    // switches the question off. "0" means do not ask.
    if (ComPtr<IOVPreferencesService> preferences = OptionalService(uuidof<IOVPreferencesService>()).Query<IOVPreferencesService>())
      OleCheck(preferences->SetPreference(OleVariant(COVPrefAskBeforeClose),
                                          dontShowAgain ? QStringLiteral("0") : QStringLiteral("1")));
  }
  // A No ends here, before the contained forms are asked. canClose may also have arrived as false
  // from the caller.
  if (!canClose) return;
  // Set before the base class puts the question to the contained forms, and taken back below if
  // one of them refuses.
  WillClose = true;
  TOVContainerForm::FormCloseQuery(sender, canClose);
  if (canClose) return;
  // Refused: no form is left believing it will close (its own close button
  // and the commits that follow depend on it).
  WillClose = false;
  // Goes over the widgets of the whole application, not just this window's children, so that
  // undocked forms are reset too.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* form = dynamic_cast<TOVContainerForm*>(widget)) form->WillClose = false;
}

void TOVBrowserForm::FormClose(TObject* sender, TCloseAction& action) {
  IsClosing = true;
  TOVContainerForm::FormClose(sender, action);
  LeaveFullScreen();
  // Removes the old entries first: the loop ends at the first number for which nothing could be
  // cleared, and its body is empty because the condition does the work. Otherwise a session with
  // fewer documents would bring back old ones.
  for (int n = 0; ClearPersistentProperty(QStringLiteral("OpenedDocument_%1").arg(n), false); ++n) {
  }
  int j = 0;
  // The list must be written before CloseAllContainedForms, after which no documents are left to
  // ask. With a single-document window only the first is recorded.
  for (const ComPtr<IOVDocumentForm>& document : Documents()) {
    QString name, first;
    document->Get_ContainedFormName(name);
    document->Get_FirstContainedFormName(first);
    WritePersistentProperty(QStringLiteral("OpenedDocument_%1").arg(j++), OleVariant(name + QLatin1Char(';') + first));
    if (!MultipleDocuments) break;
  }
  SelectedTool.clear();
  SelectedDocument.clear();
  // Stays empty without an active document; StartUp then leaves the selection alone.
  if (ComPtr<IOVDocumentForm> active = ActiveDocument()) active->Get_InstanceGUID(SelectedDocument);
  CloseAllContainedForms();
  if (HasContainedForm()) {
    Inform(QStringLiteral("Internal error! Some forms are still opened after every one of them reported True in "
                          "there CloseQuery!"));
    // A form that is still open keeps the window open, and ShutDown is not run under it.
    action = caNone;
  } else {
    ShutDown();
  }
  // Done on both paths, so a refused close also gives up the lock.
  ReleaseRegistryLockCompletely();
}

void TOVBrowserForm::SetBrowserFocus(IUnknown* form) {
  // Two interface pointers to one COM object may differ; querying both for IUnknown gives the
  // identity that can be compared. Without it, setting the focus to the same form again would send
  // a needless lose and receive pair.
  ComPtr<IUnknown> identity = QueryTo<IUnknown>(form);
  if (identity.get() == m_browserFocusForm.get()) return;
  if (ComPtr<IOVContainedForm> old = m_browserFocusForm ? QueryTo<IOVContainedForm>(m_browserFocusForm.get()) : nullptr)
    old->LoseBrowserFocus();
  // The old form is told first, then the member changes, then the new form is told, so the new
  // holder is already on record when it receives the focus.
  m_browserFocusForm = identity;
  if (ComPtr<IOVContainedForm> now = QueryTo<IOVContainedForm>(form)) now->ReceiveBrowserFocus();
}

void TOVBrowserForm::RemoveBrowserFocus(IUnknown* form) {
  ComPtr<IUnknown> identity = QueryTo<IUnknown>(form);
  // A form that does not hold the focus cannot take it from another; such a request is ignored.
  if (!m_browserFocusForm || identity.get() != m_browserFocusForm.get()) return;
  // Moved out before the notification, so the window no longer records the form as holder while it
  // handles the loss.
  ComPtr<IUnknown> old = std::move(m_browserFocusForm);
  if (ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(old.get())) contained->LoseBrowserFocus();
}

// ---- TOVBrowserFormInnerObject

TOVBrowserFormInnerObject::TOVBrowserFormInnerObject(TOVFormControler* controller)
    : TOVContainerFormSlots(controller) {}

template <class R, class F>
R TOVBrowserFormInnerObject::WithBrowser(R none, F&& body) {
  return SafeCall([&]() -> R {
    // The window is looked up on each call instead of being stored. If the controlled form is gone
    // or is of another class, the caller gets "none", the neutral result each method chooses.
    auto* browser = dynamic_cast<TOVBrowserForm*>(GetControledForm());
    return browser ? body(browser) : none;
  });
}

template <class F>
void TOVBrowserFormInnerObject::WithBrowser(F&& body) {
  SafeCall([&] {
    if (auto* browser = dynamic_cast<TOVBrowserForm*>(GetControledForm())) body(browser);
  });
}

void TOVBrowserFormInnerObject::DelayedClose(int32_t seconds) {
  WithBrowser([&](TOVBrowserForm* b) {
    // A new request starts its waits afresh and replaces the interval of one still running.
    // Negative seconds count as 0, and 5 becomes 5000 milliseconds. The call returns at once; the
    // timer does the closing.
    b->DelayedCloseWaits = 0;
    b->DelayCloseTimer->SetInterval(uint32_t(std::max(0, seconds)) * 1000);
    b->DelayCloseTimer->SetEnabled(true);
  });
}

ComPtr<IOVDocumentForm> TOVBrowserFormInnerObject::OpenDocument(const QString& name, bool readOnly) {
  return WithBrowser(ComPtr<IOVDocumentForm>(), [&](TOVBrowserForm* b) { return b->OpenDocument(name, readOnly, {}); });
}

void TOVBrowserFormInnerObject::CloseAllDocuments() {
  WithBrowser([](TOVBrowserForm* b) { b->CloseAllDocuments(); });
}

OleVariant TOVBrowserFormInnerObject::ExecuteVerb(const QString& verbGUID, IDispatch* container) {
  return WithBrowser(OleVariant(), [&](TOVBrowserForm* b) { return b->ExecuteVerb(verbGUID, OleVariant(container)); });
}
OleVariant TOVBrowserFormInnerObject::ExecuteVerbWithInfos(const QString& verbGUID, IDispatch* container,
                                                           const OleVariant& infos) {
  return WithBrowser(OleVariant(), [&](TOVBrowserForm* b) {
    return b->ExecuteVerbWithInfos(verbGUID, OleVariant(container), infos);
  });
}
OleVariant TOVBrowserFormInnerObject::ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown* caller,
                                                                int32_t position) {
  return WithBrowser(OleVariant(), [&](TOVBrowserForm* b) {
    return b->ExecutePlugInVerbIntoView(verbGUID, caller, OleVariant(), position);
  });
}
OleVariant TOVBrowserFormInnerObject::ExecutePlugInVerbIntoViewWithInfos(const QString& verbGUID, IUnknown* caller,
                                                                         int32_t position, const OleVariant& infos) {
  return WithBrowser(OleVariant(), [&](TOVBrowserForm* b) {
    return b->ExecutePlugInVerbIntoView(verbGUID, caller, infos, position);
  });
}
OleVariant TOVBrowserFormInnerObject::ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown* document) {
  return WithBrowser(OleVariant(), [&](TOVBrowserForm* b) { return b->ExecutePlugInVerbIntoDocument(verbGUID, document); });
}
bool TOVBrowserFormInnerObject::IsVerbAvailable(const QString& verbGUID, IUnknown* document) {
  return WithBrowser(false, [&](TOVBrowserForm* b) { return b->IsVerbAvailableInDocument(verbGUID, document); });
}
int32_t TOVBrowserFormInnerObject::GetVerbAccessRight(const QString& verbGUID, IUnknown* document) {
  // Without a window the answer is "no access" and not a neutral 0 of unclear meaning.
  return WithBrowser(VerbNoAccess, [&](TOVBrowserForm* b) { return b->GetVerbAccessRight(verbGUID, document); });
}
int32_t TOVBrowserFormInnerObject::GetVerbGlobalAccessRight(const QString& verbGUID) {
  // Passes no document, so the answer is the verb's default right and not one tied to a particular
  // document.
  return WithBrowser(VerbNoAccess, [&](TOVBrowserForm* b) { return b->GetVerbDefaultAccessRight(verbGUID, nullptr); });
}
ComPtr<IOVDocumentForm> TOVBrowserFormInnerObject::ChooseDocument() {
  return WithBrowser(ComPtr<IOVDocumentForm>(), [](TOVBrowserForm* b) { return b->ChooseDocument(); });
}
// Forms still docked in a window being destroyed leave after its busy list.
bool TOVBrowserFormInnerObject::RegisterBusyForm(int32_t key) {
  return WithBrowser(false, [&](TOVBrowserForm* b) { return b->BusyForms && b->BusyForms->RegisterBusyForm(key); });
}
bool TOVBrowserFormInnerObject::UnRegisterBusyForm(int32_t key) {
  return WithBrowser(false, [&](TOVBrowserForm* b) { return b->BusyForms && b->BusyForms->UnRegisterBusyForm(key); });
}
// Ticks the document's Read-Only item without running its command.
void TOVBrowserFormInnerObject::DocumentReadOnlyChanged(IUnknown* document, bool readOnly) {
  WithBrowser([&](TOVBrowserForm* b) { b->SetDocumentReadOnlyTick(b->CookieOf(document), readOnly); });
}
void TOVBrowserFormInnerObject::Set_ExplorerBarVisible(bool value) {
  WithBrowser([&](TOVBrowserForm* b) { b->SetExplorerBarVisible(value); });
}
void TOVBrowserFormInnerObject::Set_SelectedCommonTool(IUnknown* value) {
  WithBrowser([&](TOVBrowserForm* b) {
    // A form that is none of the tools changes nothing.
    TWinControl* tool = b->CommonToolOf(value);
    // Null is a valid value and clears the selection; that is why it is told apart from a form
    // that is not a tool.
    if (tool || !value) b->SelectCommonTool(tool);
  });
}

void TOVBrowserFormInnerObject::RefreshDocumentTitle() {
  WithBrowser([](TOVBrowserForm* b) {
    // With no active document the title is left as it is, although ShowDocumentTitle would accept
    // null and clear it.
    if (ComPtr<IOVDocumentForm> document = b->ActiveDocument()) b->ShowDocumentTitle(document.get());
  });
}

bool TOVBrowserFormInnerObject::SetBrowserFocus(IUnknown* form) {
  return WithBrowser(true, [&](TOVBrowserForm* b) {
    // Null is refused here; giving up the focus goes through RemoveBrowserFocus.
    if (!form) throw Exception(QStringLiteral("Internal Error! SetBrowserFocus needs a form."));
    b->SetBrowserFocus(form);
    return true;
  });
}

bool TOVBrowserFormInnerObject::RemoveBrowserFocus(IUnknown* form) {
  return WithBrowser(true, [&](TOVBrowserForm* b) {
    b->RemoveBrowserFocus(form);
    return true;
  });
}

ComPtr<IUnknown> TOVBrowserFormInnerObject::Get_BrowserFocusForm() {
  return WithBrowser(ComPtr<IUnknown>(), [](TOVBrowserForm* b) { return ComPtr<IUnknown>(b->BrowserFocusForm()); });
}

bool TOVBrowserFormInnerObject::CaptureProgressBar(int32_t& cookie) {
  return WithBrowser(false, [&](TOVBrowserForm* b) {
    // The bar has one owner at a time. A second caller gets false, and its cookie argument is not
    // touched.
    if (m_progressCookie != 0) return false;
    // bounded excludes its upper limit, so the cookie lies between 1 and 100 and never equals 0,
    // the value that marks the bar as free.
    cookie = int32_t(QRandomGenerator::global()->bounded(1, 101));
    m_progressCookie = cookie;
    b->RzProgressBar->SetPercent(0);
    b->RzProgressBar->SetTotalParts(100);
    return true;
  });
}

namespace {
void ShowProgressMessage(TOVBrowserForm* b, const QString& message) {
  TStatusPanel* pane = b->RzStatusBar->Panels(0);
  // An empty or unchanged message costs no repaint. A new one is painted immediately, because a
  // caller busy with long work may not return to the message loop.
  if (message.isEmpty() || message == pane->Text()) return;
  pane->SetText(message);
  b->RzStatusBar->repaint();
}
}  // namespace

void TOVBrowserFormInnerObject::SetProgress(int32_t cookie, int32_t percent, const QString& message) {
  WithBrowser([&](TOVBrowserForm* b) {
    // Calls with a cookie other than the owner's are ignored without an error.
    if (m_progressCookie == 0 || cookie != m_progressCookie) return;
    // Ends counting by parts before the percentage is set directly; values outside 0 to 100 are
    // clamped, so 130 shows as 100.
    b->RzProgressBar->SetTotalParts(0);
    b->RzProgressBar->SetPercent(std::clamp(percent, 0, 100));
    ShowProgressMessage(b, message);
  });
}

bool TOVBrowserFormInnerObject::ReleaseProgressBar(int32_t cookie) {
  return WithBrowser(false, [&](TOVBrowserForm* b) {
    if (m_progressCookie == 0 || cookie != m_progressCookie) return false;
    // Setting the cookie to 0 frees the bar for the next caller. The last message stays in the
    // status pane.
    m_progressCookie = 0;
    b->RzProgressBar->SetTotalParts(0);
    b->RzProgressBar->SetPercent(0);
    return true;
  });
}

void TOVBrowserFormInnerObject::SetProgressTotal(int32_t cookie, int32_t total) {
  WithBrowser([&](TOVBrowserForm* b) {
    if (cookie != m_progressCookie) return;
    // Starts a new count: the completed parts go back to 0 before the new total applies.
    b->RzProgressBar->SetPartsComplete(0);
    b->RzProgressBar->SetTotalParts(total);
  });
}

void TOVBrowserFormInnerObject::IncProgress(int32_t cookie, int32_t parts, const QString& message) {
  WithBrowser([&](TOVBrowserForm* b) {
    if (cookie != m_progressCookie) return;
    // The running count is kept in the bar itself. With a total of 8, two calls of 2 parts each
    // bring it to 4 of 8.
    b->RzProgressBar->SetPartsComplete(b->RzProgressBar->PartsComplete() + parts);
    ShowProgressMessage(b, message);
  });
}

void TOVBrowserFormInnerObject::SetNextSplitPercentage(int32_t percentage) {
  WithBrowser([&](TOVBrowserForm* b) { b->NextSplitPercentage = percentage; });
}

ComPtr<IOVPlugIn> TOVBrowserFormInnerObject::FindPlugInByGUID(const QString& plugInGUID) {
  return WithBrowser(ComPtr<IOVPlugIn>(), [&](TOVBrowserForm* b) {
    for (const auto& infos : b->PlugIns)
      if (infos->PlugIn->Get_GUID() == plugInGUID) return infos->PlugIn;
    return ComPtr<IOVPlugIn>();
  });
}
ComPtr<IOVPlugIn> TOVBrowserFormInnerObject::FindPlugInByVerbGUID(const QString& verbGUID) {
  return WithBrowser(ComPtr<IOVPlugIn>(), [&](TOVBrowserForm* b) { return b->FindPlugInByVerbGUID(verbGUID); });
}
ComPtr<IOVPlugIn> TOVBrowserFormInnerObject::FindPreviousPlugInByVerbGUID(const QString& verbGUID, IOVPlugIn* plugIn) {
  return WithBrowser(ComPtr<IOVPlugIn>(), [&](TOVBrowserForm* b) { return b->FindPlugInByVerbGUID(verbGUID, plugIn); });
}
int32_t TOVBrowserFormInnerObject::Get_PlugInCount() {
  return WithBrowser(0, [](TOVBrowserForm* b) { return int32_t(b->PlugIns.size()); });
}
ComPtr<IOVPlugIn> TOVBrowserFormInnerObject::Get_PlugIns(int32_t index) {
  return WithBrowser(ComPtr<IOVPlugIn>(), [&](TOVBrowserForm* b) {
    // An index outside the list gives an empty pointer, unlike Get_CommonTools, which throws. The
    // lower bound is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && size_t(index) < b->PlugIns.size() ? b->PlugIns[size_t(index)]->PlugIn : ComPtr<IOVPlugIn>();
  });
}

QString TOVBrowserFormInnerObject::Get_BrowserCreationFlags() {
  return WithBrowser(QString(), [](TOVBrowserForm* b) {
    // Reading has a side effect: the flags fall back to the default, so a value set with
    // Set_BrowserCreationFlags serves for one read.
    return std::exchange(b->BrowserCreationFlags, DefaultBrowserCreationFlags);
  });
}

void TOVBrowserFormInnerObject::Set_BrowserCreationFlags(const QString& value) {
  WithBrowser([&](TOVBrowserForm* b) { b->BrowserCreationFlags = value; });
}

void TOVBrowserFormInnerObject::KillApplication() {
  // Posted, so this call can return to its caller before WndProc ends the process.
  WithBrowser([](TOVBrowserForm* b) { PostMessage(b->Handle(), WM_OVKILLAPPLICATION); });
}

bool TOVBrowserFormInnerObject::Get_ShowHint() {
  return WithBrowser(false, [](TOVBrowserForm* b) { return b->ShowHint(); });
}

OleVariant TOVBrowserFormInnerObject::Get_Documents() {
  return WithBrowser(OleVariant(), [](TOVBrowserForm* b) {
    const std::vector<ComPtr<IOVDocumentForm>> documents = b->Documents();
    // No documents gives an empty variant and not an empty array, so callers must test for it
    // before asking for bounds. Three documents give an array of interface pointers with indexes 0
    // to 2.
    if (documents.empty()) return OleVariant();
    OleVariant array = VarArrayCreate({0, int32_t(documents.size()) - 1}, varUnknown);
    for (size_t i = 0; i < documents.size(); ++i) array.PutElement(int32_t(i), OleVariant(documents[i]));
    return array;
  });
}

bool TOVBrowserFormInnerObject::Get_MultipleDocuments() {
  return WithBrowser(true, [](TOVBrowserForm* b) { return b->MultipleDocuments; });
}

bool TOVBrowserFormInnerObject::Get_ExplorerBarVisible() {
  return WithBrowser(false, [](TOVBrowserForm* b) { return b->GetExplorerBarVisible(); });
}

ComPtr<IOVCommonToolForm> TOVBrowserFormInnerObject::Get_CommonTools(int32_t index) {
  return WithBrowser(ComPtr<IOVCommonToolForm>(), [&](TOVBrowserForm* b) {
    TWinControl* host = b->CommonToolHostPanel;
    if (index < 0 || index >= host->ControlCount()) throw Exception(QStringLiteral("Tool index out of range: %1").arg(index));
    // The index counts the child controls of the host panel; one that is not a container form
    // still uses an index and gives an empty pointer. Get_CommonToolCount counts in the same way.
    auto* form = dynamic_cast<TOVContainerForm*>(host->Controls(index));
    return form ? QueryTo<IOVCommonToolForm>(form->GetFormControlerInterface()) : ComPtr<IOVCommonToolForm>();
  });
}

int32_t TOVBrowserFormInnerObject::Get_CommonToolCount() {
  return WithBrowser(0, [](TOVBrowserForm* b) { return int32_t(b->CommonToolHostPanel->ControlCount()); });
}

ComPtr<IUnknown> TOVBrowserFormInnerObject::Get_SelectedCommonTool() {
  return WithBrowser(ComPtr<IUnknown>(), [](TOVBrowserForm* b) {
    auto* form = dynamic_cast<TOVContainerForm*>(b->SelectedCommonTool);
    // Returns the COM identity, so the result can be compared with another identity pointer of the
    // same form.
    return form ? IdentityOf(form->GetFormControlerInterface()) : ComPtr<IUnknown>();
  });
}

ComPtr<IUnknown> TOVBrowserFormInnerObject::Get_TestApp() {
  return WithBrowser(ComPtr<IUnknown>(), [](TOVBrowserForm* b) { return ComPtr<IUnknown>(b->TestApp()->Interface()); });
}

bool TOVBrowserFormInnerObject::Get_StartupCompleted() {
  return WithBrowser(false, [](TOVBrowserForm* b) { return b->StartupCompleted; });
}

void TOVBrowserFormInnerObject::HandleSafeCallException(const QString& exceptionClass, const QString& message,
                                                        int32_t exceptAddr, const QString& objectClass, bool silent,
                                                        const QString& managerClass, const QString& managerName) {
  SafeCall([&] {
    const QString text = SafeCallTrapText(exceptionClass, message, exceptAddr, objectClass, managerClass, managerName);
    const auto toStderr = [&](const QString& report) {
      std::fprintf(stderr, "%s%s\n", silent ? "(silent) " : "", report.toLocal8Bit().constData());
      std::fflush(stderr);
    };
    // A report made while one is under way (the trace's or the log's own
    // failure among them) only goes to stderr.
    static bool reporting = false;
    if (reporting) return toStderr(text);
    reporting = true;
    // Clears the flag on each way out of the block, the early returns and exceptions included. A
    // flag left set would send later reports to stderr for the rest of the process.
    struct TRestore {
      ~TRestore() { reporting = false; }
    } restore;
    try {
      IOVBrowserForm* window = this;  // asks the controller
      if (silent) {
        ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(window);
        // Without the trace or log service the text still reaches stderr, marked as silent where
        // that applies.
        if (!trace) return toStderr(text);
        trace->Trace(EventInformation, text);
      } else {
        ComPtr<IOVEventLogService> log = QueryTo<IOVEventLogService>(window);
        if (!log) return toStderr(text);
        // Only reports that are not silent carry the call stack and the error level; silent ones
        // go to the trace as information.
        log->LogEvent(EventFatalError, text + u'\n' + TOVMemoryManager::CallStackText());
      }
    } catch (...) {
      // The report failed: stderr has it and why; the failure starts no report of its own.
      const TSafeCallExceptionInfo failure = DescribeSafeCallException(std::current_exception());
      toStderr(text + QStringLiteral("\n(not reported: %1: %2)").arg(failure.exceptionClass, failure.message));
    }
  });
}

void TOVBrowserFormInnerObject::DetachFromAutomation() {
  WithBrowser([](TOVBrowserForm* b) { b->UserControlled = true; });
}

int32_t TOVBrowserFormInnerObject::GetClassID(const OleVariant& objectClass) {
  return WithBrowser(0, [&](TOVBrowserForm* b) { return b->GetClassID(objectClass); });
}

void TOVBrowserFormInnerObject::BringToFront() {
  WithBrowser([](TOVBrowserForm* b) { b->BringToFront(); });
}

bool TOVBrowserFormInnerObject::AcquireRegistryLock() {
  return WithBrowser(false, [](TOVBrowserForm* b) { return b->AcquireRegistryLock(); });
}

void TOVBrowserFormInnerObject::ReleaseRegistryLock() {
  WithBrowser([](TOVBrowserForm* b) { b->ReleaseRegistryLock(); });
}

bool TOVBrowserFormInnerObject::Get_IsClosing() {
  // Becomes true when FormClose begins, not when the question whether to close is put.
  return WithBrowser(false, [](TOVBrowserForm* b) { return b->IsClosing; });
}
