/*
 * Two dialogs edit TLSColor values through one shared set of controls, TOVLSColorControls. The
 * controls hold a pointer to the colour being edited, write an edit to it at once and then emit
 * ColorEdited. What the pointer refers to is up to the dialog: a colour of the sample grid's set,
 * or a private copy of a single colour. The real grid or property is written only in accept or
 * done. Filling the controls also fires change handlers, so m_loading is raised around it to keep
 * shown values from being written back.
 */
#include "devtools/OVColorEditors_DLG.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "controls/OVUnitEdit_CMP.h"
#include "devtools/OVColorRules_DLG.h"
#include "foundation/LSColor_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/DBGrids.h"

namespace {

constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// ColorToRGB comes first because a system colour constant such as clBtnFace is an index into the
// system palette, not an RGB value.
QIcon Swatch(TColor color) {
  QPixmap pixmap(14, 14);
  pixmap.fill(ColorToQColor(ColorToRGB(color)));
  return QIcon(pixmap);
}

// A child frame does not paint its Window colour by itself, so autoFillBackground has to be on for
// the new palette to show.
void PaintPanel(QFrame& panel, TColor color) {
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, ColorToQColor(ColorToRGB(color)));
  panel.setPalette(palette);
  panel.setAutoFillBackground(true);
  panel.update();
}

// The value edits of both dialogs: -1 to 1 in steps of 0.05 (pages of 0.2), two decimals.
TOVUnitEdit* MakeValueEdit(QWidget* parent) {
  auto* edit = new TOVUnitEdit(nullptr, parent);
  edit->SetMin(-1);
  edit->SetMax(1);
  edit->SetIncrement(0.05);
  edit->SetPageSize(0.2);
  edit->SetDecimals(2);
  edit->SetUnitSymbol(QString());
  edit->SetAllowKeyEdit(true);
  edit->setMinimumWidth(90);
  return edit;
}

// Gives "Owner.Name", for example "Form1.Grid1". A component without an owner keeps the leading
// dot: ".Grid1".
QString ComponentPath(const TComponent& component) {
  const QString owner = component.Owner() ? component.Owner()->Name() : QString();
  return owner + u'.' + component.Name();
}

}  // namespace

// The order is shared with OVGridColor and with the item texts in the TOVDBGridColorsEditDlg
// constructor. An entry added or moved here has to change in all three places.
const QStringList& OVGridColorNames() {
  static const QStringList names = {
      QStringLiteral("ReadWriteBkgrnd"), QStringLiteral("ReadOnlyBkgrnd"), QStringLiteral("GridLines"),
      QStringLiteral("ReadWriteCells"),  QStringLiteral("ReadWriteFont"),  QStringLiteral("ReadOnlyCells"),
      QStringLiteral("ReadOnlyFont"),    QStringLiteral("DeniedCells"),    QStringLiteral("DeniedFont"),
      QStringLiteral("TitleCells"),      QStringLiteral("TitleFont")};
  return names;
}

// The array holds addresses inside the given set, so it is rebuilt on each call and must not
// become static. The index is clamped: -1, the index of an empty selection, gives ReadWriteBkgrnd,
// and 11 or more gives TitleFont.
TLSColor& OVGridColor(const TOVDBGridColors& colors, int index) {
  TLSColor* const items[] = {&colors.ReadWriteBkgrnd(), &colors.ReadOnlyBkgrnd(), &colors.GridLines(),
                             &colors.ReadWriteCells(),  &colors.ReadWriteFont(),  &colors.ReadOnlyCells(),
                             &colors.ReadOnlyFont(),    &colors.DeniedCells(),    &colors.DeniedFont(),
                             &colors.TitleCells(),      &colors.TitleFont()};
  return *items[std::clamp(index, 0, int(std::size(items)) - 1)];
}

// ---- TOVLSColorControls

