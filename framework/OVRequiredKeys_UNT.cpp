// Required keys of detail applet classes.
//
// - Detail applet classes declare required keys with the class operation `RequiredKeys(TOVRequiredKeysList&)` of
//   `TOVMasterDetailAppletForm`; a `TOVContainedFormClass` made by `Of<T>` carries it when `T` has one.

#include "framework/OVRequiredKeys_UNT.h"

TOVRequiredKeysList::TOVRequiredKeysList(IOVBrowserForm* browserForm) : m_browserForm(browserForm) {}

// Appends even when the last image is still empty, so two calls in a row leave an image without
// keys that Count includes.
void TOVRequiredKeysList::StartNewImage() { m_images.push_back(std::make_unique<TOVRequiredImageInfos>()); }

// Makes the first image on demand. Add, StartNewImage, Add therefore gives two images with one key
// each, and a StartNewImage before the first Add does not change that.
TOVRequiredImageInfos& TOVRequiredKeysList::LastImage() {
  if (m_images.empty()) StartNewImage();
  return *m_images.back();
}

void TOVRequiredKeysList::Add(const QString& key, int32_t count) { LastImage().Keys.push_back({key, count}); }

void TOVRequiredKeysList::AddEx(const OleVariant& objectClass, const QString& classIndexName, int32_t caption,
                                int32_t position, bool drillIntoByDefault, bool alwaysDrillInto) {
  // Caption 0 is stored as Null and 12 as the integer 12, so a reader can tell no caption from a
  // message id.
  InternalAddEx(objectClass, classIndexName, caption == 0 ? OleVariant::Null() : OleVariant(caption), position,
                drillIntoByDefault, alwaysDrillInto);
}

void TOVRequiredKeysList::AddEx(const OleVariant& objectClass, const QString& classIndexName, const QString& caption,
                                int32_t position, bool drillIntoByDefault, bool alwaysDrillInto) {
  InternalAddEx(objectClass, classIndexName, caption.isEmpty() ? OleVariant::Null() : OleVariant(caption), position,
                drillIntoByDefault, alwaysDrillInto);
}

void TOVRequiredKeysList::InternalAddEx(const OleVariant& objectClass, const QString& classIndexName,
                                        const OleVariant& caption, int32_t position, bool drillIntoByDefault,
                                        bool alwaysDrillInto) {
  // Replaces the caption and context of the last image but leaves its keys, so the call may come
  // before or after that image's Add calls; a second call overwrites the first.
  TOVRequiredImageInfos& image = LastImage();
  image.Caption = caption;
  // Without a browser no class name can be looked up, so the value itself must convert to an
  // integer id.
  image.ClassType = m_browserForm ? m_browserForm->GetClassID(objectClass) : objectClass.ToInteger();
  image.ClassIndexName = classIndexName;
  image.Position = position;
  image.DrillIntoByDefault = drillIntoByDefault;
  image.AlwaysDrillInto = alwaysDrillInto;
}

bool TOVRequiredKeysList::GetKeyInfos(int image, int key, QString& keyName, int32_t& count) const {
  // The image index is tested before Image(image) is read, because at() throws beyond the list.
  // With two images, image 2 already stops at the second test. On false the outputs keep the
  // caller's values.
  if (image < 0 || image >= Count() || key < 0 || key >= int(Image(image).Keys.size())) return false;
  keyName = Image(image).Keys[size_t(key)].Key;
  count = Image(image).Keys[size_t(key)].Count;
  return true;
}

bool TOVRequiredKeysList::GetImageInfos(int image, OleVariant& caption, int32_t& classType, QString& classIndexName,
                                        int32_t& position, bool& drillIntoByDefault, bool& alwaysDrillInto) const {
  if (image < 0 || image >= Count()) return false;
  const TOVRequiredImageInfos& infos = Image(image);
  caption = infos.Caption;
  classType = infos.ClassType;
  classIndexName = infos.ClassIndexName;
  position = infos.Position;
  drillIntoByDefault = infos.DrillIntoByDefault;
  alwaysDrillInto = infos.AlwaysDrillInto;
  return true;
}
