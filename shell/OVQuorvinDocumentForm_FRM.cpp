/*
 * Reads and writes numbered plan parameters, with a transaction of its own under the session's
 * root for each TOVPlanParameters. Document calls create one per access; opening a planning
 * document keeps one across a loop that asks the user until the last on-hand update date is set.
 * COVAPIInvalidDateTime marks a missing date throughout. The inner objects hand interface calls to
 * the form behind them.
 */
#include "shell/OVQuorvinDocumentForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVDateFunc_UNT.h"
#include "services/param/OVParamService_TLB.h"
#include "shell/OVBrowserForm_FRM.h"

namespace {
const TFormResourceRegistration baseOSDocumentResource(TOVBaseOSDocumentForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration quorvinDocumentResource(TOVQuorvinDocumentForm::StaticClass(), [](TComponent&) {});

constexpr int32_t SLastOnHandUpdateNotSet = 10302;

bool IsSet(TDateTime date) { return date != COVAPIInvalidDateTime; }

// Empty and null variants both become the invalid date, so IsSet is the one test callers need.
TDateTime DateOf(const OleVariant& value) {
  return VarIsClear(value) || value.IsNull() ? TDateTime(COVAPIInvalidDateTime) : value.ToDouble();
}
}  // namespace

// ---- TOVPlanParameters

TOVPlanParameters::TOVPlanParameters(IUnknown* browser, IOVSession* session, bool readOnly)
    : m_service(QueryTo<IOVParamService>(browser)) {
  // A throw here skips the destructor, which uses m_transaction without testing it.
  if (!m_service) throw Exception(QStringLiteral("The parameter service is not available."));
  ComPtr<TOVTransactionInterface> transaction(new TOVTransactionInterface);
  transaction->Set_ReadOnly(readOnly);
  transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
  m_transaction = transaction;
}

TOVPlanParameters::~TOVPlanParameters() {
  m_transaction->Disconnect();
  m_transaction->Set_ParentTransaction(nullptr);
}

OleVariant TOVPlanParameters::Get(int32_t number) { return m_service->GetParam(m_transaction.get(), number); }

OleVariant TOVPlanParameters::GetWithDefault(int32_t number, const OleVariant& defaultValue) {
  return m_service->GetParamWithDefault(m_transaction.get(), number, defaultValue);
}

// A commit that returns false becomes an exception, so a normal return means that the value was
// committed. SetParam below builds its object with readOnly false for this.
void TOVPlanParameters::Set(int32_t number, const OleVariant& value) {
  m_service->SetParam(m_transaction.get(), number, value);
  if (!m_transaction->Commit(false, false))
    throw Exception(QStringLiteral("The parameter %1 could not be stored.").arg(number));
}

void TOVPlanParameters::Refresh() { m_transaction->Refresh(); }

// ---- TOVBaseOSDocumentForm

void TOVBaseOSDocumentForm::CreateInnerObjects() { new TOVBaseOSDocumentFormInnerObject(FormControler()); }

OleVariant TOVBaseOSDocumentForm::GetParam(int32_t paramID) {
  TOVPlanParameters parameters(GetBrowserForm().get(), Session.get(), true);
  // Only the document date has a default, the invalid date. Other parameters that come back empty
  // are turned into Null below.
  const OleVariant value = paramID == ParamDocumentDate
                               ? parameters.GetWithDefault(paramID, OleVariant(COVAPIInvalidDateTime))
                               : parameters.Get(paramID);
  return VarIsClear(value) ? OleVariant::Null() : value;
}

void TOVBaseOSDocumentForm::SetParam(int32_t paramID, const OleVariant& value) {
  // The temporary lives to the end of the statement, so the commit is done before its destructor
  // disconnects the transaction.
  TOVPlanParameters(GetBrowserForm().get(), Session.get(), false).Set(paramID, value);
}

// ---- TOVQuorvinDocumentForm

TOVQuorvinDocumentForm::TOVQuorvinDocumentForm(const TOVDocumentFormArgs& args)
    : TOVQuorvinDocumentForm(args, OpenPlan(args)) {}

// OpenPlan has run before any base is constructed, so an opening that fails leaves no half-built
// form. Only the session is moved out of plan; the date is still read from it afterwards.
TOVQuorvinDocumentForm::TOVQuorvinDocumentForm(const TOVDocumentFormArgs& args, TOpenedPlan plan)
    : TOVBaseOSDocumentForm(args, std::move(plan.Session)), LastOnHandUpdate(plan.LastOnHandUpdate) {}

TOVQuorvinDocumentForm::TOpenedPlan TOVQuorvinDocumentForm::OpenPlan(const TOVDocumentFormArgs& args) {
  TOpenedPlan plan{OpenSession(args)};
  // OpenSession has given up its own guard by now, so this one disconnects the session if anything
  // below throws. It is declared before parameters and so runs after that object's destructor: the
  // transaction goes first, then the session.
  auto disconnect = qScopeGuard([&plan] { plan.Session->Disconnect(); });
  ComPtr<IOVBrowserForm> browser = QueryTo<IOVBrowserForm>(args.Container.get());
  TOVPlanParameters parameters(browser.get(), plan.Session.get(), true);
  auto read = [&] {
    plan.LastOnHandUpdate = DateOf(parameters.GetWithDefault(ParamLastOnHandUpdate, OleVariant(COVAPIInvalidDateTime)));
  };
  // With no date set, one round is: question, Yes, parameters verb, refresh, read again. The loop
  // ends with a set date or an exception.
  for (read(); !IsSet(plan.LastOnHandUpdate); read()) {
    const QString question = ShellFmtMsg(SLastOnHandUpdateNotSet, VarArrayOf({OleVariant(args.Name)}));
    // Any answer other than Yes abandons the opening, and the guard disconnects the session.
    if (LocMessageDlg(question, mtInformation, {mbYes, mbNo}, 0) != mrYes) throw Exception(QString());
    // The session is passed along because no document form exists yet that could supply it.
    browser->ExecuteVerbWithInfos(SystemParametersVerb, args.Container.get(),
                                  OleVariant(ComPtr<IUnknown>(plan.Session.get())));
    // Brings the transaction up to date so that the next read can find a date stored by the verb.
    parameters.Refresh();
  }
  disconnect.dismiss();
  return plan;
}

void TOVQuorvinDocumentForm::CreateInnerObjects() { new TOVQuorvinDocumentFormInnerObject(FormControler()); }

TDateTime TOVQuorvinDocumentForm::GetLastOnHandUpdate() {
  // The invalid date also means "not read yet": an unset date is looked up again at each call, a
  // set one is kept.
  if (!IsSet(LastOnHandUpdate)) LastOnHandUpdate = DateOf(GetParam(ParamLastOnHandUpdate));
  return LastOnHandUpdate;
}

QString TOVQuorvinDocumentForm::GetDocumentInfo() {
  QString info = TOVBaseOSDocumentForm::GetDocumentInfo();
  // Clearing the kept date forces a fresh read, which also renews what later calls of
  // GetLastOnHandUpdate return.
  LastOnHandUpdate = COVAPIInvalidDateTime;
  if (const TDateTime update = GetLastOnHandUpdate(); IsSet(update)) info += SysDateToDisplayStr(update);
  return info;
}

// ---- inner objects

OleVariant TOVBaseOSDocumentFormInnerObject::GetParam(int32_t paramID) {
  return SafeCall([&] {
    auto* document = dynamic_cast<TOVBaseOSDocumentForm*>(GetContainedForm());
    return document ? document->GetParam(paramID) : OleVariant::Null();
  });
}

void TOVBaseOSDocumentFormInnerObject::SetParam(int32_t paramID, const OleVariant& value) {
  SafeCall([&] {
    // Without a matching form the value is dropped silently, just as the getter above answers
    // Null.
    if (auto* document = dynamic_cast<TOVBaseOSDocumentForm*>(GetContainedForm())) document->SetParam(paramID, value);
  });
}

double TOVQuorvinDocumentFormInnerObject::Get_LastOnHandUpdate() {
  return SafeCall([&] {
    auto* document = dynamic_cast<TOVQuorvinDocumentForm*>(GetContainedForm());
    return document ? document->GetLastOnHandUpdate() : TDateTime(COVAPIInvalidDateTime);
  });
}
