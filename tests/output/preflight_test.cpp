// SPDX-License-Identifier: GPL-3.0-or-later
// The print check: a table of small cards with exactly one problem each and a clean card
// with none, and `tisnar-batch check` on card files with its exit statuses.
#include "output/preflight.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <functional>

#include "documents/card_io.h"
#include "card/background.h"
#include "card/object_record.h"
#include "card/text_layers.h"
#include "batch/batch_check.h"
#include "batch/batch_commands.h"
#include "platform/paths.h"
#include "support/batch_run.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

/// A 90 × 50 mm card, white, with one black 10-pt text well inside the margin.
struct SmallCard {
  // The card and the options passed to preflightCard. A case may change either one before the
  // check runs.
  TCard card{CurrentDataRoots()};
  PreflightOptions options;

  // The business-card kind is set before setBleed, because setBleed sizes the bitmap from the
  // settings.
  SmallCard() {
    card.settings.kind = CardKind::ckBusinessCard;
    setBleed(0);
  }
  // Rebuilds the whole canvas: it clears every layer, resizes the bitmap from the settings (so a
  // bleed enlarges it), repaints the background and puts the one text back. A change to
  // card.settings.back only reaches the bitmap through this call, which is why the background
  // cases call it after setting the kind and file.
  void setBleed(int mm) {
    card.settings.bleedMm = mm;
    card.canvas.layers().clear();
    card.canvas.setBitmapSize(card.settings.bitmapSizePx());
    EXPECT_TRUE(paintBackground(card.canvas, card.settings).ok());
    // The text sits 300 px left of and 40 px above the bitmap's centre, well inside the margin on
    // this card.
    ObjectRecord text = newTextRecord(centre() - QPointF(300, 40), QStringLiteral("Иванов"));
    text.style.size = 84;  // 10 pt
    add(text);
  }
  QPointF centre() const { return QRectF(card.canvas.bitmap().rect()).center(); }
  // Free texts are tagged from kFirstFreeTextTag on, counted by how many texts the card already
  // holds. Each layer gets as object id the layer count right after building, and problems are
  // matched against that id.
  TPositionedLayer* add(ObjectRecord r) {
    if (r.kind == LayerKind::lkFreeText) r.tag = kFirstFreeTextTag + int(card.layerTexts.size());
    TPositionedLayer* layer = buildLayer(card, r, card.canvas, card.settings.workingDpi);
    EXPECT_TRUE(layer);
    if (layer) layer->setObjectId(quint64(card.canvas.layers().count()));
    return layer;
  }
  // Finds the free text by the first tag. This works only while that text is the card's first free
  // text.
  TTextLayer* text() const {
    return dynamic_cast<TTextLayer*>(card.canvas.layers().findByTag(kFirstFreeTextTag));
  }
  void restyle(const std::function<void(TextStyle&)>& change) {
    // The old layer is removed and layerTexts is emptied, so the rebuilt text is tagged
    // kFirstFreeTextTag again and text() still finds it. The record is made as in setBleed, with
    // the change applied last.
    card.canvas.layers().remove(text());
    card.layerTexts.clear();
    ObjectRecord r = newTextRecord(centre() - QPointF(300, 40), QStringLiteral("Иванов"));
    r.style.size = 84;
    change(r.style);
    add(r);
  }
};

// One row of the table. make puts exactly one fault on a fresh SmallCard. The single problem found
// must name an object starting with object, contain message, and carry the culprit's id, or 0 when
// make returns null.
struct Case {
  const char* name;
  std::function<TPositionedLayer*(SmallCard&)>
      make;             ///< returns the object at fault, or null for the card
  const char* object;   ///< the start of the object's name
  const char* message;  ///< a part of the message
};

// A solid rectangle without an outline, so its fill is the only colour it adds to the card.
ObjectRecord rectangle(QPointF centre, QRgb fill) {
  ObjectRecord r = newRectangleRecord(centre);
  r.shape.fillType = TFillType::ftSolid;
  r.shape.fillColor = fill;
  r.shape.outline = false;
  return r;
}

