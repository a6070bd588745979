#pragma once
// The third-party check boxes and radio button the system's ones derive
// from: the platform's controls painted by the family itself. Each draws its
// box as a glyph (SelectGlyph, DrawGlyph: the glyph's transparent key becomes
// the control's Color and its box key the box colour) 2 pixels from the top,
// on the left with the caption on its right (Alignment taRightJustify) or on
// the right, and its caption beside it; the whole control takes clicks.
// Custom glyphs are a strip of 6 (radio button: unchecked and checked) or 9
// (check box: unchecked, checked, grayed) images: the normal ones, then the
// pressed ones, then the disabled ones. The data-aware check box shows and
// writes a Boolean field.

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "platform/vcl/Checks.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Graphics.h"

// The colours of a glyph that drawing replaces.
constexpr TColor RzTransparentKeyColor = clOlive;
constexpr TColor RzBoxKeyColor = RGB(1, 254, 2);

// Every pixel of colour from becomes to.
OVORVANE20_EXPORT void ReplaceColor(QImage& image, TColor from, TColor to);
// The standard box: a sunken frame around the box key, with a mark when checked.
OVORVANE20_EXPORT QImage RzStandardGlyph(bool radio, bool checked, bool grayed);

template <class Base>
class TRzGlyphButtonOf : public Base {
 public:
  explicit TRzGlyphButtonOf(TComponent* owner, QWidget* parent = nullptr) : Base(owner, parent) {
    QObject::connect(&TSysColorNotifier::Instance(), &TSysColorNotifier::SysColorChange, this,
                     [this] { SysColorChange(); });
  }

  // Hides the platform's setters, so that descendants see every change.
  virtual void SetCaption(const QString& caption) { Base::setText(caption); }
  bool UseCustomGlyphs() const { return m_useCustomGlyphs; }
  virtual void SetUseCustomGlyphs(bool use) {
    m_useCustomGlyphs = use;
    Base::update();
  }
  const QImage& CustomGlyphs() const { return m_customGlyphs; }
  virtual void SetCustomGlyphs(const QImage& glyphs) {
    m_customGlyphs = glyphs;
    Base::update();
  }
  // taRightJustify: the caption on the right of the box.
  TAlignment Alignment() const { return m_alignment; }
  virtual void SetAlignment(TAlignment alignment) {
    m_alignment = alignment;
    Base::update();
  }
  TColor Color() const { return m_color; }
  void SetColor(TColor color) {
    m_color = color;
    Base::update();
  }

  // With custom glyphs one image of the strip, else 13 x 13.
  QSize GlyphSize() const {
    if (m_useCustomGlyphs && !m_customGlyphs.isNull())
      return {m_customGlyphs.width() / GlyphCount(), m_customGlyphs.height()};
    return {13, 13};
  }

 protected:
  // The number of images in a custom strip.
  virtual int GlyphCount() const = 0;
  // The state's image in the strip before the pressed and disabled rows.
  virtual int GlyphState() const = 0;
  virtual bool Grayed() const { return false; }
  // The look of the box while the mouse presses it.
  virtual bool Pressed() const { return false; }

