#pragma once
// A ready dialog that lets the user pick one entry of a list. Its bounds are
// kept by its property manager under the form's history key.

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"

class TIniOut;
class TLayoutPanel;
class TListBox;
class TRzBorder;
class TStrings;

// Owned by the caller: the entry to select when the dialog opens, and the
// one selected when the user pressed OK (-1: none).
class OVFRAMEWORK20_EXPORT TOVListChoiceFormCallback : public TObject {
  OV_CLASS(TOVListChoiceFormCallback, TObject)
 public:
  int32_t StartIndex = 0;
  int32_t ResultIndex = -1;
};

class OVFRAMEWORK20_EXPORT TOVListChoiceForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVListChoiceForm, TOVModalForm)
 public:
  explicit TOVListChoiceForm(const TOVContainedFormArgs& args);

  // The list box's entries become a copy of list.
  void SetChoices(const TStrings& list);
  void FormShow(TObject* sender) override;
  void OVModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  TIniOut* HasPersistentProperties() override;

  TOVModalButtonBar* OVModalButtonBar;
  TLayoutPanel* LayoutPanel;
  TRzBorder* Border;
  TListBox* ListBox;
  TIniOut* IniOut;
  TOVListChoiceFormCallback* Callback = nullptr;  // not owned
};
