/*
 * Shows logged messages in a one-column list with the text of the focused entry in a detail pane.
 * AddEntry appends rows, and each change in the list leads to EntryChanged, which fills or empties
 * the pane. The button bar either empties the list or closes the form. Whoever holds a pointer to
 * the form learns of its end through OnFormDestroyed.
 */
#include "services/eventlog/OVEventLogForm_FRM.h"

#include <QtWidgets/QToolTip>

#include "platform/vcl/Resources.h"
#include "platform/vcl/StringLists.h"

namespace {
const TFormResourceRegistration eventLogFormResource(TOVEventLogForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(511, 285);
});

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

}  // namespace

TOVEventLogForm::TOVEventLogForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("OVEventLogForm"));
  SetBorderStyle(bsSizeToolWin);
  SetFormStyle(fsStayOnTop);

  EntryImages = new TImageList(this);
  // The position in the table becomes the image index, which is why AddEntry uses type - 1.
  for (const char* name : EntryBitmaps) EntryImages->Add(EntryBitmap(name));

  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  // The names relabel the two standard buttons in order: ovmbOk reads "Clear" and ovmbCancel reads
  // "Cancel". ModalButtonClick relies on this.
  TStringList names;
  names.Add(QStringLiteral("Clear"));
  names.Add(QStringLiteral("Cancel"));
  ModalButtonBar->SetButtonNames(names);
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) { ModalButtonClick(button); };

  Splitter = new TRzSplitter(this, this);
  Splitter->SetAlign(alClient);
  Splitter->SetUsePercent(true);
  Splitter->SetPercent(68);
  EntriesListView = new TListView(this, Splitter->UpperLeft());
  EntriesListView->SetName(QStringLiteral("EntriesListView"));
  EntriesListView->SetAlign(alClient);
  EntriesListView->SetViewStyle(vsReport);
  // The single column fills the width, so the list looks like plain lines of text.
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
  UseInfoTipColours();
}

TOVEventLogForm::~TOVEventLogForm() {
  // Runs while the controls still exist. The holder may have emptied the function beforehand,
  // hence the test.
  if (OnFormDestroyed) OnFormDestroyed();
  EntriesListView->OnChange = nullptr;  // nothing arrives while the controls go
}

void TOVEventLogForm::AddEntry(int32_t type, const QString& text) {
  QTreeWidgetItem* item = EntriesListView->AddItem(text);
  // Type 3 gets image 2, the warning; a type outside 1 to 5, such as 0 or 9, gets -1 and so no
  // image.
  EntriesListView->SetItemImageIndex(item, type >= 1 && type <= 5 ? type - 1 : -1);
  EntriesListView->scrollToItem(item);
}

void TOVEventLogForm::AfterFormIsVisible() {
  TOVModalForm::AfterFormIsVisible();
  DetailRichEdit->Clear();
  DetailRichEdit->document()->setIndentWidth(6);
  if (!EntriesListView->Selected() && EntriesListView->ItemCount() > 0) {
    QTreeWidgetItem* last = EntriesListView->Items(EntriesListView->ItemCount() - 1);
    // The focus is set before the selection because EntryChanged shows a text only for the focused
    // item.
    EntriesListView->SetItemFocused(last);
    last->setSelected(true);
  }
}

void TOVEventLogForm::UserPreferencesChange() {
  TOVModalForm::UserPreferencesChange();
  // Taken after the inherited step, so that the parent's font is read once the new preferences
  // have been handled there.
  DetailRichEdit->setFont(DetailRichEdit->parentWidget()->font());
  UseInfoTipColours();
}

void TOVEventLogForm::UseInfoTipColours() {
  QPalette palette = DetailRichEdit->palette();
  palette.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
  DetailRichEdit->setPalette(palette);
}

void TOVEventLogForm::ModalButtonClick(TOVModalButton button) {
  // Clearing leaves the form open; the other button ends it.
  if (button == ovmbOk) EntriesListView->clear();
  else SetModalResult(mrCancel);
}

void TOVEventLogForm::EntryChanged(QTreeWidgetItem* item) {
  // A change can also concern a row that is not focused, or no row at all; the pane is then
  // emptied rather than left with a text that no longer fits.
  if (!item || item != EntriesListView->ItemFocused()) {
    DetailRichEdit->Clear();
    return;
  }
  DetailRichEdit->SetBulletText(item->text(0));
}
