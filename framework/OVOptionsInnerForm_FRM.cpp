/*
 * Carries an options page from creation to saving. Construction loads the page with dirty marking
 * held off, later changes are reported to the container, and the inner object lets that container
 * measure and save the page through IOVOptionsInnerForm. The Loading flag is what separates values
 * being filled in from real edits.
 */
#include "framework/OVOptionsInnerForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "framework/OVStandardBroadcastChannels_UNT.h"

namespace {

const TFormResourceRegistration optionsInnerFormResource(TOVOptionsInnerForm::StaticClass(),
                                                         [](TComponent& instance) {
                                                           static_cast<TOVOptionsInnerForm&>(instance).resize(299, 212);
                                                         });

}  // namespace

void ControlsAreaOf(TWinControl& form, int32_t& width, int32_t& height) {
  width = 0;
  height = 0;
  for (QWidget* child : form.Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Visibility is not tested, so hidden controls count too. A control at x 10 with width 200
    // gives a width of at least 210: the left margin is included, a right one is not.
    if (!dynamic_cast<TControl*>(child)) continue;
    width = std::max(width, int32_t(child->x() + child->width()));
    height = std::max(height, int32_t(child->y() + child->height()));
  }
}

TOVOptionsInnerForm::TOVOptionsInnerForm(const TOVContainedFormArgs& args) : TOVCompoundForm(args) {
  FormType = FormTypeInnerPage;
}

void TOVOptionsInnerForm::AfterConstruction() {
  TOVCompoundForm::AfterConstruction();
  {
    Loading = true;
    // Resets Loading on every way out of the block, an exception included; while it is true,
    // SetDirty drops every change.
    auto loaded = qScopeGuard([this] { Loading = false; });
    LoadClassContext();
  }
  if (GetAccessRight() == AccessRightReadOnly) SetControlsAsReadOnly();
  NoSaveQuestion = true;
}

void TOVOptionsInnerForm::CreateInnerObjects() { new TOVOptionsInnerFormInnerObject(FormControler()); }

void TOVOptionsInnerForm::SetDirty(bool value) {
  if (Loading) return;
  TOVCompoundForm::SetDirty(value);
  // Only becoming dirty is reported; clearing the flag sends nothing to the container.
  if (!value) return;
  OleVariant none;
  NotifyContainer(COVOptionsSetDirtyCode, none);
}

HRESULT TOVOptionsInnerFormInnerObject::GetControlsArea(int32_t& width, int32_t& height) {
  width = height = 0;
  return Guard([&](TOVContainedForm*) {
    if (TOVOptionsInnerForm* page = Page()) page->GetControlsArea(width, height);
  });
}

HRESULT TOVOptionsInnerFormInnerObject::SaveOptions(bool& value) {
  value = false;
  return Guard([&](TOVContainedForm*) {
    TOVOptionsInnerForm* page = Page();
    if (!page) return;
    // The exception ends here instead of reaching Guard, so to the caller a page that throws looks
    // like one that refused.
    try {
      value = page->SaveOptions();
    } catch (...) {
      value = false;
    }
  });
}

HRESULT TOVOptionsInnerFormInnerObject::GetMinSize(int32_t& width, int32_t& height) {
  width = height = 0;
  return Guard([&](TOVContainedForm*) {
    if (TOVOptionsInnerForm* page = Page()) page->GetMinSize(width, height);
  });
}
