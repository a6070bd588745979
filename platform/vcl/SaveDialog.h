#pragma once
// The file-save dialog on QFileDialog, shown through RunModalDialog: a hook
// gets the QFileDialog as window and answers it after choosing a file
// (selectFile). Execute starts in FileName and, when the user confirms,
// FileName becomes the chosen file, with DefaultExt added when it has no
// extension.

#include "platform/vcl/Classes.h"

class OVORVANE20_EXPORT TSaveDialog : public TComponent {
  OV_CLASS(TSaveDialog, TComponent)
 public:
  explicit TSaveDialog(TComponent* owner) : TComponent(owner) {}

  QString FileName;
  // Without the dot.
  QString DefaultExt;
  // Pairs of a description and its patterns, all separated by "|"; the
  // patterns of one pair by ";": "Text files (*.txt)|*.txt;*.log".
  QString Filter;
  // The window's caption; empty: the platform's.
  QString Title;

  // True when the user confirmed a file name.
  bool Execute();
};

// Filter as Qt's name filters: "Text files (*.txt) (*.txt *.log)".
OVORVANE20_EXPORT QStringList QtNameFilters(const QString& filter);
