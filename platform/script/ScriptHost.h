#pragma once
// What a host gives the scripts it runs: an object whose Echo prints a line.
//
//   control.AddObject("WScript", NewScriptEchoObject(print), true);
//
// Echo a, b prints the texts of its arguments separated by a blank (Empty as
// nothing, Null as "Null"); with its members visible, Echo works bare too.

#include <QtCore/QString>
#include <functional>

#include "ovscript_export.h"
#include "platform/com/Unknown.h"

OVSCRIPT_EXPORT ComPtr<IDispatch> NewScriptEchoObject(std::function<void(const QString& line)> print);
