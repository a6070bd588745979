// The debug plug-in loaded by the main window from its plug-in list: its ten
// verbs and the "Debug" menu group; the Context Viewer following a sample
// master applet, passing its context (and an edited value) on to a detail.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "framework/OVExtDefs_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/debug/OVContextViewerForm_FRM.h"
#include "plugins/debug/OVDebugPlugIn_CO.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"
#include "tests/shell/PlugInsTestSupport.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

TEST_F(DebugPlugInTest, TenVerbsInTableOrderAndEightInTheDebugGroup) {
  ComPtr<IOVPlugIn> plugIn = Intf()->FindPlugInByGUID(DebugPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVDebugPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Debug"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("GUI Framework debugging tools"));
  const QStringList names = {"Context Viewer", "Navigation Viewer", "Trace Viewer", "Auto Tests", "Plug-in Explorer",
                             "Verb Explorer", "Resource Module Explorer", "Test Explorer", "System Monitor",
                             "Strings Tests"};
  ASSERT_EQ(plugIn->Get_VerbCount(), 10);
  QStringList shown;
  // Get_Verbs counts from 1 while the list counts from 0, so verb n is held against names[n - 1];
  // verb 10 is "Strings Tests" at index 9.
  for (int32_t n = 1; n <= 10; ++n) {
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_Name(), names[n - 1]);
    EXPECT_EQ(verb->Get_Caption(), names[n - 1]) << "a Null caption is the name";
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    // The first two verbs, the Context Viewer and the Navigation Viewer, are the hidden ones.
    EXPECT_EQ(verb->Get_Visible(), n > 2) << names[n - 1].toStdString();
    // Every verb but Auto Tests has a glyph of its own in the module's resources.
    EXPECT_EQ(HasBitmap(verb->Get_GUID()), n != 4) << names[n - 1].toStdString();
  }
  // HasBitmap asks for 16 x 16 pixels as well as for the name, so a glyph of another size fails
  // here just like a missing one.
  EXPECT_TRUE(HasBitmap(DebugPlugInGUID));
  for (const char* tool : {"COVBMP_DBG_CLEAR", "COVBMP_DBG_TRACE_ENTER_EXIT", "COVBMP_DBG_EXPORT_TRACE",
                           "COVBMP_DBG_DEFAULT_SERVICE_IMAGE", "COVBMP_DBG_DEFAULT_PACKAGE_IMAGE",
                           "COVBMP_DBG_TEST_SUBJECT", "COVBMP_DBG_TEST"})
    EXPECT_TRUE(HasBitmap(QLatin1String(tool))) << tool;

  auto* modules = Item(QStringLiteral("MFileModules"));
  ASSERT_TRUE(modules);
  TMenuItem* group = Child(modules, QStringLiteral("Debug"));
  ASSERT_TRUE(group);
  // The two hidden verbs stay out of the menu: mid(2) drops them and leaves eight captions, from
  // "Trace Viewer" on, in verb order.
  EXPECT_EQ(Captions(group), names.mid(2));
}

