// Shows the "Errors" dialog over the small demo database: a transaction
// whose commit failed on a conflict with another one, with a local fatal
// error of two arguments and a local warning of two lines; saves a picture
// of the screen as the PNG file named on the command line. Run under
// xvfb-run.

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>

#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/osframework/ErrorDialogSurroundings.h"
#include "tests/osframework/shots/ShotScene.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TShotSurroundings scene;
  if (!scene.Open(new TFormattingServicesDouble)) return 1;
  TDemoSession &demo = scene.demo;

  if (!CommitConflicting(demo.transaction.get(), demo.session->Get_RootTransaction().get())) {
    std::fprintf(stderr, "the commit did not fail on a conflict\n");
    return 1;
  }
  demo.transaction->AddError(TwoArguments, 2, VarArrayOf({OleVariant("North"), OleVariant("W1")}), false);
  demo.transaction->AddError(TwoLines, 0, OleVariant::Null(), false);

  // The picture is taken inside the dialog's modal loop, which its Cancel then
  // ends.
  int result = 1;
  QTimer::singleShot(800, [&] {
    TOVErrorDialog *dialog = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
      if (auto *shown = dynamic_cast<TOVErrorDialog *>(window); shown && shown->isVisible()) dialog = shown;
    if (!dialog) {
      std::fprintf(stderr, "the dialog is not shown\n");
      std::exit(1);
    }
    std::printf("items: %d\n", dialog->ErrorListView->ItemCount());
    result = SaveScreen(dialog, 560, 400, argv[1]) ? 0 : 1;
    dialog->ButtonBar->ModalButton(ovmbCancel)->click();
  });
  ViewTransactionErrors(QStringLiteral("Errors"), ShotIntf(scene.host).get(),
                        VarArrayOf({OleVariant(ComPtr<IOVReadWriteTransaction>(
                            static_cast<IOVReadWriteTransaction *>(demo.transaction.get())))}));
  std::fflush(stdout);
  return result;
}
