#pragma once
// The "Column Selector" window: a page control with one tab per grid, and
// OK, Cancel and Apply, which are enabled only while every tab has a checked
// column. With a registry path set, the window opens where and as large as
// the user last left it ("DBGridChooserTop", "...Left", "...Height",
// "...Width"), always on the screen.

#include "platform/registry/RegistryTypes.h"
#include "platform/vcl/Forms.h"

class TButton;
class TImageList;
class TOVColumnChooserForm;
class TOVPageControl;
class TPanel;

// The tool-button images, in both image lists.
enum TOVColumnChooserImage { ovciMoveUp, ovciMoveDown, ovciCheckAll, ovciUncheckAll };

class OVORVANE20_EXPORT TOVDBGridChooserForm : public TForm {
  OV_CLASS(TOVDBGridChooserForm, TForm)
 public:
  explicit TOVDBGridChooserForm(TComponent* owner);
  ~TOVDBGridChooserForm() override;

  void SetRegistryRootKey(HKEY root) { m_registryRoot = root; }
  // Empty keeps neither position nor size.
  void SetRegistryPath(const QString& path) { m_registryPath = path; }
  bool CanApply() const { return m_canApply; }
  // Enables OK and Apply.
  void Set_CanApply(bool canApply);
  // Whether every tab has at least one checked item.
  void CalculateCanApply();
  // Writes top, left, height and width; raises "Cannot open registry:" and
  // the path when the key cannot be opened.
  void PersistPosition();
  // Centres the window, takes the stored size and place and keeps it on the screen.
  void RestorePersistedPosition();

  TOVPageControl* PageControl() const { return m_pageControl; }
  // The chooser form on tab index; nullptr for none.
  TOVColumnChooserForm* ColumnChooserForm(int index) const;
  TImageList* Images() const { return m_images; }
  TImageList* DisabledImages() const { return m_disabledImages; }
  TButton* OkButton() const { return m_okButton; }
  TButton* CancelButton() const { return m_cancelButton; }
  TButton* ApplyButton() const { return m_applyButton; }

  // OK and Apply run it.
  TNotifyEvent OnApply;

 protected:
  void DoShow() override;
  void DoClose(TCloseAction& action) override;

 private:
  void LoadImages();

  HKEY m_registryRoot;
  QString m_registryPath;
  bool m_canApply = true;
  TOVPageControl* m_pageControl;
  TPanel* m_bottomPanel;
  TPanel* m_buttonPanel;
  TButton* m_okButton;
  TButton* m_cancelButton;
  TButton* m_applyButton;
  TImageList* m_images;
  TImageList* m_disabledImages;
};
