/*
 * Gives each test a running applet through plan, and through Filters the filter texts of its order
 * tables. SetUp runs the base fixture, installs the dialog hook and then creates and shows the
 * form, so a dialog raised during creation is recorded too. A test sets Answer before the action
 * that opens a dialog and reads Dialogs afterwards.
 */
#pragma once
// The Supply Plan applet in a view of the small demo's scenario document,
// with the plug-in's string table; modal dialogs are answered with Answer
// (Cancel unless set) and their texts recorded.

#include <QtTest/QTest>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"
#include "tests/osframework/DataAppletFixture.h"

class TSupplyPlanServices : public TFormServicesDouble {
  OV_CLASS(TSupplyPlanServices, TFormServicesDouble)
 public:
  TSupplyPlanServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_SUPPLY_STRINGS))); }
};

class SupplyPlanTest : public DataAppletFixture {
 protected:
  TFormServicesDouble* CreateServices() override { return new TSupplyPlanServices; }
  void SetUp() override {
    DataAppletFixture::SetUp();
    // After a fatal failure in the base set-up view cannot be relied on, so the applet is not
    // created and plan stays null.
    if (HasFatalFailure()) return;
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return Answer;
    });
    plan = Make<TOVSupplyPlanForm>(QStringLiteral("SupplyPlan"), Intf(view).get());
    ShowAll(plan);
  }
  void TearDown() override {
    // The base is torn down while the hook still answers, so a dialog raised on closing cannot
    // block the run.
    DataAppletFixture::TearDown();
    m_dialogs.reset();
  }

  QString FilterOf(int page) { return plan->OrderTable(page)->Filter().AsString(); }
  QStringList Filters() {
    QStringList texts;
    for (int page = 0; page < spPageCount; ++page) texts << FilterOf(page);
    return texts;
  }
  void Check(TCheckBox* box, bool checked) {
    box->SetChecked(checked);
    // Handlers queued by the change run before the test goes on.
    QCoreApplication::processEvents();
  }

  TOVSupplyPlanForm* plan = nullptr;
  QStringList Dialogs;
  int Answer = mrCancel;

 private:
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};

