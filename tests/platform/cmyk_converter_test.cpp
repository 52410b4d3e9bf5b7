// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cmyk_converter.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "platform/tiff_writer.h"
#include "support/tool_run.h"

namespace tisnar {
namespace {

const QString kIsoCoated = QStringLiteral("/usr/share/scribus/profiles/ISOcoated_v2_300_bas.icc");
const QString kGhostscript = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
const QString kSrgbProfile = QStringLiteral("/usr/share/color/icc/ghostscript/srgb.icc");

// Total ink of one separation as the sum of the four 0–255 channels, so 0 to 1020; 255 × 2.5 =
// 637.5 reads as 250 % coverage and 255 × 3.3 as 330 %.
int ink(const std::array<uchar, 4>& cmyk) { return cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3]; }

// Sets or clears the profile override for one test.
class ProfileOverride {
 public:
  // An empty path removes TISNAR_CMYK_PROFILE, so the converter's own search order applies; any
  // other path is written into the variable in the local 8-bit encoding.
  explicit ProfileOverride(const QString& path) {
    if (path.isEmpty())
      qunsetenv("TISNAR_CMYK_PROFILE");
    else
      qputenv("TISNAR_CMYK_PROFILE", path.toLocal8Bit());
  }
  // Always removes the variable, whatever it held before, so a later test never sees this test's
  // override.
  ~ProfileOverride() { qunsetenv("TISNAR_CMYK_PROFILE"); }
};

// L* of an ink mix printed through a press profile (relative colorimetric, paper white = 100).
double printedLightness(const QString& profile, const std::array<uchar, 4>& cmyk) {
  // The press profile is the input side: 8-bit CMYK goes in and Lab comes out as doubles, and
  // relative colorimetric maps the profile's paper white to L* = 100.
  cmsHPROFILE press = cmsOpenProfileFromFile(profile.toLocal8Bit().constData(), "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(press, TYPE_CMYK_8, lab, TYPE_Lab_DBL,
                                       INTENT_RELATIVE_COLORIMETRIC, 0);
  cmsCIELab out{};
  // One pixel only; the transform and both profiles are freed before L* is returned.
  cmsDoTransform(t, cmyk.data(), &out, 1);
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(press);
  return out.L;
}

// L* of an sRGB grey.
double greyLightness(int g) {
  // sRGB decoding: the 0–255 value scaled to 0–1, then the linear segment at or below 0.04045 or
  // the 2.4 power above it.
  const double c = g / 255.0;
  const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  // CIE L* from relative luminance, the cube root above 216/24389 and the linear branch below it;
  // for g = 128, c ≈ 0.502, linear ≈ 0.216, cube root ≈ 0.600, L* ≈ 53.6.
  return linear > 216.0 / 24389.0 ? 116.0 * std::cbrt(linear) - 16.0 : linear * 24389.0 / 27.0;
}

// Reference colours through a real press profile must look like press separations: paper
// white without ink, black as a rich black with nearly full K within the press's total ink,
// red made of magenta and yellow, and a mid grey balanced (cyan a little ahead, magenta and
// yellow equal) with some K. How much of a grey goes to K is the profile's black generation:
// ISO Coated v2 gives 48/39/38/20 %, not a K-only grey.
// Rich black keeps these separations for the neutrals too.
void expectPlausibleForCoatedStock(const CmykConverter& converter) {
  const CmykOptions rich{.richBlack = true};
  const auto white = converter.convert(qRgb(255, 255, 255), rich);
  EXPECT_EQ(ink(white), 0) << "white";

  const auto black = converter.convert(qRgb(0, 0, 0), rich);
  // 220 of 255 is about 86 % K; the two sum bounds read as 250 % to 330 % total coverage.
  EXPECT_GE(black[3], 220) << "black K";
  EXPECT_GE(ink(black), 255 * 2.5) << "rich black";
  EXPECT_LE(ink(black), 255 * 3.3) << "black within a press's total ink";

  // Red uses the default options, which the neutrals test shows leave non-neutral colours exactly
  // as with richBlack.
  const auto red = converter.convert(qRgb(255, 0, 0));
  EXPECT_LE(red[0], 30) << "red C";
  EXPECT_GE(red[1], 200) << "red M";
  EXPECT_GE(red[2], 200) << "red Y";
  EXPECT_LE(red[3], 30) << "red K";

  // Under richBlack a mid grey keeps the profile's chromatic separation; by default it would go on
  // K alone and fail the balance checks.
  const auto grey = converter.convert(qRgb(128, 128, 128), rich);
  EXPECT_GT(grey[3], 10) << "grey K";
  EXPECT_GE(grey[0], grey[1]) << "grey balance: cyan ahead";
  EXPECT_LE(std::abs(grey[1] - grey[2]), 15) << "grey balance: magenta = yellow";
  EXPECT_LE(ink(grey), 255 * 2) << "grey ink";
}

TEST(CmykConverter, PressProfilesGiveSeparationsPlausibleForCoatedStock) {
  // Both profiles are required before the loop, so a missing one stops the test before any
  // converter is built.
  for (const QString& profile : {kIsoCoated, kGhostscript})
    TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(profile), profile.toStdString());
  for (const QString& profile : {kIsoCoated, kGhostscript}) {
    SCOPED_TRACE(profile.toStdString());
    const CmykConverter converter(profile);
    // ASSERT returns from the whole test, since the plausibility checks would only be measuring
    // the formula fallback.
    ASSERT_TRUE(converter.usesProfile());
    // The profile bytes must be the whole file, at least in length; these are the bytes the TIFF
    // writer embeds.
    EXPECT_EQ(converter.profileData().size(), QFileInfo(profile).size());
    EXPECT_FALSE(converter.description().isEmpty());
    expectPlausibleForCoatedStock(converter);
  }
}

