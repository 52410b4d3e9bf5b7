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
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

#include "documents/card_controller.h"
#include "editor/qr_code_layer.h"
#include "editor/ui/card_editor.h"
#include "editor/ui/object_page.h"
#include "output/ui/export_commands.h"
#include "output/ui/preflight_window.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "shell/ui/application.h"
#include "shell/ui/editor_binding.h"
#include "shell/ui/main_actions.h"
#include "shell/ui/main_window.h"
#include "shell/ui/message_box.h"
#include "shell/ui/preflight_binding.h"
#include "shell/ui/qr_binding.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

class QrPreflightWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shell resources are set up before any window is built.
    initShellResources();
    settings =
        std::make_unique<SettingsStore>(QDir(test::scratchDir()).filePath("Tisnar Cards.ini"));
    // Every message box is answered Yes without being shown.
    setMessageResponder([](const MessageRequest&) { return QMessageBox::Yes; });
    window = std::make_unique<MainWindow>(*settings, CurrentDataRoots());
    // The controller and editor are parented to the window, which owns and deletes them.
    controller = new CardController(CurrentDataRoots(), window.get());
    editor = new CardEditor(*controller, window.get());
    bindEditor(*window, *editor);
    exports = installExportCommands(*window, *controller);
    // The export dialog is replaced by a counter that cancels, so dialogs counts how many exports
    // get past the print check.
    exports->setDialog([this](const ExportDialogRequest&) -> std::optional<ExportDialogChoice> {
      ++dialogs;
      return std::nullopt;
    });
    bindQrCode(*window, *controller);
    bindPreflight(*window, *controller, exports, nullptr);
    window->resize(1400, 900);
    // The spy exists before show() so that the revealed signal cannot be missed. The wait gives up
    // after 2000 ms.
    QSignalSpy revealed(window.get(), &MainWindow::revealed);
    window->show();
    ASSERT_TRUE(revealed.wait(2000));
    QApplication::processEvents();
  }
  void TearDown() override {
    // Both responders are cleared so that later tests get the default behaviour.
    setMessageResponder({});
    setPreflightResponder({});
  }
  void shoot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
    // Without TISNAR_SCREENSHOT_DIR nothing is grabbed or saved.
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + ".png"));
  }
  TQrCodeLayer* code() const {
    // Finds the layer tagged kQrCodeTag. The result is null when there is no such layer or it is
    // not a TQrCodeLayer.
    return dynamic_cast<TQrCodeLayer*>(controller->card().imaga.layers().findByTag(kQrCodeTag));
  }

  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<MainWindow> window;
  CardController* controller = nullptr;
  CardEditor* editor = nullptr;
  ExportCommands* exports = nullptr;
  int dialogs = 0;
};

TEST_F(QrPreflightWindowTest, MenusAddTheCodeAndThePanelShowsIt) {
  const MainActions& a = window->actions();
  ASSERT_TRUE(a.addQrCode);
  // The one action appears in the object menu, the add-picture submenu and the Design menu.
  EXPECT_TRUE(a.objectMenu->actions().contains(a.addQrCode));
  EXPECT_TRUE(a.addPictureMenu->actions().contains(a.addQrCode));
  auto* design = window->menuBar()->findChild<QMenu*>(QStringLiteral("menuDesign"));
  ASSERT_TRUE(design);
  EXPECT_TRUE(design->actions().contains(a.addQrCode));
  ASSERT_TRUE(a.addQrCode->isEnabled());

  a.addQrCode->trigger();
  ASSERT_TRUE(code());
  // Adding the code selects it, and the panel switches to its QR group.
  EXPECT_EQ(controller->selection(), code());
  EXPECT_EQ(editor->objectPage()->group(), ObjectPage::Group::QrCode);
  // "только сайт" chosen in the panel: the code holds the site alone.
  auto* content = editor->objectPage()->findChild<QComboBox*>(QStringLiteral("qrContent"));
  ASSERT_TRUE(content);
  content->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
  Q_EMIT content->activated(1);
  EXPECT_TRUE(code()->props().siteOnly);
  // The payload must match qrPayload with the site-only flag set.
  EXPECT_EQ(code()->payload(), qrPayload(controller->card(), true));
  shoot(window.get(), QStringLiteral("qr_code_card"));
}

TEST_F(QrPreflightWindowTest, CheckStandsBeforeExportAndFixSelectsTheObject) {
  window->actions().addQrCode->trigger();
  TQrCodeLayer* qr = code();
  ASSERT_TRUE(qr);
  // Shrinks the code to 60 by 60 units inside one edit so that the print check lists it.
  controller->edit(QStringLiteral("small"), -1, [&] {
    const FloatRect r = qr->location();
    qr->setLocation({r.left, r.top, r.left + 60, r.top + 60});
  });
  // Clearing the selection makes it visible whether "Исправить" selects the code again.
  controller->select(nullptr);

  QStringList lines;
  // Collects every line of the list, selects the QR row, then presses the fix button.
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
  // Fixing stops the export before the export dialog opens.
  EXPECT_EQ(dialogs, 0);
  // Exactly one line names the QR code; the message shows all lines if the count differs.
  EXPECT_TRUE(lines.filter(QStringLiteral("QR-код")).size() == 1)
      << lines.join(u'\n').toStdString();
  EXPECT_EQ(controller->selection(), code());

  setPreflightResponder([](PreflightWindow& w) {
    // "Продолжить" lets the export go on, so the dialog is reached once.
    w.continueButton()->click();
    return w.result();
  });
  window->actions().saveImage600->trigger();
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace tisnar
