#pragma once
// The colour options page: the colours of the colour options object of the
// nearest form that has one, each with its swatch, edited with the colour
// dialog and put back to its default; a separator between groups. Saving
// hands the colours to the object (a colour that follows a preference writes
// the preference; the holder persists the private ones). A preference that
// is no number shows the colour's default. Without an options object the
// list stays empty.

#include <memory>
#include <vector>

#include "framework/OVPreferencesForm_FRM.h"
#include "platform/vcl/ListCtrls.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TButton;
class TColorDialog;
class TGroupBox;

struct TOVColorItem {
  int32_t Index = 0;
  TColor Color = 0;
};

class TOVColorOptionsInnerForm : public TOVPreferencesForm {
  OV_CLASS(TOVColorOptionsInnerForm, TOVPreferencesForm)
 public:
  explicit TOVColorOptionsInnerForm(const TOVContainedFormArgs& args);
  ~TOVColorOptionsInnerForm() override;

  void LoadPreferences() override;
  void SavePreferences() override;
  void GetMinSize(int32_t& width, int32_t& height) override;

  void ChangeColorButtonClick(TObject* sender);
  void DefaultColorButtonClick(TObject* sender);
  void ColorListBoxClick(TObject* sender);
  void ColorListBoxDblClick(TObject* sender);
  void ColorListBoxDrawItem(TWinControl* control, QPainter& canvas, int index, const TRect& rect,
                            TOwnerDrawState state);

  TOVColorItem& Item(int i) { return *m_items[size_t(i)]; }

  TGroupBox* ColorGroupBox;
  TListBox* ColorListBox;
  TButton* ChangeColorButton;
  TButton* DefaultColorButton;
  TColorDialog* ColorDialog;

 protected:
  void AfterConstruction() override;

 private:
  // Looked up on each use.
  ComPtr<IOVColorOptions> Options();
  void UpdateButtons();

  std::vector<std::unique_ptr<TOVColorItem>> m_items;
};
