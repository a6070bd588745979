#include "controls/OVTreeView_CMP.h"

// ---- TOVIntlButton

TOVIntlButton::TOVIntlButton(TComponent* owner, QWidget* parent) : TButton(owner, parent) {
  SetCaptionFollowsName(false);
  TButton::SetBounds(Left(), Top(), 75, 25);
}

TOVIntlButton::~TOVIntlButton() = default;

void TOVIntlButton::SetBounds(int left, int top, int width, int height) {
  if (ComponentState() & csLoading) {
    width = Width();
    height = Height();
  }
  TButton::SetBounds(left, top, width, height);
}

// ---- TOVPageControl

TOVPageControl::TOVPageControl(TComponent* owner, QWidget* parent) : TPageControl(owner, parent) {
  RecreateWnd();  // the base made its window with its own parameters
}

TOVPageControl::~TOVPageControl() = default;

void TOVPageControl::SetTransparent(bool transparent) {
  if (transparent == m_transparent) return;
  m_transparent = transparent;
  RecreateWnd();
}

void TOVPageControl::SetBorderStyle(TOVPageControlBorderStyle style) {
  if (style == m_borderStyle) return;
  m_borderStyle = style;
  RecreateWnd();
}

void TOVPageControl::CreateParams(TTabControlParams& params) {
  TPageControl::CreateParams(params);
  if (m_transparent) params.Transparent = true;
  if (m_borderStyle == ovbsNone) params.Buttons = true;
  params.ForceIconLeft = true;
  params.DblClks = true;
}

void TOVPageControl::AdjustClientRect(TRect& rect) const {
  const TRect client = rect;
  TPageControl::AdjustClientRect(rect);
  if (m_borderStyle == ovbsNone) rect = {0, rect.Top - 4, client.Width(), client.Height()};
}

void TOVPageControl::Loaded() {
  TPageControl::Loaded();
  SetHotTrack(true);
}

void TOVPageControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// ---- TOVListView

TOVListView::~TOVListView() = default;

void TOVListView::DestroyWnd() {
  m_spareOnInsert = std::exchange(OnInsert, nullptr);
  m_spareOnDeletion = std::exchange(OnDeletion, nullptr);
  TListView::DestroyWnd();
}

void TOVListView::CreateWnd() {
  TListView::CreateWnd();
  // A handler assigned meanwhile wins over the one held back.
  if (!OnInsert && m_spareOnInsert) OnInsert = m_spareOnInsert;
  if (!OnDeletion && m_spareOnDeletion) OnDeletion = m_spareOnDeletion;
  m_spareOnInsert = nullptr;
  m_spareOnDeletion = nullptr;
}

// ---- System colour changes

namespace {

// The resolved colours are kept in the palette, and setting a colour to its
// own value does nothing: going through clNone applies each one again. A
// control's own colour (clDefault) follows the palette anyway.
template <class Control>
void ApplyColorsAgain(Control& control) {
  if (const TColor color = control.Color(); color != clDefault) {
    control.SetColor(clNone);
    control.SetColor(color);
  }
  if (const TColor color = control.FontColor(); color != clDefault) {
    control.SetFontColor(clNone);
    control.SetFontColor(color);
  }
  control.repaint();
}

}  // namespace

TOVRichEdit::~TOVRichEdit() = default;

void TOVRichEdit::SysColorChange() {
  TRichEdit::SysColorChange();
  ApplyColorsAgain(*this);
}

TOVImage::~TOVImage() = default;

void TOVImage::SysColorChange() {
  TImage::SysColorChange();
  ApplyColorsAgain(*this);
}
