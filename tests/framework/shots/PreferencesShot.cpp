// Shows a contained form whose labels and values follow the user's display
// preferences (font, style, precision, duration unit) and saves a picture as
// the PNG file named on the command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "framework/OVPreferencesService_UNT.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/framework/OptionsFormsDoubles.h"

namespace {

// Lays out its rows once in the constructor but writes the total line only in
// UserPreferencesChange, which main never calls itself, so that text appears when the framework
// reports the preferences. Main puts the preferences into the services double before it creates
// the form. A timer then renders the form into a picture from inside the event loop, and the form
// is closed while the dialog world it belongs to still exists.
class TValuesShotForm : public TOVContainedForm {
  OV_CLASS(TValuesShotForm, TOVContainedForm)
 public:
  explicit TValuesShotForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
    auto* title = new TOVLabel(this, this);
    title->SetCaption(QStringLiteral("Resource capacity"));
    title->SetFontColor(clNavy);
    // Works on a copy of the label's font and sets it back. Italic without bold contrasts with the
    // fsBold preference that main supplies.
    QFont italic = title->font();
    italic.setItalic(true);
    italic.setBold(false);
    title->setFont(italic);
    title->SetBounds(12, 10, 200, 20);
    Row(QStringLiteral("Setup time"), 42, [this] {
      auto* edit = new TOVDurationEdit(this, this);
      // 5400 seconds is 1.5 hours, so the value is not a whole number in the preferred unit "h".
      edit->SetAsSeconds(5400);
      return static_cast<TWinControl*>(edit);
    });
    Row(QStringLiteral("Rate per hour"), 76, [this] {
      auto* edit = new TOVUnitEdit(this, this);
      // Fractions are allowed before the value is set, since 12.5 needs one decimal.
      edit->SetIntegersOnly(false);
      edit->SetDecimals(1);
      edit->SetValue(12.5);
      return static_cast<TWinControl*>(edit);
    });
    m_total = new TLabel(this, this);
    m_total->SetBounds(12, 116, 320, 20);
  }
  void CreateInnerObjects() override { new TOVContainedFormInnerObject(FormControler()); }
  void SetInitialEmbedding(bool& docked, bool& canFloat) override { docked = false, canFloat = true; }
  // The base class handles the change first, so the total is formatted after the form has dealt
  // with the new preferences.
  void UserPreferencesChange() override {
    TOVContainedForm::UserPreferencesChange();
    // A text made with the form's formatting helpers.
    m_total->SetCaption(QStringLiteral("Total: ") + FloatToString(1234.5678, true) + QStringLiteral(" in ") +
                        DurationToStr(7200, ovduMin));
  }

 private:
  // Takes a function instead of a finished control, so the label is created before its edit. With
  // top 42 the label sits at 45, to line up with the edit's text, and the edit spans 42 to 66,
  // which leaves 10 pixels before the row at 76.
  template <class F>
  void Row(const QString& caption, int top, F makeEdit) {
    auto* label = new TLabel(this, this);
    label->SetCaption(caption);
    label->SetBounds(12, top + 3, 125, 20);
    makeEdit()->SetBounds(145, top, 150, 24);
  }

  TLabel* m_total;
};
const TFormResourceRegistration shotResource(TValuesShotForm::StaticClass(), [](TComponent&) {});

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s preferences.png\n", argv[0]);
    return 2;
  }
  int result = 1;
  {
    TDialogWorld world;
    world.Services->Preferences = {{COVPrefFontName, QStringLiteral("DejaVu Serif")},
                                   {COVPrefFontSize, QStringLiteral("11")},
                                   {COVPrefFontStyle, QStringLiteral("fsBold")},
                                   {COVPrefDisplayPrecision, QStringLiteral("3")},
                                   {COVPrefDisplayUnit, QStringLiteral("h")}};
    auto* form = TOVForm::Create<TValuesShotForm>(TOVContainedFormArgs{
        QStringLiteral("Capacity"), QueryTo<IOVContainerForm>(world.Host->FormControler()->GetUnknown()), {}, 0, {}});
    form->SetCaption(QStringLiteral("Capacity"));
    form->SetBounds(100, 100, 340, 150);
    form->Show();
    QTimer::singleShot(800, [&] {
      // Renders the widget itself instead of copying the screen, so other windows cannot cover it.
      result = form->grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
      app.exit(0);
    });
    app.exec();
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
  return result;
}
