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
