/*
 * Gives administration pages their common building blocks: sheets and tree panes, text lookup,
 * channel membership, table refresh, saving before a selection moves, and traced calls. These are
 * free functions that keep no state between calls; what they need comes in as arguments, and the
 * last two take the page's own work as a callback.
 */
#include "plugins/osapplication/OVAdministrationPage_UNT.h"

#include <QtCore/QLocale>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <chrono>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

// Closing and opening again makes a table read its data anew. Tables that are closed stay closed,
// and only the module's direct components are visited.
void ReopenActiveTables(TComponent& module) {
  for (int i = 0; i < module.ComponentCount(); ++i)
    if (auto* table = dynamic_cast<TOVTable*>(module.Components(i)); table && table->Active()) {
      table->Close();
      table->Open();
    }
}

// Does nothing without a browser form or a broadcast service. A page should leave with the same
// list it joined with, since only the channels named are touched.
void ConnectPageChannels(TOVAdministrationInnerForm& page, const QStringList& channels, bool join) {
  if (!page.GetBrowserForm()) return;
  if (ComPtr<IOVBroadcastService> service = page.GetBroadcastService()) {
    ComPtr<IOVBroadcastSubscriber> subscriber;
    page.FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
    for (const QString& channel : channels)
      if (join)
        service->ConnectToChannel(channel, subscriber.get());
      else
        service->DisconnectFromChannel(channel, subscriber.get());
  }
}

QString AdministrationText(TOVContainerForm& form, int32_t id, const char* fallback) {
  const ComPtr<IOVIntlService> intl = form.GetIntlService();
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

TTabSheet* AddAdministrationSheet(TComponent* owner, TPageControl* pages, const QString& name, const QString& caption) {
  auto* sheet = new TTabSheet(owner);
  sheet->SetName(name);
  sheet->SetCaption(caption);
  sheet->SetPageControl(pages);
  return sheet;
}

TTabSheet* AddEmptySheet(TComponent* owner, TPageControl* pages) {
  TTabSheet* sheet = AddAdministrationSheet(owner, pages, QStringLiteral("EmptySheet"), QStringLiteral("Empty"));
  auto* label = MakeControl<TLabel>(owner, sheet, QStringLiteral("EmptyLabel"), 12, 12, 320, 17);
  label->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  label->setEnabled(false);
  return sheet;
}

QTreeWidget* AddAdministrationTree(QWidget* parent, const QString& name) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(name);
  tree->header()->hide();
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // The layout installs itself on the parent, which must not have one already; it keeps the tree
  // filling the parent, and the parent deletes both.
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(tree);
  return tree;
}

TOVAdministrationTreePane AddAdministrationTreePane(TComponent* owner, QWidget* left, const QString& titleName,
                                                    const QString& title, const QString& addName,
                                                    const QString& treeName) {
  auto* titlePanel = MakeControl<TPanel>(owner, left, titleName);
  titlePanel->SetAlign(alTop);
  titlePanel->SetHeight(26);
  titlePanel->SetCaption(title);
  TOVAdministrationTreePane pane;
  // Buttons of 22 with gaps of 2: the first spans 2 to 24, the second starts at 26, and the title
  // panel is 26 high.
  pane.AddButton = MakeControl<TSpeedButton>(owner, titlePanel, addName, 2, 2, 22, 22);
  pane.DeleteButton = MakeControl<TSpeedButton>(owner, titlePanel, QStringLiteral("DeleteButton"), 26, 2, 22, 22);
  auto* treePanel = MakeControl<TPanel>(owner, left, QStringLiteral("TreePanel"));
  treePanel->SetAlign(alClient);
  treePanel->SetCaption(QString());
  pane.Tree = AddAdministrationTree(treePanel, treeName);
  return pane;
}

// Runs the save and returns true if the selection may move on. An Exception puts the tree back on
// the previous item and returns false, so the caller must not load the new one.
bool SaveBeforeLeaving(QTreeWidget* tree, QTreeWidgetItem* previous, bool& moving, const std::function<void()>& save) {
  try {
    save();
  } catch (const Exception& e) {
    // Lets the caller's selection handler recognise the change made here and ignore it; otherwise
    // going back would start another save.
    moving = true;
    tree->setCurrentItem(previous);
    moving = false;
    LocMessageDlg(e.Message(), mtInformation, {mbOK}, 0);
    return false;
  }
  return true;
}

void TracedOperation(TOVContainerForm& form, const char* className, const void* self, const char* operation,
                     const std::function<void()>& body) {
  const auto trace = [&form](int32_t type, const QString& text) {
    if (const ComPtr<IOVTraceService> service = form.GetTraceService()) service->Trace(type, text);
  };
  // The address is cut to its low 32 bits and padded to eight digits: 0x7F001A2B3C is written as
  // 001A2B3C.
  const QString what = QStringLiteral("%1.%2 (Self= $%3)")
                           .arg(QLatin1String(className), QLatin1String(operation),
                                QString::number(quint32(quintptr(self)), 16).toUpper().rightJustified(8, u'0'));
  trace(4, QStringLiteral("+ENTER--> ") + what);
  const auto start = std::chrono::steady_clock::now();
  const auto exit = [&] {
    // The figure is elapsed nanoseconds from a steady clock, grouped the English way: 1234567
    // appears as 1,234,567.
    const qlonglong ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    trace(4, QStringLiteral("-EXIT<--- ") + what + QStringLiteral(" [") + QLocale(QLocale::English).toString(ticks) +
                 QStringLiteral(" cycles]"));
  };
  try {
    body();
  } catch (const Exception& e) {
    trace(3, QStringLiteral(">>> UNHANDLED: ") + e.ClassName() + QStringLiteral(".Message= '") + e.Message() +
                 QStringLiteral("' <<<"));
    // Written before the rethrow, so the entry line has its exit line here too; the caller still
    // gets the exception.
    exit();
    throw;
  }
  exit();
}
