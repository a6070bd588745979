// Favorites.
//
// - Favorites (`shell/OVBrowserFormFavorites.cpp`, `OVBookmarks_FRM`): fields joined by ";", with ";" and "\"
//   escaped by "\" (`JoinFavoriteFields`/`SplitFavoriteFields`; older entries read as before), stored as the main
//   window's "Bookmark_n" properties. Opening waits at most 10 s for the detail to let go of its virtual master.
//   The Supply Plan keeps the context it took from a virtual master when it lets go (its `MasterConnectionClosing`
//   returns to the free state only for other masters), so a favorite of one item's plan reopens for that item.

// The main window's favorites: an applet with its outside master's context,
// its own context and its state, reopened through virtual masters.

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVConnectionPoints_O.h"
#include "framework/OVFramework_TLB.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "shell/OVBookmarks_FRM.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"

namespace {

constexpr int32_t SFavoriteName = 11057;
constexpr int32_t SReplaceFavorite = 11059;
constexpr int32_t SNoAppletSelected = 11060;
constexpr int32_t SAddToFavorites = 11066;
const QString kRemoteStart = QStringLiteral("Remote Context Start");
const QString kRemoteEnd = QStringLiteral("Remote Context End");
const QString kLocalStart = QStringLiteral("Local Context Start");
const QString kLocalEnd = QStringLiteral("Local Context End");
const QString kStateStart = QStringLiteral("State Start");
const QString kStateEnd = QStringLiteral("State End");
// How long opening waits for the detail to let go of its virtual master.
constexpr int kMasterReleaseTimeOutMs = 10000;

void AppendContext(QStringList& fields, IOVMasterData* master) {
  int32_t count = 0;
  OleCheck(master->Get_Count(count));
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    int32_t op = 0;
    OleVariant value;
    OleCheck(master->Get_Key(i, key));
    OleCheck(master->Get_Operator(i, op));
    OleCheck(master->Get_Value(i, value));
    fields << key << QString::number(op) << VariantToRegistryString(value);
  }
}

// Adds the entries from fields[at] up to end to the virtual master; at ends past end.
void ReplayContext(IOVDocumentForm* document, const QString& master, const QStringList& fields, int& at,
                   const QString& end) {
  while (at < fields.size() && fields[at] != end) {
    if (at + 2 >= fields.size()) throw Exception(QStringLiteral("Incomplete favorite context."));
    bool ok = false;
    const int32_t op = fields[at + 1].toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(fields[at + 1]));
    document->AddToVirtualMaster(master, fields[at], op, RegistryStringToVariant(fields[at + 2]));
    at += 3;
  }
  ++at;
}

