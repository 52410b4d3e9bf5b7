// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "card/background.h"
#include "card/data_fields.h"
#include "card/flatten.h"
#include "card/picture_layer.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"
#include "platform/jpeg_writer.h"
#include "platform/paths.h"
#include "texts/named_texts.h"

namespace tisnar {

// ---------------------------------------------------------------- canvas

void sizeCanvas(const CardSettings& settings, TCanvas& sender) {
  // Sets up the canvas, reads card files onto it, and writes the open card back out as a card file
  // plus a JPEG thumbnail. It also names the files and folders involved. Loading runs
  // CreateCardFromXML, then readCardDocument, then applyBack and paintBackground, then buildLayer
  // for each record, then restoreZOrder; the callers size and clear the canvas first, so the
  // reader and painter work at the final size. Saving runs cardFileContent and writeCardDocument
  // into a staged file, and previewPicture of the flattened canvas into a staged JPEG; renames
  // then put the picture in place before the card. A process-wide hook set by setSaveStageHook can
  // stop a save between these steps. This line gives the canvas the pixel size that the settings
  // work out.
  sender.setBitmapSize(settings.bitmapSizePx(), 0xFFFFFFFF);
}

// Sizes the card's own editor canvas from its own settings; openCard and revertToOriginal call
// this before clearToWhite and loading.
void sizeCanvas(TCard& card) { sizeCanvas(card.settings, card.canvas); }

// Folder strings are joined by plain concatenation with no separator added. For example, num 3
// gives programFolder + the kind's blank folder + "3.prgi".
QString blankPath(const QString& programFolder, CardKind kind, int num) {
  return programFolder + cardKindInfo(kind).blankFolder + QString::number(num) +
         QStringLiteral(".prgi");
}

// ---------------------------------------------------------------- loading

namespace {

/// Background, frame and margin of the file into the card's settings: the controls of the
/// other background kinds keep their values.
void applyBack(CardSettings& settings, const CardBackRecord& b) {
  // Margin, frame switch and back frame always come from the file. The frame colour comes from the
  // file only when the file turns the frame on, so a frameless file leaves the colour last chosen.
  settings.marginMm = b.marginMm;
  settings.useFrame = b.useFrame;
  if (b.useFrame) settings.frameColor = b.frameColor;
  settings.backFrame = b.backFrame;
  BackgroundSettings& back = settings.back;
  back.kind = b.back.kind;
  // Only the fields of the file's own background kind are copied. For example, a Solid file leaves
  // color1, color2, gradType and file untouched.
  switch (b.back.kind) {
    case BackKind::Solid:
      back.color = b.back.color;
      break;
    case BackKind::Two:
      back.color1 = b.back.color1;
      back.color2 = b.back.color2;
      back.gradType = b.back.gradType;
      break;
    case BackKind::Texture:
    case BackKind::Picture:
    case BackKind::File:
      back.file = b.back.file;
      break;
  }
}

/// Puts every layer of the canvas at its file's z-order: a stable sort by `LayerIndex`
/// (layers not from the file count as 0), so a file whose indexes have gaps or repeats
/// still keeps its order.
void restoreZOrder(TCanvas& canvas, const std::vector<std::pair<TPositionedLayer*, int>>& built) {
  struct Entry {
    TPositionedLayer* layer;
    int index;
  };
  std::vector<Entry> entries;
  for (const auto& l : canvas.layers()) {
    // Linear search for each canvas layer. A layer built from the file takes its LayerIndex; any
    // other layer keeps key 0 and so stays ahead of every file layer with a higher index.
    int index = 0;
    for (const auto& [layer, layerIndex] : built)
      if (layer == l.get()) index = layerIndex;
    entries.push_back({l.get(), index});
  }
  // Example: canvas order [X, A, B, C], where X is not from the file and A=2, B=0, C=2, gives keys
  // [0, 2, 0, 2] and sorted order [X, B, A, C]. Equal keys keep their canvas order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.index < b.index; });
  // Moving each entry to position p in turn works because positions 0..p−1 already hold the first
  // p sorted entries, so the layer is always found at p or later and earlier places are not
  // disturbed.
  for (int p = 0; p < int(entries.size()); ++p)
    canvas.layers().move(canvas.layers().indexOf(entries[size_t(p)].layer), p);
}

}  // namespace

Status CreateCardFromXML(TCard& card, int kind, int num, const QString& filePath, TCanvas* sender,
                         LoadOrigin* origin) {
  // Whatever canvas receives the layers, the settings, layer texts and free texts changed below
  // are those of `card`.
  TCanvas& canvas = sender ? *sender : card.canvas;
  QString path;
  // A code that maps to no card kind leaves `path` empty and the card's kind unchanged, so then
  // only `filePath` can supply the file.
  if (const auto k = cardKindFromCode(kind)) {
    path = blankPath(card.roots.programFolder, *k, num);
    card.settings.kind = *k;
  }
  if (!filePath.isEmpty()) path = filePath;
  // The origin is recorded before the file is checked, so even a load that fails becomes the one a
  // later revert repeats.
  if (origin) *origin = LoadOrigin{filePath, kind, num};
  // A missing file fails before the canvas or any setting other than the kind is touched.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return Status::failure(namedText(NamedText::MSG_CARD_FILE_NOT_FOUND), path);

  TProjectFile file;
  file.SetFileName(path);
  if (Status s = file.OpenFile(true); !s)
    return Status::failure(namedText(NamedText::MSG_NOT_CARD_FILE),
                           path + QStringLiteral(": ") + s.message());

  // The reader places records using the canvas's current pixel size, the bleed in pixels and the
  // working DPI, which is why the canvas must already be sized.
  CardReadContext context;
  context.bitmap = canvas.bitmap().size();
  context.bleed = card.settings.BleedPx();
  context.workingDpi = card.settings.workingDpi;
  context.programFolder = card.roots.programFolder;
  const CardFileContent content = readCardDocument(file, context);
  // The file is closed before any layer is built; everything needed from it is in `content`.
  file.CloseFile();

  applyBack(card.settings, content.back);
  paintBackground(canvas, card.settings);  // a missing picture keeps the white card

  std::vector<std::pair<TPositionedLayer*, int>> built;
  card.layerTexts.clear();
  int nextFreeTag = kFirstFreeTextTag;
  // Each record is a copy, so its text and tag can be changed without altering `content`.
  for (ObjectRecord r : content.layers) {
    if (r.kind == LayerKind::lkDataText) {
      // A data text shows the card's current value for the field its tag names, not the string
      // stored in the file.
      r.text = card.dataText(*dataFieldFromTag(r.tag));
    } else if (r.kind == LayerKind::lkFreeText) {
      // Free texts are numbered from 21 without gaps, each string at its tag's entry.
      r.tag = nextFreeTag++;
      // Example: free texts tagged 21, 24 and 30 in the file become 21, 22 and 23, in file order.
      // The string is stored in the card here only when loading onto a canvas other than the
      // card's own.
      if (&canvas != &card.canvas) card.setFreeText(r.tag, r.text);
    }
    // A record that buildLayer turns into no layer returns null and takes no part in the z-order
    // restore.
    if (TPositionedLayer* layer = buildLayer(card, r, canvas, card.settings.workingDpi))
      built.emplace_back(layer, r.layerIndex);
  }
  restoreZOrder(canvas, built);
  return {};
}

bool loadProjectData(TCard& card, const QString& path) {
  // Any file of the project leads to its card file; for example, "/p/Shop.jpg" gives
  // "/p/Shop.prgi".
  const QString file =
      QFileInfo(path).path() + u'/' + ExtractBareFileName(path) + QStringLiteral(".prgi");
  // Returns false, with the card untouched, when that file is missing or cannot be opened;
  // otherwise fields, size, size choice and bleed are all overwritten.
  if (!QFileInfo(file).isFile()) return false;
  TProjectFile project;
  project.SetFileName(file);
  if (!project.OpenFile(true)) return false;
  const auto data = readCardData(project);
  for (DataField f : allDataFields())
    card.setDataText(f, data ? (*data)[size_t(f)] : QStringLiteral("Test"));
  const CardProjectSize size = readCardProject(project).value_or(CardProjectSize{});
  card.settings.widthMm = size.widthMm;
  card.settings.heightMm = size.heightMm;
  // Only exactly 90 × 50 selects the vsRus preset; any other size, 50 × 90 included, is the custom
  // size.
  card.settings.sizeChoice =
      (size.widthMm == 90 && size.heightMm == 50) ? SizeChoice::vsRus : SizeChoice::vaPro;
  const TElementDocXML* back = project.GetElementXML(u"Back");
  // BackObrez is clamped to 0..5, so 7 becomes 5 and −2 becomes 0; a file without a Back element
  // gives no bleed.
  card.settings.bleedMm =
      back ? int(std::clamp<qint64>(project.ReadInteger(u"BackObrez", 0, back), 0, 5)) : 0;
  project.CloseFile();
  return true;
}

// ---------------------------------------------------------------- saving

CardFileContent cardFileContent(const TCard& card, bool isProject, bool allData) {
  CardFileContent content;
  const CardSettings& s = card.settings;
  CardBackRecord& b = content.back;
  b.koef = 1;
  // Bleed goes only into a project saved with all data, as does the size below; otherwise bleedMm
  // stays as CardBackRecord constructs it.
  if (isProject && allData) b.bleedMm = s.bleedMm;
  b.useFrame = s.useFrame;
  b.backFrame = s.backFrame;
  b.frameColor = s.frameColor;
  b.back = s.back;
  b.marginMm = s.marginMm;
  // Data texts are written into any project, even one saved without allData.
  if (isProject) content.data = card.dataTexts;
  if (isProject && allData) {
    QSize mm(s.widthMm, s.heightMm);
    // A preset size replaces the stored width and height. Both sides are then clamped to 30..150
    // mm, so 200 × 20 is written as 150 × 30.
    if (s.sizeChoice != SizeChoice::vaPro) mm = standardSizeMm(s.sizeChoice);
    content.project =
        CardProjectSize{std::clamp(mm.width(), 30, 150), std::clamp(mm.height(), 30, 150)};
  }

  int index = 0;
  for (const auto& layer : card.canvas.layers()) {
    std::optional<ObjectRecord> r = recordOf(card, *layer);
    if (!r) continue;  // the grid belongs to the editor, not to the card
    ObjectRecord stored = fileRecord(std::move(*r));
    // Indexes count only the layers written, so they run 0, 1, 2… with no gap for a skipped grid;
    // the loader sorts by them.
    stored.layerIndex = index++;
    content.layers.push_back(std::move(stored));
  }
  return content;
}

namespace {

/// Keys' cubic convolution kernel (a = −0.5).
double cubicWeight(double x) {
  // Worked values: w(0) = 1, w(0.5) = 0.5625, w(1) = 0, w(1.5) = −0.0625, and w(x) = 0 from 2 on.
  // The negative lobe can push results outside 0..255, which previewPicture clamps.
  x = std::abs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

// A contiguous run of source samples: weights[k] applies to source index first + k.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

/// Weights of every output position along one axis; when shrinking, the kernel is widened
/// by the scale so that every source pixel contributes (no aliasing).
std::vector<Tap> cubicTaps(int from, int to) {
  // One tap per output position; a `to` of zero or less gives none.
  std::vector<Tap> taps(size_t(std::max(0, to)));
  const double scale = double(to) / from;
  // Shrinking 400 → 200 (scale 0.5) gives support 4 and stretch 0.5. Output 0 is centred at source
  // 0.5 and uses sources 0..4, at kernel arguments −0.25, 0.25, 0.75, 1.25 and 1.75.
  const double support = scale < 1 ? 2.0 / scale : 2.0;
  const double stretch = scale < 1 ? scale : 1.0;
  for (int i = 0; i < to; ++i) {
    // Maps the output pixel's centre back into source coordinates. Enlarging 100 → 200, output 0
    // sits at −0.25, so only sources 0 and 1 fall inside after the clamp to the image.
    const double centre = (i + 0.5) / scale - 0.5;
    // floor+1 and ceil−1 keep only samples strictly inside the support, where the weight can be
    // non-zero, before clamping to 0..from−1.
    const int lo = std::max(0, int(std::floor(centre - support)) + 1);
    const int hi = std::min(from - 1, int(std::ceil(centre + support)) - 1);
    Tap& t = taps[size_t(i)];
    t.first = lo;
    double sum = 0;
    for (int j = lo; j <= hi; ++j) {
      const double w = cubicWeight((j - centre) * stretch);
      t.weights.push_back(float(w));
      sum += w;
    }
    // Normalising makes each tap sum to 1, so a flat colour stays flat even where the edge clamp
    // dropped samples; a zero sum is left as is.
    if (sum != 0)
      for (float& w : t.weights) w = float(w / sum);
  }
  return taps;
}

}  // namespace

// An empty image or a width of zero or less gives a null image.
QImage previewPicture(const QImage& flat, int width) {
  if (flat.isNull() || width <= 0) return {};
  // RGB888 stores three bytes per pixel with no padding inside a pixel, which the byte arithmetic
  // below relies on.
  const QImage src = flat.convertToFormat(QImage::Format_RGB888);
  // The height keeps the aspect ratio, rounds half to even and is at least 1. For example, 400 ×
  // 250 at width 100 gives 62.5, hence 62.
  const int height = std::max(1, roundHalfEven(double(src.height()) * width / src.width()));
  const std::vector<Tap> xs = cubicTaps(src.width(), width), ys = cubicTaps(src.height(), height);

  // Horizontal pass into floats, then the vertical pass into the picture.
  std::vector<float> rows(size_t(src.height()) * size_t(width) * 3);
  // First pass: each source row is resampled to `width` pixels and kept as unclamped floats, so
  // overshoot is not cut before the second pass.
  for (int y = 0; y < src.height(); ++y) {
    const uchar* line = src.constScanLine(y);
    float* out = rows.data() + size_t(y) * size_t(width) * 3;
    for (int x = 0; x < width; ++x) {
      const Tap& t = xs[size_t(x)];
      float c[3] = {0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const uchar* px = line + size_t(t.first + int(k)) * 3;
        for (int ch = 0; ch < 3; ++ch) c[ch] += t.weights[k] * px[ch];
      }
      for (int ch = 0; ch < 3; ++ch) out[size_t(x) * 3 + size_t(ch)] = c[ch];
    }
  }
  QImage result(width, height, QImage::Format_RGB888);
  // Second pass: each output row mixes whole rows of the float buffer; x runs over bytes, three
  // channels per pixel.
  for (int y = 0; y < height; ++y) {
    const Tap& t = ys[size_t(y)];
    uchar* line = result.scanLine(y);
    for (int x = 0; x < width * 3; ++x) {
      float c = 0;
      for (size_t k = 0; k < t.weights.size(); ++k)
        c += t.weights[k] * rows[size_t(t.first + int(k)) * size_t(width) * 3 + size_t(x)];
      // Rounding and clamping to 0..255 happen only here, once both passes have added their
      // negative weights.
      line[x] = uchar(std::clamp(int(std::lround(c)), 0, 255));
    }
  }
  return result;
}

namespace {

// A function-local static holds the hook for the whole process; it starts empty.
SaveStageHook& saveStageHook() {
  static SaveStageHook hook;
  return hook;
}

SaveInterrupt atStage(SaveStage stage) {
  const SaveStageHook& hook = saveStageHook();
  // Without a hook every stage continues.
  return hook ? hook(stage) : SaveInterrupt::Continue;
}

/// Replaces `target` by `staged` in one step (the old file stays until the new one is in).
bool replaceFile(const QString& staged, const QString& target, QString* error) {
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(staged.toStdString()),
                          std::filesystem::path(target.toStdString()), ec);
  // The error text is filled only when the caller asks for it; putOldPictureBack passes none and
  // ignores the result.
  if (ec && error) *error = QString::fromStdString(ec.message());
  return !ec;
}

/// A second name for the old picture while the new one replaces it, so that a failure to
/// put the new card in place can bring the old picture back.
bool keepOldFile(const QString& file, const QString& backup) {
  // Any backup left by an earlier save is removed first, because a hard link cannot be made over
  // an existing name.
  QFile::remove(backup);
  std::error_code ec;
  std::filesystem::create_hard_link(file.toStdString(), backup.toStdString(), ec);
  // A hard link costs no copy. When linking fails, for example on a file system without hard
  // links, a full copy is tried instead.
  return !ec || QFile::copy(file, backup);
}

}  // namespace

// Passing an empty hook switches interruption off again.
void setSaveStageHook(SaveStageHook hook) { saveStageHook() = std::move(hook); }

Status saveCardFiles(TCard& card, const QString& path, bool temp_mode, bool isProject,
                     bool allData) {
  const QString cardPath = path + QStringLiteral(".prgi");
  const QString picturePath = path + QStringLiteral(".jpg");
  // Staged files do not end in ".prgi" or ".jpg", so no catalogue ever lists them.
  const QString stagedCard = cardPath + QStringLiteral(".saving");
  const QString stagedPicture = picturePath + QStringLiteral(".saving");
  const QString oldPicture = picturePath + QStringLiteral(".old");
  // A temporary save writes only the card file, with no thumbnail.
  const bool withPicture = !temp_mode;

  // Each failure deletes both staged files. The target card and picture are left as they are at
  // that moment, so later steps must restore the picture themselves first.
  auto failed = [&](const QString& details) {
    QFile::remove(stagedCard);
    QFile::remove(stagedPicture);
    return Status::failure(namedText(NamedText::MSG_CARD_NOT_SAVED),
                           cardPath + QStringLiteral(": ") + details);
  };
  // Abandon returns without deleting anything, leaving staged and backup files as a save cut off
  // at that stage would.
  const Status abandoned = Status::failure(namedText(NamedText::MSG_SAVE_ABANDONED), cardPath);

  // 1. The new card, complete, beside the old one.
  {
    TProjectFile file;
    file.SetFileName(stagedCard);
    if (Status s = file.OpenFile(false); !s) return failed(s.message());
    const CardFileScale scale{card.canvas.bitmap().size(), card.settings.BleedPx(),
                              card.settings.workingDpi, 1};
    // The content gets allData only for a project, so a template never carries bleed or size.
    writeCardDocument(file, cardFileContent(card, isProject, isProject && allData), scale);
    // Flushing and closing are checked separately, so a write error stops the save before any
    // rename.
    if (Status s = file.FlushXML(); !s) return failed(s.message());
    if (Status s = file.CloseFile(); !s) return failed(s.message());
  }
  switch (atStage(SaveStage::CardStaged)) {
    case SaveInterrupt::Continue:
      break;
    case SaveInterrupt::Fail:
      return failed(QStringLiteral("interrupted"));
    case SaveInterrupt::Abandon:
      return abandoned;
  }

  QString error;
  if (withPicture) {
    // 2. The new picture beside the old one.
    if (Status s = writeJpeg(previewPicture(flattenCanvas(card.canvas)), stagedPicture, 0, 100); !s)
      return failed(s.message());
    // Both staged files now exist, and neither target has changed yet.
    switch (atStage(SaveStage::PictureStaged)) {
      case SaveInterrupt::Continue:
        break;
      case SaveInterrupt::Fail:
        return failed(QStringLiteral("interrupted"));
      case SaveInterrupt::Abandon:
        return abandoned;
    }

    // 3. The picture first: at no moment is there a card without its picture. The old
    // picture keeps a second name until the new card is in place.
    const bool hadPicture = QFileInfo(picturePath).isFile();
    // Without an old picture there is nothing to keep, and undoing later means deleting the new
    // picture.
    if (hadPicture && !keepOldFile(picturePath, oldPicture))
      return failed(QStringLiteral("cannot keep the old picture"));
    // Undoes step 3: renames the backup back over the new picture, or removes the new picture when
    // there was none before.
    auto putOldPictureBack = [&] {
      if (hadPicture)
        replaceFile(oldPicture, picturePath, nullptr);
      else
        QFile::remove(picturePath);
    };
    // If the new picture cannot be moved in, the targets are untouched; only the backup name is
    // dropped.
    if (!replaceFile(stagedPicture, picturePath, &error)) {
      QFile::remove(oldPicture);
      return failed(error);
    }
    // At this point the new picture stands beside the old card, so Fail restores the old picture
    // before cleaning up.
    switch (atStage(SaveStage::PictureReplaced)) {
      case SaveInterrupt::Continue:
        break;
      case SaveInterrupt::Fail:
        putOldPictureBack();
        return failed(QStringLiteral("interrupted"));
      case SaveInterrupt::Abandon:
        return abandoned;
    }

    // 4. The card: from here the new pair stands.
    if (!replaceFile(stagedCard, cardPath, &error)) {
      // The card could not be replaced, so the picture goes back to match the old card.
      putOldPictureBack();
      return failed(error);
    }
    // Card and picture are both new; the backup name is no longer needed.
    QFile::remove(oldPicture);
    return {};
  }

  // Temporary mode needs one rename only; CardStaged is its only interruption point.
  if (!replaceFile(stagedCard, cardPath, &error)) return failed(error);
  return {};
}

// ---------------------------------------------------------------- names and folders

int firstTemplateNumber(const QString& folder) {
  const QDir dir(folder);
  // Counts the existing card files, hidden ones included, and starts two above that count: an
  // empty folder starts at 2, and a folder with three .prgi files starts at 5.
  return 2 + int(dir.entryList({QStringLiteral("*.prgi")}, QDir::Files | QDir::Hidden).size());
}

QString newTemplateStem(const QString& folder) {
  const QString base = NormalizeFolderPath(folder);
  // Probes upward until neither the .prgi nor the .jpg of that number exists, so a leftover
  // picture alone also blocks a number.
  for (int n = firstTemplateNumber(folder);; ++n) {
    const QString stem = QString::number(n);
    if (!QFileInfo::exists(base + stem + QStringLiteral(".prgi")) &&
        !QFileInfo::exists(base + stem + QStringLiteral(".jpg")))
      return stem;
  }
}

Status checkProjectName(const QString& typed, QString* cleaned) {
  QString name = typed.trimmed();
  // A name typed with the card extension means the same project.
  if (name.endsWith(QStringLiteral(".prgi"), Qt::CaseInsensitive)) name = name.chopped(5).trimmed();
  // Messages quote the name as typed, before trimming or chopping.
  auto refuse = [&](const QString& message) {
    return Status::failure(message, QStringLiteral("project name \"%1\"").arg(typed));
  };
  if (name.isEmpty()) return refuse(namedText(NamedText::MSG_ENTER_PROJECT_NAME));
  // "." and ".." would name folders, not a file.
  if (name == u"." || name == u"..")
    return refuse(namedText(NamedText::MSG_PROJECT_NAME_FORBIDDEN).arg(name));
  for (QChar c : name) {
    // Control characters below U+0020 and the nine characters no Windows file name may hold are
    // refused.
    if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
      return refuse(namedText(NamedText::MSG_PROJECT_NAME_CHARS)
                        .arg(QStringLiteral("\\ / : * ? \" < > |")));
  }
  // A trailing dot is refused as well, for example "Menu.".
  if (name.endsWith(u'.'))
    return refuse(namedText(NamedText::MSG_PROJECT_NAME_DOT));
  // Names Windows keeps for devices, with or without an extension.
  const QString device = name.section(u'.', 0, 0).trimmed().toUpper();
  static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                       QStringLiteral("AUX"), QStringLiteral("NUL")};
  // Only COM1..COM9 and LPT1..LPT9 count: "com3.txt" is refused, while "COM0", "COM10" and
  // "console" are accepted.
  const bool numbered = device.size() == 4 &&
                        (device.startsWith(u"COM") || device.startsWith(u"LPT")) &&
                        device.at(3) >= u'1' && device.at(3) <= u'9';
  if (kDevices.contains(device) || numbered)
    return refuse(namedText(NamedText::MSG_PROJECT_NAME_RESERVED).arg(name));
  // Room for the extension and the save's own temporary names within a 255-byte file name.
  if (name.toUtf8().size() > 200) return refuse(namedText(NamedText::MSG_PROJECT_NAME_LONG));
  // "  Shop.PRGI " comes out as "Shop". On a refusal `cleaned` is never written.
  if (cleaned) *cleaned = name;
  return {};
}

