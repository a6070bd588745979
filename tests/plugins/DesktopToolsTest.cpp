// The Windows and Navigation History tools on the program's main window,
// with the real broadcast service: the application plug-in creates the
// tools, the sample master-detail plug-in gives the verb drilled into, and
// applets of this test stand in views of the main window's document.

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "controls/OVTreeView_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"
#include "tests/shell/WithoutObjectServer.h"

const QString WindowsToolVerb = QStringLiteral("{76B1D7B1-8DB7-11D1-9B9E-00805F4955AC}");
const QString HistoryToolVerb = QStringLiteral("{A06DA113-90DC-11D1-9B9F-00805F4955AC}");

class TDesktopTestBrowserForm : public TWithoutObjectServer<> {
  OV_CLASS(TDesktopTestBrowserForm, TOVQuorvinBrowserForm)
 public:
  static inline bool StartMultiple = true;
  explicit TDesktopTestBrowserForm(TComponent* owner) : TWithoutObjectServer(owner) {
    MultipleDocuments = StartMultiple;
  }

 protected:
  QStringList CommandLineArguments() override { return {QStringLiteral("OVQuorvin")}; }
  void TerminateApplication() override {}
};
const TFormResourceRegistration desktopBrowserResource(TDesktopTestBrowserForm::StaticClass(), [](TComponent&) {});

// A plain applet of this test; its plug-in is a double whose verbs carry bitmaps or none.
class TDeskApplet : public TOVAppletForm {
  OV_CLASS(TDeskApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
  int Activations = 0;
  void ActivateApplet() override {
    ++Activations;
    TOVAppletForm::ActivateApplet();
  }
};
const TFormResourceRegistration deskAppletResource(TDeskApplet::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(200, 150);
});

bool RegisterModule(const QString& path) {
  using TDllRegisterServer = HRESULT (*)();
  return reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(path, "DllRegisterServer"))() == S_OK;
}

// One row of a tree: its text, depth and image.
struct TRow {
  QString Text;
  int Depth;
  int Image;
  friend bool operator==(const TRow&, const TRow&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TRow& row) {
    return out << "(" << row.Text.toStdString() << ", " << row.Depth << ", " << row.Image << ")";
  }
};
using TRows = std::vector<TRow>;

class DesktopToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid() && m_programDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
    ASSERT_EQ(ImportRegistryFileOnce(QStringLiteral(OV_PROGRAM_REGISTRY_FILE)), TOVRegistryImport::Imported);
    for (const char* key : {"\\Services", "\\PlugIns"}) {
      TRegistry machine;
      machine.SetRootKey(HKEY_LOCAL_MACHINE);
      machine.DeleteKey(ClientRegistryKey + QLatin1String(key));
    }
    for (const char* module : {"OVBroadcastService", "OVPreferencesService", "OVIntlService",
                               "OVResourceManagerService", "OVEventLogService", "OVTraceService", "OVApplicationPlugIn"})
      ASSERT_TRUE(RegisterModule(QStringLiteral(OV_MODULE_DIR "/lib%1.so").arg(QLatin1String(module)))) << module;
    ASSERT_TRUE(RegisterModule(QStringLiteral(OV_SAMPLE_PLUGIN_MODULE)));
    Write(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"),
          {{"Service_1", "OVBroadcastService.OVBroadcastService20"},
           {"Service_2", "OVPreferencesService.OVPreferencesService20"},
           {"Service_3", "OVTraceService.OVTraceService20"}, {"Service_4", "OVIntlService.OVIntlService20"}});
    Write(HKEY_LOCAL_MACHINE, QStringLiteral("\\PlugIns"),
          {{"PlugIn_1", "OVApplicationPlugIn.OVApplicationPlugIn20"}, {"PlugIn_2", SampleMasterDetailPlugInProgID}});
    Write(HKEY_CURRENT_USER, QStringLiteral("\\Preferences"),
          {{"Pref Initialized", "1"}, {"Did You Know At Start-Up", "0"}});

    browser = TOVForm::Create<TDesktopTestBrowserForm>(nullptr);
    browser->resize(900, 600);
    browser->Show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();

    // Coloured squares on white (the corner colour is the transparent one).
    for (const char* name : {"red", "green", "blue"}) {
      m_bitmaps.emplace_back(std::make_unique<QImage>(16, 16, QImage::Format_RGB32));
      m_bitmaps.back()->fill(Qt::white);
      for (int x = 2; x < 14; ++x)
        for (int y = 2; y < 14; ++y) m_bitmaps.back()->setPixelColor(x, y, QColor(QLatin1String(name)));
    }
    plugIn = ComPtr<TPlugInDouble>(new TPlugInDouble);
    for (int i = 0; i < 4; ++i) plugIn->AddVerb(QStringLiteral("{DE5C0000-0000-0000-0000-00000000000%1}").arg(i));
    // Verbs 1 to 3 carry a bitmap each, verb 4 none.
    for (size_t i = 0; i < 3; ++i)
      static_cast<TVerbDouble*>(plugIn->Verbs[i].get())->Image =
          int32_t(THandleTable::Global().Add(m_bitmaps[i].get(), HandleKindBitmap));
  }
  void TearDown() override {
    if (browser) browser->Free();
    GBrowserForm.Reset();
    m_hook.reset();
    qunsetenv("OV_PROGRAM_DIR");
    qunsetenv("OV_REGISTRY_DIR");
  }
  static void Write(HKEY root, const QString& subKey, const QList<QPair<const char*, QString>>& values) {
    TRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(ClientRegistryKey + subKey, true));
    for (const auto& [name, value] : values) registry.WriteString(QLatin1String(name), value);
  }

  // The tool made by the application plug-in, found by its class name.
  static TOVContainedForm* Tool(const char* className) {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* form = dynamic_cast<TOVContainedForm*>(widget); form && form->ClassName() == QLatin1String(className))
        return form;
    return nullptr;
  }
  static TOVTreeView* TreeOf(TOVContainedForm* tool) {
    return tool ? dynamic_cast<TOVTreeView*>(tool->FindComponent(QStringLiteral("TreeView"))) : nullptr;
  }
  static TRows Rows(TOVContainedForm* tool) {
    TRows rows;
    TOVTreeView* tree = TreeOf(tool);
    if (!tree) return rows;
    for (TOVTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
      rows.push_back({node->Text(), node->Level(), node->ImageIndex()});
    return rows;
  }
  static TOVTreeNode* NodeNamed(TOVContainedForm* tool, const QString& text) {
    for (TOVTreeNode* node = TreeOf(tool)->Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == text) return node;
    return nullptr;
  }
  TOVContainedForm* OpenHistory() {
    GBrowserForm->ExecutePlugInVerbIntoDocument(HistoryToolVerb, nullptr);
    QCoreApplication::processEvents();
    return Tool("TOVHistoryToolForm");
  }
  // The main window's document (made at start).
  ComPtr<IOVDocumentForm> Document() {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* form = dynamic_cast<TOVContainedForm*>(widget); form && form->FormType == FormTypeDocument)
        return QueryTo<IOVDocumentForm>(form->ContainedInterface().get());
    return {};
  }
  ComPtr<IOVViewForm> NewView(const QString& name) {
    ComPtr<IOVViewForm> view = Document()->NewView(name);
    QCoreApplication::processEvents();
    return view;
  }
  // An applet of this test in container, of the double's verb (0: none).
  TDeskApplet* Open(const QString& name, IUnknown* container, int32_t verb) {
    auto* applet = TOVForm::Create<TDeskApplet>(TOVContainedFormArgs{
        name, QueryTo<IOVContainerForm>(container), verb ? ComPtr<IOVPlugIn>(plugIn.get()) : nullptr, verb, {}});
    applet->Show();
    QCoreApplication::processEvents();
    return applet;
  }
  static void Close(IUnknown* form) {
    QueryTo<IOVContainedForm>(form)->Close();
    QCoreApplication::processEvents();
  }
  // The Sites applet opened by drill-down from caller into a new view.
  ComPtr<IOVContainedForm> DrillDown(TDeskApplet* caller) {
    OleVariant opened = GBrowserForm->ExecutePlugInVerbIntoView(SampleSitesVerb, caller->ContainedInterface().get(), 5);
    QCoreApplication::processEvents();
    return QueryTo<IOVContainedForm>(opened.ToUnknown().get());
  }
  QString DocumentName() {
    QString name;
    QueryTo<IOVContainedForm>(Document().get())->Get_ContainedFormName(name);
    return name;
  }

  QPointer<TDesktopTestBrowserForm> browser;
  ComPtr<TPlugInDouble> plugIn;
  QStringList Dialogs;

 private:
  QTemporaryDir m_registryDir, m_programDir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
  std::vector<std::unique_ptr<QImage>> m_bitmaps;
};

