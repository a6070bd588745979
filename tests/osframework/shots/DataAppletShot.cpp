// Shows the demo sites applet, the root data applet of its view, over the
// small demo database's scenario: its four transaction buttons in the view's
// toolbar and its sites in a grid, with the site-stock applet on its drill-down
// page; saves a picture of the screen as the PNG file named on the command
// line, in the state the optional second argument names. Run under xvfb-run.

#include <QtCore/QTimer>
#include <cstdio>

#include "tests/osframework/shots/ShotScene.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [dirty|flash1|flash2|flash3]\n", argv[0]);
    return 2;
  }
  TSitesShotScene scene;
  auto *services = new TFormServicesDouble;
  for (const auto &[id, text] : std::vector<std::pair<int32_t, const char *>>{
           {10105, "Refresh Data"}, {10106, "Save Data Changes"}, {10107, "Undo All"}, {10108, "View Warnings/Errors"}})
    services->Texts[id] = QString::fromLatin1(text);
  if (!scene.Open(services)) return 1;
  TDemoSitesApplet *sites = scene.sites;
  auto *stock = scene.Make<TDemoSiteStockApplet>(QStringLiteral("Site stock"), sites);
  stock->Show();

  std::printf(
      "root: %s, child is root: %s, child's table in the root's "
      "BR-trigger: %s, buttons: %d %d %d %d\n",
      sites->IsRootDataAppletForm() ? "yes" : "no", stock->IsRootDataAppletForm() ? "yes" : "no",
      IdentityOf(stock->Table->Transaction().get()) == IdentityOf(sites->BRTriggerTransaction.get()) ? "yes" : "no",
      sites->RefreshButton, sites->CommitButton, sites->RollbackButton, sites->ViewErrorsButton);
  // An optional state to show: "dirty" (a site edited) or "flash1" to
  // "flash3" (that frame of the refresh button while the data needs
  // refreshing).
  const QString state = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (state == QLatin1String("dirty")) {
    sites->Table->Edit();
    sites->Table->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Edited"));
    sites->Table->Post();
    sites->SetDirty(true);  // the demo applet records its transactions' events
                            // instead of handling them
  } else if (state.startsWith(QLatin1String("flash"))) {
    sites->SetNeedsRefreshing(true);
    for (int tick = state.mid(5).toInt(); tick > 0; --tick) sites->FlashRefreshButton(sites->RefreshFlashTimer);
  }
  int result = 1;
  QTimer::singleShot(500, [&] {
    result = SaveScreen(scene.view, 660, 440, argv[1]) ? 0 : 1;
    app.exit(0);
  });
  app.exec();
  std::fflush(stdout);
  sites->SetDirty(false);  // closes without the save question
  scene.Close({stock});
  return result;
}
