/*
 * Animates a field of stars on an off-screen picture that the widget copies to the screen. A timer
 * tick runs Go, which paints over a star's last segment, moves the star by its own growth factor,
 * draws it again and frees it once it has left the field; Birth refills free slots. The picture is
 * cleared when the size or colour changes, and the stars come back with the next frame. Erasing
 * relies on a star's origin, offsets and pen width staying untouched between frames.
 */
#include "foundation/OVLightSpeed.h"

#include <QtCore/QDateTime>
#include <QtGui/QPainter>
#include <cmath>

#include "platform/vcl/ExtCtrls.h"

namespace {
// A free star stays free for this frame when no place farther than 6 pixels
// from the centre turned up in this many tries.
constexpr int MaxBirthTries = 1000;
}  // namespace

TOVLightSpeed::TOVLightSpeed(TComponent* owner, QWidget* parent)
    : TColorControlOf<QWidget>(owner, parent),
      m_timer(new TTimer(this)),
      m_random(quint32(QDateTime::currentMSecsSinceEpoch())) {
  SetBounds(Left(), Top(), 200, 160);
  SetColor(clBlack);
  m_centerX = Width() / 2;
  m_centerY = Height() / 2;
  m_a = std::min(Width() / 2, Height() / 2);
  m_r = int(std::lround(std::sqrt(m_a * m_a / 2.0)));
  m_timer->SetInterval(0);
  m_timer->SetOnTimer([this](TObject*) { Go(); });
}

TOVLightSpeed::~TOVLightSpeed() = default;

void TOVLightSpeed::SetInterval(uint32_t interval) {
  m_interval = interval;
  UpdateTimer();
}

void TOVLightSpeed::SetActive(bool active) {
  m_active = active;
  UpdateTimer();
}

void TOVLightSpeed::UpdateTimer() {
  // Interval 0 stops the frames; an interval set while stopped waits for Active.
  m_timer->SetInterval(m_active ? m_interval : 0);
}

const TOVLightSpeedStar& TOVLightSpeed::Star(int index) const {
  if (index < 1 || index > MaxStars) throw EListError(QStringLiteral("Star index out of bounds (%1)").arg(index));
  return m_stars[size_t(index)];
}

bool TOVLightSpeed::Birth(TOVLightSpeedStar& star) {
  // Below a box of 10 no point lies farther than 6 from the centre.
  if (m_a < 10) return false;
  int x = 0, y = 0;
  double d = 0;
  for (int tries = 0; d <= 6; ++tries) {
    if (tries == MaxBirthTries) return false;
    x = Random(m_a) - m_a / 2;
    y = Random(m_a) - m_a / 2;
    d = std::sqrt(double(x * x + y * y));
  }
  // Stars born nearer the centre grow faster: with lsNormal (2) and m_r at 28, d = 10 gives 1.168
  // and d = 20 gives 1.042. A d above 6 also keeps the divisor from being zero.
  star.Growth = float(1 + (int(m_speed) + 1) / (5 * d * d / m_r));
  star.HeadX = float(x);
  star.HeadY = float(y);
  // The tail lies outward of the head, 1% past the place the head reaches with its next step.
  star.TailX = float(x * star.Growth * 1.01);
  star.TailY = float(y * star.Growth * 1.01);
  const int b = Random(64);
  const bool colored = m_options.Contains(loColored);
  const int gr = colored ? Random(64) : b;
  const int rd = colored ? Random(64) : b;
  auto part = [&](int tint) { return uint8_t(std::min(255, m_brightness + tint)); };
  star.Color = RGB(part(rd), part(gr), part(b));
  star.PenWidth = 1 + (Random(20) == 0 ? 1 : 0) + (Random(20) == 0 ? 1 : 0);
  return true;
}

void TOVLightSpeed::Go() {
  // Worked out per frame, so a resize reaches the next births: 200 x 160 gives a box of 40 and a
  // scale of 28.
  m_a = std::min(Height() / 4, Width() / 4);
  m_r = int(std::lround(std::sqrt(m_a * m_a / 2.0)));
  if (!Visible() && !(ComponentState() & csDesigning)) return;
  // Must come before the painter starts, since Paint replaces the picture it would be drawing on.
  if (m_surface.size() != size()) Paint();
  QPainter painter;
  if (!m_surface.isNull()) painter.begin(&m_surface);  // an empty field has nothing to draw on
  const QColor background = ColorToQColor(Color());
  for (int i = 1; i <= MaxStars; ++i) {
    TOVLightSpeedStar& star = m_stars[size_t(i)];
    if (star.Color == -1) {
      if (i > m_starsCount || !Birth(star)) continue;
    } else {
      // Painted over before the origin and offsets change; afterwards the old segment could no
      // longer be located.
      DrawSegment(painter, star, background);
    }
    star.X = m_centerX;
    star.Y = m_centerY;
    star.HeadX *= star.Growth;
    star.HeadY *= star.Growth;
    star.TailX *= star.Growth;
    star.TailY *= star.Growth;
    if (m_options.Contains(loMultiplay)) {
      // Growth 1.168 gives a range of 2, so a step adds 0 or 1; growth 1.042 gives 1, which adds
      // nothing.
      const int range = int(std::lround(std::pow(star.Growth, 4)));
      const int blue = std::min(255, GetBValue(star.Color) + Random(range));
      int green = blue, red = blue;
      if (m_options.Contains(loColored)) {
        green = std::min(255, GetGValue(star.Color) + Random(range));
        red = std::min(255, GetRValue(star.Color) + Random(range));
      }
      star.Color = RGB(uint8_t(red), uint8_t(green), uint8_t(blue));
    }
    DrawSegment(painter, star, ColorToQColor(star.Color));
    const float headX = star.X + star.HeadX, headY = star.Y + star.HeadY;
    // With the centre inside the field, a head this far out has its tail farther out still, so no
    // visible pixels are left to erase.
    if (headX < -5 || headX > Width() + 5 || headY < -5 || headY > Height() + 5) star.Color = -1;
  }
  update();
}

void TOVLightSpeed::DrawSegment(QPainter& painter, const TOVLightSpeedStar& star, const QColor& color) const {
  if (!painter.isActive()) return;
  painter.setPen(QPen(color, star.PenWidth));
  painter.drawLine(QPoint(int(std::lround(star.X + star.HeadX)), int(std::lround(star.Y + star.HeadY))),
                   QPoint(int(std::lround(star.X + star.TailX)), int(std::lround(star.Y + star.TailY))));
}

void TOVLightSpeed::Paint() {
  // The frames draw into this picture; painting the widget shows it.
  if (m_surface.size() != size()) m_surface = QImage(size(), QImage::Format_RGB32);
  m_surface.fill(ColorToQColor(Color()));
  update();
}

void TOVLightSpeed::ApplyColors() {
  TColorControlOf<QWidget>::ApplyColors();
  Paint();
}

void TOVLightSpeed::paintEvent(QPaintEvent* event) {
  if (m_surface.size() != size()) Paint();
  QPainter(this).drawImage(0, 0, m_surface);
}

void TOVLightSpeed::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Paint();
}
