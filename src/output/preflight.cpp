// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/preflight.h"

#include <QDir>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "card/object_record.h"
#include "card/picture_layer.h"
#include "card/qr_code_layer.h"
#include "platform/cmyk_converter.h"
#include "platform/gamut_check.h"
#include "platform/image_loader.h"
#include "platform/units.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

// Keeps at most 24 characters: a longer text becomes its first 23 characters plus an ellipsis.
QString shortText(const QString& text) {
  QString t = text.simplified();
  if (t.size() > 24) t = t.left(23) + QStringLiteral("…");
  return t;
}

QString objectName(const ObjectRecord& r) {
  switch (r.kind) {
    case LayerKind::lkDataText:
    case LayerKind::lkFreeText:
      return namedText(NamedText::CAPTION_TEXT_NAMED).arg(shortText(r.text));
    case LayerKind::lkPicture: {
      // Both separators are cut, so a path stored with either style shows only its file name. An
      // empty path gives the unnamed caption.
      const QString name = r.picture.image.section(u'/', -1).section(u'\\', -1);
      return name.isEmpty() ? namedText(NamedText::CAPTION_IMAGE)
                            : namedText(NamedText::CAPTION_IMAGE_NAMED).arg(name);
    }
    case LayerKind::lkLine:
      return namedText(NamedText::CAPTION_LINE);
    case LayerKind::lkRectangle:
      return namedText(NamedText::CAPTION_RECTANGLE);
    case LayerKind::lkOval:
      return namedText(NamedText::CAPTION_OVAL);
    case LayerKind::lkQrCode:
      return namedText(NamedText::CAPTION_QR_CODE);
    default:
      return namedText(NamedText::CAPTION_OBJECT);
  }
}

bool isText(const ObjectRecord& r) {
  return r.kind == LayerKind::lkDataText || r.kind == LayerKind::lkFreeText;
}

/// The mean colour of `area` of the card drawn without the layer at `index` and what lies above it.
QRgb colourUnder(const TCard& card, int index, const QRectF& area) {
  // The area is clipped to the canvas, and an area wholly off it reads as white.
  const QRect box = area.toAlignedRect().intersected(card.canvas.bitmap().rect());
  if (box.isEmpty()) return 0xFFFFFFFFu;
  QImage under(box.size(), QImage::Format_ARGB32_Premultiplied);
  under.fill(Qt::white);
  {
    QPainter p(&under);
    p.translate(-box.topLeft());
    const TLayerCollection& layers = card.canvas.layers();
    // The filter returns true for layers to leave out. Here that means this layer, every layer
    // above it, and the grid, so only what lies beneath is drawn.
    card.canvas.render(p, QRectF(box), [&](const TPositionedLayer& l) {
      return layers.indexOf(&l) >= index || layerKindOf(l) == LayerKind::lkGrid;
    });
  }
  // Smooth scaling to a single pixel averages the whole area. The white base makes forcing alpha
  // opaque correct.
  const QImage small = under.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return small.pixel(0, 0) | 0xFF000000u;
}

/// Whether the background leaves part of the bleed band empty or white where the trimmed
/// card next to it is coloured: the cut would show a white edge.
bool bleedUncovered(const TCard& card) {
  const int b = card.BleedPx();
  const QImage& bmp = card.canvas.bitmap();
  // With no bleed, or a canvas not wider and taller than twice the bleed, there is no band to
  // check.
  if (b <= 0 || bmp.width() <= 2 * b || bmp.height() <= 2 * b) return false;
  auto blank = [&](int x, int y) {
    const QRgb c = bmp.pixel(x, y);
    return qAlpha(c) < 128 || (c | 0xFF000000u) == 0xFFFFFFFFu;
  };
  auto inked = [&](int x, int y) { return !blank(x, y); };
  int uncovered = 0, edge = 0;
  const int w = bmp.width(), h = bmp.height();
  // Every fourth pixel along each trim line is sampled. A point counts as uncovered when the
  // trim-line pixel is inked but the pixel halfway into the bleed band is blank. This loop checks
  // the top and bottom edges; the next checks the left and right.
  for (int x = b; x < w - b; x += 4) {
    ++edge;
    if ((inked(x, b) && blank(x, b / 2)) || (inked(x, h - 1 - b) && blank(x, h - 1 - b / 2)))
      ++uncovered;
  }
  for (int y = b; y < h - b; y += 4) {
    ++edge;
    if ((inked(b, y) && blank(b / 2, y)) || (inked(w - 1 - b, y) && blank(w - 1 - b / 2, y)))
      ++uncovered;
  }
  // More than 1 % of the samples must fail. For example, with 500 samples, 6 uncovered points are
  // reported and 5 are not.
  return edge > 0 && uncovered * 100 > edge;  // more than a stray pixel or two
}

