// The list view.
//
// - `ComCtrls.h` `TListView` (QTreeWidget): columns and headers shown in `vsReport` only, auto-sized columns
//   stretch, item images from `SmallImages`, `CustomSort`/`AlphaSort` (OnCompare) stable and quiet, OnChange,
//   OnColumnClick.

#include "platform/vcl/ComCtrls.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextLayout>
#include <QtGui/QTextList>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionTabWidgetFrame>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QTabBar>
#include <algorithm>

#include "platform/com/Exceptions.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/ImgList.h"

// ---- TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TControlOf<QWidget>(owner) { SetAlign(alClient); }

// Leaves the page list before the sheet is gone, so m_pages holds no dangling pointer. When the
// page control died first, its destructor has already cleared m_pageControl and this does nothing.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

// RemovePage clears m_pageControl and InsertPage sets it, so the old control has to be left before
// the new one is entered.
void TTabSheet::SetPageControl(TPageControl* pageControl) {
  if (pageControl == m_pageControl) return;
  if (m_pageControl) m_pageControl->RemovePage(this);
  if (pageControl) pageControl->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!m_pageControl) return -1;
  const auto& pages = m_pageControl->m_pages;
  // The search finds the sheet because InsertPage and RemovePage change m_pages and m_pageControl
  // together.
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
  if (!m_pageControl) return;
  auto& pages = m_pageControl->m_pages;
  pages.erase(std::find(pages.begin(), pages.end(), this));
  // The upper bound is the size after the erase. With pages A, B, C, moving A to 5 clamps to 2 and
  // gives B, C, A. The active page is kept as a pointer, so UpdateTabs only has to look up its new
  // index.
  pages.insert(pages.begin() + std::clamp(index, 0, int(pages.size())), this);
  m_pageControl->UpdateTabs();
}

void TTabSheet::SetCaption(const QString& caption) {
  m_caption = caption;
  if (m_pageControl) m_pageControl->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool visible) {
  m_tabVisible = visible;
  if (m_pageControl) m_pageControl->UpdateTabs();
}

// ---- TPageControl

TPageControl::TPageControl(TComponent* owner, QWidget* parent)
    : TControlOf<QWidget>(owner, parent), m_tabs(nullptr) {
  m_tabs = new QTabBar(this);
  resize(289, 193);
  m_tabs->setDrawBase(false);
  // The tab bar has already switched when this signal arrives, so a refusal must set it back
  // through UpdateTabs. m_updatingTabs filters out the signals UpdateTabs causes itself, which is
  // why OnChanging and OnChange hear of the user's choices but not of SetActivePage calls.
  QObject::connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    if (m_updatingTabs || index < 0 || index >= PageCount()) return;
    bool allowChange = true;
    if (OnChanging) OnChanging(this, allowChange);
    if (!allowChange) return UpdateTabs();  // the tab goes back to the active page
    SetActivePage(m_pages[size_t(index)]);
    if (OnChange) OnChange(this);
  });
  QObject::connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this] {
    if (m_params.DblClks) DblClick();
  });
  // During construction the virtual call to CreateParams reaches TPageControl's own version. A
  // subclass's override takes effect once RecreateWnd runs again after this constructor.
  RecreateWnd();
}

TPageControl::~TPageControl() {
  // The tab bar is a child widget and outlives this destructor's body. Without the disconnect, a
  // late currentChanged could run the handler on members that are already destroyed.
  QObject::disconnect(m_tabs, nullptr, this, nullptr);
  // The sheets are child widgets freed after this object; they find no page
  // control to leave by then.
  for (TTabSheet* page : m_pages) page->m_pageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_pages[size_t(index)];
}

// A page of another control is ignored; nullptr hides all pages and leaves none active. No event
// is raised here, the tab bar's handler does that for the user's choices.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->m_pageControl != this) return;
  m_activePage = page;
  // Hidden pages take no room: the active one alone fills the pages' area.
  for (TTabSheet* p : m_pages) p->SetVisible(p == page);
  UpdateTabs();
}

void TPageControl::SetActivePageIndex(int index) {
  // An index outside the pages, such as -1, deactivates the current page instead of raising an
  // error as Pages does.
  SetActivePage(index >= 0 && index < PageCount() ? m_pages[size_t(index)] : nullptr);
}

