#include "plugins/debug/OVContextViewerForm_FRM.h"

#include "framework/OVContextInfo_O.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Menus.h"

namespace {

const TFormResourceRegistration contextViewerResource(TOVContextViewerForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(400, 220);
});

constexpr int KeyColumn = 0, OperatorColumn = 1, ValueColumn = 2;

QString OperatorSign(int32_t op) {
  static const char* const signs[] = {"=", ">", "<", ">=", "<="};
  return op >= 0 && op <= 4 ? QString::fromLatin1(signs[op]) : QString();
}

QString ValueText(const OleVariant& value) {
  if (value.IsNull()) return QStringLiteral("Null");
  if (VarIsClear(value)) return QStringLiteral("Empty");
  try {
    return value.ToString();
  } catch (const std::exception&) {
    return QStringLiteral("Error converting value");
  }
}

}  // namespace

void TOVContextGrid::SetEditText(int col, int row, const QString& text) {
  TStringGrid::SetEditText(col, row, text);
  if (OnSetEditText) OnSetEditText(col, row, text);
}

TOVContextViewerForm::TOVContextViewerForm(const TOVContainedFormArgs& args) : TOVMasterDetailAppletForm(args) {
  ContextStringGrid = new TOVContextGrid(this, this);
  ContextStringGrid->SetName(QStringLiteral("ContextStringGrid"));
  ContextStringGrid->SetAlign(alClient);
  ContextStringGrid->SetColCount(3);
  ContextStringGrid->SetRowCount(2);
  ContextStringGrid->SetFixedRows(1);
  ContextStringGrid->SetFixedCols(0);
  ContextStringGrid->SetDefaultRowHeight(16);
  ContextStringGrid->SetColWidths(KeyColumn, 164);
  ContextStringGrid->SetColWidths(OperatorColumn, 60);
  ContextStringGrid->SetColWidths(ValueColumn, 163);
  ContextStringGrid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goRowMoving,
                                 goEditing, goTabs, goAlwaysShowEditor, goThumbTracking});
  ContextStringGrid->OnSelectCell = [this](TObject*, int col, int row, bool& canSelect) {
    ContextStringGridSelectCell(col, row, canSelect);
  };
  ContextStringGrid->OnSetEditText = [this](int col, int row, const QString& text) {
    ContextStringGridSetEditText(col, row, text);
  };
  NavigationPopupMenu = new TPopupMenu(this);
  NavigationPopupMenu->SetName(QStringLiteral("NavigationPopupMenu"));
  NavigationPopupMenu->OnPopup = [this](TObject*) { NavigationPopupMenuPopup(); };
  ContextStringGrid->SetPopupMenu(NavigationPopupMenu);
}

void TOVContextViewerForm::RequiredKeys(TOVRequiredKeysList& list) { list.Add(QString(), 0); }

void TOVContextViewerForm::BeforeFormIsVisible() {
  TOVMasterDetailAppletForm::BeforeFormIsVisible();
  ContextStringGrid->SetCells(KeyColumn, 0, QStringLiteral("Key"));
  ContextStringGrid->SetCells(OperatorColumn, 0, QStringLiteral("Operator"));
  ContextStringGrid->SetCells(ValueColumn, 0, QStringLiteral("Value"));
}

void TOVContextViewerForm::Notified(IOVMasterData* master, bool stability) {
  TOVMasterDetailAppletForm::Notified(master, stability);
  if (!stability) return;
  StartBusy();
  struct TEndBusy {
    TOVContextViewerForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  ComPtr<IOVMasterData> own = GetMasterInterface();
  OleCheck(own->Clear());
  int32_t count = 0;
  OleCheck(master->Get_Count(count));
  if (count <= 0) {
    ContextStringGrid->SetRowCount(2);
    for (int col = 0; col < 3; ++col) ContextStringGrid->SetCells(col, 1, QString());
    ContextStringGrid->setEnabled(false);
  } else {
    ContextStringGrid->SetRowCount(count + 1);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      int32_t op = 0;
      OleVariant value;
      OleCheck(master->Get_Key(i, key));
      OleCheck(master->Get_Operator(i, op));
      OleCheck(master->Get_Value(i, value));
      OleCheck(own->Add(key, op, value));
      ContextStringGrid->SetCells(KeyColumn, i + 1, key);
      if (const QString sign = OperatorSign(op); !sign.isEmpty()) ContextStringGrid->SetCells(OperatorColumn, i + 1, sign);
      ContextStringGrid->SetCells(ValueColumn, i + 1, ValueText(value));
    }
    ContextStringGrid->setEnabled(true);
  }
  NotifyAllDetails();
}

void TOVContextViewerForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVMasterDetailAppletForm::MasterConnectionClosing(master);
  if (!GetIsClosing()) AutoClose();
}

void TOVContextViewerForm::ContextStringGridSelectCell(int col, int, bool& canSelect) {
  if (col == KeyColumn || col == OperatorColumn) canSelect = false;
}

void TOVContextViewerForm::ContextStringGridSetEditText(int col, int row, const QString& text) {
  if (col != ValueColumn || row < 1) return;
  ComPtr<IOVMasterData> own = GetMasterInterface();
  TOVContextInfo copy;
  int32_t count = 0;
  OleCheck(own->Get_Count(count));
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    int32_t op = 0;
    OleVariant value;
    OleCheck(own->Get_Key(i, key));
    OleCheck(own->Get_Operator(i, op));
    OleCheck(own->Get_Value(i, value));
    copy.Add(key, op, value);
  }
  OleCheck(own->Clear());
  for (int32_t i = 0; i < count; ++i) {
    const OleVariant old = copy.Get_Value(i);
    const OleVariant value = i == row - 1 ? VarAsType(OleVariant(text), old.VarType()) : old;
    OleCheck(own->Add(copy.Get_Key(i), copy.Get_Operator(i), value));
  }
  NotifyAllDetails();
}

void TOVContextViewerForm::NavigationPopupMenuPopup() {
  FillAutoNavPopupMenu(NavigationPopupMenu, nullptr, true, nullptr, nullptr);
  FillMasterDetailPopupMenu(NavigationPopupMenu, nullptr);
}
