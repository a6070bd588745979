#pragma once
// The logon dialog of the database connection service: host, server name,
// database (typed or chosen), user, password, schema and schema version in
// one column, without animation or advanced dialog.

#include "services/connection/OVLogonForm_FRM.h"

class TImage;

class TOVDBLogonForm : public TOVCustomLogonForm {
  Q_OBJECT
  OV_CLASS(TOVDBLogonForm, TOVCustomLogonForm)
 public:
  explicit TOVDBLogonForm(const TOVLogonFormArgs& args);

  void ValidateValues() override;
  void StoreValues() override;
  void ApplyHostName() override;
  void ApplySchema() override;
  void ServerFound() override;
  void LoadValues() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  // The versions of the chosen schema, the first selected.
  void SchemaNameComboBoxChange();
  // A typed database makes OK available once a version is chosen.
  void DatabaseNameComboBoxExit();

  TImage* LogoImage;
  TLabel* ServerNameLabel;
  TEdit* ServerNameEdit;
  TLabel* SchemaNameLabel;
  TComboBox* SchemaNameComboBox;
  TLabel* SchemaVersionLabel;
  TComboBox* SchemaVersionComboBox;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