namespace {

// The active page by its sheet's name, as a property manager keeps it; a
// name no page of the control has raises EConvertError.
const bool kPageControlPropertiesPublished = [] {
  // Registration runs while this file's static objects are initialised; the constant exists only
  // to trigger it.
  RegisterPublishedProperties(
      TPageControl::StaticClass(),
      {Property<TPageControl>(
          "ActivePage", [](const TPageControl& c) { return c.ActivePage() ? c.ActivePage()->Name() : QString(); },
          [](TPageControl& c, const OleVariant& value) {
            const QString name = value.ToString().trimmed();
            // Names are compared without regard to case and after trimming, and the first match
            // wins. The throw is reached only when the loop found no page, so a failed assignment
            // leaves the active page as it was.
            for (int i = 0; i < c.PageCount(); ++i)
              if (c.Pages(i)->Name().compare(name, Qt::CaseInsensitive) == 0) return c.SetActivePage(c.Pages(i));
            throw EConvertError(QStringLiteral("%1 has no page %2").arg(c.Name(), name));
          })});
  return true;
}();

}  // namespace

void TPageControl::SetHotTrack(bool hotTrack) {
  m_hotTrack = hotTrack;
  m_tabs->setAttribute(Qt::WA_Hover, hotTrack);
  m_tabs->update();
}