TEST(CmykConverter, NeutralsGoOnTheBlackPlateAloneKeepingTheirLightness) {
  for (const QString& profile : {kIsoCoated, kGhostscript})
    TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(profile), profile.toStdString());
  for (const QString& profile : {kIsoCoated, kGhostscript}) {
    SCOPED_TRACE(profile.toStdString());
    const CmykConverter converter(profile);
    // Default options: pure black is K = 255 alone and white carries no ink, on both profiles.
    EXPECT_EQ(converter.convert(qRgb(0, 0, 0)), (std::array<uchar, 4>{0, 0, 0, 255}));
    EXPECT_EQ(converter.convert(qRgb(255, 255, 255)), (std::array<uchar, 4>{0, 0, 0, 0}));
    // Starting above 255 lets the first grey pass with any K, so the loop checks that K never
    // rises as g goes from 0 to 255.
    int lastK = 256;
    for (int g = 0; g < 256; ++g) {
      const auto cmyk = converter.convert(qRgb(g, g, g));
      // Any cyan, magenta or yellow on a grey ends the test at the first grey that carries it.
      ASSERT_EQ(cmyk[0] + cmyk[1] + cmyk[2], 0) << "grey " << g;
      EXPECT_LE(cmyk[3], lastK) << "lighter greys never take more black, grey " << g;
      lastK = cmyk[3];
    }
    // Mid and light greys print as light as they look; dark ones as close as black ink goes.
    for (int g : {128, 160, 200, 240})
      EXPECT_NEAR(printedLightness(profile, converter.convert(qRgb(g, g, g))), greyLightness(g),
                  1.0)
          << "grey " << g;
    // Colours keep the profile's separation; rich black keeps it for the neutrals as well.
    const CmykOptions rich{.richBlack = true};
    // (200, 40, 40) is not neutral, so richBlack must not change its separation at all.
    EXPECT_EQ(converter.convert(qRgb(200, 40, 40)), converter.convert(qRgb(200, 40, 40), rich));
    // With richBlack, black and mid grey get a clearly nonzero cyan, showing the profile's own
    // separation is back for neutrals.
    EXPECT_GT(converter.convert(qRgb(0, 0, 0), rich)[0], 100);
    EXPECT_GT(converter.convert(qRgb(128, 128, 128), rich)[0], 50);
  }
}

