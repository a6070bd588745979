/*
 * Collects the host, database, user and password for a logon in a modal dialog, with a second
 * dialog for server name, schema and schema version. The dialogs share one LogonValues structure,
 * which holds the server and schema proxies as well as the texts. Changing the host marks the
 * database list as out of date, and LookUpServer then contacts the host and refills the list, when
 * the dialog opens, when the list gets the focus or when OK is clicked. OK is offered or withdrawn
 * according to what that lookup finds. The texts are written back to LogonValues only when a
 * dialog closes with OK and its checks pass.
 */
#include "services/connection/OVLogonForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVAPI_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"

namespace {
// The builder sets nothing but the size, since the forms create their controls in their
// constructors. The cast requires that it is registered for TForm descendants only.
TFormResourceBuilder ClientSized(int width, int height) {
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}
const TFormResourceRegistration customLogonResource(TOVCustomLogonForm::StaticClass(), ClientSized(395, 148));
const TFormResourceRegistration logonResource(TOVLogonForm::StaticClass(), ClientSized(536, 308));
const TFormResourceRegistration advancedLogonResource(TOVAdvancedLogonForm::StaticClass(), ClientSized(255, 240));

// The buddy is the control that gets the focus when the label's shortcut key is used; it may be
// null for a label that only shows text.
TLabel* MakeLabel(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, QWidget* buddy) {
  auto* label = MakeControl<TLabel>(owner, parent, name);
  label->SetCaption(caption);
  label->setBuddy(buddy);
  return label;
}

// A drop-down list accepts no free typing, so its text comes from the items that were filled in.
TComboBox* MakeList(TComponent* owner, QWidget* parent, const QString& name) {
  auto* combo = MakeControl<TComboBox>(owner, parent, name);
  combo->SetStyle(csDropDownList);
  return combo;
}

QString ExceptionText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Texts by id through the internationalisation service when there is one.
QString Text(int32_t id) {
  // The service is asked for on each call and not kept, so a text fetched while no service is
  // there does not tie later calls to the plain message table.
  if (ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GBrowserForm.get())) return intl->GetResMsg(id);
  return GetResMsg(id);
}
QString FmtText(int32_t id, const OleVariant& params) {
  if (ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GBrowserForm.get())) return intl->FmtMsg(id, params);
  return FmtMsg(id, params, TOVDurUnit{}, 0);
}

// The still picture shown in place of the animation: a host searched for.
QImage StillPicture(int width, int height) {
  // All shapes are placed from the centre. At 320 by 240 the screen spans x 100 to 220 and y 70 to
  // 150, and the lens of radius 24 is centred at (200, 130). The handle starts at (217, 147),
  // which is on the lens's edge because 24 times 0.707 is about 17.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(0x1f, 0x3a, 0x5f));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 3));
  painter.drawRect(width / 2 - 60, height / 2 - 50, 120, 80);
  painter.drawLine(width / 2 - 30, height / 2 + 45, width / 2 + 30, height / 2 + 45);
  painter.drawEllipse(QPoint(width / 2 + 40, height / 2 + 10), 24, 24);
  painter.drawLine(width / 2 + 57, height / 2 + 27, width / 2 + 80, height / 2 + 50);
  return image;
}

// Shows the window's wait cursor and its label until it goes.
struct TLookUpScope {
  // The previous cursor is remembered so that the destructor can put it back. The label is
  // repainted at once because the lookup that follows blocks the event loop, and a queued paint
  // would come too late to be seen.
  explicit TLookUpScope(TLabel* label) : m_label(label), m_cursor(Screen().Cursor()) {
    Screen().SetCursor(crHourGlass);
    label->show();
    label->repaint();
  }
  ~TLookUpScope() {
    Screen().SetCursor(m_cursor);
    m_label->hide();
  }
  TLabel* m_label;
  TCursor m_cursor;
};
}  // namespace

// Gives code outside this unit the same text lookup that the dialogs use.
QString LogonFormText(int32_t id) { return Text(id); }

// ---- TOVCustomLogonForm

