#include "platform/cmyk_converter.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

#include "platform/tiff_writer.h"
#include "support/tool_run.h"

namespace tisnar {
namespace {

const QString kIsoCoated = QStringLiteral("/usr/share/scribus/profiles/ISOcoated_v2_300_bas.icc");
const QString kGhostscript = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
const QString kSrgbProfile = QStringLiteral("/usr/share/color/icc/ghostscript/srgb.icc");

int ink(const std::array<uchar, 4>& cmyk) { return cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3]; }

// Sets or clears the profile override for one test.
class ProfileOverride {
 public:
  explicit ProfileOverride(const QString& path) {
    if (path.isEmpty())
      qunsetenv("TISNAR_CMYK_PROFILE");
    else
      qputenv("TISNAR_CMYK_PROFILE", path.toLocal8Bit());
  }
  ~ProfileOverride() { qunsetenv("TISNAR_CMYK_PROFILE"); }
};

// Reference colours through a real press profile must look like press separations: paper
// white without ink, black as a rich black with nearly full K within the press's total ink,
// red made of magenta and yellow, and a mid grey balanced (cyan a little ahead, magenta and
// yellow equal) with some K. How much of a grey goes to K is the profile's black generation:
// ISO Coated v2 gives 48/39/38/20 %, not a K-only grey.
void expectPlausibleForCoatedStock(const CmykConverter& converter) {
  const auto white = converter.convert(qRgb(255, 255, 255));
  EXPECT_EQ(ink(white), 0) << "white";

  const auto black = converter.convert(qRgb(0, 0, 0));
  EXPECT_GE(black[3], 220) << "black K";
  EXPECT_GE(ink(black), 255 * 2.5) << "rich black";
  EXPECT_LE(ink(black), 255 * 3.3) << "black within a press's total ink";

  const auto red = converter.convert(qRgb(255, 0, 0));
  EXPECT_LE(red[0], 30) << "red C";
  EXPECT_GE(red[1], 200) << "red M";
  EXPECT_GE(red[2], 200) << "red Y";
  EXPECT_LE(red[3], 30) << "red K";

  const auto grey = converter.convert(qRgb(128, 128, 128));
  EXPECT_GT(grey[3], 10) << "grey K";
  EXPECT_GE(grey[0], grey[1]) << "grey balance: cyan ahead";
  EXPECT_LE(std::abs(grey[1] - grey[2]), 15) << "grey balance: magenta = yellow";
  EXPECT_LE(ink(grey), 255 * 2) << "grey ink";
}

TEST(CmykConverter, PressProfilesGiveSeparationsPlausibleForCoatedStock) {
  for (const QString& profile : {kIsoCoated, kGhostscript})
    TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(profile), profile.toStdString());
  for (const QString& profile : {kIsoCoated, kGhostscript}) {
    SCOPED_TRACE(profile.toStdString());
    const CmykConverter converter(profile);
    ASSERT_TRUE(converter.usesProfile());
    EXPECT_EQ(converter.profileData().size(), QFileInfo(profile).size());
    EXPECT_FALSE(converter.description().isEmpty());
    expectPlausibleForCoatedStock(converter);
  }
}

TEST(CmykConverter, WithoutAProfileTheFormulaSeparates) {
  const CmykConverter formula{QString()};
  EXPECT_FALSE(formula.usesProfile());
  EXPECT_TRUE(formula.profileData().isEmpty());
  struct Case {
    QRgb rgb;
    std::array<uchar, 4> cmyk;
  };
  for (const Case& c :
       {Case{qRgb(255, 255, 255), {0, 0, 0, 0}}, Case{qRgb(0, 0, 0), {0, 0, 0, 255}},
        Case{qRgb(255, 0, 0), {0, 255, 255, 0}}, Case{qRgb(128, 128, 128), {0, 0, 0, 127}},
        Case{qRgb(0, 128, 255), {255, 127, 0, 0}}, Case{qRgb(64, 32, 0), {0, 128, 255, 191}}})
    EXPECT_EQ(formula.convert(c.rgb), c.cmyk) << std::hex << c.rgb;
}

TEST(CmykConverter, FilesThatAreNoCmykOutputProfileFallBackToTheFormula) {
  QTemporaryDir dir;
  const QString garbage = dir.filePath(QStringLiteral("broken.icc"));
  QFile file(garbage);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, '\x5a'));
  file.close();
  for (const QString& path : {garbage, kSrgbProfile, dir.filePath(QStringLiteral("missing.icc"))})
    EXPECT_FALSE(CmykConverter(path).usesProfile()) << path.toStdString();
}

TEST(CmykConverter, TheFirstUsableCandidateIsTaken) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("missing.icc"));
  EXPECT_FALSE(CmykConverter::firstUsable({missing, kSrgbProfile})->usesProfile());
  EXPECT_FALSE(CmykConverter::firstUsable({})->usesProfile());
  TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(kGhostscript), "libgs-common's CMYK profile");
  EXPECT_EQ(
      CmykConverter::firstUsable({missing, kSrgbProfile, kGhostscript, kIsoCoated})->profilePath(),
      kGhostscript);
}

