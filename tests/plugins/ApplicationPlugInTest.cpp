// The application plug-in's verbs, the Applets tool, the tips dialog and the
// placeholder applet, among doubles of the main window and other plug-ins.

#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>

#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/application/OVAppletNotAvailableForm_FRM.h"
#include "plugins/application/OVAppletToolForm_FRM.h"
#include "plugins/application/OVDidYouKnowForm_FRM.h"
#include "plugins/application/OVScriptingForm_FRM.h"
#include "plugins/application/OVTopTierDataBrowserForm_FRM.h"
#include "platform/vcl/Grids.h"
#include "tests/framework/AppletFormDoubles.h"
#include "tests/plugins/ApplicationTestSupport.h"

namespace {

// The plug-in and verb identities shared by the tests below. They only need to differ from one
// another; PlanningGUID and PlanningTwinGUID belong to two separate plug-ins that carry the same
// name, which is what makes the Applets tool merge them into one module.
const QString PlanningGUID = QStringLiteral("{A0000000-0000-0000-0000-000000000001}");
const QString PlanningTwinGUID = QStringLiteral("{A0000000-0000-0000-0000-000000000002}");
const QString ReportsGUID = QStringLiteral("{A0000000-0000-0000-0000-000000000003}");
const QString OverridingGUID = QStringLiteral("{A0000000-0000-0000-0000-000000000004}");
const QString LockedGUID = QStringLiteral("{A0000000-0000-0000-0000-000000000005}");
const QString HiddenPlugInGUID = QStringLiteral("{A0000000-0000-0000-0000-000000000006}");
const QString OrdersVerb = QStringLiteral("{B0000000-0000-0000-0000-000000000001}");
const QString ItemsVerb = QStringLiteral("{B0000000-0000-0000-0000-000000000002}");
const QString SitesVerb = QStringLiteral("{B0000000-0000-0000-0000-000000000003}");
// Declared by two plug-ins, Reports and the later Overriding, so that one identity has both an
// overridden and an overriding verb.
const QString LatenessVerb = QStringLiteral("{B0000000-0000-0000-0000-000000000004}");
const QString LockedVerb = QStringLiteral("{B0000000-0000-0000-0000-000000000005}");
// No plug-in added by AddPlugIns declares this verb. It stands in stored data for an applet that
// can no longer be found.
const QString GoneVerb = QStringLiteral("{B0000000-0000-0000-0000-0000000000FF}");

QString PropertyOf(const char* name) {
  return QString::fromLatin1(name);
}

}  // namespace

// The application plug-in initialised with the doubles, loaded after the
// plug-ins a test adds before calling Start.
class ApplicationFixture : public ::testing::Test {
 protected:
  // Order matters here: the registry folder is set before any object could read or write settings,
  // and the services exist before the browser that is built on them. Nothing is initialised yet,
  // so a test can still add plug-ins ahead of the application plug-in and then call Start.
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TApplicationServices;
    // The raw pointers services, browser and application are for convenience. The counted
    // references taken beside them keep the objects alive until the end of the test.
    m_servicesHold = services->GetUnknown();
    browser = new TApplicationBrowser(services->GetUnknown());
    g_applicationBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    host = TOVForm::Create<TApplicationHostForm>(nullptr);
    host->Show();
    // The global browser reference is cleared here and again in TearDown, so that a test never
    // begins with the browser of the one before.
    GBrowserForm.Reset();
    // Message boxes are answered with OK at once, because a real one would block the run. Their
    // texts are collected and checked in TearDown.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
    application = new TOVApplicationPlugIn;
    m_applicationHold = ComPtr<IOVPlugIn>(application->Intf());
  }
  // Forms close first, while the browser, the plug-ins and the host they may call are still there.
  // Then the pending events run, and only afterwards are the references dropped and the host
  // freed. Releasing the plug-in or the browser earlier would leave closing forms without them.
  void TearDown() override {
    // A QPointer turns null when its form is destroyed, so a form that the test itself closed and
    // deleted is skipped here.
    for (QPointer<TOVContainedForm>& form : m_made)
      if (form) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The browser and the plug-in may refer to each other through counted references. Emptying the
    // browser's own collections lets go of its side.
    browser->Open.clear();
    browser->SelectedTool.Reset();
    browser->PlugIns.clear();
    m_hook.reset();
    host->Free();
    m_applicationHold.Reset();
    g_applicationBrowser.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    // A message box that no inner hook caught makes the test fail, whatever the test itself
    // checked. A test that expects a box has to install its own hook or empty Dialogs before it
    // ends.
    EXPECT_EQ(Dialogs, QStringList());
  }

  // Loads the application plug-in last, as the overriding one.
  void Start() {
    // The plug-in has to stand in the browser's list before it is initialised, and after the
    // plug-ins a test added, so that it sees them as loaded earlier.
    browser->PlugIns.push_back(m_applicationHold);
    m_applicationHold->PlugInInit(VarArrayOf({OleVariant(g_applicationBrowser)}));
  }
  // The browser's list owns the new plug-in; the returned pointer is borrowed and is good until
  // TearDown clears that list. The order of calls is the load order, which decides which plug-in
  // overrides a verb.
  TListedPlugIn* AddPlugIn(const QString& guid, const QString& name) {
    auto* plugIn = new TListedPlugIn(guid, name);
    browser->PlugIns.push_back(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)));
    return plugIn;
  }
  // Packs the host's container interface into a variant, the form in which a verb's Execute takes
  // the place where its form should go.
  OleVariant Host() const {
    ComPtr<IOVContainerForm> container;
    host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr());
    return OleVariant(container);
  }
  ComPtr<IOVPlugInVerb> Verb(const QString& guid) { return m_applicationHold->FindVerbByGUID(guid); }
  // The form the verb made into the host, closed at the end of the test.
  template <class T>
  T* Execute(const QString& verbGUID) {
    // The cast gives null when the verb made no form or one of another class, so callers check the
    // result. A null entry in m_made does no harm, since TearDown passes over it.
    auto* form = dynamic_cast<T*>(FormOf(Verb(verbGUID)->Execute(Host())));
    m_made.emplace_back(form);
    return form;
  }

  TApplicationServices* services = nullptr;
  TApplicationBrowser* browser = nullptr;
  TApplicationHostForm* host = nullptr;
  TOVApplicationPlugIn* application = nullptr;
  QStringList Dialogs;  // the texts of message boxes shown

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVPlugIn> m_applicationHold;
  std::unique_ptr<TModalDialogHookScope> m_hook;
  std::vector<QPointer<TOVContainedForm>> m_made;
};

// ---- The plug-in

using ApplicationPlugInTest = ApplicationFixture;

