#pragma once
// The server editor (the data components' connection defaults in the
// machine key, applied to a table's default proxies) and the read-only
// viewers of a server service and of a signal.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>

#include "data/OVDataSet_CMP.h"
#include "ovdevtools_export.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;
class TOVDBService;
class TOVProxyWithArguments;
class TOVSignal;

// A combo box that asks for its items each time its list opens.
class OVDEVTOOLS_EXPORT TOVDropDownComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  void showPopup() override;
};

class OVDEVTOOLS_EXPORT TOVCORBAServerEditDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TOVCORBAServerEditDlg(QWidget* parent = nullptr);
  // Accepts the table and does nothing with it.
  void SetTable(TOVTable*) {}

  QLineEdit* HostNameEdit() const { return m_host; }
  QLineEdit* ServerNameEdit() const { return m_server; }
  TOVDropDownComboBox* SchemaNameComboBox() const { return m_schemaName; }
  TOVDropDownComboBox* SchemaVersionComboBox() const { return m_schemaVersion; }
  QLineEdit* UserNameEdit() const { return m_user; }
  QLineEdit* UserPasswordEdit() const { return m_password; }
  QDialogButtonBox* ButtonBar() const { return m_buttons; }
  int ImageIndex() const { return m_imageIndex; }
  QTimer* ImageTimer() const { return m_timer; }

  // The refreshes of the schema lists, each through a server proxy of its own.
  void FillSchemaNames();
  void FillSchemaVersions();
  void ServerNameChanged();
  void SchemaNameChanged();
  void SchemaVersionChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The names the server lists (all=true) or the versions of the schema; none when it does not connect.
  QStringList Ask(bool schemaNames, const QString& schemaName);
  void NextImage();

  QLineEdit* m_host;
  QLineEdit* m_server;
  TOVDropDownComboBox* m_schemaName;
  TOVDropDownComboBox* m_schemaVersion;
  QLineEdit* m_user;
  QLineEdit* m_password;
  QLabel* m_image;
  QTimer* m_timer;
  QDialogButtonBox* m_buttons;
  int m_imageIndex = 0;
  int m_quiet = 0;
};

// The server editor's steps on a table: the defaults key read into the
// dialog, run modally through run (the dialog's exec by default), written on
// OK (the password sealed) and applied to the default proxies of the levels
// the table has no explicit component for. False when cancelled or when the
// key cannot be opened.
OVDEVTOOLS_EXPORT bool OVRunServerEditor(TOVTable* table, QWidget* parent,
                                         const std::function<int(TOVCORBAServerEditDlg&)>& run = {});

// The argument rows of a service or a signal: index, description, type name
// (" (Array)" for an array); the mandatory ones carry state image 1.
class OVDEVTOOLS_EXPORT TOVArgumentsViewDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TOVArgumentsViewDlg(QWidget* parent);
  QLineEdit* NameEdit() const { return m_name; }
  QTreeWidget* ArgumentsListView() const { return m_arguments; }
  // The state image of a row (0 none, 1 mandatory).
  static int StateImage(const QTreeWidget* list, int row);

 protected:
  void FillArguments(TOVProxyWithArguments& proxy);
  QLineEdit* m_name;
  QTreeWidget* m_arguments;
};

class OVDEVTOOLS_EXPORT TOVDBServiceEditDlg : public TOVArgumentsViewDlg {
  Q_OBJECT
 public:
  explicit TOVDBServiceEditDlg(QWidget* parent = nullptr);
  void SetService(TOVDBService* service);
  QCheckBox* BlockingCheckBox() const { return m_blocking; }
  QCheckBox* ReturnsValueCheckBox() const { return m_returnsValue; }
  QCheckBox* PrivateCheckBox() const { return m_private; }

 private:
  QCheckBox* m_blocking;
  QCheckBox* m_returnsValue;
  QCheckBox* m_private;
};

class OVDEVTOOLS_EXPORT TOVSignalEditDlg : public TOVArgumentsViewDlg {
  Q_OBJECT
 public:
  explicit TOVSignalEditDlg(QWidget* parent = nullptr);
  void SetSignal(TOVSignal* signal);
};
