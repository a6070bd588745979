/*
 * Drives contained and compound forms through registration, docking, busy counting, close queries,
 * broadcasts and saved context, and checks what reaches the browser, services and plug-in doubles.
 * A test fills g_next, creates a form that copies it, calls the form directly or through its COM
 * interface, then compares the form's counters with what the doubles recorded. The fixture builds
 * the doubles and a host form, and a hook answers modal dialogs with Answer and keeps their text.
 * Closing and cursor messages are partly posted, so tests must pump events before they check those
 * effects. Teardown closes the remaining forms before it frees the host, which in turn goes before
 * the browser reference.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QCursor>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <functional>
#include <stdexcept>

#include "framework/OVCompoundForm_FRM.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVWinUserMsgsIds_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "tests/framework/ContainedFormDoubles.h"

namespace {

// TTestContainedForm lists this GUID as required, and tests add it to the plug-in double. A form
// created with that plug-in and verb number 1 then reports it from GetVerbGUID.
const QString Verb = QStringLiteral("{5B0C7E10-2222-4A2B-9C3D-000000000002}");
// Several tests write here. They do not see each other's values, because SetUp points the registry
// at the fixture's own temporary directory.
const QString ContextKey = QStringLiteral("\\Software\\Fennmoor\\Test\\Layout\\Applet_1");

// THostForm hands this out as its browser, so it must be set before the host is created and reset
// only after the host is freed.
ComPtr<IOVBrowserForm> g_hostBrowser;

// The local reference is released on return, so the result is a borrowed pointer that must not
// outlive the form. Contained forms are accepted too, which is how the tests nest one form in
// another.
IOVContainerForm* ContainerOf(TOVContainerForm* form) {
  ComPtr<IOVContainerForm> intf;
  form->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), intf.OutPtr());
  return intf.get();  // the form holds its controller
}

// The main window's side: views and documents go into a page control,
// applets into a panel.
class THostForm : public TOVContainerForm {
  OV_CLASS(THostForm, TOVContainerForm)
 public:
  explicit THostForm(TComponent* owner) : TOVContainerForm(owner), Pages(new TPageControl(this, this)) {
    // The pointer is not kept here; the inner object is tied to the form only through the
    // controller passed to it.
    new TOVContainerFormInnerObject(FormControler());
    Pages->SetBounds(0, 0, 300, 200);
  }
  // Applets and views share the one page control. Any other type, such as a document or modal
  // form, gets null, meaning the host offers no control to place it in.
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override {
    return formType == FormTypeApplet || formType == FormTypeView ? Pages : nullptr;
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\Host"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_hostBrowser; }
  TPageControl* Pages;
};
// A namespace-scope object, so the registration is done during static initialisation, before a
// test creates the form. The callback is empty because the constructor builds the controls itself.
const TFormResourceRegistration hostResource(THostForm::StaticClass(), [](TComponent&) {});

// What the next test form is made with, and which inherited calls it forgets.
struct TNextForm {
  int32_t formType = FormTypeApplet;
  bool docked = true;
  TFormBorderStyle border = bsSizeable;
  // Each check listed here makes the matching override skip its inherited call, which is what the
  // framework's own checks have to notice.
  TOVInheritedChecks forget;
  // Left empty, the save goes through; otherwise it is called from FormSave and is expected to
  // throw.
  std::function<void()> failSave;  // what a failing save raises
};
// Read only while a form is being constructed, so a test must set it before Make or Create.
// Changing it later leaves existing forms as they are.
TNextForm g_next;

// Puts counters and switchable inherited calls on top of either form base, so contained, document
// and compound forms are observed in the same way.
template <class Base>
class TRecordingForm : public Base {
 public:
  // Virtual calls made inside Base's constructor cannot reach the overrides below, so by the time
  // SetInitialEmbedding or another override runs, Config already holds its copy of g_next.
  explicit TRecordingForm(const TOVContainedFormArgs& args) : Base(args), Config(g_next) {
    ++Constructions;
    // Captured here because a look at PlugIn after creation could not tell whether it was assigned
    // before or after this constructor.
    PlugInSeen = bool(this->PlugIn);
    this->FormType = Config.formType;
    this->SetBorderStyle(Config.border);
  }
  // Feeds the docked choice from Config to the framework. Floating stays allowed in both cases, so
  // a docked form can later be undocked.
  void SetInitialEmbedding(bool& docked, bool& canFloat) override {
    docked = Config.docked;
    canFloat = true;
  }
  void AfterRegistrationWithContainer() override {
    if (!Config.forget.Contains(icAfterRegistrationWithContainer)) Base::AfterRegistrationWithContainer();
  }
  void BeforeUnregistrationFromContainer() override {
    if (!Config.forget.Contains(icBeforeUnRegistrationWithContainer)) Base::BeforeUnregistrationFromContainer();
  }
  void BeforeClose() override {
    if (!Config.forget.Contains(icBeforeClose)) Base::BeforeClose();
  }
  // Counts the attempt first, so a save that throws still shows in Saves. A throw also skips the
  // inherited call below it.
  void FormSave() override {
    ++Saves;
    if (Config.failSave) Config.failSave();
    if (!Config.forget.Contains(icFormSave)) Base::FormSave();
  }
  void FormNoSave() override {
    ++NoSaves;
    Base::FormNoSave();
  }
  void SaveContext(TRegistry& registry) override {
    if (!Config.forget.Contains(icSaveContext)) Base::SaveContext(registry);
  }
  void LoadContext(TRegistry& registry) override {
    if (!Config.forget.Contains(icLoadContext)) Base::LoadContext(registry);
  }
  void UserPreferencesChange() override {
    ++PreferenceChanges;
    if (!Config.forget.Contains(icUserPreferencesChange)) Base::UserPreferencesChange();
  }
  void ResetLabelsToParent() override {
    if (!Config.forget.Contains(icResetLabelsToParent)) Base::ResetLabelsToParent();
  }
  void EndOfBusy() override {
    ++EndsOfBusy;
    Base::EndOfBusy();
  }
  // Records the command before passing it on, because the inherited handler may act on it, as it
  // does for the auto-close command.
  void DoRemoteCommand(const QString& command, const OleVariant& params) override {
    Commands.push_back({command, params});
    Base::DoRemoteCommand(command, params);
  }
  // Borrowed in the same way as ContainerOf: the temporary reference is gone on return and only
  // the form keeps the interface alive.
  IOVContainedForm* Intf() { return this->ContainedInterface().get(); }  // the form holds it

  TNextForm Config;
  // One counter per Base, not per final class: TTestContainedForm and TTestDocumentForm share it,
  // while TTestCompoundForm has its own. It is never reset, so a test has to compare against a
  // value read beforehand.
  inline static int Constructions = 0;
  bool PlugInSeen = false;
  int Saves = 0, NoSaves = 0, PreferenceChanges = 0, EndsOfBusy = 0;
  std::vector<std::pair<QString, OleVariant>> Commands;
};

// The framework's class information names TOVContainedForm as the parent; the recording template
// in between does not appear there.
class TTestContainedForm : public TRecordingForm<TOVContainedForm> {
  OV_CLASS(TTestContainedForm, TOVContainedForm)
 public:
  using TRecordingForm::TRecordingForm;
  void CreateInnerObjects() override { new TOVContainedFormInnerObject(FormControler()); }
  // A static function is not virtual, so the base's list is added by an explicit call before this
  // class appends its own GUID.
  static void RequiredGUIDs(QStringList& list) {
    TOVContainedForm::RequiredGUIDs(list);
    list << Verb;
  }
};
const TFormResourceRegistration testContainedResource(TTestContainedForm::StaticClass(), [](TComponent&) {});

// The same recorder on the compound base, for nests in which busy state is shared through a
// top-most form.
class TTestCompoundForm : public TRecordingForm<TOVCompoundForm> {
  OV_CLASS(TTestCompoundForm, TOVCompoundForm)
 public:
  using TRecordingForm::TRecordingForm;
  void CreateInnerObjects() override { new TOVCompoundFormInnerObject(FormControler()); }
};
const TFormResourceRegistration testCompoundResource(TTestCompoundForm::StaticClass(), [](TComponent&) {});

// Differs from TTestContainedForm in its inner object, a double for a document, which lets a test
// put a document above a view.
class TTestDocumentForm : public TRecordingForm<TOVContainedForm> {
  OV_CLASS(TTestDocumentForm, TOVContainedForm)
 public:
  using TRecordingForm::TRecordingForm;
  void CreateInnerObjects() override { new TDocumentInnerDouble(FormControler()); }
};
const TFormResourceRegistration testDocumentResource(TTestDocumentForm::StaticClass(), [](TComponent&) {});

// A window that records the framework's cursor message.
class TCursorTarget : public TControlOf<QFrame> {
  OV_CLASS(TCursorTarget, TWinControl)
 public:
  using TControlOf::TControlOf;
  // Counts the message and still passes it on, so the control's normal handling is unchanged.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_OVREFRESHBUSYCURSOR) ++CursorMessages;
    TControlOf::WndProc(message);
  }
  int CursorMessages = 0;
};
// Adds no behaviour: the class name given to OV_CLASS is the only difference from TCursorTarget,
// so a difference in the messages received comes from the class alone.
class TDBCtrlGrid : public TCursorTarget {
  OV_CLASS(TDBCtrlGrid, TCursorTarget)
 public:
  using TCursorTarget::TCursorTarget;
};

// googletest builds a new fixture for each test, so the registry directory, dialogs and list of
// made forms start empty. The globals outlive it, which is why SetUp and TearDown reset them.
class ContainedFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    // Has to be set before a form or TRegistry opens a key, or the values would end up outside the
    // temporary directory.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormServicesDouble;
    // The reference that keeps the services double alive; the plain pointer beside it is only for
    // reading what was recorded.
    m_servicesHold = services->GetUnknown();
    browser = new TFormBrowserDouble(services->GetUnknown());
    g_hostBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    m_browserHold = g_hostBrowser;
    // Drops what the previous test asked for, such as a floating form or a failing save.
    g_next = {};
    host = TOVForm::Create<THostForm>(nullptr);
    // Answer is read when a dialog appears, not when the hook is installed, so a test can change
    // it between two questions.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << QString(dialog.Text).replace(u'\n', u'\r');  // the label shows carriage returns as breaks
      return Answer;
    });
  }
  void TearDown() override {
    // Forms a test has already closed and destroyed show up here as null pointers and are skipped.
    for (QPointer<TOVContainedForm>& form : m_made)
      if (form) {
        // A dirty form would ask to save and a busy one would refuse to close. Some tests end in
        // those states on purpose, for example after a cancelled save, so both are cleared first.
        form->SetDirty(false);
        form->BusyCount = 0;
        form->ContainedInterface()->Close();
      }
    // Close leaves the destruction of the form to posted events. Running them here lets the forms
    // go while their host still exists.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Removed only after the forms have closed, so a dialog raised while closing is still answered
    // instead of waiting for a user.
    m_hook.reset();
    host->Free();
    g_hostBrowser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }

  // Uses the host when no container is given and remembers the form for TearDown. Forms created
  // through a class reference bypass this list, so those tests close them themselves.
  template <class T = TTestContainedForm>
  T* Make(const QString& name, IOVContainerForm* container = nullptr) {
    T* form = TOVForm::Create<T>(
        TOVContainedFormArgs{name, ComPtr<IOVContainerForm>(container ? container : ContainerOf(host))});
    m_made.emplace_back(form);
    return form;
  }
  // The window ids a form registered (+) and unregistered (-) as busy.
  static std::vector<int32_t> Busy(std::initializer_list<std::pair<TOVContainedForm*, bool>> calls) {
    // Matches the form in which the browser double records its calls: for a window handle h,
    // {{form, true}, {form, false}} gives {h, -h}. The handle is read here, so the forms must
    // still exist.
    std::vector<int32_t> ids;
    for (auto [form, registering] : calls)
      ids.push_back(registering ? int32_t(form->Handle()) : -int32_t(form->Handle()));
    return ids;
  }

  TFormServicesDouble* services = nullptr;
  TFormBrowserDouble* browser = nullptr;
  THostForm* host = nullptr;
  QStringList Dialogs;
  // Neither yes, no, cancel nor all, so a test about saving has to choose its answer explicitly.
  int Answer = mrOk;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVBrowserForm> m_browserHold;
  std::unique_ptr<TModalDialogHookScope> m_hook;
  // QPointer turns null when its form is destroyed, which lets tests close forms without telling
  // the fixture.
  std::vector<QPointer<TOVContainedForm>> m_made;
};

// ---- construction and class references

TEST_F(ContainedFormTest, DockedFormsHaveNoBorderAndFloatingOnesAToolWindowBorder) {
  struct Case {
    const char* name;
    bool docked;
    TFormBorderStyle before, after;
  };
  // Docking removes the border whatever it was. Floating turns a sizeable border into a sizeable
  // tool window, but a border that already is a tool window is kept.
  const Case cases[] = {
      {"docked", true, bsSizeable, bsNone},
      {"floating", false, bsSizeable, bsSizeToolWin},
      {"floating tool window", false, bsToolWindow, bsToolWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_next.docked = c.docked;
    g_next.border = c.before;
    TTestContainedForm* form = Make(QStringLiteral("Plan"));
    EXPECT_EQ(form->BorderStyle(), c.after);
    EXPECT_TRUE(form->BorderIcons().Empty());
    EXPECT_EQ(form->Caption(), QStringLiteral("Plan"));
    // Registered inside the constructor: placed when docked, broadcast either way.
    EXPECT_NE(host->CookieOf(form->Intf()), 0);
    EXPECT_EQ(form->Parent() != nullptr, c.docked);
    if (c.docked) {
      EXPECT_EQ(form->Left(), 0);
      EXPECT_EQ(form->Top(), 0);
    } else {
      EXPECT_EQ(form->Position(), poDesigned);
    }
  }
  // Three forms were made, so three registrations are expected. Element 2 tells registering from
  // unregistering and is true here; the first entry belongs to the docked form.
  const auto registrations = services->On(COVFormRegistrationChannel);
  ASSERT_EQ(registrations.size(), 3u);
  EXPECT_TRUE(registrations[0].params.GetElement(2).ToBool());
  EXPECT_EQ(services->On(COVFormCreatedChannel).size(), 3u);
}

// Checks the registry of form classes and the factory: ids are stable per class, unknown ids give
// an empty reference, and creation arguments arrive before the subclass is constructed.
TEST_F(ContainedFormTest, AClassReferenceCreatesWithTheVerbsArgumentsOnce) {
  const int32_t id = RegisterContainedFormClass(TOVContainedFormClass::Of<TTestContainedForm>());
  EXPECT_EQ(RegisterContainedFormClass(TOVContainedFormClass::Of<TTestContainedForm>()), id);  // same class, same id
  const TOVContainedFormClass formClass = FindContainedFormClass(id);
  ASSERT_TRUE(bool(formClass));
  EXPECT_EQ(formClass.ClassName(), QStringLiteral("TTestContainedForm"));
  EXPECT_FALSE(bool(FindContainedFormClass(id + 1000)));
  EXPECT_FALSE(bool(FindContainedFormClass(0)));

  auto* plugIn = new TPlugInDouble;
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  // Verbs count from 1, so this first one is the verb number 1 passed to Create below.
  plugIn->AddVerb(Verb);
  const int before = TTestContainedForm::Constructions;
  // Create returns the base type. The cast holds because the reference was made from
  // TTestContainedForm.
  auto* form = static_cast<TTestContainedForm*>(
      formClass.Create(QStringLiteral("Gantt"), ContainerOf(host), plugIn, 1, OleVariant(42)));
  // Exactly one more construction: a factory that built a form just to inspect it, or built it
  // again with the plug-in set, would raise the count further.
  EXPECT_EQ(TTestContainedForm::Constructions, before + 1);
  EXPECT_TRUE(form->PlugInSeen);  // set before the subclass's constructor ran
  EXPECT_EQ(form->PlugInVerbNumber, 1);
  EXPECT_EQ(form->Infos.ToInteger(), 42);
  EXPECT_EQ(form->GetVerbGUID(), Verb);
  form->LoadBitmap(QStringLiteral("Open"));
  EXPECT_TRUE(plugIn->Calls.contains(QStringLiteral("LoadBitmap Open")));  // the plug-in's resources
  form->ContainedInterface()->Close();

  // With the plug-in and verb left out, the form has no plug-in and therefore an empty verb GUID.
  auto* plain = static_cast<TTestContainedForm*>(formClass.Create(QStringLiteral("Plain"), ContainerOf(host)));
  EXPECT_FALSE(plain->PlugInSeen);
  EXPECT_EQ(plain->GetVerbGUID(), QString());
  plain->ContainedInterface()->Close();

  QStringList guids;
  formClass.RequiredGUIDs(guids);
  EXPECT_EQ(guids, QStringList{Verb});
  // Starts at a value other than 0, so the check below proves that GetClassInfos wrote to it.
  int32_t messageID = 7;
  EXPECT_TRUE(formClass.GetClassInfos(QStringLiteral("{FF9E82C1-903F-11D2-9BD5-00805F4955AC}"), OleVariant(true),
                                      messageID)
                  .IsEmpty());
  EXPECT_EQ(messageID, 0);
}

// The form looks images up by name through the services double, so only names put into Bitmaps can
// be found.
TEST_F(ContainedFormTest, ImagesComeFromTheResourceManagersBitmaps) {
  QImage open(16, 16, QImage::Format_ARGB32);
  open.fill(Qt::red);
  services->Bitmaps[QStringLiteral("Open")] = open;
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  TImageList images(nullptr, 16, 16);
  // The result is the index of the new image, 0 in an empty list. An unknown name gives -1 and
  // adds nothing.
  EXPECT_EQ(form->AddImageToList(&images, QStringLiteral("Open"), nullptr), 0);
  EXPECT_EQ(form->AddImageToList(&images, QStringLiteral("Missing"), nullptr), -1);
  form->AddImagesToList(&images, {QStringLiteral("Open"), QStringLiteral("Open")}, nullptr);
  // One image from the first call, none for the unknown name and two from the list: 1 + 0 + 2 = 3.
  // The same name given twice is added twice.
  EXPECT_EQ(images.Count(), 3);
}

// ---- docking and registration

TEST_F(ContainedFormTest, UnregisteringHidesAShownFormAndTheNextRegistrationShowsIt) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  host->Show();
  form->Show();
  QCoreApplication::processEvents();  // the show completes
  // The rest of the test depends on this: hiding and showing again is only expected of a form that
  // has really been shown.
  ASSERT_TRUE(form->HasBeenVisible);
  // Receives the container the form is leaving. ContainerForm is null afterwards, so this
  // reference is what the form is registered with again.
  ComPtr<IOVContainerForm> container;
  ASSERT_EQ(form->Intf()->DoUnregisterFromContainer(container), S_OK);
  EXPECT_EQ(container.get(), ContainerOf(host));
  EXPECT_TRUE(form->isHidden());
  EXPECT_EQ(host->CookieOf(form->Intf()), 0);
  EXPECT_EQ(form->ContainerForm.get(), nullptr);
  ASSERT_EQ(form->Intf()->DoRegisterWithContainer(container.get()), S_OK);
  EXPECT_FALSE(form->isHidden());
  EXPECT_NE(host->CookieOf(form->Intf()), 0);
}

TEST_F(ContainedFormTest, UnDockKeepsTheClientAreaOnScreenAndDockOnADockedFormDoesNothing) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  // Placed away from the screen corner, so a form that wrongly floated to 0,0 would be told apart
  // from one that kept its place.
  host->SetBounds(100, 80, 400, 300);
  host->Show();
  form->Show();
  QCoreApplication::processEvents();
  // The client origin is compared and not Left and Top, because undocking adds a border around the
  // client area and changes the frame's position.
  const TPoint origin = form->ClientOrigin();
  const size_t registrations = services->On(COVFormRegistrationChannel).size();
  ASSERT_EQ(form->Intf()->Set_Docked(true), S_OK);  // already docked
  // Docking really means registering anew, so an unchanged number of registration broadcasts shows
  // that nothing happened.
  EXPECT_EQ(services->On(COVFormRegistrationChannel).size(), registrations);

  ASSERT_EQ(form->Intf()->Set_Docked(false), S_OK);
  EXPECT_FALSE(form->Docked);
  EXPECT_TRUE(form->Floating());
  EXPECT_EQ(form->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(form->ClientOrigin().X, origin.X);
  EXPECT_EQ(form->ClientOrigin().Y, origin.Y);
  EXPECT_NE(host->CookieOf(form->Intf()), 0);  // registered again, floating
  ASSERT_EQ(form->Intf()->Set_Docked(false), S_OK);  // already floating

  ASSERT_EQ(form->Intf()->Set_Docked(true), S_OK);
  EXPECT_FALSE(form->Floating());
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_EQ(form->Left(), 0);
}

// ---- busy state

TEST_F(ContainedFormTest, BusyPeriodsRegisterTheWindowOnce) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  // The count goes 0, 1, 2, 1. Only the step up from 0 registers the window with the browser, so
  // there is one call and the form is still busy.
  form->StartBusy();
  form->StartBusy();
  form->EndBusy();
  EXPECT_TRUE(form->GetBusy());
  EXPECT_EQ(browser->BusyCalls, Busy({{form, true}}));
  EXPECT_EQ(form->EndsOfBusy, 0);
  // The step from 1 to 0 is the one that unregisters the window and calls EndOfBusy.
  form->EndBusy();
  EXPECT_FALSE(form->GetBusy());
  EXPECT_EQ(form->EndsOfBusy, 1);
  form->EndBusy();  // one too many: stays at 0, unregisters again
  EXPECT_EQ(form->BusyCount, 0);
  EXPECT_EQ(browser->BusyCalls, Busy({{form, true}, {form, false}, {form, false}}));
}

// The message goes to the control under the mouse, so the test moves the real cursor over each
// target in turn.
TEST_F(ContainedFormTest, StartingBusyPostsTheCursorMessageUnlessOverADBCtrlGrid) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  host->SetBounds(0, 0, 400, 300);
  host->Show();
  auto* plain = new TCursorTarget(nullptr, host);
  auto* grid = new TDBCtrlGrid(nullptr, host);
  // The host's page control ends at y = 200, so both targets start at 210 where it cannot cover
  // them, side by side without overlapping.
  plain->SetBounds(10, 210, 50, 50);
  grid->SetBounds(100, 210, 50, 50);
  plain->show();
  grid->show();
  QCoreApplication::processEvents();
  for (TCursorTarget* target : {static_cast<TCursorTarget*>(plain), static_cast<TCursorTarget*>(grid)}) {
    QCursor::setPos(target->mapToGlobal(QPoint(5, 5)));
    // Makes sure the cursor is where the test needs it; otherwise a count of 0 for the grid would
    // prove nothing.
    ASSERT_EQ(ControlUnderMouse(), target);
    form->StartBusy();
    // The message is posted, so it has to be delivered before the count is read. Ending busy
    // afterwards brings the count to 0, so the next round starts a new busy period.
    QCoreApplication::sendPostedEvents();
    form->EndBusy();
  }
  EXPECT_EQ(plain->CursorMessages, 1);
  EXPECT_EQ(grid->CursorMessages, 0);
}

TEST_F(ContainedFormTest, ABusyFormRefusesToCloseUnlessTheBrowserCloses) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  form->StartBusy();
  bool canClose = true;
  // The query lowers canClose to refuse, so the variable has to be true before each call. Calling
  // it directly asks the question without closing the form.
  form->FormCloseQuery(form, canClose);
  EXPECT_FALSE(canClose);
  // The form is still busy here; only the browser's closing state has changed, and that is enough
  // to let it go.
  browser->IsClosing = true;
  canClose = true;
  form->FormCloseQuery(form, canClose);
  EXPECT_TRUE(canClose);
}

// ---- the close query

TEST_F(ContainedFormTest, ADirtyFormAsksWhetherToSave) {
  struct Case {
    const char* name;
    int answer;
    bool canClose;
    int saves, noSaves;
    bool saveAll;
  };
  // The columns after the answer are the expected results. Only cancel holds the form open, and
  // only all sets SaveAllAnswer besides saving.
  const Case cases[] = {
      {"yes saves", mrYes, true, 1, 0, false},
      {"no drops the changes", mrNo, true, 0, 1, false},
      {"cancel keeps the form", mrCancel, false, 0, 0, false},
      {"all saves and says so", mrAll, true, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestContainedForm* form = Make(QStringLiteral("Plan"));
    form->SetDirty(true);
    Dialogs.clear();
    Answer = c.answer;
    bool canClose = true;
    form->FormCloseQuery(form, canClose);
    // Compares the whole list, so it also proves that the question came up only once. The hook has
    // already turned line breaks into carriage returns.
    EXPECT_EQ(Dialogs, QStringList{QStringLiteral("<Plan> has changed...\r\rSave this form?")});
    EXPECT_EQ(canClose, c.canClose);
    EXPECT_EQ(form->Saves, c.saves);
    EXPECT_EQ(form->NoSaves, c.noSaves);
    EXPECT_EQ(form->SaveAllAnswer, c.saveAll);
    // The busy count is back at 0 after each answer, so the query leaves no busy period open
    // behind it.
    EXPECT_EQ(form->BusyCount, 0);
  }
}

// The all answer is given to one form but has to reach its siblings when the close is asked of
// their host.
TEST_F(ContainedFormTest, AllSavesTheRestOfOneCloseAndNoSaveQuestionSavesUnasked) {
  TTestContainedForm* first = Make(QStringLiteral("First"));
  TTestContainedForm* second = Make(QStringLiteral("Second"));
  first->SetDirty(true);
  second->SetDirty(true);
  Answer = mrAll;
  bool canClose = true;
  // Asking the host asks its contained forms in turn. The first answers all, so the second is
  // saved without a dialog and the host remembers the answer.
  host->FormCloseQuery(host, canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(Dialogs.size(), 1);  // only the first asked
  EXPECT_EQ(first->Saves, 1);
  EXPECT_EQ(second->Saves, 1);
  EXPECT_TRUE(host->SaveAllAnswer);

  TTestContainedForm* quiet = Make(QStringLiteral("Quiet"));
  // Made after the host's query, so it shows this flag alone: the dirty form is saved with no
  // dialog at all.
  quiet->NoSaveQuestion = true;
  quiet->SetDirty(true);
  Dialogs.clear();
  canClose = true;
  quiet->FormCloseQuery(quiet, canClose);
  EXPECT_TRUE(Dialogs.isEmpty());
  EXPECT_EQ(quiet->Saves, 1);
}

// Both the project's exception type and a standard one must be caught inside the query, or they
// would leave the test through FormCloseQuery.
TEST_F(ContainedFormTest, AFailingSaveShowsTheErrorAndKeepsTheFormDirty) {
  const std::pair<const char*, std::function<void()>> failures[] = {
      {"the project's exception", [] { throw Exception(QStringLiteral("disk full")); }},
      {"a standard exception", [] { throw std::runtime_error("disk full"); }},
  };
  for (const auto& [name, failure] : failures) {
    SCOPED_TRACE(name);
    g_next.failSave = failure;
    TTestContainedForm* form = Make(QStringLiteral("Plan"));
    form->SetDirty(true);
    Dialogs.clear();
    Answer = mrYes;
    bool canClose = true;
    form->FormCloseQuery(form, canClose);
    EXPECT_FALSE(canClose);
    // Still dirty, so the user's changes are not taken for saved and the next close asks again.
    EXPECT_TRUE(form->GetDirty());
    EXPECT_EQ(form->BusyCount, 0);
    // First the question to save, answered with yes, then the error message that carries the
    // exception's text.
    ASSERT_EQ(Dialogs.size(), 2);
    EXPECT_EQ(Dialogs[1], QStringLiteral("An error occurred while saving: \r\rdisk full"));
  }
}

TEST_F(ContainedFormTest, TheTitleBarCloseDoesNothingAndCloseThroughTheInterfaceFreesTheForm) {
  g_next.docked = false;
  // Held by QPointer, because the last check is that the form has been destroyed.
  QPointer<TTestContainedForm> form = Make(QStringLiteral("Float"));
  form->Show();
  QCoreApplication::processEvents();
  // Goes through Qt's close event like a click on the title bar, unlike Close on the interface,
  // which is the way that really ends the form.
  form->windowHandle()->close();  // the window system's close
  QCoreApplication::processEvents();
  ASSERT_FALSE(form.isNull());
  EXPECT_TRUE(form->isVisible());
  // Read before closing, since the lookup by this cookie afterwards proves that the host has let
  // go of the form.
  const int32_t cookie = host->CookieOf(form->Intf());
  ASSERT_NE(cookie, 0);
  ASSERT_EQ(form->Intf()->Close(), S_OK);
  EXPECT_EQ(host->GetContainedFormByCookie(cookie).get(), nullptr);
  EXPECT_EQ(services->On(COVFormClosingChannel).size(), 1u);
  EXPECT_EQ(services->On(COVFormCloseChannel).size(), 1u);
  EXPECT_EQ(browser->FocusRemoved, 1);
  QCoreApplication::sendPostedEvents();
  // Unregistering and the broadcasts happen inside Close, but the object itself goes away only
  // once posted events have run.
  EXPECT_TRUE(form.isNull());
}

// ---- inherited-call checks and other invariants

TEST_F(ContainedFormTest, EachForgottenInheritedCallIsReported) {
  // One row for each override that can skip its inherited call: the check to forget, an action
  // that leads to that override, and the name expected in the message.
  struct Case {
    TOVInheritedCheck check;
    std::function<void(TTestContainedForm&)> trigger;
    const char* text;
  };
  const QString prefix = QStringLiteral("Internal error! ");
  // The first row has an empty trigger because creating the form already registers it. The others
  // need an explicit step to reach their override.
  const Case cases[] = {
      {icAfterRegistrationWithContainer, [](auto&) {}, "AfterRegistrationWithContainer"},
      {icBeforeUnRegistrationWithContainer,
       [](auto& f) {
         ComPtr<IOVContainerForm> container;
         f.Intf()->DoUnregisterFromContainer(container);
         // Registers the form with the container it just left, so it ends in the same state as the
         // forms of the other rows.
         f.Intf()->DoRegisterWithContainer(container.get());
       },
       "BeforeUnRegistrationWithContainer"},
      {icBeforeClose, [](auto& f) { f.FormControler()->NotifyInnerOfClose(); }, "BeforeClose"},
      {icFormSave,
       [](auto& f) {
         // Saves without a question, so the only dialog in this row is the report about the
         // inherited call.
         f.NoSaveQuestion = true;
         f.SetDirty(true);
         bool canClose = true;
         f.FormCloseQuery(&f, canClose);
       },
       "FormSave"},
      {icSaveContext, [](auto& f) { f.Intf()->SaveContext(ContextKey); }, "SaveContext"},
      {icLoadContext, [](auto& f) { f.Intf()->LoadContext(ContextKey); }, "LoadContext"},
      {icUserPreferencesChange,
       [this](auto&) { services->SendToChannel(COVUserPreferencesChangedChannel, nullptr, OleVariant(), false); },
       "UserPreferencesChange"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_next.forget = {c.check};
    TTestContainedForm* form = Make(QStringLiteral("Plan"));
    c.trigger(*form);
    // Counts the exact text and does not compare the whole list, so a missed report and a doubled
    // one both fail. The form appears under its contained name, Plan.
    EXPECT_EQ(Dialogs.count(prefix + QString::fromUtf8(c.text) +
                            QStringLiteral(" was overriden in Plan and inherited was not called.")),
              1)
        << Dialogs.join(QStringLiteral(" | ")).toStdString();
    Dialogs.clear();
  }

  // Kept out of the table because this message is worded differently and names the form by its
  // component name. LabelsForm and Labels differ so that the test can tell which one is used.
  g_next.forget = {icResetLabelsToParent};
  TTestContainedForm* labels = Make(QStringLiteral("Labels"));
  labels->SetName(QStringLiteral("LabelsForm"));
  // The preferences change is what leads to ResetLabelsToParent, so the skipped call is detected
  // from here.
  labels->UserPreferencesChange();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Internal Error! ResetLabelsToParent was overriden in LabelsForm, and "
                                                "inherited was not called!")});
}

TEST_F(ContainedFormTest, AccessRightsCreationFlagsAndTheMissingBrowser) {
  auto* plugIn = new TPlugInDouble;
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  plugIn->AddVerb(Verb);
  const TOVContainedFormClass formClass = TOVContainedFormClass::Of<TTestContainedForm>();
  // Set before Create, because the applet takes the browser's flags over and the checks below
  // expect both of them in its CreationFlag.
  browser->CreationFlags = COVDetailCreationFlag + COVSharedTransactionDetailCreationFlag;
  auto* form = static_cast<TTestContainedForm*>(formClass.Create(QStringLiteral("Applet"), ContainerOf(host), plugIn,
                                                                 1, OleVariant()));
  browser->Right = AccessRightReadOnly;
  EXPECT_EQ(form->GetAccessRight(), AccessRightReadOnly);
  EXPECT_EQ(form->GetAccessRight(), AccessRightReadOnly);
  // The second call was answered from the form's kept value: the browser saw a single question,
  // made with the verb's GUID.
  EXPECT_EQ(browser->RightsAsked, QStringList{Verb});  // asked once

  // An applet takes the browser's creation flags over; flags match as substrings.
  EXPECT_EQ(form->CreationFlag, COVDetailCreationFlag + COVSharedTransactionDetailCreationFlag);
  EXPECT_TRUE(form->HasCreationFlag(QStringLiteral("B17C-11D2")));
  bool has = false;
  form->Intf()->AddCreationFlag(COVDetailCreationFlag);  // present: not doubled
  EXPECT_EQ(form->CreationFlag.count(COVDetailCreationFlag), 1);
  form->Intf()->DeleteCreationFlag(COVDefaultCreationFlag);  // absent: unchanged
  // Of the two flags only the shared-transaction one is left, which shows that deleting cuts out
  // just the given flag.
  form->Intf()->DeleteCreationFlag(COVDetailCreationFlag);
  EXPECT_EQ(form->CreationFlag, COVSharedTransactionDetailCreationFlag);
  form->Intf()->HasCreationFlag(COVDetailCreationFlag, has);
  EXPECT_FALSE(has);
  form->ContainedInterface()->Close();

  // Made without a plug-in and so without a verb GUID, which leaves nothing to ask the browser
  // about.
  TTestContainedForm* noVerb = Make(QStringLiteral("NoVerb"));
  Dialogs.clear();
  EXPECT_EQ(noVerb->GetAccessRight(), AccessRightReadOnly);  // never full access
  EXPECT_EQ(noVerb->GetAccessRight(), AccessRightReadOnly);
  // Two messages for two calls: unlike a right obtained from the browser, this fallback is not
  // kept, so each question reports again.
  EXPECT_EQ(Dialogs.count(QStringLiteral(
                "Internal Error! Trying to compute access right for a form that has no GUID.")),
            2);

  // A form without a container has no main window: it says so and sends nothing.
  Dialogs.clear();
  const size_t sent = services->Sent.size();
  // Created directly, since Make would put it into the host. TearDown does not know this form, so
  // the test closes it itself.
  QPointer<TTestContainedForm> lonely =
      TOVForm::Create<TTestContainedForm>(TOVContainedFormArgs{QStringLiteral("Lonely")});
  EXPECT_EQ(lonely->GetBrowserForm().get(), nullptr);
  EXPECT_TRUE(Dialogs.contains(
      QStringLiteral("Accessing BrowserForm when form <Lonely/TTestContainedForm> is unregistered!")));
  // The number of broadcasts is the same as before the form existed, so neither creating it nor
  // asking for its browser sent one.
  EXPECT_EQ(services->Sent.size(), sent);
  ASSERT_EQ(lonely->ContainedInterface()->Close(), S_OK);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(lonely.isNull());
}

// Builds document, view and applet inside one another. The right is asked of the applet, and the
// browser must be told the document two levels up, not the view directly around it.
TEST_F(ContainedFormTest, TheAccessRightIsAskedForTheDocumentAboveTheForm) {
  g_next.formType = FormTypeDocument;
  TTestDocumentForm* document = Make<TTestDocumentForm>(QStringLiteral("Document"));
  g_next.formType = FormTypeView;
  TTestContainedForm* view = Make(QStringLiteral("View"), ContainerOf(document));
  auto* plugIn = new TPlugInDouble;
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  plugIn->AddVerb(Verb);
  g_next.formType = FormTypeApplet;
  auto* applet = static_cast<TTestContainedForm*>(TOVContainedFormClass::Of<TTestContainedForm>().Create(
      QStringLiteral("Applet"), ContainerOf(view), plugIn, 1, OleVariant()));
  applet->GetAccessRight();
  ASSERT_EQ(browser->DocumentsAsked.size(), 1u);
  // Compares identity pointers, the way COM tells whether two references mean the same object.
  EXPECT_EQ(browser->DocumentsAsked[0], document->GetFormControlerInterface());
  applet->ContainedInterface()->Close();
}

// ---- compound nests

TEST_F(ContainedFormTest, ANestIsBusyThroughItsTopMostForm) {
  TTestCompoundForm* outer = Make<TTestCompoundForm>(QStringLiteral("Outer"));
  TTestCompoundForm* middle = Make<TTestCompoundForm>(QStringLiteral("Middle"), ContainerOf(outer));
  TTestCompoundForm* inner = Make<TTestCompoundForm>(QStringLiteral("Inner"), ContainerOf(middle));
  EXPECT_TRUE(outer->IsTopMostCompoundForm(true));
  EXPECT_FALSE(inner->IsTopMostCompoundForm(true));
  ComPtr<IOVCompoundForm> outerIntf;
  outer->FormControler()->QueryInterface(uuidof<IOVCompoundForm>(), outerIntf.OutPtr());
  EXPECT_EQ(inner->TopMostCompoundForm(true).get(), outerIntf.get());
  // Asked about itself, the top-most form answers with its own interface, so callers need no
  // special case for it.
  EXPECT_EQ(outerIntf->Get_TopMostCompoundForm().get(), outerIntf.get());
  // Its compound interface finds its cookie as well as the contained one.
  EXPECT_NE(host->CookieOf(outerIntf.get()), 0);
  EXPECT_EQ(host->CookieOf(outerIntf.get()), host->CookieOf(outer->Intf()));

  // The period is counted on the outermost form and the inner count stays at 0. GetBusy still
  // returns true for each member, because it asks the top of the nest.
  inner->StartBusy();
  EXPECT_EQ(outer->BusyCount, 1);
  EXPECT_EQ(inner->BusyCount, 0);
  EXPECT_TRUE(inner->GetBusy());
  EXPECT_TRUE(middle->GetBusy());
  EXPECT_EQ(browser->BusyCalls, Busy({{outer, true}}));
  inner->EndBusy();
  EXPECT_FALSE(inner->GetBusy());
  EXPECT_EQ(browser->BusyCalls, Busy({{outer, true}, {outer, false}}));
  EXPECT_EQ(outer->EndsOfBusy, 1);
  // At least once and not exactly once: the notice may pass a member more than once on its way
  // through the nest.
  EXPECT_GE(middle->EndsOfBusy, 1);  // the end reaches every member
  EXPECT_GE(inner->EndsOfBusy, 1);
}

// The argument decides whether the search upwards stops at a modal form, but only for the first
// question. The answer is then kept, so the order of the questions matters.
TEST_F(ContainedFormTest, TheTopMostFormStopsAtAModalFormWhenAskedSoFirst) {
  TTestCompoundForm* outer = Make<TTestCompoundForm>(QStringLiteral("Outer"));
  g_next.formType = FormTypeModal;
  TTestCompoundForm* modal = Make<TTestCompoundForm>(QStringLiteral("Modal"), ContainerOf(outer));
  g_next.formType = FormTypeApplet;
  TTestCompoundForm* stopping = Make<TTestCompoundForm>(QStringLiteral("A"), ContainerOf(modal));
  TTestCompoundForm* through = Make<TTestCompoundForm>(QStringLiteral("B"), ContainerOf(modal));
  ComPtr<IOVCompoundForm> modalIntf, outerIntf;
  modal->FormControler()->QueryInterface(uuidof<IOVCompoundForm>(), modalIntf.OutPtr());
  outer->FormControler()->QueryInterface(uuidof<IOVCompoundForm>(), outerIntf.OutPtr());
  // Asked with true first, this form takes the modal form as its top. Its sibling asks with false
  // first and reaches the outer form beyond the dialog.
  EXPECT_EQ(stopping->TopMostCompoundForm(true).get(), modalIntf.get());
  EXPECT_EQ(through->TopMostCompoundForm(false).get(), outerIntf.get());
  EXPECT_EQ(through->TopMostCompoundForm(true).get(), outerIntf.get());  // kept from the first question
}

// A dialog opened from a busy window closes on its Cancel: its members' nest,
// fixed beyond the dialog, keeps only the dialog's own busy state for a close.
TEST_F(ContainedFormTest, AFormInAModalDialogClosesWhileTheWindowBehindTheDialogIsBusy) {
  TTestCompoundForm* outer = Make<TTestCompoundForm>(QStringLiteral("Outer"));
  g_next.formType = FormTypeModal;
  TTestCompoundForm* modal = Make<TTestCompoundForm>(QStringLiteral("Modal"), ContainerOf(outer));
  g_next.formType = FormTypeApplet;
  TTestCompoundForm* through = Make<TTestCompoundForm>(QStringLiteral("B"), ContainerOf(modal));
  TTestCompoundForm* stopping = Make<TTestCompoundForm>(QStringLiteral("A"), ContainerOf(modal));
  ComPtr<IOVCompoundForm> outerIntf;
  outer->FormControler()->QueryInterface(uuidof<IOVCompoundForm>(), outerIntf.OutPtr());
  // Has to be the first question this form gets, so that its nest is fixed at the outer window,
  // beyond the dialog.
  ASSERT_EQ(through->TopMostCompoundForm(false).get(), outerIntf.get());  // as an applet's constructor asks
  // The result is not needed; the call fixes this form's nest at the dialog, giving the loops
  // below one member of each kind.
  stopping->TopMostCompoundForm(true);

  outer->StartBusy();
  EXPECT_TRUE(through->GetBusy());  // the nest's busy state is kept for everything else
  // Only the window behind the dialog is busy, so both members and the dialog itself must agree to
  // close.
  for (TTestCompoundForm* form : {through, stopping, modal}) {
    bool canClose = true;
    form->FormCloseQuery(form, canClose);
    EXPECT_TRUE(canClose) << form->Name().toStdString();
  }
  // Ends the outer period, so the refusals that follow can only come from the dialog's own busy
  // state.
  outer->EndBusy();

  // The dialog itself busy: its members and the dialog refuse, as before.
  modal->StartBusy();
  for (TTestCompoundForm* form : {through, stopping, modal}) {
    bool canClose = true;
    form->FormCloseQuery(form, canClose);
    EXPECT_FALSE(canClose) << form->Name().toStdString();
  }
  modal->EndBusy();
  // The window behind, busy and no dialog on the way: it refuses, as before.
  outer->StartBusy();
  bool canClose = true;
  outer->FormCloseQuery(outer, canClose);
  EXPECT_FALSE(canClose);
  outer->EndBusy();
}

// ---- broadcasts and notifications

TEST_F(ContainedFormTest, TheFormsChannelsCarryTheirParameters) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  IUnknown* identity = form->GetFormControlerInterface();
  form->SetContainedFormName(QStringLiteral("Plan 2"));
  EXPECT_EQ(form->Caption(), QStringLiteral("Plan"));  // the caption stays
  form->Intf()->ReceiveBrowserFocus();
  form->Intf()->ReceiveBrowserFocus();  // already focused: no second broadcast

  const auto created = services->On(COVFormCreatedChannel);
  ASSERT_EQ(created.size(), 1u);
  // The form sends itself both as the parameter and as the sender, under the same identity
  // pointer, and asks not to receive its own broadcast.
  EXPECT_EQ(created[0].params.ToUnknown().get(), identity);
  EXPECT_EQ(created[0].sender, identity);
  EXPECT_FALSE(created[0].includeSender);
  const auto registered = services->On(COVFormRegistrationChannel);
  ASSERT_EQ(registered.size(), 1u);
  // The registration parameters are an array counted from 0: the container, the form, and true for
  // registering or false for unregistering.
  EXPECT_EQ(registered[0].params.GetElement(0).ToUnknown().get(), IdentityOf(ContainerOf(host)).get());
  EXPECT_EQ(registered[0].params.GetElement(1).ToUnknown().get(), identity);
  const auto renamed = services->On(COVFormNameChangedChannel);
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0].params.GetElement(1).ToString(), QStringLiteral("Plan 2"));
  EXPECT_EQ(services->On(COVFormReceivedFocusChannel).size(), 1u);
  for (const QString& channel : {COVUserPreferencesChangedChannel, COVFindFormChannel, COVRemoteCommandChannel})
    EXPECT_EQ(services->Subscribers(channel), 1);

  ComPtr<IOVContainerForm> container;
  form->Intf()->DoUnregisterFromContainer(container);
  // The subscriptions last only as long as the registration, so a form outside a container no
  // longer hears remote commands.
  EXPECT_EQ(services->Subscribers(COVRemoteCommandChannel), 0);
  EXPECT_FALSE(services->On(COVFormRegistrationChannel).back().params.GetElement(2).ToBool());
  form->Intf()->DoRegisterWithContainer(container.get());
}

// Changes that arrive during a busy period are remembered as one pending change: two broadcasts
// lead to a single call when the period ends. Once the form is idle, a change is handled at once.
TEST_F(ContainedFormTest, APreferencesChangeWhileBusyWaitsForTheEnd) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  form->StartBusy();
  services->SendToChannel(COVUserPreferencesChangedChannel, nullptr, OleVariant(), false);
  services->SendToChannel(COVUserPreferencesChangedChannel, nullptr, OleVariant(), false);
  EXPECT_EQ(form->PreferenceChanges, 0);
  form->EndBusy();
  EXPECT_EQ(form->PreferenceChanges, 1);
  services->SendToChannel(COVUserPreferencesChangedChannel, nullptr, OleVariant(), false);
  EXPECT_EQ(form->PreferenceChanges, 2);
}

TEST_F(ContainedFormTest, RemoteCommandsReachTheirTarget) {
  TTestContainedForm* target = Make(QStringLiteral("Target"));
  TTestContainedForm* other = Make(QStringLiteral("Other"));
  struct Case {
    const char* name;
    OleVariant arguments;
    int32_t count;
  };
  // The count is the number of arguments the target should see. An unassigned value has to arrive
  // as an array without elements, not as an unassigned value.
  const Case cases[] = {
      {"unassigned: an empty array", OleVariant(), 0},
      {"two arguments in order", VarArrayOf({OleVariant(5), OleVariant(QStringLiteral("x"))}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->Commands.clear();
    other->SendRemoteCommand(target->InstanceGUID, QStringLiteral("Refresh"), c.arguments);
    const TSentBroadcast sent = services->On(COVRemoteCommandChannel).back();
    EXPECT_TRUE(sent.includeSender);
    EXPECT_EQ(sent.params.ArrayLowBound(), 1);
    // The array starts at 1 and carries two elements besides the arguments, so its upper bound is
    // 2 without arguments and 4 with two.
    EXPECT_EQ(sent.params.ArrayHighBound(), c.count + 2);
    ASSERT_EQ(target->Commands.size(), 1u);
    EXPECT_EQ(target->Commands[0].first, QStringLiteral("Refresh"));
    const OleVariant& arguments = target->Commands[0].second;
    EXPECT_EQ(arguments.ArrayLowBound(), 1);
    // The target gets the arguments alone, again counted from 1. With none, the bounds are 1 and
    // 0, which is an empty array.
    EXPECT_EQ(arguments.ArrayHighBound(), c.count);
    if (c.count == 2) EXPECT_EQ(arguments.GetElement(2).ToString(), QStringLiteral("x"));
    EXPECT_TRUE(other->Commands.empty());  // a foreign GUID is ignored
  }
  // A form may address itself; the close runs after the caller.
  QPointer<TTestContainedForm> closing = target;
  // Closing at once would destroy the form while its own SendRemoteCommand is still running, so
  // the close is posted. Neither the form nor the close broadcast may change until events are
  // pumped.
  target->SendRemoteCommand(target->InstanceGUID, COVAutoCloseRemoteCommand, OleVariant());
  EXPECT_FALSE(closing.isNull());
  EXPECT_EQ(services->On(COVFormCloseChannel).size(), 0u);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(services->On(COVFormCloseChannel).size(), 1u);
}

TEST_F(ContainedFormTest, FindingFormsByVerbAndInstanceGUID) {
  auto* plugIn = new TPlugInDouble;
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  plugIn->AddVerb(Verb);
  const TOVContainedFormClass formClass = TOVContainedFormClass::Of<TTestContainedForm>();
  auto* first = static_cast<TTestContainedForm*>(
      formClass.Create(QStringLiteral("One"), ContainerOf(host), plugIn, 1, OleVariant()));
  auto* second = static_cast<TTestContainedForm*>(
      formClass.Create(QStringLiteral("Two"), ContainerOf(host), plugIn, 1, OleVariant()));

  // The broadcast carries a handle-table id of the callback; the last form that answers wins.
  TOVFindBroadcastCallback callback;
  // A broadcast parameter cannot carry a C++ pointer as such, so the callback is put into the
  // global handle table and its number is sent instead.
  const uint32_t id = THandleTable::Global().Add(&callback, HandleKindFindBroadcastCallback);
  services->SendToChannel(COVFindFormChannel, nullptr, VarArrayOf({OleVariant(Verb), OleVariant(int32_t(id))}), false);
  // Both forms have the same verb and both answer. The second registered later and so writes its
  // answer last.
  EXPECT_EQ(callback.Form.get(), second->GetFormControlerInterface());
  THandleTable::Global().Remove(id);
  // Emptied first, so that an answer arriving through the removed id would show up in the check
  // below.
  callback.Form.Reset();
  services->SendToChannel(COVFindFormChannel, nullptr, VarArrayOf({OleVariant(Verb), OleVariant(int32_t(id))}), false);
  EXPECT_EQ(callback.Form.get(), nullptr);  // a stale id finds nothing

  // Down the container tree: the first form stops the search; a narrow string finds none.
  EXPECT_EQ(IdentityOf(host->FindContained(Verb).get()).get(), first->GetFormControlerInterface());
  EXPECT_EQ(IdentityOf(host->FindContained(second->InstanceGUID).get()).get(), second->GetFormControlerInterface());
  // A match would replace this variant with the form that was found. That it is still a narrow
  // string afterwards shows that the form did not take it for its GUID.
  OleVariant narrow = OleVariant::FromAnsiString(Verb.toUtf8());
  first->Intf()->NotificationFromContainer(COVFindContainedCode, narrow);
  EXPECT_EQ(narrow.VarType(), varString);
  OleVariant forms;
  // Unlike FindContained, this collects each match, into an array counted from 1 and in the order
  // in which the forms were registered.
  ASSERT_TRUE(host->FindContainedAll(Verb, forms));
  ASSERT_EQ(forms.ArrayHighBound(), 2);
  EXPECT_EQ(forms.GetElement(1).ToUnknown().get(), first->GetFormControlerInterface());
  EXPECT_EQ(forms.GetElement(2).ToUnknown().get(), second->GetFormControlerInterface());
  first->ContainedInterface()->Close();
  second->ContainedInterface()->Close();
}

// ---- context

TEST_F(ContainedFormTest, TheContextRoundTripsThroughTheRegistry) {
  TTestContainedForm* form = Make(QStringLiteral("Plan"));
  form->CreationFlag = COVDetailCreationFlag;
  ASSERT_EQ(form->Intf()->SaveContext(ContextKey), S_OK);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(ContextKey));
  QStringList names = registry.GetValueNames();  // the registry lists them by name
  names.sort();
  // The full list of names, so a value that is added to or dropped from the context fails here.
  EXPECT_EQ(names, (QStringList{"ContainedFormName", "CreationFlag", "Docked", "FirstContainedFormName", "Height",
                                "InstanceGUID", "Left", "Top", "VerbGUID", "Width"}));
  EXPECT_EQ(registry.ReadString(QStringLiteral("CreationFlag")), COVDetailCreationFlag);
  EXPECT_EQ(registry.ReadString(QStringLiteral("VerbGUID")), QString());
  EXPECT_EQ(registry.ReadString(QStringLiteral("Docked")), QStringLiteral("1"));
  EXPECT_EQ(registry.ReadString(QStringLiteral("Width")), QString::number(form->Width()));
  EXPECT_EQ(registry.ReadString(QStringLiteral("InstanceGUID")), form->InstanceGUID);

  TTestContainedForm* copy = Make(QStringLiteral("Fresh"));
  // Read before loading, to show that the load really replaces the form's own GUID with the saved
  // one.
  const QString ownGUID = copy->InstanceGUID;
  ASSERT_EQ(copy->Intf()->LoadContext(ContextKey), S_OK);
  EXPECT_EQ(copy->ContainedFormName, QStringLiteral("Plan"));
  EXPECT_EQ(copy->FirstContainedFormName, QStringLiteral("Plan"));
  EXPECT_EQ(copy->InstanceGUID, form->InstanceGUID);
  EXPECT_NE(copy->InstanceGUID, ownGUID);

  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey(ContextKey, false));
  // Blanks one value of the context saved above, so the next load finds the name but an empty
  // instance GUID.
  writer.WriteString(QStringLiteral("InstanceGUID"), QString());
  TTestContainedForm* keeps = Make(QStringLiteral("Keeps"));
  const QString keptGUID = keeps->InstanceGUID;
  keeps->Intf()->LoadContext(ContextKey);
  EXPECT_EQ(keeps->InstanceGUID, keptGUID);  // an empty one keeps the own

  // A load that does its work can rename the form and announce it, so an unchanged number of name
  // broadcasts shows that the empty key was left alone.
  const size_t renames = services->On(COVFormNameChangedChannel).size();
  EXPECT_EQ(keeps->Intf()->LoadContext(QString()), S_OK);  // an empty key does nothing
  EXPECT_EQ(services->On(COVFormNameChangedChannel).size(), renames);
}

// Contrast with the form directly in the host, which saves an empty VerbGUID without complaint.
// Inside a view, an applet without a verb GUID is an error.
TEST_F(ContainedFormTest, AnAppletInAViewWithoutAVerbGUIDCannotSaveItsContext) {
  g_next.formType = FormTypeView;
  TTestContainedForm* view = Make(QStringLiteral("View"));
  g_next.formType = FormTypeApplet;
  TTestContainedForm* applet = Make(QStringLiteral("Applet"), ContainerOf(view));
  // A negative HRESULT means failure, so the exception or error raised while saving comes back as
  // a code.
  EXPECT_LT(applet->Intf()->SaveContext(ContextKey), 0);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(ContextKey));
  EXPECT_FALSE(registry.ValueExists(QStringLiteral("VerbGUID")));
  // The failure comes partway through: values written before it, such as this one, stay in the
  // key, while VerbGUID was never written.
  EXPECT_TRUE(registry.ValueExists(QStringLiteral("InstanceGUID")));
}

}  // namespace
