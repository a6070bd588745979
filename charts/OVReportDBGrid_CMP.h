#pragma once
// TOVReportDBGrid, the data grid that prints itself: its own report
// generator, a popup menu with "Print...", "Print Preview..." and "Copy To
// Clipboard" that a user menu can borrow (the items head it, with a
// separator, while it is up), and a report header with the user's name and
// the grouping, which the form completes through OnUpdateReportHeader.

#include "grids/OVDBGrid_CMP.h"

class TMenuItem;
class TPopupMenu;
class TOVReportGenerator;

using TOVReportHeaderEvent = std::function<void(TObject* sender, TOVReportGenerator* generator, int& columnCount)>;

class OVORVANE20_EXPORT TOVReportDBGrid : public TOVDBGrid {
  OV_CLASS(TOVReportDBGrid, TOVDBGrid)
 public:
  explicit TOVReportDBGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TOVReportDBGrid() override;

  // Raised with the grid as sender when the generator starts and ends
  // preparing a report.
  TNotifyEvent GridBeforeInitializeReport;
  TNotifyEvent GridAfterInitializeReport;
  TOVReportHeaderEvent OnUpdateReportHeader;

  TOVReportGenerator* ReportGenerator() const { return m_generator; }
  QString GetTitle() const;
  void SetTitle(const QString& title);
  // The text the report carries after its title line.
  void SetContextHeaderString(const QString& text);

  // The user menu; the default menu when none is set. The control's right
  // click pops up the same menu.
  TPopupMenu* GetPopupMenu() const;
  void SetPopupMenu(TPopupMenu* menu);
  TPopupMenu* DefaultPopupMenu() const { return m_defaultMenu; }

  // The default items at the head of menu, with or without the separator
  // after them.
  void AddDefaultMenuItems(TPopupMenu* menu, bool withSeparator);
  // For a user menu's OnPopup: the default items head it.
  void FillDefaultMenuItems(bool withSeparator);
  void RemoveDefaultMenuItems(TPopupMenu* menu);

  virtual void SetDefaultMenuItemsState();
  virtual int DefaultMenuItemCount() const { return 3; }
  virtual TMenuItem* GetDefaultMenuItem(int index) const;
  virtual void Print();
  virtual void PrintPreview();
  virtual void CopyToClipboard();

  // The login name of the process' user, at most 253 characters; empty when
  // it can't be read.
  static QString GetNetworkUserName();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  virtual void SetReportGroupField();
  virtual void SetDefaultReportHeader();
  virtual void UpdateReportHeader(int& columnCount);
  virtual void CreatePopupMenu();
  // An item of the grid's, running action when clicked.
  TMenuItem* NewMenuItem(const QString& caption, std::function<void()> action);
  bool HasActiveData() const;

 private:
  void DefaultPopupMenuPopup();

  TOVReportGenerator* m_generator;
  TPopupMenu* m_defaultMenu = nullptr;
  TMenuItem* m_printItem = nullptr;
  TMenuItem* m_previewItem = nullptr;
  TMenuItem* m_copyItem = nullptr;
  TMenuItem* m_separator = nullptr;
  TPopupMenu* m_userMenu = nullptr;
};
