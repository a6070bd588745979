/*
 * Extends the Verb Explorer with a page of required services. The constructor builds the page and
 * its list box inside the inherited page control; FillDetailPage lets the base class treat the
 * page first and then fills only its own.
 */
#include "plugins/osdebug/OVOSVerbExplorerForm_FRM.h"

#include "foundation/OVUtilFunctions_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/ComCtrls.h"

namespace {

const TFormResourceRegistration osVerbExplorerResource(TOVOSVerbExplorerForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(600, 440);
});

}  // namespace

TOVOSVerbExplorerForm::TOVOSVerbExplorerForm(const TOVContainedFormArgs& args) : TOVVerbExplorerForm(args) {
  ServicesTabSheet = new TTabSheet(this);
  ServicesTabSheet->SetName(QStringLiteral("ServicesTabSheet"));
  ServicesTabSheet->SetCaption(QStringLiteral("Services"));
  ServicesTabSheet->SetPageControl(VerbExtraDetailsPageControl);
  ServicesListBox = MakeControl<TOVImageListBox>(this, ServicesTabSheet, QStringLiteral("ServicesListBox"));
  ServicesListBox->SetAlign(alClient);
  VerbExtraDetailsPageControl->SetActivePage(ServicesTabSheet);
}

void TOVOSVerbExplorerForm::FillDetailPage(TTabSheet* page, IOVPlugInVerb* verb,
                                           const TOVContainedFormClass& formClass) {
  TOVVerbExplorerForm::FillDetailPage(page, verb, formClass);
  if (page != ServicesTabSheet) return;
  ServicesListBox->Items().Clear();
  TOVRequiredServicesList services;
  // The services are asked of the form class, not of an instance, so no applet is created. A class
  // that is no data applet, or has no RequiredServices function registered, leaves the list empty.
  if (formClass && IsChildOf(formClass.ClassType(), &TOVDataAppletForm::StaticClass()))
    if (const TOVDataAppletClassOperations operations = FindDataAppletClass(formClass.ClassType());
        operations.RequiredServices)
      operations.RequiredServices(services);
  QStringList names;
  for (int i = 0; i < services.Count(); ++i) {
    const TOVRequiredServiceInfos& service = services.GetServiceInfos(i);
    // The suffix is added before the sort, so it takes part in the ordering.
    names << (service.Optional ? service.ServiceName + QStringLiteral(" [optional]") : service.ServiceName);
  }
  // The page lists them in alphabetical order.
  names.sort(Qt::CaseInsensitive);
  for (const QString& name : names) ServicesListBox->Items().Add(name);
  ServicesListBox->SetReadOnly(names.isEmpty());
}
