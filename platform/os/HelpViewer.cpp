/*
 * Answers the help control's commands with a Qt window that shows plain HTML topics from a folder.
 * ViewerHelp takes a command, ParseHelpName splits its file name into folder, topic and window
 * type, and ViewerFor finds or makes the window for that type. THelpSet then reads the contents,
 * index and context files of the folder, and ShowTopic loads the page. Definitions and windows are
 * shared through State(), keyed by window type, so a definition has to be sent before its name
 * selects a window of its own. Page changes and navigation toggles go back to the definition's
 * caller as WM_NOTIFY messages.
 */
#include "platform/os/HelpViewer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWhatsThis>
#include <functional>

#include "platform/vcl/Help.h"
#include "platform/vcl/Resources.h"

namespace {

// The bit in fsValidMembers that declares rcWindowPos filled in; ApplyWindowType leaves the
// geometry alone without it.
constexpr uint32_t HHWIN_PARAM_RECT = 0x10;
// Where a tree item keeps its topic, so that a click can be turned back into a page.
constexpr int TopicRole = Qt::UserRole;

// One accepted line of a contents or index file, before nesting is worked out; indent counts its
// leading spaces.
struct TLine {
  int line = 0;
  int indent = 0;
  QString title;
  QString topic;
};

// Entries indented deeper than the one before are its children.
size_t BuildEntries(const std::vector<TLine>& lines, size_t i, int parentIndent, std::vector<THelpEntry>& out) {
  // The first line taken sets the indent of this level. Indents 0, 2, 2, 0 with parentIndent -1
  // give entry A, a nested call that takes B and C as A's children and returns 3, then D beside A.
  int levelIndent = -1;
  while (i < lines.size() && lines[i].indent > parentIndent) {
    if (levelIndent < 0) levelIndent = lines[i].indent;
    // The nested call gets levelIndent as its parent indent, so it consumes at least this line and
    // the loop moves on. A line shallower than the level but still deeper than the parent is added
    // as a sibling.
    if (lines[i].indent > levelIndent && !out.empty()) {
      i = BuildEntries(lines, i, levelIndent, out.back().children);
      continue;
    }
    out.push_back({lines[i].title, lines[i].topic, {}});
    ++i;
  }
  // The first line not consumed, where the calling level resumes.
  return i;
}

// Appends to lines; false means the file could not be opened, while an empty file succeeds and
// adds nothing.
bool ReadLines(const QString& path, QStringList& lines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream stream(&file);
  while (!stream.atEnd()) lines << stream.readLine();
  return true;
}

// Searches depth first in file order: an entry's own topic comes before its children's, and
// headings without a topic are passed over.
QString FirstTopic(const std::vector<THelpEntry>& entries) {
  for (const THelpEntry& entry : entries) {
    if (!entry.topic.isEmpty()) return entry.topic;
    const QString topic = FirstTopic(entry.children);
    if (!topic.isEmpty()) return topic;
  }
  return {};
}

// ---- The viewer as the help control

// "set::/topic>type": a help set, a topic in it and a window type.
struct THelpName {
  QString folder;
  QString topic;
  QString type;
};

// Cuts from the right: the type first, then the topic, so neither keeps the other's text. If
// "D:/docs" is a folder, "D:/docs::/a.htm>main" gives type "main", topic "a.htm" and folder
// "D:/docs".
THelpName ParseHelpName(const QString& name) {
  THelpName result;
  QString rest = name;
  const qsizetype typeAt = rest.lastIndexOf('>');
  if (typeAt >= 0) {
    result.type = rest.mid(typeAt + 1);
    rest.truncate(typeAt);
  }
  const qsizetype topicAt = rest.indexOf(QStringLiteral("::"));
  if (topicAt >= 0) {
    result.topic = rest.mid(topicAt + 2);
    // Without its leading slash the topic is relative to the set, which TopicPath requires.
    if (result.topic.startsWith('/')) result.topic.remove(0, 1);
    rest.truncate(topicAt);
  }
  // A folder is a help set; an HTML file is a topic of the folder it lies in;
  // any other name (a compiled help file's) stands for the program's help.
  const QFileInfo info(rest);
  const QString suffix = info.suffix().toLower();
  if (!rest.isEmpty() && info.isDir()) {
    result.folder = info.absoluteFilePath();
  } else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
    result.folder = info.absolutePath();
    // A topic given after "::" takes precedence over the HTML file's own name.
    if (result.topic.isEmpty()) result.topic = info.fileName();
  } else {
    result.folder = ProgramHelpFolder();
  }
  return result;
}

