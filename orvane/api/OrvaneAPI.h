#pragma once
// The object server's client library: plain C functions over 32-bit handles.
//
// Contract:
// - A call that creates a handle answers OA_NULL_HANDLE (0) on failure; the
//   reason is read with OAGetLastConnectError or OAGetLastSessionError (per
//   thread). Status calls answer 0 on success.
// - Strings are OAString: UTF-8 text until OAUseWideStrings(1), zero-terminated
//   char16_t text after it. A null pointer is the null string.
// - Strings, lists and records that a call answers belong to the library and
//   stay valid until the next call on the same handle from the same thread.
//   The metadata answers of a session (class names, lists, field
//   descriptions, default values, value lists and their texts, messages) stay
//   valid as long as its schema, that is for the life of the process.
// - Event callbacks run on the library's own thread, never inside a call.

#include <stdint.h>

#include "orvaneapi_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t OAHandle;
typedef const void* OAString;

/* Result codes. */
enum {
  OA_OK = 0,
  OA_NOT_IMPLEMENTED = -1,
  OA_UNDEFINED = -2,
  OA_INVALID_HANDLE = -3,
  OA_OUT_OF_BOUNDS = -4,
  OA_COMMUNICATION_EXCEPTION = -5,
  OA_INVALID_CONDITION = -6,
  OA_INVALID_SERVER_VERSION = -7,
  OA_INVALID_HOST = -8,
  OA_INVALID_DB_NAME = -9,
  OA_COMMIT_ALREADY_IN_PROGRESS = -10,
  OA_INSERTED_OUT_OF_CURSOR = -11,
  OA_NO_SUCH_INDEX = 1003,
  OA_BEFORE_FIRST = 1006,
  OA_RECORD_NOT_FOUND = 1007,
  OA_AFTER_LAST = 1011,
  OA_DELETE_REFUSED = 1033,
  OA_DELETE_REFUSED_ERRORS = 1037,
  OA_COMMIT_CONFLICT = 1038,
  OA_REQUIRED_FIELD_MISSING = 1039,
  OA_ACCESS_DENIED = 1040,
  OA_VALUE_BELOW_MINIMUM = 1042,
  OA_READ_ONLY_GRANTED = 2079,
  OA_USER_NOT_FOUND = 2089,
  OA_INVALID_PASSWORD = 2090
};

/* Reserved values: "no value" of each type. */
#define OA_NULL_HANDLE 0u
#define OA_INVALID_CLASS_ID (-1)
#define OA_INVALID_RECORD_ID (-1)
#define OA_INVALID_RECORD_SEQUENCE (-1)
#define OA_INVALID_CURRENCY 0.0
#define OA_INVALID_DATE_TIME 0
#define OA_INVALID_DOUBLE 0.0
#define OA_INVALID_DURATION 2147483647
#define OA_INVALID_ENUMERATED 0
#define OA_INVALID_INTEGER 0
#define OA_INVALID_UNSIGNED_INTEGER 0u
#define OA_INVALID_UNSIGNED_LONG 0u
#define OA_INVALID_USER_DATA (-1)
#define OA_INFINITE_DURATION 1640995200

/* The data layer's name for the invalid class id. */
enum { COVAPIInvalidClassID = OA_INVALID_CLASS_ID };

/* Field type codes. 0 and 12 are not used. */
enum {
  OA_TYPE_RECORD_ID = 1,
  OA_TYPE_BOOLEAN = 2,
  OA_TYPE_INTEGER = 3,
  OA_TYPE_DURATION = 4,   /* seconds */
  OA_TYPE_DOUBLE = 5,
  OA_TYPE_DATE_TIME = 6,  /* seconds since 1970-01-01 UTC */
  OA_TYPE_UNSIGNED = 7,
  OA_TYPE_UNSIGNED_LONG = 8,
  OA_TYPE_STRING = 9,
  OA_TYPE_ENUMERATED = 10,
  OA_TYPE_REFERENCE = 11,
  OA_TYPE_NULL = 13,      /* arguments only */
  OA_TYPE_INDEX = 14,
  OA_TYPE_CURRENCY = 15,
  OA_TYPE_BINARY = 16
};

/* Class flag bits (OAGetClassFlags). */
enum { OA_CLASS_VIRTUAL = 1, OA_CLASS_COMPUTED = 2, OA_CLASS_PRIVATE = 4, OA_CLASS_TRANSIENT = 16 };

/* Root transaction flag bit: database logging is active. */
enum { OA_TRN_DATABASE_LOGGING = 0x8000 };

