/*
 * Starts a verb of the running browser for an outside caller, who names it by GUID or by name. Run
 * checks that the browser is ready, resolves the verb, makes sure a plug-in offers it and then
 * executes it. Failures come back as a code with a message.
 */
#include "plugins/vyl/OVVYLPlugIn_CO.h"

#include "framework/OVUtils_UNT.h"
#include "platform/com/Exceptions.h"

namespace {

QString MessageOf(int32_t code) {
  switch (code) {
    case ExecuteAppNotInitialized:
      return QStringLiteral("Component is not yet initialized.");
    case ExecuteAppBadApplication:
      return QStringLiteral("Application parameter must be a GUID or a name.");
    case ExecuteAppNotAvailable:
      return QStringLiteral("Application is not available.");
    default:
      return QStringLiteral("Error occured while running application.");
  }
}

}  // namespace

// Plug-ins are indexed from 0 but verbs from 1. Case is ignored, the first match wins when names
// repeat, and no match gives an empty string, which Run reports as a bad application.
QString TOVVYLPlugIn::FindVerbByName(IOVBrowserForm* browser, const QString& name) {
  const int32_t plugIns = browser->Get_PlugInCount();
  for (int32_t p = 0; p < plugIns; ++p) {
    ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(p);
    if (!plugIn) continue;
    const int32_t verbs = plugIn->Get_VerbCount();
    for (int32_t v = 1; v <= verbs; ++v)
      if (ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(v); verb && verb->Get_Name().compare(name, Qt::CaseInsensitive) == 0)
        return verb->Get_GUID();
  }
  return {};
}

HRESULT TOVVYLPlugIn::Run(const QString& application, const QString& componentContext,
                          const QString& applicationArgs, int32_t& errorCode, QString& errorMessage) {
  errorCode = ExecuteAppStarted;
  auto fail = [&](int32_t code, const QString& message) {
    errorCode = code;
    errorMessage = message.left(ExecuteAppMessageLimit);
    // S_FALSE passes the SUCCEEDED test, so callers must compare with S_OK or read errorCode.
    return S_FALSE;
  };
  try {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    if (!browser) return fail(ExecuteAppNotInitialized, MessageOf(ExecuteAppNotInitialized));
    browser->DetachFromAutomation();
    if (!browser->Get_StartupCompleted()) return fail(ExecuteAppNotInitialized, MessageOf(ExecuteAppNotInitialized));
    // Set before the lookup so that an exception thrown there reaches the outer handlers with the
    // fitting code; the same is done before the availability check.
    errorCode = ExecuteAppBadApplication;
    // A well-formed GUID skips the name search and may belong to no plug-in, which
    // FindPlugInByVerbGUID then finds out.
    QString verbGUID = IsValidGUID(application) ? application : FindVerbByName(browser.get(), application);
    if (verbGUID.isEmpty()) return fail(ExecuteAppBadApplication, MessageOf(ExecuteAppBadApplication));
    errorCode = ExecuteAppNotAvailable;
    if (!browser->FindPlugInByVerbGUID(verbGUID)) return fail(ExecuteAppNotAvailable, MessageOf(ExecuteAppNotAvailable));
    try {
      browser->ExecutePlugInVerbIntoDocument(verbGUID, nullptr);
    } catch (const std::exception&) {
      // Caught here, a failing verb reports ExecuteAppFailed with its fixed text; the outer
      // handler would pass on ExecuteAppNotAvailable and the exception's own words.
      return fail(ExecuteAppFailed, MessageOf(ExecuteAppFailed));
    }
    errorCode = ExecuteAppStarted;
    return S_OK;
  } catch (const Exception& e) {
    return fail(errorCode, e.Message());
  } catch (const std::exception& e) {
    return fail(errorCode, QString::fromUtf8(e.what()));
  }
}
