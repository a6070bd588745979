// The Order Promising applet.
//
// - `TOVOrderPromisingForm` (`OVOrderPromising_FRM`): a data applet, a `TOVPageControl` of four tab sheets with
//   their `TOVAppletHostPanel`s. A tab shows when the page's answer classes are in the schema and the browser
//   allows the page's verb; a page's applet is made through `IOVBrowserForm::ExecuteVerb` the first time its page
//   is selected, and the host makes itself its master (`SetMaster`, notify at once). A page whose verb or
//   `SetMaster` fails is not kept, so its next selection sets it up again. The selected page is kept per user
//   ("OrderPromisingSelectedPage"; past the last page: the last; a hidden page: the first shown one).

#include "plugins/demandmanagement/OVOrderPromising_FRM.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_TLB_Session.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"

namespace {

const TFormResourceRegistration orderPromisingResource(TOVOrderPromisingForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVOrderPromisingForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 820, 560);
  form.SetCaption(QStringLiteral("Order Promising"));
});
const TOVDataAppletClassRegistration<TOVOrderPromisingForm> orderPromisingOperations;

const QString SelectedPageProperty = QStringLiteral("OrderPromisingSelectedPage");

// Verb is a reference, so the table holds no copy of the GUID strings. Binding it doesn't read the
// string, so the table doesn't depend on the GUID constants being initialized first, but they must
// outlive it.
struct TOVPromisingPage {
  const char* Sheet;
  const char* Caption;
  const char* HostPanel;
  const QString& Verb;
  std::initializer_list<const char*> Classes;
};

// The position in this table is the page's identity everywhere else: TabSheets, HostPanels and
// Pages share the index, the named sheet pointers are taken by position, and the saved page number
// is this index. Reordering the entries would make a user's saved number open another page.
const TOVPromisingPage PromisingPages[OrderPromisingPageCount] = {
    {"ATPQueryTabSheet", "ATP Query", "ATPQueryHostPanel", ATPQueryVerbGUID,
     {"BOPAEATPConfirmation", "BOPAEATPSelected", "BOPAEATPData"}},
    {"DetailedATPTabSheet", "Detailed ATP", "DetailedATPHostPanel", DetailedATPVerbGUID,
     {"BOPAEDetailedATP", "BOPAEWarehouseItemATP", "BOPAEATPData"}},
    {"FixedQuantityCTPTabSheet", "Fixed Quantity CTP", "CTPConfirmationHostPanel", FixedQuantityCTPVerbGUID,
     {"BOIBCTP", "BOIBCTPSelected"}},
    {"FixedDateCTPTabSheet", "Fixed Date CTP", "CTPCanDoHostPanel", FixedDateCTPVerbGUID,
     {"BOIBCTP", "BOIBCTPSelected"}},
};

}  // namespace

TOVOrderPromisingForm::TOVOrderPromisingForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  HelpContext = 1010;
  ::SetHelpContext(this, HelpContext);
  OrderPromisingPageControl = MakeControl<TOVPageControl>(this, this, QStringLiteral("OrderPromisingPageControl"));
  OrderPromisingPageControl->SetAlign(alClient);
  OrderPromisingPageControl->SetHotTrack(true);
  for (int i = 0; i < OrderPromisingPageCount; ++i) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(PromisingPages[i].Sheet));
    sheet->SetPageControl(OrderPromisingPageControl);
    sheet->SetCaption(QString::fromLatin1(PromisingPages[i].Caption));
    // Hidden until DecideTabs has checked the page's classes and verb in AfterConstruction.
    sheet->SetTabVisible(false);
    TabSheets[size_t(i)] = sheet;
    auto* host = new TOVAppletHostPanel(this, sheet);
    host->SetName(QString::fromLatin1(PromisingPages[i].HostPanel));
    host->SetAlign(alClient);
    host->SetCaption(QString());
    HostPanels[size_t(i)] = host;
  }
  // These are second names for the array entries, so indexes 0 to 3 must follow the order of
  // PromisingPages.
  ATPQueryTabSheet = TabSheets[0];
  DetailedATPTabSheet = TabSheets[1];
  FixedQuantityCTPTabSheet = TabSheets[2];
  FixedDateCTPTabSheet = TabSheets[3];
  // Set before OnChange is attached, so choosing the first page here cannot run CreateActivePage
  // during construction.
  OrderPromisingPageControl->SetActivePageIndex(0);
  OrderPromisingPageControl->OnChange = [this](TObject*) { OrderPromisingPageControlChange(); };
  OrderPromisingIniOut = new TIniOut(this);
  OrderPromisingIniOut->SetName(QStringLiteral("OrderPromisingIniOut"));
  OrderPromisingIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
}

void TOVOrderPromisingForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  Pages = {};
  DecideTabs();
}