// Queues the master's deletion and waits, handling messages, until it is
// gone or the time is up (a detail that never lets go must not hang us).
void DeleteMasterAndWait(IOVDocumentForm* document, const QString& master) {
  document->DeleteVirtualMasterLater(master);
  const QDeadlineTimer deadline(kMasterReleaseTimeOutMs);
  while (document->VirtualMasterExists(master) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

bool SameObject(IUnknown* a, IUnknown* b) {
  return a && b && QueryTo<IUnknown>(a).get() == QueryTo<IUnknown>(b).get();
}

}  // namespace

void TOVBrowserForm::AddToFavorites() {
  ComPtr<IOVContainedForm> focus = QueryTo<IOVContainedForm>(m_browserFocusForm.get());
  int32_t type = 0;
  if (!focus || focus->Get_FormType(type) != S_OK || type != FormTypeApplet) {
    LocMessageDlg(ShellMsg(SNoAppletSelected), mtInformation, {mbOK}, 0);
    return;
  }
  ComPtr<IOVCompoundForm> compound = QueryTo<IOVCompoundForm>(focus.get());
  ComPtr<IOVCompoundForm> top = compound ? compound->Get_TopMostCompoundForm() : nullptr;
  ComPtr<IOVContainedForm> applet = top ? ComPtr<IOVContainedForm>(QueryTo<IOVContainedForm>(top.get())) : focus;
  QString name;
  OleCheck(applet->Get_Caption(name));
  if (!InputQuery(ShellMsg(SAddToFavorites), ShellMsg(SFavoriteName), name) || name.isEmpty()) return;
  for (int i = 0; i < Favorites.size(); ++i) {
    if (SplitFavoriteFields(Favorites[i]).first().compare(name, Qt::CaseInsensitive) != 0) continue;
    if (LocMessageDlg(ShellMsg(SReplaceFavorite), mtInformation, {mbYes, mbNo}, 0) != mrYes) return;
    Favorites.removeAt(i);
    break;
  }

  QString verbGUID;
  OleCheck(applet->Get_VerbGUID(verbGUID));
  QStringList fields{name, verbGUID};
  // What can be collected is kept: a failure ends the collection there.
  try {
    ComPtr<IOVMasterDetailAppletForm> masterDetail = QueryTo<IOVMasterDetailAppletForm>(applet.get());
    if (!masterDetail) throw Exception(QStringLiteral("Not a master-detail applet."));
    ComPtr<IUnknown> outside;
    TOVConnectionIterator masters(applet.get(), uuidof<IOVMasterData>());
    while (ComPtr<IUnknown> master = masters.Next()) outside = master;
    if (outside) {
      ComPtr<IOVCompoundForm> masterForm = QueryTo<IOVCompoundForm>(outside.get());
      if (!masterForm) throw Exception(QStringLiteral("The master is not an applet."));
      ComPtr<IOVCompoundForm> masterTop = masterForm->Get_TopMostCompoundForm();
      if (!masterTop) throw Exception(QStringLiteral("The master is not an applet."));
      if (!SameObject(masterTop.get(), applet.get())) {
        fields << kRemoteStart;
        AppendContext(fields, QueryTo<IOVMasterData>(outside.get()).get());
        fields << kRemoteEnd;
      }
    }
    ComPtr<IOVMasterData> own = QueryTo<IOVMasterData>(applet.get());
    int32_t count = 0;
    if (own && own->Get_Count(count) == S_OK && count > 0) {
      fields << kLocalStart;
      AppendContext(fields, own.get());
      fields << kLocalEnd;
    }
    QString state;
    OleCheck(masterDetail->GetBookmarkState(state));
    fields << kStateStart << state << kStateEnd;
  } catch (const std::exception&) {
  }
  Favorites << JoinFavoriteFields(fields);
}

void TOVBrowserForm::OpenFavorite(const QString& name) {
  ComPtr<IOVDocumentForm> document = ChooseDocument();
  if (!document) {
    LocMessageDlg(ShellMsg(SDocumentFirst), mtInformation, {mbOK}, 0);
    return;
  }
  QStringList fields;
  for (const QString& entry : Favorites) {
    const QStringList entryFields = SplitFavoriteFields(entry);
    if (entryFields.first().compare(name, Qt::CaseInsensitive) == 0) {
      fields = entryFields;
      break;
    }
  }
  if (fields.size() < 2) return;
  const QString verbGUID = fields[1];
  int at = 2;
  ComPtr<IUnknown> applet;
  if (at < fields.size() && fields[at] == kRemoteStart) {
    const QString master = document->CreateVirtualMaster();
    ++at;
    try {
      ReplayContext(document.get(), master, fields, at, kRemoteEnd);
    } catch (...) {
      DeleteMasterAndWait(document.get(), master);
      throw;
    }
    applet = document->OpenVirtualMasterDetail(master, verbGUID);
    DeleteMasterAndWait(document.get(), master);
  } else {
    const OleVariant made = ExecutePlugInVerbIntoDocument(verbGUID, document.get());
    if (!VarIsClear(made)) applet = made.ToUnknown();
  }
  if (at >= fields.size() || fields[at] != kLocalStart) return;
  const QString local = document->CreateVirtualMaster();
  ++at;
  ReplayContext(document.get(), local, fields, at, kLocalEnd);
  const QString state = at + 1 < fields.size() && fields[at] == kStateStart ? fields[at + 1] : QString();
  try {
    if (ComPtr<IOVMasterDetailAppletForm> target = QueryTo<IOVMasterDetailAppletForm>(applet.get()))
      target->ResyncContext(document->GetVirtualMaster(local).get(), state);
  } catch (const std::exception&) {
  }
  document->DeleteVirtualMasterLater(local);
}

void TOVBrowserForm::BuildFavoritesMenu() {
  const int separator = MFavorites->IndexOf(MFavoritesSeparator);
  while (MFavorites->Count() > separator + 1) delete MFavorites->Items(separator + 1);
  for (int i = 0; i < Favorites.size(); ++i) {
    const QStringList fields = SplitFavoriteFields(Favorites[i]);
    auto* item = new TMenuItem(this);
    item->SetCaption(fields.first());
    if (const QImage* image = fields.size() > 1 ? VerbBitmap(fields[1]) : nullptr) item->SetBitmap(*image);
    item->SetTag(i);
    const QString name = fields.first();
    item->OnClick = [this, name](TObject*) { OpenFavorite(name); };
    MFavorites->Add(item);
  }
  MFavoritesSeparator->SetVisible(!Favorites.isEmpty());
}

void TOVBrowserForm::MFavoritesOrganizeFavoritesClick() {
  auto* dialog = TOVForm::Create<TOVBookmarksForm>(TOVContainedFormArgs{
      QStringLiteral("Organize Bookmarks"), QueryTo<IOVContainerForm>(GetFormControlerInterface()), {}, 0, {}});
  dialog->Favorites = &Favorites;
  ShowModalAndFree(dialog);
}
