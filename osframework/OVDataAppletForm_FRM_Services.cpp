// Server services of a data applet.
//
// - Server services (`OVDataAppletForm_FRM_Services.cpp`): `StartDBService`/`StartDBServiceWProg` start an
//   `IOVDBService`; a blocking one or a non-zero `Start` is reported to the completion callback at once, a raising
//   `Start` is reported with `COVAPIUndefined` and raised again. A running one becomes a `TOVDBServiceInfo` (by
//   value in `RunningDBServices`, holding the service). The poll timer runs first after 200 ms, then 500 ms longer
//   each time; each poll reads every service, shows the mean percentage of the services without a progress callback
//   (an ended one counts 100) and the last running one's text in the applet's progress bar, stops those services
//   when its Cancel was pressed (2065), releases the bar when none of them is left, calls the progress callbacks,
//   then removes the ended services and calls their completion callbacks (0 only warnings, 1033 errors in the
//   service's transaction, 2065 cancelled or ended without a result, `COVAPIUndefined` on an exception or a service
//   without a transaction; `lastService` when the list is empty). A callback's exception is shown in an "Internal
//   exception" box and the poll goes on. `CancelDBServices` presses Cancel and polls at once. Callbacks are
//   `std::function`s. Tests: `DBServicesAppletTest.cpp` (`DBServiceDouble.h`, driven clock; the embedded server's
//   demo services in a transaction below the BR-trigger); `ov_shot_db_services` (a GoogleTest program, run by hand
//   under xvfb-run with `QT_QPA_PLATFORM=xcb`) saves the sites applet with two services in its bar as
//   `OV_SHOT_FILE`.

// The data applet's server services: started, polled on a slowing timer,
// shown together in the applet's progress bar with its Cancel button, and
// reported to their callbacks when they end.

#include <algorithm>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

constexpr uint32_t FirstPollInterval = 200;  // ms
constexpr uint32_t PollIntervalStep = 500;
constexpr int32_t ServiceCompleted = 0;
constexpr int32_t ServiceCompletedWithErrors = 1033;
constexpr int32_t ServiceCancelled = 2065;

enum : TOleEnum { StatusNoResult = 0, StatusRunning = 1, StatusCompleted = 2, StatusCancelled = 3 };

QString MessageOf(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
  return QString::fromUtf8(e.what());
}

// Runs one of the caller's callbacks; what it raises is shown and goes no further.
template <class F>
void RunCallback(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    LocMsgWithTitleDlg(QStringLiteral("Internal exception"), MessageOf(e), mtError, {mbOK}, 0);
  }
}

bool HasEnded(const TOVDBServiceInfo& info) {
  return info.Status == StatusCompleted || info.Status == StatusCancelled;
}

}  // namespace

void TOVDataAppletForm::StartDBService(IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& callback) {
  StartDBServiceWProg(service, jobID, {}, callback);
}

void TOVDataAppletForm::StartDBServiceWProg(IOVDBService* service, int32_t jobID,
                                            const TOVDBServiceProgressCallback& progress,
                                            const TOVDBServiceCallback& callback) {
  if (!service) throw EInvalidArgument(QStringLiteral("No server service to start"));
  const ComPtr<IOVDBService> hold(service);
  int32_t code = 0;
  bool blocking = false;
  try {
    code = service->Start();
    blocking = service->Get_IsBlocking();
  } catch (const std::exception&) {
    if (callback) callback(service, jobID, COVAPIUndefined, RunningDBServices.isEmpty());
    throw;
  }
  if (blocking || code != 0) {
    // A blocking service that recorded errors ended without success, as a polled one does.
    if (blocking && code == 0)
      if (const ComPtr<IOVTransaction> transaction = service->Get_Transaction(); transaction && !transaction->Get_OnlyWarnings())
        code = ServiceCompletedWithErrors;
    if (callback) callback(service, jobID, code, RunningDBServices.isEmpty());
    return;
  }
  TOVDBServiceInfo info;
  info.Service = hold;
  info.JobID = jobID;
  info.Progress = progress;
  info.Callback = callback;
  info.UsesAppletProgress = !progress;
  RunningDBServices.append(std::move(info));
  if (!progress) CaptureProgressBar(DBServiceProgressBar, true);
  if (PeakRunningDBServices == 0) {
    DBServicePollTimer->SetInterval(FirstPollInterval);
    DBServicePollTimer->SetEnabled(true);
  }
  PeakRunningDBServices = std::max<int32_t>(PeakRunningDBServices, int32_t(RunningDBServices.size()));
}

