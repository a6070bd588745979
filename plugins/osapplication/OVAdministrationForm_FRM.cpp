/*
 * Builds the tabs of the administration dialog from a stored list of verb GUIDs and settles the
 * edits that the pages make in it. The committer holds the button and transaction logic apart from
 * the form, and the inner object hands its transactions to the pages. The form's constructor wires
 * the handlers, AfterConstruction makes the tabs, and registration with the container attaches the
 * change-log transaction to the session. Showing a tab for the first time runs its verb; leaving
 * one tells its page. Edits come back as data-change events that enable Apply, and OK, Apply or
 * Cancel ends in a commit or a rollback.
 */
#include "plugins/osapplication/OVAdministrationForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVIntegerList_UNT.h"
#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/Help.h"

namespace {

const TFormResourceRegistration administrationResource(TOVAdministrationForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVAdministrationForm&>(instance);
  form.SetCaption(QStringLiteral("System Administration"));
  form.resize(800, 600);
});

// Back and Next are left out here but still get captions in the committer's constructor, so that
// the Errors... caption lands on the place it borrows.
constexpr TOVModalButtons DialogButtons = {ovmbOk, ovmbCancel, ovmbApply, AdministrationErrorsButton};
constexpr int32_t ErrorsCaption = 10101;
constexpr int32_t LoadingApplet = 15673;
// A GUID in text form: 36 digits and hyphens plus the two braces.
constexpr int GuidLength = 38;

QString ResMessage(TOVContainerForm& form, int32_t id, const QString& fallback) {
  const ComPtr<IOVIntlService> intl = form.GetIntlService();
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? fallback : text;
}

}  // namespace

// Cuts the list in fixed steps of 38 characters with no search for the next brace, so entries must
// follow each other without separators. A list of 76 characters gives two pieces; one of 80 gives
// a third of 4 characters, which fails the length test and adds a message. Only length and braces
// are tested, not the digits between them. An empty list gives no pages.
QStringList ParseAdministrationPages(const QString& list, const QString& className, QStringList* messages) {
  QStringList guids;
  for (QString rest = list; !rest.isEmpty(); rest = rest.mid(GuidLength)) {
    const QString piece = rest.left(GuidLength);
    if (piece.size() != GuidLength || !piece.startsWith(u'{') || !piece.endsWith(u'}')) {
      // The messages list is optional: with null, bad pieces are skipped silently.
      if (messages)
        *messages << QStringLiteral("Internal error! Invalid guid in ") + className + QStringLiteral(".Create.");
      continue;
    }
    guids << piece;
  }
  return guids;
}

// ---------------------------------------------------------------------------
// TOVAdministrationCommitter

TOVAdministrationCommitter::TOVAdministrationCommitter(TOVModalForm& dialog) : m_dialog(dialog) {
  // The dialog is both owner and parent of the bar, and owner of the transactions below, so the
  // committer's pointers to them are never deleted here.
  ButtonBar = new TOVModalButtonBar(&dialog, &dialog);
  ButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  ButtonBar->SetButtons(DialogButtons);
  TStringList names;
  for (const char* caption : {"OK", "Cancel", "Apply", "Back", "Next", "Errors..."}) names.Add(QLatin1String(caption));
  ButtonBar->SetButtonNames(names);
  ButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) { ButtonClick(button); };

  ChangeLogTransaction = MakeComponent<TOVTransaction>(dialog, QStringLiteral("ChangeLogTransaction"));
  BRTriggerTransaction = MakeComponent<TOVTransaction>(dialog, QStringLiteral("BRTriggerTransaction"));
  BRTriggerTransaction->SetParentTransaction_(ChangeLogTransaction);
  const auto dataChange = [this](TOVReadWriteTransaction*) {
    // Changes raised by the commit itself, or by the refresh after it, must not count as new
    // edits, or Apply would light up again.
    if (!Committing) SetButtonEnabled(ovmbApply, true);
  };
  ChangeLogTransaction->OnDataChange = dataChange;
  BRTriggerTransaction->OnDataChange = dataChange;
  ChangeLogTransaction->OnErrorCountChange = [this](TOVReadWriteTransaction* transaction) {
    const int32_t count = transaction->GetErrorCount();
    // Read before SetButtonEnabled, which overwrites m_errorsEnabled. The list thus opens on the
    // step from no errors to some: counts of 0, 2, 3 open it once, at 2, and it can open again
    // only after the count has been back at 0.
    const bool wasEnabled = m_errorsEnabled;
    SetButtonEnabled(AdministrationErrorsButton, count > 0);
    if (count > 0 && !wasEnabled && !transaction->GetReadWriteTransaction()->Get_OnlyWarnings()) ShowErrors();
  };
  SetButtonEnabled(ovmbApply, false);
  SetButtonEnabled(AdministrationErrorsButton, false);
}

