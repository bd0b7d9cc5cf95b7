#pragma once
// The exception of the database layer: carries the server's SQLCODE, its GDS codes (the status
// vector's error codes, in order) and the server's own text.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// GDS codes that callers test.
namespace gds {
inline constexpr std::intptr_t deadlock = 335544336;           // "deadlock"
inline constexpr std::intptr_t io_error = 335544344;           // file cannot be opened
inline constexpr std::intptr_t lock_conflict = 335544345;      // "lock conflict on no wait transaction"
inline constexpr std::intptr_t no_dup = 335544349;             // duplicate value in a unique index
inline constexpr std::intptr_t update_conflict = 335544451;    // "update conflicts with concurrent update"
inline constexpr std::intptr_t foreign_key = 335544466;        // FOREIGN KEY constraint violated
inline constexpr std::intptr_t lock_timeout = 335544510;       // lock time-out on wait transaction
inline constexpr std::intptr_t transliteration_failed = 335544565;  // "Cannot transliterate character"
inline constexpr std::intptr_t unique_key_violation = 335544665;    // PRIMARY or UNIQUE KEY violated
inline constexpr std::intptr_t string_truncation = 335544914;  // "string right truncation"
inline constexpr std::intptr_t arith_except = 335544321;      // arithmetic exception/overflow/truncation
inline constexpr std::intptr_t not_null = 335544347;           // validation error (NOT NULL, CHECK)
}  // namespace gds

class DbError : public std::runtime_error {
 public:
  // `message` is the whole text shown to a user (the server's text, or ours); sqlCode 0 and no
  // GDS codes mean the error was found by this layer, not by the server.
  explicit DbError(const std::string& message, int sqlCode = 0, std::vector<std::intptr_t> gdsCodes = {});

  int sqlCode() const { return sqlCode_; }
  // The first GDS code of the status vector (0 when none).
  std::intptr_t gdsCode() const { return gds_.empty() ? 0 : gds_.front(); }
  const std::vector<std::intptr_t>& gdsCodes() const { return gds_; }
  bool hasGds(std::intptr_t code) const;
  // The server's text as it formats its status vector (equals what() for server errors).
  const std::string& serverMessage() const { return text_; }

  // Another transaction changed or locked the same row: the work may be retried.
  bool isUpdateConflict() const;
  bool isLockTimeout() const { return hasGds(gds::lock_timeout); }
  bool isUniqueViolation() const { return hasGds(gds::unique_key_violation) || hasGds(gds::no_dup); }
  bool isForeignKeyViolation() const { return hasGds(gds::foreign_key); }
  bool isTransliteration() const { return hasGds(gds::transliteration_failed); }
  bool isTruncation() const { return hasGds(gds::string_truncation); }

 private:
  int sqlCode_;
  std::vector<std::intptr_t> gds_;
  std::string text_;
};

}  // namespace plat
