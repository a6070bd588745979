/*
 * Edits where the data components connect by default, and shows a server service or a signal
 * read-only. OVRunServerEditor seeds a TOVCORBAServerEditDlg from the machine key and the table's
 * current proxies, runs it, then writes the key and updates the default proxies. While the dialog
 * is open, edits of host, server or schema ask a freshly made server proxy for names or versions,
 * and the answer decides whether OK is enabled. The m_quiet counter keeps the dialog's own combo
 * box changes from starting those handlers again. The two viewers share a base that lists
 * arguments.
 */
#include "devtools/OVServerEditors_DLG.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QTimer>

#include "data/OVDataSet_CMP_Proxy.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVDataSet_CO.h"
#include "devtools/OVFieldEditors_DLG.h"
#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"

namespace {

// Holds 1 for a mandatory argument and 0 otherwise, in column 0, so that StateImage can read back
// what the icon only shows.
constexpr int kStateImageRole = Qt::UserRole + 3;

// A null list gives no names, just as an empty one does, so callers need only test isEmpty().
QStringList ListOf(const ComPtr<IOVStringList>& list) {
  QStringList names;
  if (list)
    for (int32_t i = 0; i < list->Get_Count(); ++i) names << list->Get_Strings(i);
  return names;
}

}  // namespace

