// The cash-flow analysis plug-in as the program loads it from its default
// profile: its name and its Profitability applet verb.

#include "framework/OVContainedForm_FRM.h"
#include "plugins/cashflow_analysis/OVCashFlowAnalysisPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

// Starts the program through the fixture, fetches the plug-in by its GUID and compares the name,
// hint, bitmaps and single verb it reports with fixed texts and identifiers.
TEST_F(ProgramStartTest, TheCashFlowAnalysisPlugInLoadsByProgIDWithTheProfitabilityVerb) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(CashFlowAnalysisPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVCashFlowAnalysisPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Graphical Analysis Tools"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Provides functions to analyze different parts of Quorvin, such as "
                                               "inventory, resource use, distribution, etc."));
  EXPECT_TRUE(plugIn->LoadBitmap(CashFlowAnalysisPlugInGUID));
  // A hard stop, because the verb is fetched by index next; the index counts from 1, so 1 is the
  // first and last verb.
  ASSERT_EQ(plugIn->Get_VerbCount(), 1);
  ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(1);
  EXPECT_EQ(verb->Get_GUID(), ProfitabilityVerbGUID);
  EXPECT_EQ(verb->Get_Name(), QStringLiteral("Profitability"));
  EXPECT_EQ(verb->Get_Hint(), QStringLiteral("Displays projected expenses, revenues, and cumulative financial balance of sites. "));
  EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
  // The verb hands out a form class value, which is resolved to a registered class before its name
  // is compared.
  EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String("TOVProfitabilityForm"));
  EXPECT_TRUE(plugIn->LoadBitmap(ProfitabilityVerbGUID));
}
