// Built twice, as two modules (OV_TEST_MODULE is A or B). Each defines its own
// part class and registers it by name while loaded.

#include "tests/platform/vcl/modules/CrossModulePart.h"

#define OV_CONCAT2(a, b) a##b
#define OV_CONCAT(a, b) OV_CONCAT2(a, b)
#define OV_STRING2(a) #a
#define OV_STRING(a) OV_STRING2(a)
// The class name reaches OV_CLASS expanded.
#define OV_CLASS_EXPANDED(Name, Parent) OV_CLASS(Name, Parent)

namespace {

class OV_CONCAT(TModulePart, OV_TEST_MODULE) : public TCrossModulePart {
  OV_CLASS_EXPANDED(OV_CONCAT(TModulePart, OV_TEST_MODULE), TCrossModulePart)
 public:
  explicit OV_CONCAT(TModulePart, OV_TEST_MODULE)(TComponent* owner) : TCrossModulePart(owner) {
    SetName(QStringLiteral("CreatedIn" OV_STRING(OV_TEST_MODULE)));
  }
  QString ModuleName() const override { return QStringLiteral(OV_STRING(OV_TEST_MODULE)); }
};

using TPart = OV_CONCAT(TModulePart, OV_TEST_MODULE);

// Registered while the module is loaded.
struct TRegistration {
  TRegistration() { RegisterClass(TComponentClass::Of<TPart>()); }
  ~TRegistration() { UnRegisterClass(TComponentClass::Of<TPart>()); }
} registration;

}  // namespace

// A plain part of this module's own copy of the shared class.
extern "C" __attribute__((visibility("default"))) TComponent* OV_CONCAT(CreateSharedPart, OV_TEST_MODULE)(
    TComponent* owner) {
  return new TCrossModulePart(owner);
}
