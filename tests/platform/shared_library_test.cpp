/*
 * Checks loading a shared library at run time and looking functions up in it, first by the bare
 * calls and then through the table that LoadCfitsio fills. Both steps return an Expected whose
 * error text has to name what was not found. The tests need cfitsio installed under the name
 * CfitsioLibraryName gives.
 */
#include "platform/shared_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "observations/cfitsio.h"

namespace symdiag {
namespace {

using ::testing::HasSubstr;

TEST(SharedLibrary, AMissingLibraryGivesNothingAndTheLoadersReason) {
  const Expected<void*, std::string> library = LoadSharedLibrary("libsymdiag-no-such-library.so.1");
  ASSERT_FALSE(library.has_value());
  EXPECT_THAT(library.error(), HasSubstr("libsymdiag-no-such-library.so.1"));
}

TEST(SharedLibrary, AMissingFunctionGivesNothingAndTheLoadersReason) {
  const Expected<void*, std::string> library = LoadSharedLibrary(CfitsioLibraryName());
  ASSERT_TRUE(library.has_value()) << library.error();
  ASSERT_NE(*library, nullptr);
  // A known function is looked up first, so that the failure below is down to the name and not to
  // the library handle.
  const Expected<void*, std::string> found = SharedLibraryFunction(*library, "ffgky");
  ASSERT_TRUE(found.has_value()) << found.error();
  EXPECT_NE(*found, nullptr);
  const Expected<void*, std::string> missing =
      SharedLibraryFunction(*library, "symdiag_no_such_function");
  ASSERT_FALSE(missing.has_value());
  EXPECT_THAT(missing.error(), HasSubstr("symdiag_no_such_function"));
}

TEST(Cfitsio, LoadedByTheNameOfTheInterfaceBuiltWithAndEveryFunctionFound) {
  EXPECT_EQ(CfitsioLibraryName(), "libcfitsio.so." + std::to_string(CFITSIO_SONAME));
  const Expected<const CfitsioFunctions*, std::string> loaded = LoadCfitsio();
  ASSERT_TRUE(loaded.has_value()) << loaded.error();
  const CfitsioFunctions* fits = *loaded;
  ASSERT_NE(fits, nullptr);
  // The functions have different signatures, so their pointers are cast to one type to stand in a
  // single list.
  for (const void* function : {reinterpret_cast<const void*>(fits->get_errstatus),
                               reinterpret_cast<const void*>(fits->clear_errmsg),
                               reinterpret_cast<const void*>(fits->close_file),
                               reinterpret_cast<const void*>(fits->get_colnum),
                               reinterpret_cast<const void*>(fits->get_coltype),
                               reinterpret_cast<const void*>(fits->read_key),
                               reinterpret_cast<const void*>(fits->read_col),
                               reinterpret_cast<const void*>(fits->get_num_rowsll),
                               reinterpret_cast<const void*>(fits->open_diskfile),
                               reinterpret_cast<const void*>(fits->movabs_hdu)}) {
    EXPECT_NE(function, nullptr);
  }
  // The status text comes through the table as from the library itself.
  char text[FLEN_STATUS] = {};
  // get_errstatus fills the caller's buffer, which must hold FLEN_STATUS characters; a wrong
  // pointer in the table would not give this text.
  fits->get_errstatus(END_OF_FILE, text);
  EXPECT_THAT(std::string(text), HasSubstr("end of file"));
}

}  // namespace
}  // namespace symdiag