  // The box in the key colours; glyph comes in with the glyph size.
  virtual void SelectGlyph(QImage& glyph) {
    if (m_useCustomGlyphs && !m_customGlyphs.isNull()) {
      const QSize size = GlyphSize();
      const int row = !Base::isEnabled() ? 2 : Pressed() ? 1 : 0;
      const int index = GlyphState() + row * (GlyphCount() / 3);
      glyph = m_customGlyphs.copy(index * size.width(), 0, size.width(), size.height());
      return;
    }
    glyph = RzStandardGlyph(GlyphCount() == 6, Base::Checked(), Grayed());
  }
  // The colour of the box's interior.
  virtual TColor GetDrawBoxColor() const { return Base::isEnabled() ? clWindow : clBtnFace; }
  virtual void DrawGlyph(QPainter& painter) {
    QImage glyph(GlyphSize(), QImage::Format_RGB32);
    SelectGlyph(glyph);
    glyph = glyph.convertToFormat(QImage::Format_RGB32);
    ReplaceColor(glyph, RzTransparentKeyColor, m_color);
    ReplaceColor(glyph, RzBoxKeyColor, GetDrawBoxColor());
    const int x = m_alignment == taRightJustify ? 0 : Base::width() - glyph.width();
    painter.drawImage(x, 2, glyph);
  }
  // The caption beside the box.
  virtual void DrawCaption(QPainter& painter) {
    const int gap = GlyphSize().width() + 4;
    QRect area = Base::rect().adjusted(1, 1, -1, -1);
    if (m_alignment == taRightJustify)
      area.setLeft(area.left() + gap);
    else
      area.setRight(area.right() - gap);
    painter.setFont(Base::font());
    painter.setPen(Base::palette().color(Base::isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs |
                               Qt::TextShowMnemonic, Base::text());
  }
  // The fill, the box and the caption.
  virtual void Paint(QPainter& painter) {
    painter.fillRect(Base::rect(), ColorToQColor(m_color));
    DrawGlyph(painter);
    DrawCaption(painter);
  }
  // The system colours changed: paint again.
  virtual void SysColorChange() { Base::update(); }
  // The whole control takes clicks, wherever the box stands.
  bool hitButton(const QPoint& pos) const override { return Base::rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    Paint(painter);
  }

 private:
  bool m_useCustomGlyphs = false;
  QImage m_customGlyphs;
  TAlignment m_alignment = taRightJustify;
  TColor m_color = clBtnFace;
};

class OVORVANE20_EXPORT TRzCustomCheckBox : public TRzGlyphButtonOf<TCheckBox> {
  OV_CLASS(TRzCustomCheckBox, TCheckBox)
 public:
  using TRzGlyphButtonOf<TCheckBox>::TRzGlyphButtonOf;

 protected:
  int GlyphCount() const override { return 9; }
  int GlyphState() const override { return int(State()); }
  bool Grayed() const override { return State() == cbGrayed; }
};

class OVORVANE20_EXPORT TRzCheckBox : public TRzCustomCheckBox {
  OV_CLASS(TRzCheckBox, TRzCustomCheckBox)
 public:
  using TRzCustomCheckBox::TRzCustomCheckBox;
};

class OVORVANE20_EXPORT TRzRadioButton : public TRzGlyphButtonOf<TRadioButton> {
  OV_CLASS(TRzRadioButton, TRadioButton)
 public:
  using TRzGlyphButtonOf<TRadioButton>::TRzGlyphButtonOf;

 protected:
  // A user click or key: checks the button.
  virtual void ChangeState() { TRadioButton::nextCheckState(); }
  void nextCheckState() override { ChangeState(); }
  int GlyphCount() const override { return 6; }
  int GlyphState() const override { return Checked() ? 1 : 0; }
};

// Checked while its field holds true; a null field shows grayed when
// AllowGrayed, else unchecked. A user click edits the field where it can be
// modified and writes it when the record is updated.
class OVORVANE20_EXPORT TRzDBCheckBox : public TRzCustomCheckBox {
  OV_CLASS(TRzDBCheckBox, TRzCustomCheckBox)
 public:
  explicit TRzDBCheckBox(TComponent* owner, QWidget* parent = nullptr);
  ~TRzDBCheckBox() override;

  TDataSource* DataSource() const { return m_dataLink.DataSource(); }
  void SetDataSource(TDataSource* source) { m_dataLink.SetDataSource(source); }
  const QString& DataField() const { return m_dataLink.FieldName(); }
  void SetDataField(const QString& name) { m_dataLink.SetFieldName(name); }
  TField* Field() const { return m_dataLink.Field(); }
  virtual bool ReadOnly() const { return m_dataLink.ReadOnly(); }
  virtual void SetReadOnly(bool readOnly) { m_dataLink.SetReadOnly(readOnly); }
  // The link the box shows its field through (the platform's get-data-link message).
  TFieldDataLink& DataLink() { return m_dataLink; }

 protected:
  void nextCheckState() override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowField();

  TFieldDataLink m_dataLink;
};
