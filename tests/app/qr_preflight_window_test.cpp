// SPDX-License-Identifier: GPL-3.0-or-later
// The QR code and the print check in the main window: the menu items, the panel group, and
// the check in front of an export with "Исправить" selecting the object and "Продолжить"
// going on. With TISNAR_SCREENSHOT_DIR set, the card with its code and the problem list are
// saved as pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "documents/card_controller.h"
#include "card/qr_code_layer.h"
#include "editor/canvas_view.h"
#include "editor/card_editor.h"
#include "editor/object_page.h"
#include "output/export.h"
#include "output/ui/export_commands.h"
#include "output/ui/preflight_window.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "app/application.h"
#include "app/editor_binding.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/preflight_binding.h"
#include "app/property_panel.h"
#include "app/qr_binding.h"
#include "support/card_access.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Fixture for the window-level QR and print-check tests. It builds the main window and editor and
// puts the export commands in front of a dialog hook. The hook counts its calls in `dialogs` and
// answers with no choice, so a test can tell whether an export got past the check without anything
// being written.
class QrPreflightWindowTest : public ::testing::Test, public test::MainWindowFixture {
 protected:
  void SetUp() override {
    // Every message box is answered Yes, so no modal question stops a test.
    setMessageResponder([](const MessageRequest&) { return QMessageBox::Yes; });
    makeWindow();
    makeEditor();
    // The export commands must exist before `bindPreflight`, because the check is given this
    // `exports` pointer to stand in front of.
    exports = installExportCommands(*window, *controller);
    // An empty optional means no choice was made, so each export ends here; the counter is the
    // only trace that the dialog was reached.
    exports->setDialog([this](const ExportDialogRequest&) -> std::optional<ExportDialogChoice> {
      ++dialogs;
      return std::nullopt;
    });
    bindQrCode(*window, *controller);
    bindPreflight(*window, *controller, exports, nullptr);
    // A fixed window size keeps the layout-dependent checks (swatch height, pixel shares of the
    // code) repeatable.
    reveal({1400, 900});
  }
  // The responders are process-wide hooks, so they are cleared here; otherwise a later test would
  // get this one's answers.
  void TearDown() override {
    setMessageResponder({});
    setPreflightResponder({});
  }
  void shoot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    // Pending layout and paint events are run first, so the grab shows the state the test has just
    // set up.
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + ".png"));
  }
  TQrCodeLayer* code() const {
    // Finds the card's code by `kQrCodeTag`. It is null when no layer has that tag or when the
    // tagged layer is not a `TQrCodeLayer`.
    return dynamic_cast<TQrCodeLayer*>(controller->card().canvas.layers().findByTag(kQrCodeTag));
  }

  // Filled in `SetUp`; it stays valid for the whole test.
  ExportCommands* exports = nullptr;
  // Count of export dialog requests; each one means an export got past the print check.
  int dialogs = 0;
};

TEST_F(QrPreflightWindowTest, MenusAddTheCodeAndThePanelShowsIt) {
  const MainActions& a = window->actions();
  ASSERT_TRUE(a.addQrCode);
  // The one action must sit in three places: the object menu, the add-picture submenu and the menu
  // bar's design menu.
  EXPECT_TRUE(a.objectMenu->actions().contains(a.addQrCode));
  EXPECT_TRUE(a.addPictureMenu->actions().contains(a.addQrCode));
  auto* design = window->menuBar()->findChild<QMenu*>(QStringLiteral("menuDesign"));
  ASSERT_TRUE(design);
  EXPECT_TRUE(design->actions().contains(a.addQrCode));
  ASSERT_TRUE(a.addQrCode->isEnabled());

  a.addQrCode->trigger();
  ASSERT_TRUE(code());
  EXPECT_EQ(controller->selection(), code());
  EXPECT_EQ(editor->objectPage()->group(), ObjectPage::Group::QrCode);
  // "только сайт" chosen in the panel: the code holds the site alone.
  auto* content = editor->objectPage()->findChild<QComboBox*>(QStringLiteral("qrContent"));
  ASSERT_TRUE(content);
  // `setCurrentIndex` does not emit `activated`, which Qt sends only for user choices, so the
  // signal the panel listens to is raised by hand.
  content->setCurrentIndex(1);
  Q_EMIT content->activated(1);
  EXPECT_TRUE(code()->props().siteOnly);
  // With `true` the payload holds only the site; the layer's payload must match it exactly.
  EXPECT_EQ(code()->payload(), qrPayload(controller->card(), true));
  shoot(window.get(), QStringLiteral("qr_code_card"));
}

