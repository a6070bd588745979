/*
 * Extends the common logon dialog with server name, schema and schema version, laid out in one
 * column under a logo. The texts come from persistent properties or from LogonValues, are checked
 * by ValidateValues and go back to LogonValues in StoreValues. When the server answers,
 * ServerFound fills the schema list, and the chosen schema in turn fills the version list.
 * ApplyHostName and ApplySchema pass the entries on to the server and schema objects held by
 * LogonValues, so both must be set by then. Each override runs the inherited step first, except
 * the event filter, which runs it last.
 */
#include "services/dbconnection/OVDBLogonForm_FRM.h"

#include <QtGui/QPainter>

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The width leaves 12 on both sides of the 244 wide column: 12 + 244 + 12 = 268.
const TFormResourceRegistration dbLogonResource(TOVDBLogonForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(268, 389);
});

// Used by LoadClassContext for a property that has no stored value.
const QString kDefaultServerName = QStringLiteral("OrvaneOS20");
const QString kDefaultSchemaName = QStringLiteral("Orvane");
const QString kDefaultSchemaVersion = QStringLiteral("2_005");

// The product's 64 x 64 logo: a server with a key.
QImage Logo() {
  QImage image(64, 64, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it must be cleared before anything is painted on it.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x1f, 0x3a, 0x5f), 2));
  painter.setBrush(QColor(0xd6, 0xe2, 0xf0));
  // Three boxes at y 6, 22 and 38, each 13 high with a gap of 3; the lights below use the same
  // step of 16.
  for (int row = 0; row < 3; ++row) painter.drawRoundedRect(8, 6 + row * 16, 36, 13, 3, 3);
  painter.setBrush(QColor(0x3c, 0x9a, 0x5a));
  for (int row = 0; row < 3; ++row) painter.drawEllipse(QPoint(37, 12 + row * 16), 2, 2);
  // The key is drawn last because its ring overlaps the lowest box.
  painter.setPen(QPen(QColor(0xc0, 0x8a, 0x10), 3));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPoint(44, 48), 7, 7);
  painter.drawLine(38, 53, 26, 60);
  painter.drawLine(30, 58, 28, 54);
  return image;
}

// The drop-down style accepts typed text, so a schema or version can be entered while the list is
// still empty.
TComboBox* EditableCombo(TComponent* owner, QWidget* parent, const QString& name) {
  auto* combo = MakeControl<TComboBox>(owner, parent, name);
  combo->SetStyle(csDropDown);
  return combo;
}

}  // namespace

TOVDBLogonForm::TOVDBLogonForm(const TOVLogonFormArgs& args) : TOVCustomLogonForm(args) {
  SetName(QStringLiteral("DBLogonForm"));
  LogoImage = MakeControl<TImage>(this, this, QStringLiteral("LogoImage"));
  LogoImage->SetBounds(8, 8, 64, 64);
  LogoImage->SetPicture(Logo());

  ServerNameEdit = MakeControl<TEdit>(this, this, QStringLiteral("ServerNameEdit"));
  // A new server name goes through the same handler as a new host name.
  ServerNameEdit->OnChange = [this](TObject*) { HostNameEditChange(); };
  ServerNameLabel = MakeControl<TLabel>(this, this, QStringLiteral("ServerNameLabel"));
  ServerNameLabel->SetCaption(QStringLiteral("&Server Name:"));
  ServerNameLabel->setBuddy(ServerNameEdit);
  DatabaseNameComboBox->SetStyle(csDropDown);
  SchemaNameComboBox = EditableCombo(this, this, QStringLiteral("SchemaNameComboBox"));
  SchemaNameComboBox->OnChange = [this](TObject*) { SchemaNameComboBoxChange(); };
  SchemaNameLabel = MakeControl<TLabel>(this, this, QStringLiteral("SchemaNameLabel"));
  SchemaNameLabel->SetCaption(QStringLiteral("S&chema Name:"));
  SchemaNameLabel->setBuddy(SchemaNameComboBox);
  SchemaVersionComboBox = EditableCombo(this, this, QStringLiteral("SchemaVersionComboBox"));
  SchemaVersionLabel = MakeControl<TLabel>(this, this, QStringLiteral("SchemaVersionLabel"));
  SchemaVersionLabel->SetCaption(QStringLiteral("Schema &Version:"));
  SchemaVersionLabel->setBuddy(SchemaVersionComboBox);

  // One column under the logo, a label above each control, in tab order.
  const std::pair<TLabel*, QWidget*> rows[] = {{HostNameLabel, HostNameEdit},
                                               {ServerNameLabel, ServerNameEdit},
                                               {DatabaseNameLabel, DatabaseNameComboBox},
                                               {UserNameLabel, UserNameEdit},
                                               {UserPasswordLabel, UserPasswordEdit},
                                               {SchemaNameLabel, SchemaNameComboBox},
                                               {SchemaVersionLabel, SchemaVersionComboBox}};
  // The logo ends at 72 and the first row starts at 78. Each row takes 38: a label of 14, the
  // control at 15 with a height of 21, and a gap of 2. The seventh row starts at 78 + 6 * 38 =
  // 306, and its control ends at 342.
  int y = 78;
  QWidget* previous = nullptr;
  for (const auto& [label, control] : rows) {
    label->SetBounds(12, y, 244, 14);
    control->setGeometry(12, y + 15, 244, 21);
    // Chains each control to the one before, so the order of the table is also the tab order; the
    // first has no predecessor.
    if (previous) setTabOrder(previous, control);
    previous = control;
    y += 38;
  }
  WaitLabel->SetWordWrap(true);
  WaitLabel->SetBounds(8, 4, 100, 32);
}

