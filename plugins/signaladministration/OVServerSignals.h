#pragma once
// Signals made on the server from the model, and read back from it.

#include <functional>
#include <memory>

#include "data/OVDataSet_CO_Session.h"
#include "plugins/signaladministration/OVSignals.h"

// What reading a signal needs of its caller: message texts, the display
// text of an object (empty for an id that is no object's), its unit of
// measure, the display of a number, and a notice for an unknown name.
struct TOVSignalReadContext {
  std::function<QString(int32_t message)> message;
  std::function<QString(int32_t id)> objectText;
  std::function<QString(int32_t id)> objectUnit;
  std::function<QString(double value)> format;
  std::function<void(const QString& name)> unknown;
  QString currency;  // the system's currency symbol
};

// Messages of the limits read from an object's parameters, and of an object that is none.
enum : int32_t { SSignalMaxLevel = 15001, SSignalSafetyStock = 15006, SSignalNoObject = 15036,
                 SSignalAcceptableLateness = 15079 };

// The signal of the server's proxy; none for a name the catalogue lacks.
OVSIGNALADMINISTRATIONMODEL_EXPORT std::unique_ptr<TOVSADSignal> ReadServerSignal(IOVSignal& server,
                                                                               const TOVSignalReadContext& context);
// Makes the signal on the session's server and sets its ServerID; nothing
// for a signal without a server name.
OVSIGNALADMINISTRATIONMODEL_EXPORT void CreateServerSignal(IOVSession& session, TOVSADSignal& signal);
