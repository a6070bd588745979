/*
 * Stacks two images over the whole form and shows one at a time. Each image sends its events
 * through the form's event filter, where a double click swaps the two.
 */
#include "plugins/demo/OVPelno4Form_FRM.h"

#include <QtGui/QImage>

#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"

namespace {

const TFormResourceRegistration pelno4Resource(TOVPelno4Form::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(400, 300);
});

TImage* MakeImage(TOVPelno4Form* form, const QString& name, HMODULE module, const QString& resource) {
  auto* image = MakeControl<TImage>(form, form, name);
  image->SetAlign(alClient);
  image->SetStretch(true);
  image->SetPicture(LoadBitmapResource(module, resource));
  // The mouse events go to the image, not to the form behind it, so the form has to watch them
  // here.
  image->installEventFilter(form);
  return image;
}

}  // namespace

TOVPelno4Form::TOVPelno4Form(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  SetCaption(QString());
  // The pictures are the plug-in module's resources.
  const HMODULE module = PlugIn ? HMODULE(PlugIn->Get_ResourceModule()) : 0;
  Image1 = MakeImage(this, QStringLiteral("Image1"), module, Pelno4BitmapName);
  Image2 = MakeImage(this, QStringLiteral("Image2"), module, Pelno4JpegName);
  Image2->setVisible(false);
}

void TOVPelno4Form::ImageDblClick() {
  // isVisibleTo asks about the image relative to the form, so the answer holds even while the form
  // itself is hidden.
  const bool bitmapShown = Image1->isVisibleTo(this);
  Image1->setVisible(!bitmapShown);
  Image2->setVisible(bitmapShown);
}

bool TOVPelno4Form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && (watched == Image1 || watched == Image2)) {
    ImageDblClick();
    return true;
  }
  return TOVAppletForm::eventFilter(watched, event);
}
