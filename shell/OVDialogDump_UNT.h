#pragma once
// Test hook of the program: with OV_TEST_DIALOG_DUMP naming a file, every
// modal dialog is answered with OK (1) instead of waiting for a user; its
// caption, its text (line breaks as "\n") and a line "--" are added to the
// file, and a picture of its window, when it has one, is saved beside it as
// the file's name followed by "-<n>.png" (n counting from 1). Unset, nothing
// is installed.

#include "ovshell_export.h"

// Installs the hook when the variable is set; true when it did.
OVSHELL_EXPORT bool InstallDialogDumpHook();
