#include "orvane/server/PasswordProcess.h"

#include <sodium.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane {

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    // A peer gone is an error here, not a signal that ends the program.
    const ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= size_t(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= size_t(n);
  }
  return true;
}

// Longer than any stored hash or password a logon sends.
constexpr uint32_t kLongest = 64 * 1024;

// The forked process: one request (the stored hash, the password, each after
// its length), one byte back, then its end. Nothing of the program runs here.
[[noreturn]] void ServeOneCheck(int socket) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (socket > 3) ::close_range(3, unsigned(socket) - 1, 0);
  ::close_range(unsigned(socket) + 1, ~0U, 0);
  uint32_t sizes[2] = {0, 0};
  if (!ReadAll(socket, sizes, sizeof sizes) || sizes[0] > kLongest || sizes[1] > kLongest) ::_exit(1);
  static char text[2 * kLongest + 1];
  char* hash = text;
  char* password = text + sizes[0] + 1;
  if (!ReadAll(socket, hash, sizes[0]) || !ReadAll(socket, password, sizes[1])) ::_exit(1);
  hash[sizes[0]] = 0;
  const char verified = crypto_pwhash_str_verify(hash, password, sizes[1]) == 0 ? 1 : 0;
  sodium_memzero(password, sizes[1]);
  WriteAll(socket, &verified, 1);
  ::_exit(0);
}

struct Waiting {
  pid_t pid = -1;
  int socket = -1;
};

std::mutex g_mutex;
Waiting g_waiting;
std::atomic<uint64_t> g_checks{0};

void Reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void End(const Waiting& process) {
  ::close(process.socket);
  Reap(process.pid);
}

// A process never asked ends with the program.
struct EndAtExit {
  ~EndAtExit() {
    std::lock_guard lock(g_mutex);
    if (g_waiting.pid > 0) End(g_waiting);
    g_waiting = {};
  }
} g_endAtExit;

}  // namespace

bool StartPasswordProcess() {
  std::lock_guard lock(g_mutex);
  if (g_waiting.pid > 0) return false;
  // The check's implementation is chosen for this processor before the fork.
  if (sodium_init() < 0) return false;
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) ServeOneCheck(sockets[1]);
  ::close(sockets[1]);
  if (pid < 0) {
    ::close(sockets[0]);
    return false;
  }
  g_waiting = {pid, sockets[0]};
  return true;
}

std::optional<bool> VerifyInPasswordProcess(const QByteArray& storedHash, const QByteArray& password) {
  Waiting process;
  {
    std::lock_guard lock(g_mutex);
    process = g_waiting;
    g_waiting = {};
  }
  if (process.pid <= 0) return std::nullopt;
  std::optional<bool> verified;
  const uint32_t sizes[2] = {uint32_t(storedHash.size()), uint32_t(password.size())};
  char answer = 0;
  if (sizes[0] <= kLongest && sizes[1] <= kLongest && WriteAll(process.socket, sizes, sizeof sizes) &&
      WriteAll(process.socket, storedHash.constData(), sizes[0]) &&
      WriteAll(process.socket, password.constData(), sizes[1]) && ReadAll(process.socket, &answer, 1)) {
    verified = answer == 1;
    ++g_checks;
  }
  ::close(process.socket);
  // The process's end (its 64 MiB given back) is not waited for here.
  try {
    std::thread(Reap, process.pid).detach();
  } catch (const std::system_error&) {
    Reap(process.pid);
  }
  return verified;
}

void EndPasswordProcess() {
  Waiting process;
  {
    std::lock_guard lock(g_mutex);
    process = g_waiting;
    g_waiting = {};
  }
  if (process.pid > 0) End(process);
}

uint64_t PasswordProcessChecks() { return g_checks; }

}  // namespace orvane
