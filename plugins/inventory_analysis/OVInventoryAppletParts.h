#pragma once
// What the inventory analysis applets build alike.

#include <initializer_list>

#include "framework/OVFramework_TLB.h"

class TOVChartDBGrid;
class TOVColumnChooserDialog;

namespace inventory_applets {

// The dialog's captions and one page on grid per name.
void SetUpColumnChooser(TOVColumnChooserDialog& dialog, TOVChartDBGrid* grid, std::initializer_list<const char*> pages);
// The number of values of the key in the master's context; 0 without a master.
int32_t KeyCount(IOVMasterData* master, const QString& key);

}  // namespace inventory_applets