TEST(CmykConverter, WithoutAProfileTheFormulaSeparates) {
  // An empty path asks for no profile, so every colour goes through the built-in formula and there
  // are no profile bytes.
  const CmykConverter formula{QString()};
  EXPECT_FALSE(formula.usesProfile());
  EXPECT_TRUE(formula.profileData().isEmpty());
  struct Case {
    QRgb rgb;
    std::array<uchar, 4> cmyk;
  };
  // The table matches K = 255 − max(r, g, b) and each ink = (255 − channel − K) × 255 / (255 − K),
  // rounded: for (64, 32, 0), K = 191, M = 32 × 255 / 64 = 127.5 → 128, Y = 255; grey 128 gives K
  // = 127; black, where 255 − K is zero, is listed as K alone.
  for (const Case& c :
       {Case{qRgb(255, 255, 255), {0, 0, 0, 0}}, Case{qRgb(0, 0, 0), {0, 0, 0, 255}},
        Case{qRgb(255, 0, 0), {0, 255, 255, 0}}, Case{qRgb(128, 128, 128), {0, 0, 0, 127}},
        Case{qRgb(0, 128, 255), {255, 127, 0, 0}}, Case{qRgb(64, 32, 0), {0, 128, 255, 191}}})
    EXPECT_EQ(formula.convert(c.rgb), c.cmyk) << std::hex << c.rgb;
}

TEST(CmykConverter, FilesThatAreNoCmykOutputProfileFallBackToTheFormula) {
  QTemporaryDir dir;
  // 4096 filler bytes give a file with an .icc name that no ICC parser accepts.
  const QString garbage = dir.filePath(QStringLiteral("broken.icc"));
  QFile file(garbage);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, '\x5a'));
  file.close();
  // Three ways to fail: unparseable data, a valid profile that is RGB rather than a CMYK output
  // profile, and a path with no file; each must give the formula, not an error.
  for (const QString& path : {garbage, kSrgbProfile, dir.filePath(QStringLiteral("missing.icc"))})
    EXPECT_FALSE(CmykConverter(path).usesProfile()) << path.toStdString();
}

TEST(CmykConverter, TheFirstUsableCandidateIsTaken) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("missing.icc"));
  // Neither candidate is usable, so the result is a formula converter; both calls dereference the
  // result, even for an empty list, so firstUsable must return an object in every case.
  EXPECT_FALSE(CmykConverter::firstUsable({missing, kSrgbProfile})->usesProfile());
  EXPECT_FALSE(CmykConverter::firstUsable({})->usesProfile());
  TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(kGhostscript), "libgs-common's CMYK profile");
  // Candidates are tried in list order and the first usable one wins, although a later one is
  // usable too.
  EXPECT_EQ(
      CmykConverter::firstUsable({missing, kSrgbProfile, kGhostscript, kIsoCoated})->profilePath(),
      kGhostscript);
}

TEST(CmykConverter, SharedConverterFollowsTheSearchOrderAndTheOverride) {
  TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(kIsoCoated) && QFileInfo::exists(kGhostscript),
                           "the press profiles of scribus-data and libgs-common");
  {
    // An empty override removes the variable, leaving the built-in order with the ISO profile
    // first.
    ProfileOverride none{QString()};
    EXPECT_EQ(CmykConverter::profileCandidates(), (QStringList{kIsoCoated, kGhostscript}));
    const auto converter = CmykConverter::shared();
    EXPECT_EQ(converter->profilePath(), kIsoCoated);
    // A second call under the same setting must return the same pointer.
    EXPECT_EQ(CmykConverter::shared(), converter) << "built once, then kept";
  }
  {
    // The override goes to the front of the candidates, and within the same process shared() must
    // follow it, so the kept converter changes when the variable does.
    ProfileOverride chosen(kGhostscript);
    EXPECT_EQ(CmykConverter::profileCandidates().value(0), kGhostscript);
    EXPECT_EQ(CmykConverter::shared()->profilePath(), kGhostscript);
  }
  {
    // An override that is no CMYK output profile is passed over, and the next candidate, the ISO
    // profile, is used.
    ProfileOverride unusable(kSrgbProfile);
    EXPECT_EQ(CmykConverter::shared()->profilePath(), kIsoCoated);
  }
}

