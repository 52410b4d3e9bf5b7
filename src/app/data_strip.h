// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tisnar {

class FieldFrame;

/// The strip under the canvas: the database buttons at its left edge, the eleven data-field
/// edits in two columns (company side, person side) each with its label and highlight frame,
/// and the logo row. Each edit's object name is its field key ("vnCompany").
class DataStrip : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 209;

  explicit DataStrip(QWidget* parent = nullptr);

  /// Puts the database buttons ("Новая запись", "Открыть запись", ...) at the left edge.
  void setDatabaseActions(const QList<QAction*>& actions);
  /// Ties the logo row's buttons to the logo commands; they are usable while those are.
  void setLogoActions(QAction* fromFile, QAction* fromCatalogue);

  /// The edit of a field key, or nullptr.
  QLineEdit* edit(QStringView key) const;
  /// The edit bound to a text tag 10..20, or nullptr.
  QLineEdit* editForTag(int tag) const;
  /// The eleven edits in tag order.
  QList<QLineEdit*> edits() const;

  /// Shows the highlight frame of one field and hides all others; an empty key hides all.
  void setHighlightedField(QStringView key);
  /// The key of the highlighted field, or empty.
  QString highlightedField() const;

  QRadioButton* logoNone() const { return logoNone_; }
  QRadioButton* logoFromFile() const { return logoFile_; }
  QRadioButton* logoFromCatalogue() const { return logoCatalogue_; }
  QPushButton* logoFileButton() const { return logoFileButton_; }
  QPushButton* logoCatalogueButton() const { return logoCatalogueButton_; }

 Q_SIGNALS:
  /// A mouse button went down in the edit of a data field.
  void fieldPressed(int tag);
  /// A key was released in the edit of a data field.
  void fieldKeyReleased(int tag);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QLineEdit*> edits_;      // tag order
  QList<FieldFrame*> frames_;    // tag order
  QWidget* databaseColumn_ = nullptr;
  QRadioButton* logoNone_ = nullptr;
  QRadioButton* logoFile_ = nullptr;
  QRadioButton* logoCatalogue_ = nullptr;
  QPushButton* logoFileButton_ = nullptr;
  QPushButton* logoCatalogueButton_ = nullptr;
};

}  // namespace tisnar
