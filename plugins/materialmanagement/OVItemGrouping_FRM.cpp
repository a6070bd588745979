/*
 * Builds a tabbed container that hosts one applet on each of its two pages. The constructor
 * creates the tab sheets and host panels, and AfterConstruction then runs the two verbs, so the
 * panels exist before an applet needs one. GetContainedFormWinControlByGUID maps a verb to the
 * panel of its page. A page change goes out to the contained applets as an index, which they
 * compare with their own.
 */
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"

namespace item_grouping_form {

const TFormResourceRegistration itemGroupingResource(TOVItemGroupingForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.resize(900, 560);
  form.SetCaption(QStringLiteral("Item Grouping"));
});
const TOVDataAppletClassRegistration<TOVItemGroupingForm> itemGroupingOperations;

}  // namespace item_grouping_form

using namespace item_grouping_form;

TOVItemGroupingForm::TOVItemGroupingForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  HelpContext = 2005;
  ::SetHelpContext(this, HelpContext);
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("+ENTER--> TOVItemGroupingForm.Create"));
  ItemGroupingPageControl = MakeControl<TOVPageControl>(this, this, QStringLiteral("ItemGroupingPageControl"));
  ItemGroupingPageControl->SetAlign(alClient);
  ItemGroupingPageControl->SetHotTrack(true);
  // Makes one sheet with its host panel. The panel is handed back through the reference, because
  // it has to land in the member that GetContainedFormWinControlByGUID reads later.
  auto page = [this](const char* name, const char* caption, const char* panel, TOVAppletHostPanel*& host) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(ItemGroupingPageControl);
    sheet->SetCaption(QString::fromLatin1(caption));
    host = MakeControl<TOVAppletHostPanel>(this, sheet, QString::fromLatin1(panel));
    host->SetAlign(alClient);
    host->SetCaption(QString());
    host->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
    return sheet;
  };
  BuyerPlannerTabSheet = page("BuyerPlannerTabSheet", "Buyer/Planner", "BuyerPlannerHostPanel", BuyerPlannerHostPanel);
  PlanningWIGsTabSheet =
      page("PlanningWIGsTabSheet", "Planning Item Group", "PlanningWIGsHostPanel", PlanningWIGsHostPanel);
  // The handler is attached after the first page is chosen, so this call cannot reach it. The
  // first notification is sent at the end of AfterConstruction, when the applets have been
  // created.
  ItemGroupingPageControl->SetActivePage(BuyerPlannerTabSheet);
  ItemGroupingPageControl->OnChange = [this](TObject*) { ItemGroupingPageControlChange(); };
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  IniOut->Items().Add(QStringLiteral("ItemGroupingPageControl;ActivePage;BuyerPlannerTabSheet;;;0;0"));
}

void TOVItemGroupingForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) {
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    for (const QString& verb : {BuyerPlannerVerbGUID, PlanningItemGroupsVerbGUID}) {
      // A verb that is not available is skipped: its page stays, with an empty host panel, and the
      // other applet is still created.
      if (!browser->IsVerbAvailable(verb, GetDocumentForm().get())) continue;
      // The page's applet is kept by the framework as a contained form; no reference here.
      const OleVariant made = browser->ExecuteVerb(verb, container.get());
      if (ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown())
        (void)unknown.Query<IOVDetailData>();
    }
  }
  // Tells the new applets which page shows. Without this call they would hear nothing until the
  // user first switches pages.
  ItemGroupingPageControlChange();
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("-EXIT<--- TOVItemGroupingForm.Create"));
}

void TOVItemGroupingForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << BuyerPlannerVerbGUID << PlanningItemGroupsVerbGUID;
}

TWinControl* TOVItemGroupingForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // GUID text may differ in letter case, hence the comparison without case. A GUID of neither page
  // is left to the base class.
  if (guid.compare(BuyerPlannerVerbGUID, Qt::CaseInsensitive) == 0) return BuyerPlannerHostPanel;
  if (guid.compare(PlanningItemGroupsVerbGUID, Qt::CaseInsensitive) == 0) return PlanningWIGsHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

void TOVItemGroupingForm::ItemGroupingPageControlChange() {
  // The planning page gives 1 and any other page 0. The value 1 must stay equal to the PageIndex
  // in the planning applet's traits, or that applet would take itself for hidden.
  OleVariant index(int32_t(ItemGroupingPageControl->ActivePage() == PlanningWIGsTabSheet ? 1 : 0));
  NotifyContained(ItemGroupingPageChangedToken, index);
}