QString projectFolder(const DataRoots& roots, CardKind kind) {
  return roots.userDataFolder + cardKindInfo(kind).projectFolder;
}

QString userTemplateFolder(const DataRoots& roots, CardKind kind) {
  // All of a kind's user templates go into its "Z-Custom/" subfolder.
  return roots.userDataFolder + cardKindInfo(kind).templateFolder + QStringLiteral("Z-Custom/");
}

// ---------------------------------------------------------------- commands

namespace {

/// A card without a user folder (made without its data roots) must not save into whatever
/// folder the process happens to run in.
Status needUserFolder(const TCard& card) {
  // An empty or relative path both fail here, because QDir::isAbsolutePath is false for them.
  if (QDir::isAbsolutePath(card.roots.userDataFolder)) return {};
  return Status::failure(namedText(NamedText::MSG_NO_USER_FOLDER),
                         QStringLiteral("user data folder \"%1\"").arg(card.roots.userDataFolder));
}

}  // namespace

QString projectFileOf(const TCard& card, const QString& typedName) {
  QString name;
  // Gives an empty string for an empty user folder or a refused name, so callers test the result
  // itself rather than a Status.
  if (card.roots.userDataFolder.isEmpty() || !checkProjectName(typedName, &name)) return {};
  return projectFolder(card.roots, card.settings.kind) + name + QStringLiteral(".prgi");
}

