// Shows an options dialog with an option page and a preferences page, and a
// list choice, and saves a picture of each as the PNG files named on the
// command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "framework/OVListChoiceForm_FRM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StringLists.h"
#include "tests/framework/OptionsFormsDoubles.h"

namespace {

const QString HorizonPage = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000B1}");
const QString DisplayPage = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000B2}");

// The window's own drawing, so that overlapping windows do not matter.
bool Save(QWidget* window, const char* path) { return window->grab().save(QString::fromLocal8Bit(path), "PNG"); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s options.png choice.png\n", argv[0]);
    return 2;
  }
  int result = 1;
  {
    TDialogWorld world;
    world.Services->Preferences[3] = QStringLiteral("2");
    world.AddPage<TCheckOptionsPage>(HorizonPage);
    world.AddPage<TPrecisionPreferencesPage>(DisplayPage);
    world.Browser->Captions[HorizonPage] = QStringLiteral("Horizon");
    world.Browser->Captions[DisplayPage] = QStringLiteral("Display");
    TTestOptionsForm::PageVerbs() = {HorizonPage, DisplayPage};
    auto* options = TOVForm::Create<TTestOptionsForm>(
        TOVContainedFormArgs{QStringLiteral("Plan Options"), world.OwnerIntf(), {}, 0, {}});
    options->SetCaption(QStringLiteral("Plan Options"));
    options->Show();
    auto* choice = TOVForm::Create<TOVListChoiceForm>(
        TOVContainedFormArgs{QStringLiteral("Select Document"), world.OwnerIntf(), {}, 0, {}});
    choice->SetCaption(QStringLiteral("Select Document"));
    TStringList documents;
    for (const char* name : {"Master plan", "Capacity review", "Week 12 shortages"})
      documents.Add(QString::fromLatin1(name));
    choice->SetChoices(documents);
    TOVListChoiceFormCallback callback;
    callback.StartIndex = 1;
    choice->Callback = &callback;
    choice->Show();
    QTimer::singleShot(800, [&] {
      result = Save(options, argv[1]) && Save(choice, argv[2]) ? 0 : 1;
      app.exit(0);
    });
    app.exec();
    options->ContainedInterface()->Close();
    choice->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
  return result;
}
