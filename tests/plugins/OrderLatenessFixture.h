/*
 * Sets up an applet with real plug-ins among doubles and gives tests the steps to drive it. SetUp
 * loads the images and texts and puts the core plug-in into the browser's list, so that the verbs
 * for pickers, horizon and options pages find a plug-in. A test then calls Open, fills the applet
 * with AddCustomer or sends it a context from Master, waits with Settle and ends with Close.
 * Library and BusiestCustomer read the scenario directly, through transactions the fixture holds
 * until TearDown, so expected values do not come from the applet.
 */
#pragma once
// The Order Lateness applet among doubles of the main window over the small
// demo, the core plug-in (its selectors, horizon and colour options) beside
// the delivery analysis plug-in (with the preference pages of its options
// dialogs); masters whose context the test writes.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include "controls/OVDragDropListView_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Resources.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/OrderLatenessDoubles.h"
#include "tests/plugins/PlugInViewFixture.h"

class OrderLatenessFixture : public TPlugInViewFixture<TOVDeliveryAnalysisPlugIn, TLatenessServices, TLatenessBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it has to be asked for
    // here before its services and browser are used.
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    Browser()->Available << ItemPickerVerbGUID << BusinessPartnerPickerVerbGUID << HorizonServiceVerbGUID
                         << HorizonOptionsPageVerbGUID << ColorServiceVerbGUID << ColorOptionsPageVerbGUID
                         << LatenessPreferencesVerbGUID << OrderPreferencesVerbGUID << ConstraintPreferencesVerbGUID;
  }
  // The base goes first, so the read transactions and the core plug-in are still held while it
  // takes the applet's surroundings down.
  void TearDown() override {
    TPlugInViewFixture::TearDown();
    m_readers.clear();
    m_reading.Reset();
    m_core.Reset();
  }
  static TLatenessBrowser* Browser() { return dynamic_cast<TLatenessBrowser*>(g_dataAppletBrowser.get()); }

  // Gives null when the verb yields no such form, after reporting the logged errors as failures,
  // so callers assert on the result. CreationFlags has to be written before the form is created,
  // and Open does not clear it again.
  TOVOrderLatenessGraphForm* Open(bool withSelectors = true) {
    if (!withSelectors) Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* applet = dynamic_cast<TOVOrderLatenessGraphForm*>(Execute(OrderLatenessVerbGUID));
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 700);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  void Close(TOVOrderLatenessGraphForm* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Runs the event loop until no service is running, for at most 60 seconds, and gives false on a
  // timeout. With nothing running it is true at once, so it does not prove that a service was
  // started.
  static bool Settle(TOVOrderLatenessGraphForm* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  // The counter gives every master its own name, Master1, then Master2, so one test can send
  // several contexts.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{
        QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // Made at the first call and then shared by the tables that Library opens without a parent.
  IOVTransaction* Reading() {
    if (!m_reading) {
      m_reading = new TOVTransactionInterface;
      m_reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    }
    return m_reading.get();
  }
  // Read in a transaction of its own under parent (the scenario's root by default).
  std::unique_ptr<TOVTable> Library(const char* className, std::initializer_list<const char*> fields,
                                    IOVTransaction* parent = nullptr) {
    auto table = std::make_unique<TOVTable>(nullptr);
    if (parent) {
      // The table is given a plain pointer, and this list keeps the transaction alive until
      // TearDown, beyond the life of a table local to a test.
      m_readers.push_back(new TOVTransactionInterface);
      m_readers.back()->Set_ParentTransaction(parent);
      table->SetTransaction(m_readers.back().get());
    } else {
      table->SetTransaction(Reading());
    }
    table->SetTableName(QString::fromLatin1(className));
    for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    return table;
  }
  // The ship-to customer with the most customer order lines (late ones when asked).
  std::pair<int32_t, QString> BusiestCustomer(bool late = false) {
    // A dotted name follows the pointer field, here to the code of the customer the line points
    // to.
    auto lines = Library("BOCustomerOrderLine", {"shipToCustomerP", "shipToCustomerP.code", "lateness"});
    std::map<int32_t, std::pair<int, QString>> counts;
    for (lines->First(); !lines->Eof(); lines->Next()) {
      if (late && lines->FieldByName("lateness")->AsInteger() <= 0) continue;
      auto& entry = counts[lines->FieldByName("shipToCustomerP")->AsInteger()];
      ++entry.first;
      entry.second = lines->FieldByName("shipToCustomerP.code")->AsString();
    }
    // The id stays -1 when no line counted. The map runs in order of id and a later customer needs
    // strictly more lines, so a tie goes to the lower id: counts of 3, 4 and 4 for ids 5, 8 and 9
    // give 8.
    std::pair<int32_t, QString> best{-1, {}};
    int most = 0;
    for (const auto& [id, entry] : counts)
      if (entry.first > most) most = entry.first, best = {id, entry.second};
    return best;
  }
  // The customer in the request list over the demo's horizon.
  void AddCustomer(TOVOrderLatenessGraphForm* applet, const std::pair<int32_t, QString>& customer) {
    applet->DragInfoListView->AddDragInfo(RequestCustomer, customer.first, customer.second, "Business Partner");
    applet->HorizonOptions->Set_Mode(0);
    applet->HorizonOptions->Set_AbsoluteStart(Day(orvane::demo::kHorizonStart));
    // A quarter of a day is six hours, so the horizon closes six hours before the demo's end.
    applet->HorizonOptions->Set_AbsoluteEnd(Day(orvane::demo::kHorizonEnd) - 0.25);
    // Read back from the control once its mode and both dates are set, so the applet holds what
    // the control makes of them.
    applet->HorizonStart = applet->HorizonOptions->Get_StartDate();
    applet->HorizonEnd = applet->HorizonOptions->Get_EndDate();
  }
  // 25569 is the day number of 1 January 1970 in TDateTime, whose day zero is 30 December 1899.
  // 43200 seconds give 25569.5, noon of that day.
  static TDateTime Day(int64_t utcSeconds) { return 25569.0 + double(utcSeconds) / 86400.0; }
  // The applet's published context as "key=value" texts.
  template <class TApplet>
  static QStringList Context(TApplet* applet) {
    ComPtr<IOVMasterData> master = applet->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      // A null value is written as the word Null, which keeps it apart from an empty text.
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }

 private:
  ComPtr<IOVPlugIn> m_core;
  ComPtr<TOVTransactionInterface> m_reading;
  std::vector<ComPtr<TOVTransactionInterface>> m_readers;
  int m_masters = 0;
};
