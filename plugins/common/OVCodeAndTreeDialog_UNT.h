#pragma once
// What the dialogs that take a code and pick a node of a tree (Add Site
// Group, Add Setup) build alike: the OK and Cancel bar, the code entry, the
// choice between two ways, the tree picker with one image per level, and the
// bounds a dialog keeps between showings. Each dialog keeps its own names,
// sizes and order of parts; these only build them.

#include <QtCore/QString>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"

// The OK and Cancel bar of form, its clicks to click.
inline TOVModalButtonBar* AddOkCancelBar(TOVDataModalForm& form, const QString& name,
                                         std::function<void(TObject*, TOVModalButton)> click) {
  auto* bar = new TOVModalButtonBar(&form, &form);
  bar->SetName(name);
  bar->SetButtons({ovmbOk, ovmbCancel});
  bar->OnModalButtonClick = std::move(click);
  return bar;
}

// The "Enter Code:" panel aligned to the top of form at top, and its edit of
// up to 100 characters, editWidth wide; changed runs on each edit.
struct TOVCodeEntry {
  TRzPanel* Panel;
  TLabel* Label;
  TEdit* Edit;
};
inline TOVCodeEntry AddCodeEntry(TOVDataModalForm& form, int top, int width, int editWidth,
                                 std::function<void()> changed) {
  TOVCodeEntry entry;
  entry.Panel = MakeControl<TRzPanel>(&form, &form, QStringLiteral("EnterCodePanel"));
  entry.Panel->SetBounds(0, top, width, 52);
  entry.Panel->SetAlign(alTop);
  entry.Panel->SetCaption(QString());
  entry.Label = MakeControl<TLabel>(&form, entry.Panel, QStringLiteral("EnterCodeLabel"), 8, 6, 200, 16);
  entry.Label->SetCaption(QStringLiteral("Enter Code:"));
  entry.Edit = MakeControl<TEdit>(&form, entry.Panel, QStringLiteral("CodeEdit"), 8, 24, editWidth, 21);
  entry.Edit->setMaxLength(100);
  entry.Edit->OnChange = [changed = std::move(changed)](TObject*) { changed(); };
  entry.Label->setBuddy(entry.Edit);
  return entry;
}

// The two ways to choose between, aligned to the top of form at top, the first chosen.
inline TOVRadioGroup* AddTwoWayChoice(TOVDataModalForm& form, const QString& name, int top, int width,
                                      const QString& first, const QString& second, std::function<void()> clicked) {
  auto* group = new TOVRadioGroup(&form, &form);
  group->SetName(name);
  group->SetCaption(QString());
  group->SetBounds(0, top, width, 56);
  group->SetAlign(alTop);
  group->Items().Add(first);
  group->Items().Add(second);
  group->SetItemIndex(0);
  group->OnClick = [clicked = std::move(clicked)](TObject*) { clicked(); };
  return group;
}

// The panel filling the rest of form: a titled, single-choice tree picker
// loading its levels on demand in a thread; a node whose level's token is in
// images shows the image index the int it names holds (set once the images
// are loaded); changed runs when the focus moves.
struct TOVTreeChoice {
  TRzPanel* Panel;
  TRzPanel* TitlePanel;
  TImageList* Images;
  TOVTreeViewPicker* Picker;
  TOVThreadedLoadNode* Loader;
};
inline TOVTreeChoice AddTreeChoice(TOVDataModalForm& form, const QString& panelName, const QString& titleName,
                                   const QString& title, std::vector<std::pair<QString, const int*>> images,
                                   std::function<void()> changed) {
  TOVTreeChoice choice;
  choice.Panel = MakeControl<TRzPanel>(&form, &form, panelName);
  choice.Panel->SetAlign(alClient);
  choice.Panel->SetCaption(QString());
  choice.TitlePanel = MakeControl<TRzPanel>(&form, choice.Panel, titleName);
  choice.TitlePanel->SetAlign(alTop);
  choice.TitlePanel->SetHeight(22);
  choice.TitlePanel->SetCaption(title);
  choice.Images = new TImageList(&form);
  choice.Images->SetName(QStringLiteral("TreeViewPickerImageList"));
  TOVTreeViewPicker* picker = choice.Picker =
      MakeControl<TOVTreeViewPicker>(&form, choice.Panel, QStringLiteral("TreeViewPicker"));
  picker->SetAlign(alClient);
  picker->SetMultiSelect(false);
  picker->SetLoadOnDemand(true);
  picker->SetImages(choice.Images);
  choice.Loader = MakeComponent<TOVThreadedLoadNode>(form, QStringLiteral("ThreadedLoadNode"));
  picker->Set_LoadChildrenHandler(choice.Loader);
  picker->OnChange = [changed = std::move(changed)](TObject*, TOVTreeNode*) { changed(); };
  const auto image = [picker, images = std::move(images)](TObject*, TOVTreeNode* node) {
    const QString token = picker->GetTokenNode(node);
    const auto level = std::find_if(images.begin(), images.end(), [&](const auto& i) { return i.first == token; });
    const int index = level == images.end() ? -1 : *level->second;
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  picker->OnGetImageIndex = image;
  picker->OnGetSelectedIndex = image;
  return choice;
}

// The bounds form's class context keeps: as stored, else width x height in
// the middle of the screen.
inline void LoadDialogBounds(TOVDataModalForm& form, int width, int height) {
  const auto read = [&form](const QString& name, int fallback) {
    return form.ReadPersistentPropertyWithDefault(form.Name() + name, OleVariant(fallback)).ToInteger();
  };
  width = read(QStringLiteral("_Width"), width);
  height = read(QStringLiteral("_Height"), height);
  const int left = read(QStringLiteral("_Left"), (Screen().Width() - width) / 2);
  const int top = read(QStringLiteral("_Top"), (Screen().Height() - height) / 2);
  form.SetBounds(left, top, width, height);
}
inline void SaveDialogBounds(TOVDataModalForm& form) {
  form.WritePersistentProperty(form.Name() + QStringLiteral("_Left"), OleVariant(int32_t(form.Left())));
  form.WritePersistentProperty(form.Name() + QStringLiteral("_Top"), OleVariant(int32_t(form.Top())));
  form.WritePersistentProperty(form.Name() + QStringLiteral("_Width"), OleVariant(int32_t(form.Width())));
  form.WritePersistentProperty(form.Name() + QStringLiteral("_Height"), OleVariant(int32_t(form.Height())));
}

// The choice of group as stored (0 or 1), else 0.
inline int LoadTwoWayChoice(TOVDataModalForm& form, TOVRadioGroup* group) {
  const int index =
      form.ReadPersistentPropertyWithDefault(group->Name() + QStringLiteral("_ItemIndex"), OleVariant(0)).ToInteger();
  return std::clamp(index, 0, 1);
}
inline void SaveTwoWayChoice(TOVDataModalForm& form, TOVRadioGroup* group) {
  form.WritePersistentProperty(group->Name() + QStringLiteral("_ItemIndex"), OleVariant(int32_t(group->ItemIndex())));
}
