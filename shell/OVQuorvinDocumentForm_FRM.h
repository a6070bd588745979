#pragma once
// The planning documents: the object-server document with the plan's system
// parameters (IOVBaseOSDocumentForm), and the product's document, which opens
// only on a plan whose last on-hand update is set (IOVQuorvinDocumentForm).

#include "data/OVAPI_UNT.h"
#include "platform/vcl/SysUtils.h"
#include "shell/OVOSDocumentForm_FRM.h"

struct IOVParamService;

// The system parameters of the last on-hand update and of document dates.
constexpr int32_t ParamLastOnHandUpdate = 4602;
constexpr int32_t ParamDocumentDate = 4328;
// The system parameters verb of the base object-server plug-in.
inline const QString SystemParametersVerb = QStringLiteral("{0F50A8C2-E0F5-11D1-9BB1-00805F4955AC}");

// The parameters of a plan, read or written through the parameter service
// in a transaction on the session's root made for them (read-only unless
// asked), disconnected when this goes.
class OVSHELL_EXPORT TOVPlanParameters {
 public:
  // browser: where the parameter service is found; raises without one.
  TOVPlanParameters(IUnknown* browser, IOVSession* session, bool readOnly);
  ~TOVPlanParameters();
  TOVPlanParameters(const TOVPlanParameters&) = delete;
  TOVPlanParameters& operator=(const TOVPlanParameters&) = delete;

  // Empty for a number without row.
  OleVariant Get(int32_t number);
  OleVariant GetWithDefault(int32_t number, const OleVariant& defaultValue);
  // Writes and commits; raises when the commit fails.
  void Set(int32_t number, const OleVariant& value);
  // Reads what others committed since.
  void Refresh();

 private:
  ComPtr<IOVParamService> m_service;
  ComPtr<IOVTransaction> m_transaction;
};

// A plan's system parameters, of the document's session.
struct IOVBaseOSDocumentForm : IDispatch {
  OV_INTERFACE_ID("{26873C02-BD3A-11D2-8FCE-0008C70A56B5}")
  // Null for a parameter that is not set.
  virtual OleVariant GetParam(int32_t paramID) = 0;
  virtual void SetParam(int32_t paramID, const OleVariant& value) = 0;

 protected:
  ~IOVBaseOSDocumentForm() = default;
};

struct IOVQuorvinDocumentForm : IDispatch {
  OV_INTERFACE_ID("{F19C3AB3-B647-11D2-8FCA-0008C70A56B5}")
  // The invalid date-time (0) while the parameter is not set.
  virtual double Get_LastOnHandUpdate() = 0;

 protected:
  ~IOVQuorvinDocumentForm() = default;
};

class OVSHELL_EXPORT TOVBaseOSDocumentForm : public TOVOSDocumentForm {
  Q_OBJECT
  OV_CLASS(TOVBaseOSDocumentForm, TOVOSDocumentForm)
 public:
  using TOVOSDocumentForm::TOVOSDocumentForm;
  void CreateInnerObjects() override;

  OleVariant GetParam(int32_t paramID);
  void SetParam(int32_t paramID, const OleVariant& value);

 protected:
  TOVBaseOSDocumentForm(const TOVDocumentFormArgs& args, ComPtr<IOVSession> session)
      : TOVOSDocumentForm(args, std::move(session)) {}
};

class OVSHELL_EXPORT TOVQuorvinDocumentForm : public TOVBaseOSDocumentForm {
  Q_OBJECT
  OV_CLASS(TOVQuorvinDocumentForm, TOVBaseOSDocumentForm)
 public:
  // Asks for the system parameters while the plan's last on-hand update is
  // not set; raises (an empty message) when the user leaves it unset.
  explicit TOVQuorvinDocumentForm(const TOVDocumentFormArgs& args);
  void CreateInnerObjects() override;
  QString GetDocumentInfo() override;

  // Read from the parameter while it is invalid.
  TDateTime GetLastOnHandUpdate();

  TDateTime LastOnHandUpdate = COVAPIInvalidDateTime;

 private:
  struct TOpenedPlan {
    ComPtr<IOVSession> Session;
    TDateTime LastOnHandUpdate = COVAPIInvalidDateTime;
  };
  static TOpenedPlan OpenPlan(const TOVDocumentFormArgs& args);
  TOVQuorvinDocumentForm(const TOVDocumentFormArgs& args, TOpenedPlan plan);
};

class OVSHELL_EXPORT TOVBaseOSDocumentFormInnerObject
    : public TImplements<TOVOSDocumentFormInnerObject, IOVBaseOSDocumentForm> {
  OV_CLASS(TOVBaseOSDocumentFormInnerObject, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  OleVariant GetParam(int32_t paramID) override;
  void SetParam(int32_t paramID, const OleVariant& value) override;
};

class OVSHELL_EXPORT TOVQuorvinDocumentFormInnerObject
    : public TImplements<TOVBaseOSDocumentFormInnerObject, IOVQuorvinDocumentForm> {
  OV_CLASS(TOVQuorvinDocumentFormInnerObject, TOVBaseOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override;
};
