// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print window "Печать визиток": the sheet of cards as the user adjusts paper, margins,
// spacing, card count and cutting marks; printing it through the system's print dialog, or
// saving it as a picture or PDF. The card comes from the caller as its flat picture, so the
// window never reads the editor. Compositions run off the interface thread, 500 ms after the
// last change.

#include <QAbstractSpinBox>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "card/length_field_model.h"
#include "output/print_sheet.h"
#include "output/sheet_composer.h"
#include "output/staff_sheets.h"
#include "platform/image_writers.h"
#include "platform/reporter.h"
#include "platform/status.h"

class QComboBox;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace tisnar {

/// A length field with spin arrows whose text the print window reads and writes itself: the
/// arrows only report that they were pressed.
class LengthEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit LengthEdit(QWidget* parent = nullptr);
  void stepBy(int steps) override;
  QString text() const;
  void setText(const QString& text);

 Q_SIGNALS:
  void stepped(int steps);
  void typed();

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

/// The sheet at a zoom, painted with linear filtering.
class SheetView : public QWidget {
  Q_OBJECT
 public:
  explicit SheetView(QWidget* parent = nullptr);
  /// The sheet, and a copy of it already scaled to `previewZoom` for showing at that zoom.
  void setSheet(const QImage& sheet, const QImage& preview = {}, double previewZoom = 0);
  void setZoom(double zoom);
  double zoom() const { return zoom_; }
  const QImage& sheet() const { return sheet_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage sheet_;
  QImage preview_;
  double previewZoom_ = 0;
  double zoom_ = 1;
};

/// The entries of "Сохранить макет в файл", in order.
enum class SheetSaveEntry { Pdf, Bmp, Tiff, Jpeg100, Jpeg80, Jpeg60 };

/// What the save dialog offers and what the user chose there.
struct SheetSaveRequest {
  QStringList filters;  ///< "JPEG (*.jpg)", "TIFF (*.tif)", "BMP (*.bmp)", "PDF (*.pdf)"
  int selectedFilter = 0;
  QString directory;
};
struct SheetSaveChoice {
  QString path;
  int filterIndex = 0;
};

/// Where "Печать для всех сотрудников..." finds the companies, their staff and the card; the
/// window knows neither the database nor the editor.
struct StaffSource {
  /// The companies to choose from, in record-number order.
  std::function<QList<RecordEntry>()> companies;
  std::function<Status(int companyNumber, CompanyStaff* staff)> readStaff;
  /// A maker of the opened card filled with one employee's fields, built on a copy so that the
  /// user's card stays as it is.
  std::function<Status(StaffCardMaker* maker)> cardMaker;
  /// The company the open card is for (its company field), offered first.
  std::function<QString()> cardCompany;
};

class PrintWindow : public QDialog {
  Q_OBJECT
 public:
  struct Hooks {
    /// The system print dialog over `printer`; true when the user chose to print.
    std::function<bool(QPrinter& printer)> printDialog;
    /// The printer a print goes to (default: the system's default printer).
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    /// The save dialog with a picture preview; nothing when cancelled.
    std::function<std::optional<SheetSaveChoice>(const SheetSaveRequest&)> saveDialog;
    /// The list of companies for "Печать для всех сотрудников...", `preselected` chosen at
    /// first; the index chosen, or nothing when cancelled.
    std::function<std::optional<int>(const QStringList& companies, int preselected)> chooseCompany;
  };

  /// Failures (a field that is not a number, a write or print error) and the question
  /// before replacing a file the dialog did not ask about go to `reporter`, which outlives
  /// the window.
  explicit PrintWindow(const Reporter& reporter, QWidget* parent = nullptr);
  ~PrintWindow() override;
  void setHooks(Hooks hooks);

  /// Prepares an opening: the card's flat picture at `canvasDpi` with its bleed, whether the
  /// window prints ("Печать визиток") or saves ("Сохранить макет для печати"), and the unit
  /// the fields show. Composes the sheet at once.
  void open(QImage card, int bleedMm, int canvasDpi, bool forPrinting, bool inches);

  /// Settings kept in millimetres.
  const SheetSettings& settings() const { return settings_; }
  int maxSpacingMm() const { return maxSpacingMm_; }
  /// The sheet shown (24-bit) and how many cards it holds.
  const QImage& sheet() const { return view_->sheet(); }
  int sheetCards() const { return sheetCards_; }
  /// Whether a recomposition is waiting for its timer or running.
  bool composing() const;
  /// Composes now on this thread if a change is waiting (before printing or saving).
  void settle();

  /// Prints the sheet shown: the print dialog, then one job with one page.
  bool print();
  /// Saves the sheet through one entry of "Сохранить макет в файл"; the file written or empty.
  QString save(SheetSaveEntry entry);

  /// Prints `sheet` of `dpi` on `printer` at its natural size, centred on the paper.
  static Status printSheet(QPrinter& printer, const QImage& sheet, int dpi, bool landscape);

  /// Shows "Печать для всех сотрудников..." and lets it reach the database and the card.
  void setStaffSource(StaffSource source);
  /// "Печать для всех сотрудников...": asks for the company, then prints one job with a sheet
  /// per employee, or, when the window was opened to save the layout, writes them through the
  /// save dialog (a PDF of a page per employee, or a picture per employee). The number of
  /// sheets printed or written; 0 when cancelled or refused.
  int runForStaff();

  /// Closing gives the sheet and the card back; the settings stay for the next opening.
  void done(int result) override;

 Q_SIGNALS:
  /// A new sheet is shown.
  void sheetShown();

 private:
  void buildControls();
  void changed();
  void recompose();
  void applyResult(const SheetResult& result);
  void refillCount(int capacity);
  int countToCompose();
  int maxSpacingNow() const;
  void showFields(bool force = false);
  void takeTypedValues();
  void step(LengthEdit* edit, int steps);
  void applyZoomChoice();
  void fitZoom();
  void setUnit(bool inches);
  SheetJob job() const;
  int printStaff(const QList<StaffMember>& members, const StaffCardMaker& maker);
  int saveStaff(const QList<StaffMember>& members, const StaffCardMaker& maker);
  void showStaffProgress(int done, int total);

  const Reporter& reporter_;
  Hooks hooks_;
  SheetComposer composer_;
  QTimer timer_;
  QImage card_;
  int bleedMm_ = 0;
  int canvasDpi_ = 600;
  SheetSettings settings_;
  int maxSpacingMm_ = 0;
  /// The count the user chose that no composition has used yet.
  std::optional<int> chosenCount_;
  /// The spacing the sheet being composed was asked for.
  int composedSpacingMm_ = 0;
  int sheetCards_ = 0;
  bool sheetLandscape_ = false;
  int sheetDpi_ = kSheetOptimalDpi;
  std::optional<PaperFormat> sheetPaper_;
  // The margin and spacing fields' unit.
  LengthFieldModel lengths_{LengthFieldModel::Notation::DecimalComma};
  bool isChange_ = false;
  int lastJpegQuality_ = 80;
  std::optional<SheetSaveEntry> lastEntry_;
  QString lastDirectory_;

  QComboBox* paper_ = nullptr;
  QComboBox* count_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QComboBox* units_ = nullptr;
  LengthEdit* topBottom_ = nullptr;
  LengthEdit* leftRight_ = nullptr;
  LengthEdit* spacing_ = nullptr;
  QRadioButton* marks_[4] = {};
  QToolButton* saveButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* staffButton_ = nullptr;
  StaffSource staffSource_;
  QComboBox* zoom_ = nullptr;
  QComboBox* dpi_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  SheetView* view_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace tisnar
