/*
 * Finds navigations that the master's context misses for lack of ancestor class keys.
 * ShowNavigations lists what the plain context offers, lets AddAncestorKeys extend the context,
 * lists again and drops what was offered before. The captions of the verbs that remain go to the
 * trace service under the name MasterFormName returns.
 */
#include "plugins/osdebug/OVOSNavigationViewerForm_FRM.h"

#include <QtCore/QSet>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_TLB_Session.h"
#include "osframework/OVOSFramework_TLB.h"

namespace {

const TFormResourceRegistration osNavigationViewerResource(TOVOSNavigationViewerForm::StaticClass(),
                                                           [](TComponent& form) {
                                                             static_cast<TForm&>(form).resize(520, 260);
                                                           });

const QString ClassKeySuffix = QStringLiteral(".id");
const QString UnknownFormName = QStringLiteral("(unknown form)");

}  // namespace

void TOVOSNavigationViewerForm::ShowNavigations(IOVMasterData* master) {
  CopyContext(master);
  // The navigations the master's own context offers.
  QSet<QPair<QString, QString>> offered;
  // This has to run before AddAncestorKeys: it gives the baseline, and with the extended keys
  // already in place nothing would stand out as missing.
  FillAutoNavPopupMenu(nullptr, nullptr, false, nullptr, nullptr);
  for (int i = 0; i < GetAutoNavDetailsCount(); ++i)
    offered.insert({GetAutoNavDetail(i).VerbGUID, GetAutoNavDetail(i).Caption});
  AddAncestorKeys(master);
  DeferToMaster(master);
  QStringList missing;  // verb captions, each once
  // An entry counts as already offered only if both verb and caption match. An entry without a
  // verb passes the filter too, but adds no caption to the trace.
  FillNavigations([&](const TOVDetailNavigationInfos& entry, IOVPlugInVerb* verb) {
    if (offered.contains({entry.VerbGUID, entry.Caption})) return false;
    if (verb && !missing.contains(verb->Get_Caption(), Qt::CaseInsensitive)) missing << verb->Get_Caption();
    return true;
  });
  NotifyAllDetails();
  if (missing.isEmpty()) return;
  missing.sort(Qt::CaseInsensitive);
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(3, MasterFormName(master) +
                        QStringLiteral(": the following navigations are inaccessible, because ancestor ") +
                        QStringLiteral(" classes are not included in local context") + QLatin1Char('\n') +
                        missing.join(QLatin1Char('\n')));
}

void TOVOSNavigationViewerForm::AddAncestorKeys(IOVMasterData* master) {
  ComPtr<IOVOSDocumentForm> document = QueryTo<IOVOSDocumentForm>(GetDocumentForm().get());
  ComPtr<IOVSession> session = document ? document->Get_Session() : nullptr;
  // Without a session there is no class hierarchy to walk, and the context stays as copied.
  if (!session) return;
  ComPtr<IOVMasterData> own = GetMasterInterface();
  int32_t count = 0;
  OleCheck(master->Get_Count(count));
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    OleCheck(master->Get_Key(i, key));
    // The split is at the first dot: "Order.id" gives the class "Order", while "Order.item.id"
    // leaves ".item.id" and is skipped.
    const int dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0 || key.mid(dot).compare(ClassKeySuffix, Qt::CaseInsensitive) != 0) continue;
    const int32_t classID = session->GetClassID(key.left(dot));
    if (classID == COVAPIInvalidClassID) continue;
    int32_t op = 0;
    OleVariant value;
    OleCheck(master->Get_Operator(i, op));
    OleCheck(master->Get_Value(i, value));
    // The walk starts at the parent, as the class's own key was copied with the context. If A
    // derives from B and B from C, "A.id" adds "B.id" and "C.id".
    for (int32_t ancestor = session->GetParentClassID(classID); ancestor != COVAPIInvalidClassID;
         ancestor = session->GetParentClassID(ancestor))
      OleCheck(own->Add(session->GetClassName(ancestor) + ClassKeySuffix, op, value));
  }
}

QString TOVOSNavigationViewerForm::MasterFormName(IOVMasterData* master) {
  QString verbGUID;
  if (ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(master))
    OleCheck(contained->Get_VerbGUID(verbGUID));
  if (verbGUID.isEmpty()) return UnknownFormName;
  ComPtr<IOVPlugInVerb> verb = FindVerb(verbGUID);
  return verb ? verb->Get_Caption() : UnknownFormName;
}
