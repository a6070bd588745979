#pragma once
// The column chooser: one or more layouts per data grid (which columns show,
// in which order and how wide), the "Column Selector" dialog with one tab per
// grid, and the layouts kept in the registry.

#include <QtWidgets/QWidget>
#include <array>
#include <memory>

#include "platform/registry/RegistryTypes.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/EnumSet.h"

class QWidget;
class TColumn;
class TCustomDBGrid;
class TOVColumnChooserDialog;
class TOVDBGridChooserForm;
class TOVDBGridLink;

enum TOVUserOption { ovuoCanChangeVisible };
using TOVUserOptions = TEnumSet<TOVUserOption, 1>;

// One column of a layout; its position is its index in the layout. While its
// layout is active, each change reaches the grid column of the same field.
class OVORVANE20_EXPORT TOVColumnLink : public TCollectionItem {
  OV_CLASS(TOVColumnLink, TCollectionItem)
 public:
  explicit TOVColumnLink(TCollection* collection);
  ~TOVColumnLink() override;

  const QString& ColumnFieldName() const { return m_columnFieldName; }
  void SetColumnFieldName(const QString& name);
  int Width() const { return m_width; }
  // -1 is ignored.
  void SetWidth(int width);
  // Without ovuoCanChangeVisible the user may not show or hide the column.
  TOVUserOptions UserOptions() const { return m_userOptions; }
  void SetUserOptions(TOVUserOptions options) { m_userOptions = options; }
  bool Get_Visible() const { return m_visible; }
  void Set_Visible(bool visible);
  void SetIndex(int index) override;

  TOVDBGridLink* GridLink() const;
  TCustomDBGrid* Get_DBGrid() const;
  // The grid's first column of this field; nullptr for none.
  TColumn* Get_Column() const;
  QString DisplayName() const override;

 private:
  friend class TOVDBGridLink;
  // The column that changes reach: there is one and the layout is active.
  TColumn* LiveColumn() const;
  // Takes the column's position, width and visibility without passing them on.
  void TakeColumnState(const TColumn& column);

  QString m_columnFieldName;
  int m_width = 0;
  TOVUserOptions m_userOptions{ovuoCanChangeVisible};
  bool m_visible = false;
};

class OVORVANE20_EXPORT TOVColumnLinks : public TCollection {
  OV_CLASS(TOVColumnLinks, TCollection)
 public:
  explicit TOVColumnLinks(TOVDBGridLink* gridLink);
  TOVDBGridLink* GridLink() const { return m_gridLink; }
  TOVColumnLink* Get_ColumnLink(int index) const { return static_cast<TOVColumnLink*>(Items(index)); }
  // The first link of that field name (exact match); nullptr for none.
  TOVColumnLink* Get_ColumnLinkByFieldName(const QString& name) const;
  TOVColumnLink* Add() { return static_cast<TOVColumnLink*>(TCollection::Add()); }

 protected:
  TPersistent* Owner() const override;

 private:
  TOVDBGridLink* m_gridLink;
};

// One layout of one grid; at most one layout per grid is active.
class OVORVANE20_EXPORT TOVDBGridLink : public TCollectionItem {
  OV_CLASS(TOVDBGridLink, TCollectionItem)
 public:
  explicit TOVDBGridLink(TCollection* collection);
  ~TOVDBGridLink() override;

  TOVColumnLinks& ColumnLinks() const { return *m_columnLinks; }
  TCustomDBGrid* DBGrid() const { return m_dbGrid; }
  // Synchronises the layout unless the dialog is loading.
  void SetDBGrid(TCustomDBGrid* grid);
  const QString& TabCaption() const { return m_tabCaption; }
  void SetTabCaption(const QString& caption) { m_tabCaption = caption; }
  bool Active() const { return m_active; }
  // Active only with a grid; activating deactivates the grid's other layout
  // and applies this one to the grid, deactivating takes the grid's state.
  void SetActive(bool active);
  // The layout follows the grid's persistent columns; without them (or
  // without a grid) it is emptied.
  void SyncColumnLinks();

  TOVColumnChooserDialog* Dialog() const;
  QString DisplayName() const override;

 private:
  friend class TOVColumnChooserDialog;
  // Puts the grid's columns at the layout's positions, widths and visibility.
  void ApplyToGrid();

  std::unique_ptr<TOVColumnLinks> m_columnLinks;
  TCustomDBGrid* m_dbGrid = nullptr;
  QString m_tabCaption;
  bool m_active = true;
};

class OVORVANE20_EXPORT TOVDBGridLinks : public TCollection {
  OV_CLASS(TOVDBGridLinks, TCollection)
 public:
  explicit TOVDBGridLinks(TOVColumnChooserDialog* dialog);
  TOVColumnChooserDialog* Dialog() const { return m_dialog; }
  TOVDBGridLink* Get_DBGridLink(int index) const { return static_cast<TOVDBGridLink*>(Items(index)); }
  TOVDBGridLink* Add() { return static_cast<TOVDBGridLink*>(TCollection::Add()); }

 protected:
  TPersistent* Owner() const override;

 private:
  TOVColumnChooserDialog* m_dialog;
};

// The dialog's texts, in this order.
enum TOVColumnChooserCaption {
  ovccApplyButton, ovccCancelButton, ovccCheckAllHint, ovccCheckList, ovccDialog,
  ovccMoveDownHint, ovccMoveUpHint, ovccOkButton, ovccUncheckAllHint
};

class OVORVANE20_EXPORT TOVColumnChooserDialogCaptions : public TPersistent {
  OV_CLASS(TOVColumnChooserDialogCaptions, TPersistent)
 public:
  // Each text from the library's string table.
  TOVColumnChooserDialogCaptions();
  const QString& Get(TOVColumnChooserCaption index) const { return m_texts[size_t(index)]; }
  void Set(TOVColumnChooserCaption index, const QString& text) { m_texts[size_t(index)] = text; }
  void Assign(const TPersistent* source) override;

 private:
  std::array<QString, 9> m_texts;
};

class OVORVANE20_EXPORT TOVColumnChooserDialog : public TComponent {
  OV_CLASS(TOVColumnChooserDialog, TComponent)
 public:
  explicit TOVColumnChooserDialog(TComponent* owner);
  ~TOVColumnChooserDialog() override;

  TOVColumnChooserDialogCaptions& Captions() const { return *m_captions; }
  TOVDBGridLinks& DBGridLinks() const { return *m_dbGridLinks; }
  HKEY RegistryRoot() const { return m_registryRoot; }
  void SetRegistryRoot(HKEY root) { m_registryRoot = root; }
  const QString& RegistryKey() const { return m_registryKey; }
  void SetRegistryKey(const QString& key) { m_registryKey = key; }

  // Shows the dialog with tab startPage first; true when closed with OK
  // (the choice is then applied).
  bool Execute(int startPage = 0);
  // Stored values are checked: a damaged one is skipped, a position outside
  // the layout is taken as its nearest end, a negative width is ignored.
  void LoadFromRegistry();
  void SaveToRegistry();

  void Loaded() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Every tab's list order and check states to its layout and grid.
  void Apply(TOVDBGridChooserForm& chooser);
  void TakeOwnerFont(QWidget& widget) const;
  QString ValuePrefix(int gridLink, int columnLink) const;

  std::unique_ptr<TOVColumnChooserDialogCaptions> m_captions;
  std::unique_ptr<TOVDBGridLinks> m_dbGridLinks;
  HKEY m_registryRoot = HKEY_CURRENT_USER;
  QString m_registryKey;
};
