// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_report.h"

#include <unistd.h>

#include <QFile>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/batch_text.h"

namespace tisnar {

namespace {

// The prefix that begins every line this report writes to standard error.
constexpr QStringView kProgram = u"tisnar-batch: ";

}  // namespace

// Only the exact name "-" counts; "./-" or " -" are ordinary file names.
bool isStandardStream(const QString& name) { return name == u"-"; }

// Only references to the streams are kept, so both streams must outlive the report.
BatchReport::BatchReport(const QString& command, QTextStream& out, QTextStream& err)
    : command_(command), out_(out), err_(err) {}

// Each line is flushed at once, so it appears before any raw bytes a command later sends to
// standard output, and it is not lost if the process ends early.
int BatchReport::usage(const QString& message) {
  err_ << kProgram << oneLine(message) << " (see tisnar-batch " << command_ << " --help)\n";
  err_.flush();
  return kBatchUsage;
}

// Lets a body write "return report.fail(code, ...)", printing the line and ending with that status
// in one step.
int BatchReport::fail(int code, const QString& message) {
  error(message);
  return code;
}

void BatchReport::error(const QString& message) {
  err_ << kProgram << oneLine(message) << '\n';
  err_.flush();
}

void BatchReport::warn(const QString& message) {
  err_ << kProgram << "warning: " << oneLine(message) << '\n';
  err_.flush();
}

// Once outputIsStandardOutput has been called, --verbose lines go to standard error, so they never
// mix with the file's bytes on standard output.
QTextStream& BatchReport::info() { return infoToErr_ ? err_ : out_; }

// The split starts at index 1 and skips the command's name. When the split reports --help, the
// help is printed and the status is 0, whatever else the line holds. The body also gets the raw
// arguments, so it can parse them again itself.
int runAndReport(const BatchCommandDeclaration& declaration, const QStringList& arguments, QTextStream& out,
             QTextStream& err, BatchCommandBody body) {
  BatchReport report(declaration.name, out, err);
  const BatchArguments line = splitBatchArguments(arguments, 1, declaration.options);
  int status = kBatchOk;
  if (line.help)
    out << batchCommandHelp(declaration);
  else if (!line.error.isEmpty())
    status = report.usage(line.error);
  else
    status = body(arguments, line, report);
  out.flush();
  err.flush();
  return status;
}

// For "-", the file is written into a temporary folder, which QTemporaryDir removes when this
// object is destroyed. If that folder cannot be made, the path points under /nonexistent, so the
// write fails and is reported rather than landing elsewhere.
BatchOutput::BatchOutput(const QString& name, const QString& suffix) : path_(name) {
  if (!isStandardStream(name)) return;
  temporary_ = std::make_unique<QTemporaryDir>();
  path_ = temporary_->isValid() ? temporary_->filePath(QStringLiteral("output") + suffix)
                                : QStringLiteral("/nonexistent/output") + suffix;
}

Status BatchOutput::finish() {
  if (!toStandardOutput()) return {};
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly))
    return Status::failure(QStringLiteral("standard output: nothing was written"),
                           file.errorString());
  // Bytes that stdio still holds in its buffer go out first, ahead of the file.
  std::fflush(stdout);
  while (!file.atEnd()) {
    // Reads at most 1 << 20 = 1,048,576 bytes at a time, so a large PDF is never held in memory
    // whole.
    const QByteArray chunk = file.read(1 << 20);
    if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
      return Status::failure(QStringLiteral("standard output: cannot read back the file"),
                             file.errorString());
    // On a failed write the cause comes from errno, which fwrite or fflush set.
    if (!writeStandardOutput(chunk))
      return Status::failure(QStringLiteral("standard output: cannot write"),
                             QString::fromLocal8Bit(std::strerror(errno)));
  }
  return {};
}

// Empty bytes skip fwrite but are still flushed. A short write or a failed flush returns false.
bool writeStandardOutput(const QByteArray& bytes) {
  if (!bytes.isEmpty() &&
      std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
    return false;
  return std::fflush(stdout) == 0;
}

// Reads the file descriptor with ::read and bypasses stdio. Example with maxBytes = 100: once 100
// bytes are in, the loop asks for 1 more byte. End of input means the stream fits; a 101st byte
// means it is too long.
Status readStandardInput(qint64 maxBytes, QByteArray* bytes) {
  bytes->clear();
  // One byte more than allowed tells a stream that is too long from one that just fits.
  char buffer[65536];
  while (bytes->size() <= maxBytes) {
    const ssize_t n = ::read(STDIN_FILENO, buffer,
                             size_t(std::min<qint64>(sizeof buffer, maxBytes + 1 - bytes->size())));
    if (n == 0) break;
    if (n < 0) {
      // A read cut short by a signal is simply tried again.
      if (errno == EINTR) continue;
      const QString why = QString::fromLocal8Bit(std::strerror(errno));
      // The buffer is cleared on every failure, so a caller never sees part of the stream.
      bytes->clear();
      return Status::failure(QStringLiteral("standard input cannot be read"), why);
    }
    bytes->append(buffer, n);
  }
  if (bytes->size() > maxBytes) {
    bytes->clear();
    // The limit is shown in whole MiB by integer division: 16 MiB gives "16 MiB", and a limit
    // under 1 MiB would show 0.
    return Status::failure(
        QStringLiteral("standard input holds more than %1 MiB").arg(maxBytes / (1024 * 1024)));
  }
  return {};
}

}  // namespace tisnar
