// Opens the four resource dialogs over the small demo database, filled in as
// a user would, the add dialog with its resource group tree open, and saves a
// picture of each into the folder OV_SHOT_DIR names (the current one by
// default): period.png, unit_count.png, add_resource.png, constraint_type.png.
// Run under xvfb-run with QT_QPA_PLATFORM=xcb (or offscreen).

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "grids/OVNbUnitMarker_O.h"
#include "grids/OVPeriod_O.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Calendar.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVNbUnitMarkerEditionDialog_FRM.h"
#include "plugins/supplymanagement/OVSetConstraintTypeModalForm_FRM.h"
#include "tests/plugins/ResourceDialogsFixture.h"

namespace {

class ResourceDialogsShot : public ResourceDialogsTest {
 protected:
  // Shown first (which loads the class context), then filled in by fill.
  void Save(TForm* form, const char* name, const std::function<void()>& fill = {}) {
    form->Show();
    QTest::qWait(200);
    if (fill) fill();
    QTest::qWait(300);
    const QDir dir(qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QDir::currentPath());
    EXPECT_TRUE(form->grab().save(dir.filePath(QLatin1String(name)), "PNG"));
    form->hide();
  }
};

TEST_F(ResourceDialogsShot, TheFourDialogs) {
  ShowAll(opener);
  const TDateTime day = EncodeDate(2027, 3, 2);

  auto* period = Dialog<TOVPeriodEditionDialog>("OVPeriodEditionDialog");
  period->SetCaption(Text(12402));
  TOVPeriod shift(day + 8.5 / 24, day + 16.5 / 24);
  period->SetPeriod(&shift);
  period->DurationUnit = ovduHour;
  period->BeforeFormIsVisible();
  Save(period, "period.png");

  auto* units = Dialog<TOVNbUnitMarkerEditionDialog>("OVNbUnitMarkerEditionDialog");
  units->SetCaption(Text(12405));
  TOVNbUnitMarker marker(day, day + 7, 3);
  units->SetMarker(&marker);
  Save(units, "unit_count.png");

  auto* add = Dialog<TOVModalResourceGroupPicker>("OVModalResourceGroupPicker");
  add->SetCaption(QStringLiteral("Add Resource"));
  TOVAddContext context;
  add->Context = &context;
  add->AddMode = true;
  Save(add, "add_resource.png", [&] {
  add->AddResourceRadioButton->SetChecked(true);
  add->RadioButtonClick(nullptr);
  add->ResourceTypeComboBox->SetItemIndex(0);
  add->ResourceTypeComboBoxChange(nullptr);
  add->EditCode->setText(QStringLiteral("S01-R99"));
  add->SiteWarehouseEdit->SetText(QStringLiteral("S01"));
  add->ResourceGroupRadioGroup->SetItemIndex(1);
  add->UpdateParentChoice();
  if (TOVTreeNode* first = add->OVTreeViewPicker->GetTreeNodes()->GetFirstNode()) first->SetExpanded(true);
  });

  auto* constraint = Dialog<TOVSetConstraintTypeModalForm>("OVSetConstraintTypeModalForm");
  constraint->SetCaption(Text(12471));
  int32_t type = 0, site = 0;
  constraint->Prepare(type, site);
  Save(constraint, "constraint_type.png", [&] {
  constraint->ConstraintTypeComboBox->SetItemIndex(2);
  constraint->SiteRadioGroup->SetItemIndex(1);
  if (TOVTreeNode* first = constraint->TreeViewPicker->GetTreeNodes()->GetFirstNode()) first->SetExpanded(true);
  constraint->UpdateButtons();
  });
}

}  // namespace