// The committer is a member of the form, so it is destroyed before the form's base classes and
// both pointers are still good here.
TOVAdministrationCommitter::~TOVAdministrationCommitter() {
  // The transactions go later, with the dialog's components, and clear their errors
  // as they go: by then there is no dialog to tell.
  for (TOVTransaction* transaction : {ChangeLogTransaction, BRTriggerTransaction}) {
    transaction->OnDataChange = nullptr;
    // This handler and the next two are set by the form, and they capture it; the others are the
    // committer's own.
    transaction->OnBeforeCommit = nullptr;
    transaction->OnAfterRefresh = nullptr;
    transaction->OnReadOnlyChanged = nullptr;
    transaction->OnErrorCountChange = nullptr;
  }
}

// The session must not be null: it is used without a check, and the form tests it before calling.
void TOVAdministrationCommitter::Attach(IOVSession* session, int32_t accessRight) {
  ChangeLogTransaction->SetParentTransaction(session->Get_RootTransaction().get());
  if (accessRight == AccessRightReadOnly)
    ChangeLogTransaction->SetReadOnly(true);
  else
    ChangeLogTransaction->Connect();
}

void TOVAdministrationCommitter::SetButtonEnabled(TOVModalButton button, bool enabled) {
  // The bar takes the enabled buttons as a whole set, so the current set is read, changed by one
  // button and written back; the others keep their state.
  TOVModalButtons buttons = ButtonBar->EnabledButtons();
  if (enabled)
    buttons = buttons + TOVModalButtons{button};
  else
    buttons = buttons - TOVModalButtons{button};
  ButtonBar->SetEnabledButtons(buttons);
  // Kept for the error-count handler, which compares the new state with the last one.
  if (button == AdministrationErrorsButton) m_errorsEnabled = enabled;
}

// Returns false when the change-log transaction refuses the commit. Apply then keeps its state and
// the caller leaves the dialog open.
bool TOVAdministrationCommitter::Commit(bool apply) {
  Committing = true;
  m_dialog.StartBusy();
  // Resets the flag and the busy state on each way out, a refused commit and an exception
  // included.
  auto ended = qScopeGuard([this] {
    Committing = false;
    m_dialog.EndBusy();
  });
  if (!ChangeLogTransaction->Commit(false)) return false;
  // After Apply the dialog stays open, so the pages need the refreshed state; after OK it closes
  // and the refresh is left out. Committing is still true during the refresh.
  if (apply) {
    ChangeLogTransaction->Refresh();
    SetButtonEnabled(ovmbApply, false);
  }
  return true;
}

