#pragma once
// A picture filling the applet, kept as a bitmap and as a JPEG; a double
// click on the one shown shows the other.

#include "framework/OVAppletForm_FRM.h"

class TImage;

// The module's resource names of the two pictures.
inline const QString Pelno4BitmapName = QStringLiteral("COVBMP_DEMO_PELNO4");
inline const QString Pelno4JpegName = QStringLiteral("COVBMP_DEMO_PELNO4.jpg");

class TOVPelno4Form : public TOVAppletForm {
  OV_CLASS(TOVPelno4Form, TOVAppletForm)
 public:
  explicit TOVPelno4Form(const TOVContainedFormArgs& args);

  void ImageDblClick();

  TImage* Image1;  // the bitmap
  TImage* Image2;  // the JPEG

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
