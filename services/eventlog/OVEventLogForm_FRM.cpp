#include "services/eventlog/OVEventLogForm_FRM.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextList>
#include <QtWidgets/QToolTip>

#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"

namespace {
// Images by entry type 1 to 5.
const char* const EntryBitmaps[] = {"COVBMP_CMN_FATAL_ERROR", "COVBMP_CMN_ERROR", "COVBMP_CMN_WARNING",
                                    "COVBMP_CMN_INFO", "COVBMP_CMN_INFO"};

QImage EntryBitmap(const char* name) {
  try {
    return LoadBitmapResource(FindClassHInstance(TOVEventLogForm::StaticClass()), QLatin1String(name));
  } catch (const Exception&) {
    return {};  // an empty image keeps the others' indexes
  }
}

QString WithoutTrailingBreaks(QString text) {
  while (!text.isEmpty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.chop(1);
  return text;
}
}  // namespace

TOVEventLogForm::TOVEventLogForm(const QString& caption) : TForm(nullptr) {
  SetName(QStringLiteral("OVEventLogForm"));
  SetCaption(caption);
  SetBorderStyle(bsSizeToolWin);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetBounds(Left(), Top(), 511, 285);

  EntryImages = new TImageList(this);
  for (const char* name : EntryBitmaps) EntryImages->Add(EntryBitmap(name));

  auto* buttonBar = new TPanel(this, this);
  buttonBar->SetAlign(alBottom);
  buttonBar->SetHeight(33);
  buttonBar->SetCaption(QString());
  ClearButton = new TButton(this, buttonBar);
  ClearButton->SetName(QStringLiteral("ClearButton"));
  ClearButton->SetCaption(QStringLiteral("Clear"));
  CancelButton = new TButton(this, buttonBar);
  CancelButton->SetName(QStringLiteral("CancelButton"));
  CancelButton->SetCaption(QStringLiteral("Cancel"));
  CancelButton->SetCancel(true);
  CancelButton->SetBounds(503 - 80, 4, 75, 25);
  ClearButton->SetBounds(503 - 160, 4, 75, 25);

  Splitter = new TRzSplitter(this, this);
  Splitter->SetAlign(alClient);
  Splitter->SetUsePercent(true);
  Splitter->SetPercent(68);
  EntriesListView = new TListView(this, Splitter->UpperLeft());
  EntriesListView->SetName(QStringLiteral("EntriesListView"));
  EntriesListView->SetAlign(alClient);
  EntriesListView->SetViewStyle(vsReport);
  EntriesListView->SetShowColumnHeaders(false);
  EntriesListView->SetColumnAutoSize(0, true);
  EntriesListView->headerItem()->setText(0, QStringLiteral("Description"));
  EntriesListView->SetReadOnly(true);
  EntriesListView->SetHotTrack(true);
  EntriesListView->SetSmallImages(EntryImages);
  EntriesListView->OnChange = [this](TObject*, QTreeWidgetItem* item) { EntryChanged(item); };
  DetailRichEdit = new TRichEdit(this, Splitter->LowerRight());
  DetailRichEdit->SetName(QStringLiteral("DetailRichEdit"));
  DetailRichEdit->SetAlign(alClient);
  DetailRichEdit->setReadOnly(true);
  DetailRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = DetailRichEdit->palette();
  palette.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
  DetailRichEdit->setPalette(palette);

  ClearButton->OnClick = [this](TObject*) { EntriesListView->clear(); };
  CancelButton->OnClick = [this](TObject*) { Close(); };
  OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
}

TOVEventLogForm::~TOVEventLogForm() {
  if (OnFormDestroyed) OnFormDestroyed();
  EntriesListView->OnChange = nullptr;  // nothing arrives while the controls go
}

void TOVEventLogForm::AddEntry(int32_t type, const QString& text) {
  QTreeWidgetItem* item = EntriesListView->AddItem(text);
  EntriesListView->SetItemImageIndex(item, type >= 1 && type <= 5 ? type - 1 : -1);
  EntriesListView->scrollToItem(item);
}

void TOVEventLogForm::DoShow() {
  TForm::DoShow();
  if (std::exchange(m_shownOnce, true)) return;
  DetailRichEdit->Clear();
  DetailRichEdit->document()->setIndentWidth(6);
  if (!EntriesListView->Selected() && EntriesListView->ItemCount() > 0) {
    QTreeWidgetItem* last = EntriesListView->Items(EntriesListView->ItemCount() - 1);
    EntriesListView->SetItemFocused(last);
    last->setSelected(true);
  }
}

void TOVEventLogForm::EntryChanged(QTreeWidgetItem* item) {
  DetailRichEdit->Clear();
  if (!item || item != EntriesListView->ItemFocused()) return;
  QTextCursor cursor(DetailRichEdit->document());
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  cursor.createList(bullets);
  QString text = WithoutTrailingBreaks(item->text(0));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  cursor.insertText(text);
}
