#pragma once
// The options dialog: it makes its pages by executing the verbs its subclass
// names, shows each page as a tab, sizes itself to them, exchanges values
// with its caller through a callback, and on OK or Apply saves every changed
// page and tells the owning applet, or the whole system when user
// preferences changed.

#include <QtCore/QStringList>

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"

class TOVPageControl;

// The values a dialog exchanges with its caller; subclasses add theirs.
class OVFRAMEWORK20_EXPORT TOVOptionsFormCallback : public TPersistent {
  OV_CLASS(TOVOptionsFormCallback, TPersistent)
 public:
  // From another callback: Accepted; anything else is refused.
  void Assign(const TPersistent* source) override;

  // OK or Apply pressed; False once cancelled.
  bool Accepted = false;
};

class OVFRAMEWORK20_EXPORT TOVOptionsForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVOptionsForm, TOVModalForm)
 public:
  explicit TOVOptionsForm(const TOVContainedFormArgs& args);

  // Subclasses copy the callback's values into the pages and back.
  virtual void UpdateFormFromCallback() {}
  virtual void UpdateCallbackFromForm() {}
  // Subclasses add the verb GUIDs of their pages.
  virtual void HasInnerOptionsForms(QStringList& list) {}

  void FormShow(TObject* sender) override;
  void OVModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  // A page's change enables Apply.
  void NotificationFromContained(const QString& code, OleVariant& data) override;
  // Ignored while the dialog fills itself.
  void SetDirty(bool value) override;
  // Position and size, then the tab shown last ("ActivePage").
  void LoadClassContext() override;
  void SaveClassContext() override;
  // Every contained form becomes a tab.
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override;
  void PageControlChange(TObject* sender);
  // As preference 19 "Option Form Auto Sizing" says: n never, o the active
  // page once, p the active page at every change, a the largest page once.
  void AdjustFormSize();

  TOVModalButtonBar* OVModalButtonBar;
  TOVPageControl* PageControl;
  bool AlreadySized = false;
  bool Updating = false;
  bool Constructing = false;
  int32_t ActivePageIndex = 0;
  TOVOptionsFormCallback* Callback = nullptr;  // not owned

 protected:
  // Makes the pages.
  void AfterConstruction() override;

 private:
  // Saves each changed page in registration order; false, with that page's
  // tab active, at the first page that did not save.
  bool SaveChangedPages(bool& optionsChanged, bool& preferencesChanged);
  // The larger of a tab's controls area and its page's minimum size.
  TPoint MeasureTab(int index);
  QString AutoSizingMode();
};