// Compares the verbs with a literal table row by row, so that a verb moved, added or changed shows
// up. The order is part of the contract: verbs are addressed by number, and ScriptingVerb and
// ExitVerb below return such numbers.
TEST_F(ApplicationPlugInTest, DeclaresItsThirteenVerbsInTableOrderAndAnnouncesFivePages) {
  Start();
  EXPECT_EQ(application->Get_Name(), QStringLiteral("Application"));
  EXPECT_EQ(application->Get_Hint(), QStringLiteral("Application management."));
  EXPECT_EQ(application->Get_GUID(), ApplicationPlugInGUID);
  EXPECT_TRUE(application->Get_IsApplicationPlugIn());
  struct Row {
    QString guid, name, caption, menu;
    int32_t type;
    bool visible, separator, single, system, autoExecute;
  };
  // The rows stand in verb order, but the array counts from 0 and Get_Verbs from 1. Scripting is
  // rows[4] and therefore verb 5, Exit is rows[5] and verb 6.
  const Row rows[] = {
      {WindowsToolVerbGUID, "Windows", "Windows", "", VerbTypeCommonTool, true, false, true, false, true},
      {AppletsToolVerbGUID, "Applets", "Applets", "", VerbTypeCommonTool, true, false, true, false, true},
      {NavigationHistoryToolVerbGUID, "Navigation History", "Navigation History", "", VerbTypeCommonTool, true, false,
       true, false, false},
      {OptionsVerbGUID, "Options", "Options", "MView", VerbTypeModalForm, true, true, false, false, false},
      {ScriptingVerbGUID, "Scripting", "Script Management", "MTools", VerbTypeModalForm, false, false, true, false,
       false},
      {ExitVerbGUID, "Exit", "Exit", "", VerbTypeService, true, true, false, true, false},
      {AppletNotAvailableVerbGUID, "Applet not available", "Applet not available", "", VerbTypeApplet, false, false,
       false, true, false},
      {DidYouKnowVerbGUID, "Did you know?", "Tip of the Day", "", VerbTypeModalForm, false, false, false, false, false},
      {DisplayPreferencesVerbGUID, "Display Preferences", "Display", "", VerbTypeApplet, false, false, false, false,
       false},
      {ViewPreferencesVerbGUID, "View Preferences", "Views", "", VerbTypeApplet, false, false, false, false, false},
      {MonitoringPreferencesVerbGUID, "Monitoring Preferences", "Monitoring", "", VerbTypeApplet, false, false, false,
       false, false},
      {AutoNavPreferencesVerbGUID, "AutoNAV Preferences", "Navigations", "", VerbTypeApplet, false, false, false,
       false, false},
      {TopTierDataBrowserVerbGUID, "Tarnwick", "Tarnwick", "", VerbTypeApplet, false, false, false, false, false},
  };
  // This has to be an ASSERT: with another count the loop below would ask for verbs, or compare
  // rows, that do not match up.
  ASSERT_EQ(application->Get_VerbCount(), 13);
  for (int i = 0; i < 13; ++i) {
    const Row& row = rows[i];
    ComPtr<IOVPlugInVerb> verb = application->Get_Verbs(i + 1);
    SCOPED_TRACE(row.name.toStdString());
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), row.name);
    EXPECT_EQ(verb->Get_Caption(), row.caption);
    EXPECT_EQ(verb->Get_Menu(), row.menu);
    EXPECT_EQ(verb->Get_VerbType(), row.type);
    EXPECT_EQ(verb->Get_Visible(), row.visible);
    EXPECT_EQ(verb->Get_PrecededBySeparator(), row.separator);
    EXPECT_EQ(verb->Get_IsSingleInstance(), row.single);
    EXPECT_EQ(verb->Get_IsSystemVerb(), row.system);
    EXPECT_EQ(verb->Get_AutoExecute(), row.autoExecute);
  }
  EXPECT_EQ(application->Get_Verbs(1)->Get_Hint(),
            QStringLiteral("See/Navigate to all open documents, views and applets."));
  EXPECT_EQ(application->Get_Verbs(7)->Get_Hint(), QStringLiteral("Applet not available"));  // no hint: the name
  EXPECT_EQ(application->ScriptingVerb(), 5);
  EXPECT_EQ(application->ExitVerb(), 6);
  // Four of the five pages are also verbs in the table above. The last,
  // UnofferedPreferencesPageGUID, is announced to the preferences service although no verb in the
  // table has it.
  EXPECT_EQ(services->PreferencesPages,
            QStringList({DisplayPreferencesVerbGUID, ViewPreferencesVerbGUID, MonitoringPreferencesVerbGUID,
                         AutoNavPreferencesVerbGUID, UnofferedPreferencesPageGUID}));
}

// The Exit verb returns a null variant as it makes no form. It asks the browser for a delayed
// close, which the double merely records, so the test can go on using the same plug-in.
TEST_F(ApplicationPlugInTest, ExitClosesTheMainWindowASecondLaterAndScriptingAloneRunsModeless) {
  Start();
  EXPECT_TRUE(Verb(ExitVerbGUID)->Execute(Host()).IsNull());
  EXPECT_EQ(browser->DelayedCloses, QList<int32_t>({1}));
  for (int32_t n = 1; n <= application->Get_VerbCount(); ++n) {
    ComPtr<IOVPlugInVerb> verb = application->Get_Verbs(n);
    const bool modalKind = verb->Get_VerbType() == VerbTypeModalForm;
    // By type, Options, Scripting and Did you know? are modal forms. Scripting is the exception
    // that must answer false, so of the thirteen verbs just 4 and 8 report a modal form class.
    EXPECT_EQ(verb->Get_IsFormClassModal(), modalKind && n != application->ScriptingVerb()) << n;
  }
  // The modeless dialog opens and stays open until its OK closes it.
  QPointer<TOVScriptingForm> scripting = Execute<TOVScriptingForm>(ScriptingVerbGUID);
  ASSERT_TRUE(scripting);
  EXPECT_TRUE(scripting->isVisible());
  // Still the single entry from the Exit verb: opening the scripting dialog must not ask for the
  // main window to close.
  EXPECT_EQ(browser->DelayedCloses, QList<int32_t>({1}));
  auto* buttons = dynamic_cast<TOVModalButtonBar*>(scripting->FindComponent(u"OVModalButtonBar"));
  ASSERT_TRUE(buttons);
  buttons->ModalButton(ovmbOk)->click();
  // Qt holds back deferred deletions until control returns to an event loop, and a test has none
  // running. They are therefore sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Closing may either hide the form or destroy it. The QPointer makes both outcomes testable
  // without touching a deleted object.
  EXPECT_TRUE(!scripting || !scripting->isVisible());
}

// The browser double is built on a null service provider, so the plug-in cannot obtain what it
// needs and PlugInInit has to throw rather than go on half initialised.
TEST_F(ApplicationPlugInTest, InitialisationFailsWithoutTheSysInfosService) {
  auto* bare = new TFormBrowserDouble(nullptr);
  ComPtr<IOVBrowserForm> bareHold(static_cast<IOVBrowserForm*>(bare));
  ComPtr<IOVPlugIn> plugIn(static_cast<IOVPlugIn*>(new TOVApplicationPlugIn));
  EXPECT_ANY_THROW(plugIn->PlugInInit(VarArrayOf({OleVariant(bareHold)})));
  // Initialisation may have stored the bare browser in the global before it failed, and that
  // reference must not outlast this test.
  GBrowserForm.Reset();
}

// ---- The Applets tool