void TOVAdministrationCommitter::ButtonClick(TOVModalButton button) {
  switch (button) {
    case ovmbOk:
      // The modal result is set only after a successful commit, so a refused one keeps the dialog
      // open.
      if (Commit(false)) m_dialog.SetModalResult(mrOk);
      break;
    case ovmbApply:
      Commit(true);
      break;
    case ovmbCancel: {
      // Set before anything else, since SaveClassContext and HasPersistentProperties read it to
      // keep a cancelled dialog from storing its state.
      Cancelled = true;
      OleVariant none;
      // The pages hear of the cancel before the rollback, while their edits still stand in the
      // transaction.
      m_dialog.NotifyContained(COVAdministrationCancelNotification, none);
      {
        m_dialog.StartBusy();
        auto ended = qScopeGuard([this] { m_dialog.EndBusy(); });
        ChangeLogTransaction->Rollback(false);
      }
      m_dialog.SetModalResult(mrCancel);
      break;
    }
    case AdministrationErrorsButton:
      ShowErrors();
      break;
    default:
      break;
  }
}

void TOVAdministrationCommitter::ShowErrors() {
  ViewTransactionErrors(ResMessage(m_dialog, ErrorsCaption, QStringLiteral("Errors")),
                        QueryTo<IOVContainerForm>(m_dialog.FormControler()->GetUnknown()).get(),
                        VarArrayOf({OleVariant(ChangeLogTransaction->GetTransaction())}));
}

// ---------------------------------------------------------------------------
// TOVAdministrationForm

TOVAdministrationForm::TOVAdministrationForm(const TOVContainedFormArgs& args)
    : TOVModalForm(args), m_committer(*this) {
  // The committer is built in the initializer list, so the bar and the transactions exist by now
  // and the form's own pointers can be set to the same objects.
  HelpContext = 100;
  ::SetHelpContext(this, HelpContext);
  OVModalButtonBar = m_committer.ButtonBar;
  ChangeLogTransaction = m_committer.ChangeLogTransaction;
  BRTriggerTransaction = m_committer.BRTriggerTransaction;
  PageControl = new TOVPageControl(this, this);
  PageControl->SetName(QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);
  PageControl->SetHotTrack(true);
  PageControl->OnChange = [this](TObject* sender) { PageControlChange(sender); };

  // Gives the pages a last chance to post what they hold. The handler returns true whatever they
  // do, so the broadcast cannot stop the commit.
  BRTriggerTransaction->OnBeforeCommit = [this](TOVReadWriteTransaction*) {
    Broadcast(COVAdministrationBeforeCommitChannel, OleVariant());
    return true;
  };
  BRTriggerTransaction->OnAfterRefresh = [this](TOVBaseTransaction*) {
    Broadcast(COVAdministrationRefreshedChannel, OleVariant(QString()));
  };
  BRTriggerTransaction->OnReadOnlyChanged = [this](TOVReadWriteTransaction*, bool) {
    Broadcast(COVAdministrationReadOnlyChannel, OleVariant(QString()));
  };
}

void TOVAdministrationForm::AfterConstruction() {
  TOVModalForm::AfterConstruction();
  // The tabs must exist before LoadClassContext picks one of them by index.
  ReadPages();
}

void TOVAdministrationForm::ReadPages() {
  const ComPtr<IOVSysInfosService> sysInfos = GetSysInfosService();
  const OleVariant stored = sysInfos ? sysInfos->GetAppRegistryValue(COVAdministrationPagesKey) : OleVariant();
  QStringList messages;
  const QStringList guids = ParseAdministrationPages(
      stored.IsEmpty() || stored.IsNull() ? QString() : stored.ToString(), ClassName(), &messages);
  // Shown before the browser is looked up, so a bad list is reported even when no tab can be made.
  for (const QString& message : messages) LocMessageDlg(message, mtInformation, {mbOK}, 0);
  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  for (const QString& guid : guids) {
    // A verb that is not available gets no tab, so tab indexes count only the tabs made: with A, B
    // and C listed and B unavailable, C has index 1.
    if (!browser->IsVerbAvailable(guid, nullptr)) continue;
    const ComPtr<IOVPlugIn> plugIn = browser->FindPlugInByVerbGUID(guid);
    const ComPtr<IOVPlugInVerb> verb = plugIn ? plugIn->FindVerbByGUID(guid) : nullptr;
    auto page = std::make_unique<TOVInnerFormInfos>();
    page->GUID = guid;
    // Without a plug-in or verb to ask, the GUID itself stands in as the caption.
    page->Caption = verb ? verb->Get_Caption() : guid;
    page->Hint = verb ? verb->Get_Hint() : QString();
    page->Sheet = new TTabSheet(this);
    page->Sheet->SetCaption(page->Caption);
    page->Sheet->setToolTip(page->Hint);
    page->Sheet->SetPageControl(PageControl);
    page->HostPanel = new TOVAppletHostPanel(this, page->Sheet);
    page->HostPanel->SetAlign(alClient);
    const QString loading = ResMessage(*this, LoadingApplet, QStringLiteral("Loading %s applet..."));
    // Seen in the empty tab until ShowActivePage has run the verb and clears it. The copy is
    // needed because replace changes the string it is called on.
    page->HostPanel->SetCaption(QString(loading).replace(QStringLiteral("%s"), page->Caption));
    Pages.push_back(std::move(page));
  }
}