void TPageControl::SetTabsAtBottom(bool atBottom) {
  m_tabsAtBottom = atBottom;
  m_tabs->setShape(atBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  PlaceTabs();
  Realign();
}

int TPageControl::IndexOfTabAt(int x, int y) const {
  // The tab bar expects its own coordinates, which differ from the control's as soon as the tabs
  // sit at the bottom.
  return m_tabs->tabAt(m_tabs->mapFrom(this, QPoint(x, y)));
}

// The bar spans the full width at its preferred height. In a control 193 high with tabs 21 high,
// bottom tabs start at y = 172.
void TPageControl::PlaceTabs() {
  const int height = m_tabs->sizeHint().height();
  m_tabs->setGeometry(0, m_tabsAtBottom ? this->height() - height : 0, width(), height);
}

TRect TPageControl::ClientRect() const {
  TRect rect{0, 0, width(), height()};
  AdjustClientRect(rect);
  return rect;
}

void TPageControl::CreateParams(TTabControlParams& params) {}

void TPageControl::RecreateWnd() {
  // Starting from a fresh structure means that a flag CreateParams does not set falls back to
  // false instead of keeping its earlier value.
  TTabControlParams params;
  CreateParams(params);
  m_params = params;
  setAttribute(Qt::WA_NoSystemBackground, params.Transparent);
  setAutoFillBackground(!params.Transparent);
  m_tabs->setDocumentMode(params.Buttons);
  m_tabs->setAutoFillBackground(!params.Transparent);
  update();
  Realign();
}

// Takes the tab strip and a margin of 4 pixels on each side off rect. For a 289 by 193 control
// with tabs 21 high, {0, 0, 289, 193} becomes {4, 25, 285, 189} with tabs on top and {4, 4, 285,
// 168} with tabs at the bottom.
void TPageControl::AdjustClientRect(TRect& rect) const {
  // The tab bar is being made while it announces itself as a child.
  const int tabs = m_tabs ? m_tabs->sizeHint().height() : 0;
  if (m_tabsAtBottom)
    rect = {rect.Left + 4, rect.Top + 4, rect.Right - 4, rect.Bottom - tabs - 4};
  else
    rect = {rect.Left + 4, rect.Top + tabs + 4, rect.Right - 4, rect.Bottom - 4};
}

void TPageControl::paintEvent(QPaintEvent* event) {
  if (m_params.Buttons) return;  // button tabs have no frame around the pages
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // The frame starts where the tab strip ends, so its rectangle leaves out the strip on whichever
  // side the tabs are.
  frame.rect = m_tabsAtBottom ? rect().adjusted(0, 0, 0, -m_tabs->height()) : rect().adjusted(0, m_tabs->height(), 0, 0);
  frame.shape = m_tabs->shape();
  frame.tabBarSize = m_tabs->size();
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

void TPageControl::resizeEvent(QResizeEvent* event) {
  PlaceTabs();
  QWidget::resizeEvent(event);
}

void TPageControl::mouseDoubleClickEvent(QMouseEvent* event) {
  // Double clicks on the tab bar come through its tabBarDoubleClicked signal instead, since the
  // bar is a widget of its own.
  if (m_params.DblClks) DblClick();
  QWidget::mouseDoubleClickEvent(event);
}

void TPageControl::InsertPage(TTabSheet* page) {
  // The back pointer must be set before SetActivePage, which ignores a page that does not name
  // this control as its owner.
  page->m_pageControl = this;
  m_pages.push_back(page);
  page->SetParent(this);
  // Hidden explicitly first: Qt shows no page added to a shown control, and
  // SetVisible(true) acts only on a page hidden explicitly.
  page->SetVisible(false);
  // The first page added becomes the active one; later pages stay hidden until they are chosen.
  if (!m_activePage) SetActivePage(page);
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
  const auto at = std::find(m_pages.begin(), m_pages.end(), page);
  if (at == m_pages.end()) return;
  // The index is taken before the erase and then names the page that followed. With A, B, C,
  // removing active B (1) activates C; removing active C (2) is limited to 1 and activates B.
  const size_t index = size_t(at - m_pages.begin());
  m_pages.erase(at);
  page->m_pageControl = nullptr;
  // The platform activates the next page (or the last) when the active one goes.
  if (page == m_activePage) SetActivePage(m_pages.empty() ? nullptr : m_pages[std::min(index, m_pages.size() - 1)]);
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  // Adding, removing or hiding tabs can make QTabBar change its current tab and signal it. The
  // flag keeps the handler from taking that for a choice of the user.
  m_updatingTabs = true;
  while (m_tabs->count() > PageCount()) m_tabs->removeTab(m_tabs->count() - 1);
  for (int i = 0; i < PageCount(); ++i) {
    if (i < m_tabs->count())
      m_tabs->setTabText(i, m_pages[size_t(i)]->Caption());
    else
      m_tabs->addTab(m_pages[size_t(i)]->Caption());
    m_tabs->setTabVisible(i, m_pages[size_t(i)]->TabVisible());
  }
  // Set last, because the steps above may have moved the current tab away from the active page.
  m_tabs->setCurrentIndex(ActivePageIndex());
  m_updatingTabs = false;
  PlaceTabs();
}

// ---- TListView

TListView::TListView(TComponent* owner, QWidget* parent) : TControlOf<QTreeWidget>(owner, parent) {
  resize(121, 97);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // QHeaderView emits sectionClicked only for clickable sections, so OnColumnClick depends on
  // this.
  header()->setSectionsClickable(true);
  UpdateHeader();
  m_smallImagesLink.OnChange = [this](TObject*) { UpdateImages(); };
  // Focus and selection are separate signals, so one click that moves both calls OnChange twice.
  QObject::connect(this, &QTreeWidget::currentItemChanged, [this] { Changed(); });
  QObject::connect(this, &QTreeWidget::itemSelectionChanged, [this] { Changed(); });
  QObject::connect(header(), &QHeaderView::sectionClicked, [this](int column) {
    if (OnColumnClick) OnColumnClick(this, column);
  });
}

TListView::~TListView() {
  if (m_smallImages) m_smallImages->RemoveFreeNotification(this);
  // Items taken out by DestroyWnd and not yet put back belong to no tree, so the list has to free
  // them itself.
  qDeleteAll(m_savedItems);
}

QTreeWidgetItem* TListView::Items(int index) const {
  if (index < 0 || index >= ItemCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return topLevelItem(index);
}

QTreeWidgetItem* TListView::AddItem(const QString& caption) {
  auto* item = new QTreeWidgetItem(this, QStringList{caption});
  if (!m_readOnly) item->setFlags(item->flags() | Qt::ItemIsEditable);
  // Gives the item its image index and flags before OnInsert, so that the handler sees a finished
  // item.
  SetItemImageIndex(item, -1);
  if (OnInsert) OnInsert(this, item);
  return item;
}

void TListView::DeleteItem(int index) {
  // A bad index throws here, before OnDeletion is told of anything. Deleting the item below also
  // removes it from the tree.
  QTreeWidgetItem* item = Items(index);
  if (OnDeletion) OnDeletion(this, item);
  delete item;
}

namespace {
// Both values are stored in column 0 under roles above Qt::UserRole, which Qt leaves to
// applications, and so move with the item when it is sorted or taken out.
constexpr int ImageIndexRole = Qt::UserRole + 1;
constexpr int DataRole = Qt::UserRole + 2;
}  // namespace

int TListView::ItemImageIndex(const QTreeWidgetItem* item) {
  const QVariant index = item->data(0, ImageIndexRole);
  return index.isValid() ? index.toInt() : -1;
}

void TListView::SetItemImageIndex(QTreeWidgetItem* item, int index) {
  // The index is kept even when it has no image at the moment. An item with index 3 in a list of
  // two images shows no icon, and UpdateImages gives it one once the images reach that far.
  item->setData(0, ImageIndexRole, index);
  item->setIcon(0, m_smallImages && index >= 0 && index < m_smallImages->Count() ? m_smallImages->Icon(index) : QIcon());
}

TObject* TListView::ItemData(const QTreeWidgetItem* item) {
  // The pointer travels as an integer; an item without data yields 0 and therefore nullptr.
  return reinterpret_cast<TObject*>(item->data(0, DataRole).value<quintptr>());
}

void TListView::SetItemData(QTreeWidgetItem* item, TObject* data) {
  item->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
}

int TListView::AddColumn(const QString& caption, int width) {
  // The list's first column stands until a caption or width is given for it.
  const bool first = m_columnsAdded == 0;
  // QTreeWidget starts with one column, which the first call takes over. The first AddColumn thus
  // returns 0 without growing the list, the second grows it to two columns and returns 1.
  const int index = first ? 0 : columnCount();
  if (!first) setColumnCount(index + 1);
  ++m_columnsAdded;
  headerItem()->setText(index, caption);
  SetColumnWidth(index, width);
  return index;
}

QString TListView::ColumnCaption(int index) const { return headerItem()->text(index); }

void TListView::SetColumnWidth(int index, int width) {
  // A stretched section cannot be resized from code, so the mode changes before the width. Setting
  // a width therefore ends auto-sizing; a negative width counts as 0.
  header()->setSectionResizeMode(index, QHeaderView::Interactive);
  setColumnWidth(index, std::max(0, width));
}

void TListView::SetColumnAutoSize(int index, bool autoSize) {
  header()->setSectionResizeMode(index, autoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void TListView::SetViewStyle(TViewStyle style) {
  m_viewStyle = style;
  UpdateHeader();
}

void TListView::SetShowColumnHeaders(bool show) {
  m_showColumnHeaders = show;
  UpdateHeader();
}

void TListView::UpdateHeader() {
  const bool report = m_viewStyle == vsReport;
  setHeaderHidden(!report || !m_showColumnHeaders);
  // Outside the report style the one column shown takes the whole width.
  header()->setStretchLastSection(!report);
  // Column 0 holds the captions and is never hidden here.
  for (int i = 1; i < columnCount(); ++i) setColumnHidden(i, !report);
}

void TListView::SetSmallImages(TCustomImageList* images) {
  // The old list is left completely before the new one is stored; otherwise its changes would
  // still refresh this view. With nullptr the icons are cleared, while the item indexes remain for
  // a later list.
  if (m_smallImages) {
    m_smallImages->RemoveFreeNotification(this);
    m_smallImages->UnRegisterChanges(&m_smallImagesLink);
  }
  m_smallImages = images;
  if (images) {
    images->FreeNotification(this);
    images->RegisterChanges(&m_smallImagesLink);
    setIconSize(QSize(images->Width(), images->Height()));
  }
  UpdateImages();
}

void TListView::UpdateImages() {
  // Setting each item's own index again looks its icon up anew in the current image list.
  for (int i = 0; i < ItemCount(); ++i) SetItemImageIndex(topLevelItem(i), ItemImageIndex(topLevelItem(i)));
}

void TListView::Notification(TComponent* component, TOperation operation) {
  TControlOf<QTreeWidget>::Notification(component, operation);
  if (operation == opRemove && component == m_smallImages) {
    // The pointer is dropped before the refresh, so UpdateImages clears the icons instead of
    // reading from the list that is going away.
    m_smallImages = nullptr;
    if (!(ComponentState() & csDestroying)) UpdateImages();
  }
}

void TListView::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  // Editing is a flag of each item, so the existing ones are changed here, while AddItem takes
  // care of those added later.
  for (int i = 0; i < ItemCount(); ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    item->setFlags(readOnly ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
  }
}

void TListView::SetMultiSelect(bool multiSelect) {
  setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListView::SetHotTrack(bool hotTrack) {
  m_hotTrack = hotTrack;
  viewport()->setAttribute(Qt::WA_Hover, hotTrack);
  setMouseTracking(hotTrack);
}

QTreeWidgetItem* TListView::Selected() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) return topLevelItem(i);
  return nullptr;
}

// NoUpdate moves the focus without touching the selection.
void TListView::SetItemFocused(QTreeWidgetItem* item) { setCurrentItem(item, 0, QItemSelectionModel::NoUpdate); }

void TListView::Changed() {
  if (m_quiet == 0 && OnChange) OnChange(this, currentItem());
}

// Sorts a copy of the item pointers first, so compare sees the list intact and an exception from
// it leaves the order unchanged. compare must be consistent, as std::stable_sort requires. Items
// with keys 2a, 1, 2b come out as 1, 2a, 2b.
bool TListView::CustomSort(const TLVCompare& compare) {
  if (!compare) return false;
  std::vector<QTreeWidgetItem*> items;
  for (int i = 0; i < ItemCount(); ++i) items.push_back(topLevelItem(i));
  std::stable_sort(items.begin(), items.end(),
                   [&](QTreeWidgetItem* a, QTreeWidgetItem* b) { return compare(a, b) < 0; });
  // Taking the items out would tell of changes that are none.
  ++m_quiet;
  // Taking items out loses focus and selection, so both are noted before and restored afterwards.
  // The items themselves are not freed and the pointers stay valid.
  QTreeWidgetItem* focused = currentItem();
  const QList<QTreeWidgetItem*> selected = selectedItems();
  while (ItemCount() > 0) takeTopLevelItem(0);
  for (QTreeWidgetItem* item : items) addTopLevelItem(item);
  if (focused) setCurrentItem(focused, 0, QItemSelectionModel::NoUpdate);
  for (QTreeWidgetItem* item : selected) item->setSelected(true);
  --m_quiet;
  return true;
}

bool TListView::AlphaSort() {
  if (OnCompare)
    return CustomSort([this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
      // A handler that does not touch compare declares the two items equal, which keeps their
      // order.
      int compare = 0;
      OnCompare(this, a, b, compare);
      return compare;
    });
  return CustomSort([](QTreeWidgetItem* a, QTreeWidgetItem* b) { return QString::localeAwareCompare(a->text(0), b->text(0)); });
}

void TListView::RecreateWnd() {
  DestroyWnd();
  CreateWnd();
}

// OnDeletion is called while the item is still in the tree. The items are only set aside in
// m_savedItems, so they keep their texts, image indexes and data for CreateWnd.
void TListView::DestroyWnd() {
  while (ItemCount() > 0) {
    QTreeWidgetItem* item = topLevelItem(0);
    if (OnDeletion) OnDeletion(this, item);
    m_savedItems.push_back(takeTopLevelItem(0));
  }
}

void TListView::CreateWnd() {
  std::vector<QTreeWidgetItem*> items;
  // The swap empties m_savedItems before any handler runs, so the loop does not walk a list that a
  // nested DestroyWnd could extend.
  items.swap(m_savedItems);
  for (QTreeWidgetItem* item : items) {
    addTopLevelItem(item);
    if (OnInsert) OnInsert(this, item);
  }
}

// ---- TRichEdit

TRichEdit::TRichEdit(TComponent* owner, QWidget* parent) : TColorControlOf<QTextEdit>(owner, parent) {
  resize(185, 89);
  SetColor(clWindow);
  SetFontColor(clWindowText);
}

TRichEdit::~TRichEdit() = default;

namespace {

// The document's line breaks for CR LF, LF and CR.
QString DocumentText(const QString& text) {
  QString lines = text;
  // The pair has to go first. If single CRs were replaced before it, "a\r\nb" would become
  // "a\n\nb" and gain an empty paragraph.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(u'\r', u'\n');
  return lines;
}

}  // namespace

QString TRichEdit::Text() const {
  QStringList paragraphs;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) paragraphs << block.text();
  return paragraphs.join(QStringLiteral("\r\n"));
}

// Going through the message lets a subclass that overrides WndProc see or change the new text.
// LParam carries the address of the QString, not a character buffer.
void TRichEdit::SetText(const QString& text) { Perform(WM_SETTEXT, 0, LPARAM(&text)); }

void TRichEdit::Clear() { clear(); }

void TRichEdit::SetBulletText(QString text) {
  clear();
  while (!text.isEmpty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.chop(1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QTextCursor cursor(document());
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  // The cleared document still has one empty paragraph, which becomes the first list entry and
  // receives the text.
  cursor.createList(bullets);
  cursor.insertText(text);
}

void TRichEdit::WndProc(TMessage& message) {
  if (message.Msg != WM_SETTEXT) return TColorControlOf<QTextEdit>::WndProc(message);
  setPlainText(DocumentText(*reinterpret_cast<const QString*>(message.LParam)));
  message.Result = 1;
}

// In the document a paragraph break is one character, in Text it is two. For "ab\r\ncd", positions
// 2, 3, 4 and 5 give 2, 3, 3 and 4. A negative position gives the start, one beyond the text the
// end.
int TRichEdit::DocumentPosition(int position) const {
  int textStart = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    // A block's length includes its separator, which is not part of the paragraph's text.
    const int length = block.length() - 1;
    // Between CR and LF is the start of the next paragraph.
    if (position <= textStart + length) return block.position() + std::max(0, position - textStart);
    textStart += length + 2;
  }
  return document()->characterCount() - 1;
}

int TRichEdit::TextPosition(int documentPosition) const {
  // Each earlier paragraph adds the one character by which CR LF is longer. In "ab\r\ncd",
  // document position 4 lies in block 1 and gives 5.
  return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int TRichEdit::SelStart() const { return TextPosition(textCursor().selectionStart()); }

void TRichEdit::SetSelStart(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(DocumentPosition(position));
  setTextCursor(cursor);
}

int TRichEdit::SelLength() const {
  const QTextCursor cursor = textCursor();
  // The ends are converted separately so that breaks inside the selection count twice. In
  // "ab\r\ncd", document positions 1 to 4 become 1 to 5, a length of 4.
  return TextPosition(cursor.selectionEnd()) - TextPosition(cursor.selectionStart());
}

void TRichEdit::SetSelLength(int length) {
  const int start = SelStart();
  QTextCursor cursor = textCursor();
  // The first call puts the anchor at the start and the second moves only the caret, so the
  // selection always runs forward. A negative length empties it.
  cursor.setPosition(DocumentPosition(start));
  cursor.setPosition(DocumentPosition(start + std::max(length, 0)), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

QString TRichEdit::SelText() const {
  // Qt marks paragraph breaks in selectedText with U+2029 rather than a line feed.
  return textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void TRichEdit::SetSelText(const QString& text) {
  QTextCursor cursor = textCursor();
  QTextCharFormat format = cursor.charFormat();
  if (cursor.hasSelection()) {
    QTextCursor first(document());
    // A cursor's charFormat describes the character before it, so the position after the first
    // selected character is the one to ask.
    first.setPosition(cursor.selectionStart() + 1);
    format = first.charFormat();
  }
  cursor.insertText(DocumentText(text), format);
  // textCursor returns a copy; setting it back places the edit's caret behind the inserted text.
  setTextCursor(cursor);
}

int TRichEdit::CharFromPos(int x, int y) const {
  // Line positions are measured from the top of the document, so the point is first mapped into
  // the viewport and then shifted by the scrolled distance.
  const QPoint at = viewport()->mapFrom(this, QPoint(x, y)) +
                    QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const QRectF blockRect = layout->blockBoundingRect(block);
    if (at.y() < blockRect.top() || at.y() >= blockRect.bottom()) continue;
    const QTextLayout* lines = block.layout();
    const QPointF local = QPointF(at) - blockRect.topLeft();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
      // CursorOnCharacter picks the character under the point instead of the nearest gap between
      // two characters. The result is converted to a position in Text.
      return TextPosition(block.position() + line.xToCursor(local.x(), QTextLine::CursorOnCharacter));
    }
  }
  return -1;
}

void TRichEdit::LockWindowUpdate() {
  if (m_updateLock++ == 0) viewport()->setUpdatesEnabled(false);
}

void TRichEdit::UnlockWindowUpdate() {
  // Only the unlock that brings the count back to 0 paints again: after two locks, the first
  // unlock changes nothing. An unlock without a lock is ignored.
  if (m_updateLock > 0 && --m_updateLock == 0) viewport()->setUpdatesEnabled(true);
}

// ---- TTextAttributes

namespace {

QTextCharFormat SelectionFormat(const TRichEdit& edit) {
  const QTextCursor cursor = edit.textCursor();
  if (!cursor.hasSelection()) return edit.currentCharFormat();
  QTextCursor first(edit.document());
  first.setPosition(cursor.selectionStart() + 1);
  return first.charFormat();
}

}  // namespace

QFont TTextAttributes::Font() const {
  const QFont standard = m_edit.document()->defaultFont();
  // A character format holds only what was set explicitly; resolve fills in the rest, such as an
  // unset family, from the default font.
  return m_type == atDefaultText ? standard : SelectionFormat(m_edit).font().resolve(standard);
}

// For a selection only the properties present in change are merged, and the others stay. For the
// default text the colour goes to the edit's font colour and the rest to the document's default
// font, which a change of colour alone leaves as it is.
void TTextAttributes::Apply(const QTextCharFormat& change) {
  if (m_type == atSelected) return m_edit.mergeCurrentCharFormat(change);
  if (change.hasProperty(QTextFormat::ForegroundBrush))
    m_edit.SetFontColor(QColorToColor(change.foreground().color()));
  QTextDocument* document = m_edit.document();
  document->setDefaultFont(change.font().resolve(document->defaultFont()));
}

QString TTextAttributes::Name() const { return Font().family(); }

void TTextAttributes::SetName(const QString& name) {
  QTextCharFormat change;
  change.setFontFamilies(QStringList{name});
  Apply(change);
}

TColor TTextAttributes::Color() const {
  if (m_type == atSelected) {
    const QTextCharFormat format = SelectionFormat(m_edit);
    if (format.hasProperty(QTextFormat::ForegroundBrush)) return QColorToColor(format.foreground().color());
  }
  // Reached for the default text and for a selection whose first character has no colour of its
  // own.
  return m_edit.FontColor();
}

void TTextAttributes::SetColor(TColor color) {
  QTextCharFormat change;
  change.setForeground(ColorToQColor(color));
  Apply(change);
}

TFontStyles TTextAttributes::Style() const {
  const QFont font = Font();
  TFontStyles style;
  if (font.bold()) style.Include(fsBold);
  if (font.italic()) style.Include(fsItalic);
  if (font.underline()) style.Include(fsUnderline);
  if (font.strikeOut()) style.Include(fsStrikeOut);
  return style;
}

void TTextAttributes::SetStyle(TFontStyles style) {
  QTextCharFormat change;
  // All four properties are written even when their style is absent, because a merge keeps
  // whatever is not mentioned. Setting only fsItalic on bold text thus also removes the bold.
  change.setFontWeight(style.Contains(fsBold) ? QFont::Bold : QFont::Normal);
  change.setFontItalic(style.Contains(fsItalic));
  change.setFontUnderline(style.Contains(fsUnderline));
  change.setFontStrikeOut(style.Contains(fsStrikeOut));
  Apply(change);
}

// Fractions are rounded, so 10.5 points read as 11.
int TTextAttributes::Size() const { return qRound(Font().pointSizeF()); }

void TTextAttributes::SetSize(int size) {
  QTextCharFormat change;
  change.setFontPointSize(size);
  Apply(change);
}

// The getters already fall back to the defaults, so selection and default attributes can be
// assigned to each other. Copying from a mixed selection spreads the attributes of its first
// character.
void TTextAttributes::Assign(const TTextAttributes& source) {
  SetName(source.Name());
  SetColor(source.Color());
  SetStyle(source.Style());
  SetSize(source.Size());
}
