// Shows the operations and bill-of-material grids over the small demo, each
// following a demo master's process step, and saves the pictures into the
// folder OV_SHOT_DIR names (the current one by default): operations_grid.png,
// bom_grid.png and, with the grid read-only for a warehouse item, bom_grid_item.png.

#include <gtest/gtest.h>

#include "tests/plugins/ProcessGridsFixture.h"

namespace {

class ProcessGridsShot : public ProcessGridsTest {
 protected:
  void Save(TOVContainedForm* form, const char* name) {
    document->SetBounds(0, 0, 900, 420);
    QTest::qWait(300);
    const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
    EXPECT_TRUE(document->grab().save(dir + QLatin1Char('/') + QLatin1String(name), "PNG")) << name;
    form->Hide();
    QCoreApplication::processEvents();
  }
};

TEST_F(ProcessGridsShot, TheGrids) {
  const int32_t step = IdOf(QStringLiteral("BOProcessStep"), QStringLiteral("GRID-10"));
  auto* operations = Grid<TOVOperationGridForm>(QStringLiteral("Operations"));
  DrillDown(operations, ClassTypeProcessStep);
  Publish({{QStringLiteral("BOProcessStep.Id"), OleVariant(step)}});
  Save(operations, "operations_grid.png");

  auto* lines = Grid<TOVBillOfMaterialGridForm>(QStringLiteral("Lines"));
  DrillDown(lines, ClassTypeProcessStep);
  Publish({{QStringLiteral("BOProcessStep.Id"), OleVariant(step)}});
  const int32_t item = lines->DataModule->StandardBOMItemTable_->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  Save(lines, "bom_grid.png");

  auto* used = Grid<TOVBillOfMaterialGridForm>(QStringLiteral("Used"));
  DrillDown(used, ClassTypeWarehouseItem);
  Publish({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)}});
  Save(used, "bom_grid_item.png");
}

}  // namespace
