/*
 * Runs the demand management plug-in against a demo session, with doubles standing in for the
 * browser, the services and a scenario document. SetUp hands the session to the services through a
 * static, adds a second plug-in to the browser and answers modal dialogs; TearDown takes these
 * down in a fixed order. Tests reach a page either through Open, in the base fixture's view, or
 * through OpenOnHand, which builds its own document and view. In both cases a page is selected
 * first and its applet is then looked up among the children of the page's host panel.
 */
#pragma once
// Order Promising among doubles of the main window over the small demo, with
// the core plug-in (whose horizon options the Detailed ATP page embeds)
// beside the demand management plug-in. Verbs listed in Refused fail to run.

#include <QtCore/QDir>
#include <cmath>
#include <QtCore/QFileInfo>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVDateConversion_UNT.h"
#include "orvane/demo/DemoData.h"
#include "pickers/OVMatrixGrid_CMP.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/demandmanagement/OVATPQueryForm_FRM.h"
#include "plugins/demandmanagement/OVCTPForm_FRM.h"
#include "plugins/demandmanagement/OVDetailedATPForm_FRM.h"
#include "plugins/demandmanagement/OVOrderPromising_FRM.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/plugins/DemandPlanFixture.h"

// Holds addresses, not copies, so the strings are read only when SetUp walks the table and not
// while statics of other translation units may still be unset.
inline const QString* const PromisingVerbs[] = {&ATPQueryVerbGUID, &DetailedATPVerbGUID, &FixedQuantityCTPVerbGUID,
                                                &FixedDateCTPVerbGUID};

class TPromisingBrowser : public TDemandPlanBrowser {
  OV_CLASS(TPromisingBrowser, TDemandPlanBrowser)
 public:
  using TDemandPlanBrowser::TDemandPlanBrowser;
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    // The attempt is recorded before the throw, so a test can tell a refused verb from one that
    // was never tried.
    if (Refused.contains(verbGUID)) {
      Executed << verbGUID;
      throw EOleSysError(QStringLiteral("refused"), E_FAIL);
    }
    return TDemandPlanBrowser::ExecuteVerb(verbGUID, container);
  }
  QStringList Refused;
};

// The international service's whole-day rounding as the service has it.
class TPromisingServices : public TDemandPlanServices {
  OV_CLASS(TPromisingServices, TDemandPlanServices)
 public:
  // The result keeps the time of day of start and is at least one day later: 10.0 to 12.25 gives
  // 13.0, while an end equal to or before start gives start + 1.
  double RoundUpToWholeDays(double start, double end) override {
    return start + std::max(1.0, std::ceil(end - start));
  }
};

