// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The card file (".prgi"): what its elements hold and how their values map to the card in
// memory. A card file is read into a CardFileContent, whose values are already in working
// pixels, system colours and ARGB; the card loader builds layers from it. The writer takes
// a CardFileContent made from the open card. Neither knows about layers or widgets, so the
// format can be tested on its own.
//
// Positions are stored on a 0..300 scale of the trimmed card (so they survive a change of
// size or resolution), text sizes in ten-thousandths of the trimmed height and stroke
// widths in pixels of a 2126-pixel-wide card.
//
// The QR code is element `401` (`LayID` 400): the common keys, `Opas`, `QrDark` and
// `QrLight` (colour values) and `QrSite` (only the site address). Readers that walk only the
// ranges of lines, rectangles, ovals, pictures and texts pass over it, so a card with a code
// still opens in them, without it.

#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "documents/project_file.h"
#include "card/canvas.h"
#include "card/card_model.h"
#include "card/object_record.h"

namespace tisnar {

// ---------------------------------------------------------------- conversions

/// The card a file's values are converted against: the working bitmap (bleed included),
/// one side's bleed in pixels, the working resolution and the file's stroke multiplier.
struct CardFileScale {
  QSize bitmap;
  int bleed = 0;
  int workingDpi = kDefaultWorkingDpi;
  int koef = 1;

  int trimmedWidth() const { return bitmap.width() - 2 * bleed; }
  int trimmedHeight() const { return bitmap.height() - 2 * bleed; }
};

/// Width of the card stroke sizes are stored for: 90 mm at 600 dpi.
constexpr double kStrokeReferenceWidth = 2126.0;
/// Edges of the trimmed card on the position scale.
constexpr int kPositionScale = 300;
/// Text sizes are stored in these parts of the trimmed height.
constexpr int kTextSizeScale = 10000;

/// x or y in working pixels → position value; 0 and 300 are the trimmed edges.
int positionXToFile(double x, const CardFileScale& s);
int positionYToFile(double y, const CardFileScale& s);
/// Position value → x or y in working pixels.
int positionXFromFile(qint64 v, const CardFileScale& s);
int positionYFromFile(qint64 v, const CardFileScale& s);
/// A text's size (font height at 600 dpi) → `Size`, and back.
int textSizeToFile(int size, const CardFileScale& s);
int textSizeFromFile(qint64 v, const CardFileScale& s);
/// A stroke width (lines, outlines, dashes, arrow heads) in working pixels → file value,
/// and back (the file's `Koef` multiplies what is read).
int strokeToFile(double px, const CardFileScale& s);
int strokeFromFile(qint64 v, const CardFileScale& s);

// ---------------------------------------------------------------- content

/// `Back`: card-wide settings.
struct CardBackRecord {
  int koef = 1;
  /// Bleed in mm; written and read only for saved projects.
  std::optional<int> bleedMm;
  bool useFrame = false;
  int backFrame = 1;  ///< the frame-width control's value (mm at 600 dpi)
  TColor frameColor = colors::clWhite;
  BackgroundSettings back;
  int marginMm = 3;

  bool operator==(const CardBackRecord&) const = default;
};

/// `Project`: the trimmed card size of a saved project.
struct CardProjectSize {
  int widthMm = 90;
  int heightMm = 50;
  bool operator==(const CardProjectSize&) const = default;
};

/// A whole card file.
struct CardFileContent {
  CardBackRecord back;
  /// The eleven data fields in tag order; saved projects only.
  std::optional<std::array<QString, kDataFieldCount>> data;
  std::optional<CardProjectSize> project;
  /// Layers bottom to top when writing; in the loader's order (lines, rectangles, ovals,
  /// pictures, texts by tag) when read.
  std::vector<ObjectRecord> layers;

  bool operator==(const CardFileContent&) const = default;
};

// ---------------------------------------------------------------- writing and reading

/// Builds the document of `content` in `file` (which is not written to disk here): root
/// `DataBase`, then `Back`, `Data`, `Project` and one element per layer, every key in its
/// fixed order.
void writeCardDocument(TProjectFile& file, const CardFileContent& content,
                       const CardFileScale& scale);

/// What the reader needs besides the file: the card it is read onto.
struct CardReadContext {
  QSize bitmap;   ///< the working bitmap the card is loaded onto
  int bleed = 0;  ///< one side's bleed in pixels, from the bleed already set
  int workingDpi = kDefaultWorkingDpi;
  /// Root of the shipped Data tree (textures and ready pictures are taken from there).
  QString programFolder;
};

/// Reads the card-wide settings of `Back`. Missing or damaged values take their defaults.
CardBackRecord readCardBack(const TProjectFile& file, const CardReadContext& context);
/// Reads `Data` (a missing field gives "Test"); nothing when the file has no `Data`.
std::optional<std::array<QString, kDataFieldCount>> readCardData(const TProjectFile& file);
/// Reads `Project`; a size missing or not above 0 gives 90 × 50, and sizes are limited to
/// what the new-card wizard allows. Nothing when the file has no `Project`.
std::optional<CardProjectSize> readCardProject(const TProjectFile& file);

/// Reads the whole card as the loader needs it: `Back` and the layers the loader
/// recreates (lines 801..811, rectangles 901..911, ovals 501..511, pictures 301..311 whose
/// `LayID` matches, the QR code 401, then texts 10..30), converted with `context` and the file's `Koef`.
/// Values out of their ranges are limited, so a damaged file cannot ask for huge layers.
CardFileContent readCardDocument(const TProjectFile& file, const CardReadContext& context);

}  // namespace tisnar
