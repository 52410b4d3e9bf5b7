// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TProjectFile: the one gateway between Tisnar's XML documents and the disk.
//
// Container layout (little-endian): one or more records, each a signed 32-bit count N followed
// by N UTF-16LE code units of document text (the output of TSimploXML::AsString, no BOM, no
// terminating zero) and a signed 64-bit trailer giving the offset of the record's count. The
// last 8 bytes of the file name the record that counts. A file written by one open, flush and
// close is 2N + 12 bytes long and ends with a zero trailer.
//
// Writing goes through QSaveFile: the new content is written beside the old file and replaces
// it only when CloseFile commits, so a failed or interrupted save leaves the old file intact.
//
// Typical writer:
//   TProjectFile file;
//   file.SetFileName(path);
//   if (Status s = file.OpenFile(false); !s) return s;
//   TElementDocXML* root = file.AddElementXML("DataBase");
//   TElementDocXML* back = file.AddElementXML("Back", root);
//   file.WriteInteger("Koef", 1, back);
//   if (Status s = file.FlushXML(); !s) return s;
//   return file.CloseFile();

#include "documents/xml_document.h"
#include "platform/status.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class QIODevice;
class QSaveFile;

namespace tisnar {

/// Whether a project file currently has a file open.
enum TProjectFileState { pfsClosed, pfsOpen };

/// A project file: an XML document, its container on disk and typed values in its elements.
class TProjectFile {
 public:
  /// Message of every container that cannot be read (bad header, damaged count or trailer).
  static constexpr const char* InvalidHeaderMessage = "Invalid file header";
  /// Longest document text accepted when reading, in UTF-16 code units (128 MB of text).
  static constexpr qint64 MaxTextUnits = qint64(64) * 1024 * 1024;

  /// An object with no file name, closed, holding an empty document.
  TProjectFile();
  /// Releases an open file. A file open for writing that was never closed with CloseFile is
  /// discarded: the file on disk keeps its previous content.
  ~TProjectFile();
  TProjectFile(const TProjectFile&) = delete;
  TProjectFile& operator=(const TProjectFile&) = delete;

  // --- Life cycle ---------------------------------------------------------------------------

  /// Path of the file; empty after creation.
  const QString& FileName() const { return FFileName; }
  /// Takes a new path; when it differs from the current one an open file is closed first.
  /// Returns the result of that close (success when nothing was open).
  Status SetFileName(const QString& fileName);
  /// pfsOpen while a file is open for reading or writing.
  TProjectFileState FileState() const { return FFileState; }
  /// True while the open file was opened for writing.
  bool IsWriting() const { return FSaveFile != nullptr; }

  /// Closes an open file (returning its failure, if any, without opening), then opens FileName.
  /// ReadOnly: reads the container and loads the document (a malformed document gives an empty
  /// or partial tree, not an error); a bad container gives InvalidHeaderMessage, leaves the
  /// object closed and the document empty. The file itself is closed again at once; the state
  /// stays pfsOpen until CloseFile. Writing: prepares a replacement of the file beside it; the
  /// document is left unchanged.
  Status OpenFile(bool ReadOnly);
  /// When open for writing, appends one record holding the document's text and its trailer.
  /// Does nothing when closed; fails when the file was opened for reading.
  Status FlushXML();
  /// Closes the file. For a file open for writing this is the moment it replaces the old file
  /// (nothing is replaced when FlushXML was never called); any write failure is reported here.
  /// The document remains.
  Status CloseFile();

  // --- In-memory containers -----------------------------------------------------------------

  /// Loads the document from a container image in memory, with the checks of OpenFile.
  Status LoadFromBytes(const QByteArray& bytes);
  /// The container image of the document as one flush writes it (one record, zero trailer).
  QByteArray SaveToBytes() const;
  /// Reads the text of the record named by the trailer of a container, checking the header.
  static Status ReadContainer(QIODevice& device, QString* text);
  /// One record at `offset` holding `text`, followed by the trailer naming it.
  static QByteArray EncodeRecord(QStringView text, qint64 offset);

  // --- Elements -----------------------------------------------------------------------------

