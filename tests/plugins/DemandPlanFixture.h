/*
 * Lets a test open the Demand Plan by its verb and read the result as plain strings. SetUp places
 * the demo's session in a static that the service double hands out, lets the base fixture build
 * its objects, then hooks the dialogs and allows the grid verbs. From then on OpenPlan shows the
 * form, Settle gives delayed work time to finish, and Context and VisibleTabs turn the form's
 * state into lists to compare. TearDown lets go in the order base fixture, dialog hook, session,
 * so closing forms still find the last two.
 */
#pragma once
// The demand management plug-in among doubles of the main window: its verbs
// executed into a view of the small demo's scenario document, the browser
// running any verb it is asked for and allowing the verbs of Available, and
// a connection service whose session is the demo's. Modal dialogs are
// answered with Answer and their texts recorded.

#include <QtTest/QTest>

#include "osframework/OVOSFramework_TLB.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "tests/plugins/DemandGridAccess.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"
#include "plugins/demandmanagement/OVDemandPlan_FRM.h"
#include "tests/plugins/PlugInViewFixture.h"

class TDemandPlanServices : public TImplements<TPlugInServicesDouble, IOVConnectionService> {
  OV_CLASS(TDemandPlanServices, TPlugInServicesDouble)
 public:
  // Merges the plug-in's string table into the texts of the double.
  TDemandPlanServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_DEMAND_STRINGS))); }
  void Connect(const QString&, const QString&, const QString&) override {}
  void Disconnect() override {}
  // Being connected follows from having a session, so setting or resetting the static changes both
  // answers together.
  bool Get_Connected() override { return bool(Session); }
  ComPtr<IOVSession> Get_Session() override { return Session; }
  int32_t GetAccess(const QString&, bool) override { return 0; }
  QString Get_UserName() override { return QStringLiteral("admin"); }
  int32_t Get_UserID() override { return 1; }
  double Get_LastLogin() override { return 0; }
  double Get_LoginTime() override { return 0; }
  void ConnectWith(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                   const QString&) override {}
  bool Get_IsAdmin() override { return true; }

  // Static so that the fixture can set it without holding a service object, even before one
  // exists. It keeps a reference to the session until TearDown resets it.
  static inline ComPtr<IOVSession> Session;
};

class TDemandPlanBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TDemandPlanBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // Runs the verb in the given container. The request is recorded before the lookup, so a verb
  // that no plug-in offers still appears in Executed, and the result is then an empty variant.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    Executed << verbGUID;
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
  QStringList Executed;
};

// Holds addresses and no copies, so the array does not depend on the strings being constructed
// before it; they are read only when SetUp runs.
inline const QString* const DemandGridVerbs[] = {&ForecastGridVerbGUID,       &COLineGridVerbGUID,
                                                 &ProductionDepGridVerbGUID,  &DistributionDepGridVerbGUID,
                                                 &WarehouseOrderGridVerbGUID, &ReservationGridVerbGUID,
                                                 &SubstitutionDepGridVerbGUID};

class DemandPlanTest : public TPlugInViewFixture<TOVDemandManagementPlugIn, TDemandPlanServices, TDemandPlanBrowser> {
 protected:
  void SetUp() override {
    // Set before the base set-up, so that code asking for the session during it gets the current
    // member.
    TDemandPlanServices::Session = ComPtr<IOVSession>(session.get());
    TPlugInViewFixture::SetUp();
    // A fatal assertion leaves only the function it stands in, so a failure in the base set-up has
    // to be checked for here.
    if (HasFatalFailure()) return;
    // Taken again, so the static follows the member if the base set-up has assigned it.
    TDemandPlanServices::Session = ComPtr<IOVSession>(session.get());
    // Answer is read when a dialog appears, so a test may change it between two dialogs. The hook
    // captures this fixture and must be released before it goes away.
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return Answer;
    });
    for (const QString* verb : DemandGridVerbs) Browser()->Available << *verb;
  }
  void TearDown() override {
    // The forms go first, while the hook can still answer a dialog raised by closing them.
    TPlugInViewFixture::TearDown();
    m_dialogs.reset();
    TDemandPlanServices::Session.Reset();
  }
  static TDemandPlanBrowser* Browser() { return dynamic_cast<TDemandPlanBrowser*>(g_dataAppletBrowser.get()); }
  // The Demand Plan opened through its verb, shown.
  TOVDemandPlanForm* OpenPlan() {
    // Gives null when the verb yields no Demand Plan, which is why callers assert the result
    // before using it.
    auto* plan = dynamic_cast<TOVDemandPlanForm*>(Execute(DemandPlanVerbGUID));
    if (plan) plan->Show();
    QCoreApplication::processEvents();
    return plan;
  }
  void Settle() {
    // The wait keeps the event loop running, so timers of up to about 600 ms can fire; the call
    // after it handles what they have queued.
    QTest::qWait(600);
    QCoreApplication::processEvents();
  }
  // The entries of the applet's published context, as "key=value" texts (arrays joined by commas).
  static QStringList Context(TOVDemandPlanForm* plan) {
    ComPtr<IOVMasterData> master = plan->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      QString text;
      if (value.IsArray()) {
        QStringList items;
        // The upper bound is inclusive. An array of 4 and 7 becomes "key=[4,7]", and an empty text
        // leaves "key=", which still shows that the key was sent.
        for (int32_t k = value.ArrayLowBound(); k <= value.ArrayHighBound(); ++k)
          items << value.GetElement(k).ToString();
        text = QStringLiteral("[") + items.join(u',') + QStringLiteral("]");
      } else {
        text = value.ToString();
      }
      entries << key + u'=' + text;
    }
    return entries;
  }
  static QStringList VisibleTabs(TOVDemandPlanForm* plan) {
    QStringList tabs;
    for (TTabSheet* sheet : plan->TabSheets)
      if (sheet->TabVisible()) tabs << sheet->Caption();
    return tabs;
  }

  QStringList Dialogs;
  int Answer = mrCancel;

 private:
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};
