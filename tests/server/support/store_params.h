// Tests over both stores: the store as a test parameter with a readable name, skipped on
// PostgreSQL when no server was given.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "store_kind.h"

namespace pellora::service::testing {

inline void PrintTo(StoreKind kind, std::ostream* out) {
  *out << (kind == StoreKind::sqlite ? "SQLite" : "PostgreSQL");
}

inline std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::sqlite ? "SQLite" : "PostgreSQL";
}

}  // namespace pellora::service::testing

#define PELLORA_SKIP_WITHOUT_STORE(kind)               \
  if (::pellora::service::testing::storeMissing(kind)) \
  GTEST_SKIP() << ::pellora::service::testing::kNoPostgres

#define PELLORA_INSTANTIATE_FOR_BOTH_STORES(suite)                                              \
  INSTANTIATE_TEST_SUITE_P(Stores, suite,                                                       \
                           ::testing::Values(::pellora::service::testing::StoreKind::sqlite,    \
                                             ::pellora::service::testing::StoreKind::postgres), \
                           ::pellora::service::testing::storeKindName)
