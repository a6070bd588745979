#pragma once
// The tables of the setup class detail applet: the class, its values and
// their transitions for the setup matrix, the transitions of the class as a
// list with the value codes to choose from, and the production resources the
// class applies to. TOVSetupDetailDataModule holds what the setup value
// detail's module shares: the duration texts, the choice of a value by its
// code, and the transition list's post handling.

#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/DBLinks.h"

class TStringField;

class TOVSetupDetailDataModule : public TOVDataModule {
  OV_CLASS(TOVSetupDetailDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // Tells the user a warning by message id; a message box unless replaced.
  std::function<void(int32_t messageID)> OnWarning;

  // Empty for null, else the duration with precision 2 in the automatic unit.
  void DurationGetText(TField* sender, QString& text, bool displayText);
  // Seconds when no unit is typed; an unreadable or negative text warns 12615 and stores 0.
  void DurationSetText(TField* sender, const QString& text);
  // The id of the value whose code is the text (exact case) into the key field; nothing when none has it.
  void SetupValueLookupSetText(TField* sender, const QString& text);
  void TransitionTableBeforePost(TDataSet* dataSet);
  void TransitionTableAfterPost(TDataSet* dataSet);

 protected:
  struct TTableSpec {
    TOVTable** table;
    const char* name;
    const char* className;
    TDataSource* master;  // nullptr: none
    const char* index;
    // "path", "path!" read-only, "path*" required, "path~" a duration shown by DurationGetText,
    // "path#" a duration also typed through DurationSetText (tag 1)
    QStringList fields;
  };
  // Makes the tables (in a builder); masters and fields follow in Construct, once the module has its transactions.
  void MakeTables(const std::vector<TTableSpec>& specs);
  void Construct() override;
  // The lookups and handlers, after the fields.
  virtual void Configure() {}
  TDataSource* MakeSource(const char* name, TDataSet* dataSet);
  // A lookup of the value code through the lookup table, set by its text.
  TStringField* AddValueLookup(TOVTable& table, const char* name, const char* keyField, TOVTable* lookup);
  void Warn(int32_t messageID);

 private:
  std::vector<TTableSpec> m_specs;
};

class TSetupClassDetailDataModule : public TOVSetupDetailDataModule {
  OV_CLASS(TSetupClassDetailDataModule, TOVSetupDetailDataModule)
 public:
  using TOVSetupDetailDataModule::TOVSetupDetailDataModule;

  TOVTable* SetupClassDetailTable = nullptr;
  TOVTable* SetupClassTable = nullptr;
  TOVTable* SetupValueTable = nullptr;
  TOVTable* ValueTransitionTable = nullptr;
  TOVTable* SetupTimeTextTable = nullptr;
  TOVTable* SetupValueLookupTable = nullptr;
  TOVTable* ApplicableResourceTable = nullptr;
  TDataSource* SetupClassDetailSource = nullptr;
  TDataSource* SetupClassSource = nullptr;
  TDataSource* SetupValueSource = nullptr;

  void OpenTables() override;
  void CloseTables() override;
  void RefreshSetupTimeTextTables();
  // The list holds the transitions between the values of the class (those from any of its values).
  void ShowSetupTimesOf(int32_t setupClassID);
  void Build();

 protected:
  void Configure() override;
};
