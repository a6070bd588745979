#pragma once
// What a detail applet class needs from a master: alternatives (images),
// each a list of context keys with the number of values each must have
// (0: one or more), and the caption and drill-down context of the
// navigation it offers.

#include <memory>
#include <vector>

#include "framework/OVFramework_TLB.h"
#include "ovframework20_export.h"

struct TOVRequiredKeyInfos {
  QString Key;
  int32_t Count = 0;
};

struct TOVRequiredImageInfos {
  std::vector<TOVRequiredKeyInfos> Keys;
  OleVariant Caption = OleVariant::Null();  // a message id, a text, or Null for the verb's invoke name
  int32_t ClassType = 0;
  QString ClassIndexName;
  int32_t Position = 5;
  bool DrillIntoByDefault = false;
  bool AlwaysDrillInto = false;
};

// One entry of a master's navigation menu, from a row of the navigation service.
struct TOVDetailNavigationInfos {
  QString VerbGUID;
  QString Caption;
  QString Hint;
  int32_t ClassType = 0;
  QString ClassIndexName;
  int32_t Position = 0;
  bool DrillIntoByDefault = false;
  bool AlwaysDrillInto = false;
  bool Enabled = false;      // every required key has a non-null first value
  bool InKeyFilter = false;  // every required key is in the caller's filter (or the verb is preferred)
  int32_t KeyCount = 0;
  bool InMRU = false;      // placed by the recently-used list
  bool Preferred = false;  // placed by the caller's preferred verbs
};

class OVFRAMEWORK20_EXPORT TOVRequiredKeysList {
 public:
  // The browser turns classes into class ids.
  explicit TOVRequiredKeysList(IOVBrowserForm* browserForm);

  void StartNewImage();
  // To the last image; the first key starts the first image.
  void Add(const QString& key, int32_t count);
  // The caption (0 or an empty text: none) and context of the last image;
  // a class is a class id or an object-server class name.
  void AddEx(const OleVariant& objectClass, const QString& classIndexName, int32_t caption, int32_t position,
             bool drillIntoByDefault, bool alwaysDrillInto);
  void AddEx(const OleVariant& objectClass, const QString& classIndexName, const QString& caption, int32_t position,
             bool drillIntoByDefault, bool alwaysDrillInto);

  // False when image or key is beyond the lists.
  bool GetKeyInfos(int image, int key, QString& keyName, int32_t& count) const;
  bool GetImageInfos(int image, OleVariant& caption, int32_t& classType, QString& classIndexName, int32_t& position,
                     bool& drillIntoByDefault, bool& alwaysDrillInto) const;

  int Count() const { return int(m_images.size()); }
  const TOVRequiredImageInfos& Image(int index) const { return *m_images.at(size_t(index)); }

 private:
  TOVRequiredImageInfos& LastImage();
  void InternalAddEx(const OleVariant& objectClass, const QString& classIndexName, const OleVariant& caption,
                     int32_t position, bool drillIntoByDefault, bool alwaysDrillInto);

  ComPtr<IOVBrowserForm> m_browserForm;
  std::vector<std::unique_ptr<TOVRequiredImageInfos>> m_images;
};