const Case kCases[] = {
    {"TextOutsideSafeMargin",
     [](SmallCard& c) -> TPositionedLayer* {
       // Moves the text's left edge to x = 10, keeping its width, top and bottom, so only the
       // horizontal margin is broken.
       TPositionedLayer* t = c.text();
       const FloatRect r = t->location();
       t->setLocation({10, r.top, 10 + r.width(), r.bottom});
       return t;
     },
     "Текст «Иванов»", "безопасное поле"},
    {"PictureUnder300Dpi",
     [](SmallCard& c) {
       // 140 px spread over 300 px of card is 280 dpi, below the 300 dpi asked for here.
       c.options.dpi = 300;
       ObjectRecord r = newPictureRecord(QStringLiteral("/nonexistent/logo.png"), false, {});
       r.bitmap = QImage(140, 140, QImage::Format_ARGB32_Premultiplied);  // 280 dpi
       r.bitmap.fill(Qt::black);
       const QPointF at = c.centre() + QPointF(-300, 150);
       r.location = {float(at.x()), float(at.y()), float(at.x() + 300),
                     float(at.y() + 300)};  // half an inch
       return c.add(r);
     },
     "Картинка «logo.png»", "300 dpi"},
    {"PictureFileMissing",
     [](SmallCard& c) {
       // No bitmap is given and the path does not exist, so the picture is reported as not found.
       ObjectRecord r = newPictureRecord(QStringLiteral("/nonexistent/gone.png"), false, {});
       const QPointF at = c.centre() + QPointF(-300, 150);
       r.location = {float(at.x()), float(at.y()), float(at.x() + 300), float(at.y() + 300)};
       return c.add(r);
     },
     "Картинка «gone.png»", "не найден"},
    {"PictureFileDamaged",
     [](SmallCard& c) {
       const QString file = QDir(test::scratchDir()).filePath(QStringLiteral("broken.png"));
       QFile f(file);
       EXPECT_TRUE(f.open(QIODevice::WriteOnly));
       // The file gets eight header bytes and then 300 identical bytes. It exists under a .png
       // name but is expected to be reported as damaged.
       f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x5a'));
       f.close();
       ObjectRecord r = newPictureRecord(file, false, {});
       const QPointF at = c.centre() + QPointF(-300, 150);
       r.location = {float(at.x()), float(at.y()), float(at.x() + 300), float(at.y() + 300)};
       return c.add(r);
     },
     "Картинка «broken.png»", "повреждён"},
    {"BackgroundPictureMissing",
     [](SmallCard& c) -> TPositionedLayer* {
       // setBleed repaints the background from the missing file. The fault belongs to no object,
       // so make returns null and the expected id is 0.
       c.card.settings.back.kind = BackKind::Picture;
       c.card.settings.back.file = QStringLiteral("/nonexistent/back.jpg");
       c.setBleed(0);
       return nullptr;
     },
     "Фон", "«/nonexistent/back.jpg» не найден"},
    {"BackgroundShortOfBleed",
     [](SmallCard& c) -> TPositionedLayer* {
       c.card.settings.back.kind = BackKind::Solid;
       c.card.settings.back.color = 0x00336699;
       c.setBleed(2);
       // After the solid background is painted with a 2 mm bleed, a white band BleedPx tall is
       // drawn across the top. The colour then stops short of the bleed edge there.
       QPainter p(&c.card.canvas.bitmap());
       p.setPen(Qt::NoPen);
       p.setBrush(Qt::white);
       p.drawRect(QRect(0, 0, c.card.canvas.bitmap().width(), c.card.BleedPx()));
       return nullptr;
     },
     "Фон", "обрез"},
    {"TextUnder6Pt",
     [](SmallCard& c) -> TPositionedLayer* {
       // Size 84 stands for 10 pt, so 40 is about 4.8 pt in the same proportion, under the 6 pt
       // limit.
       c.restyle([](TextStyle& s) { s.size = 40; });
       return c.text();
     },
     "Текст", "меньше 6 пт"},
    {"LineUnderQuarterPoint",
     [](SmallCard& c) {
       ObjectRecord r = newLineRecord(c.centre() + QPointF(0, 200), LineCommand{});
       r.line.width = 2;  // 0.24 pt at 600 dpi
       return c.add(r);
     },
     "Линия", "0,25 пт"},
    {"TextContrastUnder3To1",
     [](SmallCard& c) -> TPositionedLayer* {
       // Light grey text on the white card, which the check reports as too low a contrast.
       c.restyle([](TextStyle& s) { s.color = 0xBBBBBB; });
       return c.text();
     },
     "Текст", "контраст"},
    {"ColourOutOfPressGamut",
     [](SmallCard& c) -> TPositionedLayer* {
       // The blue fill is checked against the press gamut only with cmyk on. The problem is filed
       // under the card's colours rather than the rectangle, so make returns null.
       c.options.cmyk = true;
       c.add(rectangle(c.centre() + QPointF(500, 200), 0xFF0000FFu));
       return nullptr;
     },
     "Цвета", "ΔE"},
    {"QrCodeTooSmall",
     [](SmallCard& c) {
       ObjectRecord r = newQrCodeRecord(c.centre() + QPointF(600, 200), c.card.settings.workingDpi);
       // The code is cut to a 60 × 60 px square, small enough for the check to name its 0,25 мм
       // limit.
       r.location.right = r.location.left + 60;  // 2.5 mm
       r.location.bottom = r.location.top + 60;
       return c.add(r);
     },
     "QR-код", "0,25 мм"},
};

