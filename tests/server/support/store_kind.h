// The two stores the service's tests run against.
#pragma once

#include "test_postgres.h"

namespace pellora::service::testing {

enum class StoreKind { sqlite, postgres };

// Whether a test of `kind` has nothing to run against (then it is skipped with kNoPostgres).
inline bool storeMissing(StoreKind kind) {
  return kind == StoreKind::postgres && testPostgresUrl().empty();
}

}  // namespace pellora::service::testing
