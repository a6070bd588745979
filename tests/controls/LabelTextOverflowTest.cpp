/*
 * Checks two separate things about TOVLabel: that the form's overflow check reports an upright
 * label whose caption does not fit but passes over a rotated one, and that copying the published
 * properties leaves the attached control out.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "controls/OVLabel_CMP.h"
#include "framework/OVStringSizeCheckingUtils_UNT.h"
#include "framework/OVStyleForm_FRM.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class TLabelCheckForm : public TOVStyleForm {
  OV_CLASS(TLabelCheckForm, TOVStyleForm)
 public:
  using TOVStyleForm::TOVStyleForm;
};
// Gives the form class a resource made in code, which does nothing but name the form.
const TFormResourceRegistration labelCheckResource(TLabelCheckForm::StaticClass(), [](TComponent& form) {
  form.SetName(QStringLiteral("LabelCheckForm"));
});

TEST(OVLabelTextOverflow, RotatedLabelsAreSkippedAndUprightOnesChecked) {
  QTemporaryDir programDir;  // no settings beside the program: nothing is logged
  qputenv("OV_PROGRAM_DIR", programDir.path().toLocal8Bit());
  TLabelCheckForm* form = TOVForm::Create<TLabelCheckForm>(nullptr);
  auto* label = new TOVLabel(form, form);
  label->SetName(QStringLiteral("NarrowLabel"));
  label->SetCaption(QStringLiteral("A caption far too long for its label"));
  // Auto size is switched off before the bounds are set. Otherwise the label could grow to fit its
  // caption and there would be no overflow to find.
  label->SetAutoSize(false);
  label->SetBounds(8, 8, 30, 13);
  TLogDataRecord record;
  EXPECT_TRUE(form->CheckTextOverflow(label, record));
  EXPECT_EQ(record.Irregularity, ovitTextOverflow);
  EXPECT_EQ(record.ComponentName, QStringLiteral("NarrowLabel"));
  // Only the angle changes. Caption and bounds still overflow, so the false result comes from the
  // rotation.
  label->SetAngle(90);
  EXPECT_FALSE(form->CheckTextOverflow(label, record));
  form->Free();
  qunsetenv("OV_PROGRAM_DIR");
}

TEST(OVLabelTextOverflow, ACopyTakesTheLookButLinksToNothing) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form, &form);
  // Declared after the form and so destroyed before it, which takes the label off the form before
  // the form frees its remaining children.
  TOVLabel source(&form, &form);
  source.SetCaption(QStringLiteral("Name"));
  source.SetAngle(45);
  source.SetGap(7);
  source.SetAttachTo(edit);
  TOVLabel copy(nullptr);
  CopyPublishedProperties(&source, &copy);
  EXPECT_EQ(copy.Caption(), QStringLiteral("Name"));
  EXPECT_EQ(copy.Angle(), 45);
  EXPECT_EQ(copy.Gap(), 7);
  // The copy has no parent, and a link to the edit would make it follow a control it does not
  // belong to. The source keeps its own link.
  EXPECT_EQ(copy.AttachTo(), nullptr);
  EXPECT_EQ(source.AttachTo(), edit);
}

}  // namespace
