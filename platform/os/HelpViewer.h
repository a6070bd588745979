#pragma once
// The program's help: help sets of HTML topics shown in the help viewer, the
// help control that HH binds (platform/os/HtmlHelp.h). A help set is a
// folder of topics with three lists: contents.txt and index.txt (a title, a
// tab and the topic file, a heading without the topic; an entry indented
// with more spaces than the one before is its child) and contexts.txt (a
// context id, a tab and the topic file). The program's own help set is the
// folder "help" beside the program. The viewer is also the application's
// default help: a context-help request shows the topic of that context in
// the program's help.

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/os/HtmlHelp.h"
#include "platform/vcl/Forms.h"

class QAction;
class QTabWidget;
class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

struct THelpEntry {
  QString title;
  QString topic;  // empty for a heading
  std::vector<THelpEntry> children;
};

class OVORVANE20_EXPORT THelpSet {
 public:
  THelpSet() = default;
  // Reads the folder's lists; a missing list is empty, a line that cannot be
  // read is left out and named in Problems().
  static THelpSet Read(const QString& folder);

  const QString& Folder() const { return m_folder; }
  const std::vector<THelpEntry>& Contents() const { return m_contents; }
  const std::vector<THelpEntry>& Index() const { return m_index; }
  // The topic of a context id; empty when it has none.
  QString ContextTopic(int contextId) const { return m_contexts.value(contextId); }
  // The first topic of the contents.
  QString HomeTopic() const;
  // The file of a topic ("page.htm", "part/page.htm#anchor" without the
  // anchor); empty when it does not exist or lies outside the folder.
  QString TopicPath(const QString& topic) const;
  const QStringList& Problems() const { return m_problems; }

 private:
  std::vector<THelpEntry> ReadEntries(const QString& fileName);

  QString m_folder;
  std::vector<THelpEntry> m_contents;
  std::vector<THelpEntry> m_index;
  QMap<int, QString> m_contexts;
  QStringList m_problems;
};

// The program's help set: the folder "help" beside the program.
OVORVANE20_EXPORT QString ProgramHelpFolder();

// A help window: the navigation pane (contents and index tabs) beside the
// topic, under a toolbar. Floating, or inside the window of its caller.
class OVORVANE20_EXPORT THelpViewer : public TForm {
  Q_OBJECT
  OV_CLASS(THelpViewer, TForm)
 public:
  explicit THelpViewer(TComponent* owner = nullptr);

  const THelpSet& HelpSet() const { return m_helpSet; }
  // Fills the contents and index from set.
  void SetHelpSet(const THelpSet& set);
  // Shows a topic of the help set (its home for an empty one); false, with a
  // page that says so, when it cannot be found.
  bool ShowTopic(const QString& topic);
  // Shows a page of text in place of a topic.
  void ShowMessagePage(const QString& text);
  // The topic shown, as the help set names it; empty for a message page.
  QString CurrentTopic() const { return m_currentTopic; }

  // Caption, place, navigation pane, tabs and buttons of a window type.
  void ApplyWindowType(const HH_WINTYPE& type);
  // The navigation pane shown (the toolbar's Hide and Show).
  bool NavigationVisible() const;
  void SetNavigationVisible(bool visible);

  QTextBrowser* Browser() const { return m_browser; }
  QTabWidget* Navigation() const { return m_navigation; }
  QTreeWidget* ContentsTree() const { return m_contentsTree; }
  QTreeWidget* IndexTree() const { return m_indexTree; }
  QToolBar* ToolBar() const { return m_toolBar; }

 private:
  void FillTree(QTreeWidget* tree, const std::vector<THelpEntry>& entries);
  void EntryActivated(QTreeWidgetItem* item);
  void SourceChanged(QUrl source);
  void Notify(int32_t code, int32_t action, const QString& url);

  THelpSet m_helpSet;
  QString m_currentTopic;
  HH_WINTYPE m_windowType;  // the type it was last given (hwndCaller hears of it)
  QToolBar* m_toolBar;
  QTabWidget* m_navigation;
  QTreeWidget* m_contentsTree;
  QTreeWidget* m_indexTree;
  QTextBrowser* m_browser;
  QAction* m_hideAction;
  QAction* m_showAction;
  QAction* m_backAction;
  QAction* m_forwardAction;
  QAction* m_homeAction;
};

// The viewer as the help control; empty without a widget application.
OVORVANE20_EXPORT THtmlHelpEntry HelpViewerEntry();
// The window that shows the help of a window type ("" for the default
// window), or nullptr while there is none.
OVORVANE20_EXPORT THelpViewer* HelpViewerWindow(const QString& windowType = QString());
