/*
 * Both forms get their content from one template, whose constructor fills the given form base with
 * a list box holding one item per line.
 */
#pragma once
// The forms the document shots show: an applet and a tool, each a few lines.

#include <QtCore/QStringList>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVCommonToolForm_FRM.h"
#include "platform/vcl/ListCtrls.h"

template <class Base>
class TShotListForm : public Base {
 public:
  TShotListForm(const TOVContainedFormArgs& args, const QStringList& lines) : Base(args) {
    auto* list = new TListBox(this, this);
    list->SetAlign(alClient);
    for (const QString& line : lines) list->Items().Add(line);
  }
};

class TShotApplet : public TShotListForm<TOVAppletForm> {
  // Names the framework form as parent, since the template between them has no OV_CLASS of its
  // own.
  OV_CLASS(TShotApplet, TOVAppletForm)
 public:
  using TShotListForm::TShotListForm;
};

class TShotTool : public TShotListForm<TOVCommonToolForm> {
  OV_CLASS(TShotTool, TOVCommonToolForm)
 public:
  using TShotListForm::TShotListForm;
};

namespace {
// Registered during static initialisation, before main creates a form; the callback is empty
// because the constructor builds the content.
const TFormResourceRegistration shotAppletResource(TShotApplet::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration shotToolResource(TShotTool::StaticClass(), [](TComponent&) {});
}  // namespace