TOVInnerFormInfos* TOVAdministrationForm::PageOf(TTabSheet* sheet) const {
  for (const auto& page : Pages)
    if (sheet && page->Sheet == sheet) return page.get();
  return nullptr;
}

// Links a page's verb GUID to the panel in its tab. The comparison is exact, letter case included;
// a GUID of no tab goes to the base class.
TWinControl* TOVAdministrationForm::GetContainedFormWinControlByGUID(const QString& guid) {
  for (const auto& page : Pages)
    if (page->GUID == guid) return page->HostPanel;
  return TOVModalForm::GetContainedFormWinControlByGUID(guid);
}

void TOVAdministrationForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  // A cancelled dialog leaves the page stored by an earlier session as it was.
  if (!m_committer.Cancelled) WritePersistentProperty(QStringLiteral("ActivePage"), ActivePageIndex);
}

void TOVAdministrationForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  const int32_t index = ReadPersistentPropertyWithDefault(QStringLiteral("ActivePage"), 0).ToInteger();
  // The stored index may no longer fit, as the set of tabs can differ from last time: a stored 4
  // with three tabs falls back to the first tab.
  if (index >= 0 && index < PageControl->PageCount() && PageControl->Pages(index)->TabVisible()) {
    PageControl->SetActivePageIndex(index);
    ActivePageIndex = index;
  } else if (PageControl->PageCount() > 0) {
    PageControl->SetActivePageIndex(0);
    ActivePageIndex = 0;
  }
  // Called directly, so the starting page is made even if setting the index raises no OnChange.
  ShowActivePage();
}

void TOVAdministrationForm::CreateInnerObjects() { new TOVAdministrationFormInnerObject(FormControler()); }

TIniOut* TOVAdministrationForm::HasPersistentProperties() {
  return m_committer.Cancelled ? nullptr : TOVModalForm::HasPersistentProperties();
}

void TOVAdministrationForm::AfterRegistrationWithContainer() {
  TOVModalForm::AfterRegistrationWithContainer();
  const ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(GetBrowserForm().get());
  const ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  // Attach uses the session unchecked, so a missing one has to stop the dialog here.
  if (!session) throw Exception(QStringLiteral("The System Administration dialog needs an object-server session."));
  m_committer.Attach(session.get(), GetAccessRight());
}

void TOVAdministrationForm::PageControlChange(TObject*) {
  // The tab the user left: the page posts what it holds.
  if (m_shownSheet && m_shownSheet != PageControl->ActivePage()) LeavePage(m_shownSheet);
  ShowActivePage();
}

