// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace tisnar {

/// The program's open dialog for pictures: the filter "Изображения" with every format the
/// picture loader reads, and a preview of the picture under the cursor. Returns the chosen
/// file, or nothing when the dialog was cancelled.
std::optional<QString> chooseImageFile(QWidget* parent, const QString& current = {});

/// Adds the picture preview ("Просмотр") beside the file list of a Qt file dialog; the
/// dialog must not be the platform's own.
void addPicturePreview(QFileDialog& dialog);

}  // namespace tisnar