TEST(Preflight, CleanCardHasNoProblems) {
  SmallCard c;
  // A dark grey solid and a QR code of default size must raise nothing: first with the default
  // options, then again with CMYK and 1200 dpi.
  c.add(rectangle(c.centre() + QPointF(500, 200), 0xFF202020u));
  c.add(newQrCodeRecord(c.centre() + QPointF(-600, 150), c.card.settings.workingDpi));
  EXPECT_TRUE(preflightCard(c.card, c.options).empty());
  c.options.cmyk = true;
  c.options.dpi = 1200;
  // Each problem still found fails the test with its printed line, so the log shows what was
  // found.
  for (const PreflightProblem& p : preflightCard(c.card, c.options))
    ADD_FAILURE() << preflightLine(p).toStdString();
}

TEST(Preflight, EachCardShowsItsOneProblem) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    SmallCard c;
    // make runs before the check because it may change the options as well as the card.
    const TPositionedLayer* culprit = k.make(c);
    const std::vector<PreflightProblem> problems = preflightCard(c.card, c.options);
    // Exactly one problem: a case that also trips another check fails here.
    ASSERT_EQ(problems.size(), 1u);
    for (const PreflightProblem& p : problems) SCOPED_TRACE(preflightLine(p).toStdString());
    const PreflightProblem& p = problems.front();
    EXPECT_TRUE(p.object.startsWith(QString::fromUtf8(k.object))) << p.object.toStdString();
    EXPECT_TRUE(p.message.contains(QString::fromUtf8(k.message))) << p.message.toStdString();
    EXPECT_EQ(p.objectId, culprit ? culprit->objectId() : 0);
  }
}

TEST(Preflight, PictureResolutionCountsTheOutputResolution) {
  SmallCard c;
  ObjectRecord r = newPictureRecord(QStringLiteral("/nonexistent/photo.png"), false, {});
  r.bitmap = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);  // 400 dpi at one inch
  r.bitmap.fill(Qt::black);
  const QPointF at = c.centre() + QPointF(-300, -300);
  // 400 px over 600 px of card is 400 dpi. That passes at 300 dpi output and fails at 600 and
  // 1200, where the message gives both the card's 400 dpi and the resolution needed.
  r.location = {float(at.x()), float(at.y()), float(at.x() + 600), float(at.y() + 600)};
  c.add(r);
  const struct {
    int dpi;
    const char* needed;  ///< empty when the picture passes
  } outputs[] = {{300, ""}, {600, "нужно не меньше 600 dpi"}, {1200, "нужно не меньше 1200 dpi"}};
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.dpi);
    c.options.dpi = o.dpi;
    const std::vector<PreflightProblem> problems = preflightCard(c.card, c.options);
    // An empty needed string marks the output resolution at which the picture passes.
    if (!*o.needed) {
      EXPECT_TRUE(problems.empty());
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems.front().message.contains(QStringLiteral("разрешение на визитке 400 dpi")));
    EXPECT_TRUE(problems.front().message.contains(QString::fromUtf8(o.needed)))
        << problems.front().message.toStdString();
  }
}

