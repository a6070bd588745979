#pragma once
// What the tests know of the sample plug-in module: its ProgIDs and verbs.

#include <QtCore/QString>

inline const QString SamplePlugInProgID = QStringLiteral("Fennmoor.SamplePlugIn");
inline const QString SampleAliasPlugInProgID = QStringLiteral("Fennmoor.SampleAliasPlugIn");
inline const QString SamplePlugInGUID = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A001}");

// The sample plug-in's verbs, numbered 1 to 5.
inline const QString SampleServiceVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B001}");
inline const QString SampleAppletVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B002}");
inline const QString SampleToolVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B003}");
inline const QString SampleModalVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B004}");
inline const QString SampleFailingVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B005}");

// The caption an open sample applet takes when activated again.
inline const QString SampleActivatedCaption = QStringLiteral("Sample applet (activated)");

// The sample master-detail plug-in: a sites master and a site stock detail.
inline const QString SampleMasterDetailPlugInProgID = QStringLiteral("Fennmoor.SampleMasterDetailPlugIn");
inline const QString SampleSitesVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B101}");
inline const QString SampleSiteStockVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B102}");

// Applets for the auto-test tools, in three plug-ins: the self-test plug-in
// (a passing applet, one whose self test lets an exception reach the
// application, a shared, a hidden and a locked one), the self-test override
// plug-in (overrides the shared applet) and the self-test faults plug-in (a
// false self test, a raising constructor, a raising close).
inline const QString SampleSelfTestPlugInProgID = QStringLiteral("Fennmoor.SampleSelfTestPlugIn");
inline const QString SampleSelfTestOverridePlugInProgID = QStringLiteral("Fennmoor.SampleSelfTestOverridePlugIn");
inline const QString SampleSelfTestFaultsPlugInProgID = QStringLiteral("Fennmoor.SampleSelfTestFaultsPlugIn");
inline const QString SamplePassingVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B201}");
inline const QString SamplePostingVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B202}");
inline const QString SampleSharedVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B203}");
inline const QString SampleHiddenVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B204}");
inline const QString SampleLockedVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B205}");
inline const QString SampleFalseVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B206}");
inline const QString SampleRaisingVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B207}");
inline const QString SampleCloseRaisingVerb = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000B208}");
// The text of the exception the posting applet's self test lets reach the application.
inline const QString SamplePostedFailure = QStringLiteral("a failure posted by the self test");
