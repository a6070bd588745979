#pragma once
// The base of the data modules of the object-server forms: a module owned
// by a data applet or a data modal form (any contained form whose
// controller answers IOVDataSource). It binds its data components to the
// owner's BR-trigger and change-log transactions, formats float and
// duration fields by the user's preferences, relays the components' traces,
// log lines and safecall exceptions to the owner's services, turns long
// fetches into the owner's busy state, marks the owning applet dirty when a
// module transaction changes, and opens, closes and refreshes its tables.
//
// Make modules with TDataModule::Create<T>(owner) (or DataModuleClassOf<T>):
// each class from T up to TOVDataModule needs a registered builder.

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVOSFramework_TLB.h"
#include "ovosframework20_export.h"
#include "platform/vcl/DataModule.h"

class TOVContainedForm;

class OVOSFRAMEWORK20_EXPORT TOVDataModule : public TDataModule {
  OV_CLASS(TOVDataModule, TDataModule)
 public:
  explicit TOVDataModule(TComponent* owner);

  // Fetches the owner's two transactions again and, when either changed,
  // binds what is not bound yet. Raises when the owner has no IOVDataSource.
  void ResetTransactions();
  void SetTransactions(IOVTransaction* brTrigger, IOVTransaction* changeLog);
  ComPtr<IOVTransaction> BRTriggerTransaction() const { return m_brTrigger; }
  ComPtr<IOVTransaction> ChangeLogTransaction() const { return m_changeLog; }
  // Binds the components of owner that have no transaction (or session) yet:
  // transaction components become children of changeLog; tables and server
  // services work in brTrigger, signals in its session; enumeration lookups
  // take changeLog's session.
  static void ConnectTransactions(TComponent* owner, IOVTransaction* brTrigger, IOVTransaction* changeLog);

  // The owner as a contained form; nil once the module has left its owner
  // (being freed by it), with a warning trace line.
  TOVContainedForm* GetContainedForm();
  // The owner's; nil when it cannot be had.
  ComPtr<IOVDataSource> GetDataSource();
  // The change-log transaction's; nil and false without one.
  ComPtr<IOVSession> GetSession();
  bool GetReadOnly();
  ComPtr<IOVBrowserForm> GetBrowserForm();
  // The contained form's, fetched on first use and kept.
  ComPtr<IOVEventLogService> GetEventLogService();
  ComPtr<IOVIntlService> GetIntlService();
  ComPtr<IOVTraceService> GetTraceService();

  // The contained form's busy state; nothing without one.
  void StartBusy();
  void EndBusy();

  // Texts by the preferences once EnforcePreferences ran: the module's
  // precision for durations and floats, and its duration unit unless it is
  // "b" (the caller's) or locked. Percentages always without decimals.
  QString DurationToStr(double value, int32_t precision, TOVDurUnit unit) const;
  QString DurationToStrBest(double value, int32_t precision, TOVDurUnit unit) const;
  QString FloatToString(double value, int32_t precision, bool displayText) const;
  QString PercentageToString(double value, bool displayText) const;

  // Kept for older modules: setting them stores nothing and warns.
  void SetOnStartLongOperation(const TNotifyEvent& handler);
  void SetOnEndLongOperation(const TNotifyEvent& handler);

  // The user's preferences, from the owning applet: stored, and put into
  // the precision of every integer and float field of the module's datasets.
  virtual void EnforcePreferences(int32_t precision, const QString& durUnitPref, bool unitLocked);
  // Opens every table bound to a class, in component order.
  virtual void OpenTables();
  // Closes every table, last component first.
  virtual void CloseTables();
  virtual void RefreshTables();

  // The handlers the module gives its components (and derived modules name
  // in their builders).
  void StartLongOperation(TDataSet* dataSet);
  void EndLongOperation(TDataSet* dataSet);
  void PercentageFieldGetText(TField* sender, QString& text, bool displayText);
  void FloatFieldGetText(TField* sender, QString& text, bool displayText);
  void DurationFieldGetText(TField* sender, QString& text, bool displayText);
  void DoDataChange(TOVReadWriteTransaction* transaction);
  void DoUpdatesAvailable(TOVTransaction* transaction);
  void RedirectSafeCallException(TObject* sender, const QString& exceptionClassName, const QString& message,
                                 quintptr address, const QString& objectClassName, bool silent);
  void RedirectTrace(TObject* sender, const QString& text, TOVDBTraceEventLevel level);
  void RedirectLogError(TObject* sender, const QString& text, TOVDBTraceEventLevel level);

  bool PreferencesEnforced() const { return m_preferencesEnforced; }
  int32_t Precision() const { return m_precision; }
  // False until AfterConstruction starts; for derived modules.
  bool AfterConstructionStarted() const { return m_afterConstruction; }

 protected:
  void Construct() override;
  void AfterConstruction() override;
  void DestroyModule() override;

 private:
  // A line to the trace service, when there is one.
  void Trace(int32_t level, const QString& text);
  void InstallFieldFormatters();
  void RedirectReports(TOVComponentReports& component);

  bool m_longOperationRunning = false;
  ComPtr<IOVTransaction> m_brTrigger;
  ComPtr<IOVTransaction> m_changeLog;
  ComPtr<IOVEventLogService> m_eventLogService;
  ComPtr<IOVIntlService> m_intlService;
  ComPtr<IOVTraceService> m_traceService;
  int32_t m_precision = 0;
  QString m_durUnitPref;
  bool m_preferencesEnforced = false;
  bool m_durUnitLocked = false;
  bool m_afterConstruction = false;
};