typedef enum { ovapiFalse = 0, ovapiTrue = 1 } TOVAPIBoolean;
typedef enum { ovapicfNormal, ovapicfWithRestart, ovapicfFirstPhase, ovapicfSecondPhase } TOVAPICommitFlags;
typedef enum { ovapicmpInvalid, ovapicmpLess, ovapicmpEqual, ovapicmpGreater } TOVAPICompare;
typedef enum { ovapicmpaValue, ovapicmpaRegularExpression, ovapicmpaField } TOVAPICompareAgainst;
typedef enum {
  ovapicoLess, ovapicoLessOrEqual, ovapicoEqual, ovapicoNotEqual, ovapicoGreaterOrEqual, ovapicoGreater
} TOVAPIConditionOperator;
typedef enum { ovapidlosUnknown, ovapidlosAdded, ovapidlosUpdated, ovapidlosDeleted } TOVAPIDeltaLObjStatus;
typedef enum {
  ovapievUnknown,
  ovapievCommunicationFailure,
  ovapievSystemException,
  ovapievServerEvent,
  ovapievQXException,
  ovapievClassNotification,
  ovapievServiceNotification
} TOVAPIEventType;
typedef enum { ovapisaExecutable, ovapisaDenied } TOVAPIServiceAccess;
typedef enum { ovapisoAscending, ovapisoDescending } TOVAPISortOrder;
typedef enum { ovapivsImport, ovapivsExport, ovapivsBoth, ovapivsNone } TOVAPIVisibility;

/* One value. Which member holds it follows the type: asInt for record ids,
   booleans, integers, durations, enumerations and references; asUnsigned for
   the unsigned types; asDouble for doubles and currency; asInt64 for dates
   (seconds, so that dates past 2038 fit); asString for strings; asBytes with
   length for binaries. */
typedef struct OAField {
  int32_t type;
  union {
    int32_t asInt;
    uint32_t asUnsigned;
    int64_t asInt64;
    double asDouble;
    OAString asString;
    const void* asBytes;
  } value;
  int32_t length; /* bytes of a binary value */
} OAField;

/* A value written or inserted, named by its field. */
typedef struct OAFieldEx {
  OAString name;
  OAField field;
} OAFieldEx;

/* An error recorded on a transaction; severity 0 is a warning. */
typedef struct OAError {
  int32_t recordId; /* the object it is about, -1 for none */
  int32_t code;
  int32_t severity;
  int32_t classId;
  int32_t fieldIndex; /* the field it is about in the class's fields, -1 for none */
} OAError;

/* Access values: 0 read only, 1 and 2 allow changes, 3 denied. */
typedef struct OAFieldDescription {
  OAString name;
  int32_t type;
  int32_t required;      /* TOVAPIBoolean */
  int32_t accessRoot;    /* in the actual plan */
  int32_t accessVersion; /* in a scenario */
  OAString relatedClass; /* types 11 and 14 */
  OAString detailField;  /* index fields: the related class's field holding the master's id */
  int32_t enumId;        /* type 10 */
  int32_t stringSize;    /* characters; 0 = memo */
} OAFieldDescription;

/* The current record of a cursor: its id, a value per field the cursor was
   made with, in that order, and the version of the object those values are
   of (0 when not known), which a write of them gives back. */
typedef struct OARecordValues {
  int32_t recordId;
  const OAField* values;
  int64_t version;
} OARecordValues;

typedef struct OAEvent {
  int32_t type;     /* TOVAPIEventType */
  int32_t code;     /* native code */
  int32_t reserved; /* 0 */
  int32_t count;
  const OAField* values;
} OAEvent;

typedef void (*OAEventCallback)(const OAEvent* event, void* userData);
/* Commit progress: percentage, text (null when none), finished (TOVAPIBoolean), the transaction. */
typedef void (*OACommitProgressCallback)(int16_t percent, OAString text, int32_t finished, OAHandle transaction);

/* Transaction start flags. Read-write is granted only with OA_TRN_READ_WRITE
   and without OA_TRN_READ_ONLY; a read-write start that the user's rights or a
   read-only parent do not allow starts read only with the error 2079. */
enum {
  OA_TRN_PERSISTENT = 0x100,
  OA_TRN_ISOLATED = 0x200,
  OA_TRN_READ_ONLY = 0x400,
  OA_TRN_READ_WRITE = 0x800,
  OA_TRN_VISIBILITY_EXPORT = 0x1000,
  OA_TRN_VISIBILITY_BOTH = 0x2000,
  OA_TRN_TWO_PHASE = 0x10000
};

/* Class trigger bits of OASubscribeToTableTriggers. */
enum { OA_TRIGGER_INSERT = 1, OA_TRIGGER_UPDATE = 2, OA_TRIGGER_DELETE = 4 };

/* Strings. */
ORVANEAPI_EXPORT void OAUseWideStrings(int32_t wide);

/* Server and schemas. */
ORVANEAPI_EXPORT OAHandle OAConnectServer(OAString host, OAString serverName);
ORVANEAPI_EXPORT int32_t OAGetLastConnectError(void);
ORVANEAPI_EXPORT int32_t OADisconnectServer(OAHandle server);
ORVANEAPI_EXPORT int32_t OAServerSetUserData(OAHandle server, void* userData);
ORVANEAPI_EXPORT const OAHandle* OAGetAvailableMetas(OAHandle server, int32_t* count);
ORVANEAPI_EXPORT OAString OAGetMetaName(OAHandle meta);
ORVANEAPI_EXPORT OAString OAGetMetaVersion(OAHandle meta);
ORVANEAPI_EXPORT OAHandle OASearchMeta(OAHandle server, OAString name, OAString version);
ORVANEAPI_EXPORT int32_t OAMetaSetUserData(OAHandle meta, void* userData);
ORVANEAPI_EXPORT int32_t OAReleaseMeta(OAHandle meta);
/* flag 0: every service; flag 1: the public ones. */
ORVANEAPI_EXPORT const OAString* OAGetAvailableServices(OAHandle server, OAHandle meta, int32_t* count,
                                                        int32_t flag);

