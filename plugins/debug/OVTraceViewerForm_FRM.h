#pragma once
// The Trace Viewer: every line the trace service broadcasts while it is open,
// kept in the order received and shown as a tree in which a method's lines
// hang under its entry line, filtered by kind. The selected line is shown in
// full beside the tree; the shown lines can be saved as an HTML file.

#include <cstdint>
#include <vector>

#include "framework/OVAppletForm_FRM.h"

class QIODevice;
class TOVCustomTreeView;
class TOVTreeNode;
class TRichEdit;
class TRzSplitter;
class TSaveDialog;

// Kinds of trace line; a line of another trace type gets a kind outside them.
enum TOVTraceKind : int { tkFatal = 0, tkError, tkWarning, tkInfo, tkEnterExit, tkCount };

struct TOVTraceLine {
  QString Text;
  int Kind = 0;
  int Step = 0;  // +1 enters a method, -1 leaves it, 0 otherwise
};

// The stored lines, the filter set and the tree cursor, apart from the form.
class TOVTraceLog {
 public:
  // A trace broadcast's [time, type, step, text] as a line.
  static TOVTraceLine ParseBroadcast(const OleVariant& params);
  // At most 250 characters, else the first 250 and " ...".
  static QString DisplayText(const QString& text);

  std::vector<TOVTraceLine> Lines;

  bool Shown(int kind) const { return kind >= 0 && kind < tkCount && (m_filter & (1u << kind)); }
  void SetShown(int kind, bool shown);
  void ResetCursor() {
    m_current = nullptr;
    m_entered = false;
  }
  // Adds the stored line at index to the tree when its kind is shown.
  void AddToTree(TOVCustomTreeView& tree, int index);
  // Clears the tree and adds every stored line, inside one update bracket.
  void FillTree(TOVCustomTreeView& tree);
  // The shown lines as an HTML page; raises EInOutError when writing fails.
  void WriteHtml(QIODevice& file, const QString& title, const QString& dateTime) const;

 private:
  uint32_t m_filter = 0;
  TOVTreeNode* m_current = nullptr;
  bool m_entered = false;
};

class TOVTraceViewerForm : public TOVAppletForm {
  Q_OBJECT
  OV_CLASS(TOVTraceViewerForm, TOVAppletForm)
 public:
  explicit TOVTraceViewerForm(const TOVContainedFormArgs& args);

  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& params) override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void UserPreferencesChange() override;
  void AfterFormIsVisible() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void TraceMessagesChange();
  void SaveAs();

  TRzSplitter* TraceSplitter;
  TOVCustomTreeView* TraceMessages;
  TRichEdit* TraceDetailRichEdit;
  TCustomImageList* TraceKindImages;
  TSaveDialog* SaveDialog;
  TOVTraceLog Trace;
  int32_t ClearButton = 0;
  int32_t FilterButtons[tkCount] = {};
  int32_t SaveAsButton = 0;

 protected:
  void AfterConstruction() override;
  void SaveClassContext() override;
  void LoadClassContext() override;

 private:
  void RebuildTree();
  void ConnectTraceChannel(bool connecting);
  int m_leftIndent = 0;
};