TOVLSColorControls::TOVLSColorControls(QWidget* parent)
    : QObject(parent),
      m_base(new QComboBox(parent)),
      m_colorDialog(new QPushButton(QStringLiteral("Color Dialog"), parent)),
      m_lightness(MakeValueEdit(parent)),
      m_saturation(MakeValueEdit(parent)),
      m_relative(new QCheckBox(QStringLiteral("Relative to Base Color"), parent)) {
  // The box is filled before its signal is connected, since the first added item already changes
  // the current index. The value is stored as uint32_t, the same type ShowBaseColor searches for.
  for (const QString& name : ColorConstantNames()) {
    TColor color = clNone;
    IdentToColor(name, color);
    m_base->addItem(Swatch(color), name, QVariant::fromValue(uint32_t(color)));
  }
  m_relative->setToolTip(QStringLiteral(
      "Makes Lightness and Saturation relative adjustments from Base Color, as opposed to absolute values."));
  connect(m_base, &QComboBox::currentIndexChanged, this, &TOVLSColorControls::BaseChanged);
  // The picked colour is not written here. ShowBaseColor changes the box index, which calls
  // BaseChanged, and that writes the colour and reports the edit. Picking the colour already shown
  // therefore reports nothing.
  connect(m_colorDialog, &QPushButton::clicked, this, [this] {
    TColorDialog dialog(nullptr);
    dialog.Color = BaseColor();
    if (dialog.Execute()) ShowBaseColor(dialog.Color);
  });
  m_lightness->OnChange = [this](TObject*) { ValueChanged(m_lightness); };
  m_saturation->OnChange = [this](TObject*) { ValueChanged(m_saturation); };
  // The clicked signal comes from the user only, so the setChecked call in Load does not run
  // RelativeClicked.
  connect(m_relative, &QCheckBox::clicked, this, &TOVLSColorControls::RelativeClicked);
}

TOVLSColorControls::~TOVLSColorControls() = default;

void TOVLSColorControls::AddRows(QFormLayout& layout) {
  auto* base = new QHBoxLayout;
  base->addWidget(m_base, 1);
  base->addWidget(m_colorDialog);
  layout.addRow(QStringLiteral("Base Color:"), base);
  layout.addRow(QStringLiteral("Lightness:"), m_lightness);
  layout.addRow(QStringLiteral("Saturation:"), m_saturation);
  layout.addRow(QString(), m_relative);
}

TColor TOVLSColorControls::BaseColor() const { return TColor(m_base->currentData().toUInt()); }

// Finds the entry by value, not by name. A value without an entry is appended under its hex text,
// so 0x1A2B3C becomes "$001A2B3C", and is found again next time. The index change runs
// BaseChanged, which writes the colour unless m_loading is set.
void TOVLSColorControls::ShowBaseColor(TColor color) {
  int index = m_base->findData(QVariant::fromValue(uint32_t(color)));
  if (index < 0) {
    m_base->addItem(Swatch(color), QStringLiteral("$%1").arg(uint32_t(color), 8, 16, QChar(u'0')).toUpper(),
                    QVariant::fromValue(uint32_t(color)));
    index = m_base->count() - 1;
  }
  m_base->setCurrentIndex(index);
}

// The pointer is kept, not owned, so the colour must outlive its use here or be replaced by
// another Load. With nullptr the controls keep what they showed, and later edits stop at the
// m_color checks.
void TOVLSColorControls::Load(TLSColor* color) {
  m_color = color;
  m_loading = true;
  if (color) {
    ShowBaseColor(color->BaseRGB());
    m_relative->setChecked(color->Relative());
  }
  m_loading = false;
  // Called after the flag is cleared because ShowValues raises and clears m_loading itself. Nested
  // inside the guarded part, it would end the guard early.
  ShowValues();
}

void TOVLSColorControls::ShowValues() {
  if (!m_color) return;
  m_loading = true;
  m_lightness->SetValue(m_color->Lightness());
  m_saturation->SetValue(m_color->Saturation());
  m_loading = false;
}

// The colour is written before the signal goes out, so a listener that repaints already reads the
// new value.
void TOVLSColorControls::BaseChanged() {
  if (m_loading || !m_color) return;
  m_color->SetBaseRGB(BaseColor());
  emit ColorEdited();
}

// Only the value of the edit that changed is written; the other one may still be about to be
// filled.
void TOVLSColorControls::ValueChanged(TOVUnitEdit* edit) {
  if (m_loading || !m_color) return;
  if (edit == m_lightness)
    m_color->SetLightness(edit->GetValue());
  else
    m_color->SetSaturation(edit->GetValue());
  emit ColorEdited();
}

