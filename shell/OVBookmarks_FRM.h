#pragma once
// Favorites: an applet with the context it showed, kept as one text of
// fields, and the Organize Favorites dialog over the main window's list.

#include <QtCore/QStringList>

#include "framework/OVModalForm_FRM.h"
#include "ovshell_export.h"

class TButton;
class TListBox;

// The fields of an entry joined by ";"; a ";" or "\" inside a field is
// escaped with "\". Entries written before read as they always did.
OVSHELL_EXPORT QString JoinFavoriteFields(const QStringList& fields);
OVSHELL_EXPORT QStringList SplitFavoriteFields(const QString& entry);

class OVSHELL_EXPORT TOVBookmarksForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVBookmarksForm, TOVModalForm)
 public:
  explicit TOVBookmarksForm(const TOVContainedFormArgs& args);

  void FormShow(TObject* sender) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void UpdateButtons();
  void DeleteButtonClick();
  void MoveButtonClick(int offset);
  void OkButtonClick();

  TListBox* ListBox;
  TButton *DeleteButton, *MoveUpButton, *MoveDownButton, *OkButton;
  QStringList* Favorites = nullptr;  // the main window's

 private:
  int m_savedItemIndex = 0;
};
