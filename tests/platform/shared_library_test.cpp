#include "platform/shared_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "observations/cfitsio.h"

namespace symdiag {
namespace {

using ::testing::HasSubstr;

TEST(SharedLibrary, AMissingLibraryGivesNothingAndTheLoadersReason) {
  std::string error;
  EXPECT_EQ(LoadSharedLibrary("libsymdiag-no-such-library.so.1", error), nullptr);
  EXPECT_THAT(error, HasSubstr("libsymdiag-no-such-library.so.1"));
}

TEST(SharedLibrary, AMissingFunctionGivesNothingAndTheLoadersReason) {
  std::string error;
  void* library = LoadSharedLibrary(CfitsioLibraryName(), error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_NE(SharedLibraryFunction(library, "ffgky", error), nullptr);
  EXPECT_EQ(SharedLibraryFunction(library, "symdiag_no_such_function", error), nullptr);
  EXPECT_THAT(error, HasSubstr("symdiag_no_such_function"));
}

TEST(Cfitsio, LoadedByTheNameOfTheInterfaceBuiltWithAndEveryFunctionFound) {
  EXPECT_EQ(CfitsioLibraryName(), "libcfitsio.so." + std::to_string(CFITSIO_SONAME));
  std::string reason;
  const CfitsioFunctions* fits = LoadCfitsio(reason);
  ASSERT_NE(fits, nullptr) << reason;
  EXPECT_EQ(reason, "");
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
  fits->get_errstatus(END_OF_FILE, text);
  EXPECT_THAT(std::string(text), HasSubstr("end of file"));
}

}  // namespace
}  // namespace symdiag
