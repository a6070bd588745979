// The program's main window on its developer profile, logged on to a fresh
// small demo database, with the program's operator new and delete counting:
// the object-server demo plug-in's "Demo" group, its two applets, and the
// memory-test applets opened and closed round after round leaving the
// allocation counters of the System Monitor where they were.

#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <functional>

#include "data/OVDataSet_CMP.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/demo/OVDemoPlugIn_CO.h"
#include "plugins/osdemo/OVMemTestDataAppletForm_FRM.h"
#include "plugins/osdemo/OVMemTestSingleDatasetForm_FRM.h"
#include "plugins/osdemo/OVOSDemoPlugIn_CO.h"
#include "tests/plugins/DemoProgramFixture.h"

namespace {

// The form behind a contained form's interface.
template <class T>
T* FormOf(const OleVariant& made) {
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(made.ToUnknown().get());
  auto* controller = container ? THandleTable::Global().FindAs<TOVFormControler>(
                                     uint32_t(container->Get_FormControler()), HandleKindFormControler)
                               : nullptr;
  return controller ? dynamic_cast<T*>(controller->ControledForm()) : nullptr;
}

// The dataset applet's table opened from its button, then closed from the other.
void OpenAndCloseTheTable(TOVMemTestSingleDatasetForm* form) {
  form->OpenTableButton->click();
  Settle();
  ASSERT_TRUE(form->OVTable1->Active());
  form->CloseTableButton->click();
  Settle();
  ASSERT_FALSE(form->OVTable1->Active());
}

// The memory-test applets' verbs, each with what a round does in its applet
// between opening and closing it.
struct TMemTestVerb {
  const QString& guid;
  std::function<void(const OleVariant& made)> exercise;  // nothing to do when empty
};
const TMemTestVerb kMemTestVerbs[] = {
    {AppletMemTestVerbGUID, {}},
    {MasterDetailMemTestVerbGUID, {}},
    {DataAppletMemTestVerbGUID, {}},
    {DatasetMemTestVerbGUID,
     [](const OleVariant& made) {
       auto* form = FormOf<TOVMemTestSingleDatasetForm>(made);
       ASSERT_TRUE(form);
       for (int n = 0; n < 3; ++n) ASSERT_NO_FATAL_FAILURE(OpenAndCloseTheTable(form));
     }},
};

class OSDemoPlugInTest : public DemoProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        StartProgram(QStringLiteral(OV_DEVELOPER_REGISTRY_FILE), {"OVDebugPlugIn", "OVOSDebugPlugIn", "OVDemoPlugIn", "OVOSDemoPlugIn"}));
    ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
    document = browser->ChooseDocument();
    ASSERT_TRUE(document);
  }
  void TearDown() override {
    document.Reset();
    DemoProgramTest::TearDown();
  }

  OleVariant Open(const QString& verb) {
    const OleVariant made = browser->ExecutePlugInVerbIntoDocument(verb, document.get());
    Settle();
    return made;
  }
  static void Close(const OleVariant& made) {
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(made.ToUnknown().get());
    ASSERT_TRUE(form);
    ASSERT_EQ(form->Close(), S_OK);
    form.Reset();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // One round: every memory-test verb opened, exercised and closed.
  void MemTestRound() {
    for (const TMemTestVerb& verb : kMemTestVerbs) {
      SCOPED_TRACE(verb.guid.toStdString());
      OleVariant made = Open(verb.guid);
      ASSERT_TRUE(made.ToUnknown()) << Dialogs.join(u'\n').toStdString();
      if (verb.exercise) {
        ASSERT_NO_FATAL_FAILURE(verb.exercise(made));
      }
      ASSERT_NO_FATAL_FAILURE(Close(made));
    }
  }

  ComPtr<IOVDocumentForm> document;
};

TEST_F(OSDemoPlugInTest, ItsOwnDemoGroupHoldsBothVerbsAfterASeparatorWithTheirHints) {
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(OSDemoPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVOSDemoPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Demo"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Demonstration plug-in"));
  const struct {
    const QString& guid;
    const char* name;
    const char* hint;
    bool separator;
  } verbs[] = {
      {DataAppletMemTestVerbGUID, "Data Applet Mem Test", "Empty master/detail applet used to verify memory leaks.",
       true},
      {DatasetMemTestVerbGUID, "Data Applet (Dataset) Mem Test", "Single dataset applet used to verify memory leaks.",
       false},
  };
  ASSERT_EQ(plugIn->Get_VerbCount(), 2);
  for (int32_t n = 1; n <= 2; ++n) {
    const auto& expected = verbs[n - 1];
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), expected.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(expected.name));
    EXPECT_EQ(verb->Get_Caption(), QLatin1String(expected.name)) << "a Null caption is the name";
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(expected.hint));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_TRUE(verb->Get_Visible());
    EXPECT_EQ(verb->Get_PrecededBySeparator(), expected.separator);
    EXPECT_EQ(browser->FindPlugInByVerbGUID(expected.guid).get(), plugIn.get()) << "no other plug-in has the verb";
  }

  // File > Modules > Demo: a plug-in of that name before it shares the
  // submenu, its verbs then stand after a separator; alone, it opens the menu.
  auto* modules = dynamic_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MFileModules")));
  ASSERT_TRUE(modules);
  TMenuItem* group = nullptr;
  for (int i = 0; i < modules->Count(); ++i)
    if (modules->Items(i)->Caption() == u"Demo") group = modules->Items(i);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Hint(), QStringLiteral("Demonstration plug-in"));
  const int count = group->Count();
  ASSERT_GE(count, 2);
  for (int n = 0; n < 2; ++n) {
    TMenuItem* item = group->Items(count - 2 + n);
    EXPECT_EQ(item->Caption(), QLatin1String(verbs[n].name));
    EXPECT_EQ(item->Hint(), QLatin1String(verbs[n].hint));
    EXPECT_TRUE(item->Visible());
  }
  if (count > 2) {
    EXPECT_TRUE(group->Items(count - 3)->IsLine());
  }
}