TEST_F(QrPreflightWindowTest, AddedTextAndCodeOpenTheirOwnPanelPage) {
  PropertyPanel* panel = window->propertyPanel();
  // Each add action is paired with the panel group it must open.
  const struct {
    QAction* action;
    ObjectPage::Group group;
  } adds[] = {{window->actions().addText, ObjectPage::Group::Text},
              {window->actions().addQrCode, ObjectPage::Group::QrCode}};
  // Whatever page the user was on: the card's, the grid's, or a shape's.
  const auto startOn = [&](int start) {
    // Start 2 adds a rectangle, so a shape is selected and the object page is already showing.
    if (start == 2) {
      window->actions().addRectangle->trigger();
      panel->showPage(PropertyPanel::ObjectPage);
    } else {
      // Starts 0 and 1 have no selection and sit on the background or grid tab.
      controller->select(nullptr);
      panel->tabs()->setCurrentIndex(start == 0 ? PropertyPanel::BackgroundPage : PropertyPanel::GridPage);
    }
    QApplication::processEvents();
  };
  // Two actions times three starts make six runs; `SCOPED_TRACE` names the failing one.
  for (const auto& add : adds)
    for (int start : {0, 1, 2}) {
      SCOPED_TRACE(add.action->text().toStdString() + " from " + std::to_string(start));
      startOn(start);
      add.action->trigger();
      QApplication::processEvents();
      ASSERT_TRUE(controller->selection());
      EXPECT_EQ(panel->currentPage(), PropertyPanel::ObjectPage);
      EXPECT_TRUE(panel->isObjectTabVisible());
      EXPECT_EQ(editor->objectPage()->group(), add.group);
      if (add.group != ObjectPage::Group::QrCode) continue;
      // The code's colour swatches keep a swatch's height.
      for (const char* name : {"qrDark", "qrLight"}) {
        auto* swatch = editor->objectPage()->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(swatch) << name;
        EXPECT_TRUE(swatch->isVisible()) << name;
        // 30 pixels is the bound for a swatch's height; a taller swatch fails.
        EXPECT_LE(swatch->height(), 30) << name;
      }
      // Each added object is removed, so every run begins from the same card.
      controller->deleteObject(controller->selection());  // one code per card
    }

  // Taken back at once: the object's page goes with it, and the card's page follows.
  window->actions().addText->trigger();
  ASSERT_EQ(panel->currentPage(), PropertyPanel::ObjectPage);
  // One undo removes the text added just before. The selection must then be empty, the object tab
  // hidden and the background tab current.
  window->actions().undo->trigger();
  QApplication::processEvents();
  EXPECT_EQ(controller->selection(), nullptr);
  EXPECT_FALSE(panel->isObjectTabVisible());
  EXPECT_EQ(panel->currentPage(), PropertyPanel::BackgroundPage);
}

/// The square the dark modules of the code cover in `picture` inside `box`.
QRect darkSquare(const QImage& picture, QRect box, QRgb dark) {
  QRect found;
  box &= picture.rect();
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb c = picture.pixel(x, y);
      if (std::abs(qRed(c) - qRed(dark)) + std::abs(qGreen(c) - qGreen(dark)) +
              std::abs(qBlue(c) - qBlue(dark)) < 60)
        found |= QRect(x, y, 1, 1);
    }
  return found;
}