/* Databases. */
ORVANEAPI_EXPORT const OAString* OAGetAvailableDatabases(OAHandle server, OAHandle meta, int32_t* count);
ORVANEAPI_EXPORT int32_t OACreateEmptyDB(OAHandle server, OAHandle meta, OAString name, OAString languageCode);
ORVANEAPI_EXPORT int32_t OACreateDBFromAsciiFile(OAHandle server, OAHandle meta, OAString name,
                                                 OAString fileName);
/* The root transaction names: "Root" (the actual plan) and every scenario. flag: not used. */
ORVANEAPI_EXPORT const OAString* OAGetAvailableTransactions(OAHandle server, OAString dbName, int32_t flag,
                                                            int32_t* count);

/* Sessions. */
/* rootTransactionName: empty or "Root" for the actual plan, or a scenario's
   name (2091 when there is no such scenario). */
ORVANEAPI_EXPORT OAHandle OACreateSession(OAHandle server, OAString user, OAString password, OAString dbName,
                                          OAHandle meta, OAString rootTransactionName);
ORVANEAPI_EXPORT int32_t OAGetLastSessionError(void);
/* Checks a user's password as OACreateSession does and answers its status
   (0, 2089, 2090, ...) without making a session; a session made with the
   same password while the check runs waits for it instead of checking again.
   On the embedded server meta may be OA_NULL_HANDLE: the database's own schema
   is taken, and the slow check starts before that schema is read. */
ORVANEAPI_EXPORT int32_t OACheckPassword(OAHandle server, OAString user, OAString password, OAString dbName,
                                         OAHandle meta);
/* For a program about to check a password while it starts: forks a process
   that makes the next slow check of a password on the embedded server, so that
   its memory (64 MiB) is mapped in that process rather than beside the
   program's other threads. Call it while the program has one thread. 0, or
   OA_UNDEFINED when none was made (the check then runs in the program). The
   next OACheckPassword on the embedded server ends it, whether it was used or not. */
ORVANEAPI_EXPORT int32_t OAStartPasswordCheckProcess(void);
ORVANEAPI_EXPORT int32_t OASessionSetUserData(OAHandle session, void* userData);
ORVANEAPI_EXPORT int32_t OAChangeSessionLanguage(OAHandle session, OAString languageCode);
ORVANEAPI_EXPORT int32_t OAReleaseSession(OAHandle session);
/* A null callback unregisters; the null handle stands for events not tied to a session. */
ORVANEAPI_EXPORT int32_t OARegisterEventCallback(OAHandle handle, OAEventCallback callback, void* userData);

/* Metadata; every call takes the session. */
ORVANEAPI_EXPORT int32_t OAGetClassID(OAHandle session, OAString className);
ORVANEAPI_EXPORT OAString OAGetClassName(OAHandle session, int32_t classId);
ORVANEAPI_EXPORT OAString OAGetBaseClass(OAHandle session, OAString className);
/* True when x is y or descends from it. */
ORVANEAPI_EXPORT int32_t OAIsDescendentOf(OAHandle session, OAString x, OAString y);
ORVANEAPI_EXPORT int32_t OAGetClassFlags(OAHandle session, OAString className);
ORVANEAPI_EXPORT const OAString* OAGetTableNames(OAHandle session, int32_t* count);
ORVANEAPI_EXPORT const OAString* OAGetDescendents(OAHandle session, OAString className, int32_t* count);
/* The indexes of the class and its ancestors. */
ORVANEAPI_EXPORT const OAString* OAGetGlobalIndexes(OAHandle session, OAString className, int32_t* count);
/* withInherited (TOVAPIBoolean): also look in the ancestors' indexes (OAGetIndexFields)
   or give the inherited fields too (OAGetFields); false: only the class's own. */
ORVANEAPI_EXPORT const OAString* OAGetIndexFields(OAHandle session, OAString className, OAString indexName,
                                                  int32_t withInherited, int32_t* count);
ORVANEAPI_EXPORT const OAFieldDescription* OAGetFields(OAHandle session, OAString className,
                                                       int32_t withInherited, int32_t* count);
/* The type's reserved value when the field has no default. */
ORVANEAPI_EXPORT const OAField* OAGetFieldDefaultValue(OAHandle session, OAString className, OAString fieldName);
ORVANEAPI_EXPORT OAString OAGetValueListText(OAHandle session, int32_t enumId, int32_t value);
ORVANEAPI_EXPORT const int32_t* OAGetValueList(OAHandle session, int32_t enumId, int32_t* count);
ORVANEAPI_EXPORT OAString OAFormatMessage(OAHandle session, int32_t code, int32_t reserved);
ORVANEAPI_EXPORT int32_t OAGetClassRootAccess(OAHandle session, OAString className);
ORVANEAPI_EXPORT int32_t OAGetClassVersionAccess(OAHandle session, OAString className);
ORVANEAPI_EXPORT int32_t OAGetServiceAccess(OAHandle session, OAString serviceName, int32_t* rootAccess,
                                            int32_t* versionAccess);