// What outlives a single command. The definitions are copies, and the QPointers turn null when a
// viewer is destroyed elsewhere, for instance along with its host widget.
struct TViewerState {
  QMap<QString, HH_WINTYPE> types;
  QMap<QString, QPointer<THelpViewer>> windows;  // by window type; "" for the default one
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
TViewerState& State() {
  static TViewerState state;
  return state;
}

// Floating viewers go before the application does.
void FreeFloatingViewers() {
  // Viewers placed inside another window are left to that window. Deleting one clears its QPointer
  // but keeps the map entry, so the loop's iterators stay valid.
  for (QPointer<THelpViewer>& window : State().windows)
    if (window && window->Floating()) delete window.data();
}

// The window of a type (the default one for a type never defined), placed
// in its caller's window when the type is a child window.
THelpViewer* ViewerFor(const QString& type) {
  // Undefined types all share the entry "", so they reuse one default window. A defined type has
  // its definition applied again on every call, which also restores the position and navigation
  // pane it asks for.
  TViewerState& state = State();
  const auto definition = state.types.constFind(type);
  const bool defined = definition != state.types.constEnd();
  QPointer<THelpViewer>& window = state.windows[defined ? type : QString()];
  if (!window) {
    // The static initializer registers the clean-up once, when the first viewer is made, however
    // many follow.
    static const bool routineAdded = (qAddPostRoutine(&FreeFloatingViewers), true);
    Q_UNUSED(routineAdded);
    window = new THelpViewer;
  }
  if (defined) {
    // hwndCaller counts as a host only for child windows; for others it merely receives
    // notifications, and a null host leaves the viewer floating.
    QWidget* host = definition->dwStyles & WS_CHILD ? WidgetOfWindow(definition->hwndCaller) : nullptr;
    window->SetParentWidget(host);
    window->ApplyWindowType(*definition);
  }
  return window;
}

// The topic of a window type's home page ("set::/page"); empty for none.
QString HomeTopicOf(const HH_WINTYPE& type) {
  // Just the topic part is used; the page is looked up in whichever help set the viewer has open.
  return type.pszHome.isEmpty() ? QString() : ParseHelpName(type.pszHome).topic;
}

// The viewer of a name's window type, showing its help set.
THelpViewer* OpenViewer(const THelpName& name) {
  // The help set is read from disk again on every request, so changed files show up at once. It
  // must be in place before the caller looks up a context or shows a topic.
  THelpViewer* viewer = ViewerFor(name.type);
  viewer->SetHelpSet(THelpSet::Read(name.folder));
  viewer->Show();
  viewer->raise();
  return viewer;
}

// The meaning of data depends on the command: a QString pointer, a context number, or a pointer to
// a pop-up, a window type or a cookie. A result of 0 means no help window to report, which is also
// the normal answer for pop-ups and HH_INITIALIZE.
HWND ViewerHelp(HWND caller, const QString& file, uint32_t command, uintptr_t data) {
  // Widgets live on the GUI thread, and only while the application does.
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return 0;
  switch (command) {
    case HH_DISPLAY_TOPIC: {
      const THelpName name = ParseHelpName(file);
      QString topic = data ? *reinterpret_cast<const QString*>(data) : name.topic;
      // The home page of the window type comes next; if that is empty too, ShowTopic falls back to
      // the first topic in the contents.
      if (topic.isEmpty()) topic = HomeTopicOf(State().types.value(name.type));
      THelpViewer* viewer = OpenViewer(name);
      // On failure the window stays open with a message page, yet the caller gets 0.
      return viewer->ShowTopic(topic) ? viewer->Handle() : 0;
    }
    case HH_HELP_CONTEXT: {
      // Where uintptr_t has 64 bits, -1 arrives as 0xFFFFFFFFFFFFFFFF; its low 32 bits turn back
      // into -1, matching the int ids read from contexts.txt.
      const int contextId = int(uint32_t(data));  // context ids are 32-bit numbers
      THelpViewer* viewer = OpenViewer(ParseHelpName(file));
      const QString topic = viewer->HelpSet().ContextTopic(contextId);
      if (topic.isEmpty()) {
        viewer->ShowMessagePage(
            QCoreApplication::translate("THelpViewer", "There is no help topic for context %1.").arg(contextId));
        return 0;
      }
      return viewer->ShowTopic(topic) ? viewer->Handle() : 0;
    }
    case HH_DISPLAY_TEXT_POPUP: {
      if (!data) return 0;
      const auto& popup = *reinterpret_cast<const HH_POPUP*>(data);
      QWhatsThis::showText(QPoint(popup.pt.X, popup.pt.Y), popup.pszText, WidgetOfWindow(caller));
      return 0;
    }
    case HH_SET_WIN_TYPE: {
      if (!data) return 0;
      auto& type = *reinterpret_cast<HH_WINTYPE*>(data);
      TViewerState& state = State();
      // Stored before ViewerFor runs, because that looks the definition up by name. Sending the
      // same name again replaces the earlier copy.
      state.types.insert(type.pszType, type);
      // Defining a type does not open a window; one that already exists takes on the new
      // definition, and hwndHelp tells the caller which it is.
      const QPointer<THelpViewer> window = state.windows.value(type.pszType);
      type.hwndHelp = window ? ViewerFor(type.pszType)->Handle() : 0;
      return type.hwndHelp;
    }
    case HH_INITIALIZE:
      // No state is kept per session, so every caller gets the same cookie, and HH_UNINITIALIZE
      // needs nothing beyond the default case.
      if (data) *reinterpret_cast<uintptr_t*>(data) = 1;
      return 0;
    default:
      return 0;
  }
}

// The viewer answers the application's context-help requests that no
// handler took, from the program's help set.
[[maybe_unused]] const bool DefaultHelpInstalled = [] {
  // Runs during static initialization; the bool exists so that its initializer does. The empty
  // file name passed to HH selects the program's help folder in ParseHelpName.
  SetDefaultHelpHandler([](int command, intptr_t data) {
    if (command != HELP_CONTEXT && command != HELP_CONTEXTPOPUP) return false;
    return HH(0, QString(), HH_HELP_CONTEXT, uintptr_t(data)) != 0;
  });
  return true;
}();

}  // namespace