TEST_F(OSDemoPlugInTest, TheDataAppletAddsItsTestButtonAndTheDatasetAppletOpensAndClosesItsTable) {
  const OleVariant empty = Open(DataAppletMemTestVerbGUID);
  auto* dataApplet = FormOf<TOVMemTestDataAppletForm>(empty);
  ASSERT_TRUE(dataApplet) << Dialogs.join(u'\n').toStdString();
  ASSERT_GE(dataApplet->TestButton, 0);
  EXPECT_EQ(dataApplet->GetToolbarButtonHint(dataApplet->TestButton), QStringLiteral("Test button"));
  EXPECT_TRUE(dataApplet->GetToolbarButtonVisibleState(dataApplet->TestButton));
  ASSERT_NO_FATAL_FAILURE(Close(empty));

  const OleVariant made = Open(DatasetMemTestVerbGUID);
  auto* form = FormOf<TOVMemTestSingleDatasetForm>(made);
  ASSERT_TRUE(form) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(form->OpenTableButton->Caption(), QStringLiteral("Open Table"));
  EXPECT_EQ(form->CloseTableButton->Caption(), QStringLiteral("Close Table"));
  EXPECT_FALSE(form->OVTable1->Active()) << "closed when the applet opens";
  EXPECT_EQ(form->OVTable1->TableName(), QStringLiteral("BOWarehouseItem"));
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    form->OpenTableButton->click();
    Settle();
    ASSERT_TRUE(form->OVTable1->Active());
    EXPECT_GT(form->OVTable1->RecordCount(), 0) << "the demo's warehouse items";
    EXPECT_TRUE(form->OVTable1->FindField(QStringLiteral("code"))) << "the class's fields";
    EXPECT_EQ(form->OVDBGrid1->DataSource(), form->DataSource1);
    EXPECT_GT(form->OVDBGrid1->Columns().Count(), 0) << "the grid shows the table";
    form->CloseTableButton->click();
    Settle();
    EXPECT_FALSE(form->OVTable1->Active());
  }
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
  ASSERT_NO_FATAL_FAILURE(Close(made));
}

// Allocations minus frees, as the System Monitor reads them through the
// main window, once the worker threads Qt's painting starts have ended. The
// counters are 32 bits wide: the difference is taken so.
int32_t LiveBlocks(IOVSysInfosService* sysInfos) {
  QThreadPool::globalInstance()->waitForDone();
  return int32_t(uint32_t(sysInfos->Get_GetMemCount()) - uint32_t(sysInfos->Get_FreeMemCount()));
}

// Up to count call stacks of the blocks still tracked, for the failure message.
std::string TrackedCallStacks(IOVSysInfosService* sysInfos, int count) {
  std::string text;
  for (int32_t i = 0; i < sysInfos->Get_AllocationInfoCount() && i < count; ++i) {
    QString address, callStack;
    sysInfos->GetAllocationInfo(i, address, callStack);
    text += address.toStdString() + ":\n" + callStack.toStdString() + "\n";
  }
  return text;
}

TEST_F(OSDemoPlugInTest, RoundsOfTheMemoryTestAppletsLeaveNoBlockBeyondTheWarmUpsCount) {
  ComPtr<IOVSysInfosService> sysInfos = QueryTo<IOVSysInfosService>(GBrowserForm.get());
  ASSERT_TRUE(sysInfos);
  // Qt's pixmap cache keeps what it drew of every button's new icon (and the
  // key text of each such icon after it is gone): a cache of Qt's, off here.
  struct TPixmapCacheOff {
    const int limit = QPixmapCache::cacheLimit();
    TPixmapCacheOff() {
      QPixmapCache::setCacheLimit(0);
      QPixmapCache::clear();
    }
    ~TPixmapCacheOff() { QPixmapCache::setCacheLimit(limit); }
  } pixmapCacheOff;
  ASSERT_NO_FATAL_FAILURE(MemTestRound());  // warm-up: what is made once, on first use
  Settle(200);
  sysInfos->Set_AllocationTracking(true);
  const int32_t before = LiveBlocks(sysInfos.get());
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(MemTestRound());
  }
  // The last round's posted and timed work may still free blocks; a block
  // left behind keeps the figure above the warm-up's. Below it is no leak: Qt
  // may drop a cache entry the warm-up made (its accessibility cache does).
  int32_t after = LiveBlocks(sysInfos.get());
  QElapsedTimer waited;
  waited.start();
  while (after > before && waited.elapsed() < 5000) {
    Settle(100);
    after = LiveBlocks(sysInfos.get());
  }
  sysInfos->Set_AllocationTracking(false);
  EXPECT_LE(after, before) << "blocks still tracked, the first of them:\n" << TrackedCallStacks(sysInfos.get(), 5);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
}

}  // namespace