/* Each commit that stores a change of an object of the class or a descendant
   (insert, update: fields or N-N links, delete, as the mask bits ask) sends the
   session's callback event type 5 with the subscribed class id (an integer), the
   writing session's user name and the number of that session's commit into the
   store (an integer, 1 for its first). */
ORVANEAPI_EXPORT int32_t OASubscribeToTableTriggers(OAHandle session, OAString className, int32_t mask,
                                                    int32_t reserved);
ORVANEAPI_EXPORT int32_t OAUnsubscribeToTableTriggers(OAHandle session, OAString className);

/* Transactions. The root belongs to its session and takes no changes (2079);
   read-write transactions started under it, or under each other, keep their
   changes to themselves until their commit: into the parent, or into the
   database for a child of the root, where every changed object's stored
   version is checked first (1038 when another commit changed it: nothing is
   stored). */
ORVANEAPI_EXPORT OAHandle OAGetRootTrn(OAHandle session);
ORVANEAPI_EXPORT OAString OAGetTransactionName(OAHandle transaction);
ORVANEAPI_EXPORT int32_t OAGetFlags(OAHandle transaction);
/* A persistent start (0x100), or a two-phase one (0x10000, read-write), under
   the actual plan's root makes a scenario of that name (none when the name is
   empty, "Root" or taken): it outlives its handles and sessions, is found
   again with OAFindTransaction, keeps the visibility flags (0x1000, 0x2000)
   and is read read-write whatever 0x400 says; only OARollback ends it. */
ORVANEAPI_EXPORT OAHandle OAStartTransaction(OAHandle parent, int32_t flags, OAString name);
/* The status of the last start that answered this handle or failed under it as the parent. */
ORVANEAPI_EXPORT int32_t OAGetStartTransactionError(OAHandle transaction);
ORVANEAPI_EXPORT int32_t OATransactionSetUserData(OAHandle transaction, void* userData);
ORVANEAPI_EXPORT void* OATransactionGetUserData(OAHandle transaction);
/* mode: ovapicfNormal drops the changes when the commit fails, ovapicfWithRestart
   keeps them. ovapicfFirstPhase checks a two-phase scenario's changes against
   the database (nothing written), ovapicfSecondPhase then commits them (-2
   without a passed first phase or for another transaction). The progress callback,
   when given and withProgress is true, runs on the library's thread, finished
   last, and has run when the call returns. 0, 1038 on a conflict, 1039 when a
   required field has no value, 1042 when a number is below its field's
   minimum, -10 while the transaction commits already,
   1041 when another session's lock covers the changes. */
ORVANEAPI_EXPORT int32_t OACommit(OAHandle transaction, int32_t mode, int32_t reserved,
                                  OACommitProgressCallback progress, int32_t withProgress);
/* Drops the changes; a scenario goes with them. */
ORVANEAPI_EXPORT int32_t OARollback(OAHandle transaction);
ORVANEAPI_EXPORT int32_t OAReleaseTransaction(OAHandle transaction);
/* The errors recorded on the transaction since they were last asked for. */
ORVANEAPI_EXPORT const OAError* OAGetLastErrors(OAHandle transaction, int32_t* count);
ORVANEAPI_EXPORT OAString OAFormatError(OAHandle session, const OAError* error, int32_t reserved);

/* Objects. Writes answer 0, 2079 in a transaction that takes no changes, 1040
   when the class or field may not be changed in the session (error recorded),
   1007 for an unknown object or a reference to one, -2 for an unknown field,
   a field the server fills, a value of another type, -4 for a string longer
   than its field. Values are converted by their type: the reserved value of a
   record id, reference, duration or date, a null string and an empty binary
   store no value, and so does type 13. Required fields are checked when the
   changes reach the database (1039). */
ORVANEAPI_EXPORT OAHandle OAGetObject(OAHandle transaction, int32_t recordId);
ORVANEAPI_EXPORT OAString OAGetObjectTable(OAHandle object);
/* Names may be paths ("siteP.code", "[BOSite].code", "warehousePV.Count()", "id"); a
   null reference or an unmatched downcast on the way gives the reserved value.
   OA_UNDEFINED when a name does not resolve, 1007 when the object is gone. */
ORVANEAPI_EXPORT int32_t OAGetValues(OAHandle object, const OAString* names, int32_t count,
                                     const OAField** values);
/* A commit checks the object against the version the handle's last
   OAGetValues read (the version it has now when the handle read nothing): a
   commit conflict (1038) when another is stored by then. */
ORVANEAPI_EXPORT int32_t OASetValues(OAHandle object, const OAFieldEx* values, int32_t count);
/* A new object of a class that is not virtual: the schema's defaults and the values given. */
ORVANEAPI_EXPORT int32_t OACreateObject(OAHandle transaction, OAString className, const OAFieldEx* values,
                                        int32_t count, int32_t* recordId);
/* 1033 when other objects still refer to it (error recorded). */
ORVANEAPI_EXPORT int32_t OADestroyObject(OAHandle object);
ORVANEAPI_EXPORT int32_t OAReleaseObject(OAHandle object);
/* Every object of the class and its descendants (that the condition, when
   given, holds for), or, with 1037 and an error for each object that others
   outside those still refer to, none. -6 for a condition that does not fit
   the class. */