class AppletToolTest : public ApplicationFixture {
 protected:
  // Two plug-ins named "Planning", one whose verb a later plug-in overrides,
  // one whose only applet is denied and an invisible one.
  void AddPlugIns() {
    // The two images have different colours so that a test can tell from one pixel which of them
    // arrived in the tool's image list.
    services->Bitmaps["PLANNING"] = Filled(Qt::red);
    services->Bitmaps["ORDERS"] = Filled(Qt::blue);
    TListedPlugIn* planning = AddPlugIn(PlanningGUID, QStringLiteral("Planning"));
    planning->Image = services->GetBitmap(QStringLiteral("PLANNING"));
    static_cast<TVerbDouble*>(planning->Add(OrdersVerb, QStringLiteral("Orders")))->Image =
        services->GetBitmap(QStringLiteral("ORDERS"));
    // This verb and the next two must stay out of the tree: one is an applet but invisible, the
    // others are visible but are a service and a dialog. Only the visible applet Orders is left of
    // this plug-in.
    planning->Add(QStringLiteral("{B0000000-0000-0000-0000-0000000000A1}"), QStringLiteral("Hidden one"),
                  VerbTypeApplet, false);
    planning->Add(QStringLiteral("{B0000000-0000-0000-0000-0000000000A2}"), QStringLiteral("A service"),
                  VerbTypeService);
    planning->Add(QStringLiteral("{B0000000-0000-0000-0000-0000000000A3}"), QStringLiteral("A dialog"),
                  VerbTypeModalForm);
    TListedPlugIn* reports = AddPlugIn(ReportsGUID, QStringLiteral("Reports"));
    // Lateness (old) is the first verb of Reports and Sites the second. The number of Sites
    // therefore stays 2 even though the overridden verb before it is not listed.
    reports->Add(LatenessVerb, QStringLiteral("Lateness (old)"));
    reports->Add(SitesVerb, QStringLiteral("Sites"));
    // Same plug-in name as the first one but another GUID: its Items verb has to appear under the
    // existing Planning module and not under a second one.
    AddPlugIn(PlanningTwinGUID, QStringLiteral("Planning"))->Add(ItemsVerb, QStringLiteral("Items"));
    AddPlugIn(LockedGUID, QStringLiteral("Locked"))->Add(LockedVerb, QStringLiteral("Locked applet"));
    browser->Rights[LockedVerb] = 2;
    TListedPlugIn* hidden = AddPlugIn(HiddenPlugInGUID, QStringLiteral("Invisible"));
    hidden->Visible = false;
    hidden->Add(QStringLiteral("{B0000000-0000-0000-0000-0000000000A4}"), QStringLiteral("Never shown"));
    // Added last on purpose. Its verb has the identity of Lateness (old), and the later
    // declaration wins, so the applet shows under Overriding and disappears from Reports.
    AddPlugIn(OverridingGUID, QStringLiteral("Overriding"))->Add(LatenessVerb, QStringLiteral("Lateness"));
  }
  // Makes a 16 by 16 image of one colour apart from the bottom left pixel, which serves as the
  // mask colour. Tests look at pixels near the middle, so the mask pixel does not disturb them.
  static QImage Filled(Qt::GlobalColor color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    image.setPixelColor(0, 15, Qt::white);  // the mask colour
    return image;
  }
  // The fixed size makes label positions and scrolling the same in every test, and the events are
  // processed so that the layout is done before coordinates are asked for.
  TOVAppletToolForm* OpenTool() {
    tool = Execute<TOVAppletToolForm>(AppletsToolVerbGUID);
    if (tool) tool->SetBounds(0, 0, 260, 480);
    QCoreApplication::processEvents();
    return tool;
  }
  // Closing saves the class context; the next tool starts from the store.
  TOVAppletToolForm* Restart() {
    // The old tool is gone after this. Node pointers taken before the call must be looked up
    // again, while values written with Store are read by the new tool as it builds its tree.
    tool->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return OpenTool();
  }
  // The tree as lines: one "  " per level, then the node's text.
  QStringList Lines() const {
    // Walks the nodes depth first, whether they are expanded or not. A module Planning holding
    // Orders gives "Planning" and then "  Orders".
    QStringList lines;
    for (TOVTreeNode* node = Tree()->Items()->GetFirstNode(); node; node = node->GetNext())
      lines << QString(node->Level() * 2, u' ') + node->Text();
    return lines;
  }
  TOVTreeView* Tree() const { return tool->AppletToolTreeView; }
  // Finds a node by a path of one or two parts, such as "A" or "A/Sites". The first node with a
  // matching text wins, which matters when a custom module holds the same applet twice. An unknown
  // path gives null.
  TOVTreeNode* Node(const QString& path) const {
    const QStringList parts = path.split(u'/');
    TOVTreeNode* node = Tree()->Items()->GetFirstNode();
    for (qsizetype i = 0; node; node = node->GetNextSibling())
      if (node->Text() == parts[i]) {
        // The index moves on to the part after the matched one. For "A/Sites" it becomes 1 at A,
        // the children are searched for "Sites", and the second increment reaches the size 2 and
        // returns the applet.
        if (++i == parts.size()) return node;
        node = node->GetFirstChild();
        while (node && node->Text() != parts[i]) node = node->GetNextSibling();
        if (!node) return nullptr;
        if (++i == parts.size()) return node;
      }
    return nullptr;
  }
  // A failed ASSERT leaves this helper only and not the calling test, which then goes on with the
  // previous selection. The message names the path that was missing.
  void Select(const QString& path) {
    TOVTreeNode* node = Node(path);
    ASSERT_TRUE(node) << path.toStdString();
    Tree()->SetSelection(node);
  }
  // The centre of a node's label, in the tree's own coordinates.
  QPoint LabelOf(const QString& path) const {
    TOVTreeNode* node = Node(path);
    EXPECT_TRUE(node) << path.toStdString();
    // The node is scrolled into view before its rectangle is read, because the rectangle depends
    // on the scroll position. It is relative to the viewport, so it is mapped to the tree, whose
    // frame may shift it.
    node->MakeVisible();
    return Tree()->viewport()->mapTo(Tree(), node->DisplayRect(true).center());
  }
  // Reads through the open tool, so tool must not be null. A property that was never stored comes
  // back as an empty text, which is why tests compare with QString() for nothing stored.
  QString Stored(const QString& name) const { return tool->ReadPersistentProperty(name).ToString(); }
  void Store(const QString& name, const QString& value) { tool->WritePersistentProperty(name, value); }
  // Drags the selected node onto a node; false when the drop was refused.
  bool DropOn(const QString& path) {
    // Plays the two halves of a drag by calling the tool's handlers directly. accept starts as
    // true, so a refusal has to come from the drag-over handler, and the drop handler runs only
    // after acceptance. The selected node is what is being dragged.
    const QPoint at = LabelOf(path);
    bool accept = true;
    tool->AppletToolTreeViewDragOver(Tree(), Tree(), at.x(), at.y(), dsDragMove, accept);
    if (accept) tool->AppletToolTreeViewDragDrop(Tree(), Tree(), at.x(), at.y());
    return accept;
  }
  // Answers the input boxes in turn; an empty optional cancels.
  void AnswerInputs(std::vector<std::optional<QString>> answers, QStringList* asked = nullptr) {
    m_inputHook.reset();  // the scopes nest: the old one puts back the one before it
    // The hook is a callable that may be copied, yet the answers must be used up one after the
    // other. The shared pointer gives all copies one list, and lets the lambda shorten it without
    // being mutable.
    auto left = std::make_shared<std::vector<std::optional<QString>>>(std::move(answers));
    m_inputHook = std::make_unique<TModalDialogHookScope>([left, asked](const TModalDialog& dialog) {
      // asked is written each time a box opens, so the list it points to has to live as long as
      // boxes may still come.
      if (asked) *asked << dialog.Caption + QStringLiteral(": ") + dialog.Text;
      // Once the answers have run out, a further box is cancelled rather than left waiting.
      if (left->empty()) return int(mrCancel);
      const std::optional<QString> answer = left->front();
      left->erase(left->begin());
      if (!answer) return int(mrCancel);
      static_cast<QInputDialog*>(dialog.Window)->setTextValue(*answer);
      return int(mrOk);
    });
  }
  // Gives the stored modules in stored order, which is the reverse of their order in the tree: a
  // module just added is last here and first there.
  std::vector<TOVCustomModuleEntry> StoredModules() const {
    const QList<TOVCustomModuleEntry> entries = ParseCustomModules(Stored(PropertyOf("Virtual Plug-Ins")));
    return {entries.begin(), entries.end()};
  }

  // Borrowed, null until OpenTool, and replaced by Restart. The form itself is closed by the base
  // fixture or by Restart.
  TOVAppletToolForm* tool = nullptr;

 private:
  std::unique_ptr<TModalDialogHookScope> m_inputHook;
};

// Compares the fields exactly, including letter case and blanks, so that a difference in cleaning
// or splitting shows up.
bool operator==(const TOVCustomModuleEntry& a, const TOVCustomModuleEntry& b) {
  return a.Id == b.Id && a.Name == b.Name && a.Description == b.Description;
}

TEST(CustomModuleStoreTest, EntriesParseAndLeaveWithOneCaretBesideThem) {
  // A caret separates the entries and commas separate id, name and description. Just the first two
  // commas of an entry count, so "{2},B,with, comma" has the name B and the description "with,
  // comma". An empty description still leaves its comma behind, as in "{3},C,".
  const QString list = QStringLiteral("{1},A,first^{2},B,with, comma^{3},C,");
  const QList<TOVCustomModuleEntry> entries = ParseCustomModules(list);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(entries[1] == (TOVCustomModuleEntry{"{2}", "B", "with, comma"}));
  EXPECT_TRUE(entries[2] == (TOVCustomModuleEntry{"{3}", "C", ""}));
  EXPECT_TRUE(ParseCustomModules(QString()).isEmpty());
  // Removing an entry must take exactly one caret with it. From the front or the middle the caret
  // after the entry goes, and a sole entry leaves an empty text. An unknown id leaves the list as
  // it was.
  const struct {
    QString list, id, expected;
  } cases[] = {
      {list, "{1}", "{2},B,with, comma^{3},C,"},
      {list, "{2}", "{1},A,first^{3},C,"},
      {list, "{3}", "{1},A,first^{2},B,with, comma"},  // the last: the caret before it goes
      {"{1},A,first", "{1}", ""},
      {list, "{9}", list},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutCustomModuleEntry(c.list, c.id), c.expected) << c.id.toStdString();
  // A name may contain neither separator, since a comma in it would cut the name short and push
  // the rest into the description. In a description commas are kept and only the caret, which
  // would start a new entry, becomes a blank.
  EXPECT_EQ(CleanCustomModuleName(QStringLiteral("a,b^c")), QStringLiteral("a b c"));
  EXPECT_EQ(CleanCustomModuleDescription(QStringLiteral("a,b^c")), QStringLiteral("a,b c"));
}

// Covers what AddPlugIns sets up. Planning collects applets from two plug-ins, Reports loses its
// overridden verb, and the modules Locked and Invisible do not appear because nothing in them may
// be shown.
TEST_F(AppletToolTest, ModulesShareANameListOverridesOnceAndLeaveOutWhatTheUserMayNotOpen) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  EXPECT_EQ(Lines(), QStringList({"Planning", "  Orders", "  Items", "Reports", "  Sites", "Overriding",
                                  "  Lateness"}));
  const TOVAppletNodeInfos* module = TOVAppletToolForm::InfosOf(Node("Planning"));
  EXPECT_EQ(module->Kind, ankModule);
  // The merged module keeps the GUID of the first plug-in of that name, not that of its twin.
  EXPECT_EQ(module->Id, PlanningGUID);
  EXPECT_EQ(module->Hint, QStringLiteral("Planning module"));
  const TOVAppletNodeInfos* orders = TOVAppletToolForm::InfosOf(Node("Planning/Orders"));
  EXPECT_EQ(orders->Kind, ankApplet);
  EXPECT_EQ(orders->VerbNumber, 1);
  EXPECT_EQ(orders->VerbGUID, OrdersVerb);
  EXPECT_EQ(orders->VerbHint, QStringLiteral("Orders hint"));
  // The number counts within the plug-in that declares the verb. Items is the second applet in the
  // merged module but verb 1 of the twin plug-in.
  EXPECT_EQ(TOVAppletToolForm::InfosOf(Node("Planning/Items"))->VerbNumber, 1);
  // The images in the order they came: the module's, then its applet's.
  ASSERT_EQ(tool->ImageList->Count(), 2);
  EXPECT_EQ(Node("Planning")->ImageIndex(), 0);
  EXPECT_EQ(Node("Planning/Orders")->ImageIndex(), 1);
  EXPECT_EQ(tool->ImageList->Image(1).pixelColor(8, 8), QColor(Qt::blue));
  // Reports was given no image, so its node has the index -1 and nothing is added to the image
  // list for it.
  EXPECT_EQ(Node("Reports")->ImageIndex(), -1);
}