TOVCustomLogonForm::TOVCustomLogonForm(const TOVLogonFormArgs& args)
    : TOVModalForm(TOVContainedFormArgs{args.Caption, args.Container, {}, 0, {}}), LogonValues(args.Values) {
  SetName(QStringLiteral("LogonForm"));
  SetBorderStyle(bsToolWindow);
  HostNameEdit = MakeControl<TEdit>(this, this, QStringLiteral("HostNameEdit"));
  HostNameEdit->OnChange = [this](TObject*) { HostNameEditChange(); };
  HostNameLabel = MakeLabel(this, this, QStringLiteral("HostNameLabel"), QStringLiteral("Host:"), HostNameEdit);
  DatabaseNameComboBox = MakeList(this, this, QStringLiteral("DatabaseNameComboBox"));
  // The filter lets the form see the list get the focus, which is the moment to refresh it for a
  // changed host.
  DatabaseNameComboBox->installEventFilter(this);
  DatabaseNameLabel =
      MakeLabel(this, this, QStringLiteral("DatabaseNameLabel"), QStringLiteral("Database:"), DatabaseNameComboBox);
  UserNameEdit = MakeControl<TEdit>(this, this, QStringLiteral("UserNameEdit"));
  UserNameLabel = MakeLabel(this, this, QStringLiteral("UserNameLabel"), QStringLiteral("User:"), UserNameEdit);
  UserPasswordEdit = MakeControl<TEdit>(this, this, QStringLiteral("UserPasswordEdit"));
  UserPasswordEdit->setEchoMode(QLineEdit::Password);
  UserPasswordLabel =
      MakeLabel(this, this, QStringLiteral("UserPasswordLabel"), QStringLiteral("Password:"), UserPasswordEdit);
  // The host comes directly before the database list, so tabbing out of a changed host starts the
  // lookup.
  setTabOrder(HostNameEdit, DatabaseNameComboBox);
  setTabOrder(DatabaseNameComboBox, UserNameEdit);
  setTabOrder(UserNameEdit, UserPasswordEdit);

  OVModalButtonBar = MakeControl<TOVModalButtonBar>(this, this, QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    OVModalButtonBarModalButtonClick(button);
  };
  // The label lies on the button bar and stays hidden until a lookup shows it.
  WaitLabel = MakeLabel(this, OVModalButtonBar, QStringLiteral("WaitLabel"),
                        QStringLiteral("Looking up server information. Please wait..."), nullptr);
  WaitLabel->SetBounds(12, 16, 260, 16);
  WaitLabel->hide();
  PlaceControls(12, 80, 290, 12, 24);
}

// Places the four label and control pairs one below the other. With the constructor's values the
// rows start at y 12, 36, 60 and 84, each label is 80 - 12 - 4 = 64 wide, and a control height of
// 21 leaves 3 pixels between rows. The last control ends at 105.
void TOVCustomLogonForm::PlaceControls(int left, int controlLeft, int controlWidth, int top, int rowHeight) {
  const std::pair<TLabel*, QWidget*> rows[] = {{HostNameLabel, HostNameEdit},
                                               {DatabaseNameLabel, DatabaseNameComboBox},
                                               {UserNameLabel, UserNameEdit},
                                               {UserPasswordLabel, UserPasswordEdit}};
  int y = top;
  for (const auto& [label, control] : rows) {
    label->SetBounds(left, y + 3, controlLeft - left - 4, 16);
    control->setGeometry(controlLeft, y, controlWidth, 21);
    y += rowHeight;
  }
}

// This hint doubles as the mark for "no host entered": it is put in the host edit, handed to the
// server proxy and later compared with the proxy's host name. Each comparison must therefore take
// the text from here.
QString TOVCustomLogonForm::Placeholder() { return Text(SUseBlankForLocalServer); }

// The bar's button set is the only record of whether OK is available; there is no separate flag to
// keep in step.
bool TOVCustomLogonForm::OKAvailable() const { return OVModalButtonBar->Buttons().Contains(ovmbOk); }

void TOVCustomLogonForm::SetOKAvailable(bool available) {
  TOVModalButtons buttons = OVModalButtonBar->Buttons();
  if (available == buttons.Contains(ovmbOk)) return;
  if (available)
    buttons.Include(ovmbOk);
  else
    buttons.Exclude(ovmbOk);
  OVModalButtonBar->SetButtons(buttons);
}