// Opening, moving and closing: documents, their views and the applets placed in views.
TEST_F(DesktopToolsTest, TheWindowsToolMirrorsDocumentsViewsAndTheAppletsInViews) {
  TOVContainedForm* windows = Tool("TOVNavigationToolForm");
  ASSERT_TRUE(windows);  // made at start: its verb is auto-executed
  const QString plan = DocumentName();
  ComPtr<IOVViewForm> first = NewView(QStringLiteral("First"));
  ComPtr<IOVViewForm> second = NewView(QStringLiteral("Second"));
  TDeskApplet* orders = Open(QStringLiteral("Orders"), first.get(), 1);
  Open(QStringLiteral("Inner"), orders->ContainedInterface().get(), 2);  // an applet in an applet: not shown
  TDeskApplet* plain = Open(QStringLiteral("Plain"), second.get(), 4);  // its verb has no bitmap
  EXPECT_EQ(Rows(windows), TRows({{plan, 0, 1}, {"First", 1, 2}, {"Orders", 2, 3}, {"Second", 1, 2}, {"Plain", 2, 0}}));

  // Moved to another view: top level in between, then under the new view
  // (the view it left, empty, closes).
  ComPtr<IOVContainedForm> moving = orders->ContainedInterface();
  ComPtr<IOVContainerForm> old;
  moving->DoUnregisterFromContainer(old);
  EXPECT_EQ(Rows(windows).back(), TRow({"Orders", 0, 3}));
  ComPtr<IOVViewForm> third = NewView(QStringLiteral("Third"));
  moving->DoRegisterWithContainer(QueryTo<IOVContainerForm>(third.get()).get());
  QCoreApplication::processEvents();
  EXPECT_EQ(Rows(windows), TRows({{plan, 0, 1}, {"Second", 1, 2}, {"Plain", 2, 0}, {"Third", 1, 2}, {"Orders", 2, 3}}));

  // A renamed view; closing an applet, then its view, takes their nodes away.
  QueryTo<IOVContainedForm>(third.get())->Set_ContainedFormName(QStringLiteral("Renamed"));
  Close(plain->ContainedInterface().get());
  Close(second.get());
  EXPECT_EQ(Rows(windows), TRows({{plan, 0, 1}, {"Renamed", 1, 2}, {"Orders", 2, 3}}));
  EXPECT_EQ(Dialogs, QStringList());
}

// A view closed while it holds applets takes their nodes away with its own.
TEST_F(DesktopToolsTest, AViewClosedWithItsAppletsLeavesNoNodeBehind) {
  TOVContainedForm* windows = Tool("TOVNavigationToolForm");
  TOVContainedForm* history = OpenHistory();
  ASSERT_TRUE(history);
  const QString plan = DocumentName();
  ComPtr<IOVViewForm> first = NewView(QStringLiteral("First"));
  TDeskApplet* orders = Open(QStringLiteral("Orders"), first.get(), 1);
  Open(QStringLiteral("Inner"), orders->ContainedInterface().get(), 2);
  Open(QStringLiteral("Plain"), first.get(), 4);
  ComPtr<IOVViewForm> second = NewView(QStringLiteral("Second"));
  Open(QStringLiteral("Kept"), second.get(), 4);
  Close(first.get());
  EXPECT_EQ(Rows(windows), TRows({{plan, 0, 1}, {"Second", 1, 2}, {"Kept", 2, 0}}));
  EXPECT_EQ(Rows(history), TRows({{plan, 0, 1}, {"Kept", 1, 0}}));
  EXPECT_EQ(Dialogs, QStringList());
}