ORVANEAPI_EXPORT int32_t OADestroyAll(OAHandle transaction, OAString className, OAHandle condition,
                                      int32_t* count);
/* linkName: an N-N index field of master's class whose class member belongs
   to. Creating a link that exists does nothing; destroying one that does not
   exist answers 1007. */
ORVANEAPI_EXPORT int32_t OACreateNewLink(OAHandle transaction, int32_t masterId, OAString linkName,
                                         int32_t memberId);
ORVANEAPI_EXPORT int32_t OADestroyLink(OAHandle transaction, int32_t masterId, OAString linkName,
                                       int32_t memberId);

/* Conditions. They name fields by text; the names are resolved against the
   class when a cursor or destroy-all uses them (-6 when one does not fit).
   A missing value reads as its type's reserved value, so a condition on that
   value finds the records without one. against: ovapicmpaValue compares with
   the value, ovapicmpaRegularExpression matches a string field against the
   pattern in the value (found anywhere in the text, case-sensitive; only = and
   <> apply), ovapicmpaField compares with the field whose path the value's
   string gives. Paths may follow references ("siteP.code", "[BOSite].code").
   AND, OR and contains take over the conditions they are given, whose handles
   then are gone: only the top condition is released. A sub-condition of
   contains applies to the members of the index; a null one to any member. */
ORVANEAPI_EXPORT OAHandle OAMakeNewCondition(OAString fieldName, int32_t op, const OAField* value,
                                             int32_t compareAgainst);
ORVANEAPI_EXPORT OAHandle OAMakeContainsFieldAsCondition(OAString indexName, OAHandle subCondition,
                                                         int32_t doesNotContain);
ORVANEAPI_EXPORT OAHandle OAMakeANDConditions(OAHandle left, OAHandle right);
ORVANEAPI_EXPORT OAHandle OAMakeORConditions(OAHandle left, OAHandle right);
ORVANEAPI_EXPORT OAString OAGetConditionAsString(OAHandle condition);
ORVANEAPI_EXPORT int32_t OAReleaseCondition(OAHandle condition);

/* Sort specs: a filter (a copy of the condition: the caller still
   releases its handle; 0 removes it), sort fields in order and distinct fields
   (one record per combination of their values, the first in the order). */
ORVANEAPI_EXPORT OAHandle OAGetNewSortHandle(void);
ORVANEAPI_EXPORT int32_t OASetFilterCondition(OAHandle sort, OAHandle condition);
ORVANEAPI_EXPORT int32_t OAAddSortField(OAHandle sort, OAString fieldName, int32_t order);
ORVANEAPI_EXPORT int32_t OAAddDistinctField(OAHandle sort, OAString fieldName);
ORVANEAPI_EXPORT int32_t OAReleaseSortHandle(OAHandle sort);

/* Cursors over a class and its descendants through a transaction, seeing its
   uncommitted changes; ordered by the sort fields, then by the fields of the
   index when one is named (indexName: a global index of the class or empty),
   then by id. A child cursor holds the members of an index field of the
   parent record, or those a chain of index fields leads to ("aPV.bPV", a
   downcast "[Class]" between them if need be, a reference after the last
   index for the objects its members refer to: "aPV.bP"), each once (className: a
   class below the chain's, or empty). Both answer
   0 on failure, and OAGetLastCursorError (per thread) says why: -3 a bad
   handle, -2 an unknown class or field name, -6 a condition that does not fit,
   1003 an unknown index, 1007 an unknown parent record. fieldNames: paths as
   for OAGetValues.
   The cursor stands before the first record when made. It searches again after
   each write through it, so a changed record moves in the order or leaves the
   cursor (which then stands before the record that followed it). Other changes
   of the transaction show in the values at once, in the set of records after
   the next write through the cursor; stored values are read in blocks of the
   fetch buffer's size. */
ORVANEAPI_EXPORT OAHandle OACreateCursor(OAHandle transaction, OAString className, const OAString* fieldNames,
                                         int32_t count, OAString indexName, OAHandle sort);
ORVANEAPI_EXPORT OAHandle OACreateChildCursor(int32_t parentRecordId, OAHandle transaction, OAString indexName,
                                              OAString className, const OAString* fieldNames, int32_t count,
                                              OAHandle sort);
ORVANEAPI_EXPORT int32_t OAGetLastCursorError(void);
ORVANEAPI_EXPORT int32_t OACursorSetUserData(OAHandle cursor, void* userData);
/* Rows read from the store at a time (at least 1). */
ORVANEAPI_EXPORT int32_t OASetFetchBuffer(OAHandle cursor, int32_t rows);
ORVANEAPI_EXPORT int32_t OAReleaseCursor(OAHandle cursor);
/* -1 for a bad handle. */
ORVANEAPI_EXPORT int32_t OAGetCount(OAHandle cursor);
/* 0; 1006 before the first record, 1011 after the last, 1007 between records
   or for a record destroyed since. */