QString faultMessage(PictureFault fault, const QString& file) {
  const QString text = namedText(fault == PictureFault::Missing
                                     ? NamedText::MSG_PICTURE_FILE_MISSING
                                     : NamedText::MSG_PICTURE_FILE_UNREADABLE);
  // A language file may word it without the file name.
  return text.contains(u"%1") ? text.arg(QDir::toNativeSeparators(file)) : text;
}

const QString& backgroundName() { return namedText(NamedText::CAPTION_BACKGROUND); }

std::optional<QString> backgroundFileProblem(const TCard& card) {
  const PictureFault fault = card.canvas.backgroundFault();
  if (fault == PictureFault::None) return std::nullopt;
  return faultMessage(fault, card.settings.back.file);
}

std::optional<QString> pictureFileProblem(const TCard& card, const TPicturesLayer& picture) {
  const PictureFault fault = printFault(picture);
  if (fault == PictureFault::None) return std::nullopt;
  QString path;
  // When the file can't be resolved against the card's roots, the path stored in the layer is
  // shown instead.
  if (!pictureFilePath(picture, card.roots, &path)) path = picture.Image;
  return faultMessage(fault, path);
}

}  // namespace

std::vector<PreflightProblem> missingPictureProblems(const TCard& card) {
  std::vector<PreflightProblem> problems;
  // Card-wide problems use object id 0 and tag 0, which name no layer.
  if (const auto message = backgroundFileProblem(card))
    problems.push_back({0, 0, backgroundName(), *message});
  const TLayerCollection& layers = card.canvas.layers();
  for (int i = 0; i < layers.count(); ++i) {
    const TPositionedLayer* layer = layers.item(i);
    if (!layer->visible() || layerKindOf(*layer) != LayerKind::lkPicture) continue;
    const auto* picture = static_cast<const TPicturesLayer*>(layer);
    if (const auto message = pictureFileProblem(card, *picture)) {
      // If no record can be made for the layer, the generic picture caption names it.
      const std::optional<ObjectRecord> record = recordOf(card, *layer);
      problems.push_back({layer->objectId(), layer->tag(),
                          record ? objectName(*record) : namedText(NamedText::CAPTION_IMAGE),
                          *message});
    }
  }
  return problems;
}

