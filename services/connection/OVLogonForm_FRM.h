#pragma once
// The logon dialogs: host, database, user and password, with a look-up of
// the server on the host and of the databases it offers; the advanced
// dialog for server name, schema and schema version.

#include "framework/OVModalForm_FRM.h"
#include "services/connection/OVConnectionService_CO.h"

class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TOVModalButtonBar;
class TRzPanel;
class TSpeedButton;

// A message text by id, through the internationalisation service when there is one.
QString LogonFormText(int32_t id);

class TOVCustomLogonForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVCustomLogonForm, TOVModalForm)
 public:
  explicit TOVCustomLogonForm(const TOVLogonFormArgs& args);

  // The user edit must not be empty.
  virtual void ValidateValues();
  virtual void StoreValues();
  virtual void ApplyHostName();
  // Run once the server was reached.
  virtual void ApplySchema() {}
  virtual void LoadValues();
  virtual void LookUpServer();
  virtual void ClearDatabaseSelection();
  // Run when the server answered.
  virtual void ServerFound() {}
  virtual void FillDatabaseList();

  void BeforeFormIsVisible() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void HostNameEditChange();
  void DatabaseNameComboBoxEnter();
  void OVModalButtonBarModalButtonClick(int button);

  // OK is available while it is among the bar's shown buttons.
  bool OKAvailable() const;
  void SetOKAvailable(bool available);
  // The host text that stands for "no host entered yet".
  QString Placeholder();

  TLabel* HostNameLabel;
  TEdit* HostNameEdit;
  TLabel* DatabaseNameLabel;
  TComboBox* DatabaseNameComboBox;
  TLabel* UserNameLabel;
  TEdit* UserNameEdit;
  TLabel* UserPasswordLabel;
  TEdit* UserPasswordEdit;
  TOVModalButtonBar* OVModalButtonBar;
  TLabel* WaitLabel;

  TOVLogonFormCallback* LogonValues;  // not owned
  bool HostChanged = true;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The edits' column: labels at left, controls at controlLeft, rows of rowHeight from top.
  void PlaceControls(int left, int controlLeft, int controlWidth, int top, int rowHeight);
};

class TOVLogonForm : public TOVCustomLogonForm {
  Q_OBJECT
  OV_CLASS(TOVLogonForm, TOVCustomLogonForm)
 public:
  explicit TOVLogonForm(const TOVLogonFormArgs& args);

  void BeforeFormIsVisible() override;
  void UserPreferencesChange() override;
  void ApplyHostName() override;
  void FillDatabaseList() override;
  void AdvancedButtonClick();

  TRzPanel* AviPanel;
  TImage* AviMissingImage;
  TRzPanel* AdvancedBtnPanel;
  TSpeedButton* AdvancedButton;
  bool AdvancedOpen = false;
};

class TOVAdvancedLogonForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVAdvancedLogonForm, TOVModalForm)
 public:
  explicit TOVAdvancedLogonForm(const TOVContainedFormArgs& args);

  void BeforeFormIsVisible() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void FillSchemaNames();
  void SchemaNameComboBoxChange();
  void ServerNameEditChange() { ServerChanged = true; }
  void ServerControlEnter() { ProbeServer(); }
  // True when the server of the edit answers (probed only after a change);
  // the proxy keeps its own server name.
  bool ProbeServer();
  void ModalButtonBarModalButtonClick(int button);

  TOVModalButtonBar* ModalButtonBar;
  TGroupBox* ServerGroupBox;
  TLabel* ServerNameLabel;
  TEdit* ServerNameEdit;
  TLabel* SchemaNameLabel;
  TComboBox* SchemaNameComboBox;
  TLabel* SchemaVersionLabel;
  TComboBox* SchemaVersionComboBox;

  TOVLogonFormCallback* LogonValues = nullptr;  // not owned
  bool ServerChanged = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
