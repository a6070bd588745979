#pragma once
// The client's view of the object server's security model: the five group
// types (operations, transaction kinds, users, classes, members) with their
// class names, captions and images, the mapping between group types and
// class ids, and the items the security pages fill from the domain classes.
// The captions and class ids are looked up once per process.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

struct IOVIntlService;
struct IOVSession;

constexpr int OVGroupTypeCount = 5;

// Index, class name, caption message, entry and group images of each type.
struct TOVGroupTypeInfo {
  const char* ClassName;
  int32_t CaptionID;
  const char* EntryImage;
  const char* GroupImage;
};
const TOVGroupTypeInfo& GroupTypeInfo(int index);
// The loaded caption (empty before LoadGroupTypeCaptions).
QString GroupTypeCaption(int index);
// The ten images, entry then group of each type in index order.
QStringList GroupTypeImageNames();

// Reads the five captions on the first call; later calls do nothing.
void LoadGroupTypeCaptions(IOVIntlService* intl);
bool IsDomainGroupClass(IOVSession* session, int32_t classID);
// The type whose class has this id; an exception naming the class otherwise.
int GetGroupTypeWithClassType(IOVSession* session, int32_t classID);
// The first type whose class name or caption equals name exactly.
int GetGroupTypeByName(const QString& name);
// For tests: forgets the captions and class ids.
void ResetSecurityTypeCache();

class TOVTable;
// The text a server refusal of a write on the security classes gets.
inline const QString AdministrationRefusedText =
    QStringLiteral("Only an administrator can change users, groups and access rights.");
// A post or delete of table that the server refuses for want of the right
// shows one information box, that text with the server's below, and is
// aborted: the record stays as it was being edited. Other errors go on.
void ShowAccessRefusals(TOVTable& table);

// An entry of a domain.
class TOVSysDomain {
 public:
  virtual ~TOVSysDomain() = default;
  QString Name;
  int32_t ID = -1;            // record id of the domain entry
  int32_t GroupClassID = -1;  // clsGroup of the entry
  bool IsGroup = false;
};
using TOVSysDomainList = std::vector<std::unique_ptr<TOVSysDomain>>;

// An argument of an operation: ID is the SYSOperArg's, GroupClassID its cls.
class TOVSysOperationArg : public TOVSysDomain {
 public:
  QString ClassName;  // classP.name: the class the argument ranges over
};

class TOVSysOperation : public TOVSysDomain {
 public:
  std::vector<std::unique_ptr<TOVSysOperationArg>> Args;
};
using TOVSysOperationList = std::vector<std::unique_ptr<TOVSysOperation>>;
