#pragma once
// A decorative star field: stars are born near a centre point and fly out of
// it, growing and brightening, one frame per timer tick while Active.

#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <array>

#include "platform/vcl/ColorControl.h"
#include "platform/vcl/EnumSet.h"

class TTimer;
class QPainter;

enum TOVLightSpeedSpeed { lsSlower, lsSlow, lsNormal, lsFast, lsFaster, lsLight };
enum TOVLightSpeedOption { loColored, loMultiplay };
using TOVLightSpeedOptions = TEnumSet<TOVLightSpeedOption, 2>;

// One star: free while Color is -1. Head and tail are offsets from the origin.
struct TOVLightSpeedStar {
  TColor Color = -1;
  int X = 0;
  int Y = 0;
  int PenWidth = 1;
  float HeadX = 0;
  float HeadY = 0;
  float TailX = 0;
  float TailY = 0;
  float Growth = 0;
};

class OVORVANE20_EXPORT TOVLightSpeed : public TColorControlOf<QWidget> {
  OV_CLASS(TOVLightSpeed, TWinControl)
 public:
  static constexpr int MaxStars = 255;

  // 200 x 160, black, stopped; stars fly out of the middle.
  explicit TOVLightSpeed(TComponent* owner, QWidget* parent = nullptr);
  ~TOVLightSpeed() override;

  // Stars above this index are not born again once they have flown out.
  uint8_t StarsCount() const { return m_starsCount; }
  void SetStarsCount(uint8_t count) { m_starsCount = count; }
  uint8_t Brightness() const { return m_brightness; }
  void SetBrightness(uint8_t brightness) { m_brightness = brightness; }
  TOVLightSpeedSpeed Speed() const { return m_speed; }
  void SetSpeed(TOVLightSpeedSpeed speed) { m_speed = speed; }
  TOVLightSpeedOptions Options() const { return m_options; }
  void SetOptions(TOVLightSpeedOptions options) { m_options = options; }
  // Milliseconds between frames; takes effect while active.
  uint32_t Interval() const { return m_interval; }
  void SetInterval(uint32_t interval);
  bool Active() const { return m_active; }
  void SetActive(bool active);
  // The point the stars fly out of; not moved when the control is resized.
  int CenterX() const { return m_centerX; }
  void SetCenterX(int x) { m_centerX = x; }
  int CenterY() const { return m_centerY; }
  void SetCenterY(int y) { m_centerY = y; }

  // Star index from 1 to MaxStars.
  const TOVLightSpeedStar& Star(int index) const;

  // One frame: births, moves, drawing and stars leaving the field.
  void Go();

 protected:
  // Fills the field with Color.
  void Paint();
  void ApplyColors() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places a free star in the spawn box; false when no place was found.
  bool Birth(TOVLightSpeedStar& star);
  int Random(int range) { return range > 0 ? int(m_random.bounded(range)) : 0; }
  void UpdateTimer();
  void DrawSegment(QPainter& painter, const TOVLightSpeedStar& star, const QColor& color) const;

  TTimer* m_timer;
  int m_a = 0;  // the spawn box size
  int m_r = 0;  // the speed scale
  std::array<TOVLightSpeedStar, MaxStars + 1> m_stars;  // index 0 unused
  QImage m_surface;
  QRandomGenerator m_random;
  uint8_t m_starsCount = 100;
  uint8_t m_brightness = 96;
  TOVLightSpeedSpeed m_speed = lsNormal;
  TOVLightSpeedOptions m_options{loColored, loMultiplay};
  uint32_t m_interval = 50;
  bool m_active = false;
  int m_centerX = 0;
  int m_centerY = 0;
};
