#pragma once
// Test hook of the program: with OV_TEST_GRID_DUMP naming a file, the first
// data grid of the applet with the browser focus that paints over an open
// dataset writes what it shows there, once per run: the column titles, then
// a line per visible row, cells tab-separated (tabs and line breaks inside a
// cell become spaces). A string grid of that applet is written the same way
// each time what it shows changes. The file is written under another name and
// renamed, so a reader never sees part of it. Unset, nothing is installed.

#include <QtCore/QStringList>

#include "ovshell_export.h"

class QObject;
class TCustomDBGrid;
class TStringGrid;

// Installs the hook on the application when the variable is set: the hook,
// owned by the application (deleting it removes it); else nullptr.
OVSHELL_EXPORT QObject* InstallGridDumpHook();

// The lines the grid shows: titles first, then its visible rows.
OVSHELL_EXPORT QStringList GridDumpLines(TCustomDBGrid& grid);
OVSHELL_EXPORT QStringList GridDumpLines(TStringGrid& grid);
