// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_loading.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

#include "card/background.h"
#include "card/data_fields.h"
#include "documents/canvas_preparation.h"
#include "documents/card_names.h"
#include "platform/paths.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

/// The most bleed a project may ask for, in millimetres on each side.
constexpr qint64 kMaxProjectBleedMm = 5;

/// Background, frame and margin of the file into the card's settings: the controls of the
/// other background kinds keep their values.
void applyBack(CardSettings& settings, const CardBackRecord& b) {
  // Puts a card file onto a canvas and reads what a project file says before its card is loaded.
  // CreateCardFromXML reads the whole document, copies its background into the settings and paints
  // it. It then builds one layer per record and sorts the canvas by the file's layer indexes.
  // openCard and revertToOriginal size and clear the canvas first, so the reader and painter work
  // at the final size. readProjectData only reads and setCardSizeAndBleed only writes settings;
  // loadProjectData joins the two. This line takes the margin from the file.
  settings.marginMm = b.marginMm;
  settings.useFrame = b.useFrame;
  // The frame colour is copied only when the file turns the frame on.
  if (b.useFrame) settings.frameColor = b.frameColor;
  settings.backFrame = b.backFrame;
  BackgroundSettings& back = settings.back;
  back.kind = b.back.kind;
  // Fields of the other background kinds keep their current values.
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
    int index = 0;
    for (const auto& [layer, layerIndex] : built)
      if (layer == l.get()) index = layerIndex;
    entries.push_back({l.get(), index});
  }
  // Example: keys [0, 2, 0, 2] for [X, A, B, C] give [X, B, A, C], with equal keys kept in canvas
  // order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.index < b.index; });
  for (int p = 0; p < int(entries.size()); ++p)
    canvas.layers().move(canvas.layers().indexOf(entries[size_t(p)].layer), p);
}

/// The card file of a project given by any file of the same stem.
QString projectCardFile(const QString& path) {
  // For example, "/p/Shop.jpg" gives "/p/Shop.prgi".
  return QFileInfo(path).path() + u'/' + ExtractBareFileName(path) + QStringLiteral(".prgi");
}

}  // namespace

Status CreateCardFromXML(TCard& card, int kind, int num, const QString& filePath, TCanvas* sender,
                         LoadOrigin* origin) {
  TCanvas& canvas = sender ? *sender : card.canvas;
  QString path;
  if (const auto k = cardKindFromCode(kind)) {
    path = blankPath(card.roots.programFolder, *k, num);
    card.settings.kind = *k;
  }
  if (!filePath.isEmpty()) path = filePath;
  // The origin is written before the file check, so even a failed load becomes the one to revert
  // to.
  if (origin) *origin = LoadOrigin{filePath, kind, num};
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return Status::failure(namedText(NamedText::MSG_CARD_FILE_NOT_FOUND), path);

  TProjectFile file;
  file.SetFileName(path);
  if (Status s = file.OpenFile(true); !s)
    return Status::failure(namedText(NamedText::MSG_NOT_CARD_FILE),
                           path + QStringLiteral(": ") + s.message());

  CardReadContext context;
  context.bitmap = canvas.bitmap().size();
  context.bleed = card.settings.BleedPx();
  context.workingDpi = card.settings.workingDpi;
  context.programFolder = card.roots.programFolder;
  // Positions are scaled by the canvas's current pixel size, bleed and DPI, which is why the
  // canvas must be sized first.
  const CardFileContent content = readCardDocument(file, context);
  file.CloseFile();

  applyBack(card.settings, content.back);
  paintBackground(canvas, card.settings);  // a missing picture keeps the white card

  std::vector<std::pair<TPositionedLayer*, int>> built;
  card.layerTexts.clear();
  int nextFreeTag = kFirstFreeTextTag;
  // Records are copies, so retagging and retexting leave `content` unchanged.
  for (ObjectRecord r : content.layers) {
    if (r.kind == LayerKind::lkDataText) {
      r.text = card.dataText(*dataFieldFromTag(r.tag));
    } else if (r.kind == LayerKind::lkFreeText) {
      // Free texts are numbered from 21 without gaps, each string at its tag's entry.
      r.tag = nextFreeTag++;
      // Example: free texts tagged 21, 24 and 30 become 21, 22 and 23, in file order.
      if (&canvas != &card.canvas) card.setFreeText(r.tag, r.text);
    }
    // A record that builds no layer is left out of the z-order restore.
    if (TPositionedLayer* layer = buildLayer(card, r, canvas, card.settings.workingDpi))
      built.emplace_back(layer, r.layerIndex);
  }
  restoreZOrder(canvas, built);
  return {};
}

ProjectData readProjectData(const TProjectFile& file) {
  ProjectData project;
  project.fields = readCardData(file);
  // A file without a Project element gives CardProjectSize's default.
  const CardProjectSize size = readCardProject(file).value_or(CardProjectSize{});
  project.sizeMm = QSize(size.widthMm, size.heightMm);
  const TElementDocXML* back = file.GetElementXML(u"Back");
  project.bleedMm =
      back ? int(std::clamp<qint64>(file.ReadInteger(u"BackObrez", 0, back), 0, kMaxProjectBleedMm))
           : 0;
  return project;
}

void setCardSizeAndBleed(CardSettings& settings, QSize sizeMm, int bleedMm) {
  settings.widthMm = sizeMm.width();
  settings.heightMm = sizeMm.height();
  // Only an exact 90 × 50 match selects the preset; 50 × 90 is custom.
  settings.sizeChoice = sizeMm == QSize(90, 50) ? SizeChoice::vsRus : SizeChoice::vaPro;
  settings.bleedMm = bleedMm;
}

bool loadProjectData(TCard& card, const QString& path) {
  const QString file = projectCardFile(path);
  if (!QFileInfo(file).isFile()) return false;
  TProjectFile project;
  project.SetFileName(file);
  if (!project.OpenFile(true)) return false;
  const ProjectData data = readProjectData(project);
  // The file is closed before the card changes; a read that fails earlier leaves the card as it
  // was.
  project.CloseFile();
  for (DataField f : allDataFields())
    card.setDataText(f, data.fields ? (*data.fields)[size_t(f)] : QStringLiteral("Test"));
  setCardSizeAndBleed(card.settings, data.sizeMm, data.bleedMm);
  return true;
}

Status openCard(TCard& card, CardKind kind, int num, const QString& path, LoadOrigin* origin) {
  sizeCanvas(card);
  card.canvas.clearToWhite();
  card.settings.kind = kind;
  const Status s = CreateCardFromXML(card, cardKindCode(kind), num, path, &card.canvas, origin);
  if (kind == CardKind::ckBadge) updateDataTexts(card);
  return s;
}

Status openProject(TCard& card, CardKind kind, const QString& path, LoadOrigin* origin) {
  // The result is not checked; a missing .prgi is reported by the load that follows.
  loadProjectData(card, path);
  // Blank number 1 only reaches the origin, because the path given is never empty.
  return openCard(card, kind, 1, projectCardFile(path), origin);
}

Status revertToOriginal(TCard& card, LoadOrigin& origin) {
  if (origin.path.isEmpty() || !QFileInfo(origin.path).isFile()) return {};
  // This is a copy because the loader overwrites `origin` while still reading its path by
  // reference.
  const LoadOrigin again = origin;
  sizeCanvas(card);
  card.canvas.clearToWhite();
  return CreateCardFromXML(card, again.kind, again.num, again.path, &card.canvas, &origin);
}

}  // namespace tisnar
