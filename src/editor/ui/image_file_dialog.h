#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tisnar {

/// The program's open dialog for pictures: the filter "Изображения" with every format the
/// picture loader reads, and a preview of the picture under the cursor. Returns the chosen
/// file, or nothing when the dialog was cancelled.
std::optional<QString> chooseImageFile(QWidget* parent, const QString& current = {});

}  // namespace tisnar