// The properties are written behind the back of the open tool and take effect when Restart builds
// a new tree.
TEST_F(AppletToolTest, StoredCustomModulesComeOnTopInReverseWithTheirKnownApplets) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  // Written with other letter cases: the same properties.
  Store(QStringLiteral("Virtual Plug-ins"), QStringLiteral("{1},A,first^{2},B,with, comma^{3},C,"));
  // Three applets are stored for module A, with the unknown one in the middle, so that skipping it
  // must not cut off the one after it.
  Store(QStringLiteral("virtual plug-in: {1}"), SitesVerb + u',' + GoneVerb + u',' + OrdersVerb);
  Store(QStringLiteral("Virtual Plug-In: {3}"), LatenessVerb);
  Restart();
  // The last stored module comes first: stored A, B, C gives C, B, A, followed by the real
  // modules. The applets inside a module keep their stored order, here Sites before Orders, and
  // the real modules still list the same applets.
  EXPECT_EQ(Lines(), QStringList({"C", "  Lateness", "B", "A", "  Sites", "  Orders", "Planning", "  Orders",
                                  "  Items", "Reports", "  Sites", "Overriding", "  Lateness"}));
  const TOVAppletNodeInfos* b = TOVAppletToolForm::InfosOf(Node("B"));
  EXPECT_EQ(b->Kind, ankCustomModule);
  EXPECT_EQ(b->Hint, QStringLiteral("with, comma"));
  EXPECT_EQ(Node("B")->ImageIndex(), 0);
  const TOVAppletNodeInfos* sites = TOVAppletToolForm::InfosOf(Node("A/Sites"));
  EXPECT_EQ(sites->Kind, ankCustomApplet);
  // A custom applet refers to the verb of the real plug-in. Sites is first in module A but keeps
  // number 2, its place in Reports.
  EXPECT_EQ(sites->VerbNumber, 2);
  // The unknown applet stays stored until its module is stored again.
  EXPECT_EQ(Stored(PropertyOf("Virtual Plug-In: {1}")), SitesVerb + u',' + GoneVerb + u',' + OrdersVerb);
  // Any change to a module stores its applets afresh from the tree. The unknown verb has no node
  // there, so this move drops it and leaves just Orders and Sites in their new order.
  Select(QStringLiteral("A/Orders"));
  tool->PMMoveNodeUpClick(nullptr);
  EXPECT_EQ(Stored(PropertyOf("Virtual Plug-In: {1}")), OrdersVerb + u',' + SitesVerb);
}

TEST_F(AppletToolTest, AddingAModuleAsksNameAndDescriptionAndStoresThemCleaned) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  // Stored after the tree was built, so the tool shows no node for it. The new module must
  // therefore be appended to the stored list, as rebuilding that list from the tree would lose A.
  Store(CustomModulesProperty, QStringLiteral("{1},A,first"));
  QStringList asked;
  // The name holds both separators and the description a comma as well as a caret, so the two
  // different cleaning rules show in one pass.
  AnswerInputs({QStringLiteral("My, new^module"), QStringLiteral("Mine, all^mine")}, &asked);
  tool->PMAddVirtualPlugInClick(nullptr);
  EXPECT_EQ(asked, QStringList({"New Module: Enter a name for this module:",
                                "New Module: Enter a short description for this new module:"}));
  // The comma turns into a blank beside the blank already there, hence two blanks after "My". The
  // new module is stored last and shown first, which is also its place after a restart.
  EXPECT_EQ(Lines().first(), QStringLiteral("My  new module"));
  const std::vector<TOVCustomModuleEntry> stored = StoredModules();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].Name, QStringLiteral("My  new module"));
  EXPECT_EQ(stored[1].Description, QStringLiteral("Mine, all mine"));
  // The new id has to be a GUID in braces and upper case. Reading and rewriting it would change
  // any other notation, and QUuid writes small letters, so toUpper is needed for the comparison.
  EXPECT_TRUE(QUuid::fromString(stored[1].Id).toString(QUuid::WithBraces).toUpper() == stored[1].Id);
  EXPECT_EQ(stored[1].Id, TOVAppletToolForm::InfosOf(Tree()->Items()->GetFirstNode())->Id);
  // A new module has no applets, so nothing is stored under its own property yet.
  EXPECT_EQ(Stored(CustomModulePropertyPrefix + stored[1].Id), QString());

  // Cancelling either box adds nothing.
  for (const std::vector<std::optional<QString>>& answers :
       {std::vector<std::optional<QString>>{std::nullopt},
        std::vector<std::optional<QString>>{QStringLiteral("Other"), std::nullopt}}) {
    // The first round cancels the name box, the second gives a name and cancels the description
    // box. Neither may leave a partly stored entry or a node behind.
    AnswerInputs(answers);
    tool->PMAddVirtualPlugInClick(nullptr);
    EXPECT_EQ(StoredModules().size(), 2u);
    EXPECT_EQ(Lines().first(), QStringLiteral("My  new module"));
  }
}

TEST_F(AppletToolTest, DeletingAndRenamingModulesKeepTheStoredListWellFormed) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  Store(CustomModulesProperty, QStringLiteral("{1},A,a^{2},B,b^{3},C,c"));
  Store(CustomModulePropertyPrefix + "{3}", OrdersVerb);
  Restart();
  // C is stored last, so its deletion must also remove the caret before it. The property with the
  // applets of C has to go as well, or it would stay in the store without a module.
  Select(QStringLiteral("C"));
  tool->PMDeleteVirtualPlugInClick(nullptr);
  EXPECT_EQ(Stored(CustomModulesProperty), QStringLiteral("{1},A,a^{2},B,b"));
  EXPECT_FALSE(Node("C"));
  EXPECT_TRUE(tool->ReadPersistentProperty(CustomModulePropertyPrefix + "{3}").IsEmpty());
  EXPECT_FALSE(Node("Planning/Orders") == nullptr);  // the real applet stays

  // Renaming: blanks for "," and "^", and the entry moves to the end.
  TOVTreeNode* a = Node("A");
  // The handler receives the text by reference and cleans it in place, so the tree shows what is
  // stored. "A, renamed^" becomes "A  renamed " with two inner blanks and one at the end.
  QString text = QStringLiteral("A, renamed^");
  // Starts as false so that permission has to come from the handler.
  bool allow = false;
  tool->AppletToolTreeViewEditing(Tree(), a, allow);
  EXPECT_TRUE(allow);
  tool->AppletToolTreeViewEdited(Tree(), a, text);
  EXPECT_EQ(text, QStringLiteral("A  renamed "));
  // The renamed entry is taken out and added at the end, with its id and its description "a"
  // unchanged. B therefore comes first in the store now.
  EXPECT_EQ(Stored(CustomModulesProperty), QStringLiteral("{2},B,b^{1},A  renamed ,a"));
  for (const QString& path : {QStringLiteral("Planning"), QStringLiteral("Planning/Orders")}) {
    // allow is still true from the rename when Planning is asked, so the handler must actively
    // refuse a real module. Real applets may not be edited either.
    tool->AppletToolTreeViewEditing(Tree(), Node(path), allow);
    EXPECT_FALSE(allow) << path.toStdString();
  }

  Select(QStringLiteral("B"));
  tool->PMDeleteVirtualPlugInClick(nullptr);
  // With B gone the renamed module is the top node. It is picked by position, which avoids
  // spelling out its cleaned name.
  Tree()->SetSelection(Tree()->Items()->GetFirstNode());
  tool->PMDeleteVirtualPlugInClick(nullptr);
  // Deleting the last custom module must leave an empty text without a stray caret, and the tree
  // then begins with the first real module.
  EXPECT_EQ(Stored(CustomModulesProperty), QString());
  EXPECT_EQ(Lines().first(), QStringLiteral("Planning"));
}

