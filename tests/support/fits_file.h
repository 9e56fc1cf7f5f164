// Small FITS files for tests, written with CFITSIO: a primary header and
// binary tables of columns given as text forms ("1D", "1E", "1J", "10A").
#pragma once

#include <fitsio.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace symdiag::testing {

// Builds a FITS file on disk from a plain in-memory description, so that a test can state just the
// headers and columns it needs. A FitsContents holds tables, which hold columns; WriteFitsFile
// walks them in order, appending one extension per table after an empty primary array. One CFITSIO
// status runs through the calls, and Check turns it into an exception that names the step.
struct FitsColumn {
  std::string name;
  std::string form;                // "1D", "1E", "1J", "10A", ...
  std::vector<double> numbers;     // for numeric forms
  std::vector<std::string> texts;  // for "A" forms
};

struct FitsTable {
  std::string extensionName = "LIGHTCURVE";
  std::vector<FitsColumn> columns;
  // An unset optional leaves its keyword out of the header altogether, which differs from writing
  // a zero or an empty text.
  std::optional<double> bjdRefInteger;   // BJDREFI
  std::optional<double> bjdRefFraction;  // BJDREFF
  std::optional<std::string> object;     // OBJECT of the table
};

struct FitsContents {
  std::optional<std::string> primaryObject;  // OBJECT of the primary header
  std::vector<FitsTable> tables;
};

inline void Check(int status, const char* what) {
  if (status != 0) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

// Writes `contents` to `path` (replacing any file there).
inline void WriteFitsFile(const std::filesystem::path& path, const FitsContents& contents) {
  // CFITSIO refuses to create a file that already exists, so the old one has to go first.
  std::filesystem::remove(path);
  fitsfile* f = nullptr;
  int status = 0;
  fits_create_diskfile(&f, path.string().c_str(), &status);
  Check(status, "create");
  fits_create_img(f, 8, 0, nullptr, &status);
  if (contents.primaryObject) {
    fits_write_key(f, TSTRING, "OBJECT", const_cast<char*>(contents.primaryObject->c_str()),
                   nullptr, &status);
  }
  // One check covers both calls above: CFITSIO calls return at once when the status already holds
  // an error, so the first failure is kept.
  Check(status, "primary");
  for (const FitsTable& table : contents.tables) {
    std::vector<std::string> names, forms;
    std::vector<char*> namePointers, formPointers;
    for (const FitsColumn& c : table.columns) {
      names.push_back(c.name);
      forms.push_back(c.form);
    }
    // Pointers are taken only once both vectors are full, as a growing vector would move its
    // strings and leave them dangling.
    for (std::size_t k = 0; k < names.size(); ++k) {
      namePointers.push_back(names[k].data());
      formPointers.push_back(forms[k].data());
    }
    std::string extension = table.extensionName;
    // The table starts with 0 rows; writing the columns below extends it. It also becomes the
    // current header unit, so the keywords that follow land in it.
    fits_create_tbl(f, BINARY_TBL, 0, static_cast<int>(names.size()), namePointers.data(),
                    formPointers.data(), nullptr, extension.data(), &status);
    Check(status, "table");
    if (table.bjdRefInteger) {
      double v = *table.bjdRefInteger;
      fits_write_key(f, TDOUBLE, "BJDREFI", &v, nullptr, &status);
    }
    if (table.bjdRefFraction) {
      double v = *table.bjdRefFraction;
      fits_write_key(f, TDOUBLE, "BJDREFF", &v, nullptr, &status);
    }
    if (table.object) {
      fits_write_key(f, TSTRING, "OBJECT", const_cast<char*>(table.object->c_str()), nullptr,
                     &status);
    }
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
      const FitsColumn& c = table.columns[k];
      // CFITSIO counts columns from 1, so k = 0 is column 1.
      const int column = static_cast<int>(k) + 1;
      // Numbers win if a column has both kinds; with neither, nothing is written to it. CFITSIO
      // converts the doubles to the column's form.
      if (!c.numbers.empty()) {
        std::vector<double> values = c.numbers;
        fits_write_col(f, TDOUBLE, column, 1, 1, static_cast<LONGLONG>(values.size()),
                       values.data(), &status);
      } else if (!c.texts.empty()) {
        std::vector<std::string> texts = c.texts;
        std::vector<char*> pointers;
        for (std::string& t : texts) pointers.push_back(t.data());
        fits_write_col(f, TSTRING, column, 1, 1, static_cast<LONGLONG>(pointers.size()),
                       pointers.data(), &status);
      }
      Check(status, "column");
    }
  }
  fits_close_file(f, &status);
  Check(status, "close");
}

}  // namespace symdiag::testing
