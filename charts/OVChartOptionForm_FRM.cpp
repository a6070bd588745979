/*
 * Builds a dialog of fixed-position controls whose handlers write each choice straight into the
 * chart, so the chart itself is the preview. SetChart has to come first: it copies the chart's
 * look into a second chart kept as a backup, then UpdateForm loads the controls. While code sets
 * the controls, m_updating mutes their handlers, so loading does not write back. DoClose returns
 * the backup look to the chart unless the modal result is mrOk.
 */
#include "charts/OVChartOptionForm_FRM.h"

#include "charts/OVChart_CMP.h"
#include "controls/OVCheckBox_CMP.h"
#include "controls/OVComboBox_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "controls/OVOneLineGroupBox_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr TColor kTeal = 8421440;  // red 64, green 128, blue 128

// Hands the control back with its own type, so that creating, placing and storing it fit in one
// expression.
template <class T>
T* Place(T* control, int left, int top, int width, int height) {
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace

// The form is the owner of each control, while the group boxes are parents, so positions inside a
// group count from that group's corner. Handlers read m_chart when they run; it is still null
// here, and a later SetChart redirects them.
TOVChartOptionForm::TOVChartOptionForm(TComponent* owner) : TForm(owner) {
  SetCaption(QStringLiteral("Chart Properties"));
  SetBorderStyle(bsToolWindow);
  QFont dialogFont(QStringLiteral("MS Sans Serif"));
  dialogFont.setPointSize(8);
  setFont(dialogFont);
  // The positions below are absolute for this size, and the button bar repeats the 265 in its own
  // top.
  setFixedSize(424, 265);

  // Panel colour.
  PanelGroupBox = Place(new TOVOneLineGroupBox(this, this), 8, 7, 187, 67);
  PanelColorRadioButton = Place(new TOVRadioButton(this, PanelGroupBox), 8, 0, 100, 17);
  PanelColorRadioButton->SetCaption(QStringLiteral("Panel Color"));
  PanelColorPanel = NewSwatch(PanelGroupBox, 16, 28, clBtnFace, PanelColorButton, QStringLiteral("Panel Color..."), 64,
                              110, [this](TColor color) { m_chart->SetColor(color); });

  // Gradient.
  GradientGroupBox = Place(new TOVOneLineGroupBox(this, this), 8, 84, 187, 137);
  GradientRadioButton = Place(new TOVRadioButton(this, GradientGroupBox), 8, 0, 80, 17);
  GradientRadioButton->SetCaption(QStringLiteral("Gradient"));
  StartColorPanel = NewSwatch(GradientGroupBox, 16, 24, clWhite, StartColorButton, QStringLiteral("Start Color..."), 64,
                              110, [this](TColor color) { m_chart->Gradient().StartColor = color; });
  EndColorPanel = NewSwatch(GradientGroupBox, 16, 56, kTeal, EndColorButton, QStringLiteral("End Color..."), 64, 110,
                            [this](TColor color) { m_chart->Gradient().EndColor = color; });
  DirectionLabel = Place(new TOVLabel(this, GradientGroupBox), 16, 102, 44, 13);
  DirectionLabel->SetCaption(QStringLiteral("Direction"));
  DirectionComboBox = Place(new TOVComboBox(this, GradientGroupBox), 72, 98, 102, 21);
  // The item order has to match the values of TGradientDirection: the handler casts the item index
  // to the enum, and UpdateForm sets the index from it.
  DirectionComboBox->SetItems({QStringLiteral("Top Bottom"), QStringLiteral("Bottom Top"), QStringLiteral("Left Right"),
                               QStringLiteral("Right Left"), QStringLiteral("From Center"),
                               QStringLiteral("From Top Left"), QStringLiteral("From Bottom Left")});
  DirectionComboBox->OnChange = [this](TObject*) {
    if (m_updating) return;
    const int index = DirectionComboBox->ItemIndex();
    // Without a selected item the index is negative and value 1 is used, the place of Bottom Top
    // in the list; Left Right gives index 2, cast as it stands.
    m_chart->Gradient().Direction = TGradientDirection(index < 0 ? 1 : index);
    m_chart->update();
  };

  // Data marker.
  DataMarkerGroupBox = Place(new TOVOneLineGroupBox(this, this), 200, 8, 217, 135);
  DataMarkerCheckBox = Place(new TOVCheckBox(this, DataMarkerGroupBox), 8, 0, 90, 17);
  DataMarkerCheckBox->SetCaption(QStringLiteral("Data Marker"));
  DataMarkerCheckBox->OnClick = [this](TObject*) {
    if (m_updating) return;
    m_chart->DataMarker().Visible = DataMarkerCheckBox->Checked();
    m_chart->update();
  };
  DataMarkerColorPanel =
      NewSwatch(DataMarkerGroupBox, 16, 24, clYellow, DataMarkerColorButton, QStringLiteral("Data Marker Color..."), 64,
                140, [this](TColor color) { m_chart->DataMarker().Color = color; });
  LargeSizeRadioButton = Place(new TOVRadioButton(this, DataMarkerGroupBox), 16, 60, 90, 17);
  LargeSizeRadioButton->SetCaption(QStringLiteral("Large Size"));
  SmallSizeRadioButton = Place(new TOVRadioButton(this, DataMarkerGroupBox), 112, 60, 90, 17);
  SmallSizeRadioButton->SetCaption(QStringLiteral("Small Size"));
  for (TOVRadioButton* radio : {LargeSizeRadioButton, SmallSizeRadioButton}) {
    // Qt's own exclusivity is off, so that MarkerSizeClick alone decides which button gets
    // unchecked.
    radio->setAutoExclusive(false);
    radio->OnClick = [this, radio](TObject*) { MarkerSizeClick(radio); };
  }
  StyleLabel = Place(new TOVLabel(this, DataMarkerGroupBox), 16, 96, 30, 13);
  StyleLabel->SetCaption(QStringLiteral("Style"));
  StyleComboBox = Place(new TOVComboBox(this, DataMarkerGroupBox), 64, 92, 140, 21);
  // As with the directions, an item's place is its TOVMarkerStyle value, so list and enum can only
  // change together.
  StyleComboBox->SetItems({QStringLiteral("Arrow"), QStringLiteral("Triangle"), QStringLiteral("Diamond")});
  StyleComboBox->OnChange = [this](TObject*) {
    if (m_updating) return;
    const int index = StyleComboBox->ItemIndex();
    m_chart->DataMarker().Style = TOVMarkerStyle(index < 0 ? ovmsArrow : index);
    m_chart->update();
  };

  // 3-D.
  View3DGroupBox = Place(new TOVOneLineGroupBox(this, this), 200, 147, 217, 74);
  View3DCheckBox = Place(new TOVCheckBox(this, View3DGroupBox), 8, 0, 110, 17);
  View3DCheckBox->SetCaption(QStringLiteral("3-D Perspective"));
  View3DCheckBox->OnClick = [this](TObject*) {
    if (m_updating) return;
    m_chart->SetView3D(View3DCheckBox->Checked());
    SizeScrollBar->setEnabled(View3DCheckBox->Checked());
  };
  SizeLabel = Place(new TOVLabel(this, View3DGroupBox), 16, 36, 24, 13);
  SizeLabel->SetCaption(QStringLiteral("Size"));
  SizeScrollBar = Place(new TScrollBar(this, View3DGroupBox), 48, 34, 120, 17);
  SizeScrollBar->SetMin(1);
  SizeScrollBar->SetMax(100);
  SizeScrollBar->SetLargeChange(10);
  // Set before OnChange is assigned, so the handler does not run here and the label gets its 30 by
  // hand.
  SizeScrollBar->SetPosition(30);
  SizeValueLabel = Place(new TOVLabel(this, View3DGroupBox), 176, 36, 30, 13);
  SizeValueLabel->SetCaption(QStringLiteral("30"));
  // The label follows the bar even while UpdateForm moves it; only the write to the chart is held
  // back then.
  SizeScrollBar->OnChange = [this](TObject*) {
    SizeValueLabel->SetCaption(QString::number(SizeScrollBar->Position()));
    if (m_chart && !m_updating) m_chart->SetChart3DPercent(SizeScrollBar->Position());
  };

  for (TOVRadioButton* radio : {PanelColorRadioButton, GradientRadioButton}) {
    // Qt pairs radio buttons only among children of one parent, so the pairing is left to
    // PanelOrGradientClick.
    radio->setAutoExclusive(false);
    radio->OnClick = [this, radio](TObject*) { PanelOrGradientClick(radio); };
  }

  // Buttons.
  ButtonBar = Place(new TPanel(this, this), 0, 265 - 41, 424, 41);
  ButtonBar->SetBevelOuter(bvNone);
  ButtonBar->SetCaption({});
  DefaultButton = Place(new TButton(this, ButtonBar), 6, 9, 75, 25);
  DefaultButton->SetCaption(QStringLiteral("Default"));
  // No modal result is set on this button, so the dialog stays open and Cancel can still undo the
  // defaults.
  DefaultButton->OnClick = [this](TObject*) { DefaultChartLook(); };
  OKButton = Place(new TButton(this, ButtonBar), 261, 9, 75, 25);
  OKButton->SetCaption(QStringLiteral("OK"));
  OKButton->SetDefault(true);
  OKButton->SetModalResult(mrOk);
  CancelButton = Place(new TButton(this, ButtonBar), 343, 9, 75, 25);
  CancelButton->SetCaption(QStringLiteral("Cancel"));
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
}

// Defined here because destroying the unique_ptr needs the complete TOVChart, which the header
// only forward-declares.
TOVChartOptionForm::~TOVChartOptionForm() = default;

// The new button comes back through the reference and the swatch as the result. Both get a copy of
// one handler, where apply writes the single setting and the repaint is shared.
TPanel* TOVChartOptionForm::NewSwatch(QWidget* parent, int left, int top, TColor color, TButton*& button,
                                      const QString& caption, int buttonLeft, int buttonWidth,
                                      std::function<void(TColor)> apply) {
  TPanel* swatch = Place(new TPanel(this, parent), left, top, 41, 25);
  swatch->SetCaption({});
  swatch->SetColor(color);
  swatch->setCursor(Qt::PointingHandCursor);
  button = Place(new TButton(this, parent), buttonLeft, top, buttonWidth, 25);
  button->SetCaption(caption);
  auto run = [this, swatch, apply = std::move(apply)](TObject*) {
    // After a cancelled colour dialog ChangeColor returns the swatch's old colour, so apply just
    // writes that colour again.
    apply(ChangeColor(swatch));
    m_chart->update();
  };
  swatch->OnClick = run;
  button->OnClick = run;
  return swatch;
}

// A further call takes a new snapshot, so the look to return to is the one at the latest handover.
void TOVChartOptionForm::SetChart(TOVChart* chart) {
  m_chart = chart;
  if (!chart) return;
  // Created once and reused for later charts; it has no owner component, so the unique_ptr alone
  // frees it.
  if (!m_backup) m_backup = std::make_unique<TOVChart>(nullptr);
  m_backup->SetChartLook(*chart);
  UpdateForm();
}

int TOVChartOptionForm::ChangeColor(TPanel* swatch) {
  TColorDialog dialog(nullptr);
  dialog.Color = swatch->Color();
  if (dialog.Execute()) swatch->SetColor(dialog.Color);
  return swatch->Color();
}

// Acts only for the button that is now checked. The flag is raised around SetChecked(false)
// because that call may run this handler again for the other button.
void TOVChartOptionForm::PanelOrGradientClick(TOVRadioButton* sender) {
  if (m_updating || !sender->Checked()) return;
  // The two titles stand in different groups: each unchecks the other.
  m_updating = true;
  (sender == GradientRadioButton ? PanelColorRadioButton : GradientRadioButton)->SetChecked(false);
  m_updating = false;
  m_chart->Gradient().Visible = GradientRadioButton->Checked();
  m_chart->update();
}

// The other button has to be unchecked before the size is read: when Small Size is clicked, Large
// Size becomes unchecked first, so the last test is false and gives ovmzSmall.
void TOVChartOptionForm::MarkerSizeClick(TOVRadioButton* sender) {
  if (m_updating || !sender->Checked()) return;
  m_updating = true;
  (sender == LargeSizeRadioButton ? SmallSizeRadioButton : LargeSizeRadioButton)->SetChecked(false);
  m_updating = false;
  m_chart->DataMarker().Size = LargeSizeRadioButton->Checked() ? ovmzLarge : ovmzSmall;
  m_chart->update();
}

void TOVChartOptionForm::UpdateForm() {
  if (!m_chart) return;
  // Stays raised for the whole load; otherwise a handler could write to the chart while only some
  // of the controls hold its values.
  m_updating = true;
  const TChartGradient& gradient = m_chart->Gradient();
  const TOVChartDataMarker& marker = m_chart->DataMarker();
  const bool view3D = m_chart->View3D();
  const int percent = m_chart->Chart3DPercent();
  DirectionComboBox->SetItemIndex(gradient.Direction);
  GradientRadioButton->SetChecked(gradient.Visible);
  PanelColorRadioButton->SetChecked(!gradient.Visible);
  StartColorPanel->SetColor(gradient.StartColor);
  EndColorPanel->SetColor(gradient.EndColor);
  StyleComboBox->SetItemIndex(marker.Style);
  LargeSizeRadioButton->SetChecked(marker.Size == ovmzLarge);
  SmallSizeRadioButton->SetChecked(marker.Size == ovmzSmall);
  DataMarkerColorPanel->SetColor(marker.Color);
  DataMarkerCheckBox->SetChecked(marker.Visible);
  View3DCheckBox->SetChecked(view3D);
  SizeScrollBar->SetPosition(percent);
  // Read back from the bar, so the label shows the position the bar really holds rather than the
  // raw percentage.
  SizeValueLabel->SetCaption(QString::number(SizeScrollBar->Position()));
  SizeScrollBar->setEnabled(view3D);
  PanelColorPanel->SetColor(m_chart->Color());
  m_updating = false;
}

// The chart's own defaults come first and the values below are laid over them; the other order
// could lose these. The backup is not touched, and UpdateForm at the end brings the controls in
// line, with the size bar at 10 and disabled.
void TOVChartOptionForm::DefaultChartLook() {
  if (!m_chart) return;
  m_chart->DefaultChartLook();
  m_chart->Gradient() = {true, clWhite, kTeal, gdBottomTop};
  TOVChartDataMarker& marker = m_chart->DataMarker();
  marker.Style = ovmsArrow;
  marker.Size = ovmzLarge;
  marker.Color = clYellow;
  marker.Visible = true;
  m_chart->SetView3D(false);
  m_chart->SetChart3DPercent(10);
  m_chart->SetColor(clBtnFace);
  m_chart->update();
  UpdateForm();
}

// Several handlers use m_chart without testing it, so a modal run must not begin without a chart.
int TOVChartOptionForm::ShowModal() {
  // Nothing to edit: a silent abort.
  if (!m_chart) throw EAbort();
  return TForm::ShowModal();
}

// With mrOk there is nothing left to apply, since the handlers have already changed the chart. Any
// other result copies the backup over those changes.
void TOVChartOptionForm::DoClose(TCloseAction& action) {
  TForm::DoClose(action);
  if (ModalResult() != mrOk && m_chart && m_backup) m_chart->SetChartLook(*m_backup);
}