TEST_F(AppletToolTest, DraggingCopiesIntoACustomModuleAndMovesWithinOne) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  Store(CustomModulesProperty, QStringLiteral("{1},A,a^{2},B,b"));
  Store(CustomModulePropertyPrefix + "{1}", OrdersVerb + u',' + SitesVerb);
  Restart();
  // Checks the starting point, because the drops below compare complete stored lists: B is empty
  // and on top, and A holds Orders and Sites.
  ASSERT_EQ(Lines().mid(0, 4), QStringList({"B", "A", "  Orders", "  Sites"}));

  // From a real module: a copy, the same applet may come twice.
  Select(QStringLiteral("Planning/Orders"));
  // The copy is appended at the end of A, giving Orders, Sites, Orders, while the original stays
  // in Planning. The module opens so that the result can be seen.
  EXPECT_TRUE(DropOn(QStringLiteral("A")));
  EXPECT_TRUE(Node("Planning/Orders"));
  EXPECT_EQ(Stored(CustomModulePropertyPrefix + "{1}"), QStringList({OrdersVerb, SitesVerb, OrdersVerb}).join(u','));
  EXPECT_TRUE(Node("A")->Expanded());
  // Within its own module: a move to the end.
  Select(QStringLiteral("A/Sites"));
  // Sites is taken from the middle and put last: Orders, Sites, Orders turns into Orders, Orders,
  // Sites. The count stays three, which tells a move from a copy.
  EXPECT_TRUE(DropOn(QStringLiteral("A")));
  EXPECT_EQ(Stored(CustomModulePropertyPrefix + "{1}"), QStringList({OrdersVerb, OrdersVerb, SitesVerb}).join(u','));
  // Into another custom module: a copy.
  Select(QStringLiteral("A/Sites"));
  // The source module is left as it was, so dragging from one custom module to another does not
  // remove anything.
  EXPECT_TRUE(DropOn(QStringLiteral("B")));
  EXPECT_EQ(Stored(CustomModulePropertyPrefix + "{2}"), SitesVerb);
  EXPECT_EQ(Stored(CustomModulePropertyPrefix + "{1}"), QStringList({OrdersVerb, OrdersVerb, SitesVerb}).join(u','));
  EXPECT_EQ(TOVAppletToolForm::InfosOf(Node("B/Sites"))->Kind, ankCustomApplet);

  // Refused: onto a real module or an applet, or a module dragged.
  Select(QStringLiteral("Planning/Items"));
  // Planning/Items would be a valid thing to drag, so these two refusals are due to the target
  // alone. The one after them has a valid target and is due to the dragged module.
  EXPECT_FALSE(DropOn(QStringLiteral("Reports")));
  EXPECT_FALSE(DropOn(QStringLiteral("A/Orders")));
  Select(QStringLiteral("B"));
  EXPECT_FALSE(DropOn(QStringLiteral("A")));
  TDragObject* drag = nullptr;
  // EAbort is the silent exception: it stops the drag before it begins without a message box,
  // which TearDown would otherwise report.
  EXPECT_THROW(tool->AppletToolTreeViewStartDrag(Tree(), drag), EAbort);
  Select(QStringLiteral("Planning/Items"));
  EXPECT_NO_THROW(tool->AppletToolTreeViewStartDrag(Tree(), drag));
}

TEST_F(AppletToolTest, CustomAppletsMoveUpAndDownAndTheMenuFollowsTheSelection) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  Store(CustomModulesProperty, QStringLiteral("{1},A,a"));
  Store(CustomModulePropertyPrefix + "{1}", OrdersVerb + u',' + SitesVerb + u',' + ItemsVerb);
  Restart();
  // Reads the store anew at each call, so every step below is checked against what was saved and
  // not against the tree.
  auto stored = [&] { return Stored(CustomModulePropertyPrefix + "{1}"); };
  Select(QStringLiteral("A/Orders"));
  // At either end a move has to leave the list alone and not wrap round or drop the applet.
  tool->PMMoveNodeUpClick(nullptr);  // already the first
  EXPECT_EQ(stored(), QStringList({OrdersVerb, SitesVerb, ItemsVerb}).join(u','));
  tool->PMMoveNodeDownClick(nullptr);
  EXPECT_EQ(stored(), QStringList({SitesVerb, OrdersVerb, ItemsVerb}).join(u','));
  Select(QStringLiteral("A/Items"));
  tool->PMMoveNodeDownClick(nullptr);  // already the last
  // The moved applet stays selected, and the steps rely on it. Items goes from third to second
  // place, and the deletion that follows without a new selection removes Items again.
  tool->PMMoveNodeUpClick(nullptr);
  EXPECT_EQ(stored(), QStringList({SitesVerb, ItemsVerb, OrdersVerb}).join(u','));
  tool->PMDeleteVirtualVerbClick(nullptr);
  EXPECT_EQ(stored(), QStringList({SitesVerb, OrdersVerb}).join(u','));

  struct Case {
    QString selection;  // empty: none
    bool module, applet;
  };
  // Covers no selection, a custom module, a custom applet, a real module and a real applet. The
  // last two allow neither group of commands, since the user cannot change what plug-ins declare.
  for (const Case& c : {Case{"", false, false}, Case{"A", true, false}, Case{"A/Sites", false, true},
                        Case{"Planning", false, false}, Case{"Planning/Orders", false, false}}) {
    if (c.selection.isEmpty()) Tree()->SetSelection(nullptr);
    else Select(c.selection);
    // The menu's handler is called directly; it sets the enabled states from the current selection
    // just before the menu would show.
    tool->PopupMenu->OnPopup(tool->PopupMenu);
    SCOPED_TRACE(c.selection.toStdString());
    EXPECT_TRUE(tool->PMAddVirtualPlugIn->Enabled());
    EXPECT_EQ(tool->PMDeleteVirtualPlugIn->Enabled(), c.module);
    EXPECT_EQ(tool->PMRenameVirtualPlugIn->Enabled(), c.module);
    for (TMenuItem* item : {tool->PMDeleteVirtualVerb, tool->PMMoveNodeUp, tool->PMMoveNodeDown})
      EXPECT_EQ(item->Enabled(), c.applet);
  }
  // A right click selects the node under the pointer first.
  const QPoint at = LabelOf(QStringLiteral("Reports"));
  // The selection was Planning/Orders until here. Without this step the menu commands would act on
  // the earlier selection and not on the node that was clicked.
  tool->AppletToolTreeViewMouseDown(Tree(), mbRight, {}, at.x(), at.y());
  EXPECT_EQ(Tree()->GetSelection(), Node("Reports"));
}

TEST_F(AppletToolTest, ADoubleClickOnAnAppletOpensItBusyEvenWhenItFails) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  auto doubleClick = [&](const QString& path, QPoint offset = {}) {
    Select(path);
    // LabelOf gives tree coordinates, but the mouse event goes to the viewport, so the point is
    // mapped back. The offset is added afterwards, in viewport pixels.
    const QPoint at = Tree()->viewport()->mapFrom(Tree(), LabelOf(path)) + offset;
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, at);
  };
  doubleClick(QStringLiteral("Planning/Orders"));
  EXPECT_EQ(browser->IntoDocument, QStringList({OrdersVerb}));
  // Beside the node's label, and on a module: nothing opens.
  doubleClick(QStringLiteral("Planning/Orders"), QPoint(Tree()->viewport()->width() / 2, 0));
  doubleClick(QStringLiteral("Planning"));
  EXPECT_EQ(browser->IntoDocument, QStringList({OrdersVerb}));

  // A failure goes on to the application's handler; the tool is no longer busy.
  browser->FailIntoDocument = true;
  QStringList failures;
  // Puts in a handler that collects messages and keeps the previous one. It is put back right
  // after the click, because the lambda refers to the local list failures.
  auto handler =
      std::exchange(Application().OnException, [&](TObject*, const Exception& e) { failures << e.Message(); });
  doubleClick(QStringLiteral("Reports/Sites"));
  Application().OnException = std::move(handler);
  EXPECT_EQ(failures, QStringList({"No document takes it"}));
  EXPECT_EQ(browser->IntoDocument, QStringList({OrdersVerb, SitesVerb}));
  // Both openings pass a null document, which leaves the choice of the document to the browser.
  EXPECT_EQ(browser->DocumentsGiven, std::vector<IUnknown*>({nullptr, nullptr}));
  EXPECT_EQ(browser->BusyWhileOpening, std::vector<bool>({true, true}));
  // Every busy registration ended.
  int balance = 0;
  // A positive key is a registration and any other value its end. Two openings give four calls
  // that add up to 0; if the failure skipped the release, there would be three calls and a sum of
  // 1.
  for (int32_t key : browser->BusyCalls) balance += key > 0 ? 1 : -1;
  EXPECT_EQ(balance, 0);
  EXPECT_EQ(browser->BusyCalls.size(), 4u);
}

