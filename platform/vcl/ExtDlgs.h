#pragma once
// The open-picture dialog on QFileDialog, shown through RunModalDialog: a
// hook gets the QFileDialog as window and answers it after choosing a file
// (selectFile). Only existing files can be chosen; Execute starts in
// FileName (or InitialDir) and, when the user confirms, FileName becomes the chosen file.

#include "platform/vcl/Classes.h"

class OVORVANE20_EXPORT TOpenPictureDialog : public TComponent {
  OV_CLASS(TOpenPictureDialog, TComponent)
 public:
  explicit TOpenPictureDialog(TComponent* owner) : TComponent(owner) {}

  QString FileName;
  // Pairs of a description and its patterns, all separated by "|" (as
  // TSaveDialog's); empty: the pictures Qt reads.
  QString Filter;
  // The window's caption; empty: the platform's.
  QString Title;
  // The folder the dialog opens in when FileName names no file; empty: the platform's.
  QString InitialDir;

  // True when the user confirmed a file.
  bool Execute();
};
