/*
 * Shows which classes the master works with. Each stable notification rebuilds the list: the class
 * ids come from the master's data source interface, are turned into names and sorted. When the
 * master's connection closes, the form closes itself.
 */
#include "plugins/osdebug/OVSubscriptionViewerForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVImageListBox_CMP.h"
#include "foundation/OVIntegerList_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "osframework/OVOSFramework_TLB.h"

namespace {

const TFormResourceRegistration subscriptionViewerResource(TOVSubscriptionViewerForm::StaticClass(),
                                                           [](TComponent& form) {
                                                             static_cast<TForm&>(form).resize(260, 300);
                                                           });

}  // namespace

TOVSubscriptionViewerForm::TOVSubscriptionViewerForm(const TOVContainedFormArgs& args)
    : TOVMasterDetailAppletForm(args) {
  ClassesListBox = MakeControl<TOVImageListBox>(this, this, QStringLiteral("ClassesListBox"));
  ClassesListBox->SetAlign(alClient);
}

void TOVSubscriptionViewerForm::RequiredKeys(TOVRequiredKeysList& list) { list.Add(QString(), 0); }

void TOVSubscriptionViewerForm::Notified(IOVMasterData* master, bool stability) {
  TOVMasterDetailAppletForm::Notified(master, stability);
  // While the master is still changing, the list keeps its previous content.
  if (!stability) return;
  StartBusy();
  // The guard ends the busy state on the early return below as well.
  auto endBusy = qScopeGuard([this] { EndBusy(); });
  // Clearing comes before the query, so a master without classes does not show those of the one
  // before.
  ClassesListBox->Items().Clear();
  // A master that is no data applet has no classes to show.
  try {
    ComPtr<IOVDataSource> source = QueryTo<IOVDataSource>(QueryTo<IOVContainedForm>(master).get());
    if (!source) return;
    OleVariant used;
    OleCheck(source->Get_ClassesUsed(used));
    TOVSortedIntegerList classes;
    classes.SetAsVariantArray(used);
    // The list shows the names in alphabetical order.
    QStringList names;
    for (int32_t i = 0; i < classes.Count(); ++i) names << GetClassName(classes.Items(i));
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names) ClassesListBox->Items().Add(name);
  } catch (const std::exception&) {
  }
}

void TOVSubscriptionViewerForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVMasterDetailAppletForm::MasterConnectionClosing(master);
  // A form that is already closing must not start to close a second time.
  if (!GetIsClosing()) AutoClose();
}
