// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a card exported at 1200 dpi (4252 x 2364, a 90 x 50 mm card with its bleed) in every
// format, by our writers and, for comparison, by ImageMagick's convert with the same settings.
// convert starts as a new process and reads the picture from a PPM file first; the
// "ImageMagick/ReadOnly" case measures that fixed part alone. Times are wall-clock.
// Each of our cases runs after ImageMagick's of the same format and reports how many times
// faster it is: x_magick by wall-clock time (convert's time less its start-up and read),
// x_magick_cpu by processor time (ours over all its threads, convert's likewise less its
// start-up), which holds on a busy machine. PDF, which Debian's ImageMagick may not write, is
// compared with Qt's PDF writer (x_qt).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRadialGradient>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <string>

#include "platform/cmyk_converter.h"
#include "platform/image_writers.h"

namespace {

using tisnar::ImageFileFormat;

constexpr int kWidth = 4252;
constexpr int kHeight = 2364;

QImage makeCard() {
  QImage card(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&card);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient background(0, 0, kWidth, kHeight);
  background.setColorAt(0, QColor(250, 246, 236));
  background.setColorAt(1, QColor(214, 226, 240));
  p.fillRect(card.rect(), background);

  QRadialGradient glow(QPointF(kWidth * 0.85, kHeight * 0.2), kHeight * 0.6);
  glow.setColorAt(0, QColor(40, 90, 170, 200));
  glow.setColorAt(1, QColor(40, 90, 170, 0));
  p.fillRect(card.rect(), glow);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(190, 30, 45));
  p.drawRect(QRectF(0, kHeight * 0.78, kWidth, kHeight * 0.06));
  p.setBrush(QColor(30, 60, 120));
  p.drawEllipse(QRectF(kWidth * 0.06, kHeight * 0.1, kHeight * 0.36, kHeight * 0.36));
  QPainterPath wave;
  wave.moveTo(0, kHeight);
  wave.cubicTo(kWidth * 0.3, kHeight * 0.7, kWidth * 0.6, kHeight * 1.05, kWidth, kHeight * 0.8);
  wave.lineTo(kWidth, kHeight);
  wave.closeSubpath();
  p.setBrush(QColor(30, 60, 120, 160));
  p.drawPath(wave);

  p.setPen(QPen(QColor(120, 120, 120), 6));
  p.drawLine(QPointF(kWidth * 0.06, kHeight * 0.52), QPointF(kWidth * 0.94, kHeight * 0.52));

  p.setPen(QColor(20, 20, 30));
  QFont title(QStringLiteral("Liberation Sans"));
  title.setPixelSize(190);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QPointF(kWidth * 0.36, kHeight * 0.22), QStringLiteral("ООО «Тиснар Принт»"));
  QFont body(QStringLiteral("Liberation Serif"));
  body.setPixelSize(110);
  p.setFont(body);
  const char* lines[] = {"Иван Петрович Сидоров", "Генеральный директор",
                         "+7 (495) 123-45-67   info@example.ru", "Москва, ул. Примерная, д. 1"};
  for (int i = 0; i < 4; ++i)
    p.drawText(QPointF(kWidth * 0.36, kHeight * (0.33 + 0.1 * i)), QString::fromUtf8(lines[i]));
  p.end();
  return card;
}