// ---- THelpSet

THelpSet THelpSet::Read(const QString& folder) {
  // Does not fail as a whole: absent files leave their part empty, and bad lines are noted in
  // m_problems and skipped.
  THelpSet set;
  // Set first, since ReadEntries builds its paths from it; the cleaned absolute form is also what
  // TopicPath compares prefixes with.
  set.m_folder = QDir::cleanPath(QDir(folder).absolutePath());
  set.m_contents = set.ReadEntries(QStringLiteral("contents.txt"));
  set.m_index = set.ReadEntries(QStringLiteral("index.txt"));
  QStringList lines;
  const QString contextsPath = QDir(set.m_folder).filePath(QStringLiteral("contexts.txt"));
  if (QFileInfo::exists(contextsPath) && !ReadLines(contextsPath, lines))
    set.m_problems << QStringLiteral("contexts.txt cannot be read");
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].trimmed().isEmpty()) continue;
    const QStringList parts = lines[i].split('\t');
    bool isNumber = false;
    const int id = parts[0].trimmed().toInt(&isNumber);
    // Exactly two fields are accepted: "12", a tab and "a.htm" maps 12 to a.htm, while a bare "12"
    // or a third field is reported.
    const QString topic = parts.size() == 2 ? parts[1].trimmed() : QString();
    if (!isNumber || topic.isEmpty())
      set.m_problems << QStringLiteral("contexts.txt line %1: not a context id, a tab and a topic").arg(i + 1);
    else
      set.m_contexts.insert(id, topic);
  }
  for (const QString& problem : set.m_problems) qWarning("Help set %s: %s", qPrintable(folder), qPrintable(problem));
  return set;
}