Status saveProject(TCard& card, const QString& typedName, QString* savedPath) {
  if (Status s = needUserFolder(card); !s) return s;
  QString name;
  if (Status s = checkProjectName(typedName, &name); !s) return s;
  const QString folder = projectFolder(card.roots, card.settings.kind);
  if (!ForceFolders(folder))
    return Status::failure(namedText(NamedText::MSG_PROJECT_FOLDER_NOT_CREATED), folder);
  // `path` is the stem without an extension; saveCardFiles adds ".prgi" and ".jpg" to it.
  const QString path = folder + name;
  // The name was checked to be a plain file name; make sure of the result all the same.
  if (QDir::cleanPath(QFileInfo(path).absolutePath()) !=
      QDir::cleanPath(QDir(folder).absolutePath()))
    return Status::failure(namedText(NamedText::MSG_PROJECT_NAME_INVALID), path);
  // A project save always writes the picture, the data fields, the size and the bleed.
  if (Status s = saveCardFiles(card, path, false, true, true); !s) return s;
  if (savedPath) *savedPath = path;
  return {};
}

Status saveTemplate(TCard& card, QString* savedPath) {
  if (Status s = needUserFolder(card); !s) return s;
  const QString folder = userTemplateFolder(card.roots, card.settings.kind);
  if (!ForceFolders(folder))
    return Status::failure(namedText(NamedText::MSG_TEMPLATE_FOLDER_NOT_CREATED), folder);
  // A fresh number that no .prgi or .jpg holds, so a new template never overwrites another.
  const QString path = folder + newTemplateStem(folder);
  // A template is saved with its picture but with no data fields, size or bleed.
  if (Status s = saveCardFiles(card, path, false, false, false); !s) return s;
  if (savedPath) *savedPath = path;
  return {};
}

