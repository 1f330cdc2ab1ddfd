// Libraries loaded while the program runs: the C library's maths (always there) for a real one,
// names no system has for missing ones.
#include "platform/dynlib/shared_library.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/dynlib/loaded_table.h"

namespace pellora::dynlib {
namespace {

// The name glibc gives its maths library on Linux; the tests that load it need such a system.
constexpr const char* kMaths = "libm.so.6";
constexpr const char* kMissing = "libpellora-no-such-library.so.1";

using Unary = double (*)(double);

TEST(SharedLibrary, ARealLibraryGivesItsFunctions) {
  SharedLibrary maths(kMaths);
  ASSERT_TRUE(maths.loaded()) << maths.error();
  EXPECT_TRUE(maths.error().empty());
  const Unary cosine = maths.symbol<Unary>("cos");
  ASSERT_NE(cosine, nullptr) << maths.error();
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  // The double nearest to pi is off by about 1e-16, which moves the cosine by far less than a
  // double can show next to -1.
  EXPECT_DOUBLE_EQ(cosine(3.141592653589793), -1.0);

  EXPECT_EQ(maths.symbol<Unary>("pellora_no_such_function"), nullptr);
  EXPECT_NE(maths.error().find("pellora_no_such_function"), std::string::npos) << maths.error();
  Unary sine = nullptr;
  EXPECT_TRUE(maths.bind("sin", sine));
  EXPECT_DOUBLE_EQ(sine(0.0), 0.0);
  EXPECT_TRUE(maths.error().empty()) << "a found symbol clears the last error";
}

TEST(SharedLibrary, NothingLoadedGivesNoFunctionsAndSaysWhy) {
  struct Case {
    const char* name;
    const char* error;  // part of the error
  };
  const Case cases[] = {
      {kMissing, kMissing},
      {"", "no library named"},  // never the program itself, which an empty name would give
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedLibrary library(c.name);
    EXPECT_FALSE(library.loaded());
    EXPECT_NE(library.error().find(c.error), std::string::npos) << library.error();
    // Starts out as a working function, so the null found afterwards can only have been written by
    // the failed bind.
    Unary cosine = [](double) { return 2.0; };  // overwritten with null
    EXPECT_FALSE(library.bind("cos", cosine));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_NE(library.error().find(c.error), std::string::npos) << "the load error stays";
  }
  SharedLibrary none;
  EXPECT_FALSE(none.loaded());
  EXPECT_EQ(none.symbol<Unary>("cos"), nullptr);
  EXPECT_FALSE(none.error().empty());
}

TEST(SharedLibrary, MovingHandsTheLibraryOn) {
  SharedLibrary first(kMaths);
  SharedLibrary second(std::move(first));
  EXPECT_FALSE(first.loaded());  // the moved-from one is empty
  ASSERT_TRUE(second.loaded());
  // The target starts with a failed load and its error, so the assignment has to replace both the
  // library and the old error text.
  SharedLibrary third(kMissing);
  third = std::move(second);
  ASSERT_TRUE(third.loaded());
  EXPECT_TRUE(third.error().empty());
  EXPECT_DOUBLE_EQ(third.symbol<Unary>("cos")(0.0), 1.0);
}

struct MathsTable {
  Unary cos = nullptr;
  Unary sqrt = nullptr;
};

// A plain int is enough, as the test reads it only after joining its threads.
int fills = 0;  // calls of fillMaths, under the loader's lock

// An empty result means the table is whole; other text is the reason it is refused.
std::string fillMaths(SharedLibrary& library, MathsTable& table) {
  ++fills;
  // The && stops at the first symbol that is not found. This keeps its error for the return below,
  // since a later bind that succeeded would clear it.
  const bool whole = library.bind("cos", table.cos) && library.bind("sqrt", table.sqrt);
  return whole ? std::string() : library.error();
}

struct HalfTable {
  Unary cos = nullptr;
};

// Fails after the library itself has loaded, so a refused set-up is tested apart from a missing
// library.
std::string refuseHalf(SharedLibrary&, HalfTable&) {
  return "set-up failed";
}

TEST(LoadedTable, EachLibraryIsLoadedOnceForEveryThread) {
  // Sized before the threads start: each writes to its own slot, and no slot moves while a thread
  // holds a reference to it.
  std::vector<LoadedTable<MathsTable>> seen(4);
  std::vector<std::thread> threads;
  for (LoadedTable<MathsTable>& slot : seen)
    threads.emplace_back([&slot] { slot = loadTable<MathsTable>(kMaths, &fillMaths); });
  for (std::thread& t : threads)
    t.join();
  // If the test below runs first, this holds only when a library that does not load never reaches
  // its fill function, because fillMaths is passed with kMissing there too.
  EXPECT_EQ(fills, 1);  // once for the process, whatever ran before
  for (const LoadedTable<MathsTable>& loaded : seen) {
    ASSERT_NE(loaded.table, nullptr) << loaded.error;
    EXPECT_EQ(loaded.table, seen.front().table);
    EXPECT_TRUE(loaded.error.empty());
  }
  EXPECT_DOUBLE_EQ(seen.front().table->sqrt(9.0), 3.0);
}

TEST(LoadedTable, AMissingLibraryOrAFailedSetUpGivesItsErrorEveryTime) {
  // The second round asks again after a failure, which must give the same error and not an empty
  // table without a reason.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const LoadedTable<MathsTable> missing = loadTable<MathsTable>(kMissing, &fillMaths);
    EXPECT_EQ(missing.table, nullptr);
    EXPECT_NE(missing.error.find(kMissing), std::string::npos) << missing.error;
    const LoadedTable<HalfTable> refused = loadTable<HalfTable>(kMaths, &refuseHalf);
    EXPECT_EQ(refused.table, nullptr);
    EXPECT_EQ(refused.error, "set-up failed");
  }
}

}  // namespace
}  // namespace pellora::dynlib
