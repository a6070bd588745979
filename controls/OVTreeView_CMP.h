#pragma once
// Thin descendants of the platform's controls that forms place directly, each
// mending one behaviour: a button that keeps its size, a page control with
// transparency, borderless button tabs and double clicks, a list view that
// holds its item handlers back while its window is made again, and a rich
// edit and an image that apply system colours again when they change.

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

class OVORVANE20_EXPORT TOVIntlButton : public TButton {
  OV_CLASS(TOVIntlButton, TButton)
 public:
  // 75 x 25, without the name as caption.
  explicit TOVIntlButton(TComponent* owner, QWidget* parent = nullptr);
  ~TOVIntlButton() override;

  // The size is never stored: while the button is loaded, only its position
  // is taken, so every button loads at 75 x 25.
  void SetBounds(int left, int top, int width, int height) override;
};

enum TOVPageControlBorderStyle { ovbsNormal, ovbsNone };

class OVORVANE20_EXPORT TOVPageControl : public TPageControl {
  OV_CLASS(TOVPageControl, TPageControl)
 public:
  explicit TOVPageControl(TComponent* owner, QWidget* parent = nullptr);
  ~TOVPageControl() override;

  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool transparent);
  // ovbsNone: tabs as buttons and the pages fill the control below them.
  TOVPageControlBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TOVPageControlBorderStyle style);

  TNotifyEvent OnDblClick;

 protected:
  void CreateParams(TTabControlParams& params) override;
  void AdjustClientRect(TRect& rect) const override;
  // Tabs light up under the mouse, whatever the form says.
  void Loaded() override;
  void DblClick() override;

 private:
  bool m_transparent = false;
  TOVPageControlBorderStyle m_borderStyle = ovbsNormal;
};

class OVORVANE20_EXPORT TOVListView : public TListView {
  OV_CLASS(TOVListView, TListView)
 public:
  using TListView::TListView;
  ~TOVListView() override;

 protected:
  // OnInsert and OnDeletion wait in spare slots while the items move from the
  // old window to the new one.
  void DestroyWnd() override;
  void CreateWnd() override;

 private:
  TLVItemEvent m_spareOnInsert;
  TLVItemEvent m_spareOnDeletion;
};

class OVORVANE20_EXPORT TOVRichEdit : public TRichEdit {
  OV_CLASS(TOVRichEdit, TRichEdit)
 public:
  using TRichEdit::TRichEdit;
  ~TOVRichEdit() override;

 protected:
  // Applies the colours again, so that system colours take their new values.
  void SysColorChange() override;
};

class OVORVANE20_EXPORT TOVImage : public TImage {
  OV_CLASS(TOVImage, TImage)
 public:
  using TImage::TImage;
  ~TOVImage() override;

 protected:
  // Applies the colours again, so that system colours take their new values.
  void SysColorChange() override;
};
