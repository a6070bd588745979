/*
 * Runs the view form inside a real host and document, with doubles for services, browser and
 * plug-in. Opening an applet goes through the browser double's ExecuteVerb, which creates it in
 * the given view and records it, and the tests then look it up by its cookie. The host reaches the
 * browser through a global, which must be set before the host is created and reset after it is
 * freed. Much of the closing and moving finishes in queued events, so tests deliver those before
 * they look at the result.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ControlInput.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "tests/framework/AppletFormDoubles.h"

namespace view_form_test {

const QString ViewAppletVerb = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-000000000004}");
const QString ViewKey = QStringLiteral("\\Software\\Fennmoor\\Test\\Document\\View_1");

// The host form is created with nothing but an owner, so it fetches the browser from here.
ComPtr<IOVBrowserForm> g_viewBrowser;
// One entry for each reported click, made of the cookie and the down state: "7 1" is button 7
// pressed down. It outlives a test, so SetUp clears it.
QStringList g_clicks;

// A bitmap of the framework module's own resources; null when it has none.
QImage FrameworkBitmap(const QString& name) {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == QLatin1String("OVFramework20")) return LoadBitmapResource(module, name);
  return {};
}

// Asks the form's controller for the interface instead of casting the form, because the controller
// answers for the inner objects. The result code is not looked at; an unsupported interface shows
// as a null pointer.
template <class I = IOVContainerForm>
ComPtr<I> InterfaceOf(TOVContainerForm* form) {
  ComPtr<I> intf;
  form->FormControler()->QueryInterface(uuidof<I>(), intf.OutPtr());
  return intf;
}

class TViewApplet : public TOVAppletForm {
  OV_CLASS(TViewApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
  void ToolbarButtonClick(int32_t cookie, bool down) override {
    g_clicks << QStringLiteral("%1 %2").arg(cookie).arg(down);
  }
  // A borrowed pointer without a reference of its own: use it only while the applet lives.
  IOVContainedForm* Intf() { return ContainedInterface().get(); }
  ComPtr<IOVAppletForm> Applet() { return InterfaceOf<IOVAppletForm>(this); }
};
// Registered at namespace scope, so the class is known before a test creates the form. The empty
// function adds no components.
const TFormResourceRegistration viewAppletResource(TViewApplet::StaticClass(), [](TComponent&) {});

// Executes the applet verb into the given container; counts what it made.
class TViewBrowserDouble : public TFormBrowserDouble {
  OV_CLASS(TViewBrowserDouble, TFormBrowserDouble)
 public:
  using TFormBrowserDouble::TFormBrowserDouble;
  bool Get_StartupCompleted() override { return StartupCompleted; }
  bool IsVerbAvailable(const QString& verbGUID, IUnknown*) override { return verbGUID == ViewAppletVerb; }
  // The container arrives as IDispatch and is queried for the interface that an applet needs. The
  // verb is logged first, so the first applet is named "Applet1". The log also lets a test count
  // how many applets a reload has created.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    Executed << verbGUID;
    ComPtr<IOVContainerForm> target = ComPtr<IDispatch>(container).Query<IOVContainerForm>();
    auto* applet = TOVForm::Create<TViewApplet>(
        TOVContainedFormArgs{QStringLiteral("Applet%1").arg(Executed.size()), target, PlugIn, 1, {}});
    Made.emplace_back(applet);
    return OleVariant(ComPtr<IUnknown>(applet->Intf()));
  }
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& verbGUID) override {
    return verbGUID == ViewAppletVerb ? PlugIn : nullptr;
  }
  bool StartupCompleted = true;
  ComPtr<IOVPlugIn> PlugIn;
  QStringList Executed;
  // These pointers turn null when an applet is destroyed, so TearDown can tell which ones are
  // left.
  std::vector<QPointer<TViewApplet>> Made;
};

class TViewPlugIn : public TPlugInDouble {
  OV_CLASS(TViewPlugIn, TPlugInDouble)
 public:
  // An unknown GUID gives a null verb.
  ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) override {
    for (auto& verb : Verbs)
      if (verb->Get_GUID() == guid) return verb;
    return {};
  }
};

// A form of a compound applet that shares its master's transactions, as
// the owner of toolbar buttons: its instance GUID and that flag.
struct TSharedTransactionOwnerDefaults : TContainedFormDefaultsOf<IOVMasterDetailAppletForm> {
  // Neutral answers for members the toolbar tests do not depend on. The getters with a result code
  // return S_OK without writing to their out parameter, so a caller keeps the value it passed in.
  ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() override { return {}; }
  void ToolbarButtonClick(int32_t, bool) override {}
  void ActivateApplet() override {}
  bool Get_LockChannelCaller() override { return false; }
  void Set_LockChannelCaller(bool) override {}
  bool Get_Isolated() override { return false; }
  void Set_Isolated(bool) override {}
  bool Get_IsolationToggleEnabled() override { return false; }
  void Set_IsolationToggleEnabled(bool) override {}
  bool Get_Constructed() override { return true; }
  void Set_Constructed(bool) override {}
  void SimulateUserPreferencesChange() override {}
  bool AutoTest(int32_t) override { return false; }
  bool Get_NeedsRefreshing() override { return false; }
  void Set_NeedsRefreshing(bool) override {}
  bool Get_CanAddToCaption() override { return false; }
  void Set_CanAddToCaption(bool) override {}
  HRESULT Get_ReadOnlyApplet(bool&) override { return S_OK; }
  HRESULT Set_ReadOnlyApplet(bool) override { return S_OK; }
  HRESULT Set_SharedTransactionApplet(bool) override { return S_OK; }
  HRESULT ResyncContext(IOVMasterData*, const QString&) override { return S_OK; }
  HRESULT GetBookmarkState(QString&) override { return S_OK; }
  HRESULT Get_AutoNavName(QString&) override { return S_OK; }
  HRESULT Set_AutoNavName(const QString&) override { return S_OK; }
  HRESULT DoAutoNav(const QString&, int32_t, const QString&, bool, ComPtr<IOVMasterDetailAppletForm>&) override {
    return S_OK;
  }
  HRESULT Get_DeferAutoNavTo(QString&) override { return S_OK; }
  HRESULT Set_DeferAutoNavTo(const QString&) override { return S_OK; }
};
// Overrides the two answers that matter: the instance GUID, by which its buttons are deleted
// together, and the flag that places them behind the transaction spacer.
class TSharedTransactionOwner : public TImplements<TInterfacedObject, TSharedTransactionOwnerDefaults> {
  OV_CLASS(TSharedTransactionOwner, TInterfacedObject)
 public:
  // The comma expression assigns the value first and then returns S_OK.
  HRESULT Get_InstanceGUID(QString& value) override { return value = InstanceGUID, S_OK; }
  HRESULT Get_SharedTransactionApplet(bool& value) override { return value = true, S_OK; }
  QString InstanceGUID = QStringLiteral("{5B0C7E10-5555-4A2B-9C3D-000000000005}");
};

class TViewHostForm : public TOVContainerForm {
  OV_CLASS(TViewHostForm, TOVContainerForm)
 public:
  explicit TViewHostForm(TComponent* owner) : TOVContainerForm(owner) {
    // The inner object is not stored here; the controller passed to it is the link through which
    // its interfaces are found.
    new TOVContainerFormInnerObject(FormControler());
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\ViewHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_viewBrowser; }
};
const TFormResourceRegistration viewHostResource(TViewHostForm::StaticClass(), [](TComponent&) {});

class TViewDocument : public TOVContainedForm {
  OV_CLASS(TViewDocument, TOVContainedForm)
 public:
  explicit TViewDocument(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = FormTypeDocument; }
  // Makes the document a container, which is what lets views be created inside it.
  void CreateInnerObjects() override { new TAppletDocumentInner(FormControler()); }
};
const TFormResourceRegistration viewDocumentResource(TViewDocument::StaticClass(), [](TComponent&) {});

// Builds the chain of host, document and view. The raw pointers are for convenience only:
// reference-counted doubles are kept alive by the hold members, and forms are tracked in m_made.
class ViewFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before any form is created, so that settings are read from and written to the temporary
    // directory.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormServicesDouble;
    // Held at once, because the object counts its references and the browser double is about to
    // use it.
    m_servicesHold = services->GetUnknown();
    browser = new TViewBrowserDouble(services->GetUnknown());
    // The browser has to be in the global before the host below is created.
    g_viewBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    m_browserHold = g_viewBrowser;
    plugIn = new TViewPlugIn;
    browser->PlugIn = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn));
    plugIn->AddVerb(ViewAppletVerb);
    services->Texts[11019] = QStringLiteral("Untitled");
    g_clicks.clear();
    host = TOVForm::Create<TViewHostForm>(nullptr);
    // Each form needs the container interface of the one before it, so the order is host,
    // document, view.
    document = Make<TViewDocument>(QStringLiteral("Plan"), InterfaceOf(host).get());
    view = NewView(QStringLiteral("Untitled"));
  }
  // Works from the inside out: applets first, then views and documents in the reverse order of
  // their creation. The null checks skip whatever a test has already closed.
  void TearDown() override {
    for (auto& applet : browser->Made)
      if (applet) applet->ContainedInterface()->Close();
    for (auto form = m_made.rbegin(); form != m_made.rend(); ++form)
      if (*form) (*form)->ContainedInterface()->Close();
    // Lets work queued by the closings run while the host and the browser still exist.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    host->Free();
    g_viewBrowser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }

  // A form made here is remembered, and TearDown closes it if the test has not.
  template <class T>
  T* Make(const QString& name, IOVContainerForm* container) {
    T* form = TOVForm::Create<T>(TOVContainedFormArgs{name, ComPtr<IOVContainerForm>(container), browser->PlugIn, 1, {}});
    m_made.emplace_back(form);
    return form;
  }
  TOVViewForm* NewView(const QString& name) { return Make<TOVViewForm>(name, InterfaceOf(document).get()); }
  ComPtr<IOVViewForm> Intf(TOVViewForm* form) { return InterfaceOf<IOVViewForm>(form); }
  // Takes the same way as the program, by executing the verb with the view as container. The new
  // applet is the last one recorded.
  TViewApplet* Open(TOVViewForm* into) {
    browser->ExecuteVerb(ViewAppletVerb, static_cast<IDispatch*>(InterfaceOf(into).get()));
    return browser->Made.back();
  }
  int32_t Cookie(TOVViewForm* form, TViewApplet* applet) { return form->CookieOf(applet->Intf()); }
  TOVAppletHostPanel* Host(TOVViewForm* form, TViewApplet* applet) { return form->FindHostPanel(Cookie(form, applet)); }
  // The splitter whose pane holds the applet's section.
  TRzSplitter* SplitterOf(TOVViewForm* form, TViewApplet* applet) {
    // The steps up lead from the host panel to its section, from there to the pane and then to the
    // splitter. In a view without a split the pane is the view itself, so the cast gives null.
    return dynamic_cast<TRzSplitter*>(Host(form, applet)->Parent()->Parent()->Parent());
  }
  // The split makes room and the applet opened next fills it, so the two calls belong together.
  // Direction 4 puts the new applet in the lower right pane of a horizontal splitter, direction 3
  // in the upper left pane.
  TViewApplet* Split(TOVViewForm* form, TViewApplet* applet, int direction) {
    Intf(form)->SplitViewSection(Cookie(form, applet), direction);
    return Open(form);
  }
  // A missing value reads as an empty string, which tests use to find the end of the list.
  QString Element(int n) {
    TRegistry registry;
    registry.OpenKeyReadOnly(ViewKey);
    return registry.ReadString(QStringLiteral("Element%1").arg(n));
  }
  // A failed ASSERT leaves only this helper; the test goes on after it.
  void Save(TOVViewForm* form) { ASSERT_EQ(form->ContainedInterface()->SaveContext(ViewKey), S_OK); }

  TFormServicesDouble* services = nullptr;
  TViewBrowserDouble* browser = nullptr;
  TViewPlugIn* plugIn = nullptr;
  TViewHostForm* host = nullptr;
  TViewDocument* document = nullptr;
  TOVViewForm* view = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVBrowserForm> m_browserHold;
  std::vector<QPointer<TOVContainedForm>> m_made;
};

TEST_F(ViewFormTest, FirstAppletFillsTheViewUnderItsCaptionBar) {
  EXPECT_TRUE(view->IsEmpty());
  QImage verbImage(16, 16, QImage::Format_RGB32);
  verbImage.fill(Qt::darkCyan);
  services->Bitmaps[QStringLiteral("VerbImage")] = verbImage;
  // The image has to be on the verb before the applet opens, since the caption bar is built at
  // that moment.
  static_cast<TVerbDouble*>(plugIn->Verbs[0].get())->Image = services->GetBitmap(QStringLiteral("VerbImage"));
  TViewApplet* applet = Open(view);
  EXPECT_FALSE(view->IsEmpty());
  TOVAppletHostPanel* hostPanel = Host(view, applet);
  ASSERT_NE(hostPanel, nullptr);
  // With a single applet there is no splitter, so the section lies directly in the view.
  EXPECT_EQ(hostPanel->Parent()->Parent(), view);
  TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(applet->Intf());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Caption(), applet->Caption());
  EXPECT_EQ(bar->HostPanel, hostPanel);
  EXPECT_EQ(bar->Image()->Picture(), verbImage);  // the creating verb's
}

TEST_F(ViewFormTest, CaptionBarButtonsTakeTheFrameworksGlyphsFromTheResourceManager) {
  TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(Open(view)->Intf());
  const std::pair<const char*, const char*> buttons[] = {
      {"CloseSpeedButton", "OVAPPLETCAPTIONBAR_CLOSE"},
      {"ActionsMenuSpeedButton", "OVAPPLETCAPTIONBAR_ACTIONS"},
      {"ReadOnlySpeedButton", "OVAPPLETCAPTIONBAR_READONLY"},
      {"MasterSyncSpeedButton", "OVAPPLETCAPTIONBAR_MASTERSYNC"}};
  for (const auto& [name, glyphName] : buttons) {
    const QImage glyph = FrameworkBitmap(QString::fromLatin1(glyphName));
    // Two null images compare as equal, so without this check a missing resource would let the
    // comparison pass.
    ASSERT_FALSE(glyph.isNull()) << glyphName;
    TSpeedButton* button = bar->Button(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->Glyph(), glyph) << name;
    EXPECT_EQ(button->NumGlyphs(), 2) << name;  // normal and disabled
  }
  EXPECT_EQ(bar->CancelButton()->Glyph(), FrameworkBitmap(QStringLiteral("OVAPPLETCAPTIONBAR_CANCELPROGRESS")));
  EXPECT_FALSE(bar->CancelButton()->Glyph().isNull());
}

TEST_F(ViewFormTest, NextSplitPercentageIsOneShotAndBounded) {
  TViewApplet* a = Open(view);
  Intf(view)->SplitViewSectionPercentage(30);
  TViewApplet* b = Split(view, a, 4);
  TRzSplitter* first = SplitterOf(view, b);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Orientation(), orHorizontal);
  // The 30 percent are meant for the new section, but Percent measures the upper left pane. The
  // new applet is at the lower right, so the splitter stands at 100 - 30 = 70.
  EXPECT_EQ(first->Percent(), 70);
  EXPECT_EQ(Host(view, b)->Parent()->Parent(), first->LowerRight());
  EXPECT_EQ(Host(view, a)->Parent()->Parent(), first->UpperLeft());

  // Read from a new splitter, so the test follows a change of the default.
  const int defaultPercent = TRzSplitter(nullptr).Percent();
  // No percentage is set before this split; the default shows that the 30 was used up by the first
  // one.
  TViewApplet* c = Split(view, b, 2);
  EXPECT_EQ(SplitterOf(view, c)->Percent(), defaultPercent);
  // 100 would leave nothing for the other pane, so the value is ignored and the split takes the
  // default.
  Intf(view)->SplitViewSectionPercentage(100);
  TViewApplet* d = Split(view, c, 3);
  EXPECT_EQ(SplitterOf(view, d)->Percent(), defaultPercent);
  EXPECT_EQ(Host(view, d)->Parent()->Parent(), SplitterOf(view, d)->UpperLeft());
}

TEST_F(ViewFormTest, ClosingAnAppletCollapsesItsSplitAndTheLastClosesTheView) {
  TViewApplet* a = Open(view);
  TViewApplet* b = Split(view, a, 4);
  ASSERT_NE(SplitterOf(view, a), nullptr);
  b->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  // The remaining applet moves up from the pane into the view.
  EXPECT_EQ(Host(view, a)->Parent()->Parent(), view);  // the splitter is gone
  QPointer<TOVViewForm> watched(view);
  a->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // Deferred deletions wait for an event loop, and none runs in a test, so they are delivered by
  // name.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The view may already be destroyed or only be marked as closing; both count as closed.
  EXPECT_TRUE(!watched || watched->IsClosing);
}

// Two applets opened into a view without a split sit side by side in it:
// closing the first leaves the second alive, placed, with one set of drop panels.
TEST_F(ViewFormTest, ClosingOneOfTwoSectionsSideBySideKeepsTheOther) {
  TViewApplet* a = Open(view);
  QPointer<TViewApplet> b = Open(view);
  // Makes sure that both applets share the view without a splitter; otherwise the test would only
  // repeat the collapse of a split.
  ASSERT_EQ(Host(view, b)->Parent()->Parent(), view);
  a->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(b);
  TOVAppletHostPanel* host = Host(view, b);
  ASSERT_TRUE(host);
  // The surviving applet must still sit in its own panel and not in one that went away with its
  // neighbour.
  EXPECT_EQ(b->parentWidget(), host->Widget());
  // Only direct children of the view are counted, each match adding 1. One complete set is a
  // centre panel and four drop panels, one for each side; a leftover set would give 2 and 8.
  int centers = 0, drops = 0;
  for (int i = 0; i < view->ControlCount(); ++i) {
    centers += dynamic_cast<TOVViewSectionCenterPanel*>(view->Controls(i)) != nullptr;
    drops += dynamic_cast<TOVViewSectionDropPanel*>(view->Controls(i)) != nullptr;
  }
  EXPECT_EQ(centers, 1);
  EXPECT_EQ(drops, 4);
  EXPECT_FALSE(view->IsClosing);
}

// The tree is written parent first, then the upper left pane, then the lower right one. Here that
// is a vertical split, applet a, a horizontal split and the two applets in it: five elements, so
// the sixth is missing. The Applet_ keys count applets only and end at 3.
TEST_F(ViewFormTest, SavesTheTreeDepthFirstAndANewViewRebuildsIt) {
  TViewApplet* a = Open(view);
  TViewApplet* b = Split(view, a, 2);
  Split(view, b, 4);
  Save(view);
  EXPECT_TRUE(Element(1).startsWith(QStringLiteral("S,V,")));
  EXPECT_EQ(Element(2), QStringLiteral("A"));
  EXPECT_TRUE(Element(3).startsWith(QStringLiteral("S,H,")));
  EXPECT_EQ(Element(4), QStringLiteral("A"));
  EXPECT_EQ(Element(5), QStringLiteral("A"));
  EXPECT_EQ(Element(6), QString());
  TRegistry registry;
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(registry.KeyExists(ViewKey + QStringLiteral("\\Applet_%1").arg(i))) << i;
  EXPECT_FALSE(registry.KeyExists(ViewKey + QStringLiteral("\\Applet_4")));
  const QStringList saved = {Element(1), Element(3)};

  TOVViewForm* copy = NewView(QStringLiteral("Copy"));
  ASSERT_EQ(copy->ContainedInterface()->LoadContext(ViewKey), S_OK);
  // Three applets from building the view and three more from loading the copy.
  EXPECT_EQ(browser->Executed.size(), 6);
  TRegistry wipe;
  // Without the old key, the comparison below can only succeed on what the copy writes itself.
  wipe.DeleteKey(ViewKey);
  Save(copy);
  EXPECT_EQ(QStringList({Element(1), Element(3)}), saved);
  EXPECT_EQ(Element(2), QStringLiteral("A"));
  EXPECT_EQ(Element(5), QStringLiteral("A"));
}

TEST_F(ViewFormTest, FloatingViewWiderThanTheScreenReturnsAtLeftZero) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  {
    // The inner block ends the life of this registry object before the view reads the key.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ViewKey, true));
    registry.WriteString(QStringLiteral("Docked"), QStringLiteral("0"));
    registry.WriteString(QStringLiteral("Left"), QStringLiteral("40"));
    registry.WriteString(QStringLiteral("Top"), QStringLiteral("10"));
    registry.WriteString(QStringLiteral("Width"), QString::number(screen.width() + 500));
    registry.WriteString(QStringLiteral("Height"), QStringLiteral("200"));
    registry.WriteString(QStringLiteral("StayOnTop"), QStringLiteral("1"));
  }
  TOVViewForm* floating = NewView(QStringLiteral("Floating"));
  ASSERT_EQ(floating->ContainedInterface()->LoadContext(ViewKey), S_OK);
  EXPECT_FALSE(floating->Docked);
  EXPECT_EQ(floating->windowFlags() & Qt::WindowType_Mask, Qt::Window);  // its own taskbar button
  // The offscreen window system nudges a screen-wide window by up to its frame.
  EXPECT_LE(std::abs(floating->Left()), 2);
  // The stored width is 500 pixels too large and is cut to the screen's. A window that wide fits
  // only at 0, so the stored Left of 40 is given up.
  EXPECT_EQ(floating->Width(), screen.width());
  EXPECT_EQ(floating->FormStyle(), fsStayOnTop);
  EXPECT_TRUE(floating->StayOnTopSpeedButton->isChecked());
  EXPECT_TRUE(floating->UnDockedViewManagmentPanel->Visible());
}

TEST_F(ViewFormTest, RefusesToCloseWhileTheProgramStarts) {
  bool canClose = true;
  browser->StartupCompleted = false;
  view->FormCloseQuery(view, canClose);
  EXPECT_FALSE(canClose);
  browser->StartupCompleted = true;
  // The call before has set the flag to False, so it starts again from True to show that the query
  // leaves it alone.
  canClose = true;
  view->FormCloseQuery(view, canClose);
  EXPECT_TRUE(canClose);
}

// Covers the whole way of a drag: the refusal of the applet's own section, the mouse moves that
// start it, the drop events, and the state that travels with the applet.
TEST_F(ViewFormTest, CaptionBarDraggedOntoAnotherViewMovesItsAppletAndClosesTheEmptiedView) {
  TViewApplet* a = Open(view);
  TOVViewForm* other = NewView(QStringLiteral("Other"));
  TViewApplet* b = Open(other);
  for (TOVViewForm* form : {view, other}) {
    form->SetBounds(0, 0, 400, 300);
    form->Show();
  }
  // Caption, isolation and button are set before the move, since each belongs to the old view's
  // section and has to be carried over.
  Intf(view)->SetCompoundAppletCaption(a->Intf(), QStringLiteral("Moved caption"));
  Intf(view)->Set_AppletIsolated(a->Intf(), true);
  const int32_t button = Intf(view)->AddButton(OleVariant(QStringLiteral("B")), QStringLiteral("Plan"), 10, a->Intf(),
                                               a->Applet().get());
  TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(a->Intf());
  // Finds the drop panel for one side among the neighbours of the applet's section; null if there
  // is none.
  auto dropPanelOf = [](TOVAppletHostPanel* hostPanel, TAlign align) -> TOVViewSectionDropPanel* {
    TWinControl* container = hostPanel->Parent()->Parent();
    for (int i = 0; i < container->ControlCount(); ++i)
      if (auto* panel = dynamic_cast<TOVViewSectionDropPanel*>(container->Controls(i)); panel && panel->Align() == align)
        return panel;
    return nullptr;
  };
  bool accepted = true;
  view->DropPanelDragOver(dropPanelOf(Host(view, a), alRight), bar, 1, 1, dsDragMove, accepted);
  EXPECT_FALSE(accepted);  // its own section
  TOVViewSectionDropPanel* target = dropPanelOf(Host(other, b), alRight);
  ASSERT_NE(target, nullptr);
  // Stands in for the drag's own modal loop, which would wait for a real mouse. It has to be in
  // place before the mouse moves below, because the drag starts inside them. Enter, move and drop
  // are sent in the order in which Qt delivers them.
  TDragExecHookScope hook([target](QDrag& drag) {
    QWidget* widget = target->Widget();
    QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(QPoint(1, 1), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(1, 1), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(widget, &drop);
  });
  QWidget* caption = bar->Widget();
  QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(60, 5));
  // Three times the start distance, so the movement counts as a drag and not as a click.
  QTest::mouseMove(caption, QPoint(60 + 3 * QApplication::startDragDistance(), 5));
  QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(60 + 3 * QApplication::startDragDistance(), 5));
  // Taken before the events run, because the emptied view may be destroyed by them.
  QPointer<TOVViewForm> watched(view);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(Host(other, a), nullptr);
  // The drop on the right side of b has split its section, so both applets share one splitter.
  EXPECT_EQ(SplitterOf(other, a), SplitterOf(other, b));
  TOVAppletCaptionBar* moved = other->FindAppletCaptionBar(a->Intf());
  EXPECT_EQ(moved->Caption(), QStringLiteral("Moved caption"));
  EXPECT_TRUE(Intf(other)->Get_AppletIsolated(a->Intf()));
  // The cookie was handed out by the old view and must stay valid in the new one, because the
  // applet still uses it.
  EXPECT_EQ(Intf(other)->GetButtonHint(a->Intf(), button), QStringLiteral("Plan"));
  EXPECT_TRUE(other->FindAppletToolbar(a->Intf())->Visible());
  EXPECT_TRUE(!watched || watched->IsClosing);
}

// ---- toolbar

class ViewToolbarTest : public ViewFormTest {
 protected:
  // The base comes first: it creates the view in which the applet is opened.
  void SetUp() override {
    ViewFormTest::SetUp();
    applet = Open(view);
    toolbar = view->FindAppletToolbar(applet->Intf());
    ASSERT_NE(toolbar, nullptr);
  }
  // The applet itself owns the button. The hint is built from the position, so position 10 gives
  // "h10".
  int32_t Add(int position, const QString& bitmap = QStringLiteral("B")) {
    return Intf(view)->AddButton(OleVariant(bitmap), QStringLiteral("h%1").arg(position), position, applet->Intf(),
                                 applet->Applet().get());
  }
  // The row: "|" a visible spacer, "." a hidden one, "T"/"t" the transaction
  // spacer visible or hidden, a button by its position.
  QString Row() {
    QStringList row;
    for (int i = 0; i < toolbar->ToolbarControlCount(); ++i) {
      // The transaction spacer is recognised by name before the class is looked at, so it gets its
      // own letter whatever its class. A button appears as its Tag, which holds the position, with
      // an "h" added when it is hidden: "20h".
      TControl* control = toolbar->ToolbarControls(i);
      const bool visible = control->Visible();
      if (control->Name() == TransactionSpacerName)
        row << (visible ? QStringLiteral("T") : QStringLiteral("t"));
      else if (dynamic_cast<TOVToolbarSpacer*>(control))
        row << (visible ? QStringLiteral("|") : QStringLiteral("."));
      else
        row << QString::number(control->Tag()) + (visible ? QString() : QStringLiteral("h"));
    }
    return row.join(QLatin1Char(' '));
  }
  TViewApplet* applet = nullptr;
  TOVAppletToolbar* toolbar = nullptr;
};

TEST_F(ViewToolbarTest, ButtonsGroupByPositionBeforeTheTransactionSpacer) {
  EXPECT_FALSE(toolbar->Visible());
  // The buttons are added out of order on purpose. They are sorted by position, equal positions
  // share a group, and a spacer stands before each group. The first spacer has nothing to its left
  // and stays hidden, as does the transaction spacer with nothing behind it.
  for (int position : {20, 10, 20, 30}) Add(position);
  EXPECT_TRUE(toolbar->Visible());
  EXPECT_EQ(Row(), QStringLiteral(". 10 | 20 20 | 30 t"));
}

TEST_F(ViewToolbarTest, ASharedTransactionOwnersButtonsStandApartAfterTheTransactionSpacer) {
  Add(10);
  Add(30);
  auto* shared = new TSharedTransactionOwner;
  // Keeps the owner alive for the whole test, since the raw pointer is used again at the end.
  ComPtr<IOVAppletForm> sharedHold(static_cast<IOVAppletForm*>(shared));
  auto addShared = [&](int position) {
    return Intf(view)->AddButton(OleVariant(QStringLiteral("B")), QString(), position, applet->Intf(),
                                 sharedHold.get());
  };
  addShared(5);
  // The shared owner's part is grouped on its own, so it begins with a hidden spacer again, and
  // position 5 does not move ahead of 10.
  EXPECT_EQ(Row(), QStringLiteral(". 10 | 30 T . 5"));
  addShared(7);
  addShared(5);
  EXPECT_EQ(Row(), QStringLiteral(". 10 | 30 T . 5 5 | 7"));
  Add(20);  // the applet's own go before the spacer
  EXPECT_EQ(Row(), QStringLiteral(". 10 | 20 | 30 T . 5 5 | 7"));

  view->SetBounds(0, 0, 500, 300);
  view->Show();
  // Positions are only measured after the toolbar has been laid out for the new width.
  toolbar->Realign();
  TControl* last = toolbar->ToolbarControls(toolbar->ToolbarControlCount() - 1);
  // Index 5 is the button at position 30, the last of the applet's own: the row up to there is ".
  // 10 | 20 | 30".
  TControl* ownLast = toolbar->ToolbarControls(5);
  EXPECT_GT(last->Left() + last->Width(), toolbar->Width() - 30);  // set apart at the far end
  EXPECT_LT(ownLast->Left() + ownLast->Width(), toolbar->Width() / 2);

  Intf(view)->DeleteOwnerButtons(applet->Intf(), shared->InstanceGUID);
  EXPECT_EQ(Row(), QStringLiteral(". 10 | 20 | 30 t"));  // last again, hidden
}

TEST_F(ViewToolbarTest, EmptyBitmapNameGivesANarrowDropDownButton) {
  // The empty name selects the drop-down form of the button, with its own glyph and a width of 8.
  const int32_t cookie = Add(5, QString());
  auto* button = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(cookie));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Width(), 8);
  const QImage glyph = FrameworkBitmap(QStringLiteral("COVBMP_CMN_DROP_DOWN_BUTTON"));
  ASSERT_FALSE(glyph.isNull());
  EXPECT_EQ(button->Glyph(), glyph);
}

TEST_F(ViewToolbarTest, GroupedButtonClickedWhileDownReportsNothing) {
  // Buttons added between start and end belong to one group, in which at most one is down.
  Intf(view)->StartButtonGroup(false, applet->Intf());
  const int32_t first = Add(1);
  const int32_t second = Add(1);
  Intf(view)->EndButtonGroup(applet->Intf());
  auto* button = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(first));
  // Simulated mouse clicks need a visible widget to arrive as real ones do.
  view->Show();
  QTest::mouseClick(button->Widget(), Qt::LeftButton);
  EXPECT_EQ(g_clicks, QStringList({QStringLiteral("%1 1").arg(first)}));
  QTest::mouseClick(button->Widget(), Qt::LeftButton);
  EXPECT_EQ(g_clicks.size(), 1);  // still down: no click
  EXPECT_TRUE(Intf(view)->GetButtonDownState(applet->Intf(), first));
  EXPECT_FALSE(Intf(view)->GetButtonDownState(applet->Intf(), second));
}

// Hiding an owner and hiding a single button are separate states, and a button shows only if both
// allow it. Switching the button itself back on is remembered, but it has no effect until the
// owner is shown again.
TEST_F(ViewToolbarTest, HiddenOwnerButtonsStayHiddenUntilShownAgain) {
  const int32_t cookie = Add(10);
  Add(20);
  QString owner;
  applet->Intf()->Get_InstanceGUID(owner);
  Intf(view)->HideOwnerButtons(applet->Intf(), owner);
  Intf(view)->SetButtonVisibleState(applet->Intf(), cookie, false);
  Intf(view)->SetButtonVisibleState(applet->Intf(), cookie, true);
  EXPECT_FALSE(Intf(view)->GetButtonVisibleState(applet->Intf(), cookie));
  Intf(view)->ShowOwnerButtons(applet->Intf(), owner);
  EXPECT_TRUE(Intf(view)->GetButtonVisibleState(applet->Intf(), cookie));
  Intf(view)->DeleteOwnerButtons(applet->Intf(), owner);
  EXPECT_EQ(toolbar->FindButton(cookie), nullptr);
}

// ---- progress

TEST_F(ViewFormTest, ProgressBelongsToOneCallerAndLingersAfterRelease) {
  // Time moves only when the test steps the clock, so the delay after a release can be checked
  // without waiting. The clock is replaced before the applet opens, so that nothing starts on the
  // real one.
  TDrivenClockScope clock;
  TViewApplet* applet = Open(view);
  IOVContainedForm* intf = applet->Intf();
  TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(intf);
  int32_t cookie = 0, other = 0;
  ASSERT_TRUE(Intf(view)->CaptureProgressBar(cookie, intf, true));
  // The bar is taken, so the second caller is refused and its cookie stays at 0.
  EXPECT_FALSE(Intf(view)->CaptureProgressBar(other, intf, false));
  EXPECT_EQ(other, 0);
  // Percentages are held within 0 and 100: 250 becomes 100, and the -3 below becomes 0.
  EXPECT_TRUE(Intf(view)->SetProgress(cookie, 250, QStringLiteral("Loading"), intf));
  EXPECT_EQ(bar->ProgressBar()->Percent(), 100);
  EXPECT_EQ(bar->Caption(), QStringLiteral("Loading"));
  // An empty text leaves the caption as it is; "Loading" is still there at the end.
  Intf(view)->SetProgress(cookie, -3, {}, intf);
  EXPECT_EQ(bar->ProgressBar()->Percent(), 0);
  // A call with a foreign cookie changes neither the bar nor the caption.
  Intf(view)->SetProgress(cookie + 1, 50, QStringLiteral("stale"), intf);
  EXPECT_EQ(bar->ProgressBar()->Percent(), 0);
  // After a cancel the next progress call returns False, which is how the working caller learns
  // that it should stop.
  Intf(view)->CancelProgress(cookie, intf);
  EXPECT_FALSE(Intf(view)->IncProgress(cookie, 1, {}, intf));
  EXPECT_FALSE(Intf(view)->ReleaseProgressBar(cookie + 1, intf));
  EXPECT_TRUE(Intf(view)->ReleaseProgressBar(cookie, intf));
  EXPECT_TRUE(bar->ProgressBarVisible());
  // The bar stays for 200 ticks after the release: at 199 it still shows its last text, and one
  // tick later the applet's own caption is back.
  clock.Step(199);
  EXPECT_EQ(bar->Caption(), QStringLiteral("Loading"));
  clock.Step(1);
  EXPECT_FALSE(bar->ProgressBarVisible());
  EXPECT_EQ(bar->Caption(), applet->Caption());
  ASSERT_TRUE(Intf(view)->CaptureProgressBar(other, intf, false));
  // A new cookie for each capture keeps a late call of the earlier owner from moving the new
  // owner's bar.
  EXPECT_NE(other, cookie);
}

TEST_F(ViewFormTest, BusyCaptionBarDisablesItsButtons) {
  TViewApplet* applet = Open(view);
  TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(applet->Intf());
  // False means busy here, and True below makes the bar ready again.
  Intf(view)->SetCaptionBarState(false, applet->Intf());
  EXPECT_TRUE(bar->Busy());
  // Asks for the state relative to the bar, so a disabled or hidden window further up does not
  // influence the answer.
  EXPECT_FALSE(bar->Button(QStringLiteral("CloseSpeedButton"))->isEnabledTo(bar->Widget()));
  TDragObject* dragObject = nullptr;
  // EAbort is the VCL's silent exception: it stops the drag before it begins and shows no message.
  EXPECT_THROW(view->AppletCaptionBarStartDrag(bar, dragObject), EAbort);
  Intf(view)->SetCaptionBarState(true, applet->Intf());
  EXPECT_TRUE(bar->Button(QStringLiteral("CloseSpeedButton"))->isEnabledTo(bar->Widget()));
}

}  // namespace view_form_test