struct Fixture {
  QTemporaryDir dir;
  QImage card = makeCard();
  QString ppm;
  QString convert;
  Fixture() {
    // TISNAR_BENCH_KEEP=1 leaves the written files behind for a look with other tools.
    if (qEnvironmentVariableIsSet("TISNAR_BENCH_KEEP")) {
      dir.setAutoRemove(false);
      qInfo("Files are kept in %s", qPrintable(dir.path()));
    }
    ppm = dir.filePath(QStringLiteral("card.ppm"));
    card.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM");
    // The real program rather than a wrapper in front of it on the PATH.
    convert = QFileInfo::exists(QStringLiteral("/usr/bin/convert"))
                  ? QStringLiteral("/usr/bin/convert")
                  : QStandardPaths::findExecutable(QStringLiteral("convert"));
  }
  QString out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The last measured times of the reference cases, per iteration, in milliseconds.
struct Reference {
  double wallMs = 0;
  double cpuMs = 0;
};
std::map<std::string, Reference>& references() {
  static std::map<std::string, Reference> r;
  return r;
}
constexpr const char* kReadOnly = "ReadOnly";

double cpuMs(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double wallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void reportSize(benchmark::State& state, const QString& file) {
  state.counters["MB"] = static_cast<double>(QFileInfo(file).size()) / 1e6;
}

void ours(benchmark::State& state, ImageFileFormat format, const char* name,
          const char* reference) {
  Fixture& f = fixture();
  const QString file = f.out(name);
  // The press profile transform is built once per run, as in the program.
  if (format == ImageFileFormat::TiffCmyk) tisnar::CmykConverter::shared();
  const double cpuBefore = cpuMs(RUSAGE_SELF);
  const double wallBefore = wallMs();
  for (auto _ : state) {
    const tisnar::Status status = tisnar::writeImageFile(f.card, file, format, 1200);
    if (!status.ok()) state.SkipWithError(status.details().toUtf8().constData());
  }
  const auto n = static_cast<double>(state.iterations());
  const double wall = (wallMs() - wallBefore) / n;
  const double cpu = (cpuMs(RUSAGE_SELF) - cpuBefore) / n;
  state.counters["cpu_ms"] = cpu;
  reportSize(state, file);

  const auto& refs = references();
  const auto ref = refs.find(reference);
  if (ref == refs.end() || wall <= 0 || cpu <= 0) return;
  if (format == ImageFileFormat::Pdf && std::string(reference) == "QPdfWriter") {
    state.counters["x_qt"] = ref->second.wallMs / wall;
    return;
  }
  const auto start = refs.find(kReadOnly);
  if (start == refs.end()) return;
  state.counters["x_magick"] = (ref->second.wallMs - start->second.wallMs) / wall;
  state.counters["x_magick_cpu"] = (ref->second.cpuMs - start->second.cpuMs) / cpu;
}

void magick(benchmark::State& state, QStringList arguments, const char* name,
            const char* reference, const QString& coder = {}) {
  Fixture& f = fixture();
  if (f.convert.isEmpty()) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  const QString file = name ? f.out(name) : QStringLiteral("null:");
  arguments.prepend(f.ppm);
  arguments.append(coder + file);
  const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
  const double wallBefore = wallMs();
  for (auto _ : state) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(f.convert, arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0) {
      state.SkipWithError(process.readAll().trimmed().constData());
      return;
    }
  }
  const auto n = static_cast<double>(state.iterations());
  const Reference measured{(wallMs() - wallBefore) / n, (cpuMs(RUSAGE_CHILDREN) - cpuBefore) / n};
  state.counters["child_cpu_ms"] = measured.cpuMs;
  references()[reference] = measured;
  if (name) reportSize(state, file);
}

void BM_Ours_Jpeg(benchmark::State& s) { ours(s, ImageFileFormat::Jpeg, "ours.jpg", "Jpeg"); }
void BM_Ours_Png(benchmark::State& s) { ours(s, ImageFileFormat::Png, "ours.png", "Png"); }
void BM_Ours_TiffRgb(benchmark::State& s) {
  ours(s, ImageFileFormat::TiffRgb, "ours.tif", "TiffRgb");
}
void BM_Ours_TiffCmyk(benchmark::State& s) {
  ours(s, ImageFileFormat::TiffCmyk, "ourscmyk.tif", "TiffCmyk");
}
void BM_Ours_Bmp(benchmark::State& s) { ours(s, ImageFileFormat::Bmp, "ours.bmp", "Bmp"); }
void BM_Ours_Pdf(benchmark::State& s) {
  ours(s, ImageFileFormat::Pdf, "ours.pdf",
       references().count("Pdf") ? "Pdf" : "QPdfWriter");
}

void BM_ImageMagick_ReadOnly(benchmark::State& s) { magick(s, {}, nullptr, kReadOnly); }
void BM_ImageMagick_Jpeg(benchmark::State& s) {
  magick(s,
         {QStringLiteral("-quality"), QStringLiteral("100"), QStringLiteral("-interlace"),
          QStringLiteral("none")},
         "im.jpg", "Jpeg");
}
void BM_ImageMagick_Png(benchmark::State& s) {
  magick(s,
         {QStringLiteral("-define"), QStringLiteral("png:compression-level=5"),
          QStringLiteral("-define"), QStringLiteral("png:compression-filter=0"),
          QStringLiteral("-interlace"), QStringLiteral("none")},
         "im.png", "Png");
}
void BM_ImageMagick_TiffRgb(benchmark::State& s) {
  magick(s, {QStringLiteral("-compress"), QStringLiteral("lzw")}, "im.tif", "TiffRgb");
}
void BM_ImageMagick_TiffCmyk(benchmark::State& s) {
  const auto converter = tisnar::CmykConverter::shared();
  if (!converter->usesProfile()) {
    s.SkipWithError("no CMYK press profile installed");
    return;
  }
  magick(s,
         {QStringLiteral("-profile"), QStringLiteral("/usr/share/color/icc/ghostscript/srgb.icc"),
          QStringLiteral("-profile"), converter->profilePath(), QStringLiteral("-depth"),
          QStringLiteral("8"), QStringLiteral("-compress"), QStringLiteral("lzw")},
         "imcmyk.tif", "TiffCmyk");
}
void BM_ImageMagick_Bmp(benchmark::State& s) {
  magick(s, {QStringLiteral("-type"), QStringLiteral("TrueColor")}, "im.bmp", "Bmp",
         QStringLiteral("BMP3:"));
}
void BM_ImageMagick_Pdf(benchmark::State& s) {
  magick(s, {QStringLiteral("-compress"), QStringLiteral("none")}, "im.pdf", "Pdf");
}

// Debian's ImageMagick policy forbids writing PDF, so Qt's own PDF writer is the other
// reference: the same picture on a page of its size in points.
void BM_QPdfWriter_Pdf(benchmark::State& state) {
  Fixture& f = fixture();
  const QString file = f.out("qt.pdf");
  const double wallBefore = wallMs();
  for (auto _ : state) {
    QPdfWriter writer(file);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(kWidth, kHeight), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.drawImage(QPointF(0, 0), f.card);
    painter.end();
  }
  references()["QPdfWriter"] = {(wallMs() - wallBefore) / static_cast<double>(state.iterations()),
                                0};
  reportSize(state, file);
}

#define WRITER_BENCHMARK(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)

// The references run first: each of ours is compared with the one just before it.
WRITER_BENCHMARK(BM_ImageMagick_ReadOnly);
WRITER_BENCHMARK(BM_ImageMagick_Jpeg);
WRITER_BENCHMARK(BM_Ours_Jpeg);
WRITER_BENCHMARK(BM_ImageMagick_Png);
WRITER_BENCHMARK(BM_Ours_Png);
WRITER_BENCHMARK(BM_ImageMagick_TiffRgb);
WRITER_BENCHMARK(BM_Ours_TiffRgb);
WRITER_BENCHMARK(BM_ImageMagick_TiffCmyk);
WRITER_BENCHMARK(BM_Ours_TiffCmyk);
WRITER_BENCHMARK(BM_ImageMagick_Bmp);
WRITER_BENCHMARK(BM_Ours_Bmp);
WRITER_BENCHMARK(BM_ImageMagick_Pdf);
WRITER_BENCHMARK(BM_QPdfWriter_Pdf);
WRITER_BENCHMARK(BM_Ours_Pdf);

}  // namespace