TEST(CmykConverter, ConvertsWholeRowsAsItConvertsSingleColours) {
  const CmykConverter converter(kIsoCoated);
  std::vector<uchar> rgb;
  // 1000 pixels of packed 8-bit RGB; the casts wrap i × 7, i × 13 and i × 29 modulo 256, so the
  // values sweep the colour cube unevenly.
  for (int i = 0; i < 1000; ++i) {
    rgb.push_back(static_cast<uchar>(i * 7));
    rgb.push_back(static_cast<uchar>(i * 13));
    rgb.push_back(static_cast<uchar>(i * 29));
  }
  // Four output bytes for each input pixel, with no gaps between pixels.
  std::vector<uchar> cmyk(4000);
  converter.convert(rgb.data(), cmyk.data(), 1000);
  // Every 111th pixel, from 0 to 999, ten in all, must equal the single-colour conversion byte for
  // byte.
  for (int i = 0; i < 1000; i += 111) {
    const auto one = converter.convert(qRgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]));
    EXPECT_EQ(std::vector<uchar>(one.begin(), one.end()),
              std::vector<uchar>(cmyk.begin() + i * 4, cmyk.begin() + i * 4 + 4));
  }
}

// --- the CMYK TIFF ------------------------------------------------------------------------

struct CmykTiff {
  // Tag values read back from the file; all start at zero, so a tag that is absent shows up as 0.
  uint16_t photometric = 0, samples = 0, bits = 0, compression = 0, inkset = 0;
  float xres = 0;
  QByteArray profile;
  // Scanlines back to back, each TIFFScanlineSize bytes; for 8-bit contiguous CMYK that is width ×
  // 4.
  std::vector<uchar> pixels;
  int width = 0;
};

CmykTiff readCmykTiff(const QString& path) {
  CmykTiff t;
  TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
  // A file that will not open gives an all-zero CmykTiff, so the field checks fail on their own.
  if (!tif) return t;
  uint32_t w = 0, h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric);
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &t.samples);
  TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &t.bits);
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &t.compression);
  TIFFGetField(tif, TIFFTAG_INKSET, &t.inkset);
  TIFFGetField(tif, TIFFTAG_XRESOLUTION, &t.xres);
  uint32_t profileSize = 0;
  void* profile = nullptr;
  // libtiff owns the profile buffer, so its bytes are copied into the QByteArray before TIFFClose
  // frees it.
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &profileSize, &profile))
    t.profile = QByteArray(static_cast<const char*>(profile), static_cast<int>(profileSize));
  t.width = static_cast<int>(w);
  t.pixels.resize(static_cast<size_t>(TIFFScanlineSize(tif)) * h);
  for (uint32_t y = 0; y < h; ++y)
    TIFFReadScanline(tif, t.pixels.data() + y * static_cast<size_t>(TIFFScanlineSize(tif)), y, 0);
  TIFFClose(tif);
  return t;
}

QImage testPicture() {
  // 123 × 45 pixels: three 41-pixel columns, red, grey and black, with the black column split at
  // row 22.
  QImage image(123, 45, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(0, 0, 41, 45, QColor(255, 0, 0));
  p.fillRect(41, 0, 41, 45, QColor(128, 128, 128));
  p.fillRect(82, 0, 41, 22, QColor(0, 0, 0));
  // With the painter's default source-over mode an alpha-0 fill leaves the white beneath, so this
  // block stays white and must come out with no ink.
  p.fillRect(82, 22, 41, 23, QColor(0, 0, 0, 0));  // transparent: paper white
  return image;
}

TEST(CmykTiff, IsSeparatedLzwWithTheProfileEmbeddedAndThePixelsConverted) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("card.tif"));
  const CmykConverter converter(kIsoCoated);
  ASSERT_TRUE(converter.usesProfile());
  // 1200 dpi is checked both in the tag and in tiffinfo's text.
  ASSERT_TRUE(writeCmykTiff(testPicture(), file, 1200, converter).ok());

  const CmykTiff t = readCmykTiff(file);
  EXPECT_EQ(t.photometric, PHOTOMETRIC_SEPARATED);
  EXPECT_EQ(t.inkset, INKSET_CMYK);
  EXPECT_EQ(t.samples, 4);
  EXPECT_EQ(t.bits, 8);
  EXPECT_EQ(t.compression, COMPRESSION_LZW);
  EXPECT_FLOAT_EQ(t.xres, 1200.f);
  // The embedded ICC data must equal the converter's profile bytes.
  EXPECT_EQ(t.profile, converter.profileData());
  ASSERT_EQ(t.width, 123);
  // Offsets assume 123 pixels of 4 bytes per row, as the width was just asserted.
  auto pixel = [&](int x, int y) {
    const uchar* p = t.pixels.data() + (static_cast<size_t>(y) * 123 + x) * 4;
    return std::array<uchar, 4>{p[0], p[1], p[2], p[3]};
  };
  // Each sample lies inside one block: (10,10) red, (60,10) grey, (100,10) black, (100,40) the
  // white block.
  EXPECT_EQ(pixel(10, 10), converter.convert(qRgb(255, 0, 0)));
  EXPECT_EQ(pixel(60, 10), converter.convert(qRgb(128, 128, 128)));
  EXPECT_EQ(pixel(100, 10), converter.convert(qRgb(0, 0, 0)));
  EXPECT_EQ(pixel(100, 40), (std::array<uchar, 4>{0, 0, 0, 0}));

  TISNAR_REQUIRE_TOOLS(QStringLiteral("tiffinfo"));
  // -D makes tiffinfo decode the image data, so a corrupt LZW stream shows as an error message.
  const test::ToolRun info = test::runTool(QStringLiteral("tiffinfo"), {QStringLiteral("-D"), file});
  const QString& out = info.output;
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_TRUE(out.contains(QStringLiteral("Photometric Interpretation: separated")));
  EXPECT_TRUE(out.contains(QStringLiteral("Samples/Pixel: 4")));
  EXPECT_TRUE(out.contains(QStringLiteral("Compression Scheme: LZW")));
  EXPECT_TRUE(out.contains(QStringLiteral("Resolution: 1200, 1200 pixels/inch")));
  EXPECT_TRUE(out.contains(QStringLiteral("ICC Profile: <present>")));
  // The fragment matches both "Error" and "error".
  EXPECT_FALSE(out.contains(QStringLiteral("rror"))) << out.toStdString();
}

