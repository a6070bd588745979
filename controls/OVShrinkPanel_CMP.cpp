/*
 * Folds a panel by cutting its height down to the title strip and restores the remembered height
 * on opening. Clicks on the strip and on the arrow both reach ClickTitle, which toggles through
 * SetShrinked; that method alone changes the state, the height and the glyph together.
 */
#include "controls/OVShrinkPanel_CMP.h"

#include "platform/vcl/Filer.h"
#include "platform/vcl/Resources.h"

namespace {

// The folded state, as a property manager keeps it.
const bool kShrinkPanelPropertiesPublished = [] {
  // Writing the property goes through SetShrinked, so a restored state resizes the panel and is
  // subject to the same refusals as a click.
  RegisterPublishedProperties(
      TOVShrinkPanel::StaticClass(),
      {Property<TOVShrinkPanel>(
          "Shrinked", [](const TOVShrinkPanel& panel) { return panel.Shrinked(); },
          [](TOVShrinkPanel& panel, const OleVariant& value) { panel.SetShrinked(value.ToBool()); }, false)});
  return true;
}();

}  // namespace

TOVShrinkPanel::TOVShrinkPanel(TComponent* owner, QWidget* parent)
    : TCustomPanel(owner, parent),
      m_glyphClose(LoadLibraryBitmap(QStringLiteral("SHRINKPANELCLOSE"))),
      m_glyphOpen(LoadLibraryBitmap(QStringLiteral("SHRINKPANELOPEN"))),
      m_arrow(nullptr),
      m_titlePanel(new TPanel(this, this)) {
  SetCaption(QStringLiteral(" "));
  const auto click = [this](TObject* sender) { ClickTitle(sender); };
  m_titlePanel->SetAlign(alTop);
  m_titlePanel->SetHeight(m_titlePanelHeight);
  m_titlePanel->OnClick = click;
  m_titlePanel->SetVisible(true);
  // Created in the body because m_arrow is declared before m_titlePanel and so is initialised
  // before its parent exists. SetVisibleBitmap needs it in place.
  m_arrow = new TImage(m_titlePanel, m_titlePanel);
  m_arrow->SetAlign(alRight);
  m_arrow->SetTransparent(true);
  m_arrow->OnClick = click;
  m_arrow->SetVisible(true);
  SetVisibleBitmap(m_glyphOpen);
}

void TOVShrinkPanel::SetVisibleBitmap(const QImage& bitmap) {
  m_arrow->SetAutoSize(true);
  m_arrow->SetPicture(bitmap);
  m_arrow->SetCenter(true);
}

void TOVShrinkPanel::ClearVisibleBitmap() { m_arrow->SetVisible(false); }

void TOVShrinkPanel::SetGlyphClose(const QImage& glyph) {
  // A deep copy, so later drawing on the caller's image does not reach the panel. The glyph is
  // shown at once only if it belongs to the current state.
  m_glyphClose = glyph.copy();
  if (m_shrinked) SetVisibleBitmap(m_glyphClose);
}

void TOVShrinkPanel::SetGlyphOpen(const QImage& glyph) {
  m_glyphOpen = glyph.copy();
  if (!m_shrinked) SetVisibleBitmap(m_glyphOpen);
}

void TOVShrinkPanel::SetTitle(const QString& title) {
  m_title = title;
  m_titlePanel->SetCaption(title);
}

void TOVShrinkPanel::SetTitlePanelHeight(int height) {
  m_titlePanelHeight = height;
  m_titlePanel->SetHeight(height);
}

void TOVShrinkPanel::SetAlign(TAlign align) {
  TCustomPanel::SetAlign(align);
  // Kept here as well because SetShrinked decides by it whether the panel may fold and whether it
  // needs the frame line.
  m_align = align;
  if (align == alClient) ClearVisibleBitmap();
}

void TOVShrinkPanel::ClickTitle(TObject*) { SetShrinked(!m_shrinked); }

void TOVShrinkPanel::SetShrinked(bool value) {
  // Ignoring an equal value also protects the remembered height: folding twice would overwrite it
  // with the folded one.
  if ((ComponentState() & csDesigning) || m_align == alClient || value == m_shrinked) return;
  m_shrinked = value;
  if (value) {
    m_heightBeforeShrink = Height();
    // The strip plus a line for the frame, which a bottom panel without
    // outer bevel does without.
    const bool frameless = m_align == alBottom && BevelOuter() == bvNone;
    // With the default strip of 20 the folded height is 21, or 20 for the frameless bottom panel.
    SetHeight(m_titlePanel->Height() + (frameless ? 0 : 1));
    SetVisibleBitmap(m_glyphClose);
  } else {
    SetHeight(m_heightBeforeShrink);
    SetVisibleBitmap(m_glyphOpen);
  }
}
