#pragma once
// The automation server of an outside application: it starts any verb of
// the program by its GUID or by its name and answers a failure with a code
// and a message. A call before the program has finished starting is refused.

#include "framework/OVAutomationPlugIn_CO.h"

constexpr TGUID LIBID_OVVYLPlugIn = TGUID::Literal("{EFC277E0-0EBC-11D3-9BF3-00805F4955AC}");
constexpr TGUID CLASS_OVVYLPlugIn20 = TGUID::Literal("{EFC277E3-0EBC-11D3-9BF3-00805F4955AC}");

// Error codes of Run.
constexpr int32_t ExecuteAppStarted = 0;
constexpr int32_t ExecuteAppNotInitialized = -99;
constexpr int32_t ExecuteAppBadApplication = -1;
constexpr int32_t ExecuteAppNotAvailable = -2;
constexpr int32_t ExecuteAppFailed = -3;
// A message longer than this is cut to it.
constexpr int ExecuteAppMessageLimit = 2047;

struct IExecuteApp : IUnknown {
  OV_INTERFACE_ID("{8456AF00-03A3-11D3-8276-00104B7E7DD1}")
  // application: a verb GUID in braces or a verb's name, any case. S_OK with
  // code 0 when the verb was started; S_FALSE with the code and its message
  // when not. The context and the arguments are not used.
  virtual HRESULT Run(const QString& application, const QString& componentContext, const QString& applicationArgs,
                      int32_t& errorCode, QString& errorMessage) = 0;

 protected:
  ~IExecuteApp() = default;
};

class TOVVYLPlugIn : public TImplements<TOVAutomationPlugIn, IExecuteApp> {
  OV_CLASS(TOVVYLPlugIn, TOVAutomationPlugIn)
 public:
  HRESULT Run(const QString& application, const QString& componentContext, const QString& applicationArgs,
              int32_t& errorCode, QString& errorMessage) override;

 private:
  // The GUID of the first verb of that name in load order; empty for none.
  QString FindVerbByName(IOVBrowserForm* browser, const QString& name);
};