// Only the user name is mandatory here; an empty password is accepted. The focus is moved before
// the throw, and FormCloseQuery turns the exception into a message and keeps the dialog open.
void TOVCustomLogonForm::ValidateValues() {
  if (UserNameEdit->Text().isEmpty()) {
    UserNameEdit->setFocus();
    throw Exception(Text(SMissingMandatoryField));
  }
}

// Needs LogonValues to be set. The server and schema names are not touched, as they come from the
// logon form's constructor and the advanced dialog.
void TOVCustomLogonForm::StoreValues() {
  LogonValues->HostName = HostNameEdit->Text();
  LogonValues->DatabaseName = DatabaseNameComboBox->Text();
  LogonValues->UserName = UserNameEdit->Text();
  LogonValues->UserPassword = UserPasswordEdit->Text();
}

void TOVCustomLogonForm::ApplyHostName() { LogonValues->Server->Set_HostName(HostNameEdit->Text()); }

// An empty value leaves the edit as it is, so a remembered or default text is not wiped out.
void TOVCustomLogonForm::LoadValues() {
  if (!LogonValues->HostName.isEmpty()) HostNameEdit->SetText(LogonValues->HostName);
  if (!LogonValues->UserName.isEmpty()) UserNameEdit->SetText(LogonValues->UserName);
}

// Index -1 means no selection, which LookUpServer reads as "no database to log on to".
void TOVCustomLogonForm::ClearDatabaseSelection() { DatabaseNameComboBox->SetItemIndex(-1); }

// Sends the host name to the server proxy, tries to connect and fills the database list from the
// schema. A failed lookup ends with no selection, so OK is withdrawn and the host is ready to be
// typed again.
void TOVCustomLogonForm::LookUpServer() {
  if (!LogonValues) return;
  {
    const TLookUpScope scope(WaitLabel);
    // Runs on every way out of the block, including an exception: Cancel is put back if it is
    // absent, and the host counts as looked up. HostChanged therefore stays true during the lookup
    // itself, which matters to AdvancedButtonClick when it is reached from here.
    const auto done = qScopeGuard([this] {
      TOVModalButtons buttons = OVModalButtonBar->Buttons();
      if (!buttons.Contains(ovmbCancel)) {
        buttons.Include(ovmbCancel);
        OVModalButtonBar->SetButtons(buttons);
      }
      HostChanged = false;
    });
    ApplyHostName();
    IOVServer* server = LogonValues->Server.get();
    // The hint text is not a host, so no connection is tried for it.
    if (server->Get_HostName() != Placeholder()) {
      server->Set_Available(true);
      if (server->CheckConnected()) ServerFound();
      // The old selection goes before the result is known. If database 0 was selected and the new
      // host cannot be reached, the index is now -1 and the check at the end withdraws OK.
      ClearDatabaseSelection();
      ApplySchema();
      if (server->Get_Connected()) {
        LogonValues->Schema->Connect();
        FillDatabaseList();
      } else {
        // Two causes have their own message; for other errors the only sign is that the focus
        // returns to the host edit.
        const int32_t error = server->Get_LastError();
        if (error == COVAPIInvalidServerVersion)
          LocMessageDlg(Text(SVersionMismatch), mtError, {mbOK}, 0);
        else if (error == COVAPIInvalidHost)
          LocMessageDlg(Text(SCannotReachHost), mtWarning, {mbOK}, 0);
      }
    }
  }
  // This stands outside the block, so the wait cursor and label are gone before the focus moves.
  // Selecting the whole host text lets the user type over it, and that change brings OK back
  // through HostNameEditChange.
  if (DatabaseNameComboBox->ItemIndex() < 0) {
    SetOKAvailable(false);
    HostNameEdit->setFocus();
    HostNameEdit->selectAll();
  }
}

// The list is emptied first, so a schema that is not connected leaves it empty instead of showing
// another host's databases.
void TOVCustomLogonForm::FillDatabaseList() {
  DatabaseNameComboBox->Items().Clear();
  IOVSchema* schema = LogonValues->Schema.get();
  if (!schema->Get_Connected()) return;
  if (ComPtr<IOVStringList> names = schema->Get_DatabaseNames())
    for (int32_t n = 0; n < names->Get_Count(); ++n) DatabaseNameComboBox->Items().Add(names->Get_Strings(n));
  // The first database is preselected, which gives LookUpServer an index of 0 and keeps OK
  // available.
  if (DatabaseNameComboBox->Items().Count() > 0) {
    DatabaseNameComboBox->SetItemIndex(0);
    SetOKAvailable(true);
  }
}