TEST_F(AppletToolTest, TheDescriptionPaneShowsTheAppletAndItsModule) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  // Asks isHidden and not isVisible, as the latter also depends on the parents being on screen.
  // The names come in the order of this list, not in that of the layout.
  auto shown = [&] {
    QStringList names;
    for (QWidget* control : std::initializer_list<QWidget*>{tool->VerbImage, tool->VerbNameLabel, tool->VerbHintLabel,
                                                            tool->PlugInImage, tool->PlugInNameLabel,
                                                            tool->PlugInHintLabel})
      if (!control->isHidden()) names << control->objectName();
    return names;
  };
  EXPECT_EQ(shown(), QStringList());
  Select(QStringLiteral("Planning/Orders"));
  EXPECT_EQ(shown().size(), 6);
  EXPECT_EQ(tool->VerbNameLabel->Caption(), QStringLiteral("Orders"));
  EXPECT_EQ(tool->VerbHintLabel->Text(), QStringLiteral("Orders hint"));
  EXPECT_EQ(tool->PlugInNameLabel->Caption(), QStringLiteral("Planning"));
  EXPECT_EQ(tool->PlugInHintLabel->Text(), QStringLiteral("Planning module"));
  // The 16 by 16 source image is shown at 32 by 32, so the middle of the picture is still the blue
  // of the applet and not the red of its module.
  EXPECT_EQ(tool->VerbImage->Picture().size(), QSize(32, 32));
  EXPECT_EQ(tool->VerbImage->Picture().pixelColor(16, 16), QColor(Qt::blue));
  // Choosing a module must hide the three controls of the applet shown before, not just empty
  // them.
  Select(QStringLiteral("Reports"));
  EXPECT_EQ(shown(), QStringList({"PlugInImage", "PlugInNameLabel", "PlugInHintLabel"}));
  EXPECT_EQ(tool->PlugInNameLabel->Caption(), QStringLiteral("Reports"));
  // A module without an image shows the pane's colour.
  EXPECT_EQ(tool->PlugInImage->Picture().pixelColor(16, 16),
            tool->AppletInfosScrollBox->Client()->Widget()->palette().color(QPalette::Window));
  Tree()->SetSelection(nullptr);
  EXPECT_EQ(shown(), QStringList());
  // Names and descriptions end 8 pixels short of the pane's right edge, also after the tool is resized.
  for (int width : {260, 320}) {
    tool->SetBounds(0, 0, width, 480);
    QCoreApplication::processEvents();
    // The viewport is measured and not the tool, as a scroll bar takes some of the width.
    // QRect::right() is one less than the actual edge, hence the + 1 below: in a viewport of 250
    // pixels the edge is 242 and right() is 241.
    const int right = tool->AppletInfosScrollBox->viewport()->width() - 8;
    for (QWidget* control : std::initializer_list<QWidget*>{tool->VerbNameLabel, tool->VerbHintLabel,
                                                            tool->PlugInNameLabel, tool->PlugInHintLabel})
      EXPECT_EQ(control->geometry().right() + 1, right) << control->objectName().toStdString() << " " << width;
  }

  // The selected verb through the interface a view asks of the dragged tree.
  ComPtr<IOVAppletToolForm> face = Tree()->OwnerForm().Query<IOVAppletToolForm>();
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Get_SelectedVerbGUID(), QString());
  Select(QStringLiteral("Reports/Sites"));
  EXPECT_EQ(face->Get_SelectedVerbGUID(), SitesVerb);
  Select(QStringLiteral("Reports"));
  // A module gives an empty GUID, just like no selection, so a caller can treat both as nothing to
  // open.
  EXPECT_EQ(face->Get_SelectedVerbGUID(), QString());
}

TEST_F(AppletToolTest, NodeStatesAndTheCollapsedPaneComeBackAfterARestart) {
  AddPlugIns();
  Start();
  ASSERT_TRUE(OpenTool());
  EXPECT_FALSE(Node("Planning")->Expanded());
  EXPECT_FALSE(tool->AppletInfosShrinkPanel->Shrinked());
  // Planning and Overriding are expanded and Reports between them is left closed, so a state
  // applied to the wrong node would show.
  Node("Planning")->Expand(false);
  Node("Overriding")->Expand(false);
  tool->AppletInfosShrinkPanel->SetShrinked(true);
  Restart();
  EXPECT_TRUE(Node("Planning")->Expanded());
  EXPECT_FALSE(Node("Reports")->Expanded());
  EXPECT_TRUE(Node("Overriding")->Expanded());
  EXPECT_TRUE(tool->AppletInfosShrinkPanel->Shrinked());
  // The state is kept per module name, and the lookup ignores letter case, as the small letters
  // here show.
  EXPECT_EQ(Stored(QStringLiteral("nodestate: planning")), QStringLiteral("True"));
  // The way back is tested too: the stored True must not survive once the node is collapsed and
  // the tool closed.
  Node("Planning")->Collapse(false);
  tool->AppletInfosShrinkPanel->SetShrinked(false);
  Restart();
  EXPECT_FALSE(Node("Planning")->Expanded());
  EXPECT_FALSE(tool->AppletInfosShrinkPanel->Shrinked());
}

// ---- Tip of the Day

class DidYouKnowTest : public ApplicationFixture {
 protected:
  // Shows the dialog as the shell does; act runs while it is up.
  QString ShowTips(const std::function<void(TOVDidYouKnowForm&)>& act = {}) {
    QString tip;
    // This hook lies over the one of the fixture for the length of the call, so the dialog's text
    // does not land in Dialogs. It refers to locals, which is fine because Execute returns only
    // after the dialog has closed.
    TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      auto* form = dynamic_cast<TOVDidYouKnowForm*>(dialog.Window);
      EXPECT_TRUE(form);
      // Another window in place of the tips dialog is cancelled, so the test fails by its
      // expectation and not by a null pointer.
      if (!form) return int(mrCancel);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Tip of the Day"));
      // Read before act runs: the returned tip is the one the dialog opened with, even if act goes
      // on to the next.
      tip = form->Memo->Lines().join(u'\n');
      if (act) act(*form);
      // The Cancel button is the dialog's Close. The click ends the dialog, so the hook gives no
      // result of its own, and the verb still reports mrOk.
      form->OVModalButtonBar->ModalButton(ovmbCancel)->click();
      return int(mrNone);
    });
    EXPECT_EQ(Verb(DidYouKnowVerbGUID)->Execute(Host()).ToInteger(), mrOk);
    return tip;
  }
  // Tips are looked up by number, tip 2 being text 10502. A number without a text gives an empty
  // string.
  QString Tip(int n) const { return services->Texts.value(10500 + n); }
  // Returns the preference itself, so tests can both read and assign it. Reading creates an empty
  // entry if there was none, which the dialog treats like an unset one.
  QString& Next() { return services->Preferences[COVPrefDidYouKnowNextMsg]; }
};

TEST_F(DidYouKnowTest, TipsComeInTurnOverShowingsAndStartAgainAfterTheLast) {
  Start();
  // Makes sure the text is really there; two empty strings would make the comparisons below pass
  // without testing anything.
  ASSERT_TRUE(Tip(2).startsWith(QStringLiteral("User preferences")));
  // With nothing stored the first showing is tip 2, and the stored number is that of the tip to
  // show next time.
  EXPECT_EQ(ShowTips(), Tip(2));
  EXPECT_EQ(Next(), QStringLiteral("3"));
  EXPECT_EQ(ShowTips(), Tip(3));
  EXPECT_EQ(Next(), QStringLiteral("4"));
  // Tip 22 is the last. After it 23 is stored as it is, and the return to tip 2 happens when that
  // number is read. Text that is no number, 0 and an empty value take the same way back to 2.
  const struct {
    QString stored, shown, next;
  } cases[] = {
      {"22", Tip(22), "23"}, {"23", Tip(2), "3"}, {"abc", Tip(2), "3"}, {"0", Tip(2), "3"}, {"", Tip(2), "3"},
  };
  for (const auto& c : cases) {
    Next() = c.stored;
    EXPECT_EQ(ShowTips(), c.shown) << c.stored.toStdString();
    EXPECT_EQ(Next(), c.next) << c.stored.toStdString();
  }
  // Next Tip shows the following one in the same dialog.
  Next() = QStringLiteral("21");
  QString second;
  // Starts at 21 and goes one on within the same dialog. The number is stored for the second tip
  // as well, so 23 and not 22 is left at the end.
  EXPECT_EQ(ShowTips([&](TOVDidYouKnowForm& form) {
              form.OVModalButtonBar->ModalButton(ovmbOk)->click();
              second = form.Memo->Lines().join(u'\n');
            }),
            Tip(21));
  EXPECT_EQ(second, Tip(22));
  EXPECT_EQ(Next(), QStringLiteral("23"));
}

