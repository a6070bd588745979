/*
 * Builds the column selector window and keeps its buttons, images and screen position. The
 * constructor creates the pages and the button row, then fills two image lists that share one
 * index order. CalculateCanApply asks each tab's chooser form for a checked item and passes the
 * answer to Set_CanApply, which switches Ok and Apply together. DoShow restores the stored bounds
 * before the base class runs, and DoClose writes them back through the same registry path and
 * value names.
 */
#include "grids/OVDBGridChooser_FRM.h"

#include <algorithm>

#include "controls/OVTreeView_CMP.h"
#include "grids/OVColumnChooser_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace {

// RestorePersistedPosition and PersistPosition share these names; after a rename, values stored
// under the old name are no longer found.
const QString kTopValue = QStringLiteral("DBGridChooserTop");
const QString kLeftValue = QStringLiteral("DBGridChooserLeft");
const QString kHeightValue = QStringLiteral("DBGridChooserHeight");
const QString kWidthValue = QStringLiteral("DBGridChooserWidth");

// In TOVColumnChooserImage order.
constexpr const char* ImageNames[] = {"OVCC_MOVEUP", "OVCC_MOVEDOWN", "OVCC_CHECKALL", "OVCC_UNCHECKALL"};

// The picture greyed and faded, as a disabled tool button shows it.
QImage DisabledImage(const QImage& image) {
  QImage grey = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      // Maps grey 0..255 to the upper half 128..255: black becomes 128, white 128 + 127 = 255.
      // Alpha is halved too, so an opaque pixel ends at 127 and a clear one stays clear.
      const int level = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(level, level, level, qAlpha(line[x]) / 2);
    }
  }
  return grey;
}

// Each button is 75 wide; the callers' lefts of 8, 87 and 166 leave gaps of 4, and the last button
// ends at 241 inside the 248-wide panel.
TButton* BarButton(TForm* form, TPanel* panel, const QString& name, const QString& caption, int left) {
  auto* button = new TButton(form, panel);
  button->SetName(name);
  button->SetCaption(caption);
  button->SetBounds(left, 8, 75, 25);
  return button;
}

}  // namespace

TOVDBGridChooserForm::TOVDBGridChooserForm(TComponent* owner)
    : TForm(owner),
      m_registryRoot(HKEY_CURRENT_USER),
      m_pageControl(new TOVPageControl(this, this)),
      m_bottomPanel(new TPanel(this, this)),
      m_buttonPanel(new TPanel(this, m_bottomPanel)),
      m_okButton(BarButton(this, m_buttonPanel, QStringLiteral("OkButton"), QStringLiteral("&Ok"), 8)),
      m_cancelButton(BarButton(this, m_buttonPanel, QStringLiteral("CancelButton"), QStringLiteral("&Cancel"), 87)),
      m_applyButton(BarButton(this, m_buttonPanel, QStringLiteral("ApplyButton"), QStringLiteral("&Apply"), 166)),
      m_images(new TImageList(this, 16, 16)),
      m_disabledImages(new TImageList(this, 16, 16)) {
  SetName(QStringLiteral("OVDBGridChooserForm"));
  SetCaption(QStringLiteral("Column Selector"));
  SetBorderStyle(bsSizeToolWin);
  resize(400, 300);
  // The pages fill the window inside 4-pixel margins, above the buttons.
  setContentsMargins(4, 4, 4, 0);

  m_bottomPanel->SetName(QStringLiteral("BottomPanel"));
  m_bottomPanel->SetCaption(QString());
  m_bottomPanel->SetBevelOuter(bvNone);
  m_bottomPanel->SetBounds(0, 259, 392, 41);
  m_bottomPanel->SetAlign(alBottom);
  m_buttonPanel->SetName(QStringLiteral("ButtonPanel"));
  m_buttonPanel->SetCaption(QString());
  m_buttonPanel->SetBevelOuter(bvNone);
  m_buttonPanel->SetBounds(144, 0, 248, 41);
  m_buttonPanel->SetAlign(alRight);
  m_pageControl->SetName(QStringLiteral("PageControl"));
  m_pageControl->SetHotTrack(true);
  m_pageControl->SetAlign(alClient);

  m_okButton->SetDefault(true);
  m_okButton->SetModalResult(mrOk);
  m_cancelButton->SetCancel(true);
  m_cancelButton->SetModalResult(mrCancel);
  // Apply is given no modal result here, so its click runs OnApply and leaves the window open.
  m_applyButton->OnClick = [this](TObject*) {
    if (OnApply) OnApply(this);
  };
  LoadImages();
}

