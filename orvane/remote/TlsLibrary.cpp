/*
 * Gives the library its own definitions of the OpenSSL functions it calls, backed by a table of
 * pointers looked up in a libssl opened at run time. One macro list produces both the table's
 * fields and the lookups that fill them, and each forwarder at the end uses its field. The first
 * forwarder called, or LoadTlsLibrary if it comes earlier, opens the library; the outcome, good or
 * bad, is kept until the process ends. Callers ask LoadTlsLibrary first, since only it hands out
 * the reason for a failure.
 */
#include "orvane/remote/TlsLibrary.h"

#include <dlfcn.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

// The one list of names, expanded with a different X for the fields and for the lookups. A new
// OpenSSL function needs an entry here and a forwarder in the extern "C" block: a forwarder
// without an entry does not compile, because the table has no such field. The two ctrl functions
// are listed because OpenSSL's headers define many settings as macros over them.
// EVP_PKEY_CTX_new_from_name and EVP_PKEY_generate came with OpenSSL 3.0, so an older library
// fails the lookup.
#define OV_TLS_FUNCTIONS(X)                                                                                     \
  X(BIO_free) X(BIO_new_file) X(BN_free) X(BN_new) X(BN_rand) X(BN_to_ASN1_INTEGER) X(ERR_clear_error)          \
  X(ERR_error_string_n) X(ERR_get_error) X(EVP_PKEY_CTX_free) X(EVP_PKEY_CTX_new_from_name)                     \
  X(EVP_PKEY_CTX_set_group_name) X(EVP_PKEY_free) X(EVP_PKEY_generate) X(EVP_PKEY_keygen_init) X(EVP_sha256)    \
  X(PEM_write_bio_PrivateKey) X(PEM_write_bio_X509) X(SSL_CTX_check_private_key) X(SSL_CTX_ctrl) X(SSL_CTX_free) \
  X(SSL_CTX_load_verify_locations) X(SSL_CTX_new) X(SSL_CTX_set_default_verify_paths) X(SSL_CTX_set_verify)     \
  X(SSL_CTX_use_PrivateKey_file) X(SSL_CTX_use_certificate_chain_file) X(SSL_accept) X(SSL_connect) X(SSL_ctrl) \
  X(SSL_free) X(SSL_get0_param) X(SSL_get_error) X(SSL_get_verify_result) X(SSL_has_pending) X(SSL_new)         \
  X(SSL_pending) X(SSL_read) X(SSL_set1_host) X(SSL_set_fd) X(SSL_shutdown) X(SSL_write) X(TLS_client_method)   \
  X(TLS_server_method) X(X509V3_EXT_conf_nid) X(X509V3_set_ctx) X(X509_EXTENSION_free)                          \
  X(X509_NAME_add_entry_by_txt) X(X509_VERIFY_PARAM_set1_ip_asc) X(X509_add_ext) X(X509_free)                   \
  X(X509_get_serialNumber) X(X509_get_subject_name) X(X509_getm_notAfter) X(X509_getm_notBefore)                \
  X(X509_gmtime_adj) X(X509_new) X(X509_set_issuer_name) X(X509_set_pubkey) X(X509_set_version) X(X509_sign)    \
  X(X509_verify_cert_error_string)

// One pointer for each listed name. Either all of them are set or, after a failed load, all are
// null; no half-filled table is left behind.
struct Functions {
// The type comes from OpenSSL's own header, so no signature is repeated here. The leading :: names
// the global function rather than the field being declared, and inside decltype nothing is called
// or linked.
#define OV_TLS_FIELD(name) decltype(&::name) name = nullptr;
  OV_TLS_FUNCTIONS(OV_TLS_FIELD)
#undef OV_TLS_FIELD
};

// The result of the single load attempt. Nothing changes it after the constructor, so threads may
// read it without a lock.
struct Library {
  Functions functions;
  // Becomes true only after the last lookup has succeeded; every early return leaves it false with
  // error filled in.
  bool loaded = false;
  QString error;

