#pragma once
// The System Administration dialog: one tab per administration page that a
// plug-in registered and the user may use, each page made by its verb when
// its tab is first shown. All pages edit in the dialog's change-log
// transaction (with a BR-trigger transaction below it): OK and Apply commit
// it, Cancel rolls it back.

#include <memory>
#include <vector>

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"

class TOVAppletHostPanel;
class TOVPageControl;
class TOVTransaction;
class TOVReadWriteTransaction;
class TTabSheet;

// The sys-infos key of the page list, the channels the dialog sends on.
inline const QString COVAdministrationPagesKey = QStringLiteral("{287A5681-A4E7-11D2-9BDA-00805F4955AC}");
inline const QString COVAdministrationPageShownChannel = QStringLiteral("{0153F624-4401-11D2-BC68-0008C710586E}");
inline const QString COVAdministrationPageLeftChannel = QStringLiteral("{7C1291F1-4721-11D2-BC68-0008C710586E}");
inline const QString COVAdministrationBeforeCommitChannel = QStringLiteral("{0153F623-4401-11D2-BC68-0008C710586E}");
inline const QString COVAdministrationRefreshedChannel = QStringLiteral("{E7D1E9B1-6429-11D2-9BCF-00805F4955AC}");
// The Errors... button's place in the button bar.
constexpr TOVModalButton AdministrationErrorsButton = ovmbFinish;

// What the dialogs that host administration pages share: the button bar (OK,
// Cancel, Apply, Errors...) and the change-log transaction (with a BR-trigger
// transaction below it) that the pages edit in. OK and Apply commit it
// (Apply refreshes it and waits for the next change), Cancel tells the pages
// and rolls it back; the error count enables Errors... and shows the errors
// unless they are only warnings.
class TOVAdministrationCommitter {
 public:
  // The bar and the transactions become components of the dialog.
  explicit TOVAdministrationCommitter(TOVModalForm& dialog);
  // Before the dialog's components go: the transactions tell it nothing more.
  ~TOVAdministrationCommitter();

  // The change-log transaction under the session's root: read-only for a
  // read-only access right, else connected.
  void Attach(IOVSession* session, int32_t accessRight);
  void ButtonClick(TOVModalButton button);
  void SetButtonEnabled(TOVModalButton button, bool enabled);
  void ShowErrors();

  TOVModalButtonBar* ButtonBar = nullptr;
  TOVTransaction* ChangeLogTransaction = nullptr;
  TOVTransaction* BRTriggerTransaction = nullptr;
  bool Cancelled = false;
  bool Committing = false;

 private:
  bool Commit(bool apply);

  TOVModalForm& m_dialog;
  bool m_errorsEnabled = false;
};

// A dialog whose pages edit in its committer's transactions.
class TOVCommittingDialog {
 public:
  virtual TOVAdministrationCommitter& Committer() = 0;

 protected:
  ~TOVCommittingDialog() = default;
};

// A tab of the dialog.
struct TOVInnerFormInfos {
  QString GUID;  // the page verb's
  QString Caption;
  QString Hint;
  bool Created = false;
  TTabSheet* Sheet = nullptr;
  TOVAppletHostPanel* HostPanel = nullptr;
};

// The page list: the 38-character GUIDs concatenated; a piece that is not
// one gives message (once each), the rest are still read.
QStringList ParseAdministrationPages(const QString& list, const QString& className, QStringList* messages);

class TOVAdministrationForm : public TOVModalForm, public TOVCommittingDialog {
  Q_OBJECT
  OV_CLASS(TOVAdministrationForm, TOVModalForm)
 public:
  explicit TOVAdministrationForm(const TOVContainedFormArgs& args);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void CreateInnerObjects() override;
  TIniOut* HasPersistentProperties() override;
  void AfterRegistrationWithContainer() override;
  TOVAdministrationCommitter& Committer() override { return m_committer; }

  void PageControlChange(TObject* sender);
  void ButtonClick(TOVModalButton button) { m_committer.ButtonClick(button); }
  void ApplyChanges() { ButtonClick(ovmbApply); }
  void ShowErrors() { m_committer.ShowErrors(); }

  // The committer's.
  TOVModalButtonBar* OVModalButtonBar = nullptr;
  TOVTransaction* ChangeLogTransaction = nullptr;
  TOVTransaction* BRTriggerTransaction = nullptr;
  TOVPageControl* PageControl = nullptr;
  std::vector<std::unique_ptr<TOVInnerFormInfos>> Pages;
  int32_t ActivePageIndex = 0;
  int32_t HelpContext = 0;

 protected:
  void AfterConstruction() override;

 private:
  void ReadPages();
  // The page of a tab sheet; nil for none.
  TOVInnerFormInfos* PageOf(TTabSheet* sheet) const;
  void ShowActivePage();
  void LeavePage(TTabSheet* sheet);

  TOVAdministrationCommitter m_committer;
  TTabSheet* m_shownSheet = nullptr;  // the sheet shown last
};

// IOVDataSource and IOVAdministrationForm of a committing dialog, for its pages.
class TOVAdministrationFormInnerObject
    : public TImplements<TOVModalFormInnerObject, IOVDataSource, IOVAdministrationForm> {
  OV_CLASS(TOVAdministrationFormInnerObject, TOVModalFormInnerObject)
 public:
  using TImplements::TImplements;
  // The dialog's committer; nil while the dialog is not (or no longer) there.
  TOVAdministrationCommitter* Committer() const;

  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT OnUpdatesAvailable(IOVTransaction* transaction) override;
  HRESULT Get_ClassesUsed(OleVariant& value) override;
  HRESULT StartBusy() override;
  HRESULT EndBusy() override;
  HRESULT ApplyChanges() override;
};
