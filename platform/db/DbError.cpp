/*
 * Builds the database layer's exception and classifies it by searching its whole list of GDS
 * codes.
 */
#include "platform/db/DbError.h"

#include <algorithm>

namespace plat {

DbError::DbError(const std::string& message, int sqlCode, std::vector<std::intptr_t> gdsCodes)
    : std::runtime_error(message), sqlCode_(sqlCode), gds_(std::move(gdsCodes)), text_(message) {}

bool DbError::hasGds(std::intptr_t code) const { return std::find(gds_.begin(), gds_.end(), code) != gds_.end(); }

// Lock time-outs count too, so an error can satisfy both this and isLockTimeout.
bool DbError::isUpdateConflict() const {
  return hasGds(gds::update_conflict) || hasGds(gds::deadlock) || hasGds(gds::lock_conflict) ||
         hasGds(gds::lock_timeout);
}

}  // namespace plat
