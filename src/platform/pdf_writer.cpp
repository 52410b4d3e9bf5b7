#include "platform/pdf_writer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/image_write_support.h"

namespace tisnar {

namespace {

// Writes the objects of one file in order and remembers where each begins, for the
// cross-reference table.
class PdfStream {
 public:
  explicit PdfStream(imagewrite::SafeFileWriter& file) : file_(file) {}

  bool ok() const { return file_.ok(); }

  void write(const char* data, qint64 size) { file_.write(data, size); }
  void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }

  // Starts object number n (numbered from 1); objects may come out of number order, as a
  // page list written after its pages.
  void beginObject(int n) {
    if (offsets_.size() < static_cast<size_t>(n)) offsets_.resize(static_cast<size_t>(n), 0);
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
    const int count = static_cast<int>(offsets_.size()) + 1;
    write("xref\n0 " + QByteArray::number(count) + "\n");
    // Every entry is exactly 20 bytes, line end included.
    write("0000000000 65535 f \n");
    for (qint64 offset : offsets_)
      write(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    write("trailer\n<< /Size " + QByteArray::number(count) + " /Root " + QByteArray::number(root) +
          " 0 R /Info " + QByteArray::number(info) + " 0 R /ID [<" + id + "> <" + id +
          ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
  }

 private:
  imagewrite::SafeFileWriter& file_;
  std::vector<qint64> offsets_;
};

QByteArray pdfDate(const QDateTime& when) {
  const int offset = when.offsetFromUtc();
  const int minutes = std::abs(offset) / 60;
  return "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
         (offset < 0 ? "-" : "+") + QByteArray::number(minutes / 60).rightJustified(2, '0') + "'" +
         QByteArray::number(minutes % 60).rightJustified(2, '0') + "'";
}

QByteArray fileId(const QString& path, const QDateTime& now, qint64 imageBytes) {
  return QCryptographicHash::hash(path.toUtf8() + now.toString(Qt::ISODateWithMs).toUtf8() +
                                      QByteArray::number(imageBytes),
                                  QCryptographicHash::Md5)
      .toHex()
      .toUpper();
}

// One page as objects `first` (the page), first + 1 (its content) and first + 2 (the
// picture); the page list is object 2.
void writePage(PdfStream& pdf, int first, const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  // The page has the picture's size in points, so fitting it keeping its proportions gives
  // scale 1; the picture is anchored at the top left, which PDF counts from the bottom.
  const double pageW = w;
  const double pageH = h;
  const double scale = std::min(pageW / w, pageH / h);
  const double drawnH = h * scale;
  const QByteArray content = "q " + QByteArray::number(w * scale, 'f', 4) + " 0 0 " +
                             QByteArray::number(drawnH, 'f', 4) + " 0 " +
                             QByteArray::number(pageH - drawnH, 'f', 4) + " cm /Im0 Do Q\n";
  const qint64 imageBytes = static_cast<qint64>(w) * h * 3;
  pdf.writeObject(first, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(w) +
                             " " + QByteArray::number(h) + "] /Resources << /XObject << /Im0 " +
                             QByteArray::number(first + 2) +
                             " 0 R >> /ProcSet [/PDF /ImageC] >> /Contents " +
                             QByteArray::number(first + 1) + " 0 R >>");
  pdf.writeObject(first + 1, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                                 content + "endstream");

  pdf.beginObject(first + 2);
  pdf.write("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height " +
            QByteArray::number(h) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
            QByteArray::number(imageBytes) + " >>\nstream\n");
  imagewrite::RgbRowReader rows(image);
  for (int y = 0; y < h && pdf.ok(); ++y)
    pdf.write(reinterpret_cast<const char*>(rows.row(y)), static_cast<qint64>(w) * 3);
  pdf.write("\nendstream\n");
  pdf.endObject();
}

}  // namespace

Status writePdf(const QImage& image, const QString& path) {
  if (Status s = imagewrite::checkWritable(image, path); !s) return s;

  imagewrite::SafeFileWriter file(path);
  if (!file.open()) return imagewrite::writeFailure(path, file.errorString());

  const int w = image.width();
  const int h = image.height();
  const qint64 imageBytes = static_cast<qint64>(w) * h * 3;
  const QDateTime now = QDateTime::currentDateTime();
  const QByteArray id = fileId(path, now, imageBytes);

  PdfStream pdf(file);
  // The binary comment tells transfer programs that the file is not text.
  pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  pdf.writeObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.writeObject(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  writePage(pdf, 3, image);

  pdf.writeObject(6, "<< /Producer (Tisnar) /CreationDate (" + pdfDate(now) + ") >>");
  pdf.writeTrailer(1, 6, id);

  if (!pdf.ok() || !file.commit()) return imagewrite::writeFailure(path, file.errorString());
  return {};
}

// ---------------------------------------------------------------- PdfPagesWriter

struct PdfPagesWriter::State {
  explicit State(const QString& path) : file(path), pdf(file) {}
  imagewrite::SafeFileWriter file;
  PdfStream pdf;
  QByteArray kids;
  qint64 imageBytes = 0;
};

PdfPagesWriter::PdfPagesWriter(QString path) : path_(std::move(path)) {}
PdfPagesWriter::~PdfPagesWriter() = default;

Status PdfPagesWriter::addPage(const QImage& image) {
  if (!failure_.ok()) return failure_;
  if (Status s = imagewrite::checkWritable(image, path_); !s) return failure_ = s;
  if (!state_) {
    state_ = std::make_unique<State>(path_);
    if (!state_->file.open())
      return failure_ = imagewrite::writeFailure(path_, state_->file.errorString());
    state_->pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    state_->pdf.writeObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
  }
  // Pages take objects 3, 4, 5, then 6, 7, 8 ...; the page list (2) follows them.
  const int first = 3 + 3 * pages_;
  writePage(state_->pdf, first, image);
  if (!state_->pdf.ok())
    return failure_ = imagewrite::writeFailure(path_, state_->file.errorString());
  state_->kids += (pages_ ? " " : "") + QByteArray::number(first) + " 0 R";
  state_->imageBytes += static_cast<qint64>(image.width()) * image.height() * 3;
  ++pages_;
  return {};
}

Status PdfPagesWriter::finish() {
  if (!failure_.ok()) return failure_;
  if (!state_ || pages_ == 0)
    return failure_ = Status::failure(QStringLiteral("Нет страниц для записи."),
                                      path_ + QStringLiteral(": no pages"));
  PdfStream& pdf = state_->pdf;
  pdf.writeObject(2, "<< /Type /Pages /Kids [" + state_->kids + "] /Count " +
                         QByteArray::number(pages_) + " >>");
  const int info = 3 + 3 * pages_;
  const QDateTime now = QDateTime::currentDateTime();
  pdf.writeObject(info, "<< /Producer (Tisnar) /CreationDate (" + pdfDate(now) + ") >>");
  pdf.writeTrailer(1, info, fileId(path_, now, state_->imageBytes));
  if (!pdf.ok() || !state_->file.commit())
    failure_ = imagewrite::writeFailure(path_, state_->file.errorString());
  state_.reset();
  return failure_;
}

}  // namespace tisnar
