// Starts the program's main window on the default profile (in a registry of
// its own) and saves, beside the PNG named on the command line:
//   <name>.png            the main window with the Applets tool in the bar: a test
//                         plug-in's module and a custom module holding one of its
//                         applets, selected, with the description below;
//   <name>-placeholder.png a document reopened with an applet whose verb is gone;
//   <name>-windows.png, <name>-history.png  the two tools not built yet;
//   <name>-page.png       a preference page opened into a view;
//   <name>-options.png, <name>-scripting.png  the two dialogs not built yet.
// Run under xvfb-run.

#include <QtWidgets/QInputDialog>
#include <cstdio>

#include "controls/OVTreeView_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Menus.h"
#include "plugins/application/OVApplicationPlugIn_CO.h"
#include "shell/OVDocumentForm_FRM.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "tests/modules/TestPlugIns/TestPlugIns.h"
#include "tests/shell/shots/ShotForms.h"
#include "tests/shell/shots/ShotSupport.h"

namespace {

// The last visible top-level window listed besides the main window and the documents.
QWidget* NewestWindow(QWidget* besides) {
  QWidget* found = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != besides && window->isVisible() && !dynamic_cast<TOVDocumentForm*>(window)) found = window;
  return found;
}

TOVTreeNode* NodeNamed(TOVTreeView* tree, const QString& text) {
  for (TOVTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
    if (node->Text() == text) return node;
  return nullptr;
}

// Adds a custom module through the tool's menu, answering its two input
// boxes, and drags the applet into it; selects the copy.
bool AddCustomModuleWith(TOVTreeView* tree, const QString& applet) {
  const QStringList answers = {QStringLiteral("My planning"), QStringLiteral("The applets I open every morning.")};
  int asked = 0;
  {
    TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      auto* box = qobject_cast<QInputDialog*>(dialog.Window);
      if (!box || asked == answers.size()) return int(mrCancel);
      box->setTextValue(answers[asked++]);
      return int(mrOk);
    });
    auto* add = dynamic_cast<TMenuItem*>(tree->Owner()->FindComponent(u"PMAddVirtualPlugIn"));
    if (!add) return false;
    add->Click();
  }
  TOVTreeNode* source = NodeNamed(tree, applet);
  TOVTreeNode* module = NodeNamed(tree, answers[0]);
  if (!source || !module) return false;
  tree->SetSelection(source);
  const QPoint at = tree->viewport()->mapTo(tree, module->DisplayRect(true).center());
  bool accept = true;
  tree->OnDragOver(tree, tree, at.x(), at.y(), dsDragMove, accept);
  if (!accept) return false;
  tree->OnDragDrop(tree, tree, at.x(), at.y());
  TOVTreeNode* copy = module->GetFirstChild();
  if (!copy) return false;
  tree->SetSelection(copy);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TShotStart start(argc, argv, {QStringLiteral("OVTestPlugIns")});
  if (!start.Ready()) return argc < 3 ? 2 : 1;
  {
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!machine.OpenKey(ClientRegistryKey + QStringLiteral("\\PlugIns"), true)) return 1;
    machine.WriteString(QStringLiteral("PlugIn_3"), TestPlugInProgID("PlanningA"));
  }
  auto* browser = TOVForm::Create<TShotBrowserForm>(nullptr);
  browser->SetBounds(10, 10, 900, 600);
  browser->Show();
  int result = 1;
  WhenStartedUp(browser, [&] {
    ComPtr<IOVBrowserForm> intf = QueryTo<IOVBrowserForm>(browser->GetFormControlerInterface());
    TOVTreeView* tree = nullptr;
    for (QWidget* widget : browser->findChildren<QWidget*>())
      if (auto* found = dynamic_cast<TOVTreeView*>(widget); found && found->Name() == QLatin1String("AppletToolTreeView"))
        tree = found;
    bool saved = tree && AddCustomModuleWith(tree, QStringLiteral("Plan applet"));
    Settle();
    saved = SaveWindow(browser, start.Picture()) && saved;

    // An applet of a plug-in the program does not load, saved with the document's layout.
    browser->CloseAllDocuments();
    Settle();
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(QStringLiteral("Weekly plan"), false, {});
    Settle();
    ComPtr<IOVViewForm> view = document->NewView(QStringLiteral("Orders"));
    TOVForm::Create<TShotApplet>(TOVContainedFormArgs{QStringLiteral("Orders"), QueryTo<IOVContainerForm>(view.get()),
                                                      ShotAppletPlugIn(), 1, {}},
                                 QStringList{"PO-1001  Bearings   400"})
        ->Show();
    Settle();
    browser->CloseAllDocuments();
    Settle();
    document = browser->OpenDocument(QStringLiteral("Weekly plan"), false, {});
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-placeholder.png"))) && saved;

    auto asMainWindow = [&] { return static_cast<IDispatch*>(intf.get()); };
    intf->ExecuteVerb(WindowsToolVerbGUID, asMainWindow());
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-windows.png"))) && saved;
    intf->ExecuteVerb(NavigationHistoryToolVerbGUID, asMainWindow());
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-history.png"))) && saved;

    ComPtr<IOVViewForm> pageView = document->NewView(QStringLiteral("Display"));
    Settle();
    intf->ExecuteVerb(DisplayPreferencesVerbGUID, pageView.get());
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-page.png"))) && saved;

    {
      bool dialogSaved = false;
      TModalDialogHookScope hook([&](const TModalDialog& dialog) {
        if (!dialog.Window) return int(mrOk);
        std::printf("options: %s\n", qPrintable(dialog.Window->windowTitle()));
        dialogSaved = SaveWindow(dialog.Window, start.PictureBeside(QStringLiteral("-options.png")));
        return int(mrOk);
      });
      intf->ExecuteVerb(OptionsVerbGUID, asMainWindow());
      saved = dialogSaved && saved;
    }
    intf->ExecuteVerb(ScriptingVerbGUID, asMainWindow());
    Settle();
    QWidget* scripting = NewestWindow(browser);
    if (scripting) std::printf("scripting: %s\n", qPrintable(scripting->windowTitle()));
    saved = scripting && SaveWindow(scripting, start.PictureBeside(QStringLiteral("-scripting.png"))) && saved;
    std::printf("saved: %s\n", saved ? "all" : "not all");
    result = saved ? 0 : 1;
    QCoreApplication::exit(0);  // quit() would ask the windows, which may refuse
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}
