#pragma once
// The Strings Test: compares the texts the application resolves by message
// number with the descriptions the message database holds for one language,
// section by section, in a coloured log that can be filtered and saved as
// rich text.

#include <memory>
#include <vector>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "plugins/debug/OVMessageDatabase_UNT.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TListView;
class TOVRichEdit;
class TOVShrinkPanel;
class TSaveDialog;

// A log entry: 0 the text matches, 1 it differs, 3 a section starts.
struct TOVTestMessage {
  QString Text;
  int Kind = 0;
};

class TOVStringsTestApplet : public TOVAppletForm {
  OV_CLASS(TOVStringsTestApplet, TOVAppletForm)
 public:
  explicit TOVStringsTestApplet(const TOVContainedFormArgs& args);
  ~TOVStringsTestApplet() override;

  void ConnectButtonClick();
  void SelectAllButtonClick();
  void SelectNoneButtonClick();
  // Raises "Select a language." when no language is chosen.
  void TestButtonClick();
  void ClearLogButtonClick();
  void SaveLogButtonClick();
  void ShowErrorsOnlyCheckBoxClick();

  const std::vector<TOVTestMessage>& Entries() const { return m_entries; }

  // The application's texts, kept from construction on.
  ComPtr<IOVIntlService> Intl;

  TOVShrinkPanel* LogInfoShrinkPanel;
  TEdit* AliasNameEdit;
  TEdit* UserNameEdit;
  TEdit* PasswordEdit;
  TButton* ConnectButton;
  TComboBox* LanguageComboBox;
  TListView* SectionsDBGrid;
  TButton* SelectAllButton;
  TButton* SelectNoneButton;
  TButton* TestButton;
  TOVRichEdit* LogRichEdit;
  TButton* ClearLogButton;
  TButton* SaveLogButton;
  TCheckBox* ShowErrorsOnlyCheckBox;
  TSaveDialog* LogSaveDialog;

 private:
  void TestSection(const TOVMessageSection& section);
  void Store(QString text, int kind);
  void Show(const TOVTestMessage& entry);

  TOVMessageDatabase m_database;
  QList<TOVMessageSection> m_sections;  // the rows of SectionsDBGrid
  QList<int32_t> m_languageIds;         // the items of LanguageComboBox
  std::vector<TOVTestMessage> m_entries;
};