TOVDBGridChooserForm::~TOVDBGridChooserForm() = default;

// Adds each picture to both lists in one pass, so a TOVColumnChooserImage value finds the normal
// and the disabled version at the same index.
void TOVDBGridChooserForm::LoadImages() {
  for (const char* name : ImageNames) {
    const QImage image = LoadLibraryBitmap(QLatin1String(name));
    m_images->Add(image);
    m_disabledImages->Add(DisabledImage(image));
  }
}

TOVColumnChooserForm* TOVDBGridChooserForm::ColumnChooserForm(int index) const {
  TTabSheet* sheet = m_pageControl->Pages(index);
  return sheet ? sheet->findChild<TOVColumnChooserForm*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TOVDBGridChooserForm::Set_CanApply(bool canApply) {
  m_canApply = canApply;
  m_okButton->setEnabled(canApply);
  m_applyButton->setEnabled(canApply);
}

void TOVDBGridChooserForm::CalculateCanApply() {
  // Starts true: with no tabs, or with tabs that hold no chooser form, Ok and Apply end up
  // enabled.
  bool canApply = true;
  for (int i = 0; i < m_pageControl->PageCount(); ++i)
    if (TOVColumnChooserForm* page = ColumnChooserForm(i); page && !page->HasCheckedItem()) canApply = false;
  Set_CanApply(canApply);
}

void TOVDBGridChooserForm::RestorePersistedPosition() {
  int left = (Screen().Width() - width()) / 2;
  int top = (Screen().Height() - height()) / 2;
  if (!m_registryPath.isEmpty()) {
    TRegistry registry;
    registry.SetRootKey(m_registryRoot);
    if (registry.OpenKey(m_registryPath, false)) {
      auto stored = [&](const QString& name, int fallback) {
        return registry.GetDataType(name) == rdInteger ? registry.ReadInteger(name) : fallback;
      };
      // The size comes first, because the centred fallbacks and the limits below use the new width
      // and height.
      resize(stored(kWidthValue, width()), stored(kHeightValue, height()));
      left = stored(kLeftValue, (Screen().Width() - width()) / 2);
      top = stored(kTopValue, (Screen().Height() - height()) / 2);
      // The max comes last: on a 1920-wide screen a 400-wide window stored at 1700 moves to 1520,
      // and a window larger than the screen gets 0 rather than a negative place.
      top = std::max(0, std::min(top, Screen().Height() - height()));
      left = std::max(0, std::min(left, Screen().Width() - width()));
    }
  }
  move(left, top);
}

void TOVDBGridChooserForm::PersistPosition() {
  if (m_registryPath.isEmpty()) return;
  TRegistry registry;
  registry.SetRootKey(m_registryRoot);
  // Opens with true, so a missing key is created; the restore passes false and then just centres
  // the window.
  if (!registry.OpenKey(m_registryPath, true))
    throw Exception(QStringLiteral("Cannot open registry:") + m_registryPath);
  registry.WriteInteger(kTopValue, y());
  registry.WriteInteger(kLeftValue, x());
  registry.WriteInteger(kHeightValue, height());
  registry.WriteInteger(kWidthValue, width());
}

void TOVDBGridChooserForm::DoShow() {
  RestorePersistedPosition();
  TForm::DoShow();
}

void TOVDBGridChooserForm::DoClose(TCloseAction& action) {
  PersistPosition();
  TForm::DoClose(action);
}