std::vector<PreflightProblem> preflightCard(const TCard& card, const PreflightOptions& options) {
  std::vector<PreflightProblem> problems;
  // max(1) keeps the point, inch and millimetre conversions from dividing by zero.
  const int wdpi = std::max(1, card.settings.workingDpi);
  auto pt = [&](double px) { return units::pixelsToPoints(px, wdpi); };
  auto add = [&](const TPositionedLayer* layer, const QString& object, const QString& message) {
    problems.push_back({layer ? layer->objectId() : 0, layer ? layer->tag() : 0, object, message});
  };

  if (const auto message = backgroundFileProblem(card)) add(nullptr, backgroundName(), *message);
  if (bleedUncovered(card))
    add(nullptr, backgroundName(),
        namedText(NamedText::MSG_PREFLIGHT_BLEED));

  if (options.cmyk) {
    QString profile = options.cmykProfile;
    // An empty profile falls back to the shared converter's path.
    if (profile.isEmpty()) profile = CmykConverter::shared()->profilePath();
    QImage flat(card.canvas.bitmap().size(), QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::white);
    {
      QPainter p(&flat);
      // Only the grid is left out, so the gamut check sees every object as printed, on white
      // paper.
      card.canvas.render(p, QRectF(flat.rect()), [](const TPositionedLayer& l) {
        return layerKindOf(l) == LayerKind::lkGrid;
      });
    }
    const GamutReport gamut = checkGamut(flat, profile);
    // Nothing is added when the check could not run. The message gets the count, the largest ΔE to
    // one decimal, and the worst colour as upper-case "#RRGGBB".
    if (gamut.checked && gamut.outOfGamut > 0)
      add(nullptr, namedText(NamedText::CAPTION_COLOURS),
          namedText(NamedText::MSG_PREFLIGHT_GAMUT)
              .arg(gamut.outOfGamut)
              .arg(gamut.maxDeltaE, 0, 'f', 1)
              .arg(QColor::fromRgb(gamut.worst).name().toUpper()));
  }

  const QRect bitmap = card.canvas.bitmap().rect();
  const int m = card.MarginPx();
  const QRectF safe = QRectF(bitmap).adjusted(m, m, -m, -m);
  const TLayerCollection& layers = card.canvas.layers();
  for (int i = 0; i < layers.count(); ++i) {
    const TPositionedLayer* layer = layers.item(i);
    if (!layer->visible()) continue;
    const std::optional<ObjectRecord> record = recordOf(card, *layer);
    if (!record) continue;
    const ObjectRecord& r = *record;
    const QString name = objectName(r);
    const QRectF at = layer->location().toQRectF().normalized();
    // An object lying wholly outside the canvas is skipped by every check below.
    if (!at.intersects(QRectF(bitmap))) continue;  // parked off the card

    // Only texts and pictures must lie wholly inside the margin; lines and shapes may run into it.
    if ((isText(r) || r.kind == LayerKind::lkPicture) && !safe.contains(at))
      add(layer, name, namedText(NamedText::MSG_PREFLIGHT_SAFE_AREA));

    if (r.kind == LayerKind::lkPicture) {
      QString path;
      const auto* pic = static_cast<const TPicturesLayer*>(layer);
      if (const auto message = pictureFileProblem(card, *pic)) add(layer, name, *message);
      const bool vector =
          pictureFilePath(*pic, card.roots, &path).ok() && isVectorImageFile(path);
      const double inches = std::max(at.width(), at.height()) / wdpi;
      const int pixels = std::max(r.bitmap.width(), r.bitmap.height());
      if (!vector && inches > 0 && pixels > 0) {
        // A picture below the resolution it goes out at is enlarged and comes out soft; below
        // the press minimum it does so even when the output itself is coarser.
        const double effective = pixels / inches;
        const int needed = std::max(kMinPictureDpi, options.dpi);
        if (effective < needed - 1e-6)
          add(layer, name,
              namedText(NamedText::MSG_PREFLIGHT_RESOLUTION)
                  .arg(int(std::floor(effective + 1e-6)))
                  .arg(needed));
      }
    }

    if (isText(r)) {
      // The size is converted to points by kDefaultWorkingDpi, not by the card's working dpi used
      // for lines and QR modules.
      const double size = r.style.size * units::kPointsPerInch / kDefaultWorkingDpi;
      if (size < kMinTextPt - 1e-9)
        add(layer, name,
            namedText(NamedText::MSG_PREFLIGHT_TEXT_SIZE).arg(size, 0, 'f', 1).arg(kMinTextPt));
      const QRgb colour = argbFromSystemColor(r.style.color) | 0xFF000000u;
      // The text colour is compared with the mean of everything under its box, so a text over a
      // varied picture is judged on that average.
      const double contrast = contrastRatio(colour, colourUnder(card, i, at));
      if (contrast < kMinTextContrast)
        add(layer, name,
            namedText(NamedText::MSG_PREFLIGHT_CONTRAST).arg(contrast, 0, 'f', 1));
    }

    if (r.kind == LayerKind::lkLine && pt(r.line.width) < kMinLinePt)
      add(layer, name,
          namedText(NamedText::MSG_PREFLIGHT_LINE_WIDTH).arg(pt(r.line.width), 0, 'f', 2));
    // An outline that is switched off or zero wide is not reported as too thin.
    if ((r.kind == LayerKind::lkRectangle || r.kind == LayerKind::lkOval) && r.shape.outline &&
        r.shape.outlineWidth > 0 && pt(r.shape.outlineWidth) < kMinLinePt)
      add(layer, name,
          namedText(NamedText::MSG_PREFLIGHT_OUTLINE_WIDTH)
              .arg(pt(r.shape.outlineWidth), 0, 'f', 2));

    if (r.kind == LayerKind::lkQrCode) {
      const auto* qr = static_cast<const TQrCodeLayer*>(layer);
      // A code with no modules is reported as empty instead of measured, which also avoids
      // dividing by zero below.
      if (qr->moduleCount() == 0) {
        add(layer, name,
            namedText(NamedText::MSG_PREFLIGHT_QR_EMPTY));
      } else {
        const double moduleMm =
            units::pixelsToMm(std::min(at.width(), at.height()) / qr->moduleCount(), wdpi);
        if (moduleMm < kMinQrModuleMm)
          add(layer, name,
              namedText(NamedText::MSG_PREFLIGHT_QR_MODULE)
                  .arg(moduleMm, 0, 'f', 2));
      }
    }
  }
  return problems;
}

QString preflightLine(const PreflightProblem& problem) {
  return problem.object + QStringLiteral(": ") + problem.message;
}

}  // namespace tisnar
