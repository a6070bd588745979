// TOVErrorDialog: the list of a transaction's errors.
//
// - `TOVErrorDialog` (a `TOVModalForm`, 504 x 345): the list of a transaction's errors that have a text (a server
//   error's own text, else the local error's message by `GetResMsg`, or `FmtMsg` with its arguments), image index =
//   severity (0 warning, 1 error, 2 fatal; the images `COVBMP_CMN_WARNING`, `..._ERROR`, `..._FATAL_ERROR` of
//   `osframework/resources`, added when the dialog becomes visible), sorted fatal first (stable: equal ones keep
//   their order), the focused item's text as one bullet of the info-tip coloured detail pane. Its bounds are
//   written also when it closes by Cancel, its only way to close (`TOVModalForm::WriteBounds`). "Save As..." writes
//   the page line by line with `sLineBreak`: the caption and the error texts with "<", ">" and "&" escaped, the
//   severity words from messages 10102-10104 (10101 "Errors" is the callers' caption); a file that cannot be
//   written raises `EInOutError`, and the dialog stays open.

#include "osframework/OVErrorDialog_FRM.h"

#include <QtCore/QFile>
#include <QtGui/QFontMetrics>

#include "controls/OVTreeView_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVUtils_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/RzSplitter.h"

namespace {

// Turns the errors of object-server transactions into list items, and from then on works from
// those items. AddTransaction hands each error to AddError, which stores its text in the item and
// its severity as the image index. That index decides the sort order, the picture and the severity
// word of the saved page, while the item's text feeds both the detail pane and the page. The error
// object itself stays reachable through ItemError. Transactions can be added before the dialog is
// visible, since the items need the images only for painting.
const TFormResourceRegistration errorDialogResource(TOVErrorDialog::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVErrorDialog&>(instance);
  form.SetCaption(QStringLiteral("Errors"));
  form.resize(504, 345);
});

constexpr int32_t FatalErrorMessage = 10102, ErrorMessage = 10103, WarningMessage = 10104;

// The error an item's data points at.
class TErrorItemData : public TObject {
  OV_CLASS(TErrorItemData, TObject)
 public:
  // Holds a counted reference, so the error outlives the call that listed it.
  explicit TErrorItemData(ComPtr<IOVDBError> error) : Error(std::move(error)) {}
  ComPtr<IOVDBError> Error;
};

// Only the characters that make markup.
QString EscapedHtml(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  // One pass over the source, so the ampersand of an entity just written is not escaped again:
  // "a<b&c" becomes "a&lt;b&amp;c". Quotes stay as they are, which suits element content but not
  // attribute values.
  for (const QChar c : text) {
    if (c == u'&') escaped += QStringLiteral("&amp;");
    else if (c == u'<') escaped += QStringLiteral("&lt;");
    else if (c == u'>') escaped += QStringLiteral("&gt;");
    else escaped += c;
  }
  return escaped;
}

}  // namespace

TOVErrorDialog::TOVErrorDialog(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("OVErrorDialog"));
  // The image list starts empty; AfterFormIsVisible fills it.
  ErrorImageList = new TImageList(this);
  ErrorImageList->SetName(QStringLiteral("ErrorImageList"));
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName(QStringLiteral("SaveDialog"));
  SaveDialog->DefaultExt = QStringLiteral("htm");
  SaveDialog->Filter = QStringLiteral("HTML files (*.htm,*.html)|*.htm;*.html");

  ButtonBar = new TOVModalButtonBar(this, this);
  ButtonBar->SetName(QStringLiteral("ButtonBar"));
  TStringList names;
  // The names go by position with the buttons set below: the first belongs to ovmbOk, the second
  // to ovmbCancel. ButtonBarModalButtonClick therefore treats ovmbOk as the save command.
  names.Add(QStringLiteral("Save As..."));
  names.Add(QStringLiteral("Cancel"));
  ButtonBar->SetButtonNames(names);
  ButtonBar->SetButtonsWidth(100);
  ButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ButtonBarModalButtonClick(sender, button);
  };

  Splitter = new TRzSplitter(this, this);
  Splitter->SetName(QStringLiteral("Splitter"));
  Splitter->SetAlign(alClient);
  Splitter->SetUsePercent(true);
  Splitter->SetPercent(64);

  ErrorListView = new TListView(this, Splitter->UpperLeft());
  ErrorListView->SetName(QStringLiteral("ErrorListView"));
  ErrorListView->SetAlign(alClient);
  ErrorListView->SetViewStyle(vsReport);
  ErrorListView->headerItem()->setText(0, QStringLiteral("Error"));
  ErrorListView->SetShowColumnHeaders(false);
  ErrorListView->SetReadOnly(true);
  ErrorListView->SetRowSelect(true);
  ErrorListView->SetHotTrack(true);
  ErrorListView->SetSmallImages(ErrorImageList);
  ErrorListView->OnChange = [this](TObject* sender, QTreeWidgetItem* item) { ErrorListViewChange(sender, item); };
  ErrorListView->OnCompare = [this](TObject* sender, QTreeWidgetItem* item1, QTreeWidgetItem* item2, int& compare) {
    ErrorListViewCompare(sender, item1, item2, 0, compare);
  };

  ErrorDetailRichEdit = new TOVRichEdit(this, Splitter->LowerRight());
  ErrorDetailRichEdit->SetName(QStringLiteral("ErrorDetailRichEdit"));
  ErrorDetailRichEdit->SetAlign(alClient);
  ErrorDetailRichEdit->setReadOnly(true);
  ErrorDetailRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ErrorDetailRichEdit->SetColor(clInfoBk);
  ErrorDetailRichEdit->SetFontColor(clInfoText);
  // This font holds until UserPreferencesChange replaces it with the inherited one.
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  ErrorDetailRichEdit->setFont(font);
}

