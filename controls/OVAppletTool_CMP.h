#pragma once
// An applet's docked side area (a picker at the left, a drill-down pane at
// the bottom) that the user resizes by dragging the 4-pixel grip on its inner
// edge; the grip shows an inverted line where the edge will go while dragged.

#include <QtCore/QPointer>

#include "platform/vcl/extras/RzPanel.h"

class TOVAppletTool;

// The grip of an applet tool.
class OVORVANE20_EXPORT TSplitterPanel : public TPanel {
  OV_CLASS(TSplitterPanel, TPanel)
 public:
  TSplitterPanel(TOVAppletTool* tool);
  ~TSplitterPanel() override;

  bool Dragging() const { return m_dragging; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool Designing() const;
  // Shows the line at the grip's place shifted by the current offset.
  void DrawLine();
  void EndDrag(const QPoint& at);

  TOVAppletTool* m_tool;
  QPoint m_start;  // in the grip's coordinates
  TColor m_colorBeforeDrag = clBtnFace;
  int m_offset = 0;
  QPointer<QWidget> m_line;  // on the tool's parent while dragging; goes with that parent
  bool m_dragging = false;
};

class OVORVANE20_EXPORT TOVAppletTool : public TRzCustomPanel {
  OV_CLASS(TOVAppletTool, TRzCustomPanel)
 public:
  explicit TOVAppletTool(TComponent* owner, QWidget* parent = nullptr);

  bool Sizeable() const { return m_sizeable; }
  // The grip shows when value is true and the tool is visible.
  virtual void SetSizeable(bool value);
  // The size the user last gave the tool (the applet's tool alignment reads them).
  int UserWidth() const { return m_userWidth; }
  int UserHeight() const { return m_userHeight; }
  void SetUserWidth(int width) { m_userWidth = width; }
  void SetUserHeight(int height) { m_userHeight = height; }

  TSplitterPanel* Splitter() const { return m_splitter; }
  // Places the grip on the inner edge for the tool's alignment.
  void InitializeSlitter();
  void SetBounds(int left, int top, int width, int height) override;
  bool CanBeStored() const { return true; }

 protected:
  void Loaded() override;
  bool event(QEvent* event) override;

 private:
  TSplitterPanel* m_splitter;
  int m_userWidth;
  int m_userHeight;
  bool m_sizeable = true;
};

// A sizeable tool without caption named name in parent, aligned to a side
// with its width (left, right) or height (top, bottom) at size.
OVORVANE20_EXPORT TOVAppletTool* MakeAppletTool(TComponent* owner, QWidget* parent, const QString& name, TAlign align,
                                                int size, bool visible = true);
