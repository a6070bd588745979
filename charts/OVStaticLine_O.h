#pragma once
// Reference lines of a business chart: horizontal lines at a value of a
// vertical axis (thresholds) and vertical lines at a value of a horizontal
// axis (time fences). A line that is not read-only can be dragged; during a
// drag its owner hears of the value at most once per NotificationInterval,
// and of the last value at release.

#include <QtCore/QString>
#include <functional>
#include <memory>

#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Classes.h"

class TTimer;

enum TOVStaticLineAxis { ovslaLeftAxis, ovslaBottomAxis, ovslaRightAxis, ovslaTopAxis };
enum TOVStaticLineMode { ovslmFront, ovslmBack, ovslmBoth };
enum TOVStaticLineView { ovslv2D, ovslv3D };

class TOVStaticLine;
using TOVStaticLineEvent = std::function<void(TOVStaticLine* sender)>;

class OVORVANE20_EXPORT TOVStaticLine : public TCollectionItem {
  OV_CLASS(TOVStaticLine, TCollectionItem)
 public:
  explicit TOVStaticLine(TCollection* collection);
  ~TOVStaticLine() override;

  const TChartPen& Pen() const { return m_pen; }
  void SetPen(const TChartPen& pen);
  TOVStaticLineAxis Axis() const { return m_axis; }
  void SetAxis(TOVStaticLineAxis axis);
  // The value at the line's start; setting it sets Value2 too.
  double Value() const { return m_value; }
  void SetValue(double value);
  // The value at the line's end; a line whose two values differ is sloped.
  double Value2() const { return m_value2; }
  void SetValue2(double value);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  int NotificationInterval() const { return m_notificationInterval; }
  void SetNotificationInterval(int milliseconds);

  TOVStaticLineView View = ovslv3D;
  TOVStaticLineMode Mode = ovslmBoth;
  bool ReadOnly = false;
  QString Name;
  bool SnapToPoint = false;
  bool ExactEdit = false;  // kept only
  bool ShowHint = true;
  TOVStaticLineEvent OnValueChange;

  QString DisplayName() const override { return Name; }
  // On the left or right axis.
  bool Horizontal() const { return m_axis == ovslaLeftAxis || m_axis == ovslaRightAxis; }
  bool Level() const { return m_value == m_value2; }

  // Dragging and its notifications.
  bool Dragging() const { return m_dragging; }
  void BeginDrag() { m_dragging = true; }
  void EndDrag();
  void PauseDrag();
  void ValueChange(bool force);

 private:
  friend class TOVStaticLines;
  void StabilityTimerElapsed();
  void CallChangeHook();

  TChartPen m_pen;
  TOVStaticLineAxis m_axis = ovslaBottomAxis;
  double m_value = 0;
  double m_value2 = 0;
  bool m_visible = true;
  QString m_caption;
  int m_notificationInterval = 250;
  std::function<void(TOVStaticLine*)> m_changeHook;
  bool m_dragging = false;
  bool m_notifyPending = false;
  std::unique_ptr<TTimer> m_stabilityTimer;
};

class OVORVANE20_EXPORT TOVStaticLines : public TCollection {
  OV_CLASS(TOVStaticLines, TCollection)
 public:
  explicit TOVStaticLines(TPersistent* owner);

  TOVStaticLine* Add();
  // Named and captioned by its final position (0 for the first).
  TOVStaticLine* Insert(int index);
  TOVStaticLine* GetItems(int index) const { return static_cast<TOVStaticLine*>(Items(index)); }
  void SetItems(int index, TOVStaticLine* line);
  // The first line of that name, case-insensitively; nullptr for none.
  TOVStaticLine* GetLineByName(const QString& name) const;
  // The change hook of the lines: repaints the chart that owns them.
  void StaticLineChange(TOVStaticLine* line);
  TPersistent* Owner() const override { return m_owner; }

 protected:
  // A line leaving stops being dragged.
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  void InstallHook(TOVStaticLine* line);
  TPersistent* m_owner;
};
