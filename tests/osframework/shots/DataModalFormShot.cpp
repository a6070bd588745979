// Shows the demo item dialog, a data modal form, opened from the demo sites
// applet over the small demo database's scenario: the first warehouse item
// with its site's code and lead time, read in the applet's BR-trigger
// transaction; saves a picture of the screen as the PNG file named on the
// command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <cstdio>

#include "foundation/OVIntegerList_UNT.h"
#include "tests/osframework/DemoDataModalForm.h"
#include "tests/osframework/shots/ShotScene.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TSitesShotScene scene;
  if (!scene.Open(new TFormServicesDouble)) return 1;
  TDemoSitesApplet *sites = scene.sites;

  auto *dialog =
      TOVForm::Create<TDemoItemDialog>(TOVContainedFormArgs{QStringLiteral("Warehouse Item"), ShotIntf(sites)});
  dialog->Items->Open();
  dialog->Show();
  dialog->SetBounds(180, 140, dialog->Width(), dialog->Height());
  OleVariant classes;
  QueryTo<IOVDataSource>(dialog->FormControler()->GetUnknown())->Get_ClassesUsed(classes);
  TOVSortedIntegerList classIDs;
  classIDs.SetAsVariantArray(classes);
  std::printf(
      "dialog's table in the applet's BR-trigger: %s, classes used: "
      "%d, item %s\n",
      IdentityOf(dialog->Items->Transaction().get()) == IdentityOf(sites->BRTriggerTransaction.get()) ? "yes" : "no",
      classIDs.Count(), qPrintable(dialog->Code->AsString()));
  int result = 1;
  QTimer::singleShot(500, [&] {
    result = SaveScreen(scene.view, 660, 440, argv[1]) ? 0 : 1;
    app.exit(0);
  });
  app.exec();
  std::fflush(stdout);
  scene.Close({dialog});
  return result;
}