TEST_F(DidYouKnowTest, TheStartUpBoxComesFromAndGoesToPreferenceTwelve) {
  Start();
  QString& atStartUp = services->Preferences[COVPrefDidYouKnowAtStartUp];
  // An unset preference counts as ticked, and just "0" means unticked. Closing the dialog writes
  // the box back, so the unset value becomes an explicit "1" even though the user changed nothing.
  for (const QString& stored : {QString(), QStringLiteral("1"), QStringLiteral("0")}) {
    atStartUp = stored;
    bool ticked = false;
    ShowTips([&](TOVDidYouKnowForm& form) { ticked = form.ShowAtStartUpCheckBox->Checked(); });
    EXPECT_EQ(ticked, stored != QStringLiteral("0")) << stored.toStdString();
    EXPECT_EQ(atStartUp, stored == QStringLiteral("0") ? QStringLiteral("0") : QStringLiteral("1"));
  }
  atStartUp = QStringLiteral("1");
  ShowTips([](TOVDidYouKnowForm& form) {
    // OK and Cancel carry other captions here, which explains why the tests click ovmbOk for the
    // next tip and ovmbCancel to close.
    EXPECT_EQ(form.OVModalButtonBar->ModalButton(ovmbOk)->text(), QStringLiteral("&Next Tip"));
    EXPECT_EQ(form.OVModalButtonBar->ModalButton(ovmbCancel)->text(), QStringLiteral("&Close"));
    form.ShowAtStartUpCheckBox->SetChecked(false);
  });
  EXPECT_EQ(atStartUp, QStringLiteral("0"));
}

// ---- In a view: a drop from the Applets tool, a restored applet whose verb is gone

namespace {

// A document that records the renames of its views.
class TRenamingDocumentInner : public TAppletDocumentInner {
  OV_CLASS(TRenamingDocumentInner, TAppletDocumentInner)
 public:
  using TAppletDocumentInner::TAppletDocumentInner;
  // Records the name and also applies it, so a test can check both the call and the resulting name
  // of the view. Names given when a view is created do not pass through here.
  void RenameView(IOVContainedForm* view, const QString& name) override {
    Renames << name;
    view->Set_ContainedFormName(name);
  }
  QStringList Renames;
};

class TApplicationDocument : public TOVContainedForm {
  OV_CLASS(TApplicationDocument, TOVContainedForm)
 public:
  explicit TApplicationDocument(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
    FormType = FormTypeDocument;
  }
  // Installs the recording inner object in place of the usual one and keeps a pointer to it,
  // through which tests reach Renames.
  void CreateInnerObjects() override { Inner = new TRenamingDocumentInner(FormControler()); }
  TRenamingDocumentInner* Inner = nullptr;
};
// Registers the class at program start so that it can be created like a designed form. The empty
// function stands for a form without components of its own.
const TFormResourceRegistration applicationDocumentResource(TApplicationDocument::StaticClass(), [](TComponent&) {});

// The applet the Orders verb opens.
class TOrdersApplet : public TOVAppletForm {
  OV_CLASS(TOrdersApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
};
const TFormResourceRegistration ordersAppletResource(TOrdersApplet::StaticClass(), [](TComponent&) {});

// The place where the stored view lies; its applets are in subkeys below it, such as Applet_1.
const QString ViewKey = QStringLiteral("\\Software\\Fennmoor\\Test\\Document\\View_1");

}  // namespace

class AppletsInAViewTest : public AppletToolTest {
 protected:
  // The plug-ins are added before Start, so the application plug-in comes last, as in the tests of
  // the tool. Then a document is made in the host and a view in the document.
  void SetUp() override {
    AppletToolTest::SetUp();
    AddPlugIns();
    Start();
    // The same word as the name of the view made below. The view compares its name with this text
    // to decide whether a dropped applet may rename it.
    services->Texts[11019] = QStringLiteral("Untitled");
    document = Make<TApplicationDocument>(QStringLiteral("Plan"), ContainerOf(host));
    view = NewView(QStringLiteral("Untitled"));
  }
  void TearDown() override {
    // Closes in reverse order of creation: applets before the view they lie in, views before their
    // document. The host that holds the document goes last, in the base TearDown.
    for (auto form = m_forms.rbegin(); form != m_forms.rend(); ++form)
      if (*form) (*form)->ContainedInterface()->Close();
    AppletToolTest::TearDown();
  }
  static ComPtr<IOVContainerForm> ContainerOf(TOVContainerForm* form) {
    ComPtr<IOVContainerForm> container;
    form->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr());
    return container;
  }
  template <class T>
  T* Make(const QString& name, ComPtr<IOVContainerForm> container, ComPtr<IOVPlugIn> plugIn = {}, int32_t verb = 0) {
    // Creates a form directly in a container without a verb's Execute, and notes it for TearDown.
    // The defaults suit forms that come from no plug-in, as the document and the views here.
    T* form = TOVForm::Create<T>(TOVContainedFormArgs{name, container, plugIn, verb, {}});
    m_forms.emplace_back(form);
    return form;
  }
  TOVViewForm* NewView(const QString& name) {
    auto* made = Make<TOVViewForm>(name, ContainerOf(document));
    made->SetBounds(0, 0, 400, 300);
    made->Show();
    return made;
  }
  // The Orders verb opens a TOrdersApplet named "Orders" into its container.
  std::vector<TOrdersApplet*>& OrdersOpenApplets() {
    // Gives the Orders verb a real effect in place of the double's own. The returned list is the
    // live member and grows with each execution, so a test can hold on to it and watch its size.
    ComPtr<IOVPlugIn> planning = browser->FindPlugInByVerbGUID(OrdersVerb);
    auto* verb = dynamic_cast<TListedVerb*>(planning->FindVerbByGUID(OrdersVerb).get());
    verb->OnExecute = [this, planning](const OleVariant& container) {
      // Made in the container the caller passed, under the verb's plug-in and number 1, so the
      // view can trace the applet back to the Orders verb.
      auto* applet = Make<TOrdersApplet>(QStringLiteral("Orders"),
                                         QueryTo<IOVContainerForm>(container.ToUnknown().get()), planning, 1);
      m_opened.push_back(applet);
      return OleVariant(ComPtr<IUnknown>(applet->ContainedInterface().get()));
    };
    return m_opened;
  }
  // Drags the tool's selection onto target through the platform's drag.
  void DragOnto(TOVViewForm* target) {
    // A real drag would wait for the mouse in its own loop. The hook takes its place and sends
    // enter, move and drop straight to the target, with the data the tree put into the drag. The
    // drop is sent even if the move was refused, so the view itself must turn it down.
    TDragExecHookScope hook([target](QDrag& drag) {
      const QPoint at(20, 20);
      QDragEnterEvent enter(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &enter);
      QDragMoveEvent move(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &move);
      QDropEvent drop(QPointF(at), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &drop);
    });
    // true starts the drag at once, without waiting for the mouse to move. An exception from the
    // start handler passes through here to the caller. The posted events afterwards let work that
    // the drop put off take place.
    Tree()->BeginDrag(true);
    QCoreApplication::sendPostedEvents();
  }

  TApplicationDocument* document = nullptr;
  TOVViewForm* view = nullptr;

 private:
  std::vector<QPointer<TOVContainedForm>> m_forms;
  std::vector<TOrdersApplet*> m_opened;
};

TEST_F(AppletsInAViewTest, TheToolsSelectedAppletDroppedOnAnEmptyViewOpensThereAndNamesAnUntitledOne) {
  ASSERT_TRUE(OpenTool());
  // Tells the browser double that the verb may be used; the drop then leads to its execution.
  browser->Available << OrdersVerb;
  const std::vector<TOrdersApplet*>& opened = OrdersOpenApplets();
  TOVViewForm* named = NewView(QStringLiteral("Mine"));
  Select(QStringLiteral("Planning/Orders"));
  // The first target has the untitled name and the second a name of its own. Both take the applet,
  // and just the first may be renamed after it.
  for (TOVViewForm* target : {view, named}) {
    const size_t before = opened.size();
    DragOnto(target);
    ASSERT_EQ(opened.size(), before + 1);
    // The cookie is the view's own key for an applet it holds. A host panel found with it shows
    // that the applet was taken into this view and not merely created.
    TOVAppletHostPanel* hostPanel = target->FindHostPanel(target->CookieOf(opened.back()->ContainedInterface().get()));
    ASSERT_TRUE(hostPanel);
    EXPECT_EQ(hostPanel->Parent()->Parent(), target);  // one section filling the view
  }
  EXPECT_EQ(browser->Executed, QStringList({OrdersVerb, OrdersVerb}));
  EXPECT_EQ(document->Inner->Renames, QStringList({QStringLiteral("Orders")}));  // the untitled view only
  EXPECT_EQ(named->ContainedFormName, QStringLiteral("Mine"));
  // A view that holds an applet takes no more drops on itself.
  DragOnto(view);
  EXPECT_EQ(browser->Executed.size(), 2);
  // A module is no applet: its drag is cancelled silently before it starts.
  TOVViewForm* empty = NewView(QStringLiteral("Untitled"));
  Select(QStringLiteral("Planning"));
  // The exception comes from the tool's start handler, before any event reaches the view. That is
  // why the view is still empty afterwards.
  EXPECT_THROW(DragOnto(empty), EAbort);
  EXPECT_EQ(browser->Executed.size(), 2);
  EXPECT_TRUE(empty->IsEmpty());
}