// The members are destroyed after this body and before the base class, so a later OnChange would
// run on a form whose own part is gone.
TOVErrorDialog::~TOVErrorDialog() {
  ErrorListView->OnChange = nullptr;  // nothing arrives while the controls go
}

ComPtr<IOVDBError> TOVErrorDialog::ItemError(const QTreeWidgetItem* item) {
  // The unchecked cast relies on AddError, which stores a TErrorItemData with each item. An item
  // without data gives a nil error.
  auto* data = static_cast<TErrorItemData*>(TListView::ItemData(item));
  return data ? data->Error : ComPtr<IOVDBError>();
}

// Can be called once per transaction: items accumulate, and each call sorts the whole list and
// moves the focus to the item then on top.
void TOVErrorDialog::AddTransaction(IOVReadWriteTransaction* transaction) {
  if (!transaction) return;
  const int32_t count = transaction->Get_ErrorCount();
  for (int32_t i = 0; i < count; ++i) AddError(transaction->Get_Errors(i));
  ErrorListView->AlphaSort();
  // Errors without a text add no item, so the list can still be empty here and Items(0) would have
  // nothing to return.
  if (ErrorListView->ItemCount() == 0) return;
  QTreeWidgetItem* top = ErrorListView->Items(0);
  // Focus comes before selection because ErrorListViewChange shows a text only for the focused
  // item.
  ErrorListView->SetItemFocused(top);
  top->setSelected(true);
}

QString TOVErrorDialog::ErrorText(const ComPtr<IOVDBError>& error) {
  QString text;
  // An empty server text does not end the search: the error is then tried as a local one. If it is
  // not local either, the result is empty and AddError drops it.
  if (const ComPtr<IOVServerDBError> server = error.Query<IOVServerDBError>()) text = server->Get_Text();
  if (!text.isEmpty()) return text;
  const ComPtr<IOVLocalDBError> local = error.Query<IOVLocalDBError>();
  if (!local) return text;
  const ComPtr<IOVStringList> arguments = local->Get_Arguments();
  const int32_t count = arguments ? arguments->Get_Count() : 0;
  // Without arguments, or with a nil list, the message is taken as it stands; FmtMsg is used only
  // when there is something to insert.
  if (count == 0) return GetIntlService()->GetResMsg(local->Get_RscStringID());
  std::vector<OleVariant> texts;
  for (int32_t i = 0; i < count; ++i) texts.emplace_back(arguments->Get_Strings(i));
  return GetIntlService()->FmtMsg(local->Get_RscStringID(), VarArrayOf(texts));
}

void TOVErrorDialog::AddError(const ComPtr<IOVDBError>& error) {
  if (!error) return;
  const QString text = ErrorText(error);
  if (text.isEmpty()) return;
  QTreeWidgetItem* item = ErrorListView->AddItem(text);
  ErrorListView->SetItemImageIndex(item, error->Get_Severity());
  // The vector owns the data and the item gets a plain pointer. Each object has its own
  // allocation, so growth of the vector moves the owners but leaves the pointers in earlier items
  // valid.
  m_itemErrors.push_back(std::make_unique<TErrorItemData>(error));
  TListView::SetItemData(item, m_itemErrors.back().get());
  const int width = fontMetrics().horizontalAdvance(text) + 32;
  // The column only ever widens, so it ends up fitting the longest text added so far.
  if (ErrorListView->ColumnWidth(0) < width) ErrorListView->SetColumnWidth(0, width);
}

