#pragma once
// A scroll box that shows the user-defined fields of the current record of a
// data source: a caption and a data-aware edit per field, one under the
// other, in the table's order. The controls are made again each time the
// dataset opens and whenever a layout value or the font changes; closing the
// dataset only unbinds the edits.

#include <memory>

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Containers.h"

class TOVUDFPanel;

// The panel's link to its data source.
class OVOSORVANE20_EXPORT TOVUDFPanelDataLink : public TDataLink {
  OV_CLASS(TOVUDFPanelDataLink, TDataLink)
 public:
  explicit TOVUDFPanelDataLink(TOVUDFPanel& panel) : m_panel(panel) {}
  // The table's user-defined fields; 0 when the dataset is no table or missing.
  int GetFieldCount() const;
  // The dataset's field named by the index-th user-defined field.
  TField* GetField(int index) const;

 protected:
  void ActiveChanged() override;

 private:
  TOVTable* Table() const;
  TOVUDFPanel& m_panel;
};

class OVOSORVANE20_EXPORT TOVUDFPanel : public TScrollBox {
  OV_CLASS(TOVUDFPanel, TScrollBox)
 public:
  explicit TOVUDFPanel(TComponent* owner, QWidget* parent = nullptr);
  ~TOVUDFPanel() override;

  TDataSource* DataSource() const { return m_dataLink->DataSource(); }
  void SetDataSource(TDataSource* source);
  int DBEditWidth() const { return m_dbEditWidth; }
  void SetDBEditWidth(int width) { SetLayoutValue(m_dbEditWidth, width); }
  int TopMargin() const { return m_topMargin; }
  void SetTopMargin(int margin) { SetLayoutValue(m_topMargin, margin); }
  int LeftMargin() const { return m_leftMargin; }
  void SetLeftMargin(int margin) { SetLayoutValue(m_leftMargin, margin); }
  // Below each edit.
  int GapBetweenUDFs() const { return m_gapBetweenUDFs; }
  void SetGapBetweenUDFs(int gap) { SetLayoutValue(m_gapBetweenUDFs, gap); }
  // Between a caption and its edit.
  int GapUnderLabel() const { return m_gapUnderLabel; }
  void SetGapUnderLabel(int gap) { SetLayoutValue(m_gapUnderLabel, gap); }

  // Open: the controls are made anew; closed: the edits show nothing.
  void ActiveChanged();
  void CreateControls();
  void ResetControls() { CreateControls(); }
  // Frees every child control, the last first.
  void ClearControls();
  // Unbinds every data-aware edit.
  void DisableControls();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetLayoutValue(int& value, int newValue);

  std::unique_ptr<TOVUDFPanelDataLink> m_dataLink;
  int m_dbEditWidth = 150;
  int m_topMargin = 4;
  int m_leftMargin = 4;
  int m_gapBetweenUDFs = 4;
  int m_gapUnderLabel = 2;
};