// Relative adjustments run from -1 to 1, absolute values from 0 to 1. The colour is switched
// first, so that ShowValues reads lightness and saturation as they stand after the change.
void TOVLSColorControls::RelativeClicked(bool relative) {
  if (!m_color) return;
  m_color->SetRelative(relative);
  // Should raising the minimum from -1 to 0 move a shown value, the flag keeps that from being
  // written to the colour.
  m_loading = true;
  for (TOVUnitEdit* edit : {m_lightness, m_saturation}) edit->SetMin(relative ? -1 : 0);
  m_loading = false;
  ShowValues();
  emit ColorEdited();
}

// ---- TOVDBGridColorsEditDlg

TOVDBGridColorsEditDlg::TOVDBGridColorsEditDlg(QWidget* parent)
    : QDialog(parent, kToolWindow),
      m_sample(new TOVDBGrid(nullptr)),
      m_item(new QComboBox),
      m_controls(new TOVLSColorControls(this)),
      m_readOnlyPanel(new QFrame),
      m_defaults(new QPushButton(QStringLiteral("Defaults"))),
      m_ok(new QPushButton(QStringLiteral("OK"))),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))) {
  setWindowTitle(QStringLiteral("Color Editor"));
  // The position in this list is the index passed to OVGridColor, so the order must match the one
  // there.
  m_item->addItems({QStringLiteral("Read/Write Background"), QStringLiteral("Read-Only Background"),
                    QStringLiteral("Grid Lines"), QStringLiteral("Read/Write Columns"),
                    QStringLiteral("Read/Write Columns Font"), QStringLiteral("Read-Only Columns"),
                    QStringLiteral("Read-Only Columns Font"), QStringLiteral("Denied Columns"),
                    QStringLiteral("Denied Columns Font"), QStringLiteral("Title Cells"),
                    QStringLiteral("Title Cells Font")});
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Item:"), m_item);
  m_controls->AddRows(*fields);

  m_sample->setObjectName(QStringLiteral("SampleGrid"));
  // The sample has two hand-made columns. The second is set read-only below, so that both kinds of
  // column can be seen side by side.
  m_sample->Columns().SetState(csCustomized);
  for (const QString& caption : {QStringLiteral("Read/Write Col."), QStringLiteral("Read Only Col.")}) {
    TColumn* column = m_sample->Columns().Add();
    column->Title().SetCaption(caption);
    column->SetWidth(110);
  }
  m_sample->Columns()[1]->SetReadOnly(true);
  m_sample->SetReadOnly(true);
  m_sample->setEnabled(false);
  m_sample->setMinimumSize(250, 90);
  auto* panelText = new QLabel(QStringLiteral("Background when Grid is Read-Only"));
  panelText->setAlignment(Qt::AlignCenter);
  auto* panelLayout = new QVBoxLayout(m_readOnlyPanel);
  panelLayout->addWidget(panelText);
  m_readOnlyPanel->setFrameShape(QFrame::StyledPanel);
  m_readOnlyPanel->setMinimumHeight(40);
  auto* sample = new QGroupBox(QStringLiteral("Sample"));
  auto* sampleLayout = new QVBoxLayout(sample);
  sampleLayout->addWidget(m_sample);
  sampleLayout->addWidget(m_readOnlyPanel);

  m_defaults->setToolTip(QStringLiteral("Reset DBGrid default colors"));
  m_ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_defaults);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  // The widgets made without a parent, the sample grid included, become children of the dialog
  // through these layouts and are deleted with it.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(sample);
  layout->addLayout(buttons);

  connect(m_item, &QComboBox::currentIndexChanged, this, &TOVDBGridColorsEditDlg::ItemChanged);
  connect(m_controls, &TOVLSColorControls::ColorEdited, this, &TOVDBGridColorsEditDlg::PaintReadOnlyPanel);
  connect(m_defaults, &QPushButton::clicked, this, &TOVDBGridColorsEditDlg::ResetDefaults);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first item became current before the connection was made, so its colour has to be loaded
  // by hand.
  ItemChanged();
}

TOVDBGridColorsEditDlg::~TOVDBGridColorsEditDlg() = default;

// Refers into the sample grid's set, which is why edits stay away from the real grid until accept.
TLSColor& TOVDBGridColorsEditDlg::ItemColor(int index) const { return OVGridColor(m_sample->Colors(), index); }

