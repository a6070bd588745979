/*
 * Helpers shared by the applets: one words the column chooser and links its pages to a grid, the
 * other turns a COM call into a plain count.
 */
#include "plugins/inventory_analysis/OVInventoryAppletParts.h"

#include "charts/OVChartDBGrid_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"

namespace inventory_applets {

void SetUpColumnChooser(TOVColumnChooserDialog& dialog, TOVChartDBGrid* grid, std::initializer_list<const char*> pages) {
  TOVColumnChooserDialogCaptions& captions = dialog.Captions();
  const std::pair<TOVColumnChooserCaption, const char*> texts[] = {
      {ovccApplyButton, "Apply"}, {ovccCancelButton, "Cancel"}, {ovccCheckAllHint, "Select all columns"},
      {ovccCheckList, "Select the columns you want to display in the grid:"}, {ovccDialog, "Column Selector"},
      {ovccMoveDownHint, "Move column to the right"}, {ovccMoveUpHint, "Move column to the left"},
      {ovccOkButton, "OK"}, {ovccUncheckAllHint, "Uncheck all columns"}};
  for (const auto& [index, text] : texts) captions.Set(index, QString::fromLatin1(text));
  // The pages share one grid, so a name sets just the tab caption: two names give two tabs on the
  // same grid.
  for (const char* name : pages) {
    TOVDBGridLink* link = dialog.DBGridLinks().Add();
    link->SetDBGrid(grid);
    link->SetTabCaption(QString::fromLatin1(name));
  }
}

int32_t KeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  // Success other than S_OK gives 0 too, even if count was filled in.
  return master && master->Get_KeyCount(key, count) == S_OK ? count : 0;
}

}  // namespace inventory_applets