TEST(Preflight, MissingPicturesAreWhatExportWarnsOf) {
  SmallCard c;
  // The background comes from a missing file, as does the picture. A too small text adds a problem
  // of another kind, and missingPictureProblems must list only the two lost files, background
  // first.
  c.card.settings.back.kind = BackKind::Texture;
  c.card.settings.back.file = QStringLiteral("/nonexistent/sky.jpg");
  c.setBleed(0);
  ObjectRecord r = newPictureRecord(QStringLiteral("/nonexistent/gone.svg"), false, {});
  const QPointF at = c.centre() + QPointF(-300, 150);
  r.location = {float(at.x()), float(at.y()), float(at.x() + 300), float(at.y() + 300)};
  TPositionedLayer* picture = c.add(r);
  c.restyle([](TextStyle& s) { s.size = 40; });  // a problem of another kind
  const std::vector<PreflightProblem> lost = missingPictureProblems(c.card);
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0].object, QStringLiteral("Фон"));
  EXPECT_EQ(lost[1].objectId, picture->objectId());
  EXPECT_TRUE(lost[1].message.contains(QStringLiteral("gone.svg"))) << lost[1].message.toStdString();
  // A hidden picture is not printed, so nothing is lost.
  picture->setVisible(false);
  EXPECT_EQ(missingPictureProblems(c.card).size(), 1u);
  // A background painted again from a file that is there is whole again.
  c.card.settings.back.kind = BackKind::Solid;
  c.setBleed(0);
  EXPECT_TRUE(missingPictureProblems(c.card).empty());
}

// Runs the batch command in this process with "check" put first. printed receives standard output
// and standard error joined, so a test can search both.
int check(const QStringList& arguments, QString* printed = nullptr) {
  const test::ProgramRun r =
      test::runBatchInProcess(QStringList{QStringLiteral("check")} + arguments);
  if (printed) *printed = r.out + r.err;
  return r.exitCode;
}

TEST(BatchCheck, ExitStatuses) {
  const QString dir = test::scratchDir();
  SmallCard clean;
  // A clean card and one with a single too small text are saved into the scratch folder. Each
  // check reads the .prgi file of one of them.
  const QString cleanPath = QDir(dir).filePath(QStringLiteral("clean"));
  ASSERT_TRUE(saveCardFiles(clean.card, cleanPath, true, true, true).ok());
  SmallCard faulty;
  faulty.restyle([](TextStyle& s) { s.size = 40; });
  const QString faultyPath = QDir(dir).filePath(QStringLiteral("faulty"));
  ASSERT_TRUE(saveCardFiles(faulty.card, faultyPath, true, true, true).ok());

  QString printed;
  // A clean card exits with kBatchOk and prints nothing.
  EXPECT_EQ(check({cleanPath + QStringLiteral(".prgi")}, &printed), kBatchOk)
      << printed.toStdString();
  EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
  EXPECT_EQ(
      check({faultyPath + QStringLiteral(".prgi"), QStringLiteral("--dpi"), QStringLiteral("300")},
            &printed),
      kBatchProblems);
  // One newline means one printed line, for the one problem.
  EXPECT_EQ(printed.count(u'\n'), 1) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("6 пт"))) << printed.toStdString();

  // A card whose picture file is gone is not clean.
  SmallCard lost;
  ObjectRecord r = newPictureRecord(QDir(dir).filePath(QStringLiteral("gone.png")), false, {});
  const QPointF at = lost.centre() + QPointF(-300, 150);
  r.location = {float(at.x()), float(at.y()), float(at.x() + 300), float(at.y() + 300)};
  lost.add(r);
  const QString lostPath = QDir(dir).filePath(QStringLiteral("lost"));
  ASSERT_TRUE(saveCardFiles(lost.card, lostPath, true, true, true).ok());
  // A saved card whose picture file is gone exits with kBatchProblems and names the file.
  EXPECT_EQ(check({lostPath + QStringLiteral(".prgi")}, &printed), kBatchProblems);
  EXPECT_TRUE(printed.contains(QStringLiteral("«gone.png»"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("не найден"))) << printed.toStdString();

  // No path, 72 dpi and an unknown option are usage errors. A path that does not exist and a file
  // that is not a card are bad input. --help alone exits with kBatchOk.
  EXPECT_EQ(check({}), kBatchUsage);
  EXPECT_EQ(
      check({cleanPath + QStringLiteral(".prgi"), QStringLiteral("--dpi"), QStringLiteral("72")}),
      kBatchUsage);
  EXPECT_EQ(check({cleanPath + QStringLiteral(".prgi"), QStringLiteral("--bogus")}), kBatchUsage);
  EXPECT_EQ(check({QDir(dir).filePath(QStringLiteral("missing.prgi"))}), kBatchBadInput);
  const QString notACard = QDir(dir).filePath(QStringLiteral("note.prgi"));
  QFile f(notACard);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a card");
  f.close();
  EXPECT_EQ(check({notACard}), kBatchBadInput);
  EXPECT_EQ(check({QStringLiteral("--help")}), kBatchOk);
}

}  // namespace
}  // namespace tisnar
