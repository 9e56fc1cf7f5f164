#include "observations/fits_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "observations/cfitsio.h"
#include "observations/diagram_state.h"
#include "platform/files.h"

namespace symdiag {
namespace {

constexpr const char* kFluxColumns[] = {"PDCSAP_FLUX", "SAP_FLUX", "KSPSAP_FLUX", "FLUX"};
constexpr LONGLONG kRowsPerRead = 1 << 16;
constexpr double kJulianDateZero = 2400000;

// What a file's tables lack, from the least found to the most: the reason
// names the most that was found.
enum class Lack { NoBinaryTable, NoTime, TimeNotNumeric, NoFlux, FluxNotNumeric };

std::string ReasonFor(Lack lack) {
  switch (lack) {
    case Lack::NoBinaryTable:
      return "no binary table with TIME and flux";
    case Lack::NoTime:
      return "no TIME column";
    case Lack::TimeNotNumeric:
      return "TIME column not numeric";
    case Lack::NoFlux:
      return "no flux column (PDCSAP_FLUX, SAP_FLUX, KSPSAP_FLUX, FLUX)";
    case Lack::FluxNotNumeric:
      return "flux column not numeric";
  }
  return {};
}

ReadResult Refuse(std::string reason) {
  return ReadResult{ReadOutcome::Refused, std::move(reason)};
}

// The library keeps a stack of messages for every failure; none is shown,
// so each is dropped once its failure is handled.
void ForgetFitsMessages() {
  Fits().clear_errmsg();
}

// The library's short text for `status`; its messages are forgotten.
std::string StatusText(int status) {
  char text[FLEN_STATUS] = {};
  Fits().get_errstatus(status, text);
  ForgetFitsMessages();
  return text;
}

// The open file, closed on every way out.
class FitsFile {
 public:
  FitsFile() = default;
  FitsFile(const FitsFile&) = delete;
  FitsFile& operator=(const FitsFile&) = delete;
  ~FitsFile() {
    if (file_ == nullptr) return;
    int status = 0;
    Fits().close_file(file_, &status);
    ForgetFitsMessages();
  }
  fitsfile* file_ = nullptr;
};

bool IsNumericType(int type) {
  switch (type) {
    case TBYTE:
    case TSBYTE:
    case TSHORT:
    case TUSHORT:
    case TINT:
    case TUINT:
    case TLONG:
    case TULONG:
    case TLONGLONG:
    case TULONGLONG:
    case TFLOAT:
    case TDOUBLE:
      return true;
    default:
      return false;
  }
}

enum class ColumnState { Missing, NotNumeric, Usable };

// A column is usable when it holds one number a row.
ColumnState FindColumn(fitsfile* f, const char* name, int& column) {
  int status = 0;
  std::string templ(name);
  Fits().get_colnum(f, CASEINSEN, templ.data(), &column, &status);
  if (status == COL_NOT_UNIQUE) status = 0;  // the first of them
  if (status != 0) {
    ForgetFitsMessages();
    return ColumnState::Missing;
  }
  int type = 0;
  long repeat = 0;
  long width = 0;
  Fits().get_coltype(f, column, &type, &repeat, &width, &status);
  if (status != 0) {
    ForgetFitsMessages();
    return ColumnState::NotNumeric;
  }
  return IsNumericType(type) && repeat == 1 ? ColumnState::Usable : ColumnState::NotNumeric;
}

std::optional<double> NumberKey(fitsfile* f, const char* name) {
  int status = 0;
  double value = 0;
  Fits().read_key(f, TDOUBLE, name, &value, nullptr, &status);
  if (status != 0) {
    ForgetFitsMessages();
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::string> TextKey(fitsfile* f, const char* name) {
  int status = 0;
  char value[FLEN_VALUE] = {};
  Fits().read_key(f, TSTRING, name, value, nullptr, &status);
  if (status != 0) {
    ForgetFitsMessages();
    return std::nullopt;
  }
  std::string text(value);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return std::nullopt;
  return text;
}

// What turns the table's times into BJD - 2400000: the reference day of
// TESS and Kepler files, as a whole and a fraction kept apart for their
// precision. Without one the times stay as the file gives them.
double TimeOffset(fitsfile* f) {
  if (const std::optional<double> whole = NumberKey(f, "BJDREFI")) {
    return (*whole - kJulianDateZero) + NumberKey(f, "BJDREFF").value_or(0);
  }
  if (const std::optional<double> reference = NumberKey(f, "BJDREF")) {
    return *reference - kJulianDateZero;
  }
  return 0;
}

struct LightCurveTable {
  int timeColumn = 0;
  int fluxColumn = 0;
  std::optional<int> qualityColumn;
};

// The current HDU as a light curve table, or what it lacks.
std::optional<LightCurveTable> AsLightCurve(fitsfile* f, Lack& lack) {
  LightCurveTable table;
  const ColumnState time = FindColumn(f, "TIME", table.timeColumn);
  if (time != ColumnState::Usable) {
    lack = std::max(lack, time == ColumnState::Missing ? Lack::NoTime : Lack::TimeNotNumeric);
    return std::nullopt;
  }
  ColumnState best = ColumnState::Missing;
  for (const char* name : kFluxColumns) {
    const ColumnState flux = FindColumn(f, name, table.fluxColumn);
    if (flux == ColumnState::Usable) {
      best = flux;
      break;
    }
    best = std::max(best, flux);
  }
  if (best != ColumnState::Usable) {
    lack = std::max(lack, best == ColumnState::Missing ? Lack::NoFlux : Lack::FluxNotNumeric);
    return std::nullopt;
  }
  int quality = 0;
  if (FindColumn(f, "QUALITY", quality) == ColumnState::Usable) table.qualityColumn = quality;
  return table;
}

// Reads one column's rows first .. first + n - 1 as doubles; an undefined
// value reads as `undefined`.
void ReadColumn(fitsfile* f, int column, LONGLONG first, std::vector<double>& into,
                double undefined, int& status) {
  int anyUndefined = 0;
  Fits().read_col(f, TDOUBLE, column, first, 1, static_cast<LONGLONG>(into.size()), &undefined,
                  into.data(), &anyUndefined, &status);
}

// The rows of the table, a block at a time, so that a table claiming more
// rows than the file holds costs no more memory than one block.
ReadResult ReadRows(fitsfile* f, const LightCurveTable& table, ObservationList& out) {
  const double offset = TimeOffset(f);
  int status = 0;
  LONGLONG rows = 0;
  Fits().get_num_rowsll(f, &rows, &status);
  if (status != 0) return Refuse("cannot read the light curve table: " + StatusText(status));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> time;
  std::vector<double> flux;
  std::vector<double> quality;
  for (LONGLONG first = 1; first <= rows; first += kRowsPerRead) {
    const auto n = static_cast<std::size_t>(std::min(kRowsPerRead, rows - first + 1));
    time.resize(n);
    flux.resize(n);
    quality.assign(n, 0);
    ReadColumn(f, table.timeColumn, first, time, nan, status);
    ReadColumn(f, table.fluxColumn, first, flux, nan, status);
    if (table.qualityColumn) ReadColumn(f, *table.qualityColumn, first, quality, 0, status);
    if (status != 0) return Refuse("cannot read the light curve table: " + StatusText(status));
    for (std::size_t k = 0; k < n; ++k) {
      const double t = time[k] + offset;
      if (quality[k] != 0 || !std::isfinite(t) || !std::isfinite(flux[k]) || !(flux[k] > 0)) {
        continue;
      }
      if (!AddWithinLimit(out, t, flux[k])) return Refuse(kTooManyObservations);
    }
  }
  if (out.Size() == 0) return Refuse("no usable rows in the light curve table");
  return ReadResult{ReadOutcome::Accepted, {}};
}

// --- headers checked before the library sees them ---
//
// CFITSIO copies header values into fixed buffers without always checking
// their length (a 70-character unquoted TTYPE value overflows one, and the
// fortified C library ends the program). So each header is walked here
// first: only printable ASCII, as the standard demands, and no value field
// filled to its last column without a quote or a comment.

constexpr std::size_t kBlock = 2880;
constexpr std::size_t kCard = 80;

bool IsSoundCard(std::string_view card) {
  for (const char c : card) {
    if (c < 32 || c > 126) return false;
  }
  if (card.substr(8, 2) != "= ") return true;
  const std::string_view value = card.substr(10);
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string_view::npos || value[first] == '\'') return true;
  return value.find('/') != std::string_view::npos || value.back() == ' ';
}

// The whole number of a card "NAME    = value" when its keyword is `name`.
std::optional<long long> CardNumber(std::string_view card, std::string_view name) {
  std::string keyword(name);
  keyword.resize(8, ' ');
  if (card.substr(0, 8) != keyword || card.substr(8, 2) != "= ") return std::nullopt;
  std::size_t i = 10;
  while (i < card.size() && card[i] == ' ') ++i;
  bool negative = false;
  if (i < card.size() && (card[i] == '-' || card[i] == '+')) negative = card[i++] == '-';
  long long value = 0;
  bool digits = false;
  for (; i < card.size() && card[i] >= '0' && card[i] <= '9'; ++i) {
    digits = true;
    value = value > (1LL << 50) ? (1LL << 50) : value * 10 + (card[i] - '0');
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

// The n of a card "NAXISn  = ...", 0 for any other card.
long long AxisNumber(std::string_view card) {
  if (card.substr(0, 5) != "NAXIS") return 0;
  long long n = 0;
  for (std::size_t i = 5; i < 8 && card[i] >= '0' && card[i] <= '9'; ++i)
    n = n * 10 + (card[i] - '0');
  return n;
}

class HeaderWalk {
 public:
  explicit HeaderWalk(ByteReader& in) : in_(in) {}

  // True when every header the file holds is sound.
  bool Sound() {
    std::vector<char> block(kBlock);
    for (;;) {
      long long bitpix = 8, naxis = 0, pcount = 0, gcount = 1;
      std::vector<long long> axes;
      bool ended = false;
      while (!ended) {
        // A short file: the library finds it short itself.
        if (in_.Read(reinterpret_cast<unsigned char*>(block.data()), kBlock) < kBlock) return true;
        for (std::size_t at = 0; at < kBlock && !ended; at += kCard) {
          const std::string_view card(block.data() + at, kCard);
          if (!IsSoundCard(card)) return false;
          if (card.substr(0, 8) == "END     ") ended = true;
          if (const auto v = CardNumber(card, "BITPIX")) bitpix = *v;
          if (const auto v = CardNumber(card, "NAXIS")) naxis = *v;
          if (const auto v = CardNumber(card, "PCOUNT")) pcount = *v;
          if (const auto v = CardNumber(card, "GCOUNT")) gcount = *v;
          if (const long long k = AxisNumber(card); k >= 1) {
            if (const auto v = CardNumber(card, card.substr(0, 8))) {
              if (axes.size() < static_cast<std::size_t>(k))
                axes.resize(static_cast<std::size_t>(k), 0);
              axes[static_cast<std::size_t>(k - 1)] = *v;
            }
          }
        }
      }
      const std::optional<unsigned long long> size = DataSize(bitpix, naxis, axes, pcount, gcount);
      // A size beyond any file: the library cannot go past it either.
      if (!size) return true;
      // Past the end of a short file the next block comes back short.
      in_.Skip(*size);
    }
  }

 private:
  static std::optional<unsigned long long> DataSize(long long bitpix, long long naxis,
                                                    const std::vector<long long>& axes,
                                                    long long pcount, long long gcount) {
    constexpr unsigned long long kCap = 1ULL << 50;
    if (naxis <= 0) return 0;
    unsigned long long elements = 1;
    for (long long k = 0; k < naxis; ++k) {
      const long long axis = k < static_cast<long long>(axes.size()) ? axes[k] : 0;
      if (axis < 0) return std::nullopt;
      elements =
          std::min<unsigned long long>(elements * static_cast<unsigned long long>(axis), kCap);
      if (elements == 0) break;
    }
    const unsigned long long bytes =
        static_cast<unsigned long long>(bitpix < 0 ? -bitpix : bitpix) / 8;
    const unsigned long long size =
        bytes * static_cast<unsigned long long>(std::max(gcount, 1LL)) *
        (static_cast<unsigned long long>(std::max(pcount, 0LL)) + elements);
    if (size >= kCap) return std::nullopt;
    return (size + kBlock - 1) / kBlock * kBlock;
  }

  ByteReader& in_;
};

}  // namespace

ReadResult ReadFitsFile(const std::string& path, ObservationList& out, std::string& title) {
  // Opened first as every data file is, so that only a readable regular
  // file reaches the library.
  {
    ByteReader probe;
    if (const std::error_code error = probe.Open(path)) {
      return ReadResult{ReadOutcome::CannotOpen, error.message()};
    }
    if (!HeaderWalk(probe).Sound()) return Refuse("not a FITS file: unreadable header");
  }
  // The library is loaded with the first FITS file.
  if (const auto loaded = LoadCfitsio(); !loaded) return Refuse(loaded.error());
  FitsFile file;
  int status = 0;
  // The disk-file opening takes the name as it is, never as the library's
  // extended syntax ("name[1]", "name(...)").
  Fits().open_diskfile(&file.file_, path.c_str(), READONLY, &status);
  if (status != 0) {
    file.file_ = nullptr;
    return Refuse("not a FITS file: " + StatusText(status));
  }
  fitsfile* f = file.file_;
  std::optional<std::string> object = TextKey(f, "OBJECT");

  Lack lack = Lack::NoBinaryTable;
  for (int hdu = 2;; ++hdu) {
    int type = 0;
    Fits().movabs_hdu(f, hdu, &type, &status);
    if (status != 0) {
      if (status == END_OF_FILE || lack != Lack::NoBinaryTable) {
        ForgetFitsMessages();
        return Refuse(ReasonFor(lack));
      }
      return Refuse("cannot read the FITS file: " + StatusText(status));
    }
    if (type != BINARY_TBL) continue;
    lack = std::max(lack, Lack::NoTime);
    const std::optional<LightCurveTable> table = AsLightCurve(f, lack);
    if (!table) continue;
    if (std::optional<std::string> tableObject = TextKey(f, "OBJECT")) object = tableObject;
    ReadResult result = ReadRows(f, *table, out);
    if (result.outcome == ReadOutcome::Accepted && object) title = object->substr(0, kTitleLength);
    return result;
  }
}

}  // namespace symdiag