  /// The document; survives CloseFile.
  TSimploXML& Document() { return FDocument; }
  const TSimploXML& Document() const { return FDocument; }
  /// The document root, or nullptr.
  TElementDocXML* GetRoot() const { return FDocument.Root(); }
  /// Without Root: starts a new document whose root is ElementName and returns it. With Root:
  /// appends a child named ElementName to Root and returns it.
  TElementDocXML* AddElementXML(const QString& ElementName, TElementDocXML* Root = nullptr);
  /// The first direct child of Root (default: the document root) named exactly ElementName
  /// (case-sensitive); nullptr when there is no root, ElementName is empty or nothing matches.
  TElementDocXML* GetElementXML(QAnyStringView ElementName,
                                const TElementDocXML* Root = nullptr) const;

  // --- Typed values -------------------------------------------------------------------------
  // A value is a child element named TagName whose text holds it. Writes always append a new
  // child to ElementDocXML (default: the document root; nothing is written without a root).
  // Reads take the first child whose name matches TagName with ASCII letters folded to lower
  // case, under ElementDocXML (default: the document root), and return the default when it is
  // missing or malformed. Names may be given as "Koef", u"Koef" or a QString.

  /// Appends the text unchanged.
  void WriteString(const QString& TagName, const QString& Value,
                   TElementDocXML* ElementDocXML = nullptr);
  /// Appends the value in decimal ("-" for negatives, no grouping).
  void WriteInteger(const QString& TagName, qint64 Value, TElementDocXML* ElementDocXML = nullptr);
  /// Appends the value with up to 15 significant digits, "," as decimal separator ("12,5").
  void WriteDouble(const QString& TagName, double Value, TElementDocXML* ElementDocXML = nullptr);
  /// Appends "-1" for true, "0" for false.
  void WriteBoolean(const QString& TagName, bool Value, TElementDocXML* ElementDocXML = nullptr);
  /// Appends "d.m.yyyy h:m:s" without leading zeros ("3.3.2012 9:5:7"); an invalid value
  /// appends an empty text, which reads back as the default.
  void WriteDateTime(const QString& TagName, const QDateTime& Value,
                     TElementDocXML* ElementDocXML = nullptr);

  /// The child's text (even when empty), or DefaultValue when there is no such child.
  QString ReadString(QAnyStringView TagName, const QString& DefaultValue,
                     const TElementDocXML* ElementDocXML = nullptr) const;
  /// The text as a signed 64-bit decimal integer, or DefaultValue.
  qint64 ReadInteger(QAnyStringView TagName, qint64 DefaultValue,
                     const TElementDocXML* ElementDocXML = nullptr) const;
  /// The text as a finite number, "." and "," both taken as the decimal separator; or DefaultValue.
  double ReadDouble(QAnyStringView TagName, double DefaultValue,
                    const TElementDocXML* ElementDocXML = nullptr) const;
  /// A number (zero false, anything else true) or "True"/"False" in any case; or DefaultValue.
  bool ReadBoolean(QAnyStringView TagName, bool DefaultValue,
                   const TElementDocXML* ElementDocXML = nullptr) const;
  /// The date part (day.month.year) at 00:00:00; pieces that are missing or not integers keep
  /// those of DefaultValue; an impossible date or a text of two characters or less gives
  /// DefaultValue. The time of day in the text is not read.
  QDateTime ReadDateTime(QAnyStringView TagName, const QDateTime& DefaultValue,
                         const TElementDocXML* ElementDocXML = nullptr) const;
  /// True when a child of that name (compared as for reads) exists.
  bool TagExists(QAnyStringView TagName, const TElementDocXML* ElementDocXML = nullptr) const;

  // --- Number texts, shared with other readers of the same files ----------------------------

  /// The WriteDouble text of a value.
  static QString FormatDouble(double value);
  /// Parses a ReadDouble text; false when it is not a finite number.
  static bool ParseDouble(QStringView text, double* value);
  /// Parses a ReadInteger text; false when it is not a signed 64-bit decimal integer.
  static bool ParseInteger(QStringView text, qint64* value);

 private:
  const TElementDocXML* valueElement(QAnyStringView TagName,
                                     const TElementDocXML* ElementDocXML) const;
  TElementDocXML* writeTarget(TElementDocXML* ElementDocXML);
  Status loadFromDevice(QIODevice& device);

  QString FFileName;
  TProjectFileState FFileState = pfsClosed;
  std::unique_ptr<QSaveFile> FSaveFile;  // present while open for writing
  qint64 FPosition = 0;                  // where the next record starts
  bool FFlushed = false;                 // a record was written since OpenFile
  bool FWriteFailed = false;
  QString FWriteError;
  TSimploXML FDocument;
};

}  // namespace tisnar
