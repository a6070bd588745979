/*
 * Carries out the steps around an engine run that do not depend on one applet: parsing and tracing
 * the completion text, showing the last run's dates, stopping the service, and entering and
 * leaving the run state. PrepareEngineRun and FinishEngineRun form a pair: the first makes the
 * document read-only and forbids transaction restarts, the second undoes both after the service is
 * disconnected. The functions keep no state of their own and work on the form, service and
 * controls passed in.
 */
#include "plugins/synchronized_planning/OVEngineRun_UNT.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateFunc_UNT.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/ListCtrls.h"
#include "plugins/synchronized_planning/OVEngineForm_FRM.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningTexts_UNT.h"
#include "services/param/OVParamService_TLB.h"

namespace {

constexpr int32_t SRunDateNotAvailable = 10015;
constexpr double MillisecondsPerDay = 86400000.0;

void TraceEngine(TOVDataAppletForm& form, const QString& text) {
  if (ComPtr<IOVTraceService> trace = form.GetTraceService()) trace->Trace(4, text);
}

}  // namespace

// Each pass cuts one piece off the front, so with count 4 the text "2,5,1200,40" gives 2, 5, 1200
// and 40. For "2,5" the third piece is empty and fails, which gives four zeros; numbers beyond
// count are ignored.
std::vector<int32_t> ParseEngineProgression(const QString& text, int count, QString* error) {
  std::vector<int32_t> values(size_t(count), 0);
  QString rest = text;
  for (int i = 0; i < count; ++i) {
    const qsizetype comma = rest.indexOf(u',');
    const QString piece = (comma < 0 ? rest : rest.left(comma)).trimmed();
    bool ok = false;
    const int32_t value = piece.toInt(&ok);
    if (!ok) {
      if (error) *error = QStringLiteral("'%1' is not a valid integer value").arg(piece);
      return std::vector<int32_t>(size_t(count), 0);
    }
    values[size_t(i)] = value;
    rest = comma < 0 ? QString() : rest.mid(comma + 1);
  }
  return values;
}

std::vector<int32_t> TraceEngineProgression(TOVDataAppletForm& form, const QString& text, int count) {
  // The raw text is traced before parsing, so it stands ahead of any error in the trace.
  TraceEngine(form, QStringLiteral("{ParseProgressionString} VProgressionStr = '%1'").arg(text));
  QString error;
  std::vector<int32_t> values = ParseEngineProgression(text, count, &error);
  if (!error.isEmpty())
    TraceEngine(form, QStringLiteral("{ParseProgressionString} %1 Occurred! E.Message = '%2'")
                    .arg(QStringLiteral("EConvertError"), error));
  return values;
}

void ShowEngineLastRun(TOVDataAppletForm& form, IOVParamService* params, const TOVLastRunFields& fields) {
  const OleVariant invalid = OleVariant::FromDate(COVAPIInvalidDateTime);
  ComPtr<IOVTransaction> transaction = form.GetTopBRTriggerTransaction();
  const auto read = [&](int32_t number) {
    if (!params || !transaction) return double(COVAPIInvalidDateTime);
    const OleVariant value = params->GetParamWithDefault(transaction.get(), number, invalid);
    return value.IsEmpty() || value.IsNull() ? double(COVAPIInvalidDateTime) : value.ToDouble();
  };
  const auto date = [&](double value) {
    return value == COVAPIInvalidDateTime ? ResMsg(form, SRunDateNotAvailable) : SysDateToStr(value);
  };
  const double integration = read(fields.IntegrationParameter);
  const double start = read(fields.StartParameter);
  const double duration = read(fields.DurationParameter);
  fields.Integration->SetText(date(integration));
  fields.Start->SetText(date(start));
  // Start is in days and duration in seconds, so both are added as milliseconds: 45000.5 plus 90
  // seconds is 3888043200000 + 90000, divided back into days. A missing duration reads as 0 and
  // leaves the end equal to the start.
  const double end = start == COVAPIInvalidDateTime
                         ? COVAPIInvalidDateTime
                         : std::round(start * MillisecondsPerDay + duration * 1000.0) / MillisecondsPerDay;
  fields.End->SetText(date(end));
  // Without a run there is no duration either.
  fields.Duration->SetText(start == COVAPIInvalidDateTime ? ResMsg(form, SRunDateNotAvailable)
                                                          : form.DurationToStrBest(duration, ovduAuto));
}

void StopEngineService(TOVDBService& service) {
  // The engines stop within a second.
  constexpr auto wait = std::chrono::seconds(5);
  service.Stop();
  const auto until = std::chrono::steady_clock::now() + wait;
  // This blocks the calling thread, and it also returns when the time is up, without telling the
  // caller.
  while (service.GetStatus() == 1 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool PrepareEngineRun(TOVEngineForm& form, TOVEnginesDatamodule& module, bool& refreshing) {
  ComPtr<IOVSession> session = form.GetSession();
  ComPtr<IOVBaseTransaction> root = session ? session->Get_RootTransaction() : nullptr;
  if (module.HasSubScenarios(root.get())) {
    LocMessageDlg(ResMsg(form, EngineMessages::SHasSubScenarios), mtError, {mbOK}, 0);
    return false;
  }
  form.StartBusy();
  const bool readOnly = form.DocumentReadOnlyMode(true);
  form.EndBusy();
  if (!readOnly) return false;
  form.SetTransactionsCanRestart(false);
  // The earlier value is put back rather than false, so a caller already refreshing keeps its
  // guard.
  const bool was = refreshing;
  refreshing = true;
  form.Refresh();
  refreshing = was;
  // Read only after the refresh. On success the document stays read-only and restarts stay
  // forbidden until FinishEngineRun.
  if (!form.GetReadOnlyApplet()) return true;
  form.StartBusy();
  form.DocumentReadOnlyMode(false);
  form.EndBusy();
  form.SetTransactionsCanRestart(true);
  return false;
}

void FinishEngineRun(TOVEngineForm& form, TOVDBService& engine, TListBox& users) {
  // A failed start also ends here, possibly without a connection.
  if (engine.Connected()) engine.Disconnect();
  form.SetTransactionsCanRestart(true);
  users.Items().Clear();
  if (ComPtr<IOVContainedForm> top = form.GetTopMostAppletForm()) top->Set_Dirty(false);
  form.EnableTransactionButtons();
  // This drops EngineRunningKey, so a run button must be updated after this call, not before.
  form.GetMasterInterface()->Clear();
  form.DocumentReadOnlyMode(false);
}
