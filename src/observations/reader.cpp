/*
 * Loads a data file into the state's observation table, choosing a reader by the file name's
 * extension. The reader fills a temporary list, in which fluxes become magnitudes before the
 * entries are sorted into ObsTime and ObsMag; the derived tables and the view window follow from
 * those. A failed or empty read clears DiagramActive and leaves ObsCount at 0.
 */
#include "observations/reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii_case.h"
#include "observations/fits_reader.h"
#include "observations/flux.h"
#include "observations/observation_list.h"
#include "observations/text_reader.h"
#include "observations/time_sort.h"

namespace symdiag {
namespace {

ReadResult Reject(DiagramState& s, ReadOutcome outcome, std::string reason = {}) {
  s.DiagramActive = 0;
  return ReadResult{outcome, std::move(reason)};
}

// The observations as read become the table, sorted by time, and the
// list's memory goes before the rest of the tables take theirs.
void StoreObservations(DiagramState& s, ObservationList& list) {
  const int count = static_cast<int>(list.Size());
  s.ObsTime.Resize(count);
  s.ObsMag.Resize(count);
  StoreSortedByTime(list, s);
  list.Clear();
  s.ObsCount = count;
}

}  // namespace

DataFormat DataFormatOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.rfind('/');
  // A dot before the last slash belongs to a directory: "run.fits/curve" has its dot at 3 and its
  // slash at 8, so it is text.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) {
    return DataFormat::Text;
  }
  // Only the last extension counts, so "curve.fits.gz" yields "gz" and is read as text.
  const std::string_view extension = fileName.substr(dot + 1);
  if (EqualIgnoringAsciiCase(extension, "csv")) return DataFormat::Csv;
  for (const std::string_view fits : {"fits", "fit", "fts"}) {
    if (EqualIgnoringAsciiCase(extension, fits)) return DataFormat::Fits;
  }
  return DataFormat::Text;
}

ReadResult ReadDataFile(DiagramState& s) {
  s.ObsCount = 0;
  s.FluxConverted = 0;
  // The tables of an earlier file go before this one is read.
  SizeTables(s, 0);
  ObservationList list;
  bool flux = false;
  ReadResult result;
  switch (DataFormatOf(s.FileName)) {
    case DataFormat::Fits:
      result = ReadFitsFile(s.FileName, list, s.Title);
      flux = true;
      break;
    case DataFormat::Csv:
      result = ReadTextFile(s, TextLayout::Csv, list, flux);
      break;
    case DataFormat::Text:
      result = ReadTextFile(s, TextLayout::Classic, list, flux);
      break;
  }
  if (result.outcome != ReadOutcome::Accepted) {
    return Reject(s, result.outcome, std::move(result.reason));
  }
  // A text file holding nothing but blank lines is Accepted by its reader with an empty list, and
  // MedianFlux below needs at least one value.
  if (list.Size() == 0) return Reject(s, ReadOutcome::Rejected);

  if (flux) ConvertFluxToMagnitudes(list);
  StoreObservations(s, list);
  // Comes after StoreObservations, which sets the ObsCount used here and has already released the
  // list's blocks.
  SizeDerivedTables(s, s.ObsCount);
  s.FluxConverted = flux ? 1 : 0;
  SetWholeDataView(s);
  return ReadResult{ReadOutcome::Accepted, {}};
}

void SetWholeMagnitudeRange(DiagramState& s) {
  if (s.ObsCount < 1) return;
  const double* mag = s.ObsMag.Raw();
  const int n = std::min(s.ObsCount, s.ObsMag.Capacity());
  // Observations count from 1, so the first seeds both ends and the loop starts at 2.
  double least = s.ObsMag[1];
  double greatest = least;
  for (int i = 2; i <= n; ++i) {
    least = std::min(least, mag[i]);
    greatest = std::max(greatest, mag[i]);
  }
  s.ViewMagMin = least;
  s.ViewMagMax = greatest;
}

void SetWholeDataView(DiagramState& s) {
  if (s.ObsCount < 1) return;
  // The first and last entries are the time range only because the table is sorted by time.
  s.ViewTimeStart = s.ObsTime[1];
  s.ViewTimeEnd = s.ObsTime[s.ObsCount];
  s.ViewTimeSpan = s.ViewTimeEnd - s.ViewTimeStart;
  SetWholeMagnitudeRange(s);
  // The first of equal largest magnitudes is the faintest.
  const double* mag = s.ObsMag.Raw();
  const int n = std::min(s.ObsCount, s.ObsMag.Capacity());
  int faintest = 1;
  for (int i = 2; i <= n; ++i) {
    // Magnitudes 9.1, 10.2, 10.2 give index 2, since an equal value does not replace the earlier
    // one.
    if (mag[i] > mag[faintest]) faintest = i;
  }
  s.FaintestIndex = faintest;
  s.FaintestMag = s.ObsMag[faintest];
}

}  // namespace symdiag