// Turns an indented text file into a tree. Only spaces count as indent, because the first tab
// separates title from topic; a line that starts with a tab therefore has no title and is
// reported.
std::vector<THelpEntry> THelpSet::ReadEntries(const QString& fileName) {
  QStringList text;
  const QString path = QDir(m_folder).filePath(fileName);
  if (!QFileInfo::exists(path)) return {};
  if (!ReadLines(path, text)) {
    m_problems << QStringLiteral("%1 cannot be read").arg(fileName);
    return {};
  }
  std::vector<TLine> lines;
  for (int i = 0; i < text.size(); ++i) {
    const QString& line = text[i];
    int indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    if (indent == line.size()) continue;
    const QString entry = line.mid(indent);
    const qsizetype tab = entry.indexOf('\t');
    const QString title = (tab < 0 ? entry : entry.left(tab)).trimmed();
    // A line without a tab is a heading: it gets an empty topic, and EntryActivated ignores it.
    const QString topic = tab < 0 ? QString() : entry.mid(tab + 1).trimmed();
    if (title.isEmpty() || topic.contains('\t')) {
      m_problems << QStringLiteral("%1 line %2: not a title and a topic").arg(fileName).arg(i + 1);
      // The dropped line takes no part in nesting, so deeper lines after it attach to the last
      // accepted entry.
      continue;
    }
    lines.push_back({i + 1, indent, title, topic});
  }
  std::vector<THelpEntry> entries;
  // A parent indent of -1 lets lines with no indent count as the top level.
  BuildEntries(lines, 0, -1, entries);
  return entries;
}

QString THelpSet::HomeTopic() const { return FirstTopic(m_contents); }

// Maps a topic to an existing file within the set, ignoring any "#" fragment; an empty result
// stands for every kind of refusal.
QString THelpSet::TopicPath(const QString& topic) const {
  const QString file = topic.section('#', 0, 0);
  if (file.isEmpty() || QDir::isAbsolutePath(file) || m_folder.isEmpty()) return {};
  const QString path = QDir::cleanPath(m_folder + '/' + file);
  // The slash at the end matters: in "/h/help", the topic "../help2/a.htm" cleans to
  // "/h/help2/a.htm", which starts with "/h/help" but not with "/h/help/".
  if (!path.startsWith(m_folder + '/')) return {};  // "../" leads out of the set
  return QFileInfo(path).isFile() ? path : QString();
}

QString ProgramHelpFolder() { return QDir(ProgramDirectory()).filePath(QStringLiteral("help")); }

// ---- THelpViewer

namespace {

// Closes its window on an Esc that reaches the window.
class TEscapeCloses final : public QObject {
 public:
  // The window is also the QObject parent, so the filter is freed with it and m_window does not
  // outlive its target.
  explicit TEscapeCloses(QWidget* window) : QObject(window), m_window(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        m_window->close();
        return true;
      }
    }
    return false;
  }

 private:
  QWidget* m_window;
};

}  // namespace

THelpViewer::THelpViewer(TComponent* owner) : TForm(owner) {
  SetCaption(tr("Help"));
  resize(760, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(this);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(m_toolBar);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter, 1);
  // The navigation goes into the splitter before the browser, which makes the browser index 1, the
  // one given the stretch below.
  m_navigation = new QTabWidget(splitter);
  m_contentsTree = new QTreeWidget;
  m_indexTree = new QTreeWidget;
  for (QTreeWidget* tree : {m_contentsTree, m_indexTree}) {
    tree->setHeaderHidden(true);
    // Activation covers the keyboard and clicking the mouse. Where a platform sends both for one
    // click, the second ShowTopic finds the page already set.
    connect(tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { EntryActivated(item); });
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { EntryActivated(item); });
  }
  // ApplyWindowType addresses these tabs by position, Contents as 0 and Index as 1, so the order
  // must stay.
  m_navigation->addTab(m_contentsTree, tr("Contents"));
  m_navigation->addTab(m_indexTree, tr("Index"));
  m_browser = new QTextBrowser(splitter);
  m_browser->setObjectName(QStringLiteral("HelpBrowser"));
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 540});

  QStyle* look = style();
  m_hideAction = m_toolBar->addAction(look->standardIcon(QStyle::SP_ArrowLeft), tr("Hide"));
  m_showAction = m_toolBar->addAction(look->standardIcon(QStyle::SP_ArrowRight), tr("Show"));
  m_showAction->setVisible(false);
  m_backAction = m_toolBar->addAction(look->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
  m_forwardAction = m_toolBar->addAction(look->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
  m_homeAction = m_toolBar->addAction(look->standardIcon(QStyle::SP_DirHomeIcon), tr("Home"));
  connect(m_hideAction, &QAction::triggered, this, [this] { SetNavigationVisible(false); });
  connect(m_showAction, &QAction::triggered, this, [this] { SetNavigationVisible(true); });
  connect(m_backAction, &QAction::triggered, m_browser, &QTextBrowser::backward);
  connect(m_forwardAction, &QAction::triggered, m_browser, &QTextBrowser::forward);
  // The window type is read at the time of the click, so a definition applied later changes where
  // Home leads.
  connect(m_homeAction, &QAction::triggered, this, [this] { ShowTopic(HomeTopicOf(m_windowType)); });
  connect(m_browser, &QTextBrowser::backwardAvailable, m_backAction, &QAction::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardAction, &QAction::setEnabled);
  // The signal comes before source() reads the new address.
  connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { SourceChanged(url); });
  // The browser signals changes in availability, so the starting state is set by hand.
  m_backAction->setEnabled(false);
  m_forwardAction->setEnabled(false);
  // Esc closes the window, as it closes the platform's other help windows:
  // the key comes up to the window when its widgets leave it.
  installEventFilter(new TEscapeCloses(this));
}