// The callback fills the items before the base class opens the list; the other way round the popup
// would show the old entries.
void TOVDropDownComboBox::showPopup() {
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

// ---- TOVCORBAServerEditDlg

TOVCORBAServerEditDlg::TOVCORBAServerEditDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      m_host(new QLineEdit),
      m_server(new QLineEdit),
      m_schemaName(new TOVDropDownComboBox),
      m_schemaVersion(new TOVDropDownComboBox),
      m_user(new QLineEdit),
      m_password(new QLineEdit),
      m_image(new QLabel),
      m_timer(new QTimer(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
  setWindowTitle(QStringLiteral("Orvane Server Editor"));
  m_host->setObjectName(QStringLiteral("HostNameEdit"));
  m_server->setObjectName(QStringLiteral("ServerNameEdit"));
  m_schemaName->setObjectName(QStringLiteral("SchemaNameComboBox"));
  m_schemaVersion->setObjectName(QStringLiteral("SchemaVersionComboBox"));
  m_user->setObjectName(QStringLiteral("UserNameEdit"));
  m_password->setObjectName(QStringLiteral("UserPasswordEdit"));
  m_password->setEchoMode(QLineEdit::Password);
  m_image->setObjectName(QStringLiteral("CORBAImage"));
  // Editable, so that a schema can be typed when the server lists none, and so that setCurrentText
  // accepts any text; in a fixed list it could only pick an existing entry.
  for (QComboBox* combo : {static_cast<QComboBox*>(m_schemaName), static_cast<QComboBox*>(m_schemaVersion)})
    combo->setEditable(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Host Name:"), m_host);
  form->addRow(QStringLiteral("Server Name:"), m_server);
  form->addRow(QStringLiteral("Schema Name:"), m_schemaName);
  form->addRow(QStringLiteral("Schema Version:"), m_schemaVersion);
  form->addRow(QStringLiteral("User:"), m_user);
  form->addRow(QStringLiteral("Password:"), m_password);
  auto* top = new QHBoxLayout;
  top->addLayout(form, 1);
  top->addWidget(m_image, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_timer->setInterval(500);
  connect(m_timer, &QTimer::timeout, this, [this] { NextImage(); });
  connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  m_schemaName->OnDropDown = [this] { FillSchemaNames(); };
  m_schemaVersion->OnDropDown = [this] { FillSchemaVersions(); };
  // The schema lists follow the server: its host or its name.
  connect(m_host, &QLineEdit::textEdited, this, [this] { ServerNameChanged(); });
  // textEdited fires for typing but not for setText, so OVRunServerEditor can fill host and server
  // without a query for each.
  connect(m_server, &QLineEdit::textEdited, this, [this] { ServerNameChanged(); });
  // currentTextChanged also fires when code changes the text, which is why the methods below raise
  // m_quiet around their own edits.
  connect(m_schemaName, &QComboBox::currentTextChanged, this, [this] {
    if (!m_quiet) SchemaNameChanged();
  });
  connect(m_schemaVersion, &QComboBox::currentTextChanged, this, [this] {
    if (!m_quiet) SchemaVersionChanged();
  });
}

// Spontaneous show events come from the window system, such as a restore after minimizing, and do
// not restart the animation. NextImage advances before it draws, so from 0 it shows image 1 at
// once; with the index back at 0 the first tick, 500 ms later, shows image 1 again, then 2, 0 and
// 1 follow.
void TOVCORBAServerEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  m_imageIndex = 0;
  NextImage();
  m_imageIndex = 0;
  m_timer->start();
}

void TOVCORBAServerEditDlg::NextImage() {
  static const QStyle::StandardPixmap images[] = {QStyle::SP_DriveNetIcon, QStyle::SP_ComputerIcon,
                                                 QStyle::SP_DirHomeIcon};
  m_imageIndex = (m_imageIndex + 1) % int(std::size(images));
  m_image->setPixmap(style()->standardIcon(images[m_imageIndex]).pixmap(16, 16));
}

// Builds a new proxy from the texts as they stand now, so the answer belongs to the host and
// server on screen. An empty result means either no connection or nothing listed, and the callers
// treat both alike. schemaName is ignored when schemaNames is true.
QStringList TOVCORBAServerEditDlg::Ask(bool schemaNames, const QString& schemaName) {
  ComPtr<TOVServerInterface> server(new TOVServerInterface);
  server->Set_HostName(m_host->text());
  server->Set_ServerName(m_server->text());
  if (!server->CheckConnected()) return {};
  return schemaNames ? ListOf(server->Get_SchemaNames()) : ListOf(server->Get_SchemaVersions(schemaName));
}

// Clearing an editable combo box also wipes its edit text, so the text is saved first and put back
// after the fill, even if the server lists no such schema. Without m_quiet the wiped text would
// run SchemaNameChanged and replace the version.
void TOVCORBAServerEditDlg::FillSchemaNames() {
  const QString text = m_schemaName->currentText();
  ++m_quiet;
  m_schemaName->clear();
  m_schemaName->addItems(Ask(true, QString()));
  m_schemaName->setCurrentText(text);
  --m_quiet;
}

void TOVCORBAServerEditDlg::FillSchemaVersions() {
  const QString text = m_schemaVersion->currentText();
  ++m_quiet;
  m_schemaVersion->clear();
  // Versions belong to a schema, so without a schema name the server is not asked and the list
  // stays empty.
  if (!m_schemaName->currentText().isEmpty()) m_schemaVersion->addItems(Ask(false, m_schemaName->currentText()));
  m_schemaVersion->setCurrentText(text);
  --m_quiet;
}

// Starts the schema choice afresh for the new server, taking the first name and its first version.
// Only the edit texts are set; the lists stay empty until they are opened. With names A and B and
// versions 1 and 2 of A, the result is A, 1 and OK enabled. If A has no versions, A stays with an
// empty version and OK is disabled.
void TOVCORBAServerEditDlg::ServerNameChanged() {
  ++m_quiet;
  m_schemaName->clear();
  m_schemaVersion->clear();
  m_schemaName->setCurrentText(QString());
  m_schemaVersion->setCurrentText(QString());
  bool found = false;
  if (const QStringList names = Ask(true, QString()); !names.isEmpty()) {
    m_schemaName->setCurrentText(names.first());
    if (const QStringList versions = Ask(false, names.first()); !versions.isEmpty()) {
      m_schemaVersion->setCurrentText(versions.first());
      found = true;
    }
  }
  --m_quiet;
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(found);
}

// The version of the former schema does not carry over; the first version of the new one takes its
// place. m_quiet spares a second query from the version's own handler.
void TOVCORBAServerEditDlg::SchemaNameChanged() {
  ++m_quiet;
  m_schemaVersion->setCurrentText(QString());
  bool found = false;
  if (!m_schemaName->currentText().isEmpty()) {
    if (const QStringList versions = Ask(false, m_schemaName->currentText()); !versions.isEmpty()) {
      m_schemaVersion->setCurrentText(versions.first());
      found = true;
    }
  }
  --m_quiet;
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(found);
}

// && stops at the first false, so the server is asked only when the schema name and version are
// both filled in. The question is whether the schema has versions at all; the typed version is not
// looked up among them.
void TOVCORBAServerEditDlg::SchemaVersionChanged() {
  const bool ok = !m_schemaName->currentText().isEmpty() && !m_schemaVersion->currentText().isEmpty() &&
                  !Ask(false, m_schemaName->currentText()).isEmpty();
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

// ---- The server editor's steps

bool OVRunServerEditor(TOVTable* table, QWidget* parent, const std::function<int(TOVCORBAServerEditDlg&)>& run) {
  if (!table) return false;
  const ComPtr<IOVSession> session = table->GetSession();
  // Each level is reached through the one above it, so a missing database leaves schema and server
  // null too, and the code below tests them before use.
  const ComPtr<IOVDatabase> database = session->Get_Database();
  const ComPtr<IOVSchema> schema = database ? database->Get_Schema() : ComPtr<IOVSchema>();
  const ComPtr<IOVServer> server = schema ? schema->Get_Server() : ComPtr<IOVServer>();
  // Explicit components, each level only below explicit ones.
  TComponent* transaction = table->Transaction_();
  // Climbs nested read-write transactions through their parents until another kind, or null,
  // remains. Only a root transaction then leads to an explicit session.
  while (auto* readWrite = dynamic_cast<TOVReadWriteTransaction*>(transaction))
    transaction = readWrite->ParentTransaction_();
  // An explicit level implies explicit levels above it. With session and database components but
  // no schema component, explicitSchema and explicitServer are null, so the default schema and
  // server are updated below while session and database are left alone.
  TOVSession* explicitSession = nullptr;
  if (auto* root = dynamic_cast<TOVRootTransaction*>(transaction)) explicitSession = root->Session_();
  TOVDatabase* explicitDatabase = explicitSession ? explicitSession->Database_() : nullptr;
  TOVSchema* explicitSchema = explicitDatabase ? explicitDatabase->Schema_() : nullptr;
  TOVServer* explicitServer = explicitSchema ? explicitSchema->Server_() : nullptr;

  TRegistry key;
  key.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!key.OpenKey(QString::fromLatin1(COVDataSetDefaultsKey), true)) return false;
  // A stored value wins over the proxy's current one unless it is missing, binary or empty. With
  // "beta" in the proxy, a stored "alpha" shows "alpha", and a stored empty string shows "beta".
  const auto value = [&](const char* name, const QString& current) {
    const QString stored = key.ValueExists(QString::fromLatin1(name)) &&
                                   key.GetDataType(QString::fromLatin1(name)) != rdBinary
                               ? key.ReadString(QString::fromLatin1(name))
                               : QString();
    return stored.isEmpty() ? current : stored;
  };
  QString password;
  // Protected as "ovreg protect" stores it: the sealed bytes in base64.
  if (key.ValueExists(QStringLiteral("UserPassword")))
    if (const QString stored = key.ReadString(QStringLiteral("UserPassword")); !stored.isEmpty()) {
      // fromUtf8 decodes into a buffer of its own, so overwriting the bytes afterwards does not
      // touch password.
      QByteArray plain = UnprotectMachineText(stored);
      password = QString::fromUtf8(plain);
      plain.fill('\0');
    }
  TOVCORBAServerEditDlg dialog(parent);
  dialog.SetTable(table);
  // The order matters: setting the schema name runs SchemaNameChanged, which asks the server named
  // in the first two fields and replaces the version. The stored version must therefore be set
  // after the name.
  dialog.HostNameEdit()->setText(value("HostName", server ? server->Get_HostName() : QString()));
  dialog.ServerNameEdit()->setText(value("ServerName", server ? server->Get_ServerName() : QString()));
  dialog.SchemaNameComboBox()->setCurrentText(value("SchemaName", schema ? schema->Get_Name() : QString()));
  dialog.SchemaVersionComboBox()->setCurrentText(value("SchemaVersion", schema ? schema->Get_Version() : QString()));
  dialog.UserNameEdit()->setText(value("UserName", session->Get_UserName()));
  dialog.UserPasswordEdit()->setText(password.isEmpty() ? session->Get_Password() : password);
  password.fill(u'\0');
  // The handlers started by the fills above may have disabled OK when the server gave no answer;
  // the loaded values can be accepted all the same.
  dialog.ButtonBar()->button(QDialogButtonBox::Ok)->setEnabled(true);
  // No value and no proxy has been changed up to here, so a cancel leaves both as they were.
  if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted) return false;

  const QString host = dialog.HostNameEdit()->text();
  const QString serverName = dialog.ServerNameEdit()->text();
  const QString schemaName = dialog.SchemaNameComboBox()->currentText();
  const QString version = dialog.SchemaVersionComboBox()->currentText();
  const QString user = dialog.UserNameEdit()->text();
  QString newPassword = dialog.UserPasswordEdit()->text();
  // All the values are stored, even those that an explicit component keeps from being applied to
  // this table.
  key.WriteString(QStringLiteral("HostName"), host);
  key.WriteString(QStringLiteral("ServerName"), serverName);
  key.WriteString(QStringLiteral("SchemaName"), schemaName);
  key.WriteString(QStringLiteral("SchemaVersion"), version);
  key.WriteString(QStringLiteral("UserName"), user);
  {
    QByteArray plain = newPassword.toUtf8();
    key.WriteString(QStringLiteral("UserPassword"), ProtectMachineText(plain));
    plain.fill('\0');
  }
  // A proxy that already has these texts is not disconnected here. One that differs is
  // disconnected before it takes the new ones; schema and session below follow the same pattern.
  if (!explicitServer && server && (server->Get_HostName() != host || server->Get_ServerName() != serverName)) {
    server->Disconnect();
    server->Set_HostName(host);
    server->Set_ServerName(serverName);
  }
  if (!explicitSchema && schema && (schema->Get_Name() != schemaName || schema->Get_Version() != version)) {
    schema->Disconnect();
    schema->Set_Name(schemaName);
    schema->Set_Version(version);
  }
  // Must follow the schema update, so that the names come from the chosen schema. The dialog has
  // no field for the database: the first listed one is taken, and an empty list keeps the present
  // name.
  if (!explicitDatabase && database && schema) {
    if (const QStringList names = ListOf(schema->Get_DatabaseNames()); !names.isEmpty())
      database->Set_Name(names.first());
  }
  if (!explicitSession && (session->Get_UserName() != user || session->Get_Password() != newPassword)) {
    session->Disconnect();
    session->Set_UserName(user);
    session->Set_Password(newPassword);
  }
  newPassword.fill(u'\0');
  return true;
}

// ---- The viewers

TOVArgumentsViewDlg::TOVArgumentsViewDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_name(new QLineEdit), m_arguments(new QTreeWidget) {
  m_name->setReadOnly(true);
  m_arguments->setObjectName(QStringLiteral("ArgumentsListView"));
  m_arguments->setRootIsDecorated(false);
  m_arguments->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Description"), QStringLiteral("Type")});
  m_arguments->setColumnWidth(0, 40);
  m_arguments->setColumnWidth(1, 200);
  m_arguments->setColumnWidth(2, 100);
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("Name:")));
  nameRow->addWidget(m_name);
  layout->addLayout(nameRow);
  layout->addWidget(m_arguments, 1);
  resize(400, 300);
}