// The stored values must be loaded before the lookup, because the lookup reads the host from the
// edit. Afterwards the focus goes to the password when a host is set, otherwise to the host.
void TOVCustomLogonForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  if (LogonValues) LoadValues();
  LookUpServer();
  if (LogonValues) {
    if (LogonValues->Server->Get_HostName() != Placeholder())
      UserPasswordEdit->setFocus();
    else
      HostNameEdit->setFocus();
  }
  if (ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(GBrowserForm.get()))
    SetCaption(infos->Get_ProductName());
}

// OK is offered again without any check, because the click handler does the pending lookup before
// it accepts.
void TOVCustomLogonForm::HostNameEditChange() {
  HostChanged = true;
  SetOKAvailable(true);
}

void TOVCustomLogonForm::DatabaseNameComboBoxEnter() {
  if (HostChanged) LookUpServer();
}

// A pending lookup runs before OK is accepted and may take the button away, in which case no modal
// result is set and the dialog stays open. Cancel needs no lookup.
void TOVCustomLogonForm::OVModalButtonBarModalButtonClick(int button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
    return;
  }
  if (HostChanged) LookUpServer();
  if (OKAvailable()) SetModalResult(mrOk);
}

// A refusal by the base class stands, and a close without OK skips the checks. With OK, the values
// are stored only after validation; an exception is shown and the close refused, so the user can
// correct the input.
void TOVCustomLogonForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVModalForm::FormCloseQuery(sender, canClose);
  if (!canClose || ModalResultCode != mrOk) return;
  try {
    ValidateValues();
    if (LogonValues) StoreValues();
  } catch (const std::exception& e) {
    LocMessageDlg(ExceptionText(e), mtInformation, {mbOK}, 0);
    canClose = false;
  }
}

// Only the user and host names are remembered; the password is not written.
void TOVCustomLogonForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("UserName"), OleVariant(UserNameEdit->Text()));
  WritePersistentProperty(QStringLiteral("HostName"), OleVariant(HostNameEdit->Text()));
}

void TOVCustomLogonForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  UserNameEdit->SetText(
      ReadPersistentPropertyWithDefault(QStringLiteral("UserName"), OleVariant(Text(SYourLoginID))).ToString());
  const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
  // Holding Ctrl and Shift passes over the remembered host, a way out when that host is no longer
  // wanted.
  if ((keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier))
    HostNameEdit->SetText(QString());  // the local server
  else
    HostNameEdit->SetText(
        ReadPersistentPropertyWithDefault(QStringLiteral("HostName"), OleVariant(Placeholder())).ToString());
}

// The event is passed on to the base after the lookup, so the list still gets the focus in the
// normal way.
bool TOVCustomLogonForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DatabaseNameComboBox && event->type() == QEvent::FocusIn) DatabaseNameComboBoxEnter();
  return TOVModalForm::eventFilter(watched, event);
}

// ---- TOVLogonForm