void TOVDBGridColorsEditDlg::SetGrid(TOVDBGrid* grid) {
  m_grid = grid;
  if (grid) {
    setWindowTitle(QStringLiteral("%1.Colors - Color Editor").arg(ComponentPath(*grid)));
    m_sample->SetColors(grid->Colors());
  }
  // The index may already be 0, in which case no signal would come. Blocking it and calling
  // ItemChanged directly loads the colour exactly once either way.
  const QSignalBlocker quiet(m_item);
  m_item->setCurrentIndex(0);
  ItemChanged();
}

void TOVDBGridColorsEditDlg::ItemChanged() {
  m_controls->Load(&ItemColor(m_item->currentIndex()));
  PaintReadOnlyPanel();
}

// Runs after each reported edit. The panel shows the read-only background whichever item is
// selected, as the sample grid does not display that state.
void TOVDBGridColorsEditDlg::PaintReadOnlyPanel() {
  m_sample->update();
  PaintPanel(*m_readOnlyPanel, m_sample->Colors().ReadOnlyBkgrnd().Color());
}

// Resets the sample set only; the real grid gets the defaults on OK. The controls are reloaded
// because they still show the old values.
void TOVDBGridColorsEditDlg::ResetDefaults() {
  m_sample->Colors().ResetDefaults();
  const QSignalBlocker quiet(m_item);
  m_item->setCurrentIndex(0);
  ItemChanged();
}

// The only place that writes to the real grid. Cancel goes through reject, and the sample set is
// dropped with the dialog.
void TOVDBGridColorsEditDlg::accept() {
  if (m_grid) m_grid->SetColors(m_sample->Colors());
  QDialog::accept();
}

bool EditDBGridColors(TOVDBGrid* grid, QWidget* parent) {
  if (!grid) return false;
  TOVDBGridColorsEditDlg dialog(parent);
  dialog.SetGrid(grid);
  return dialog.exec() == QDialog::Accepted;
}

// ---- TTLSColorEditDlg

TTLSColorEditDlg::TTLSColorEditDlg(QWidget* parent)
    : QDialog(parent, kToolWindow),
      m_copy(std::make_unique<TLSColor>()),
      m_controls(new TOVLSColorControls(this)),
      m_sample(new QFrame) {
  setWindowTitle(QStringLiteral("LSColor Editor"));
  auto* fields = new QFormLayout;
  m_controls->AddRows(*fields);
  auto* sample = new QGroupBox(QStringLiteral("Sample"));
  auto* sampleLayout = new QVBoxLayout(sample);
  m_sample->setFrameShape(QFrame::StyledPanel);
  m_sample->setMinimumSize(200, 50);
  sampleLayout->addWidget(m_sample);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(sample);
  // Repainting hangs on the copy's own change event, so this dialog does not connect ColorEdited.
  // The handler uses m_sample, which already exists at this point.
  m_copy->SetOnChange([this](TObject*) { PaintSample(); });
  m_controls->Load(m_copy.get());
  PaintSample();
}

TTLSColorEditDlg::~TTLSColorEditDlg() = default;

// The copy takes the property's value, and the controls go on editing the copy. An instance that
// is null or not a component gives a caption with the property name alone. With a null colour the
// copy keeps its value and done writes nothing.
void TTLSColorEditDlg::SetProperty(TPersistent* instance, const QString& propertyName, TLSColor* color) {
  m_target = color;
  if (auto* component = dynamic_cast<TComponent*>(instance))
    setWindowTitle(QStringLiteral("%1.%2 - LSColor Editor").arg(ComponentPath(*component), propertyName));
  else
    setWindowTitle(QStringLiteral("%1 - LSColor Editor").arg(propertyName));
  if (color) m_copy->Assign(color);
  m_controls->Load(m_copy.get());
  PaintSample();
}

void TTLSColorEditDlg::PaintSample() { PaintPanel(*m_sample, m_copy->Color()); }

// QDialog's accept and reject both end here, and so does the title bar's close button. The copy is
// written before the base call, so the property is up to date when exec returns.
void TTLSColorEditDlg::done(int result) {
  if (m_target) m_target->Assign(m_copy.get());
  QDialog::done(result);
}

// The dialog's result is not needed, because done has written the colour by then. The colour must
// stay alive while the modal loop runs.
void EditLSColor(TPersistent* instance, const QString& propertyName, TLSColor* color, QWidget* parent) {
  if (!color) return;
  TTLSColorEditDlg dialog(parent);
  dialog.SetProperty(instance, propertyName, color);
  dialog.exec();
}
