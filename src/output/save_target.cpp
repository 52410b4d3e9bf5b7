// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/save_target.h"

#include <QDir>
#include <QFileInfo>

#include "output/export.h"
#include "texts/named_texts.h"

namespace tisnar {

// Two passes: every target is checked for being a folder before any replace question is asked, so
// a folder refuses the save without a needless prompt.
QString settleSaveTarget(const QString& typed, ImageFileFormat format, const Reporter& reporter,
                         const std::function<QStringList(const QString& path)>& filesOf) {
  const QString path = fixExportFileName(typed, format);
  const QStringList files = filesOf ? filesOf(path) : QStringList{path};
  for (const QString& file : files) {
    if (QFileInfo(file).isDir()) {
      reporter.failure(Status::failure(
          namedText(NamedText::MSG_FILE_NOT_SAVED).arg(QDir::toNativeSeparators(file)),
          QStringLiteral("A folder of that name exists.")));
      return {};
    }
  }
  for (const QString& file : files) {
    // The dialog already asked about `typed`, so it is skipped; the first other existing file
    // brings up the question, and one Yes covers the rest.
    if (file == typed || !QFileInfo::exists(file)) continue;
    // One answer for the whole set.
    if (!reporter.askYesNo(namedText(NamedText::MSG_REPLACE_FILE)
                               .arg(QFileInfo(file).fileName())))
      return {};
    break;
  }
  return path;
}

}  // namespace tisnar