TOVLogonForm::TOVLogonForm(const TOVLogonFormArgs& args) : TOVCustomLogonForm(args) {
  // The requested names go both into the shared values, where the advanced dialog reads them, and
  // to the proxies. This must happen in the constructor, before the first lookup in
  // BeforeFormIsVisible uses the proxies.
  if (LogonValues) {
    LogonValues->ServerName = args.ServerName;
    LogonValues->Server->Set_ServerName(args.ServerName);
    LogonValues->SchemaName = args.SchemaName;
    LogonValues->Schema->Set_Name(args.SchemaName);
    LogonValues->SchemaVersion = args.SchemaVersion;
    LogonValues->Schema->Set_Version(args.SchemaVersion);
  }
  AviPanel = MakeControl<TRzPanel>(this, this, QStringLiteral("AviPanel"));
  AviPanel->SetCaption(QString());
  // The panel begins 12 pixels right of the left column, which ends at 192, and ends at 524, 12
  // pixels short of the form's width of 536.
  AviPanel->SetBounds(204, 10, 320, 240);
  AviMissingImage = MakeControl<TImage>(this, AviPanel, QStringLiteral("AviMissingImage"));
  AviMissingImage->SetAlign(alClient);
  AviMissingImage->SetPicture(StillPicture(320, 240));
  AviMissingImage->hide();
  AdvancedBtnPanel = MakeControl<TRzPanel>(this, this, QStringLiteral("AdvancedBtnPanel"));
  AdvancedBtnPanel->SetCaption(QString());
  AdvancedButton = MakeControl<TSpeedButton>(this, AdvancedBtnPanel, QStringLiteral("AdvancedButton"));
  AdvancedButton->setText(QStringLiteral("..."));
  AdvancedButton->SetAlign(alClient);
  AdvancedButton->SetHint(QStringLiteral("Advanced Host Settings"));
  AdvancedButton->OnClick = [this](TObject*) { AdvancedButtonClick(); };
  // The left column: a label above each control.
  const std::pair<TLabel*, QWidget*> rows[] = {{HostNameLabel, HostNameEdit},
                                               {DatabaseNameLabel, DatabaseNameComboBox},
                                               {UserNameLabel, UserNameEdit},
                                               {UserPasswordLabel, UserPasswordEdit}};
  // Replaces the base class's row layout. Labels start at y 14, 72, 130 and 188, with the controls
  // 18 lower.
  int y = 14;
  for (const auto& [label, control] : rows) {
    label->SetBounds(12, y, 180, 16);
    // The host edit is 22 narrower than the others: it ends at 170, and the "..." button fills 172
    // to 192, so the column keeps one right edge. The button's y of 32 is the host edit's 14 + 18.
    control->setGeometry(12, y + 18, label == HostNameLabel ? 158 : 180, 21);
    y += 58;
  }
  AdvancedBtnPanel->SetBounds(172, 32, 20, 21);
}

void TOVLogonForm::BeforeFormIsVisible() {
  TOVCustomLogonForm::BeforeFormIsVisible();
  // The animation has no player here: its still picture stands in.
  AviMissingImage->show();
}

// The base class goes first, so the button takes the height that the host edit has after the
// change.
void TOVLogonForm::UserPreferencesChange() {
  TOVCustomLogonForm::UserPreferencesChange();
  AdvancedBtnPanel->SetHeight(HostNameEdit->height());
}

// The advanced settings are asked of a host, so the button is disabled while the host is still the
// hint text.
void TOVLogonForm::ApplyHostName() {
  TOVCustomLogonForm::ApplyHostName();
  AdvancedButton->setEnabled(LogonValues->Server->Get_HostName() != Placeholder());
}

// A connected server without any listed database suggests that the server or schema name does not
// fit, so the dialog for these names opens by itself.
void TOVLogonForm::FillDatabaseList() {
  TOVCustomLogonForm::FillDatabaseList();
  if (LogonValues->Server->Get_Connected() && DatabaseNameComboBox->Items().Count() == 0) AdvancedButtonClick();
}

// Reached by the button and also from FillDatabaseList, so AdvancedOpen guards against re-entry.
// If a changed host is still being looked up, the call below looks it up once more; the nested
// FillDatabaseList then returns here and stops at the flag. The flag also covers the refill at the
// end, so an empty list does not reopen the dialog.
void TOVLogonForm::AdvancedButtonClick() {
  if (AdvancedOpen) return;
  AdvancedOpen = true;
  const auto done = qScopeGuard([this] { AdvancedOpen = false; });
  if (HostChanged) LookUpServer();
  auto* advanced = TOVForm::Create<TOVAdvancedLogonForm>(TOVContainedFormArgs{
      Text(SAdvancedHostSettings), QueryTo<IOVContainerForm>(GetFormControlerInterface()), {}, 0, {}});
  // Must be set before the dialog is shown, since its BeforeFormIsVisible fills the controls from
  // these values.
  advanced->LogonValues = LogonValues;
  int result = mrCancel;
  {
    // The connection service logs no server events meanwhile.
    bool* logging = LogonValues->LogServerEvents;
    if (logging) *logging = false;
    const auto restore = qScopeGuard([logging] {
      if (logging) *logging = true;
    });
    result = ShowModalAndFree(advanced);
  }
  if (result != mrOk) return;
  // The dialog leaves its names in the shared values only, and its probe puts the proxy's old
  // server name back, so the accepted names are applied here. They must be set before the schema
  // connects, and the databases are then read from the new schema.
  LogonValues->Server->Set_ServerName(LogonValues->ServerName);
  LogonValues->Schema->Set_Name(LogonValues->SchemaName);
  LogonValues->Schema->Set_Version(LogonValues->SchemaVersion);
  LogonValues->Schema->Connect();
  FillDatabaseList();
}

