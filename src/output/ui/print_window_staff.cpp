// SPDX-License-Identifier: GPL-3.0-or-later
// The print window's "Печать для всех сотрудников...": one sheet per employee of a chosen
// company, printed as one job or saved as one PDF or a picture per employee.

#include "output/ui/print_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>

#include "output/export.h"
#include "output/save_target.h"
#include "output/ui/print_support.h"
#include "texts/named_texts.h"

namespace tisnar {

using namespace print_support;

void PrintWindow::setStaffSource(StaffSource source) {
  staffSource_ = std::move(source);
  staffButton_->setVisible(bool(staffSource_.companies));
}

// The range is at least 0..1, so a total of zero never gives the 0..0 range that QProgressBar
// shows as a busy indicator. repaint() draws at once because the sheets are made in this call
// without a return to the event loop.
void PrintWindow::showStaffProgress(int done, int total) {
  progress_->setRange(0, std::max(1, total));
  progress_->setValue(done);
  progress_->repaint();
}

// Returns the number of sheets printed or written. It returns 0 on every cancel or failure. The
// steps run in a fixed order: pick a company, read its staff, get the card maker, settle the
// settings, print or save, then give the progress bar back its single-sheet range.
int PrintWindow::runForStaff() {
  // All three callbacks are needed here. Only companies decides whether the button is shown.
  if (!staffSource_.companies || !staffSource_.readStaff || !staffSource_.cardMaker) return 0;
  const QList<RecordEntry> companies = staffSource_.companies();
  if (companies.isEmpty()) {
    reporter_.failure(Status::failure(namedText(NamedText::MSG_NO_COMPANIES),
                                 QStringLiteral("The company table is empty.")));
    return 0;
  }
  QStringList names;
  for (const RecordEntry& c : companies) names << c.name;
  // The card's own company comes first to hand; without one, the first in the list.
  const QString own = staffSource_.cardCompany ? staffSource_.cardCompany().trimmed() : QString();
  // The match ignores case and outer spaces. For example, own "Beta" against names ["Alpha", "
  // beta "] preselects 1. An empty own skips the loop and keeps 0.
  int preselected = 0;
  for (int i = 0; i < names.size() && !own.isEmpty(); ++i)
    if (names[i].trimmed().compare(own, Qt::CaseInsensitive) == 0) {
      preselected = i;
      break;
    }
  const std::optional<int> chosen = hooks_.chooseCompany(names, preselected);
  // A cancelled dialog, or an index outside the company list, ends the run without a message.
  if (!chosen || *chosen < 0 || *chosen >= companies.size()) return 0;
  const RecordEntry& company = companies[*chosen];

  CompanyStaff staff;
  if (Status s = staffSource_.readStaff(company.number, &staff); !s) {
    reporter_.failure(s);
    return 0;
  }
  // A damaged employee file is told about; the others are still printed.
  if (!staff.failures.isEmpty()) reporter_.failure(staff.failures.constFirst());
  if (staff.members.isEmpty()) {
    reporter_.failure(
        Status::failure(namedText(NamedText::MSG_COMPANY_HAS_NO_STAFF).arg(company.name),
                        QStringLiteral("Company %1 has no employee records.").arg(company.number)));
    return 0;
  }
  StaffCardMaker maker;
  if (Status s = staffSource_.cardMaker(&maker); !s) {
    reporter_.failure(s);
    return 0;
  }
  // The sheet follows the settings as they stand, a value still being typed included.
  takeTypedValues();
  settle();
  // The combo's index is zero-based, so entry 0 means one copy. An empty combo gives 0.
  settings_.count = count_->count() > 0 ? count_->currentIndex() + 1 : 0;
  // An enabled print button picks printing; otherwise every sheet is saved to files.
  const int done = printButton_->isEnabled() ? printStaff(staff.members, maker)
                                             : saveStaff(staff.members, maker);
  progress_->setRange(0, kSheetProgressSteps);
  progress_->setValue(0);
  return done;
}

int PrintWindow::printStaff(const QList<StaffMember>& members, const StaffCardMaker& maker) {
  std::unique_ptr<QPrinter> printer = hooks_.makePrinter();
  // Paper and orientation are set before the dialog, so it opens with the window's choices.
  if (settings_.paper) printer->setPageSize(pageSizeOf(*settings_.paper));
  printer->setPageOrientation(settings_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!hooks_.printDialog(*printer)) return 0;
  // Full page with no margins puts the painter's origin at the paper's corner rather than inside a
  // margin.
  printer->setFullPage(true);
  printer->setPageMargins(QMarginsF(0, 0, 0, 0));
  WaitCursor wait;
  QPainter p;
  if (!p.begin(printer.get())) {
    reporter_.failure(Status::failure(namedText(NamedText::MSG_PRINT_NOT_STARTED),
                                 QStringLiteral("The printer refused the job.")));
    return 0;
  }
  int printed = 0;
  const Status s = composeStaffSheets(
      settings_, members, maker,
      [&](int index, const StaffMember&, const SheetResult& r) {
        // p.begin already opened the first page, so only the second and later sheets ask for a new
        // one. A refusal stops the composition with that status.
        if (index > 0 && !printer->newPage())
          return Status::failure(namedText(NamedText::MSG_PRINT_NOT_CONTINUED),
                                 QStringLiteral("The printer refused a new page."));
        drawSheet(p, *printer, r.sheet, settings_.dpi);
        ++printed;
        return Status{};
      },
      [this](int done, int total) { showStaffProgress(done, total); });
  // end() runs even after a failed sheet, so the job is always closed. The composition's own
  // failure is reported in preference to a failed end.
  const bool ended = p.end();
  if (!s) {
    reporter_.failure(s);
    return 0;
  }
  if (!ended) {
    reporter_.failure(Status::failure(namedText(NamedText::MSG_PRINT_NOT_FINISHED),
                                 QStringLiteral("The print job failed.")));
    return 0;
  }
  return printed;
}

int PrintWindow::saveStaff(const QList<StaffMember>& members, const StaffCardMaker& maker) {
  SheetSaveRequest request;
  request.filters = saveFilters();
  request.selectedFilter = entryFilter(lastEntry_.value_or(SheetSaveEntry::Pdf));
  request.directory = lastDirectory_.isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                          : lastDirectory_;
  const std::optional<SheetSaveChoice> choice = hooks_.saveDialog(request);
  if (!choice || choice->path.trimmed().isEmpty()) return 0;
  // A filter index outside kSaveFormats is pulled to the nearest end of the list.
  const int index = std::clamp(choice->filterIndex, 0, int(std::size(kSaveFormats)) - 1);
  const ImageFileFormat format = kSaveFormats[index];
  // A picture format writes a file per employee; the dialog asked about none of them.
  const QString path = settleSaveTarget(choice->path, format, reporter_, [&](const QString& fixed) {
    if (format == ImageFileFormat::Pdf) return QStringList{fixed};
    QStringList files;
    for (const StaffMember& m : members) files << staffFilePath(fixed, m.number);
    return files;
  });
  // An empty path means the target was declined, so nothing is written.
  if (path.isEmpty()) return 0;
  QStringList written;
  Status s;
  {
    // The wait cursor is scoped to the writing, so it is gone before any failure is reported.
    WaitCursor wait;
    s = writeStaffSheets(settings_, members, maker, path, format, lastJpegQuality_, &written,
                         [this](int done, int total) { showStaffProgress(done, total); });
  }
  if (!s) {
    reporter_.failure(s);
    return 0;
  }
  lastDirectory_ = QFileInfo(path).absolutePath();
  // A PDF is one file with a page per employee, so it counts the members. Pictures count the files
  // actually written.
  return format == ImageFileFormat::Pdf ? int(members.size()) : int(written.size());
}

}  // namespace tisnar
