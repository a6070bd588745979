#pragma once
// The bars of a window: the status bar (one simple text, or panels of given
// widths side by side, the last one taking the rest), the progress bar
// (Position between Min and Max, stepped by Step) and the tool bar with its
// tool buttons (push, check, drop-down buttons and separators; grouped check
// buttons keep at most one down; images from the bar's image lists).

#include <QtWidgets/QFrame>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

class QPainter;
class TCustomImageList;
class TPopupMenu;
class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };

class OVORVANE20_EXPORT TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar& bar) : m_bar(bar) {}

  const QString& Text() const { return m_text; }
  void SetText(const QString& text);
  // 50 unless set; the last panel reaches to the bar's right edge.
  int Width() const { return m_width; }
  void SetWidth(int width);
  TStatusPanelStyle Style() const { return m_style; }
  void SetStyle(TStatusPanelStyle style);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment alignment);

 private:
  TStatusBar& m_bar;
  QString m_text;
  int m_width = 50;
  TStatusPanelStyle m_style = psText;
  TAlignment m_alignment = taLeftJustify;
};

using TDrawPanelEvent =
    std::function<void(TStatusBar* bar, QPainter& canvas, TStatusPanel* panel, const TRect& rect)>;

class OVORVANE20_EXPORT TStatusBar : public TControlOf<QFrame> {
  OV_CLASS(TStatusBar, TWinControl)
 public:
  // Aligned to the bottom, 19 pixels high.
  explicit TStatusBar(TComponent* owner, QWidget* parent = nullptr);
  ~TStatusBar() override;

  // The bar shows SimpleText alone instead of its panels.
  bool SimplePanel() const { return m_simplePanel; }
  void SetSimplePanel(bool simple);
  const QString& SimpleText() const { return m_simpleText; }
  void SetSimpleText(const QString& text);

  int PanelCount() const { return int(m_panels.size()); }
  // Raises EListError outside 0 to PanelCount - 1.
  TStatusPanel* Panels(int index) const;
  TStatusPanel* AddPanel();
  void DeletePanel(int index);
  // Where panel index is drawn, in client coordinates.
  TRect PanelRect(int index) const;

  // Draws a psOwnerDraw panel.
  TDrawPanelEvent OnDrawPanel;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_simplePanel = false;
  QString m_simpleText;
  std::vector<std::unique_ptr<TStatusPanel>> m_panels;
};

class OVORVANE20_EXPORT TProgressBar : public TControlOf<QProgressBar> {
  OV_CLASS(TProgressBar, TWinControl)
 public:
  // 150 x 16, 0 to 100, step 10, no text.
  explicit TProgressBar(TComponent* owner, QWidget* parent = nullptr);
  ~TProgressBar() override;

  int Min() const { return minimum(); }
  void SetMin(int min);
  int Max() const { return maximum(); }
  void SetMax(int max);
  // Kept between Min and Max.
  int Position() const { return value(); }
  void SetPosition(int position);
  int Step() const { return m_step; }
  void SetStep(int step) { m_step = step; }
  void StepIt() { StepBy(m_step); }
  void StepBy(int delta) { SetPosition(Position() + delta); }

 private:
  int m_step = 10;
};

class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator };

class OVORVANE20_EXPORT TToolButton : public TControlOf<QToolButton> {
  OV_CLASS(TToolButton, TWinControl)
 public:
  // Placed at the end of its tool bar (parent) when it has one.
  explicit TToolButton(TComponent* owner, QWidget* parent = nullptr);
  ~TToolButton() override;

  TToolBar* ToolBar() const;
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint) { setToolTip(hint); }
  TToolButtonStyle Style() const { return m_style; }
  void SetStyle(TToolButtonStyle style);
  // Into the tool bar's image lists; -1: none.
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int index);
  // A check button that is down; setting it keeps the group's rule.
  bool Down() const { return isChecked(); }
  void SetDown(bool down);
  // Check buttons next to each other that are grouped let one be down.
  bool Grouped() const { return m_grouped; }
  void SetGrouped(bool grouped) { m_grouped = grouped; }
  // A grouped button that is down comes up when clicked.
  bool AllowAllUp() const { return m_allowAllUp; }
  void SetAllowAllUp(bool allow) { m_allowAllUp = allow; }
  // The menu the drop-down arrow opens (or the whole button, for other styles
  // than tbsDropDown); not owned, and forgotten when it is freed.
  TPopupMenu* DropdownMenu() const { return m_dropdownMenu; }
  void SetDropdownMenu(TPopupMenu* menu);

  // A click of the button (not of its arrow): OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

  // The icon from the tool bar's lists: normal, hot and disabled.
  void UpdateImage();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void nextCheckState() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ReleaseOthersOfGroup();

  TToolButtonStyle m_style = tbsButton;
  int m_imageIndex = -1;
  bool m_grouped = false;
  bool m_allowAllUp = false;
  TPopupMenu* m_dropdownMenu = nullptr;
};

class OVORVANE20_EXPORT TToolBar : public TControlOf<QFrame> {
  OV_CLASS(TToolBar, TWinControl)
 public:
  // Aligned to the top, 29 pixels high, buttons 23 x 22.
  explicit TToolBar(TComponent* owner, QWidget* parent = nullptr);
  ~TToolBar() override;

  // The tool buttons from left to right.
  int ButtonCount() const;
  TToolButton* Buttons(int index) const;
  int ButtonWidth() const { return m_buttonWidth; }
  int ButtonHeight() const { return m_buttonHeight; }
  void SetButtonSize(int width, int height);
  // Buttons show their frame only under the mouse.
  bool Flat() const { return m_flat; }
  void SetFlat(bool flat);
  TCustomImageList* Images() const { return m_images; }
  void SetImages(TCustomImageList* images);
  TCustomImageList* HotImages() const { return m_hotImages; }
  void SetHotImages(TCustomImageList* images);
  TCustomImageList* DisabledImages() const { return m_disabledImages; }
  void SetDisabledImages(TCustomImageList* images);

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Puts the buttons in a row in order of position, then creation.
  void AlignControls(TControl* control, TRect& rect) override;

 private:
  friend class TToolButton;
  std::vector<TToolButton*> OrderedButtons() const;
  void SetImageList(TCustomImageList*& field, TCustomImageList* images);
  void UpdateButtons();

  int m_buttonWidth = 23;
  int m_buttonHeight = 22;
  bool m_flat = false;
  TCustomImageList* m_images = nullptr;
  TCustomImageList* m_hotImages = nullptr;
  TCustomImageList* m_disabledImages = nullptr;
};