TEST_F(QrPreflightWindowTest, EditorShowsTheCodeAsTheExportDoes) {
  window->actions().addQrCode->trigger();
  TQrCodeLayer* qr = code();
  ASSERT_TRUE(qr);
  // A distinctive dark colour on white makes `darkSquare` pick up only the code's modules.
  ASSERT_TRUE(controller->setQrCode(qr, QrCodeProps{0xFF200060u, 0xFFFFFFFFu, false}));
  controller->select(nullptr);  // no selection frame over the code
  QApplication::processEvents();
  const QRectF box = qr->location().toQRectF().normalized();

  // The export is converted to RGB32 and searched with the layer's own location, so the code's
  // place in card coordinates is taken as its pixel place in the exported picture.
  const QImage exported =
      exportPicture(test::mutableCard(*controller), kOptimalDpi).convertToFormat(QImage::Format_RGB32);
  const QRect inExport = darkSquare(exported, box.toAlignedRect(), 0xFF200060u);

  CanvasView* view = editor->canvasView();
  const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The same box in the view's control pixels, found by mapping its two corners.
  const QRectF boxShown(view->bitmapToControl(box.topLeft()), view->bitmapToControl(box.bottomRight()));
  const QRect inEditor = darkSquare(shown, boxShown.toAlignedRect(), 0xFF200060u);
  ASSERT_FALSE(inExport.isEmpty());
  ASSERT_FALSE(inEditor.isEmpty());

  // The same share of the box, the same place in it, within a pixel or two of the view.
  const double exportShare = inExport.width() / box.width();
  const double editorShare = inEditor.width() / boxShown.width();
  EXPECT_NEAR(editorShare, exportShare, 3.0 / boxShown.width() + 0.01)
      << "export " << exportShare << ", editor " << editorShare;
  // The left offset inside the box, also as a share of the box width and with the same tolerance.
  EXPECT_NEAR((inEditor.left() - boxShown.left()) / boxShown.width(),
              (inExport.left() - box.left()) / box.width(), 3.0 / boxShown.width() + 0.01);

  const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    // The code in the editor beside the same place of the export, at the editor's size.
    const QRect around = boxShown.toAlignedRect().adjusted(-20, -20, 20, 20);
    const QImage left = shown.copy(around);
    // `k` is view pixels per export pixel, counting the 40 margin pixels converted to export
    // units. For example, box 600, view box 150 and around 190 give 40*600/150 = 160 and k =
    // 190/760 = 0.25. The export margin is then 20/k = 80 pixels.
    const double k = around.width() / (box.width() + 40 * box.width() / boxShown.width());
    const QRectF exportAround = box.adjusted(-20 / k, -20 / k, 20 / k, 20 / k);
    const QImage right = exported.copy(exportAround.toAlignedRect())
                             .scaled(left.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Both crops sit side by side with a 30-pixel gap and a 30-pixel band above them for the
    // labels.
    QImage both(left.width() * 2 + 30, left.height() + 40, QImage::Format_RGB32);
    both.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&both);
    p.drawImage(0, 30, left);
    p.drawImage(left.width() + 30, 30, right);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, left.width(), 28), Qt::AlignCenter, QStringLiteral("Редактор"));
    p.drawText(QRect(left.width() + 30, 0, left.width(), 28), Qt::AlignCenter,
               QStringLiteral("Экспорт 600 dpi"));
    p.end();
    both.save(QDir(dir).filePath(QStringLiteral("qr_editor_vs_export.png")));
  }
}