  // Must not call any OpenSSL function by its plain name: that would reach a forwarder, which asks
  // TheLibrary for the object still being built here.
  Library() {
    // libssl with the libcrypto it needs, kept to itself: its names do not
    // join the program's.
    void* handle = ::dlopen(ORVANE_LIBSSL, RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the library's own undefined symbols during dlopen, so an incomplete
    // installation shows up here and not in the middle of a connection.
    if (!handle) {
      // dlerror describes the latest failure and clears it when read, so it is read before any
      // further dl call.
      error = QStringLiteral("cannot load OpenSSL: %1").arg(QString::fromLocal8Bit(::dlerror()));
      return;
    }
// Looks one name up and leaves the constructor at the first that is missing. dlsym on a handle
// also searches the libraries it depends on, which is how the BIO, EVP and X509 functions of
// libcrypto are found through libssl. With a 1.1 library, for example, the lookups pass until
// EVP_PKEY_CTX_new_from_name; the error then names it, and the pointers found so far are reset to
// null.
#define OV_TLS_FIND(name)                                                                  \
  functions.name = reinterpret_cast<decltype(functions.name)>(::dlsym(handle, #name));    \
  if (!functions.name) {                                                                   \
    error = QStringLiteral("OpenSSL (%1) has no %2").arg(QStringLiteral(ORVANE_LIBSSL), QStringLiteral(#name)); \
    functions = {};                                                                        \
    return;                                                                                \
  }
    OV_TLS_FUNCTIONS(OV_TLS_FIND)
#undef OV_TLS_FIND
    loaded = true;  // the handle stays open for the process
  }
};

const Library& TheLibrary() {
  // Built on the first call, not at program start, which is what delays the load. If several
  // threads arrive together, one loads and the others wait. A failed load also counts as built, so
  // it is not tried again.
  static const Library library;
  return library;
}

// The loaded function, or null: then the call answers its type's zero.
const Functions* Loaded() {
  const Library& library = TheLibrary();
  return library.loaded ? &library.functions : nullptr;
}

}  // namespace

namespace orvane::remote {

bool LoadTlsLibrary(QString& error) {
  const Library& library = TheLibrary();
  // On success error is left as it was, so callers go by the returned value. Calls after the first
  // only read the stored result.
  if (!library.loaded) error = library.error;
  return library.loaded;
}

}  // namespace orvane::remote

// The library's own definitions of the OpenSSL functions it calls (hidden, as
// everything in it that is not exported).
#define OV_TLS_CALL(name, ...)                                     \
  {                                                                \
    const Functions* f = Loaded();                                 \
    return f ? f->name(__VA_ARGS__) : decltype(f->name(__VA_ARGS__))(); \
  }

extern "C" {
// Each forwarder repeats the header's signature and calls through the table, so it reaches the
// loaded library and not itself. Without the library, SSL_CTX_new gives null and SSL_connect gives
// 0, while ERR_get_error's 0 reads as an empty queue: the reason is found only through
// LoadTlsLibrary. For the void functions the zero value is void(), which does nothing. They need
// to stay hidden: exported, they could be picked for libssl's own calls into libcrypto.
int BIO_free(BIO* a) OV_TLS_CALL(BIO_free, a)
BIO* BIO_new_file(const char* filename, const char* mode) OV_TLS_CALL(BIO_new_file, filename, mode)
void BN_free(BIGNUM* a) OV_TLS_CALL(BN_free, a)
BIGNUM* BN_new() OV_TLS_CALL(BN_new)
int BN_rand(BIGNUM* rnd, int bits, int top, int bottom) OV_TLS_CALL(BN_rand, rnd, bits, top, bottom)
ASN1_INTEGER* BN_to_ASN1_INTEGER(const BIGNUM* bn, ASN1_INTEGER* ai) OV_TLS_CALL(BN_to_ASN1_INTEGER, bn, ai)
void ERR_clear_error() OV_TLS_CALL(ERR_clear_error)
void ERR_error_string_n(unsigned long e, char* buf, size_t len) OV_TLS_CALL(ERR_error_string_n, e, buf, len)
unsigned long ERR_get_error() OV_TLS_CALL(ERR_get_error)
void EVP_PKEY_CTX_free(EVP_PKEY_CTX* ctx) OV_TLS_CALL(EVP_PKEY_CTX_free, ctx)
EVP_PKEY_CTX* EVP_PKEY_CTX_new_from_name(OSSL_LIB_CTX* libctx, const char* name, const char* propquery)
    OV_TLS_CALL(EVP_PKEY_CTX_new_from_name, libctx, name, propquery)
int EVP_PKEY_CTX_set_group_name(EVP_PKEY_CTX* ctx, const char* name) OV_TLS_CALL(EVP_PKEY_CTX_set_group_name, ctx, name)
void EVP_PKEY_free(EVP_PKEY* pkey) OV_TLS_CALL(EVP_PKEY_free, pkey)
int EVP_PKEY_generate(EVP_PKEY_CTX* ctx, EVP_PKEY** ppkey) OV_TLS_CALL(EVP_PKEY_generate, ctx, ppkey)
int EVP_PKEY_keygen_init(EVP_PKEY_CTX* ctx) OV_TLS_CALL(EVP_PKEY_keygen_init, ctx)
const EVP_MD* EVP_sha256() OV_TLS_CALL(EVP_sha256)
int PEM_write_bio_PrivateKey(BIO* out, const EVP_PKEY* x, const EVP_CIPHER* enc, const unsigned char* kstr, int klen,
                             pem_password_cb* cb, void* u) OV_TLS_CALL(PEM_write_bio_PrivateKey, out, x, enc, kstr, klen, cb, u)
int PEM_write_bio_X509(BIO* out, const X509* x) OV_TLS_CALL(PEM_write_bio_X509, out, x)
int SSL_CTX_check_private_key(const SSL_CTX* ctx) OV_TLS_CALL(SSL_CTX_check_private_key, ctx)
long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* parg) OV_TLS_CALL(SSL_CTX_ctrl, ctx, cmd, larg, parg)
void SSL_CTX_free(SSL_CTX* ctx) OV_TLS_CALL(SSL_CTX_free, ctx)
int SSL_CTX_load_verify_locations(SSL_CTX* ctx, const char* CAfile, const char* CApath)
    OV_TLS_CALL(SSL_CTX_load_verify_locations, ctx, CAfile, CApath)
SSL_CTX* SSL_CTX_new(const SSL_METHOD* meth) OV_TLS_CALL(SSL_CTX_new, meth)
int SSL_CTX_set_default_verify_paths(SSL_CTX* ctx) OV_TLS_CALL(SSL_CTX_set_default_verify_paths, ctx)
void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb callback) OV_TLS_CALL(SSL_CTX_set_verify, ctx, mode, callback)
int SSL_CTX_use_PrivateKey_file(SSL_CTX* ctx, const char* file, int type) OV_TLS_CALL(SSL_CTX_use_PrivateKey_file, ctx, file, type)
int SSL_CTX_use_certificate_chain_file(SSL_CTX* ctx, const char* file) OV_TLS_CALL(SSL_CTX_use_certificate_chain_file, ctx, file)
int SSL_accept(SSL* ssl) OV_TLS_CALL(SSL_accept, ssl)
int SSL_connect(SSL* ssl) OV_TLS_CALL(SSL_connect, ssl)
long SSL_ctrl(SSL* ssl, int cmd, long larg, void* parg) OV_TLS_CALL(SSL_ctrl, ssl, cmd, larg, parg)
void SSL_free(SSL* ssl) OV_TLS_CALL(SSL_free, ssl)
X509_VERIFY_PARAM* SSL_get0_param(SSL* ssl) OV_TLS_CALL(SSL_get0_param, ssl)
int SSL_get_error(const SSL* s, int ret_code) OV_TLS_CALL(SSL_get_error, s, ret_code)
long SSL_get_verify_result(const SSL* ssl) OV_TLS_CALL(SSL_get_verify_result, ssl)
int SSL_has_pending(const SSL* s) OV_TLS_CALL(SSL_has_pending, s)
SSL* SSL_new(SSL_CTX* ctx) OV_TLS_CALL(SSL_new, ctx)
int SSL_pending(const SSL* s) OV_TLS_CALL(SSL_pending, s)
int SSL_read(SSL* ssl, void* buf, int num) OV_TLS_CALL(SSL_read, ssl, buf, num)
int SSL_set1_host(SSL* s, const char* hostname) OV_TLS_CALL(SSL_set1_host, s, hostname)
int SSL_set_fd(SSL* s, int fd) OV_TLS_CALL(SSL_set_fd, s, fd)
int SSL_shutdown(SSL* s) OV_TLS_CALL(SSL_shutdown, s)
int SSL_write(SSL* ssl, const void* buf, int num) OV_TLS_CALL(SSL_write, ssl, buf, num)
const SSL_METHOD* TLS_client_method() OV_TLS_CALL(TLS_client_method)
const SSL_METHOD* TLS_server_method() OV_TLS_CALL(TLS_server_method)
X509_EXTENSION* X509V3_EXT_conf_nid(LHASH_OF(CONF_VALUE) * conf, X509V3_CTX* ctx, int ext_nid, const char* value)
    OV_TLS_CALL(X509V3_EXT_conf_nid, conf, ctx, ext_nid, value)
void X509V3_set_ctx(X509V3_CTX* ctx, X509* issuer, X509* subject, X509_REQ* req, X509_CRL* crl, int flags)
    OV_TLS_CALL(X509V3_set_ctx, ctx, issuer, subject, req, crl, flags)
void X509_EXTENSION_free(X509_EXTENSION* a) OV_TLS_CALL(X509_EXTENSION_free, a)
int X509_NAME_add_entry_by_txt(X509_NAME* name, const char* field, int type, const unsigned char* bytes, int len, int loc,
                               int set) OV_TLS_CALL(X509_NAME_add_entry_by_txt, name, field, type, bytes, len, loc, set)
int X509_VERIFY_PARAM_set1_ip_asc(X509_VERIFY_PARAM* param, const char* ipasc)
    OV_TLS_CALL(X509_VERIFY_PARAM_set1_ip_asc, param, ipasc)
int X509_add_ext(X509* x, X509_EXTENSION* ex, int loc) OV_TLS_CALL(X509_add_ext, x, ex, loc)
void X509_free(X509* a) OV_TLS_CALL(X509_free, a)
ASN1_INTEGER* X509_get_serialNumber(X509* x) OV_TLS_CALL(X509_get_serialNumber, x)
X509_NAME* X509_get_subject_name(const X509* a) OV_TLS_CALL(X509_get_subject_name, a)
ASN1_TIME* X509_getm_notAfter(const X509* x) OV_TLS_CALL(X509_getm_notAfter, x)
ASN1_TIME* X509_getm_notBefore(const X509* x) OV_TLS_CALL(X509_getm_notBefore, x)
ASN1_TIME* X509_gmtime_adj(ASN1_TIME* s, long adj) OV_TLS_CALL(X509_gmtime_adj, s, adj)
X509* X509_new() OV_TLS_CALL(X509_new)
int X509_set_issuer_name(X509* x, const X509_NAME* name) OV_TLS_CALL(X509_set_issuer_name, x, name)
int X509_set_pubkey(X509* x, EVP_PKEY* pkey) OV_TLS_CALL(X509_set_pubkey, x, pkey)
int X509_set_version(X509* x, long version) OV_TLS_CALL(X509_set_version, x, version)
int X509_sign(X509* x, EVP_PKEY* pkey, const EVP_MD* md) OV_TLS_CALL(X509_sign, x, pkey, md)
const char* X509_verify_cert_error_string(long n) OV_TLS_CALL(X509_verify_cert_error_string, n)
}
