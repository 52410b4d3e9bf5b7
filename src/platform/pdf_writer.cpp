// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pdf_writer.h"
#include "platform/platform_texts.h"

#include <zlib.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/cmyk_converter.h"
#include "platform/image_write_support.h"
#include "platform/units.h"

namespace tisnar {

namespace {

// Level 5 packs a card's flat colours about as well as level 9 at a fraction of the time.
constexpr int kFlateLevel = 5;
// The output condition of ISO Coated v2 in the ICC registry.
constexpr char kFogra39[] = "FOGRA39";

// Writes the objects of one file and remembers where each begins, for the cross-reference
// table. Objects get their numbers from newObject() and may be written in any order.
class PdfStream {
 public:
  // The stream only borrows the file, which must outlive it.
  explicit PdfStream(imagewrite::SafeFileWriter& file) : file_(file) {}

  bool ok() const { return file_.ok(); }

  void write(const char* data, qint64 size) { file_.write(data, size); }
  void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }

  // Numbers start at 1, since entry 0 of the cross-reference table is the free head; the offset
  // stays -1 until beginObject records it.
  int newObject() {
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
  }

  void beginObject(int n) {
    // The offset is where "n 0 obj" starts, which the cross-reference entry points at.
    offsets_[static_cast<size_t>(n - 1)] = file_.pos();
    write(QByteArray::number(n) + " 0 obj\n");
  }
  void endObject() { write("endobj\n"); }

  void writeObject(int n, const QByteArray& body) {
    beginObject(n);
    write(body);
    write("\n");
    endObject();
  }

  void writeTrailer(int root, int info, const QByteArray& id) {
    const qint64 xref = file_.pos();
    // One more than the objects, for entry 0.
    const int count = static_cast<int>(offsets_.size()) + 1;
    write("xref\n0 " + QByteArray::number(count) + "\n");
    // Every entry is exactly 20 bytes, line end included.
    write("0000000000 65535 f \n");
    // Offsets are padded to ten digits, so 1234 gives "0000001234 00000 n \n"; an object never
    // begun is listed at 0.
    for (qint64 offset : offsets_)
      write(QByteArray::number(std::max<qint64>(offset, 0)).rightJustified(10, '0') +
            " 00000 n \n");
    // The same hash serves as both halves of the ID.
    write("trailer\n<< /Size " + QByteArray::number(count) + " /Root " + QByteArray::number(root) +
          " 0 R /Info " + QByteArray::number(info) + " 0 R /ID [<" + id + "> <" + id +
          ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
  }

 private:
  imagewrite::SafeFileWriter& file_;
  std::vector<qint64> offsets_;
};

// Deflates what it is given straight into the file, so that no full copy of a big picture,
// raw or compressed, is ever held.
class FlateSink {
 public:
  // If deflateInit fails, ok_ stays false and every add or finish returns false without writing.
  explicit FlateSink(PdfStream& pdf) : pdf_(pdf), out_(1 << 16) {
    ok_ = deflateInit(&z_, kFlateLevel) == Z_OK;
  }
  ~FlateSink() { deflateEnd(&z_); }

  bool add(const uchar* data, qint64 size) { return run(data, size, Z_NO_FLUSH); }
  bool finish() { return run(nullptr, 0, Z_FINISH); }
  qint64 written() const { return written_; }