TEST(CmykConverter, SharedConverterFollowsTheSearchOrderAndTheOverride) {
  TISNAR_REQUIRE_INSTALLED(QFileInfo::exists(kIsoCoated) && QFileInfo::exists(kGhostscript),
                           "the press profiles of scribus-data and libgs-common");
  {
    ProfileOverride none{QString()};
    EXPECT_EQ(CmykConverter::profileCandidates(), (QStringList{kIsoCoated, kGhostscript}));
    const auto converter = CmykConverter::shared();
    EXPECT_EQ(converter->profilePath(), kIsoCoated);
    EXPECT_EQ(CmykConverter::shared(), converter) << "built once, then kept";
  }
  {
    ProfileOverride chosen(kGhostscript);
    EXPECT_EQ(CmykConverter::profileCandidates().value(0), kGhostscript);
    EXPECT_EQ(CmykConverter::shared()->profilePath(), kGhostscript);
  }
  {
    ProfileOverride unusable(kSrgbProfile);
    EXPECT_EQ(CmykConverter::shared()->profilePath(), kIsoCoated);
  }
}

TEST(CmykConverter, ConvertsWholeRowsAsItConvertsSingleColours) {
  const CmykConverter converter(kIsoCoated);
  std::vector<uchar> rgb;
  for (int i = 0; i < 1000; ++i) {
    rgb.push_back(static_cast<uchar>(i * 7));
    rgb.push_back(static_cast<uchar>(i * 13));
    rgb.push_back(static_cast<uchar>(i * 29));
  }
  std::vector<uchar> cmyk(4000);
  converter.convert(rgb.data(), cmyk.data(), 1000);
  for (int i = 0; i < 1000; i += 111) {
    const auto one = converter.convert(qRgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]));
    EXPECT_EQ(std::vector<uchar>(one.begin(), one.end()),
              std::vector<uchar>(cmyk.begin() + i * 4, cmyk.begin() + i * 4 + 4));
  }
}

// --- the CMYK TIFF ------------------------------------------------------------------------

struct CmykTiff {
  uint16_t photometric = 0, samples = 0, bits = 0, compression = 0, inkset = 0;
  float xres = 0;
  QByteArray profile;
  std::vector<uchar> pixels;
  int width = 0;
};

CmykTiff readCmykTiff(const QString& path) {
  CmykTiff t;
  TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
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
  QImage image(123, 45, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(0, 0, 41, 45, QColor(255, 0, 0));
  p.fillRect(41, 0, 41, 45, QColor(128, 128, 128));
  p.fillRect(82, 0, 41, 22, QColor(0, 0, 0));
  p.fillRect(82, 22, 41, 23, QColor(0, 0, 0, 0));  // transparent: paper white
  return image;
}

TEST(CmykTiff, IsSeparatedLzwWithTheProfileEmbeddedAndThePixelsConverted) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("card.tif"));
  const CmykConverter converter(kIsoCoated);
  ASSERT_TRUE(converter.usesProfile());
  ASSERT_TRUE(writeCmykTiff(testPicture(), file, 1200, converter).ok());

  const CmykTiff t = readCmykTiff(file);
  EXPECT_EQ(t.photometric, PHOTOMETRIC_SEPARATED);
  EXPECT_EQ(t.inkset, INKSET_CMYK);
  EXPECT_EQ(t.samples, 4);
  EXPECT_EQ(t.bits, 8);
  EXPECT_EQ(t.compression, COMPRESSION_LZW);
  EXPECT_FLOAT_EQ(t.xres, 1200.f);
  EXPECT_EQ(t.profile, converter.profileData());
  ASSERT_EQ(t.width, 123);
  auto pixel = [&](int x, int y) {
    const uchar* p = t.pixels.data() + (static_cast<size_t>(y) * 123 + x) * 4;
    return std::array<uchar, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(10, 10), converter.convert(qRgb(255, 0, 0)));
  EXPECT_EQ(pixel(60, 10), converter.convert(qRgb(128, 128, 128)));
  EXPECT_EQ(pixel(100, 10), converter.convert(qRgb(0, 0, 0)));
  EXPECT_EQ(pixel(100, 40), (std::array<uchar, 4>{0, 0, 0, 0}));

  TISNAR_REQUIRE_TOOLS(QStringLiteral("tiffinfo"));
  const test::ToolRun info = test::runTool(QStringLiteral("tiffinfo"), {QStringLiteral("-D"), file});
  const QString& out = info.output;
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_TRUE(out.contains(QStringLiteral("Photometric Interpretation: separated")));
  EXPECT_TRUE(out.contains(QStringLiteral("Samples/Pixel: 4")));
  EXPECT_TRUE(out.contains(QStringLiteral("Compression Scheme: LZW")));
  EXPECT_TRUE(out.contains(QStringLiteral("Resolution: 1200, 1200 pixels/inch")));
  EXPECT_TRUE(out.contains(QStringLiteral("ICC Profile: <present>")));
  EXPECT_FALSE(out.contains(QStringLiteral("rror"))) << out.toStdString();
}

TEST(CmykTiff, TheFormulaWritesNoProfile) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("formula.tif"));
  ASSERT_TRUE(writeCmykTiff(testPicture(), file, 600, CmykConverter(QString())).ok());
  const CmykTiff t = readCmykTiff(file);
  EXPECT_EQ(t.samples, 4);
  EXPECT_TRUE(t.profile.isEmpty());
  EXPECT_EQ(t.pixels[(10 * 123 + 10) * 4 + 1], 255);  // red: full magenta
}

}  // namespace
}  // namespace tisnar