ORVANEAPI_EXPORT int32_t OAGetCurrentValues(OAHandle cursor, OARecordValues* record);
/* 0-based; -1 when not on a record. */
ORVANEAPI_EXPORT int32_t OAGetCurrentRecordPos(OAHandle cursor);
ORVANEAPI_EXPORT int32_t OAGetCurrentRecordID(OAHandle cursor);
/* 0 on a record; first 1011 and last 1006 on an empty cursor; next 1011 past
   the end (the cursor then stands after the last record), previous 1006 before
   the start. */
ORVANEAPI_EXPORT int32_t OAGotoFirst(OAHandle cursor);
ORVANEAPI_EXPORT int32_t OAGotoLast(OAHandle cursor);
ORVANEAPI_EXPORT int32_t OAGotoNext(OAHandle cursor);
ORVANEAPI_EXPORT int32_t OAGotoPrevious(OAHandle cursor);
/* Moves and reads: 0, or -4 at the ends. */
ORVANEAPI_EXPORT int32_t OAGetNextRecord(OAHandle cursor, OARecordValues* record);
ORVANEAPI_EXPORT int32_t OAGetPreviousRecord(OAHandle cursor, OARecordValues* record);
/* 0 when positioned; 1007 for an id the cursor does not hold, -4 for a
   sequence outside it, 1007 when no record matches, -6 for a condition that
   does not fit. The position stays when the call fails. */
ORVANEAPI_EXPORT int32_t OAGotoRecordID(OAHandle cursor, int32_t recordId);
ORVANEAPI_EXPORT int32_t OAGoto(OAHandle cursor, int32_t sequence);
ORVANEAPI_EXPORT int32_t OAGotoFirstMatch(OAHandle cursor, OAHandle condition);
/* Writes the current record, statuses as for OASetValues; 1007 off a record.
   A commit checks the object against the version of the cursor's last read of
   it (the version it has now when the cursor did not read it last). */
ORVANEAPI_EXPORT int32_t OASetCurrentValues(OAHandle cursor, const OAFieldEx* values, int32_t count);
/* The same, checked against readVersion: the version of the record's values
   read earlier (OARecordValues), for a caller that keeps them; 0 as
   OASetCurrentValues. */
ORVANEAPI_EXPORT int32_t OASetCurrentValuesAsRead(OAHandle cursor, const OAFieldEx* values, int32_t count,
                                                  int64_t readVersion);
/* Creates an object of the cursor's class: 0 with the cursor on it, -11 when
   it was created outside the cursor (the cursor stays), or the statuses of
   OACreateObject. name: not used. */
ORVANEAPI_EXPORT int32_t OAInsertNewRecord(OAHandle cursor, const OAFieldEx* values, int32_t count,
                                           OAString name, int32_t* recordId);
/* 0, 1033 when others refer to it (error recorded), 1007 off a record. */
ORVANEAPI_EXPORT int32_t OADeleteCurrentRecord(OAHandle cursor);
/* TOVAPICompare of the two records' places; invalid when one is not held. */
ORVANEAPI_EXPORT int32_t OACursorIDCompare(OAHandle cursor, int32_t recordId1, int32_t recordId2);

/* Administration, sessions, scenarios and locks ------------------------------
   Database names keep to the data folder; a file the caller names to write
   (text export, journal) must be an absolute path outside it. */
enum {
  OA_LOCK_REFUSED = 1041,      /* another session's lock is in the way */
  OA_NO_SUCH_SCENARIO = 2091,  /* a session on a root that does not exist */
  OA_EVENT_LOCK_REQUESTED = 112,     /* values: root, user, seconds, "false" */
  OA_EVENT_SHUTDOWN_ANNOUNCED = 114, /* values: delay in seconds or OA_INFINITE_DURATION, "1" forced / "0" */
  OA_EVENT_LOCK_RELEASED = 117       /* values: root */
};
/* Saves the database into its archive ("<name>.oda" beside it). */
ORVANEAPI_EXPORT int32_t OASaveDB(OAHandle server, OAString name);
/* Replaces the database by its archive; its sessions get event 114 and end. */
ORVANEAPI_EXPORT int32_t OARestoreDBFromArchive(OAHandle server, OAHandle meta, OAString name);
/* A new database newName with the objects and users of name. */
ORVANEAPI_EXPORT int32_t OACloneDB(OAHandle server, OAString name, OAString newName);
/* Removes the database (not its archive); its sessions get event 114 and end. */
ORVANEAPI_EXPORT int32_t OADestroyDB(OAHandle server, OAString name);
/* Event 114 to the database's sessions, then closes it now. */
ORVANEAPI_EXPORT int32_t OAShutdownDB(OAHandle server, OAString name);
/* The same after delaySeconds, or with OA_INFINITE_DURATION once no session is
   left; no new sessions meanwhile. forced: TOVAPIBoolean, passed in the event. */
ORVANEAPI_EXPORT int32_t OAShutdownDBEx(OAHandle server, OAString name, int32_t delaySeconds, int32_t forced);
/* Every object of the database in the text data format (no passwords). */
ORVANEAPI_EXPORT int32_t OASaveDBToAsciiFile(OAHandle server, OAString name, OAString fileName);
/* Makes the database name from the stored database source of the meta's
   schema; tables: not used. */
