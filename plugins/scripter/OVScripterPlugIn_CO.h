#pragma once
// The scripter plug-in: an automation server that gives outside callers the
// objects the scripts use, by name, from the scripter service. On the bus
// (TScripterBusInterface) each scripter is an object of its own whose methods
// are its members by name.

#include "framework/OVAutomationPlugIn_CO.h"
#include "platform/dbus/OVDBusAutomation.h"
#include "plugins/scripter/OVScripterPlugIn_TLB.h"

class TOVScripterPlugIn : public TImplements<TOVAutomationPlugIn, IOVScripterPlugIn> {
  OV_CLASS(TOVScripterPlugIn, TOVAutomationPlugIn)
 public:
  void Test() override {}
  ComPtr<IOVScripterObject> Get_Objects(const QString& objectName) override;
};

// The bus side of IOVScripterPlugIn: Test(), Objects(s name) -> o ("/" for none).
TDBusInterface ScripterPlugInBusInterface(const ComPtr<IOVScripterPlugIn>& plugIn, TDBusObjectExporter& exporter);
// The bus side of one scripter: the members of the scripter interface it
// answers, each by name; a property put is "Set" and the name. Getters that
// answer scripters answer their paths.
TDBusInterface ScripterBusInterface(const ComPtr<IDispatch>& scripter, TDBusObjectExporter& exporter);
