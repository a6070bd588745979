#pragma once
// Texts in the system's ANSI code page, Windows-1252 (that of English
// Windows), and back: the one conversion for files and streams of that code
// page. A character the code page lacks becomes "?".

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "ovorvane20_export.h"

OVORVANE20_EXPORT QString AnsiToString(const QByteArray& bytes);
OVORVANE20_EXPORT QByteArray StringToAnsi(QStringView text);