void TOVAdministrationForm::LeavePage(TTabSheet* sheet) {
  StartBusy();
  auto ended = qScopeGuard([this] { EndBusy(); });
  TOVInnerFormInfos* page = PageOf(sheet);
  // The panel's tag serves as the cookie of the form it hosts; zero means that no page lives there
  // yet and there is nobody to tell.
  if (!page || !page->HostPanel || !page->HostPanel->Tag()) return;
  const ComPtr<IOVContainedForm> form = GetContainedFormByCookie(page->HostPanel->Tag());
  if (!form) return;
  QString guid;
  OleCheck(form->Get_VerbGUID(guid));
  Broadcast(COVAdministrationPageLeftChannel, OleVariant(guid));
  OleVariant value(guid);
  NotifyContained(COVAdministrationPageLeftNotification, value);
}

void TOVAdministrationForm::ShowActivePage() {
  TTabSheet* sheet = PageControl->ActivePage();
  m_shownSheet = sheet;
  if (TOVInnerFormInfos* page = PageOf(sheet)) {
    // The verb runs once per tab. Created is set after it, so a verb that throws leaves the flag
    // false and the next visit to the tab tries again.
    if (!page->Created) {
      StartBusy();
      auto ended = qScopeGuard([this] { EndBusy(); });
      if (const ComPtr<IOVBrowserForm> browser = GetBrowserForm()) {
        const ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
        browser->ExecuteVerb(page->GUID, self.get());
      }
      page->Created = true;
      page->HostPanel->SetCaption(QString());
    }
    // Sent after the verb has run, so a page that joined the channel while being made also hears
    // of its first showing.
    Broadcast(COVAdministrationPageShownChannel, OleVariant(page->GUID));
  }
  ResizeAllContainedForms();
  // With no active page the control's index may be negative; 0 is stored instead.
  ActivePageIndex = std::max(0, PageControl->ActivePageIndex());
}

// ---------------------------------------------------------------------------
// TOVAdministrationFormInnerObject

TOVAdministrationCommitter* TOVAdministrationFormInnerObject::Committer() const {
  // A cast across to a base unrelated to the form's own class line; it gives null both for a
  // missing form and for one that is no committing dialog.
  auto* dialog = dynamic_cast<TOVCommittingDialog*>(GetContainedForm());
  return dialog ? &dialog->Committer() : nullptr;
}

HRESULT TOVAdministrationFormInnerObject::Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) {
  // Cleared first, so the caller gets null rather than an old pointer when there is no committer.
  value.Reset();
  return Guard([&](TOVContainedForm*) {
    if (TOVAdministrationCommitter* committer = Committer()) value = committer->BRTriggerTransaction->GetTransaction();
  });
}

HRESULT TOVAdministrationFormInnerObject::Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guard([&](TOVContainedForm*) {
    if (TOVAdministrationCommitter* committer = Committer()) value = committer->ChangeLogTransaction->GetTransaction();
  });
}

HRESULT TOVAdministrationFormInnerObject::OnUpdatesAvailable(IOVTransaction*) { return S_OK; }

HRESULT TOVAdministrationFormInnerObject::Get_ClassesUsed(OleVariant& value) {
  value = OleVariant();
  return Guard([&](TOVContainedForm* form) {
    TOVAdministrationCommitter* committer = Committer();
    if (!committer || !form) return;
    TOVSortedIntegerList classes;
    // Collects the classes against the change-log transaction's session; without a committer the
    // result stays an empty variant.
    GetClassesUsedByForm(form, committer->ChangeLogTransaction->GetSession().get(), classes, false, false);
    value = classes.GetAsVariantArray();
  });
}

HRESULT TOVAdministrationFormInnerObject::StartBusy() { return TOVModalFormInnerObject::StartBusy(); }

HRESULT TOVAdministrationFormInnerObject::EndBusy() { return TOVModalFormInnerObject::EndBusy(); }

HRESULT TOVAdministrationFormInnerObject::ApplyChanges() {
  return Guard([&](TOVContainedForm*) {
    // Takes the same path as a click on Apply. ButtonClick returns nothing, so the HRESULT does
    // not reflect a refused commit.
    if (TOVAdministrationCommitter* committer = Committer()) committer->ButtonClick(ovmbApply);
  });
}
