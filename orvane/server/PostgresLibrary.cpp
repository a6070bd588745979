/*
 * Loads libpq with dlopen at its first use and forwards the library's libpq calls to it. One list
 * of names gives both the table of function pointers and the lookup that fills it, and the
 * definitions at the end call through that table. The table sits in one static object, made by an
 * explicit load or by a forwarded call, whichever comes first; its outcome, the pointers or the
 * reason of the failure, then stays for the process. Without libpq the calls that do work throw
 * StorageError, and those that free something do nothing.
 */
#include "orvane/server/PostgresLibrary.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include "orvane/server/Storage.h"

namespace {

// Each use passes a macro as X, which is expanded once per name. A new libpq function needs its
// name here and a forwarding definition below: the definition alone does not compile, because
// Functions then has no such member.
#define OV_PQ_FUNCTIONS(X)                                                                                        \
  X(PQbackendPID) X(PQclear) X(PQcmdStatus) X(PQcmdTuples) X(PQconnectdb) X(PQconninfoFree) X(PQconninfoParse)   \
  X(PQconsumeInput) X(PQenterPipelineMode) X(PQerrorMessage) X(PQexec) X(PQexecParams) X(PQexecPrepared)         \
  X(PQexitPipelineMode) X(PQfinish) X(PQfreemem) X(PQftype) X(PQgetResult) X(PQgetisnull) X(PQgetlength)         \
  X(PQgetvalue) X(PQnotifies) X(PQntuples) X(PQpipelineSync) X(PQprepare) X(PQresultErrorField)                  \
  X(PQresultErrorMessage) X(PQresultStatus) X(PQsendQueryParams) X(PQsendQueryPrepared) X(PQsetNoticeProcessor) \
  X(PQstatus)

struct Functions {
// Takes the pointer's type from the declaration in libpq-fe.h, so the two cannot differ. The
// operand of decltype is not evaluated and needs no linked libpq; the :: picks the global
// function, not the member of the same name.
#define OV_PQ_FIELD(name) decltype(&::name) name = nullptr;
  OV_PQ_FUNCTIONS(OV_PQ_FIELD)
#undef OV_PQ_FIELD
};

// Either loaded is true and every pointer is set, or loaded is false, every pointer is null and
// error holds the reason.
struct Library {
  Functions functions;
  bool loaded = false;
  QString error;

