// The transaction plug-in as the program loads it from its default profile:
// its identity and its one applet verb.

#include "framework/OVContainedForm_FRM.h"
#include "plugins/transaction/OVTransactionGraphForm_FRM.h"
#include "plugins/transaction/OVTransactionPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

TEST_F(ProgramStartTest, TheTransactionPlugInLoadsByProgIDWithTheViewerVerb) {
  // The dialogs gathered during startup are printed on failure, since they may tell why it did not
  // complete.
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  // The plug-in is looked up among those the started browser holds, not created here, so the test
  // covers its loading as well.
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(TransactionPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVTransactionPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Transaction Viewer"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Transaction PlugIn"));
  ASSERT_EQ(plugIn->Get_VerbCount(), 1);
  // Verbs are counted from 1, so the single verb has index 1.
  ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(1);
  EXPECT_EQ(verb->Get_GUID(), TransactionViewerVerbGUID);
  EXPECT_EQ(verb->Get_Name(), QStringLiteral("TransactionViewer"));
  EXPECT_EQ(verb->Get_Hint(), QStringLiteral("Transaction Viewer"));
  EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
  EXPECT_EQ(verb->Get_Menu(), QString());
  // The form class is resolved from the verb's own answer and compared by name, which ties the
  // verb to a registered form class.
  EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String("TOVTransactionGraphForm"));
  EXPECT_TRUE(plugIn->LoadBitmap(TransactionViewerVerbGUID));
}
