// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

class QTabWidget;

namespace tisnar {

/// The property panel on the right of the main window: a header of four sections, then the
/// tabs "Фон", the object tab (hidden until something is selected) and "Сетка". The pages
/// are empty widgets that the editor fills; each scrolls when its content is taller.
class PropertyPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 322;
  enum Page { BackgroundPage = 0, ObjectPage = 1, GridPage = 2 };

  explicit PropertyPanel(QWidget* parent = nullptr);

  QTabWidget* tabs() const { return tabs_; }
  /// The page "Фон" (background and frame).
  QWidget* backgroundPage() const { return pages_[BackgroundPage]; }
  /// The object page; its tab caption follows the selection ("Картинка", "Текст", ...).
  QWidget* objectPage() const { return pages_[ObjectPage]; }
  /// The page "Сетка".
  QWidget* gridPage() const { return pages_[GridPage]; }

  void setObjectTabVisible(bool visible);
  bool isObjectTabVisible() const;
  void setObjectTabCaption(const QString& caption);
  /// Makes a page current (the object page also shows its tab).
  void showPage(Page page);
  Page currentPage() const;

  /// The captions of the header's four sections.
  QStringList headerCaptions() const;

 private:
  QTabWidget* tabs_ = nullptr;
  QWidget* pages_[3] = {};
  QWidget* header_ = nullptr;
};

}  // namespace tisnar