// ---- TOVAdvancedLogonForm

TOVAdvancedLogonForm::TOVAdvancedLogonForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("AdvancedLogonForm"));
  SetBorderStyle(bsToolWindow);
  ModalButtonBar = MakeControl<TOVModalButtonBar>(this, this, QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetTopBorder(false);
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    ModalButtonBarModalButtonClick(button);
  };
  ServerGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("ServerGroupBox"));
  ServerGroupBox->SetBounds(8, 4, 239, 184);
  ServerNameEdit = MakeControl<TEdit>(this, ServerGroupBox, QStringLiteral("ServerNameEdit"));
  ServerNameEdit->OnChange = [this](TObject*) { ServerNameEditChange(); };
  // The ampersands mark shortcut keys: Alt+S, Alt+C and Alt+V move the focus to the server name,
  // schema name and schema version.
  ServerNameLabel =
      MakeLabel(this, ServerGroupBox, QStringLiteral("ServerNameLabel"), QStringLiteral("&Server Name:"), ServerNameEdit);
  SchemaNameComboBox = MakeList(this, ServerGroupBox, QStringLiteral("SchemaNameComboBox"));
  SchemaNameComboBox->OnChange = [this](TObject*) { SchemaNameComboBoxChange(); };
  SchemaNameComboBox->installEventFilter(this);
  SchemaNameLabel = MakeLabel(this, ServerGroupBox, QStringLiteral("SchemaNameLabel"), QStringLiteral("S&chema Name:"),
                              SchemaNameComboBox);
  SchemaVersionComboBox = MakeList(this, ServerGroupBox, QStringLiteral("SchemaVersionComboBox"));
  SchemaVersionComboBox->installEventFilter(this);
  SchemaVersionLabel = MakeLabel(this, ServerGroupBox, QStringLiteral("SchemaVersionLabel"),
                                 QStringLiteral("Schema &Version:"), SchemaVersionComboBox);
  // Labels start at y 18, 72 and 126, with the controls 18 lower; the last control ends at 165,
  // inside the group box's height of 184.
  int y = 18;
  for (const auto& [label, control] : {std::pair<TLabel*, QWidget*>{ServerNameLabel, ServerNameEdit},
                                       {SchemaNameLabel, SchemaNameComboBox},
                                       {SchemaVersionLabel, SchemaVersionComboBox}}) {
    label->SetBounds(12, y, 200, 16);
    control->setGeometry(12, y + 18, 215, 21);
    y += 54;
  }
}

// The schema list is filled before the stored names are set, because filling it selects the first
// entry. ServerChanged is cleared last, so that filling the controls does not count as an edit and
// an untouched dialog closes without a probe.
void TOVAdvancedLogonForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  FillSchemaNames();
  if (!LogonValues) return;
  if (!LogonValues->ServerName.isEmpty()) ServerNameEdit->SetText(LogonValues->ServerName);
  if (!LogonValues->SchemaName.isEmpty()) SchemaNameComboBox->SetText(LogonValues->SchemaName);
  if (!LogonValues->SchemaVersion.isEmpty()) SchemaVersionComboBox->SetText(LogonValues->SchemaVersion);
  ServerChanged = false;
}

// Selects the first schema and loads its versions by calling the change handler directly. With no
// schemas the method returns early, and the OK button's state is left as it was.
void TOVAdvancedLogonForm::FillSchemaNames() {
  SchemaNameComboBox->Items().Clear();
  if (!LogonValues) return;
  if (ComPtr<IOVStringList> names = LogonValues->Server->Get_SchemaNames())
    for (int32_t n = 0; n < names->Get_Count(); ++n) SchemaNameComboBox->Items().Add(names->Get_Strings(n));
  if (SchemaNameComboBox->Items().Count() == 0) return;
  SchemaNameComboBox->SetItemIndex(0);
  SchemaNameComboBoxChange();
  // Adding to the present set enables OK without changing the state of the other buttons.
  ModalButtonBar->SetEnabledButtons(ModalButtonBar->EnabledButtons() + TOVModalButtons{ovmbOk});
}

