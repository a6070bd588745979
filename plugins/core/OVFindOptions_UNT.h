#pragma once
// The options object a page edits: the first form, from the page up through
// its containers, whose controller answers I; nil when a step of the climb
// fails.

#include "framework/OVContainerForm_FRM.h"

template <class I>
ComPtr<I> FindEnclosingOptions(TOVContainerForm& page) {
  ComPtr<IUnknown> at = page.FormControler()->GetUnknown();
  while (at) {
    if (ComPtr<I> found = QueryTo<I>(at.get())) return found;
    ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(at.get());
    ComPtr<IOVContainerForm> container;
    if (!contained || contained->Get_ContainerForm(container) < 0 || !container) break;
    at = IdentityOf(container.get());
  }
  return {};
}