ORVANEAPI_EXPORT int32_t OACreateDBFromRDBMS(OAHandle server, OAHandle meta, OAString source, OAString tables,
                                             OAString name);
/* The journal: a line per object and link each commit into the store touched,
   appended to journalFile (empty: "<name>.journal" in the data folder). While
   on, the root transactions' flags have OA_TRN_DATABASE_LOGGING. */
ORVANEAPI_EXPORT int32_t OAEnableJournal(OAHandle server, OAString name, OAString journalFile);
ORVANEAPI_EXPORT int32_t OADisableJournal(OAHandle server, OAString name, OAString journalFile);
/* Bytes of the open database's page cache; 0 when it is not open. */
ORVANEAPI_EXPORT int32_t OAGetDBMemoryUsage(OAHandle server, OAString name);
/* The scenario of that name, a new handle on it; 0 when there is none. */
ORVANEAPI_EXPORT OAHandle OAFindTransaction(OAHandle session, OAString name);
/* The users of the sessions on the session's database. withOwn: the calling
   session's too; distinct: each user once. */
ORVANEAPI_EXPORT const OAString* OAGetConnectedUsers(OAHandle session, int32_t withOwn, int32_t distinct,
                                                     int32_t* count);
/* A scenario's description; -2 for another transaction. */
ORVANEAPI_EXPORT int32_t OASetDescription(OAHandle transaction, OAString description);
/* Locks the database, or one class and its descendants, for the read-write
   transaction until it commits into the store, rolls back or is released:
   0, 2079 for a read-only transaction, 1041 when another session's lock on
   the same root is in the way (that session gets event 112). Other sessions
   on the root get event 117 when the lock ends; while a database lock is
   held, their read-write starts give read-only transactions (2079) and their
   commits of what the lock covers are refused (1041). reserved: not used;
   seconds: sent in event 112. */
ORVANEAPI_EXPORT int32_t OALockDatabase(OAHandle transaction, OAHandle reserved, int32_t seconds);
ORVANEAPI_EXPORT int32_t OALockTable(OAHandle transaction, OAHandle reserved, int32_t seconds, OAString className);

/* Services and signals ----------------------------------------------------- */

/* Service statuses: 0 ended without a result (or not started, or killed),
   1 running, 2 completed (its errors are on the transaction). */
enum { OA_SERVICE_ENDED = 0, OA_SERVICE_RUNNING = 1, OA_SERVICE_COMPLETED = 2 };
/* Service errors and refusals, recorded on the transaction. */
enum {
  OA_SERVICE_CANNOT_START = 2080,
  OA_SERVICE_FAILED = 2081,
  OA_SERVICE_ENDED_WITH_ERRORS = 2082,
  OA_SERVICE_RUNNING_ALREADY = 2083
};
/* Server events (type 3) of signals, with the signal id as text. */
enum { OA_EVENT_SIGNAL_RAISED = 106, OA_EVENT_SIGNAL_CHANGED = 107 };

/* An argument of a service or a signal; type 14 is an array of record ids. */
typedef struct OAArgumentDescription {
  OAString name;
  int32_t mandatory; /* TOVAPIBoolean */
  int32_t type;
  int32_t isArray;   /* TOVAPIBoolean */
} OAArgumentDescription;

/* One 8-byte element of an array argument, by the element type as in OAField. */
typedef union OAArgumentElement {
  int32_t asInt;
  uint32_t asUnsigned;
  int64_t asInt64;
  double asDouble;
  OAString asString;
} OAArgumentElement;

/* An argument value: a scalar in value (type 13: none), or arrayCount elements. */
typedef struct OAArgumentValue {
  int32_t isArray; /* TOVAPIBoolean */
  OAField value;
  int32_t elementType;
  const OAArgumentElement* arrayValues;
  int32_t arrayCount;
} OAArgumentValue;

/* A service instance in a transaction; 0 for an unknown service. */
ORVANEAPI_EXPORT int32_t OACreateServiceInstance(OAHandle transaction, OAString serviceName, OAHandle* service);
ORVANEAPI_EXPORT int32_t OAServiceSetUserData(OAHandle service, void* userData);
/* The descriptors stay valid for the life of the process. */
ORVANEAPI_EXPORT const OAArgumentDescription* OAGetServiceArgsDesc(OAHandle service, int32_t* count);
/* 0 when started: a blocking service has completed then; -2 for a missing
   mandatory argument or a value that does not fit, 2083 while it runs, or the
   service's refusal (error recorded). The service's end also sends the
   session's callback event type 6 with the status as code and the service name. */
ORVANEAPI_EXPORT int32_t OAStartService(OAHandle service, const OAArgumentValue* values, int32_t count);
/* Stops a running service and returns once it has ended (status 0). */
ORVANEAPI_EXPORT int32_t OAKillService(OAHandle service);
ORVANEAPI_EXPORT int32_t OAGetServiceStatus(OAHandle service);
ORVANEAPI_EXPORT int8_t OAGetCompletionPercentage(OAHandle service);
ORVANEAPI_EXPORT OAString OAGetLastCompletionText(OAHandle service);
/* The locking status of the service's run: 0 not started (services that take
   no lock stay there), 1 failed, 2 in progress, 3 held; the text names the
   users whose locks it waits for, joined by ";". */