// The search path lets the browser resolve relative names against the set's folder. The page on
// show is not changed; callers follow up with ShowTopic or a message page.
void THelpViewer::SetHelpSet(const THelpSet& set) {
  m_helpSet = set;
  m_browser->setSearchPaths({set.Folder()});
  FillTree(m_contentsTree, set.Contents());
  FillTree(m_indexTree, set.Index());
}

void THelpViewer::FillTree(QTreeWidget* tree, const std::vector<THelpEntry>& entries) {
  tree->clear();
  // A std::function because the lambda calls itself for children; a null parent marks the top
  // level, where items belong to the tree directly.
  std::function<void(QTreeWidgetItem*, const std::vector<THelpEntry>&)> add = [&](QTreeWidgetItem* parent,
                                                                                  const auto& list) {
    for (const THelpEntry& entry : list) {
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
      item->setText(0, entry.title);
      item->setData(0, TopicRole, entry.topic);
      add(item, entry.children);
    }
  };
  add(nullptr, entries);
  tree->expandAll();
}

void THelpViewer::EntryActivated(QTreeWidgetItem* item) {
  const QString topic = item->data(0, TopicRole).toString();
  if (!topic.isEmpty()) ShowTopic(topic);
}

bool THelpViewer::ShowTopic(const QString& topic) {
  // A set whose contents name no topic leaves this empty, and the message page is shown.
  const QString name = topic.isEmpty() ? m_helpSet.HomeTopic() : topic;
  const QString path = m_helpSet.TopicPath(name);
  if (path.isEmpty()) {
    ShowMessagePage(tr("The help topic \"%1\" cannot be found.").arg(name));
    return false;
  }
  QUrl url = QUrl::fromLocalFile(path);
  // TopicPath dropped the fragment, so it is put back here: "a.htm#part" loads a.htm and scrolls
  // to "part".
  if (name.contains('#')) url.setFragment(name.section('#', 1));
  // For a page that is already the source, SourceChanged is called directly, so the contents
  // selection and the caller's notification still happen.
  if (m_browser->source() == url)
    SourceChanged(url);
  else
    m_browser->setSource(url);
  return true;
}

void THelpViewer::ShowMessagePage(const QString& text) {
  // The text can contain a requested topic name, so it is escaped; a "<" in it would otherwise be
  // read as markup.
  m_browser->setHtml(QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()));
  m_currentTopic.clear();
  m_contentsTree->setCurrentItem(nullptr);
}

void THelpViewer::SourceChanged(QUrl source) {
  // The slash at the end makes resolved() treat the folder as a directory; without it the last
  // folder name would be replaced by the topic.
  if (source.isRelative()) source = QUrl::fromLocalFile(m_helpSet.Folder() + '/').resolved(source);
  // toLocalFile leaves out the fragment, so the current topic is the bare path relative to the
  // set.
  m_currentTopic = source.isLocalFile() ? QDir(m_helpSet.Folder()).relativeFilePath(source.toLocalFile()) : QString();
  // The contents follow the topic shown.
  const QList<QTreeWidgetItem*> items =
      m_contentsTree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
  // Cleared first, so a page missing from the contents leaves nothing selected. Setting the
  // current item emits neither itemActivated nor itemClicked, so this does not load the page
  // again.
  m_contentsTree->setCurrentItem(nullptr);
  // The empty check keeps a page without a local file from matching headings, whose topic is empty
  // as well. The first match in tree order is selected.
  for (QTreeWidgetItem* item : items)
    if (!m_currentTopic.isEmpty() && item->data(0, TopicRole).toString() == m_currentTopic) {
      m_contentsTree->setCurrentItem(item);
      break;
    }
  Notify(HHN_NAVCOMPLETE, 0, source.toString());
}