TEST_F(QrPreflightWindowTest, ShapesAsAddedPassTheCheck) {
  const MainActions& a = window->actions();
  // Each shape is added with its default attributes; a disabled action would add nothing, hence
  // the check first.
  for (QAction* add : {a.addRectangle, a.addOval, a.addLine, a.addArrow, a.addDashedLine}) {
    ASSERT_TRUE(add->isEnabled()) << add->objectName().toStdString();
    add->trigger();
  }
  controller->select(nullptr);
  QStringList lines;
  setPreflightResponder([&](PreflightWindow& w) {
    for (int i = 0; i < w.list()->count(); ++i) lines << w.list()->item(i)->text();
    // Rejecting stops each export at the check, so only the problem lines are gathered, for all
    // three resolutions.
    return int(QDialog::Rejected);
  });
  for (QAction* save : {a.saveImage300, a.saveImage600, a.saveImage1200}) save->trigger();
  EXPECT_TRUE(lines.filter(QStringLiteral("толщина")).isEmpty()) << lines.join(u'\n').toStdString();
}

TEST_F(QrPreflightWindowTest, LongProblemLinesWrapInsideTheList) {
  const std::vector<PreflightProblem> problems = {
      {1, 21, QStringLiteral("Картинка «фотография_сотрудника_для_визитки_крупным_планом.png»"),
       QStringLiteral("разрешение на визитке 150 dpi, нужно не меньше 600 dpi")},
      {2, 22, QStringLiteral("Текст «Иванов»"), QStringLiteral("кегль 5,0 пт меньше 6 пт")}};
  PreflightWindow w(problems, window.get());
  w.show();
  QApplication::processEvents();
  QListWidget* list = w.list();
  // A wrapped item must be at least two text lines tall whenever its text is wider than the
  // viewport.
  const int line = list->fontMetrics().height();
  for (int i = 0; i < list->count(); ++i) {
    const QRect at = list->visualItemRect(list->item(i));
    EXPECT_LE(at.right(), list->viewport()->width()) << i;
    const int wide = list->fontMetrics().horizontalAdvance(list->item(i)->text());
    if (wide > list->viewport()->width()) {
      EXPECT_GE(at.height(), 2 * line) << i;
    }
  }
  // Wrapping instead of widening means no horizontal scroll bar.
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  shoot(&w, QStringLiteral("preflight_long_lines"));
}

TEST_F(QrPreflightWindowTest, CheckStandsBeforeExportAndFixSelectsTheObject) {
  window->actions().addQrCode->trigger();
  TQrCodeLayer* qr = code();
  ASSERT_TRUE(qr);
  // One named edit shrinks the code to 60 by 60 card units, small enough for the check to list it.
  controller->edit(QStringLiteral("small"), -1, [&](TCard&) {
    const FloatRect r = qr->location();
    qr->setLocation({r.left, r.top, r.left + 60, r.top + 60});
  });
  controller->select(nullptr);

  QStringList lines;
  // The responder records the lines, selects the code's row and presses the fix button. It then
  // returns the window's own result, so the binding acts on what the button decided.
  setPreflightResponder([&](PreflightWindow& w) {
    for (int i = 0; i < w.list()->count(); ++i) lines << w.list()->item(i)->text();
    for (int i = 0; i < w.list()->count(); ++i)
      if (w.list()->item(i)->text().startsWith(QStringLiteral("QR-код")))
        w.list()->setCurrentRow(i);
    shoot(&w, QStringLiteral("preflight_list"));
    w.fixButton()->click();
    return w.result();
  });
  window->actions().saveImage600->trigger();
  // Fixing must stop the export before its dialog.
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(lines.filter(QStringLiteral("QR-код")).size() == 1)
      << lines.join(u'\n').toStdString();
  // Fixing selects the object of the chosen row.
  EXPECT_EQ(controller->selection(), code());

  // With Continue the same export goes on, and the dialog is reached exactly once.
  setPreflightResponder([](PreflightWindow& w) {
    w.continueButton()->click();
    return w.result();
  });
  window->actions().saveImage600->trigger();
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace tisnar
