#pragma once
// One string of a module's version information, read by path: the running
// program's own file unless Path names another. The value is read again
// whenever InfoType or Path changes.

#include "platform/vcl/Classes.h"

enum TInfoType {
  itCompanyName,
  itFileDescription,
  itFileVersion,
  itInternalName,
  itLegalCopyright,
  itOriginalFilename,
  itProductName,
  itProductVersion,
  itComments,
  itBuildHostName,
  itBuildNumber,
  itBuildUserName,
};

class OVORVANE20_EXPORT TQVersionInfo : public TComponent {
  OV_CLASS(TQVersionInfo, TComponent)
 public:
  // Reads the file version at once.
  explicit TQVersionInfo(TComponent* owner);
  ~TQVersionInfo() override;

  TInfoType InfoType() const { return m_infoType; }
  void SetInfoType(TInfoType infoType);
  // The value last read, or the text that says why there is none.
  const QString& InfoValue() const { return m_infoValue; }
  // Empty: the running program's file.
  const QString& Path() const { return m_path; }
  void SetPath(const QString& path);

  // The key of the version information each type reads ("FileVersion" ...).
  static QString InfoKey(TInfoType infoType);

 protected:
  void GetInfo();

 private:
  TInfoType m_infoType = itFileVersion;
  QString m_infoValue;
  QString m_path;
};
