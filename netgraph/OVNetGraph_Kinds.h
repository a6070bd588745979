#pragma once
// What the element kinds share (not part of the library's interface).

#include "platform/vcl/Canvas.h"

class TForm;
class TWinControl;

// Black 6 x 6 squares centred on the corners of rect.
void PaintCornerMarks(TCanvas& canvas, const TRect& rect);
// Writes a node's caption at (x, y) in fontColor on captionColor (or on
// nothing when transparent) and puts the canvas's colours and brush back.
void WriteCaption(TCanvas& canvas, int x, int y, const QString& caption, TColor fontColor, TColor captionColor,
                  bool transparent);
// Puts a feature's editor into parent at (0, 0) at parent's size, without a
// border, and shows it.
void EmbedFeatureEditor(TForm& form, TWinControl* parent);