// A page needs all of its classes, not just one. Without a session or a browser each tab stays
// hidden, and after the first failed test the remaining class lookups are skipped for that page.
void TOVOrderPromisingForm::DecideTabs() {
  ComPtr<IOVSession> session = GetSession();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  for (int i = 0; i < OrderPromisingPageCount; ++i) {
    bool shown = bool(session) && bool(browser);
    for (const char* name : PromisingPages[i].Classes)
      if (shown && session->GetClassID(QString::fromLatin1(name)) == COVAPIInvalidClassID) shown = false;
    // shown can still be true here only if browser is non-null, which makes the call through it
    // valid.
    if (shown) shown = browser->IsVerbAvailable(PromisingPages[i].Verb, GetDocumentForm().get());
    TabSheets[size_t(i)]->SetTabVisible(shown);
  }
}

// Finds the place for an applet by its verb: the panel with the same index as the matching table
// entry. Any other guid goes to the base class.
TWinControl* TOVOrderPromisingForm::GetContainedFormWinControlByGUID(const QString& guid) {
  for (int i = 0; i < OrderPromisingPageCount; ++i)
    if (guid == PromisingPages[i].Verb) return HostPanels[size_t(i)];
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

int TOVOrderPromisingForm::ActivePageIndex() const { return OrderPromisingPageControl->ActivePageIndex(); }

// The entry in Pages is written last, after SetMaster has succeeded. Every earlier exit by
// exception therefore leaves it null, and a null entry is what makes the next selection try again.
void TOVOrderPromisingForm::CreateActivePage() {
  const int index = ActivePageIndex();
  // Covers a page control without an active page (a negative index) as well as a hidden tab, whose
  // verb must not be run.
  if (index < 0 || index >= OrderPromisingPageCount || !TabSheets[size_t(index)]->TabVisible()) return;
  if (Pages[size_t(index)]) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (!browser || !container) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  const OleVariant made = browser->ExecuteVerb(PromisingPages[index].Verb, container.get());
  ComPtr<IUnknown> unknown = made.ToUnknown();
  ComPtr<IOVDetailData> detail = unknown ? unknown.Query<IOVDetailData>() : nullptr;
  if (!detail) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  const HRESULT result = detail->SetMaster(OleVariant(GetMasterInterface()), true);
  // The result is held instead of being checked at once so that the new applet can be closed
  // first. OleCheck then raises, and the assignment to Pages is not reached.
  if (!Succeeded(result)) {
    // Not kept: the next selection sets the page up again.
    if (ComPtr<IOVContainedForm> page = unknown.Query<IOVContainedForm>()) page->Close();
    OleCheck(result);
  }
  Pages[size_t(index)] = detail;
}

// LoadClassContext calls this too, so a page that can't be set up is reported there as well and
// doesn't stop the loading of the context.
void TOVOrderPromisingForm::OrderPromisingPageControlChange() {
  try {
    CreateActivePage();
  } catch (...) {
    Application().HandleException(this);
  }
}

void TOVOrderPromisingForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  int page = ReadPersistentPropertyWithDefault(SelectedPageProperty, OleVariant(0)).ToInteger();
  // Brings any stored number into 0 to 3: a stored 7 becomes 3, and a stored -2 becomes 0.
  if (page >= OrderPromisingPageCount) page = OrderPromisingPageCount - 1;
  if (page < 0) page = 0;
  // A hidden page is not selected: the first shown one is.
  if (!TabSheets[size_t(page)]->TabVisible())
    for (int i = 0; i < OrderPromisingPageCount; ++i)
      if (TabSheets[size_t(i)]->TabVisible()) {
        // The search starts at the first tab, not at the saved one. With page 3 saved but hidden
        // and tabs 1 and 2 shown, page 1 is chosen.
        page = i;
        break;
      }
  // Fails only when no tab at all is shown. Then nothing is selected and no applet is made.
  if (TabSheets[size_t(page)]->TabVisible()) {
    OrderPromisingPageControl->SetActivePageIndex(page);
    // Called directly so that the page is set up even if its index was active already. Repeating
    // the call costs nothing, because CreateActivePage returns early for a page already in Pages.
    OrderPromisingPageControlChange();
  }
}

void TOVOrderPromisingForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  const int page = ActivePageIndex();
  // Without an active page nothing is written, and the number saved earlier stays.
  if (page >= 0 && page < OrderPromisingPageCount)
    WritePersistentProperty(SelectedPageProperty, OleVariant(int32_t(page)));
}

void TOVOrderPromisingForm::BuildClassesUsedList(TOVSortedIntegerList& list) {
  TOVDataAppletForm::BuildClassesUsedList(list);
  ComPtr<IOVSession> session = GetSession();
  // Without a session the id is taken as invalid, so the list gets only what the base class added.
  const int32_t atp = session ? session->GetClassID(QStringLiteral("BOAtp")) : COVAPIInvalidClassID;
  if (atp != COVAPIInvalidClassID) list.Add(atp);
}