// After the inherited check, the first empty field in the order server, schema, version gets the
// focus and the exception ends the check. An empty database name is not tested here.
void TOVDBLogonForm::ValidateValues() {
  TOVCustomLogonForm::ValidateValues();
  const std::pair<QWidget*, QString> fields[] = {{ServerNameEdit, ServerNameEdit->Text()},
                                                 {SchemaNameComboBox, SchemaNameComboBox->Text()},
                                                 {SchemaVersionComboBox, SchemaVersionComboBox->Text()}};
  for (const auto& [control, text] : fields)
    if (text.isEmpty()) {
      control->setFocus();
      throw Exception(LogonFormText(SMissingMandatoryField));
    }
}

void TOVDBLogonForm::StoreValues() {
  TOVCustomLogonForm::StoreValues();
  LogonValues->ServerName = ServerNameEdit->Text();
  LogonValues->SchemaName = SchemaNameComboBox->Text();
  LogonValues->SchemaVersion = SchemaVersionComboBox->Text();
}

void TOVDBLogonForm::ApplyHostName() {
  TOVCustomLogonForm::ApplyHostName();
  LogonValues->Server->Set_ServerName(ServerNameEdit->Text());
}

void TOVDBLogonForm::ApplySchema() {
  TOVCustomLogonForm::ApplySchema();
  LogonValues->Schema->Set_Name(SchemaNameComboBox->Text());
  LogonValues->Schema->Set_Version(SchemaVersionComboBox->Text());
}

void TOVDBLogonForm::ServerFound() {
  TOVCustomLogonForm::ServerFound();
  SchemaNameComboBox->Items().Clear();
  // A null list counts as an empty one. Without any names the method ends before it touches the
  // version list or OK.
  if (ComPtr<IOVStringList> names = LogonValues->Server->Get_SchemaNames())
    for (int32_t n = 0; n < names->Get_Count(); ++n) SchemaNameComboBox->Items().Add(names->Get_Strings(n));
  if (SchemaNameComboBox->Items().Count() == 0) return;
  SchemaNameComboBox->SetItemIndex(0);
  // Called directly so that the versions match the schema just selected. It may return early when
  // that schema has no versions; OK is made available below all the same, and ValidateValues still
  // refuses an empty version.
  SchemaNameComboBoxChange();
  SetOKAvailable(true);
}

void TOVDBLogonForm::LoadValues() {
  TOVCustomLogonForm::LoadValues();
  // Only filled values replace the control's text, so an empty one does not wipe out a stored or
  // default entry.
  if (!LogonValues->ServerName.isEmpty()) ServerNameEdit->SetText(LogonValues->ServerName);
  if (!LogonValues->SchemaName.isEmpty()) SchemaNameComboBox->SetText(LogonValues->SchemaName);
  if (!LogonValues->SchemaVersion.isEmpty()) SchemaVersionComboBox->SetText(LogonValues->SchemaVersion);
}

void TOVDBLogonForm::SchemaNameComboBoxChange() {
  // Cleared before any test, so versions of the previous schema never remain in the list when the
  // look-up is skipped or finds nothing.
  SchemaVersionComboBox->Items().Clear();
  const QString schema = SchemaNameComboBox->Text();
  // The order matters: LogonValues is tested before its Server is used, and the server is asked
  // only when there is a schema name.
  if (schema.isEmpty() || !LogonValues || !LogonValues->Server->CheckConnected()) return;
  ComPtr<IOVStringList> versions = LogonValues->Server->Get_SchemaVersions(schema);
  if (!versions || versions->Get_Count() == 0) return;
  for (int32_t n = 0; n < versions->Get_Count(); ++n) SchemaVersionComboBox->Items().Add(versions->Get_Strings(n));
  SchemaVersionComboBox->SetItemIndex(0);
  SetOKAvailable(true);
}

void TOVDBLogonForm::DatabaseNameComboBoxExit() {
  // With version index 0 and an empty database OK is withdrawn, and with a database it is offered.
  // With no version selected OK stays as it is.
  if (SchemaVersionComboBox->ItemIndex() >= 0) SetOKAvailable(!DatabaseNameComboBox->Text().isEmpty());
}

// The property names must match those read in LoadClassContext, or the entries fall back to the
// defaults the next time.
void TOVDBLogonForm::SaveClassContext() {
  TOVCustomLogonForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("ServerName"), OleVariant(ServerNameEdit->Text()));
  WritePersistentProperty(QStringLiteral("SchemaName"), OleVariant(SchemaNameComboBox->Text()));
  WritePersistentProperty(QStringLiteral("SchemaVersion"), OleVariant(SchemaVersionComboBox->Text()));
}

void TOVDBLogonForm::LoadClassContext() {
  TOVCustomLogonForm::LoadClassContext();
  ServerNameEdit->SetText(
      ReadPersistentPropertyWithDefault(QStringLiteral("ServerName"), OleVariant(kDefaultServerName)).ToString());
  SchemaNameComboBox->SetText(
      ReadPersistentPropertyWithDefault(QStringLiteral("SchemaName"), OleVariant(kDefaultSchemaName)).ToString());
  SchemaVersionComboBox->SetText(
      ReadPersistentPropertyWithDefault(QStringLiteral("SchemaVersion"), OleVariant(kDefaultSchemaVersion))
          .ToString());
}

bool TOVDBLogonForm::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the combo box is recognised by its FocusOut event. The event is only observed here and
  // still goes to the inherited filter.
  if (watched == DatabaseNameComboBox && event->type() == QEvent::FocusOut) DatabaseNameComboBoxExit();
  return TOVCustomLogonForm::eventFilter(watched, event);
}