TEST(CmykTiff, BlackTextOnWhiteIsOnTheBlackPlateAloneUnlessRichBlackIsAsked) {
  TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(kIsoCoated), "scribus-data's ISO Coated v2");
  // Antialiased black text: its edges are greys of every level.
  QImage card(400, 120, QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::white);
  {
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(40);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(10, 60), QStringLiteral("Иван Петров"));
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.drawLine(QPointF(10, 90.5), QPointF(390, 100.5));  // a grey hairline
  }
  QTemporaryDir dir;
  const CmykConverter converter(kIsoCoated);
  struct Case {
    CmykOptions options;
    bool blackAlone;
  };
  // Default options must leave every pixel's C, M and Y at 0; with richBlack more than half of the
  // inked pixels must carry some colour ink.
  for (const Case& c : {Case{{}, true}, Case{{.richBlack = true}, false}}) {
    SCOPED_TRACE(c.blackAlone ? "black alone" : "rich black");
    // Both passes write the same name, the second replacing the first.
    const QString file = dir.filePath(QStringLiteral("text.tif"));
    ASSERT_TRUE(writeCmykTiff(card, file, 600, converter, c.options).ok());
    const CmykTiff t = readCmykTiff(file);
    // 400 × 120 pixels of 4 bytes each, with no row padding.
    ASSERT_EQ(t.pixels.size(), size_t(400 * 120 * 4));
    int inked = 0, coloured = 0;
    for (size_t i = 0; i < t.pixels.size(); i += 4) {
      // inked counts pixels with any K; coloured counts those with any C, M or Y.
      if (t.pixels[i + 3] > 0) ++inked;
      if (t.pixels[i] + t.pixels[i + 1] + t.pixels[i + 2] > 0) ++coloured;
    }
    // More than 1000 inked pixels show that the text and the hairline reached the plate.
    EXPECT_GT(inked, 1000);
    if (c.blackAlone)
      EXPECT_EQ(coloured, 0);
    else
      EXPECT_GT(coloured, inked / 2);
  }
}

TEST(CmykTiff, TheFormulaWritesNoProfile) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("formula.tif"));
  // With no profile the writer must still give four samples but embed no ICC data.
  ASSERT_TRUE(writeCmykTiff(testPicture(), file, 600, CmykConverter(QString())).ok());
  const CmykTiff t = readCmykTiff(file);
  EXPECT_EQ(t.samples, 4);
  EXPECT_TRUE(t.profile.isEmpty());
  // (10,10) lies in the red column; byte 1 of a pixel is magenta, 255 by the formula for pure red.
  EXPECT_EQ(t.pixels[(10 * 123 + 10) * 4 + 1], 255);  // red: full magenta
}

}  // namespace
}  // namespace tisnar
