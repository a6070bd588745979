/*
 * Builds a stack of label and edit pairs when a dataset opens and unbinds the edits when it
 * closes. The link reports each change of activity to the panel, which answers with CreateControls
 * or DisableControls. The panel keeps no list of these controls: clearing and unbinding find them
 * among the children of the client widget.
 */
#include "pickers/OVUDFPanel_CMP.h"

#include <QtCore/QEvent>
#include <vector>

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLabel_CMP.h"

// ---- TOVUDFPanelDataLink

TOVTable* TOVUDFPanelDataLink::Table() const { return dynamic_cast<TOVTable*>(DataSet()); }

// An Exception raised while the names are read also counts as no fields, so CreateControls then
// leaves the panel empty.
int TOVUDFPanelDataLink::GetFieldCount() const {
  try {
    const TOVTable* table = Table();
    return table ? table->GetUserDefinedFieldNameCount() : 0;
  } catch (const Exception&) {
    return 0;
  }
}

// Needs a TOVTable behind the link; CreateControls ensures it by staying below GetFieldCount.
TField* TOVUDFPanelDataLink::GetField(int index) const {
  return Table()->FieldByName(Table()->GetUserDefinedFieldName(index));
}

void TOVUDFPanelDataLink::ActiveChanged() { m_panel.ActiveChanged(); }

// ---- TOVUDFPanel

TOVUDFPanel::TOVUDFPanel(TComponent* owner, QWidget* parent)
    : TScrollBox(owner, parent), m_dataLink(std::make_unique<TOVUDFPanelDataLink>(*this)) {}

TOVUDFPanel::~TOVUDFPanel() {
  // The edits go first, so that no control of the panel hears of the link's end.
  ClearControls();
  m_dataLink.reset();
}

// The free notification moves along with the source, so that Notification can drop a source
// destroyed before the panel.
void TOVUDFPanel::SetDataSource(TDataSource* source) {
  if (DataSource()) DataSource()->RemoveFreeNotification(this);
  m_dataLink->SetDataSource(source);
  if (source) source->FreeNotification(this);
}

void TOVUDFPanel::Notification(TComponent* component, TOperation operation) {
  TScrollBox::Notification(component, operation);
  // The link is tested first because DataSource() reads through it.
  if (operation == opRemove && m_dataLink && component == DataSource()) SetDataSource(nullptr);
}

// value refers to a layout member, so it must be stored before the rebuild reads it.
void TOVUDFPanel::SetLayoutValue(int& value, int newValue) {
  if (value == newValue) return;
  value = newValue;
  ResetControls();
}

void TOVUDFPanel::ActiveChanged() {
  if (m_dataLink->Active())
    CreateControls();
  else
    DisableControls();
}

void TOVUDFPanel::changeEvent(QEvent* event) {
  TScrollBox::changeEvent(event);
  if (event->type() == QEvent::FontChange && !Client()->Widget()->children().isEmpty()) ResetControls();
}

void TOVUDFPanel::CreateControls() {
  ClearControls();
  // With the default margins, a label 13 high and an edit 21 high, the first label is at 4, its
  // edit at 19 and the next label at 44.
  int top = m_topMargin;
  const int count = m_dataLink->GetFieldCount();
  for (int i = 0; i < count; ++i) {
    TField* field = m_dataLink->GetField(i);
    auto* label = new TOVLabel(this, Client()->Widget());
    label->SetCaption(field->DisplayLabel() + QStringLiteral(":"));
    label->SetBounds(m_leftMargin, top, label->Width(), label->Height());
    label->SetVisible(true);
    top += label->Height();
    label->SetGap(m_gapUnderLabel);
    top += m_gapUnderLabel;
    auto* edit = new TOVDBEdit(this, Client()->Widget());
    edit->SetBounds(m_leftMargin, top, m_dbEditWidth, edit->Height());
    edit->SetVisible(true);
    top += edit->Height();
    edit->SetDataSource(DataSource());
    edit->SetDataField(field->FieldName());
    label->SetFocusControl(edit);
    top += m_gapBetweenUDFs;
  }
}

void TOVUDFPanel::ClearControls() {
  // Collected first, since freeing a control changes the children list being walked.
  std::vector<TControl*> controls;
  for (QObject* child : Client()->Widget()->children())
    if (child->isWidgetType())
      if (TControl* control = FromWidget(static_cast<QWidget*>(child))) controls.push_back(control);
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) (*it)->Free();
}

void TOVUDFPanel::DisableControls() {
  for (QObject* child : Client()->Widget()->children())
    if (auto* edit = dynamic_cast<TOVDBEdit*>(child)) edit->SetDataField(QString());
}
