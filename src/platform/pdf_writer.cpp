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

  // Starts object number n (numbered from 1, in order).
  void beginObject(int n) {
    offsets_.resize(static_cast<size_t>(n), 0);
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

}  // namespace

Status writePdf(const QImage& image, const QString& path) {
  if (Status s = imagewrite::checkWritable(image, path); !s) return s;

  imagewrite::SafeFileWriter file(path);
  if (!file.open()) return imagewrite::writeFailure(path, file.errorString());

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
  const QDateTime now = QDateTime::currentDateTime();
  const QByteArray id =
      QCryptographicHash::hash(
          path.toUtf8() + now.toString(Qt::ISODateWithMs).toUtf8() + QByteArray::number(imageBytes),
          QCryptographicHash::Md5)
          .toHex()
          .toUpper();

  PdfStream pdf(file);
  // The binary comment tells transfer programs that the file is not text.
  pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  pdf.writeObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.writeObject(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.writeObject(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(w) + " " +
                         QByteArray::number(h) +
                         "] /Resources << /XObject << /Im0 5 0 R >> /ProcSet [/PDF /ImageC] >>"
                         " /Contents 4 0 R >>");
  pdf.writeObject(4, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                         content + "endstream");

  pdf.beginObject(5);
  pdf.write("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height " +
            QByteArray::number(h) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
            QByteArray::number(imageBytes) + " >>\nstream\n");
  imagewrite::RgbRowReader rows(image);
  for (int y = 0; y < h && pdf.ok(); ++y)
    pdf.write(reinterpret_cast<const char*>(rows.row(y)), static_cast<qint64>(w) * 3);
  pdf.write("\nendstream\n");
  pdf.endObject();

  pdf.writeObject(6, "<< /Producer (Tisnar) /CreationDate (" + pdfDate(now) + ") >>");
  pdf.writeTrailer(1, 6, id);

  if (!pdf.ok() || !file.commit()) return imagewrite::writeFailure(path, file.errorString());
  return {};
}

}  // namespace tisnar