// A scenario document that answers a last on-hand update (the demo's horizon start unless set).
class TPromisingDocumentInner : public TImplements<TOVOSDocumentFormInnerObject, IOVQuorvinDocumentForm> {
  OV_CLASS(TPromisingDocumentInner, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override { return LastOnHandUpdate; }
  // Static because the object is made inside CreateInnerObjects, out of a test's reach; OpenOnHand
  // assigns it before creating the document.
  static inline double LastOnHandUpdate = 0;
};

class TPromisingDocument : public TDemoScenarioDocument {
  OV_CLASS(TPromisingDocument, TDemoScenarioDocument)
 public:
  using TDemoScenarioDocument::TDemoScenarioDocument;
  void CreateInnerObjects() override { new TPromisingDocumentInner(FormControler()); }
};

class OrderPromisingTest
    : public TPlugInViewFixture<TOVDemandManagementPlugIn, TPromisingServices, TPromisingBrowser> {
 protected:
  void SetUp() override {
    TDemandPlanServices::Session = ComPtr<IOVSession>(session.get());
    TPlugInViewFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before its results are used.
    if (HasFatalFailure()) return;
    // Read again after the base SetUp, so that the services hold whatever session the member
    // points to by then.
    TDemandPlanServices::Session = ComPtr<IOVSession>(session.get());
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    // Answers each dialog with OK and keeps its text, so no modal loop holds up a test. The lambda
    // captures the fixture and must not outlive it.
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
    for (const QString* verb : PromisingVerbs) Browser()->Available << *verb;
    Browser()->Available << HorizonOptionsPageVerb << HorizonServiceVerb;
  }
  // The on-hand document closes first, while plug-ins, session and dialog hook still exist. The
  // hook goes only after the base TearDown, so a dialog raised while closing is still answered.
  void TearDown() override {
    if (m_onHand) {
      if (ComPtr<IOVContainedForm> contained = m_onHand->ContainedInterface()) contained->Close();
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    TPlugInViewFixture::TearDown();
    m_dialogs.reset();
    m_core.Reset();
    TDemandPlanServices::Session.Reset();
  }
  static TPromisingBrowser* Browser() { return dynamic_cast<TPromisingBrowser*>(g_dataAppletBrowser.get()); }
  TOVOrderPromisingForm* Open() {
    auto* form = dynamic_cast<TOVOrderPromisingForm*>(Execute(OrderPromisingVerbGUID));
    if (form) form->Show();
    QCoreApplication::processEvents();
    return form;
  }
  template <class T>
  static T* PageForm(TOVOrderPromisingForm* form, int page) {
    // Looks at direct children only and gives null when the page has no applet yet or one of
    // another type.
    for (QObject* child : form->HostPanels[size_t(page)]->children())
      if (auto* made = dynamic_cast<T*>(child)) return made;
    return nullptr;
  }
  static QStringList VisibleTabs(TOVOrderPromisingForm* form) {
    QStringList tabs;
    for (TTabSheet* sheet : form->TabSheets)
      if (sheet->TabVisible()) tabs << sheet->Caption();
    return tabs;
  }
  // The handler is called by hand because a VCL page control raises its change event for the
  // user's action, not for an index set in code.
  static void Select(TOVOrderPromisingForm* form, int page) {
    form->OrderPromisingPageControl->SetActivePageIndex(page);
    form->OrderPromisingPageControlChange();
  }
  // The Detailed ATP page, opened and shown.
  TOVDetailedATPForm* DetailedATP(TOVOrderPromisingForm** host = nullptr) {
    // The host is passed back even when null, so a caller can tell a form that failed to open from
    // a page without its applet.
    TOVOrderPromisingForm* form = Open();
    if (host) *host = form;
    if (!form) return nullptr;
    Select(form, 1);
    QCoreApplication::processEvents();
    return PageForm<TOVDetailedATPForm>(form, 1);
  }
  // Runs the query over days from the demo's horizon start and waits for its end.
  static void Run(TOVDetailedATPForm* atp, int days, int32_t project = COVAPIInvalidRecordID) {
    // Uses the item already chosen on the page, so a test picks one first. With days = 7 the query
    // ends exactly seven days after the horizon start. A timeout ends only this function; the
    // caller carries on unless it checks for a fatal failure.
    const TDateTime start = ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart));
    atp->LoadDetailedATP(atp->ItemID, start, TDateTime(double(start) + days), project);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !atp->GetAreDBServicesRunning(); }, 20000));
    QCoreApplication::processEvents();
  }

  // Order Promising in a view of a document that knows its last on-hand update.
  TOVOrderPromisingForm* OpenOnHand() {
    // The document and its view are made once per test; later calls reuse them and only execute
    // the verb again.
    if (!m_onHand) {
      // Turns seconds into a day count plus ten hours: a start of 86400 would give 25569 + 1 +
      // 0.4167 = 25570.4167.
      TPromisingDocumentInner::LastOnHandUpdate =
          25569.0 + double(orvane::demo::kHorizonStart) / 86400 + 10.0 / 24;  // 10:00 on the first day
      const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
      // The creation arguments carry no session, so it is left in this static before Create runs.
      TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), scenario);
      m_onHand = TOVForm::Create<TPromisingDocument>(
          TOVDocumentFormArgs{QStringLiteral("OnHand"), false, Container(host), scenario});
      m_onHandView = TOVForm::Create<TDataAppletView>(
          TOVContainedFormArgs{QStringLiteral("OnHandView"), Container(m_onHand), {}, 0, {}});
      m_onHand->Show();
      m_onHandView->Show();
    }
    // The verb gets the on-hand view as its container, which places the form there and not in the
    // base fixture's view. A null identity means no form was made.
    const OleVariant identity = plugIn->FindVerbByGUID(OrderPromisingVerbGUID)->Execute(OleVariant(Container(m_onHandView)));
    auto* form = identity.IsNull() ? nullptr : dynamic_cast<TOVOrderPromisingForm*>(FormOf(identity));
    if (form) form->Show();
    QCoreApplication::processEvents();
    return form;
  }
  // The page's applet of Order Promising in the on-hand view, selected.
  template <class T>
  T* OnHandPage(int page, TOVOrderPromisingForm** host = nullptr) {
    // T must be the applet type of that page, otherwise the lookup yields null.
    TOVOrderPromisingForm* form = OpenOnHand();
    if (host) *host = form;
    if (!form) return nullptr;
    Select(form, page);
    QCoreApplication::processEvents();
    return PageForm<T>(form, page);
  }
  // Returns the outcome instead of asserting, so the test itself decides whether a timeout is
  // fatal. Pending events are processed in either case.
  static bool WaitForServices(TOVDataAppletForm* form) {
    const bool done = QTest::qWaitFor([&] { return !form->GetAreDBServicesRunning(); }, 20000);
    QCoreApplication::processEvents();
    return done;
  }

  QStringList Dialogs;

 private:
  // QPointer turns null once the form is destroyed, so TearDown can test it even if a test has
  // already closed the document.
  QPointer<TPromisingDocument> m_onHand;
  QPointer<TDataAppletView> m_onHandView;
  ComPtr<IOVPlugIn> m_core;
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};
