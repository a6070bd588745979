#pragma once
// What the tests know of the sample service module.

#include <QtCore/QString>

inline const QString SampleServiceProgID = QStringLiteral("Fennmoor.SampleService");
