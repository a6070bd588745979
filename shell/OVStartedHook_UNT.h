#pragma once
// Test hook of the program: with OV_TEST_STARTED_FILE naming a file, the
// main window writes there, once, when it paints after its start-up has
// completed (logged on where the profile logs on): the milliseconds on the
// program's own timer, started as main begins, at the end of that paint. The file is
// written under another name and renamed, so a reader never sees part of
// it. Unset, nothing is installed.

#include "ovshell_export.h"

class QElapsedTimer;
class QObject;
class TOVBrowserForm;

// The hook, owned by the application (deleting it removes it); else nullptr.
OVSHELL_EXPORT QObject* InstallStartedHook(TOVBrowserForm* browser, const QElapsedTimer& sinceMain);