TEST_F(DebugPlugInTest, TheContextViewerShowsItsMastersContextAndPassesAnEditedValueOn) {
  ComPtr<IOVDocumentForm> document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
  Settle();
  ComPtr<IUnknown> sites = Open(document.get(), SampleSitesVerb);
  ComPtr<IUnknown> viewerUnknown = Open(document.get(), ContextViewerVerbGUID);
  ComPtr<IUnknown> stock = Open(document.get(), SampleSiteStockVerb);
  ASSERT_TRUE(sites && viewerUnknown && stock);
  auto* viewer = FormOf<TOVContextViewerForm>(viewerUnknown.get());
  ASSERT_TRUE(viewer);
  // The pointer turns null when the form is destroyed, so the last check can ask about the viewer
  // without touching a deleted object.
  QPointer<TOVContextViewerForm> alive(viewer);
  // The applets form a chain: the sites are the viewer's master, and the viewer in turn is the
  // master of the stock applet. The viewer is therefore both detail and master.
  ASSERT_EQ(QueryTo<IOVDetailData>(viewerUnknown.get())->SetMaster(OleVariant(QueryTo<IUnknown>(sites.get())), true),
            S_OK);
  ASSERT_EQ(QueryTo<IOVDetailData>(stock.get())->SetMaster(OleVariant(QueryTo<IUnknown>(viewerUnknown.get())), true),
            S_OK);

  ComPtr<IOVMasterData> context = QueryTo<IOVMasterData>(sites.get());
  ComPtr<IOVMasterData> passedOn = QueryTo<IOVMasterData>(viewerUnknown.get());
  // Replaces the whole context, tells the details once and then waits so that the viewer has taken
  // it over before the grid is read. A failing ASSERT inside leaves only the lambda, and the test
  // goes on after the call.
  auto publish = [&](const std::vector<std::tuple<QString, int32_t, OleVariant>>& entries) {
    ASSERT_EQ(context->Clear(), S_OK);
    for (const auto& [key, op, value] : entries) ASSERT_EQ(context->Add(key, op, value), S_OK);
    ASSERT_EQ(context->NotifyDetails(), S_OK);
    Settle(700);
  };
  // The empty context: one empty, disabled row.
  publish({});
  TOVContextGrid* grid = viewer->ContextStringGrid;
  // Row 0 is the heading, so n entries need n + 1 rows; the empty context still keeps one blank
  // row below it.
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Rows(1), (QStringList{"", "", ""}));
  EXPECT_FALSE(grid->isEnabled());
  EXPECT_EQ(grid->Rows(0), (QStringList{"Key", "Operator", "Value"}));

  const TDateTime date = EncodeDate(2027, 3, 4);
  // One entry for each way a value is shown: a number, Null, Empty, a date, an array that has no
  // text, and a plain text under operator 9, for which there is no sign. Six entries and the
  // heading make 7 rows.
  publish({{"BOSite.Id", 0, OleVariant(int32_t(7))},
           {"Nothing", 1, OleVariant::Null()},
           {"Unset", 2, OleVariant()},
           {"When", 3, OleVariant::FromDate(date)},
           {"Odd", 4, VarArrayOf({OleVariant(1), OleVariant(2)})},
           {"Strange", 9, OleVariant(QStringLiteral("x"))}});
  ASSERT_EQ(grid->RowCount(), 7);
  EXPECT_TRUE(grid->isEnabled());
  EXPECT_EQ(grid->Rows(1), (QStringList{"BOSite.Id", "=", "7"}));
  EXPECT_EQ(grid->Rows(2), (QStringList{"Nothing", ">", "Null"}));
  EXPECT_EQ(grid->Rows(3), (QStringList{"Unset", "<", "Empty"}));
  // Cells takes the column first: (1, 4) is the operator of the fourth entry, whose 3 shows as
  // ">=".
  EXPECT_EQ(grid->Cells(1, 4), QStringLiteral(">="));
  EXPECT_EQ(grid->Cells(2, 4), OleVariant::FromDate(date).ToString());
  EXPECT_FALSE(grid->Cells(2, 4).isEmpty());
  EXPECT_EQ(grid->Rows(5), (QStringList{"Odd", "<=", "Error converting value"}));
  EXPECT_EQ(grid->Cells(1, 6), QString()) << "an unknown operator leaves the cell";
  int32_t count = 0;
  passedOn->Get_Count(count);
  EXPECT_EQ(count, 6) << "the viewer passes the context on";

  // "12" into the integer entry reaches the details as an integer.
  viewer->ContextStringGridSetEditText(2, 1, QStringLiteral("12"));
  // Grid row 1 is context entry 0, because of the heading row.
  OleVariant value;
  ASSERT_EQ(passedOn->Get_Value(0, value), S_OK);
  // The type is compared as well as the number, since a text "12" could also pass the ToInteger
  // check.
  EXPECT_EQ(value.VarType(), OleVariant(int32_t(0)).VarType());
  EXPECT_EQ(value.ToInteger(), 12);
  passedOn->Get_Count(count);
  EXPECT_EQ(count, 6);
  // A text that does not convert raises; the entries before it are back, the details are not told.
  EXPECT_THROW(viewer->ContextStringGridSetEditText(2, 4, QStringLiteral("no date")), std::exception);
  // Grid row 4 is entry 3, "When"; only entries 0 to 2 come before it, hence 3 instead of 6.
  passedOn->Get_Count(count);
  EXPECT_EQ(count, 3);

  // The key and operator cells are not entered by mouse or keyboard.
  bool canSelect = true;
  viewer->ContextStringGridSelectCell(0, 1, canSelect);
  EXPECT_FALSE(canSelect);
  // Set back to true before each call, as a false left from the last one would hide a handler that
  // does not answer.
  canSelect = true;
  viewer->ContextStringGridSelectCell(1, 1, canSelect);
  EXPECT_FALSE(canSelect);
  canSelect = true;
  viewer->ContextStringGridSelectCell(2, 1, canSelect);
  EXPECT_TRUE(canSelect);
  // From the value column both Left and Home would lead into the key or operator column if the
  // grid let them through.
  grid->SetCol(2);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Home);
  EXPECT_EQ(grid->Col(), 2);
  // The picture is taken only when the variable names a folder; no check depends on it.
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
    viewer->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/context-viewer.png"));

  // Closing the master closes the viewer.
  ASSERT_EQ(QueryTo<IOVContainedForm>(sites.get())->Close(), S_OK);
  // The test's own reference goes first, so that it does not keep the closed master alive while
  // the events run.
  sites.Reset();
  Settle();
  // Qt does not carry out deleteLater requests in a plain processEvents call made from here, so
  // they are sent explicitly before the viewer is looked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive) << "the viewer went with its master";
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
}

}  // namespace