// A click on a node brings its window forward; the focus moving selects the node.
TEST_F(DesktopToolsTest, AClickBringsTheWindowForwardAndTheFocusedFormIsSelected) {
  TOVContainedForm* windows = Tool("TOVNavigationToolForm");
  ComPtr<IOVViewForm> first = NewView(QStringLiteral("First"));
  TDeskApplet* orders = Open(QStringLiteral("Orders"), first.get(), 1);
  ComPtr<IOVViewForm> second = NewView(QStringLiteral("Second"));
  TDeskApplet* plain = Open(QStringLiteral("Plain"), second.get(), 4);
  TOVTreeView* tree = TreeOf(windows);
  windows->Show();
  tree->resize(200, 300);
  TOVTreeNode* node = NodeNamed(windows, QStringLiteral("Orders"));
  ASSERT_TRUE(node);
  ASSERT_FALSE(orders->HasBrowserFocus);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, node->DisplayRect(true).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(tree->GetSelection(), node);
  EXPECT_EQ(orders->Activations, 1);
  EXPECT_TRUE(orders->HasBrowserFocus);
  EXPECT_FALSE(plain->HasBrowserFocus);
  // The browser focus given elsewhere moves the selection with it.
  GBrowserForm->SetBrowserFocus(plain->ContainedInterface().get());
  QCoreApplication::processEvents();
  EXPECT_EQ(tree->GetSelection(), NodeNamed(windows, QStringLiteral("Plain")));
  EXPECT_EQ(plain->Activations, 0);
}

// Applet bitmaps take free slots above the three stored images; closed applets free theirs.
TEST_F(DesktopToolsTest, AppletBitmapsReuseTheSlotsThatClosedAppletsFreed) {
  TOVContainedForm* windows = Tool("TOVNavigationToolForm");
  auto* images = dynamic_cast<TCustomImageList*>(windows->FindComponent(QStringLiteral("ImageList")));
  ASSERT_TRUE(images);
  EXPECT_EQ(images->Count(), 3);
  ComPtr<IOVViewForm> view = NewView(QStringLiteral("View"));
  TDeskApplet* red = Open(QStringLiteral("Red"), view.get(), 1);
  Open(QStringLiteral("Green"), view.get(), 2);
  Open(QStringLiteral("None"), view.get(), 4);
  EXPECT_EQ(images->Count(), 5);
  Close(red->ContainedInterface().get());
  Open(QStringLiteral("Blue"), view.get(), 3);  // into the slot Red left
  Open(QStringLiteral("Red again"), view.get(), 1);  // appended
  const QString plan = DocumentName();
  EXPECT_EQ(Rows(windows), TRows({{plan, 0, 1}, {"View", 1, 2}, {"Green", 2, 4}, {"None", 2, 0}, {"Blue", 2, 3},
                                  {"Red again", 2, 5}}));
  EXPECT_EQ(images->Count(), 6);
  EXPECT_EQ(QColor(images->Image(3).pixel(8, 8)), QColor(Qt::blue));
  for (const TRow& row : Rows(windows))
    EXPECT_EQ(NodeNamed(windows, row.Text)->SelectedIndex(), row.Image) << row.Text.toStdString();
}

// A form said to be closed while its node has children: the error, and the node stays.
TEST_F(DesktopToolsTest, ANodeClosingWithChildrenRaisesTheErrorAndStays) {
  TOVContainedForm* windows = Tool("TOVNavigationToolForm");
  ComPtr<IOVViewForm> view = NewView(QStringLiteral("View"));
  Open(QStringLiteral("Orders"), view.get(), 1);
  const TRows before = Rows(windows);
  ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(GBrowserForm.get());
  ASSERT_TRUE(broadcast);
  broadcast->SendToChannel(COVFormCloseChannel, nullptr, OleVariant(IdentityOf(view.get())), false);
  QCoreApplication::processEvents();
  EXPECT_EQ(Rows(windows), before);
  // The broadcast service reports the error in the event log.
  QStringList logged;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* form = dynamic_cast<TOVContainedForm*>(widget); form && form->ClassName() == QLatin1String("TOVEventLogForm"))
      if (auto* entries = dynamic_cast<QTreeWidget*>(form->FindComponent(QStringLiteral("EntriesListView"))))
        for (int i = 0; i < entries->topLevelItemCount(); ++i)
          for (int column = 0; column < entries->columnCount(); ++column)
            logged << entries->topLevelItem(i)->text(column);
  EXPECT_TRUE(logged.join(u'\n').contains(QStringLiteral("Node has children error in desktop tool.")))
      << logged.join(u'\n').toStdString();
}