Status openCard(TCard& card, CardKind kind, int num, const QString& path, LoadOrigin* origin) {
  // The canvas is sized from the current settings before loading, because the loader places layers
  // by that size.
  sizeCanvas(card);
  card.canvas.clearToWhite();
  // The kind is set before loading, so it holds even when the file is not found.
  card.settings.kind = kind;
  const Status s = CreateCardFromXML(card, cardKindCode(kind), num, path, &card.canvas, origin);
  // For a badge, data texts are refreshed even when loading failed.
  if (kind == CardKind::ckBadge) updateDataTexts(card);
  return s;
}

Status openProject(TCard& card, CardKind kind, const QString& path, LoadOrigin* origin) {
  // The result is not checked. A project whose .prgi is missing still reaches openCard, which then
  // reports the file as not found.
  loadProjectData(card, path);
  const QString file =
      QFileInfo(path).path() + u'/' + ExtractBareFileName(path) + QStringLiteral(".prgi");
  // Blank number 1 only ends up in the origin; the non-empty path decides which file is loaded.
  return openCard(card, kind, 1, file, origin);
}

Status revertToOriginal(TCard& card, LoadOrigin& origin) {
  // With no remembered path, or a file that has gone, this returns success without touching the
  // card.
  if (origin.path.isEmpty() || !QFileInfo(origin.path).isFile()) return {};
  // This is a copy because the loader overwrites `origin` while still reading the path through its
  // reference argument.
  const LoadOrigin again = origin;
  sizeCanvas(card);
  card.canvas.clearToWhite();
  return CreateCardFromXML(card, again.kind, again.num, again.path, &card.canvas, &origin);
}

}  // namespace tisnar
