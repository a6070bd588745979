#pragma once
// The shell's small windows: the About box, the splash, the profile chooser,
// the close question and the view-name dialog.

#include <QtCore/QStringList>

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVModalForm_FRM.h"
#include "framework/OVStyleForm_FRM.h"
#include "ovshell_export.h"

class QTreeWidgetItem;
class TButton;
class TCheckBox;
class TEdit;
class TImage;
class TLabel;
class TListBox;
class TListView;
class TQVersionInfo;
class TRzPanel;
class TRzProgressBar;
class TStrings;

// Help > About: the product's labels and the loaded plug-ins, sortable by
// any column.
class OVSHELL_EXPORT TOVAboutForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVAboutForm, TOVModalForm)
 public:
  enum TColumn { ColName, ColFile, ColBuild, ColVersion };
  // The Build cell's date (0: none), kept beside its text.
  static constexpr int BuildDateRole = Qt::UserRole + 1;

  explicit TOVAboutForm(const TOVContainedFormArgs& args);

  void FormShow(TObject* sender) override;
  // The same column again reverses the direction.
  void PlugInListViewColumnClick(int column);
  void SortPlugIns();
  // Negative, zero or positive as item1 sorts before, with or after item2.
  int ComparePlugIns(QTreeWidgetItem* item1, QTreeWidgetItem* item2) const;

  TRzPanel* InformationPanel;
  TImage* AboutImage;
  TLabel* RzLabelProductLine;
  TLabel* RzLabelProduct;
  TLabel* ProductOfLabel;
  TLabel* RzLabelCompany;
  TLabel* RzLabelCopyright;
  TLabel* VersionLabel;
  TLabel* VersionValueLabel;
  TLabel* BuildLabel;
  TLabel* BuildValueLabel;
  TRzPanel* PlugInPanel;
  TLabel* LoadedPlugInsLabel;
  TListView* PlugInListView;
  TButton* OKButton;
  TQVersionInfo* QVersionInfo;
  int SortColumn = 0;
  bool SortAscending = true;

 private:
  void FillPlugInList();
  void ShowVersion();
};

// The product's About box: the plug-in list fills the window, and the hidden
// word typed in it opens the game in a panel at its right.
class OVSHELL_EXPORT TOVQuorvinAboutForm : public TOVAboutForm {
  Q_OBJECT
  OV_CLASS(TOVQuorvinAboutForm, TOVAboutForm)
 public:
  explicit TOVQuorvinAboutForm(const TOVContainedFormArgs& args);
  ~TOVQuorvinAboutForm() override;

  void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) override;
  // Every contained form goes into the game's panel.
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override;
  void FormResize(TObject* sender) override;

  // The class of the game form (the falling-blocks game unless set); none:
  // the panel opens empty.
  static TOVContainedFormClass& GameFormClass();

  TRzPanel* KrindlePanel;
  TStrings* TypedKeys;
  bool GameShown = false;

 private:
  void ShowGame();
};

// Shown while the program starts: the welcome text, one message line and a
// progress bar advanced by one part per step.
class OVSHELL_EXPORT TOVLoadingAndWelcomeForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVLoadingAndWelcomeForm, TOVModalForm)
 public:
  explicit TOVLoadingAndWelcomeForm(const TOVContainedFormArgs& args);

  virtual QString GetWelcomeText();
  // Shows text at once.
  void SetMessage(const QString& text);
  void FormShow(TObject* sender) override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  TImage* LogoImage;
  TRzPanel* WelcomePanel;
  TLabel* MsgLabel;
  TRzProgressBar* ProgressBar;
};

struct TOVProfileChooserFormCallback {
  int32_t InitialIndex = 0;
  int32_t SelectedIndex = -1;
  bool AlwaysUse = false;
};

class OVSHELL_EXPORT TOVProfileChooserForm : public TOVStyleForm {
  Q_OBJECT
  OV_CLASS(TOVProfileChooserForm, TOVStyleForm)
 public:
  explicit TOVProfileChooserForm(TOVProfileChooserFormCallback& callback);

  void SetProfiles(const TStrings& profiles);
  // OK stores the selection (-1: none) and the box into the callback.
  void OKButtonClick();

  TListBox* ListBox;
  TCheckBox* DontDisplayCheckBox;
  TButton* OKButton;
  TButton* CancelButton;

  void FormShow(TObject* sender) override;

 private:
  TOVProfileChooserFormCallback& m_callback;
};

// "Do you want to close the application?" with Yes and No (only Yes closes;
// Esc and the close button count as No); either button
// stores the box into DontShowAgain when one is given.
class OVSHELL_EXPORT TOVCloseQueryForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVCloseQueryForm, TOVModalForm)
 public:
  explicit TOVCloseQueryForm(const TOVContainedFormArgs& args);

  void FormShow(TObject* sender) override;
  void ButtonClick(int result);
  void WndProc(TMessage& message) override;

  TImage* QuestionImage;
  TLabel* MsgLabel;
  TCheckBox* DontShowThisAgainCheckBox;
  TButton* YesButton;
  TButton* NoButton;
  bool* DontShowAgain = nullptr;  // the caller's
};

struct TOVNewViewFormCallBack {
  QString ViewName;  // in: the current name; out: the name entered
};

// Asks for a view's name: the edit starts with the callback's name, OK
// stores the edit into it.
class OVSHELL_EXPORT TOVNewViewForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVNewViewForm, TOVModalForm)
 public:
  explicit TOVNewViewForm(const TOVContainedFormArgs& args);

  void FormShow(TObject* sender) override;
  void OKButtonClick();

  TLabel* PromptLabel;
  TEdit* ViewNameEdit;
  TButton* OKButton;
  TButton* CancelButton;
  TOVNewViewFormCallBack* CallBack = nullptr;  // the caller's
};