// Drill-downs: the new applet under its caller, under the outer applet of a
// compound one; a closed caller leaves its children under their document.
TEST_F(DesktopToolsTest, TheHistoryToolPutsEachDrilledAppletUnderItsCaller) {
  ComPtr<IOVViewForm> first = NewView(QStringLiteral("First"));
  TOVContainedForm* history = OpenHistory();
  ASSERT_TRUE(history);
  ASSERT_TRUE(TreeOf(history));
  ASSERT_TRUE(history->ContainerForm);
  const QString plan = DocumentName();
  EXPECT_EQ(Rows(history), TRows());  // forms opened before the tool are not shown
  TDeskApplet* orders = Open(QStringLiteral("Orders"), first.get(), 1);
  TDeskApplet* inner = Open(QStringLiteral("Inner"), orders->ContainedInterface().get(), 2);
  EXPECT_EQ(Rows(history), TRows({{plan, 0, 1}, {"Orders", 1, 3}}));

  ComPtr<IOVContainedForm> sites = DrillDown(orders);
  ASSERT_TRUE(sites);
  QueryTo<IOVContainedForm>(sites.get())->Set_ContainedFormName(QStringLiteral("Sites 1"));
  ComPtr<IOVContainedForm> fromInner = DrillDown(inner);  // the inner applet's drill-down goes under Orders
  ASSERT_TRUE(fromInner);
  fromInner->Set_ContainedFormName(QStringLiteral("Sites 2"));
  QCoreApplication::processEvents();
  TRows drilled = Rows(history);
  ASSERT_EQ(drilled.size(), 4u);
  const int sitesImage = drilled[2].Image;  // the sample verb's bitmap in a slot of its own
  EXPECT_GT(sitesImage, 3);
  EXPECT_EQ(drilled, TRows({{plan, 0, 1}, {"Orders", 1, 3}, {"Sites 1", 2, sitesImage}, {"Sites 2", 2, drilled[3].Image}}));
  EXPECT_GT(drilled[3].Image, sitesImage);
  // With OV_SHOT_DIR set: the main window and both tools after the drill-downs.
  if (const QString dir = qEnvironmentVariable("OV_SHOT_DIR"); !dir.isEmpty()) {
    browser->grab().save(dir + QStringLiteral("/desktop_tools_main.png"));
    for (TOVContainedForm* tool : {Tool("TOVNavigationToolForm"), history}) {
      tool->resize(220, 320);
      tool->grab().save(dir + QStringLiteral("/desktop_tools_%1.png").arg(tool->ClassName()));
    }
  }

  // Closing Orders (and Inner in it) moves its children under the document.
  Close(orders->ContainedInterface().get());
  EXPECT_EQ(Rows(history), TRows({{plan, 0, 1}, {"Sites 1", 1, sitesImage}, {"Sites 2", 1, drilled[3].Image}}));
  // The Windows tool shows each drilled applet under its own new view.
  TRows windows = Rows(Tool("TOVNavigationToolForm"));
  EXPECT_EQ(windows.front(), TRow({plan, 0, 1}));
  EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](const TRow& row) { return row.Depth == 2; }), 2);
  EXPECT_EQ(Dialogs, QStringList());
}

class SingleDocumentDesktopToolsTest : public DesktopToolsTest {
 protected:
  void SetUp() override {
    TDesktopTestBrowserForm::StartMultiple = false;
    DesktopToolsTest::SetUp();
  }
  void TearDown() override {
    DesktopToolsTest::TearDown();
    TDesktopTestBrowserForm::StartMultiple = true;
  }
};

// One document: no document nodes, views at the top level, drilled applets under their caller.
TEST_F(SingleDocumentDesktopToolsTest, ViewsAndAppletsStandAtTheTopLevel) {
  TOVContainedForm* windows = Tool("TOVNavigationToolForm");
  ASSERT_TRUE(windows);
  TOVContainedForm* history = OpenHistory();
  ASSERT_TRUE(history);
  ComPtr<IOVViewForm> first = NewView(QStringLiteral("First"));
  TDeskApplet* orders = Open(QStringLiteral("Orders"), first.get(), 4);
  ComPtr<IOVContainedForm> sites = DrillDown(orders);
  ASSERT_TRUE(sites);
  TRows shown = Rows(windows);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], TRow({"First", 0, 2}));
  EXPECT_EQ(shown[1], TRow({"Orders", 1, 0}));
  EXPECT_EQ(shown[2].Depth, 0);
  EXPECT_EQ(shown[3].Depth, 1);
  EXPECT_EQ(Rows(history), TRows({{"Orders", 0, 0}, {shown[3].Text, 1, Rows(history).back().Image}}));
  // Closing the caller: no document above, so its child goes to the top level.
  Close(orders->ContainedInterface().get());
  EXPECT_EQ(Rows(history), TRows({{shown[3].Text, 0, Rows(history).back().Image}}));
}
