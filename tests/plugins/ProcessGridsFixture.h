#pragma once
// The operations and bill-of-material grids as details of a demo master in a
// view of the small demo's scenario: the master drills down with a class
// type and publishes contexts; a follower records what the grid publishes.

#include <QtTest/QTest>

#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/core/OVBillOfMaterialGrid_DM.h"
#include "plugins/core/OVBillOfMaterialGrid_FRM.h"
#include "plugins/core/OVGridApplets_UNT.h"
#include "plugins/core/OVOperationGrid_DM.h"
#include "plugins/core/OVOperationGrid_FRM.h"
#include "tests/framework/MasterDetailDoubles.h"
#include "tests/osframework/DataAppletFixture.h"
#include "tests/osframework/DemoDataApplets.h"

class TCoreGridServices : public TFormServicesDouble {
  OV_CLASS(TCoreGridServices, TFormServicesDouble)
 public:
  TCoreGridServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_CORE_STRINGS))); }
};

// Records the stable contexts a master tells it, one "key=value;..." text each.
class TGridFollower : public TDemoSiteStockApplet {
  OV_CLASS(TGridFollower, TDemoSiteStockApplet)
 public:
  using TDemoSiteStockApplet::TDemoSiteStockApplet;
  void Notified(IOVMasterData* master, bool stability) override {
    if (!stability) return;
    QStringList entries;
    int32_t count = 0;
    master->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + QStringLiteral("=") + (value.IsNull() ? QStringLiteral("null") : value.ToString());
    }
    Heard << entries.join(QLatin1Char(';'));
  }
  QStringList Heard;
};

class ProcessGridsTest : public DataAppletFixture {
 protected:
  TFormServicesDouble* CreateServices() override { return new TCoreGridServices; }
  void SetUp() override {
    DataAppletFixture::SetUp();
    if (HasFatalFailure()) return;
    preferences = new TMDPreferences;
    browser->Preferences = preferences->GetUnknown();
    preferences->Values[QStringLiteral("3")] = QStringLiteral("2");
    preferences->Values[QStringLiteral("4")] = QStringLiteral("s");
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (dialog.Text.isEmpty() && Choose) return Choose(dialog);
      Dialogs << dialog.Text;
      return int(mrOk);
    });
    master = Make<TDemoSitesApplet>(QStringLiteral("Master"), Intf(view).get());
    ShowAll(master);
  }
  void TearDown() override {
    DataAppletFixture::TearDown();
    m_dialogs.reset();
  }

  template <class T>
  T* Grid(const QString& name) {
    T* grid = Make<T>(name, Intf(view).get());
    grid->Show();
    QCoreApplication::processEvents();
    return grid;
  }
  void DrillDown(TOVContainedForm* detail, int32_t classType) {
    master->DrillDown(Identity(detail).get(), classType, QString());
  }
  // The master publishes the entries and its details hear them once stable.
  void Publish(const std::vector<std::pair<QString, OleVariant>>& entries) {
    ComPtr<IOVMasterData> data = master->GetMasterInterface();
    ASSERT_EQ(data->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(data->Add(key, 0, value), S_OK);
    master->NotifyAllDetails();
    Settle();
  }
  void Settle() {
    clock.Step(600);
    QCoreApplication::processEvents();
  }
  // The record id of the object of the class with that code; -1 when none.
  int32_t IdOf(const QString& className, const QString& code) {
    TOVTable& table = Table(className);
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    return table.Locate(QStringLiteral("code"), code, {}) ? table.GetRecordID() : COVAPIInvalidRecordID;
  }
  // The values of a field over a table, in its order.
  static QStringList Column(TDataSet& table, const QString& field, bool display = false) {
    QStringList values;
    for (table.First(); !table.Eof(); table.Next())
      values << (display ? table.FieldByName(field)->DisplayText() : table.FieldByName(field)->AsString());
    return values;
  }
  // The published context of the grid, as the follower heard it last.
  static QString Entries(IOVMasterData* context) {
    QStringList entries;
    int32_t count = 0;
    context->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      context->Get_Key(i, key);
      context->Get_Value(i, value);
      entries << key + QStringLiteral("=") + (value.IsNull() ? QStringLiteral("null") : value.ToString());
    }
    return entries.join(QLatin1Char(';'));
  }

  TDrivenClockScope clock;
  TMDPreferences* preferences = nullptr;
  TDemoSitesApplet* master = nullptr;
  QStringList Dialogs;
  std::function<int(const TModalDialog&)> Choose;

 private:
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};
