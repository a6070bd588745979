#pragma once
// The caption label of the system's forms. It stands beside the control it
// describes (_AttachTo, the focus control) on one side at a fixed gap and
// follows that control when it moves or resizes; it sizes itself to its
// caption and paints it flat, raised, recessed or shadowed, rotated by an
// angle or bent along an arc. It follows its control through an event
// filter of its own, so several labels may attach to one control and detach
// in any order.

#include <memory>

#include "platform/vcl/extras/RzLabel.h"

// The side of the attached control the label stands on.
enum class TAlignTo { alLeft, alTop, alBottom, alRight };
// How a control sizes itself to its caption.
enum TOVAutoSizeMode { ovasNone, ovasSingleLine, ovasMultiLine };

class OVORVANE20_EXPORT TOVLabel : public TRzLabel {
  Q_OBJECT
  Q_PROPERTY(QObject* _AttachTo READ AttachToObject WRITE SetAttachToObject)
  Q_PROPERTY(int _AlignTo READ AlignToValue WRITE SetAlignToValue)
  Q_PROPERTY(int _Gap READ Gap WRITE SetGap)
  Q_PROPERTY(bool _AutoAttach READ AutoAttach WRITE SetAutoAttach)
  OV_CLASS(TOVLabel, TRzLabel)
 public:
  explicit TOVLabel(TComponent* owner, QWidget* parent = nullptr);
  ~TOVLabel() override;

  TAlignTo AlignTo() const { return m_alignTo; }
  void SetAlignTo(TAlignTo value);
  int Gap() const { return m_gap; }
  void SetGap(int value);
  // In the designer: offer to attach to a control the label overlaps.
  bool AutoAttach() const { return m_autoAttach; }
  void SetAutoAttach(bool value);
  TWinControl* AttachTo() const { return FocusControl(); }
  void SetAttachTo(TWinControl* control) { SetFocusControl(control); }
  // Attaches to control, which must have the label's parent; another parent
  // is shown as a message and leaves the attachment as it was.
  void SetFocusControl(TWinControl* control) override;

  // Places the label next to the attached control.
  void _ReAlign();

 protected:
  void AdjustBounds() override;
  void Paint(QPainter& painter) override;
  void Notification(TComponent* component, TOperation operation) override;
  void moveEvent(QMoveEvent* event) override;
  bool event(QEvent* event) override;

 private:
  class TAttachFilter;
  // The designer's attach offer.
  void CheckForControl();
  void Draw3DText(QPainter& painter);
  void DrawArcText(QPainter& painter);
  QPoint CalcCenterPoint() const;
  QPoint CalcRadius() const;
  QObject* AttachToObject() const;
  void SetAttachToObject(QObject* object);
  int AlignToValue() const { return int(m_alignTo); }
  void SetAlignToValue(int value) { SetAlignTo(TAlignTo(value)); }

  TAlignTo m_alignTo = TAlignTo::alTop;
  int m_gap = 2;
  bool m_autoAttach = true;
  bool m_realigning = false;
  std::unique_ptr<TAttachFilter> m_filter;
};
