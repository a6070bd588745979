#include "plugins/transaction/OVTransactionPlugIn_CO.h"

#include "plugins/transaction/OVTransactionGraphForm_FRM.h"

void TOVTransactionPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  // Literal texts: the plug-in has no string table. The name is the module
  // the Applets tool shows.
  FName = QStringLiteral("Transaction Viewer");
  FHint = QStringLiteral("Transaction PlugIn");
  FGUID = TransactionPlugInGUID;
  AddVerb(TransactionViewerVerbGUID, QStringLiteral("TransactionViewer"), QStringLiteral("Transaction Viewer"),
          VerbTypeApplet, TOVContainedFormClass::Of<TOVTransactionGraphForm>(), OleVariant::Null(), {}, {});
}