ORVANEAPI_EXPORT OAString OAGetLockStatusInfo(OAHandle service, int32_t* status);
ORVANEAPI_EXPORT int32_t OAGetServiceReturnType(OAHandle service);
/* The type's reserved value until the service has completed. */
ORVANEAPI_EXPORT const OAField* OAGetServiceReturnValue(OAHandle service);
ORVANEAPI_EXPORT int32_t OAIsServiceBlockingMode(OAHandle service);
ORVANEAPI_EXPORT int32_t OAIsServiceHasReturns(OAHandle service);
ORVANEAPI_EXPORT int32_t OAIsServicePrivate(OAHandle service);
ORVANEAPI_EXPORT int32_t OACanExecuteService(OAHandle service);
/* A running service is asked to stop. */
ORVANEAPI_EXPORT int32_t OAReleaseService(OAHandle service);

/* Signals belong to the session that instantiates them until deleted; their
   handles are views of them. checkInterval: seconds, 900 when not positive
   or the reserved duration. A signal sends its events only after
   OASetSignalSendEvent(signal, true). */
ORVANEAPI_EXPORT const OAString* OAGetAvailableSignals(OAHandle session, int32_t* count);
/* The descriptors stay valid for the life of the process. */
ORVANEAPI_EXPORT const OAArgumentDescription* OAGetSignalArgsInfo(OAHandle session, OAString signalName,
                                                                 int32_t* count);
ORVANEAPI_EXPORT OAHandle OAInstanciateSignal(OAHandle session, OAString signalName, const OAArgumentValue* values,
                                              int32_t count, int32_t checkInterval, OAHandle reserved);
/* The status of the session's last OAInstanciateSignal: 0, or why it made
   none (4510-4518, texts by OAFormatMessage). */
ORVANEAPI_EXPORT int32_t OAGetSignalStatus(OAHandle session);
/* The session's signals, one handle each (the one already made when it lives). */
ORVANEAPI_EXPORT const OAHandle* OAGetInstanciatedSignals(OAHandle session, int32_t* count, int32_t reserved);
ORVANEAPI_EXPORT int32_t OASignalSetUserData(OAHandle signal, void* userData);
ORVANEAPI_EXPORT OAString OAGetSignalName(OAHandle signal);
ORVANEAPI_EXPORT int32_t OAGetSignalCheckInterval(OAHandle signal);
ORVANEAPI_EXPORT int32_t OADoesSignalSendEvent(OAHandle signal);
/* -1 for a bad handle. */
ORVANEAPI_EXPORT int32_t OAGetSignalID(OAHandle signal);
ORVANEAPI_EXPORT int32_t OAIsSignalSuspended(OAHandle signal);
ORVANEAPI_EXPORT int32_t OAIsSignalRaised(OAHandle signal);
ORVANEAPI_EXPORT int32_t OASetSignalCheckInterval(OAHandle signal, int32_t checkInterval);
ORVANEAPI_EXPORT int32_t OASetSignalSendEvent(OAHandle signal, int32_t sendsEvent);
ORVANEAPI_EXPORT int32_t OAResumeSignal(OAHandle signal);
ORVANEAPI_EXPORT int32_t OASuspendSignal(OAHandle signal);
/* Reads the watched figure now: event 106 when the signal becomes raised,
   107 when the figure changes while it stays raised. */
ORVANEAPI_EXPORT int32_t OAEvaluateSignalNow(OAHandle signal);
ORVANEAPI_EXPORT const OAField* OAGetSignalArguments(OAHandle signal, int32_t* count);
/* The signal goes from its session; its handles stay until released. */
ORVANEAPI_EXPORT int32_t OADeleteSignal(OAHandle signal);
ORVANEAPI_EXPORT int32_t OAReleaseSignal(OAHandle signal);

/* Batches: the same fields written to many objects of one class in one call.
   fieldNames: "id" once (its value, type 1, names the object) and fields of
   the class. OA_NULL_HANDLE for a bad transaction, an unknown class or field,
   or names without "id". */
ORVANEAPI_EXPORT OAHandle OABatchPrepare(OAHandle transaction, OAString className, const OAString* fieldNames,
                                         int32_t count);
/* One object: a value per field name, in their order (copied). flag 1: the
   object the "id" value names is changed (the only flag). 0; -2 for another
   count or flag, an "id" value of another type or a value of another type than
   its field (such a record is reported by the save as well). */
ORVANEAPI_EXPORT int32_t OABatchNewObject(OAHandle batch, const OAField* values, int32_t count, int32_t flag);
/* Writes every object of the batch into its transaction, those that can be:
   0 when all were, else the status of the first that was not (1007 for an
   object that is not there or not of the class, and the statuses of
   OASetValues), each such object recorded as an error of the transaction
   (OAGetLastErrors: its record id, the status as code). failed, when given:
   how many were not written. 2079 in a transaction that takes no changes
   (nothing written). The batch is empty afterwards. */
ORVANEAPI_EXPORT int32_t OABatchSaveRecords(OAHandle batch, int32_t* failed);
ORVANEAPI_EXPORT int32_t OAReleaseBatch(OAHandle batch);

#ifdef __cplusplus
}
#endif