 private:
  bool run(const uchar* data, qint64 size, int flush) {
    if (!ok_) return false;
    z_.next_in = const_cast<uchar*>(data);
    z_.avail_in = static_cast<uInt>(size);
    int result = Z_OK;
    // Each pass gives deflate the whole 64 KiB buffer and writes what it produced; a full buffer
    // means more may be pending, and when finishing the loop runs until deflate reports the
    // stream's end.
    do {
      z_.next_out = out_.data();
      z_.avail_out = static_cast<uInt>(out_.size());
      result = deflate(&z_, flush);
      // Z_STREAM_ERROR turns the sink off for every later call.
      if (result == Z_STREAM_ERROR) return ok_ = false;
      const qint64 produced = static_cast<qint64>(out_.size() - z_.avail_out);
      pdf_.write(reinterpret_cast<const char*>(out_.data()), produced);
      // written_ sums the compressed bytes, which become the stream's /Length.
      written_ += produced;
    } while (z_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    // A failed file write also turns the sink off.
    return ok_ = pdf_.ok();
  }

  PdfStream& pdf_;
  z_stream z_{};
  std::vector<uchar> out_;
  qint64 written_ = 0;
  bool ok_ = false;
};

QByteArray deflated(const QByteArray& data) {
  // compressBound is the worst case for that input, so one compress2 call has room; the array is
  // cut to the real size afterwards, and an empty result means failure.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.constData()), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.truncate(static_cast<qsizetype>(size));
  return out;
}

QByteArray pdfDate(const QDateTime& when) {
  // Seconds east of UTC: two hours east gives "+02'00'", three and a half hours west "-03'30'".
  const int offset = when.offsetFromUtc();
  const int minutes = std::abs(offset) / 60;
  return "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
         (offset < 0 ? "-" : "+") + QByteArray::number(minutes / 60).rightJustified(2, '0') + "'" +
         QByteArray::number(minutes % 60).rightJustified(2, '0') + "'";
}

// A text string: plain ASCII as a literal, anything else as UTF-16 with its byte-order mark.
QByteArray pdfText(const QString& text) {
  bool ascii = true;
  // Only printable ASCII goes as a literal; one control or non-ASCII character sends the whole
  // string to hex.
  for (QChar c : text) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  if (ascii) {
    QByteArray out = "(";
    for (char c : text.toLatin1()) {
      // Parentheses and backslash are escaped so they cannot end the literal early.
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  QByteArray out = "<FEFF";
  // Each UTF-16 unit as four upper-case hex digits: U+0419 gives "0419"; a character beyond the
  // BMP comes out as its two surrogate units.
  for (QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out + ">";
}

// Four decimals with trailing zeros dropped: 12.5 gives "12.5", 10 gives "10", 595.27559 gives
// "595.2756".
QByteArray number(double value) {
  QByteArray text = QByteArray::number(value, 'f', 4);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text;
}

QByteArray box(double left, double bottom, double right, double top) {
  return "[" + number(left) + " " + number(bottom) + " " + number(right) + " " + number(top) +
         "]";
}

// MD5 of the path, the time to the millisecond and the image byte count, so two writes of one path
// at different moments get different IDs.
QByteArray fileId(const QString& path, const QDateTime& now, qint64 imageBytes) {
  return QCryptographicHash::hash(path.toUtf8() + now.toString(Qt::ISODateWithMs).toUtf8() +
                                      QByteArray::number(imageBytes),
                                  QCryptographicHash::Md5)
      .toHex()
      .toUpper();
}

// What every page of one file shares.
struct Document {
  PdfColour colour = PdfColour::Rgb;
  std::shared_ptr<const CmykConverter> converter;
  CmykOptions cmyk;
};

// One page, its content and its picture, children of the page list `parent`. The page
// measures the picture at its resolution and the picture fills it.
// Returns the page's object number.
int writePage(PdfStream& pdf, int parent, const Document& doc, const QImage& image,
              const PdfPageSettings& settings) {
  const int w = image.width();
  const int h = image.height();
  // Without a dpi one pixel is one point; at 300 dpi a 1200-pixel-wide picture spans four inches
  // of page.
  const double pointsPerPixel = settings.dpi > 0 ? units::kPointsPerInch / settings.dpi : 1.0;
  // A page size in millimetres, when both sides are positive, replaces the picture's own size, and
  // the picture is stretched to it.
  const bool paper = settings.pageMm.width() > 0 && settings.pageMm.height() > 0;
  const double pageW = paper ? units::mmToPoints(settings.pageMm.width())
                             : w * pointsPerPixel;
  const double pageH = paper ? units::mmToPoints(settings.pageMm.height())
                             : h * pointsPerPixel;
  // Bleed is clamped to half the shorter side, so the TrimBox never turns inside out.
  const double bleed = std::clamp(units::mmToPoints(settings.bleedMm), 0.0,
                                  std::min(pageW, pageH) / 2);
  const bool cmyk = doc.colour == PdfColour::PdfX1a;

  // All four numbers are taken first so the page can name its content and picture, and the picture
  // its length object, which is written only after the stream, once the compressed size is known.
  const int page = pdf.newObject();
  const int content = pdf.newObject();
  const int picture = pdf.newObject();
  const int length = pdf.newObject();

  // The cm matrix scales the image's unit square to the whole page.
  const QByteArray drawing = "q " + number(pageW) + " 0 0 " + number(pageH) + " 0 0 cm /Im0 Do Q\n";
  pdf.writeObject(page, "<< /Type /Page /Parent " + QByteArray::number(parent) +
                            " 0 R /MediaBox " + box(0, 0, pageW, pageH) + " /BleedBox " +
                            box(0, 0, pageW, pageH) + " /TrimBox " +
                            box(bleed, bleed, pageW - bleed, pageH - bleed) +
                            " /Resources << /XObject << /Im0 " + QByteArray::number(picture) +
                            " 0 R >> /ProcSet [/PDF /ImageC] >> /Contents " +
                            QByteArray::number(content) + " 0 R >>");
  pdf.writeObject(content, "<< /Length " + QByteArray::number(drawing.size()) + " >>\nstream\n" +
                               drawing + "endstream");

  pdf.beginObject(picture);
  pdf.write("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height " +
            QByteArray::number(h) + " /ColorSpace " + (cmyk ? "/DeviceCMYK" : "/DeviceRGB") +
            " /BitsPerComponent 8 /Filter /FlateDecode /Length " + QByteArray::number(length) +
            " 0 R >>\nstream\n");
  FlateSink flate(pdf);
  imagewrite::RgbRowReader rows(image);
  std::vector<uchar> separated(cmyk ? static_cast<size_t>(w) * 4 : 0);
  // Row 0 goes first, the top row as PDF reads image samples; the loop stops at the first failed
  // file write.
  for (int y = 0; y < h && pdf.ok(); ++y) {
    const uchar* rgb = rows.row(y);
    if (cmyk) {
      doc.converter->convert(rgb, separated.data(), w, doc.cmyk);
      flate.add(separated.data(), static_cast<qint64>(w) * 4);
    } else {
      flate.add(rgb, static_cast<qint64>(w) * 3);
    }
  }
  // On failure the object is left open and -1 tells the caller.
  if (!flate.finish()) return -1;
  pdf.write("\nendstream\n");
  pdf.endObject();
  pdf.writeObject(length, QByteArray::number(flate.written()));
  return page;
}

// The start of a file: the header and, for PDF/X, the press profile. Returns the catalogue's
// entries beyond the page list.
QByteArray beginDocument(PdfStream& pdf, const Document& doc) {
  // The binary comment tells transfer programs that the file is not text.
  pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // Only PDF/X-1a embeds an output profile; other files add nothing to the catalogue.
  if (doc.colour != PdfColour::PdfX1a) return {};
  const CmykConverter& converter = *doc.converter;
  const QByteArray profile = deflated(converter.profileData());
  const int icc = pdf.newObject();
  pdf.writeObject(icc, "<< /N 4 /Alternate /DeviceCMYK /Filter /FlateDecode /Length " +
                           QByteArray::number(profile.size()) + " >>\nstream\n" + profile +
                           "\nendstream");
  const QString description = converter.description();
  // The registered condition is recognised by the profile's description; any other profile is
  // named "Custom" and gets no registry name.
  const bool fogra39 = description.contains(QStringLiteral("ISO Coated v2"), Qt::CaseInsensitive) ||
                       description.contains(QStringLiteral("FOGRA39"), Qt::CaseInsensitive);
  const QByteArray condition = fogra39 ? QByteArray(kFogra39) : QByteArray("Custom");
  return " /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (" +
         condition + ") /OutputCondition " + pdfText(description) +
         (fogra39 ? " /RegistryName (http://www.color.org)" : "") + " /Info " +
         pdfText(description) + " /DestOutputProfile " + QByteArray::number(icc) + " 0 R >>]";
}

QByteArray infoDictionary(const Document& doc, const QString& title, const QDateTime& now) {
  QByteArray info = "<< /Producer (Tisnar) /Creator (Tisnar)";
  if (!title.isEmpty()) info += " /Title " + pdfText(title);
  // Creation and modification carry the same moment.
  info += " /CreationDate (" + pdfDate(now) + ") /ModDate (" + pdfDate(now) + ")";
  if (doc.colour == PdfColour::PdfX1a)
    info += " /GTS_PDFXVersion (PDF/X-1a:2003) /Trapped /False";
  return info + " >>";
}

// Settles the document's separation; a PDF/X file needs a press profile to name its output.
Status prepareDocument(const PdfDocumentSettings& settings, const QString& path, Document* doc) {
  doc->colour = settings.colour;
  if (settings.colour != PdfColour::PdfX1a) return {};
  // A converter given in the settings wins over the shared one.
  doc->converter = settings.converter ? settings.converter : CmykConverter::shared();
  doc->cmyk = settings.cmyk;
  // A PDF/X file without a usable profile is refused before any file is opened.
  if (!doc->converter || !doc->converter->usesProfile() || doc->converter->profileData().isEmpty())
    return Status::failure(
        platformText(PlatformText::NoPressProfile).arg(path),
        QStringLiteral("No CMYK output profile is installed (scribus-data); PDF/X needs one."));
  return {};
}

}  // namespace

Status writePdf(const QImage& image, const QString& path, const PdfPageSettings& page,
                const PdfDocumentSettings& document) {
  PdfPagesWriter pdf(path, document);
  if (Status s = pdf.addPage(image, page); !s) return s;
  return pdf.finish();
}

// ---------------------------------------------------------------- PdfPagesWriter

struct PdfPagesWriter::State {
  // pdf is declared after file, so it is built after the file it refers to and destroyed before
  // it.
  explicit State(const QString& path) : file(path), pdf(file) {}
  imagewrite::SafeFileWriter file;
  PdfStream pdf;
  Document doc;
  int catalogue = 0;
  int pageList = 0;
  // What beginDocument returned, added when finish writes the catalogue.
  QByteArray catalogueExtra;
  QByteArray kids;
  // Three bytes a pixel for every page whatever the separation, fed only to the file ID.
  qint64 imageBytes = 0;
};

PdfPagesWriter::PdfPagesWriter(QString path, PdfDocumentSettings document)
    : path_(std::move(path)), document_(std::move(document)) {}
PdfPagesWriter::~PdfPagesWriter() = default;

Status PdfPagesWriter::addPage(const QImage& image, const PdfPageSettings& settings) {
  // The first failure is kept and returned by every later call, so a failed file is never
  // continued.
  if (!failure_.ok()) return failure_;
  if (Status s = imagewrite::checkWritable(image, path_); !s) return failure_ = s;
  // The file is opened only with the first acceptable page, after the colour settings pass, so a
  // refused document creates no file.
  if (!state_) {
    auto state = std::make_unique<State>(path_);
    if (Status s = prepareDocument(document_, path_, &state->doc); !s) return failure_ = s;
    if (!state->file.open())
      return failure_ = imagewrite::writeFailure(path_, state->file.errorString());
    // In a fresh stream these are objects 1 and 2; their bodies wait for finish, once every page
    // is known.
    state->catalogue = state->pdf.newObject();
    state->pageList = state->pdf.newObject();
    state->catalogueExtra = beginDocument(state->pdf, state->doc);
    state_ = std::move(state);
  }
  const int page = writePage(state_->pdf, state_->pageList, state_->doc, image, settings);
  // A page that failed while the file still writes failed in compression.
  if (page < 0 || !state_->pdf.ok())
    return failure_ = imagewrite::writeFailure(
               path_, state_->file.ok() ? QStringLiteral("compression failed")
                                        : state_->file.errorString());
  // For RGB files the pages are objects 3, 7 and so on, four numbers each, giving "3 0 R 7 0 R"
  // for two pages.
  state_->kids += (pages_ ? " " : "") + QByteArray::number(page) + " 0 R";
  state_->imageBytes += static_cast<qint64>(image.width()) * image.height() * 3;
  ++pages_;
  return {};
}

Status PdfPagesWriter::finish() {
  if (!failure_.ok()) return failure_;
  // A writer that never got a page reports that instead of writing an empty document.
  if (!state_ || pages_ == 0)
    return failure_ = Status::failure(platformText(PlatformText::NoPagesToWrite),
                                      path_ + QStringLiteral(": no pages"));
  PdfStream& pdf = state_->pdf;
  // Catalogue and page list go last despite their low numbers; the cross-reference table lets
  // readers find them anywhere.
  pdf.writeObject(state_->catalogue, "<< /Type /Catalog /Pages " +
                                         QByteArray::number(state_->pageList) + " 0 R" +
                                         state_->catalogueExtra + " >>");
  pdf.writeObject(state_->pageList, "<< /Type /Pages /Kids [" + state_->kids + "] /Count " +
                                        QByteArray::number(pages_) + " >>");
  const QDateTime now = QDateTime::currentDateTime();
  const int info = pdf.newObject();
  // PDF/X wants a title; a card without company or name is called by its file.
  QString title = document_.title;
  // Only PDF/X falls back to the file's name; other files may go without a title.
  if (title.isEmpty() && state_->doc.colour == PdfColour::PdfX1a)
    title = QFileInfo(path_).completeBaseName();
  pdf.writeObject(info, infoDictionary(state_->doc, title, now));
  pdf.writeTrailer(state_->catalogue, info, fileId(path_, now, state_->imageBytes));
  // commit is tried only when every write succeeded; either failure reports the file's error.
  if (!pdf.ok() || !state_->file.commit())
    failure_ = imagewrite::writeFailure(path_, state_->file.errorString());
  // The state is dropped whether or not the file was committed.
  state_.reset();
  return failure_;
}

}  // namespace tisnar