void TOVErrorDialog::AfterFormIsVisible() {
  TOVModalForm::AfterFormIsVisible();
  // The order of the names fixes the image indexes and must match the severities stored by
  // AddError.
  for (const char* name : {"COVBMP_CMN_WARNING", "COVBMP_CMN_ERROR", "COVBMP_CMN_FATAL_ERROR"})
    AddImageToList(ErrorImageList, QLatin1String(name), nullptr);
  ErrorDetailRichEdit->document()->setIndentWidth(6);
}

void TOVErrorDialog::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  if (ModalResultCode == mrCancel) WriteBounds();
}

void TOVErrorDialog::UserPreferencesChange() {
  TOVModalForm::UserPreferencesChange();
  // A default QFont sets no attributes, so the pane drops the constructor's font and inherits. The
  // colour is set again afterwards.
  ErrorDetailRichEdit->setFont(QFont());  // the parent's
  ErrorDetailRichEdit->SetFontColor(clInfoText);
}

void TOVErrorDialog::ErrorListViewCompare(TObject*, QTreeWidgetItem* item1, QTreeWidgetItem* item2, int32_t,
                                          int32_t& compare) {
  // A negative result puts item1 first: fatal (2) against warning (0) gives 0 - 2 = -2. Equal
  // severities give 0.
  compare = TListView::ItemImageIndex(item2) - TListView::ItemImageIndex(item1);
}

void TOVErrorDialog::ErrorListViewChange(TObject*, QTreeWidgetItem* item) {
  // A change reported for an unfocused item, or for none, empties the pane.
  if (item && item == ErrorListView->ItemFocused()) ErrorDetailRichEdit->SetBulletText(item->text(0));
  else ErrorDetailRichEdit->Clear();
}

void TOVErrorDialog::ButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  // Saving sets no modal result, so the modal loop goes on.
  if (button == ovmbOk) SaveAs();
  else if (button == ovmbCancel) SetModalResult(mrCancel);
}

void TOVErrorDialog::SaveAs() {
  SaveDialog->FileName = Caption();
  if (!SaveDialog->Execute()) return;
  QFile file(SaveDialog->FileName);
  // The page is built before the file is opened, because opening truncates: an exception while
  // building leaves an existing file untouched.
  const QByteArray page = HtmlPage().toUtf8();
  // QFile buffers its output, so a full disk may show only at flush; a short write counts as
  // failure too.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(page) != page.size() || !file.flush())
    throw EInOutError(QStringLiteral("Cannot write file %1: %2").arg(SaveDialog->FileName, file.errorString()));
}

QString TOVErrorDialog::HtmlPage() {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  QStringList lines{QStringLiteral("<html>"), QStringLiteral("<head>"),
                    QStringLiteral("<title>") + EscapedHtml(Caption()) + QStringLiteral("</title>"),
                    QStringLiteral("</head>"), QStringLiteral("<body>")};
  // Follows the list's sorted order, so the page shows the same sequence as the dialog.
  for (int i = 0; i < ErrorListView->ItemCount(); ++i) {
    QTreeWidgetItem* item = ErrorListView->Items(i);
    if (i > 0) lines << QStringLiteral("<br>");
    lines << QStringLiteral("<p>");
    QString severity;
    switch (TListView::ItemImageIndex(item)) {
      case 0: severity = intl->GetResMsg(WarningMessage); break;
      case 1: severity = intl->GetResMsg(ErrorMessage); break;
      case 2: severity = QStringLiteral("<b>") + intl->GetResMsg(FatalErrorMessage) + QStringLiteral("</b>"); break;
      // Any other index leaves the severity empty, and the paragraph is written without a word.
      default: break;
    }
    lines << severity + QStringLiteral("</p>") << QStringLiteral("<ul>");
    QString rest = item->text(0);
    while (!rest.isEmpty()) {
      // Takes the next line off the front of rest, which is what ends the loop. Escaping follows
      // the split, line by line.
      const QString line = GetNextToken(rest, QStringLiteral("\r\n"), false);
      lines << QStringLiteral("<li>") << EscapedHtml(line);
    }
    lines << QStringLiteral("</ul>");
  }
  lines << QStringLiteral("</body>") << QStringLiteral("</html>");
  const QString lineBreak = QString::fromUtf16(sLineBreak);
  // join puts breaks only between lines, so the last one is added here.
  return lines.join(lineBreak) + lineBreak;
}