void TOVDataAppletForm::CancelDBServices() {
  CancelProgress(DBServiceProgressBar);
  HandleDBServiceTimerElapsed(DBServicePollTimer);
}

bool TOVDataAppletForm::IsDBServiceRunning(IOVDBService* service) {
  return std::any_of(RunningDBServices.cbegin(), RunningDBServices.cend(),
                     [service](const TOVDBServiceInfo& info) { return info.Service.get() == service; });
}

bool TOVDataAppletForm::GetAreDBServicesRunning() { return !RunningDBServices.isEmpty(); }

int32_t TOVDataAppletForm::GetDBServicesCount() { return int32_t(RunningDBServices.size()); }

// Callbacks may start services (appended to the list) or cancel; the timer
// is off while the poll runs, so a nested poll does nothing. Records are
// read by index and copied before a callback runs, as an append may move them.
void TOVDataAppletForm::HandleDBServiceTimerElapsed(TObject*) {
  if (!DBServicePollTimer->Enabled()) return;
  DBServicePollTimer->SetEnabled(false);
  if (RunningDBServices.isEmpty()) return;
  const auto inBar = std::count_if(RunningDBServices.cbegin(), RunningDBServices.cend(),
                                   [](const TOVDBServiceInfo& info) { return info.UsesAppletProgress; });

  // Each service's share of the bar, in percent: an ended one counts whole.
  int64_t percentSum = 0;
  QString text;
  for (TOVDBServiceInfo& info : RunningDBServices) {
    int32_t share = 0;
    try {
      IOVDBService* service = info.Service.get();
      info.LockingStatus = service->Get_LockingStatus();
      info.Status = service->Get_Status();
      info.CompletionPercentage = service->Get_CompletionPercentage();
      info.CompletionText = service->Get_CompletionText();
      switch (info.Status) {
        case StatusNoResult:
          share = 100;
          info.Status = StatusCancelled;
          info.UsesAppletProgress = false;
          info.Result = ServiceCancelled;
          break;
        case StatusRunning:
          share = info.CompletionPercentage;
          if (!info.Progress) text = info.CompletionText;
          break;
        case StatusCompleted: {
          const ComPtr<IOVTransaction> transaction = service->Get_Transaction();
          if (!transaction) throw EInvalidOperation(QStringLiteral("The server service has no transaction"));
          share = 100;
          info.Result = transaction->Get_OnlyWarnings() ? ServiceCompleted : ServiceCompletedWithErrors;
          info.UsesAppletProgress = false;
          break;
        }
        default:
          break;
      }
    } catch (const std::exception&) {
      share = 100;
      info.Status = StatusCompleted;
      info.Result = COVAPIUndefined;
      info.UsesAppletProgress = false;
    }
    if (!info.Progress) percentSum += share;
  }

  const int32_t percent = inBar > 0 ? int32_t(percentSum / inBar) : 0;
  if (!SetProgress(DBServiceProgressBar, percent, text)) {
    for (TOVDBServiceInfo& info : RunningDBServices) {
      if (!info.UsesAppletProgress || info.Status != StatusRunning) continue;
      info.Status = StatusCancelled;
      info.Result = ServiceCancelled;
      info.UsesAppletProgress = false;
      try {
        info.Service->Stop();
      } catch (const std::exception&) {
        info.Result = COVAPIUndefined;
      }
    }
  }
  if (std::none_of(RunningDBServices.cbegin(), RunningDBServices.cend(),
                   [](const TOVDBServiceInfo& info) { return info.UsesAppletProgress; })) {
    ReleaseProgressBar(DBServiceProgressBar);
    DBServiceProgressBar = 0;
  }

  for (qsizetype i = 0; i < RunningDBServices.size(); ++i) {
    const TOVDBServiceInfo info = RunningDBServices.at(i);
    if (info.Progress)
      RunCallback([&] {
        info.Progress(info.Service.get(), info.JobID, info.LockingStatus, info.Status, info.CompletionPercentage,
                      info.CompletionText);
      });
  }

  for (qsizetype i = 0; i < RunningDBServices.size();) {
    if (!HasEnded(RunningDBServices.at(i))) {
      ++i;
      continue;
    }
    const TOVDBServiceInfo info = RunningDBServices.takeAt(i);
    if (info.Callback)
      RunCallback([&] { info.Callback(info.Service.get(), info.JobID, info.Result, RunningDBServices.isEmpty()); });
  }

  if (RunningDBServices.isEmpty()) {
    PeakRunningDBServices = 0;
    return;
  }
  DBServicePollTimer->SetInterval(DBServicePollTimer->Interval() + PollIntervalStep);
  DBServicePollTimer->SetEnabled(true);
}
