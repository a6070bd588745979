#pragma once
// Names of the common bitmaps, loaded through the resource manager service.

#include <QtCore/QString>

inline const QString COVBmpDefaultPlugInImage = QStringLiteral("COVBMP_CMN_DEFAULT_PLUGIN_IMAGE");
inline const QString COVBmpDefaultAppletImage = QStringLiteral("COVBMP_CMN_DEFAULT_APPLET_IMAGE");
inline const QString COVBmpDefaultToolImage = QStringLiteral("COVBMP_CMN_DEFAULT_TOOL_IMAGE");
inline const QString COVBmpDefaultFloaterImage = QStringLiteral("COVBMP_CMN_DEFAULT_FLOATER_IMAGE");
inline const QString COVBmpNavToMaster = QStringLiteral("COVBMP_CMN_NAV_TO_MASTER");
inline const QString COVBmpNavToDetail = QStringLiteral("COVBMP_CMN_NAV_TO_DETAIL");
inline const QString COVBmpBlank = QStringLiteral("COVBMP_CMN_BLANK");
inline const QString COVBmpDropDownButton = QStringLiteral("COVBMP_CMN_DROP_DOWN_BUTTON");