  Library() {
    // libpq with the libraries it needs, kept to itself: its names do not
    // join the program's.
    void* handle = ::dlopen(ORVANE_LIBPQ, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror's text is copied at once, because a later dl call may replace it.
      error = QStringLiteral("cannot load the PostgreSQL client library: %1").arg(QString::fromLocal8Bit(::dlerror()));
      return;
    }
// Looks one name up and, as it expands inside the constructor, leaves the constructor at the first
// one missing. The pointers found until then are dropped, so that no half-filled table remains.
// The lookup goes through the handle and so finds libpq's function, not the definition of the same
// name below.
#define OV_PQ_FIND(name)                                                                                       \
  functions.name = reinterpret_cast<decltype(functions.name)>(::dlsym(handle, #name));                        \
  if (!functions.name) {                                                                                       \
    error = QStringLiteral("cannot load the PostgreSQL client library: %1 has no %2")                          \
                .arg(QStringLiteral(ORVANE_LIBPQ), QStringLiteral(#name));                                     \
    functions = {};                                                                                            \
    return;                                                                                                    \
  }
    OV_PQ_FUNCTIONS(OV_PQ_FIND)
#undef OV_PQ_FIND
    loaded = true;  // the handle stays open for the process
  }
};

const Library& TheLibrary() {
  // The language makes a local static once, even when several threads come here together. A failed
  // load is kept as well: later calls get the same error without another try.
  static const Library library;
  return library;
}

// The loaded functions; throws the reason when libpq cannot be loaded.
const Functions& Loaded() {
  const Library& library = TheLibrary();
  if (!library.loaded) throw orvane::StorageError(library.error.toStdString());
  return library.functions;
}

// The loaded functions, or null: for the calls that free what libpq made,
// which have nothing to free when it never loaded (and run in destructors).
const Functions* LoadedOrNull() {
  // This too loads libpq when nothing has done so yet.
  const Library& library = TheLibrary();
  return library.loaded ? &library.functions : nullptr;
}

}  // namespace

namespace orvane {

bool LoadPostgresLibrary(QString& error) {
  const Library& library = TheLibrary();
  // On success error keeps what the caller had in it.
  if (!library.loaded) error = library.error;
  return library.loaded;
}

// Lets a caller get the exception at a point of its choosing instead of at its first libpq call.
void RequirePostgresLibrary() { Loaded(); }

}  // namespace orvane

// The library's own definitions of the libpq functions it calls (hidden, as
// everything in it that is not exported).
#define OV_PQ_CALL(name, ...) \
  { return Loaded().name(__VA_ARGS__); }
// Must not throw as OV_PQ_CALL does: an exception that leaves a destructor ends the program.
#define OV_PQ_FREE(name, arg)                              \
  {                                                        \
    if (const Functions* f = LoadedOrNull()) f->name(arg); \
  }

extern "C" {
// The macros supply the whole body, braces included: this one becomes { return
// Loaded().PQbackendPID(conn); }, a call through the pointer and not of itself. The signatures
// must be those of libpq-fe.h, or the compiler rejects the second declaration.
int PQbackendPID(const PGconn* conn) OV_PQ_CALL(PQbackendPID, conn)
void PQclear(PGresult* res) OV_PQ_FREE(PQclear, res)
char* PQcmdStatus(PGresult* res) OV_PQ_CALL(PQcmdStatus, res)
char* PQcmdTuples(PGresult* res) OV_PQ_CALL(PQcmdTuples, res)
PGconn* PQconnectdb(const char* conninfo) OV_PQ_CALL(PQconnectdb, conninfo)
void PQconninfoFree(PQconninfoOption* connOptions) OV_PQ_FREE(PQconninfoFree, connOptions)
PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg) OV_PQ_CALL(PQconninfoParse, conninfo, errmsg)
int PQconsumeInput(PGconn* conn) OV_PQ_CALL(PQconsumeInput, conn)
int PQenterPipelineMode(PGconn* conn) OV_PQ_CALL(PQenterPipelineMode, conn)
char* PQerrorMessage(const PGconn* conn) OV_PQ_CALL(PQerrorMessage, conn)
PGresult* PQexec(PGconn* conn, const char* query) OV_PQ_CALL(PQexec, conn, query)
PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat)
    OV_PQ_CALL(PQexecParams, conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat)
PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                         const int* paramLengths, const int* paramFormats, int resultFormat)
    OV_PQ_CALL(PQexecPrepared, conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat)
int PQexitPipelineMode(PGconn* conn) OV_PQ_CALL(PQexitPipelineMode, conn)
void PQfinish(PGconn* conn) OV_PQ_FREE(PQfinish, conn)
void PQfreemem(void* ptr) OV_PQ_FREE(PQfreemem, ptr)
Oid PQftype(const PGresult* res, int field_num) OV_PQ_CALL(PQftype, res, field_num)
PGresult* PQgetResult(PGconn* conn) OV_PQ_CALL(PQgetResult, conn)
int PQgetisnull(const PGresult* res, int tup_num, int field_num) OV_PQ_CALL(PQgetisnull, res, tup_num, field_num)
int PQgetlength(const PGresult* res, int tup_num, int field_num) OV_PQ_CALL(PQgetlength, res, tup_num, field_num)
char* PQgetvalue(const PGresult* res, int tup_num, int field_num) OV_PQ_CALL(PQgetvalue, res, tup_num, field_num)
PGnotify* PQnotifies(PGconn* conn) OV_PQ_CALL(PQnotifies, conn)
int PQntuples(const PGresult* res) OV_PQ_CALL(PQntuples, res)
int PQpipelineSync(PGconn* conn) OV_PQ_CALL(PQpipelineSync, conn)
PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
    OV_PQ_CALL(PQprepare, conn, stmtName, query, nParams, paramTypes)
char* PQresultErrorField(const PGresult* res, int fieldcode) OV_PQ_CALL(PQresultErrorField, res, fieldcode)
char* PQresultErrorMessage(const PGresult* res) OV_PQ_CALL(PQresultErrorMessage, res)
ExecStatusType PQresultStatus(const PGresult* res) OV_PQ_CALL(PQresultStatus, res)
int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat)
    OV_PQ_CALL(PQsendQueryParams, conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
               resultFormat)
int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                        const int* paramLengths, const int* paramFormats, int resultFormat)
    OV_PQ_CALL(PQsendQueryPrepared, conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat)
PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg)
    OV_PQ_CALL(PQsetNoticeProcessor, conn, proc, arg)
ConnStatusType PQstatus(const PGconn* conn) OV_PQ_CALL(PQstatus, conn)
}
