#include "shell/OVBookmarks_FRM.h"

#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration bookmarksResource(TOVBookmarksForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(330, 220);
});

TButton* MakeButton(TForm* form, const QString& name, const QString& caption, int top) {
  auto* button = MakeControl<TButton>(form, form, name, 245, top, 75, 25);
  button->SetCaption(caption);
  return button;
}

}  // namespace

QString JoinFavoriteFields(const QStringList& fields) {
  QStringList escaped;
  for (QString field : fields)
    escaped << field.replace(u'\\', QStringLiteral("\\\\")).replace(u';', QStringLiteral("\\;"));
  return escaped.join(u';');
}

QStringList SplitFavoriteFields(const QString& entry) {
  QStringList fields;
  QString field;
  for (qsizetype i = 0; i < entry.size(); ++i) {
    const QChar c = entry.at(i);
    if (c == u'\\' && i + 1 < entry.size() && (entry.at(i + 1) == u'\\' || entry.at(i + 1) == u';')) {
      field += entry.at(++i);
    } else if (c == u';') {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  fields << field;
  return fields;
}

TOVBookmarksForm::TOVBookmarksForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("BookmarksForm"));
  SetCaption(QStringLiteral("Organize Bookmarks"));
  ListBox = MakeControl<TListBox>(this, this, QStringLiteral("ListBox"), 8, 8, 228, 200);
  ListBox->OnClick = [this](TObject*) { UpdateButtons(); };
  DeleteButton = MakeButton(this, QStringLiteral("DeleteButton"), QStringLiteral("Delete"), 8);
  MoveUpButton = MakeButton(this, QStringLiteral("MoveUpButton"), QStringLiteral("Up"), 40);
  MoveDownButton = MakeButton(this, QStringLiteral("MoveDownButton"), QStringLiteral("Down"), 72);
  OkButton = MakeButton(this, QStringLiteral("OkButton"), QStringLiteral("OK"), 183);
  OkButton->SetDefault(true);
  DeleteButton->OnClick = [this](TObject*) { DeleteButtonClick(); };
  MoveUpButton->OnClick = [this](TObject*) { MoveButtonClick(-1); };
  MoveDownButton->OnClick = [this](TObject*) { MoveButtonClick(1); };
  OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
}

void TOVBookmarksForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  m_savedItemIndex = ReadPersistentPropertyWithDefault(QStringLiteral("ItemIndex"), 0).ToInteger();
}

void TOVBookmarksForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("ItemIndex"), m_savedItemIndex);
}

void TOVBookmarksForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  ListBox->Items().Clear();
  if (Favorites)
    for (const QString& entry : *Favorites) ListBox->Items().Add(SplitFavoriteFields(entry).first());
  ListBox->setFocus();
  if (m_savedItemIndex >= 0 && m_savedItemIndex < ListBox->Items().Count()) ListBox->SetItemIndex(m_savedItemIndex);
  UpdateButtons();
}

void TOVBookmarksForm::UpdateButtons() {
  const int index = ListBox->ItemIndex();
  DeleteButton->setEnabled(index >= 0);
  MoveUpButton->setEnabled(index > 0);
  MoveDownButton->setEnabled(index >= 0 && index < ListBox->Items().Count() - 1);
}

void TOVBookmarksForm::DeleteButtonClick() {
  const int index = ListBox->ItemIndex();
  if (index < 0 || !Favorites) return;
  Favorites->removeAt(index);
  ListBox->Items().Delete(index);
  ListBox->SetItemIndex(std::min(index, ListBox->Items().Count() - 1));
  UpdateButtons();
}

void TOVBookmarksForm::MoveButtonClick(int offset) {
  const int index = ListBox->ItemIndex();
  const int other = index + offset;
  if (index < 0 || !Favorites || other < 0 || other >= ListBox->Items().Count()) return;
  Favorites->swapItemsAt(index, other);
  const QString text = ListBox->Items().Get(index);
  ListBox->Items().Put(index, ListBox->Items().Get(other));
  ListBox->Items().Put(other, text);
  ListBox->SetItemIndex(other);
  UpdateButtons();
}

void TOVBookmarksForm::OkButtonClick() {
  m_savedItemIndex = ListBox->ItemIndex();
  SetModalResult(mrOk);
}
