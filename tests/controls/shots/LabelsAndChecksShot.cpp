// Shows labels in each text style and rotation, and check boxes, radio
// buttons and a radio group, normal, read-only and disabled, and saves a
// picture of the window as the PNG file named on the command line. Run under
// xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVCheckBox_CMP.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption("Labels, check boxes and radio buttons");
  form.SetBounds(100, 100, 640, 460);
  QFont big = form.font();
  big.setPointSize(14);
  big.setBold(true);

  // The text styles, each attached above an edit.
  const TTextStyle styles[] = {tsNormal, tsRaised, tsRecessed, tsShadow};
  // Matched to the styles by index, so both arrays need the same order and length.
  const char* names[] = {"Normal", "Raised", "Recessed", "Shadow"};
  for (int i = 0; i < 4; ++i) {
    auto* edit = new TEdit(&form, &form);
    edit->SetBounds(20 + i * 150, 40, 130, 21);
    auto* label = new TOVLabel(&form, &form);
    label->setFont(big);
    label->SetTextStyle(styles[i]);
    label->SetCaption(names[i]);
    // These labels get no bounds of their own; their place comes from the edit they are attached
    // to.
    label->SetAttachTo(edit);
  }
  auto* leftEdit = new TEdit(&form, &form);
  leftEdit->SetBounds(120, 80, 120, 21);
  auto* left = new TOVLabel(&form, &form);
  left->SetCaption("Left, gap 4:");
  // Puts this label beside its edit instead of above it, with the gap set in the next line between
  // the two.
  left->SetAlignTo(TAlignTo::alLeft);
  left->SetGap(4);
  left->SetAttachTo(leftEdit);
  auto* disabled = new TOVLabel(&form, &form);
  disabled->setFont(big);
  disabled->SetBounds(280, 76, 0, 0);
  disabled->SetTextStyle(tsRaised);
  disabled->SetCaption("Disabled");
  disabled->setEnabled(false);

  // Rotations: flat at 0, 90, 180, 270 and 45 degrees, and an arc.
  const int angles[] = {0, 90, 180, 270, 45};
  for (int i = 0; i < 5; ++i) {
    auto* label = new TOVLabel(&form, &form);
    label->setFont(big);
    // With automatic sizing off the box stays 90 by 110 at any angle, so the turned texts can be
    // compared within equal areas. The boxes start 100 apart, and the last one ends at 510, just
    // before the arc at 520.
    label->SetAutoSize(false);
    label->SetBounds(20 + i * 100, 120, 90, 110);
    label->SetColor(clWindow);
    label->SetRotation(roFlat);
    label->SetAlignment(taCenter);
    label->SetAngle(angles[i]);
    label->SetCaption(QStringLiteral("%1 deg").arg(angles[i]));
  }
  auto* arc = new TOVLabel(&form, &form);
  arc->setFont(big);
  arc->SetAutoSize(false);
  arc->SetBounds(520, 120, 110, 110);
  arc->SetColor(clWindow);
  // Unlike the flat rotation above, this bends the text along a curve around the chosen center
  // point.
  arc->SetRotation(roCurve);
  arc->SetCenterPoint(cpCenter);
  arc->SetAngle(90);
  arc->SetTextStyle(tsShadow);
  arc->SetCaption("Arc text");

  // Check boxes and radio buttons: normal, read-only, disabled.
  const char* states[] = {"normal", "read-only", "disabled"};
  for (int i = 0; i < 3; ++i) {
    auto* box = new TOVCheckBox(&form, &form);
    box->SetBounds(20, 250 + i * 24, 0, 0);
    box->SetCaption(QStringLiteral("Check box, %1").arg(states[i]));
    // The normal and disabled boxes are checked and the read-only one is not, so the picture holds
    // both marks.
    box->SetChecked(i != 1);
    box->SetReadOnly(i == 1);
    box->setEnabled(i != 2);
    auto* radio = new TOVRadioButton(&form, &form);
    radio->SetBounds(200, 250 + i * 24, 0, 0);
    radio->SetCaption(QStringLiteral("Radio button, %1").arg(states[i]));
    // Only the first is checked, as radio buttons on one parent normally exclude each other.
    radio->SetChecked(i == 0);
    radio->setEnabled(i != 2);
  }
  // Has no data source; it is here for its look, with the box placed to the right of the caption.
  auto* dbBox = new TOVDBCheckBox(&form, &form);
  dbBox->SetBounds(20, 330, 0, 0);
  dbBox->SetCaption("Data-aware box on the right");
  dbBox->SetAlignment(taLeftJustify);

  // Captures the form by reference, which is fine because the calls all happen while the form is
  // alive in main.
  const auto addGroup = [&](int left, const char* caption, bool enabled, TGroupStyle style) {
    auto* group = new TOVRadioGroup(&form, &form);
    group->SetBounds(left, 360, 190, 90);
    group->SetCaption(caption);
    group->SetGroupStyle(style);
    // The outer border is set only for the custom style; the standard groups keep their own frame.
    if (style == gsCustom) group->SetBorderOuter(fsGroove);
    TStringList items;
    for (const char* item : {"One", "Two", "Three", "Four", "Five"}) items.Add(item);
    group->SetItems(items);
    // Five items in two columns don't divide evenly, so the picture also shows a column that is
    // not full.
    group->SetColumns(2);
    // The index counts from 0, so this selects Two.
    group->SetItemIndex(1);
    group->setEnabled(enabled);
  };
  addGroup(20, "Radio group", true, gsStandard);
  addGroup(220, "Disabled group", false, gsStandard);
  addGroup(420, "Custom borders", true, gsCustom);

  form.Show();
  // Stays 1 unless the picture is written, so the exit code tells a script whether there is a file
  // to look at.
  int result = 1;
  // Runs from the event loop started below; the half second gives the window time to appear and
  // paint before the screen is read.
  QTimer::singleShot(500, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
