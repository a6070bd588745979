#pragma once
// What the shell's tests know of the test plug-in module: its ProgIDs, the
// plug-ins' names and their verbs.

#include <QtCore/QString>

inline QString TestPlugInProgID(const char* name) { return QStringLiteral("Fennmoor.TestPlugIn.") + QLatin1String(name); }

// "Planning" (plug-ins PlanningA and PlanningB share its submenu).
inline const QString PlanDialogVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B001}");     // modal
inline const QString PlanServiceVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B002}");    // service
inline const QString PlanToolVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B003}");       // common tool
inline const QString PlanAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B004}");     // applet, both
inline const QString HiddenAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B005}");   // invisible
inline const QString LockedAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B006}");   // right 2
inline const QString HelpAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B007}");     // menu MHelp
inline const QString LostAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B008}");     // missing menu
inline const QString AutoServiceVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B009}");    // auto-execute
inline const QString NeedyAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B00A}");    // needs MissingVerb
inline const QString ChainedAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B00B}");  // needs Needy
inline const QString HappyAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B00C}");    // needs PlanApplet
inline const QString FailingAppletVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B00D}");  // gives Null
inline const QString OddVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B00E}");            // type 7
inline const QString SecondServiceVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B00F}");  // PlanningB's
// "Early" and "Later" offer the same verb; "Ghost" is invisible; "Quiet" has
// only an invisible verb; "Failing" fails its initialisation.
inline const QString SharedVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B010}");
inline const QString GhostVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B011}");
inline const QString QuietVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B012}");
// The object-server shell's system parameters verb (plug-in "SystemParameters", modal).
inline const QString SystemParametersVerbGUID = QStringLiteral("{0F50A8C2-E0F5-11D1-9BB1-00805F4955AC}");
// Offered by no plug-in.
inline const QString MissingVerb = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000B0FF}");

inline const QString PlanningAGUID = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000A001}");
inline const QString PlanningBGUID = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000A002}");

// Each execution is broadcast on this channel (through the container's main
// window) with its result text as parameter.
inline const QString ExecutedVerbChannel = QStringLiteral("{7B2E0F30-2222-4D4E-9F00-00000000E001}");

// A service, tool or modal verb answers "<caption> in <container class>;
// cursor <screen cursor>" (" with <infos>" added for ExecuteWithInfos); an
// applet verb answers a contained form named "<caption> form". Infos that
// are an interface read "an interface".
