#pragma once
// What the two engine applets show alike: the numbers of an engine's
// completion text, and the dates of its last run as the scenario keeps them.

#include <vector>

#include <QtCore/QString>

class TEdit;
class TListBox;
class TOVEngineForm;
class TOVEnginesDatamodule;
class TOVDBService;
class TOVDataAppletForm;
struct IOVParamService;

// The messages both engine applets show.
namespace EngineMessages {
constexpr int32_t SNotStarted = 12301, SInProgress = 12302, SFinished = 12303, SCancelled = 12323,
                  SHasSubScenarios = 12340;
}

// The first count comma-separated integers of text. A text holding fewer or
// anything else gives count zeros, and error tells why.
std::vector<int32_t> ParseEngineProgression(const QString& text, int count, QString* error);

// The engine applet's completion-text trace around the parsing, as the
// applets write it; the numbers.
std::vector<int32_t> TraceEngineProgression(TOVDataAppletForm& form, const QString& text, int count);

// The scenario parameters of an engine's last run and their edits.
struct TOVLastRunFields {
  int32_t IntegrationParameter, StartParameter, DurationParameter;
  TEdit *Integration, *Start, *End, *Duration;
};
// Each date in the system format, "N/A" without one; the end is the start
// plus the duration, to the millisecond.
void ShowEngineLastRun(TOVDataAppletForm& form, IOVParamService* params, const TOVLastRunFields& fields);

// Stops the service and waits, at most five seconds, for it to leave status 1.
void StopEngineService(TOVDBService& service);

// What both engine applets do before a run starts: a scenario with
// sub-scenarios is refused (12340); the document goes read-only, the
// transactions may not restart and the applet is refreshed with refreshing
// set. False when the run cannot start (a read-only applet leaves the
// document's read-only mode again).
bool PrepareEngineRun(TOVEngineForm& form, TOVEnginesDatamodule& module, bool& refreshing);
// What both do when a run ends: the service disconnected, the transactions
// free to restart, the active users cleared, the applet clean, its
// transaction buttons on, the running key gone and the document writable.
void FinishEngineRun(TOVEngineForm& form, TOVDBService& engine, TListBox& users);