TEST_F(AppletsInAViewTest, AnAppletRestoredWhoseVerbIsGoneShowsThePlaceholderUnderItsName) {
  {
    // Writes by hand what a saved view with one applet looks like. The block ends the registry
    // object before the view reads the keys.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ViewKey, true));
    registry.WriteString(QStringLiteral("Element1"), QStringLiteral("A"));
    ASSERT_TRUE(registry.OpenKey(ViewKey + QStringLiteral("\\Applet_1"), true));
    registry.WriteString(QStringLiteral("VerbGUID"), GoneVerb);
    registry.WriteString(QStringLiteral("ContainedFormName"), QStringLiteral("Orders"));
  }
  ASSERT_EQ(view->ContainedInterface()->LoadContext(ViewKey), S_OK);
  // The unknown verb is not executed. The placeholder's verb runs in its place, exactly once.
  EXPECT_EQ(browser->Executed, QStringList({AppletNotAvailableVerbGUID}));
  auto* placeholder = view->findChild<TOVAppletNotAvailableForm*>();
  ASSERT_TRUE(placeholder);
  QString name;
  placeholder->ContainedInterface()->Get_ContainedFormName(name);
  // The placeholder keeps the stored name of the missing applet, which also appears in its
  // message, so the user can tell what was there.
  EXPECT_EQ(name, QStringLiteral("Orders"));
  EXPECT_EQ(placeholder->MsgPanel->Caption(),
            QStringLiteral("Form <Orders> is no longer available. Either your access rights were changed or the "
                           "appropriate module is not loaded."));
  // In a narrow applet the message wraps onto more lines.
  TPanel* panel = placeholder->MsgPanel;
  panel->resize(300, 200);
  // Border and bevel are cut away first, as their lines would count as ink and hide whether the
  // text wraps.
  const int frame = panel->BorderWidth() + panel->BevelWidth();
  const QImage inside = panel->grab().toImage().copy(panel->rect().adjusted(frame, frame, -frame, -frame));
  // Turned by 90 degrees, the rows of the picture become columns, so the count is the number of
  // pixel rows that hold ink. One line of text covers at most its ascent and descent, normally
  // less than two ascents, so a higher count means more than one line.
  EXPECT_GT(InkedColumns(inside.transformed(QTransform().rotate(90))), 2 * QFontMetrics(panel->font()).ascent());
}

// ---- The top-tier data browser, filled through its interface

class TopTierDataBrowserTest : public AppletsInAViewTest {
 protected:
  TOVTopTierDataBrowserForm* Open() {
    ComPtr<IOVPlugIn> plugIn(application->Intf());
    // Looks the number up by GUID, counting from 1, so the test does not depend on the place of
    // the verb. The loop has no upper end and relies on the plug-in declaring this verb, which the
    // table test checks.
    int32_t verb = 1;
    while (plugIn->Get_Verbs(verb)->Get_GUID() != TopTierDataBrowserVerbGUID) ++verb;
    auto* form = Make<TOVTopTierDataBrowserForm>(QStringLiteral("Tarnwick"), ContainerOf(view), plugIn, verb);
    form->Show();
    return form;
  }
  // Goes through the form's controller, the same way an outside caller would fill the browser, and
  // not through the class itself.
  static ComPtr<IOVTopTierDataBrowser> Intf(TOVTopTierDataBrowserForm* form) {
    return QueryTo<IOVTopTierDataBrowser>(form->FormControler()->GetUnknown());
  }
  // "key=variant type:value" per master context entry.
  static QStringList Context(TOVTopTierDataBrowserForm* form) {
    // Reads the context as a detail applet would. OleCheck throws on a failed call, so an error
    // ends the test and is not taken for an empty entry.
    ComPtr<IOVMasterData> master = form->GetMasterInterface();
    int32_t count = 0;
    OleCheck(master->Get_Count(count));
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      OleCheck(master->Get_Key(i, key));
      OleCheck(master->Get_Value(i, value));
      // The type number is part of the text, so the string "12" and the number 12 would not
      // compare equal.
      entries << QStringLiteral("%1=%2:%3").arg(key).arg(value.VarType()).arg(value.ToString());
    }
    return entries;
  }
  // One line per grid row with the cells joined by "|". The first line is the header with the key
  // fields.
  static QStringList Rows(TStringGrid* grid) {
    QStringList rows;
    for (int r = 0; r < grid->RowCount(); ++r) rows << grid->Rows(r).join(u'|');
    return rows;
  }
};

TEST_F(TopTierDataBrowserTest, StartsEmptyAndStaysSoAfterAnUpdateWithoutRecords) {
  TOVTopTierDataBrowserForm* form = Open();
  ASSERT_TRUE(form);
  // A header and one blank row: the grid keeps a row under its header even without records. Being
  // disabled is what tells this state from a record with an empty key.
  EXPECT_EQ(Rows(form->StringGrid), QStringList({"", ""}));
  EXPECT_FALSE(form->StringGrid->isEnabled());
  // Hides the fixture's member of the same name. In this test browser is the data browser's
  // interface and not the main window.
  ComPtr<IOVTopTierDataBrowser> browser = Intf(form);
  browser->Set_ComponentID(QStringLiteral("C1"));
  browser->Set_TableName(QStringLiteral("BOSite"));
  browser->Set_KeyFields(VarArrayOf({OleVariant(QStringLiteral("code"))}));
  // An update without records still puts the field names into the header, but the blank row must
  // not count as a record: the grid stays disabled and the context empty.
  browser->BeginUpdate();
  browser->EndUpdate();
  EXPECT_EQ(Rows(form->StringGrid), QStringList({"code", ""}));
  EXPECT_FALSE(form->StringGrid->isEnabled());
  EXPECT_EQ(form->StringGrid->Row(), 1);
  EXPECT_TRUE(Context(form).isEmpty());
  EXPECT_EQ(browser->Get_ComponentID(), QStringLiteral("C1"));
  EXPECT_EQ(browser->Get_TableName(), QStringLiteral("BOSite"));
  // The properties set before the update have to be readable unchanged, including the array of key
  // fields.
  EXPECT_EQ(browser->Get_KeyFields().GetElement(0).ToString(), QStringLiteral("code"));
}

TEST_F(TopTierDataBrowserTest, TheSelectedRecordsKeysAreTheMasterContextWithTheirOwnTypes) {
  TOVTopTierDataBrowserForm* form = Open();
  ASSERT_TRUE(form);
  ComPtr<IOVTopTierDataBrowser> browser = Intf(form);
  browser->Set_TableName(QStringLiteral("BOSite"));
  browser->Set_KeyFields(VarArrayOf({OleVariant(QStringLiteral("code"))}));
  browser->BeginUpdate();
  // Two records with keys of different types, a string and an integer, so that a conversion to
  // text on the way through the grid would be noticed.
  browser->AddRecord(VarArrayOf({OleVariant(QStringLiteral("S01"))}));
  browser->AddRecord(VarArrayOf({OleVariant(int32_t(12))}));
  browser->EndUpdate();
  EXPECT_EQ(Rows(form->StringGrid), QStringList({"code", "S01", "12"}));
  EXPECT_TRUE(form->StringGrid->isEnabled());
  // The first record at once, before any click.
  EXPECT_EQ(Context(form), QStringList({"BOSite.code=8:S01"}));
  form->StringGrid->SetRow(2);
  // Called directly after the row is set, in place of the click with which a user would choose a
  // record.
  form->SelectRecord();
  EXPECT_EQ(Context(form), QStringList({"BOSite.code=3:12"}));
  // A new update empties the grid and the context until it ends.
  browser->BeginUpdate();
  // The update is left open here on purpose: the old records and their context must already be
  // gone at BeginUpdate, so nothing can go on working with a record that is being replaced.
  EXPECT_EQ(Rows(form->StringGrid), QStringList({"code", ""}));
  EXPECT_TRUE(Context(form).isEmpty());
}