void THelpViewer::ApplyWindowType(const HH_WINTYPE& type) {
  // Kept for later use: Notify needs its caller and id, and the Home button its home page.
  m_windowType = type;
  // A null caption keeps the present title, while an empty one that is not null clears it; the
  // tabs below likewise depend on null, not on empty.
  if (!type.pszCaption.isNull()) SetCaption(type.pszCaption);
  const TRect& r = type.rcWindowPos;
  if ((type.fsValidMembers & HHWIN_PARAM_RECT) && r.Right > r.Left && r.Bottom > r.Top)
    setGeometry(r.Left, r.Top, r.Width(), r.Height());
  const bool triPane = type.fsWinProperties & HHWIN_PROP_TRI_PANE;
  m_navigation->setTabVisible(0, !type.pszToc.isNull());
  m_navigation->setTabVisible(1, !type.pszIndex.isNull());
  m_navigation->setVisible(triPane);
  const uint32_t buttons = type.fsToolBarFlags;
  // Hide is offered when there is a pane to hide and the type grants the expand button. The pane
  // starts out shown, so Show stays hidden until it is collapsed.
  m_hideAction->setVisible(triPane && (buttons & HHWIN_BUTTON_EXPAND));
  m_showAction->setVisible(false);
  m_backAction->setVisible(buttons & HHWIN_BUTTON_BACK);
  m_forwardAction->setVisible(buttons & HHWIN_BUTTON_FORWARD);
  m_homeAction->setVisible(buttons & HHWIN_BUTTON_HOME);
  m_toolBar->setToolButtonStyle(type.fsWinProperties & HHWIN_PROP_NOTB_TEXT ? Qt::ToolButtonIconOnly
                                                                            : Qt::ToolButtonTextBesideIcon);
}

// Asks whether the pane would show along with the window, so the answer also holds while the
// window itself is hidden.
bool THelpViewer::NavigationVisible() const { return m_navigation->isVisibleTo(this); }

void THelpViewer::SetNavigationVisible(bool visible) {
  // Without a change there is no HHN_TRACK, so callers are told about real toggles only.
  if (visible == NavigationVisible()) return;
  m_navigation->setVisible(visible);
  // One of the two actions being visible means the type allows toggling; this is read before
  // either changes. Hiding the pane then turns Hide off and Show on.
  const bool canToggle = m_hideAction->isVisible() || m_showAction->isVisible();
  m_hideAction->setVisible(canToggle && visible);
  m_showAction->setVisible(canToggle && !visible);
  Notify(HHN_TRACK, visible ? HHACT_EXPAND : HHACT_CONTRACT, m_browser->source().toString());
}

// Sends nothing unless the definition names both a window and an id. The structures are locals
// passed by address, so a receiver has to copy whatever it keeps.
void THelpViewer::Notify(int32_t code, int32_t action, const QString& url) {
  if (!m_windowType.hwndCaller || !m_windowType.idNotify) return;
  const NMHDR header{Handle(), m_windowType.idNotify, code};
  if (code == HHN_TRACK) {
    HHNTRACK track{header, url, action, &m_windowType};
    SendMessage(m_windowType.hwndCaller, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&track));
  } else {
    HHN_NOTIFY notify{header, url};
    SendMessage(m_windowType.hwndCaller, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&notify));
  }
}

// ---- The help control

THtmlHelpEntry HelpViewerEntry() {
  // Viewers are widgets and need a QApplication; with a plain QCoreApplication, or none yet, the
  // entry returned is empty.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
  return &ViewerHelp;
}

// Null for a type that has no window yet; value() adds no entry. The window shared by undefined
// types is found under the empty name.
THelpViewer* HelpViewerWindow(const QString& windowType) { return State().windows.value(windowType); }
