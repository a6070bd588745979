#include "platform/vcl/ComCtrls.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QStyleOptionTabWidgetFrame>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QTabBar>
#include <algorithm>

// ---- TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TControlOf<QWidget>(owner) { SetAlign(alClient); }

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* pageControl) {
  if (pageControl == m_pageControl) return;
  if (m_pageControl) m_pageControl->RemovePage(this);
  if (pageControl) pageControl->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!m_pageControl) return -1;
  const auto& pages = m_pageControl->m_pages;
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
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
  QObject::connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    if (m_updatingTabs || index < 0 || index >= PageCount()) return;
    SetActivePage(m_pages[size_t(index)]);
    if (OnChange) OnChange(this);
  });
  QObject::connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this] {
    if (m_params.DblClks) DblClick();
  });
  RecreateWnd();
}

TPageControl::~TPageControl() {
  QObject::disconnect(m_tabs, nullptr, this, nullptr);
  // The sheets are child widgets freed after this object; they find no page
  // control to leave by then.
  for (TTabSheet* page : m_pages) page->m_pageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_pages[size_t(index)];
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->m_pageControl != this) return;
  m_activePage = page;
  // Hidden pages take no room: the active one alone fills the pages' area.
  for (TTabSheet* p : m_pages) p->SetVisible(p == page);
  UpdateTabs();
}

void TPageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? m_pages[size_t(index)] : nullptr);
}

void TPageControl::SetHotTrack(bool hotTrack) {
  m_hotTrack = hotTrack;
  m_tabs->setAttribute(Qt::WA_Hover, hotTrack);
  m_tabs->update();
}

TRect TPageControl::ClientRect() const {
  TRect rect{0, 0, width(), height()};
  AdjustClientRect(rect);
  return rect;
}

void TPageControl::CreateParams(TTabControlParams& params) {}

void TPageControl::RecreateWnd() {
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

void TPageControl::AdjustClientRect(TRect& rect) const {
  // The tab bar is being made while it announces itself as a child.
  const int tabs = m_tabs ? m_tabs->sizeHint().height() : 0;
  rect = {rect.Left + 4, rect.Top + tabs + 4, rect.Right - 4, rect.Bottom - 4};
}

void TPageControl::paintEvent(QPaintEvent* event) {
  if (m_params.Buttons) return;  // button tabs have no frame around the pages
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.rect = rect().adjusted(0, m_tabs->height(), 0, 0);
  frame.tabBarSize = m_tabs->size();
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

void TPageControl::resizeEvent(QResizeEvent* event) {
  m_tabs->setGeometry(0, 0, width(), m_tabs->sizeHint().height());
  QWidget::resizeEvent(event);
}

void TPageControl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (m_params.DblClks) DblClick();
  QWidget::mouseDoubleClickEvent(event);
}

void TPageControl::InsertPage(TTabSheet* page) {
  page->m_pageControl = this;
  m_pages.push_back(page);
  page->SetParent(this);
  if (!m_activePage) SetActivePage(page);
  else page->SetVisible(false);
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
  const auto at = std::find(m_pages.begin(), m_pages.end(), page);
  if (at == m_pages.end()) return;
  const size_t index = size_t(at - m_pages.begin());
  m_pages.erase(at);
  page->m_pageControl = nullptr;
  // The platform activates the next page (or the last) when the active one goes.
  if (page == m_activePage) SetActivePage(m_pages.empty() ? nullptr : m_pages[std::min(index, m_pages.size() - 1)]);
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  m_updatingTabs = true;
  while (m_tabs->count() > PageCount()) m_tabs->removeTab(m_tabs->count() - 1);
  for (int i = 0; i < PageCount(); ++i) {
    if (i < m_tabs->count())
      m_tabs->setTabText(i, m_pages[size_t(i)]->Caption());
    else
      m_tabs->addTab(m_pages[size_t(i)]->Caption());
    m_tabs->setTabVisible(i, m_pages[size_t(i)]->TabVisible());
  }
  m_tabs->setCurrentIndex(ActivePageIndex());
  m_updatingTabs = false;
  m_tabs->setGeometry(0, 0, width(), m_tabs->sizeHint().height());
}

// ---- TListView

TListView::TListView(TComponent* owner, QWidget* parent) : TControlOf<QTreeWidget>(owner, parent) {
  resize(121, 97);
  setRootIsDecorated(false);
  setHeaderHidden(true);
}

TListView::~TListView() { qDeleteAll(m_savedItems); }

QTreeWidgetItem* TListView::Items(int index) const {
  if (index < 0 || index >= ItemCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return topLevelItem(index);
}

QTreeWidgetItem* TListView::AddItem(const QString& caption) {
  auto* item = new QTreeWidgetItem(this, QStringList{caption});
  if (OnInsert) OnInsert(this, item);
  return item;
}

void TListView::DeleteItem(int index) {
  QTreeWidgetItem* item = Items(index);
  if (OnDeletion) OnDeletion(this, item);
  delete item;
}

void TListView::RecreateWnd() {
  DestroyWnd();
  CreateWnd();
}

void TListView::DestroyWnd() {
  while (ItemCount() > 0) {
    QTreeWidgetItem* item = topLevelItem(0);
    if (OnDeletion) OnDeletion(this, item);
    m_savedItems.push_back(takeTopLevelItem(0));
  }
}

void TListView::CreateWnd() {
  std::vector<QTreeWidgetItem*> items;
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
