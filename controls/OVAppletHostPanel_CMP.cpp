/*
 * Sets alignment and outer border once, while the panel is constructed.
 */
#include "controls/OVAppletHostPanel_CMP.h"

TOVAppletHostPanel::TOVAppletHostPanel(TComponent* owner, QWidget* parent) : TRzPanel(owner, parent) {
  SetAlign(alClient);
  SetBorderOuter(fsNone);
}
