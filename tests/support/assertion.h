// EXPECT_ASSERTION(statement, pattern): a misuse the code checks with PELLORA_ASSERT. Where
// assertions are on (Debug and sanitizer builds) the statement must stop the program with a
// message matching `pattern`; elsewhere it runs, and the test goes on to check what the code
// does instead (a refused call, a value kept in range).
#pragma once

#include <gtest/gtest.h>

#include "core/check.h"

#define EXPECT_ASSERTION(statement, pattern)  \
  do {                                        \
    if constexpr (::pellora::kAssertionsOn) { \
      EXPECT_DEATH(statement, pattern);       \
    } else {                                  \
      statement;                              \
    }                                         \
  } while (false)