// The versions are cleared before any check, so an early return leaves no versions of another
// schema behind. The version text is then empty, and FormCloseQuery refuses OK for it.
void TOVAdvancedLogonForm::SchemaNameComboBoxChange() {
  SchemaVersionComboBox->Items().Clear();
  const QString schema = SchemaNameComboBox->Text();
  if (schema.isEmpty() || !LogonValues || !LogonValues->Server->CheckConnected()) return;
  ComPtr<IOVStringList> versions = LogonValues->Server->Get_SchemaVersions(schema);
  if (!versions || versions->Get_Count() == 0) return;
  for (int32_t n = 0; n < versions->Get_Count(); ++n) SchemaVersionComboBox->Items().Add(versions->Get_Strings(n));
  SchemaVersionComboBox->SetItemIndex(0);
  ModalButtonBar->SetEnabledButtons(ModalButtonBar->EnabledButtons() + TOVModalButtons{ovmbOk});
}

// Tries the typed server name on the shared proxy and returns whether it can be used. An unchanged
// name passes without contacting the server.
bool TOVAdvancedLogonForm::ProbeServer() {
  if (!ServerChanged || !LogonValues) return true;
  IOVServer* server = LogonValues->Server.get();
  const QString previous = server->Get_ServerName();
  // The old name comes back on every way out, success included, so a later Cancel leaves the proxy
  // as it was. The guard runs only on return, so FillSchemaNames below still asks the server under
  // its new name.
  const auto restore = qScopeGuard([server, previous] { server->Set_ServerName(previous); });
  server->Set_ServerName(ServerNameEdit->Text());
  server->Set_Available(true);
  if (server->CheckConnected()) {
    // The refill moves the selection to the new server's first schema and version.
    FillSchemaNames();
    ServerChanged = false;
    return true;
  }
  LocMessageDlg(FmtText(SInvalidServerName, VarArrayOf({OleVariant(ServerNameEdit->Text())})), mtInformation,
                {mbOK}, 0);
  return false;
}

// Any button other than OK counts as Cancel.
void TOVAdvancedLogonForm::ModalButtonBarModalButtonClick(int button) {
  SetModalResult(button == ovmbOk ? mrOk : mrCancel);
}

void TOVAdvancedLogonForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVModalForm::FormCloseQuery(sender, canClose);
  if (!canClose || ModalResultCode != mrOk) return;
  try {
    // The probe comes before the check for empty fields because it can refill both lists, and the
    // check must see their final contents.
    canClose = ProbeServer();
    if (!canClose) return;
    for (QWidget* control : {static_cast<QWidget*>(ServerNameEdit), static_cast<QWidget*>(SchemaNameComboBox),
                             static_cast<QWidget*>(SchemaVersionComboBox)}) {
      // The cast holds because the two controls other than ServerNameEdit are combo boxes; a
      // control of another type in this loop would need its own case.
      const QString text = control == ServerNameEdit ? ServerNameEdit->Text() : static_cast<TComboBox*>(control)->Text();
      if (text.isEmpty()) {
        control->setFocus();
        throw Exception(Text(SMissingMandatoryField));
      }
    }
    // Written only after all three fields have passed, so a refused close leaves the shared names
    // unchanged.
    LogonValues->ServerName = ServerNameEdit->Text();
    LogonValues->SchemaName = SchemaNameComboBox->Text();
    LogonValues->SchemaVersion = SchemaVersionComboBox->Text();
  } catch (const std::exception& e) {
    LocMessageDlg(ExceptionText(e), mtInformation, {mbOK}, 0);
    canClose = false;
  }
}

bool TOVAdvancedLogonForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == SchemaNameComboBox || watched == SchemaVersionComboBox) && event->type() == QEvent::FocusIn)
    ServerControlEnter();
  return TOVModalForm::eventFilter(watched, event);
}
