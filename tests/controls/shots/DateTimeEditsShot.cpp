// Shows the unit, duration and date-time edits, each normal, read-only and
// (where the control knows it) denied, and the date-time dialog; saves the
// window as <prefix>-edits.png and the dialog as <prefix>-dialog.png. Run
// under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBUnitEdit_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Grabs what the screen shows at the window's place, so the window has to be up and painted by
// then. Returns false when the file can't be written.
bool Save(QWidget& window, const QString& file) {
  return window.screen()->grabWindow(window.winId()).save(file, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture-prefix\n", argv[0]);
    return 2;
  }
  const QString prefix = QString::fromLocal8Bit(argv[1]);
  TForm form(nullptr);
  form.SetCaption("Edits");
  form.resize(560, 150);

  // The denied ones show fields the user may not see.
  auto* ds = new TTestDataSet(&form);
  ds->columns = {{"ID", ftInteger}, {"Amount", ftFloat}, {"When", ftDateTime}};
  ds->AddRow({1, 25.0, OleVariant(EncodeDate(2024, 3, 5) + 0.5)});
  auto* source = new TDataSource(&form);
  source->SetDataSet(ds);

  const QStringList captions = {"normal", "read-only", "denied"};
  for (int row = 0; row < 3; ++row) {
    auto* label = new TLabel(&form, &form);
    label->SetCaption(captions[row]);
    label->SetBounds(10, 14 + row * 40, 70, 20);
  }
  auto* unit = new TOVUnitEdit(&form, &form);
  auto* unitReadOnly = new TOVUnitEdit(&form, &form);
  auto* unitDenied = new TOVDBUnitEdit(&form, &form);
  // The cast gives the braced list a single element type; with a mix of base and derived pointers
  // the loop would not compile.
  for (TOVUnitEdit* edit : {unit, unitReadOnly, static_cast<TOVUnitEdit*>(unitDenied)}) {
    edit->SetUnitSymbol("%");
    edit->SetUnitSpace(true);
    edit->SetValue(25);
  }
  unitReadOnly->SetReadOnly(true);
  auto* duration = new TOVDurationEdit(&form, &form);
  auto* durationReadOnly = new TOVDurationEdit(&form, &form);
  for (TOVDurationEdit* edit : {duration, durationReadOnly}) {
    edit->SetDurUnit(ovduHour);
    // 5400 seconds are 1.5 in the hour unit chosen just before.
    edit->SetAsSeconds(5400);
  }
  durationReadOnly->SetReadOnly(true);
  auto* date = new TOVDateTimeEdit(&form, &form);
  auto* dateReadOnly = new TOVDateTimeEdit(&form, &form);
  auto* dateDenied = new TOVDBDateTimeEdit(&form, &form);
  for (TOVDateTimeEdit* edit : {date, dateReadOnly}) edit->SetDateTime(EncodeDate(2024, 3, 5) + 0.5);
  dateReadOnly->SetReadOnly(true);
  // Bound while the dataset is still closed; the Open below then brings the row to both edits.
  unitDenied->SetDataSource(source);
  unitDenied->SetDataField("Amount");
  dateDenied->SetDataSource(source);
  dateDenied->SetDataField("When");
  ds->Open();
  // Hiding the fields is what turns the two bound edits into the denied ones. It follows Open,
  // when the fields are looked up by name.
  ds->FieldByName("Amount")->SetVisible(false);
  ds->FieldByName("When")->SetVisible(false);

  // Rows follow the captions, columns the kinds of edit. The null entry marks that there is no
  // denied duration edit.
  const QList<QList<TControl*>> rows = {{unit, duration, date}, {unitReadOnly, durationReadOnly, dateReadOnly},
                                        {unitDenied, nullptr, dateDenied}};
  for (int row = 0; row < 3; ++row) {
    const int widths[] = {80, 100, 200};
    int left = 90;
    for (int column = 0; column < 3; ++column) {
      if (TControl* control = rows[row][column]) control->SetBounds(left, 10 + row * 40, widths[column], 24);
      // Advances for the empty cell too, so the columns stay aligned at 90, 190 and 310.
      left += widths[column] + 20;
    }
  }
  form.Show();

  TOVDateTimeDialog dialog(nullptr);
  dialog.SetDateTime(EncodeDate(2024, 3, 5) + 0.5);
  // Starts as failure, so leaving the event loop without saved pictures gives a nonzero exit code.
  int result = 1;
  // Timers fire only once app.exec() runs. The dialog opens at 800 ms, which leaves it another 800
  // ms to paint before the pictures are taken.
  QTimer::singleShot(800, [&] { dialog.Show(); });
  QTimer::singleShot(1600, [&] {
    // The && stops at the first failure: if the edits can't be saved, the dialog picture is not
    // attempted.
    result = Save(form, prefix + "-edits.png") && Save(dialog, prefix + "-dialog.png") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