// row must lie between 0 and topLevelItemCount() - 1, since topLevelItem gives null outside that
// range.
int TOVArgumentsViewDlg::StateImage(const QTreeWidget* list, int row) {
  return list->topLevelItem(row)->data(0, kStateImageRole).toInt();
}

// Starts from an empty list, so the same dialog can be given another object. Creating an item with
// the list as its parent appends it, which keeps row i equal to argument i.
void TOVArgumentsViewDlg::FillArguments(TOVProxyWithArguments& proxy) {
  m_arguments->clear();
  const int32_t count = proxy.GetArgumentCount();
  for (int32_t i = 0; i < count; ++i) {
    const ComPtr<IOVArgument> argument = proxy.GetArgument(i);
    QString type = OVFieldTypeName(argument->Get_FieldType());
    if (argument->Get_IsArray()) type += QStringLiteral(" (Array)");
    auto* row = new QTreeWidgetItem(m_arguments, {QString::number(i), argument->Get_Description(), type});
    const bool mandatory = argument->Get_IsMandatory();
    row->setData(0, kStateImageRole, mandatory ? 1 : 0);
    if (mandatory) row->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
  }
}

TOVDBServiceEditDlg::TOVDBServiceEditDlg(QWidget* parent)
    : TOVArgumentsViewDlg(parent),
      m_blocking(new QCheckBox(QStringLiteral("Blocking"))),
      m_returnsValue(new QCheckBox(QStringLiteral("Returns a Value"))),
      m_private(new QCheckBox(QStringLiteral("Private"))) {
  setWindowTitle(QStringLiteral("Orvane Service Editor"));
  auto* checks = new QHBoxLayout;
  // The boxes stay enabled and so keep their normal look, but take neither mouse nor focus, so the
  // user cannot toggle them.
  for (QCheckBox* box : {m_blocking, m_returnsValue, m_private}) {
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    checks->addWidget(box);
  }
  // The base class put the name row at 0 and the list at 1, so inserting at 1 places the checks
  // between them. The cast relies on the base keeping a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, checks);
}

// The first call is made for its effect and its result is dropped. It has to stay ahead of the
// getters, so that flags and arguments are read through the completed link.
void TOVDBServiceEditDlg::SetService(TOVDBService* service) {
  service->GetTransaction();  // a designed service completes its link from the defaults
  m_name->setText(service->ServiceName());
  m_blocking->setChecked(service->GetIsBlocking());
  m_returnsValue->setChecked(service->GetReturnsAValue());
  m_private->setChecked(service->GetIsPrivate());
  FillArguments(*service);
}

TOVSignalEditDlg::TOVSignalEditDlg(QWidget* parent) : TOVArgumentsViewDlg(parent) {
  setWindowTitle(QStringLiteral("Orvane Signal Editor"));
}

// Keeps the order of SetService: the link first, then the name and the arguments.
void TOVSignalEditDlg::SetSignal(TOVSignal* signal) {
  signal->GetSession();  // a designed signal completes its link from the defaults
  m_name->setText(signal->SignalName());
  FillArguments(*signal);
}
