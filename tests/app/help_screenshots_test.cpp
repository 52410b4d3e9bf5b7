// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the help pages: the real windows, built and bound as start-up builds them,
// over a shipped sample card, each saved as a PNG file. It runs only when
// TISNAR_HELP_IMAGES_DIR names the folder to write to (scripts/help_screenshots.sh sets it),
// so the ordinary test run never writes into the source tree.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "catalogues/ui/catalogue_windows.h"
#include "catalogues/ui/design_window.h"
#include "catalogues/ui/new_card_wizard.h"
#include "catalogues/ui/start_window.h"
#include "database/record_store.h"
#include "database/ui/database_window.h"
#include "database/ui/search_window.h"
#include "documents/card_controller.h"
#include "editor/card_editor.h"
#include "output/export.h"
#include "output/ui/preflight_window.h"
#include "output/ui/print_commands.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "app/application.h"
#include "app/catalogue_binding.h"
#include "app/catalogue_commands.h"
#include "app/data_strip.h"
#include "app/editor_binding.h"
#include "app/first_start_window.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/picture_binding.h"
#include "app/preflight_binding.h"
#include "app/property_panel.h"
#include "app/qr_binding.h"
#include "app/startup.h"
#include "support/card_access.h"
#include "support/main_window_fixture.h"

namespace tisnar {
namespace {

constexpr int kMaxWidth = 1000;
constexpr int kTitleHeight = 26;

QString imagesDir() { return qEnvironmentVariable("TISNAR_HELP_IMAGES_DIR"); }

// With no window manager the grab has no title bar; the pages name windows by their titles,
// so a plain one is drawn above the contents.
QImage framed(QWidget* w) {
  const QImage inside = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage out(inside.width() + 2, inside.height() + kTitleHeight + 1, QImage::Format_RGB32);
  out.fill(QColor(0x8a, 0x93, 0x9e));
  QPainter p(&out);
  p.fillRect(QRect(1, 1, inside.width(), kTitleHeight - 1), QColor(0x2f, 0x5f, 0x9a));
  QFont font = QApplication::font();
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(10, 1, inside.width() - 20, kTitleHeight - 1), Qt::AlignVCenter | Qt::AlignLeft,
             w->windowTitle());
  p.drawImage(1, kTitleHeight, inside);
  return out;
}

void save(QWidget* w, const QString& name) {
  QImage picture = framed(w);
  if (picture.width() > kMaxWidth)
    picture = picture.scaledToWidth(kMaxWidth, Qt::SmoothTransformation);
  QSaveFile file(QDir(imagesDir()).filePath(name + QStringLiteral(".png")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
  ASSERT_TRUE(picture.save(&file, "PNG", 0)) << name.toStdString();
  ASSERT_TRUE(file.commit()) << name.toStdString();
}

// Lets timers, thread-pool thumbnails and the sheet composer finish.
void settle(int ms = 400) {
  QTest::qWait(ms);
  QApplication::processEvents();
}

// Runs `open`, which shows a modal window and returns once it is closed; while it is up,
// `prepare` may act on it, then it is saved and cancelled. Nests: `prepare` may shoot a
// window the first one opens.
bool shootModal(const QString& name, const std::function<void()>& open,
                const std::function<void(QDialog*)>& prepare = {}, int settleMs = 400) {
  QWidget* before = QApplication::activeModalWidget();
  bool shot = false;
  QTimer poll;
  poll.setInterval(30);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before) return;
    poll.stop();
    auto* dialog = qobject_cast<QDialog*>(modal);
    settle(settleMs);
    if (prepare && dialog) prepare(dialog);
    settle(settleMs);
    save(modal, name);
    shot = true;
    if (dialog)
      dialog->reject();
    else
      modal->close();
  });
  poll.start();
  open();
  poll.stop();
  EXPECT_TRUE(shot) << name.toStdString();
  return shot;
}

class HelpScreenshots : public ::testing::Test, public test::MainWindowFixture {
 protected:
  void SetUp() override {
    if (imagesDir().isEmpty()) GTEST_SKIP() << "TISNAR_HELP_IMAGES_DIR is not set";
    ASSERT_TRUE(QDir().mkpath(imagesDir()));
    initShellResources();
    // As start-up prepares the program, so that the windows look and read as the user sees them.
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    loadLanguage(ProgramFolder(), 0);
    useDecimalComma();
    applyShellStyle(app);
    installToolkitTranslations(app);
    setMessageResponder([](const MessageRequest&) { return QMessageBox::No; });
    roots_ = CurrentDataRoots();
    runFirstStart(roots_, SettingsStore::user());
    records = std::make_unique<RecordStore>(SettingsStore::user(), roots_.userDataFolder);
    makeWindow(roots_, &SettingsStore::user());
    makeEditor();
    installExportCommands(*window, *controller);
    prints_ = installPrintCommands(*window, *controller);
    prints_->setRecordStore(records.get());
    installDatabaseCommands(*window, *controller, *records);
    catalogues_ = bindCatalogues(*window, *controller);
    pictures_ = bindPictureCatalogues(*window, *controller, *editor);
    bindQrCode(*window, *controller);
    // The preflight check is bound last, once a card with problems is open.

    window->show();
    window->resize(1280, 800);
    // What the main window's first activation does; a display without a window manager may
    // never activate it.
    catalogues_.wizard->resetCustomSize();
    settle(800);
    openSample();
  }
  void TearDown() override {
    setMessageResponder({});
    setPreflightResponder({});
  }

  void openSample() {
    const QString path = roots_.userDataFolder +
                         QStringLiteral("Data/Projects/Standart/Соколов — Северный ветер.prgi");
    ASSERT_TRUE(controller->openProject(CardKind::ckBusinessCard, path).ok())
        << path.toStdString();
    controller->select(nullptr);
    window->propertyPanel()->showPage(PropertyPanel::BackgroundPage);
    settle();
  }

  void showObject(TPositionedLayer* layer) {
    ASSERT_NE(layer, nullptr);
    controller->select(layer);
    window->propertyPanel()->showPage(PropertyPanel::ObjectPage);
    settle();
  }

  QString someLogo() const {
    QDirIterator it(roots_.programFolder + QStringLiteral("Data/Logo"), {"*.png", "*.svg", "*.jpg"},
                    QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
  }

  const MainActions& actions() const { return window->actions(); }

  DataRoots roots_;
  PrintCommands* prints_ = nullptr;
  CatalogueWindows catalogues_;
  CatalogueCommands* pictures_ = nullptr;
};

TEST_F(HelpScreenshots, EveryWindow) {
  // The main window and the object pages.
  save(window.get(), QStringLiteral("main-window"));
  showObject(controller->card().canvas.layers().findByTag(10));
  save(window.get(), QStringLiteral("object-text"));
  // Each added object is shown alone, then taken back.
  const std::pair<QAction*, const char*> added[] = {{actions().addRectangle, "object-shape"},
                                                    {actions().addLine, "object-line"},
                                                    {actions().addQrCode, "object-qr"}};
  for (const auto& [action, name] : added) {
    action->trigger();
    showObject(editor->selection());
    save(window.get(), QString::fromLatin1(name));
    actions().undo->trigger();
  }
  const QString logo = someLogo();
  ASSERT_FALSE(logo.isEmpty());
  ASSERT_TRUE(editor->addPicture(logo));
  showObject(editor->selection());
  save(window.get(), QStringLiteral("object-picture"));
  shootModal(QStringLiteral("crop"), [this] { pictures_->cropSelection(); });
  actions().undo->trigger();
  controller->select(nullptr);
  window->propertyPanel()->showPage(PropertyPanel::GridPage);
  actions().gridOn->trigger();
  settle();
  save(window.get(), QStringLiteral("grid-page"));
  actions().gridOff->trigger();

  // Starting a card.
  shootModal(QStringLiteral("start-window"), [this] { catalogues_.start->exec(); });
  shootModal(
      QStringLiteral("wizard-kind"), [this] { actions().newCard->trigger(); },
      [](QDialog* d) {
        auto* wizard = static_cast<NewCardWizard*>(d);
        wizard->next();
        settle();
        save(wizard, QStringLiteral("wizard-format"));
        wizard->next();
        if (auto* now = wizard->findChild<QRadioButton*>(QStringLiteral("DataNow"))) now->click();
        settle();
        save(wizard, QStringLiteral("wizard-data"));
        wizard->next();
        settle();
        save(wizard, QStringLiteral("wizard-design"));
        wizard->next();
        settle(1500);
        save(wizard, QStringLiteral("wizard-composition"));
        wizard->pages()->setCurrentIndex(NewCardWizard::KindPage);
      });
  shootModal(
      QStringLiteral("templates"), [this] { actions().templateCatalogue->trigger(); }, {}, 1500);
  shootModal(
      QStringLiteral("projects"), [this] { actions().openProject->trigger(); }, {}, 1500);

  // Contacts.
  shootModal(
      QStringLiteral("database"), [this] { actions().openDatabase->trigger(); },
      [](QDialog* d) { static_cast<DatabaseWindow*>(d)->selectView(RecordKind::rkPerson); });
  shootModal(
      QStringLiteral("search"), [this] { actions().findRecords->trigger(); },
      [](QDialog* d) {
        static_cast<SearchWindow*>(d)->searchEdit()->setText(QStringLiteral("Север"));
      });

  // Pictures and design, on the clean sample card again.
  openSample();
  shootModal(
      QStringLiteral("logo-catalogue"), [this] { actions().addPictureFromCatalogue->trigger(); },
      {}, 1500);
  shootModal(
      QStringLiteral("texture-catalogue"), [this] { pictures_->textures()->choose(); }, {}, 1500);
  shootModal(
      QStringLiteral("picture-catalogue"), [this] { actions().backgroundFromCatalogue->trigger(); },
      {}, 1500);
  shootModal(
      QStringLiteral("design"), [this] { actions().designSettings->trigger(); },
      [](QDialog* d) {
        // The lists start on the first family installed; the picture shows a common one.
        for (FontListBox* box : d->findChildren<FontListBox*>()) {
          const int index = box->findText(QStringLiteral("PT Sans"));
          if (index >= 0) box->setCurrentIndex(index);
        }
        auto* scheme = d->findChild<QPushButton*>(QStringLiteral("chooseScheme"));
        ASSERT_NE(scheme, nullptr);
        shootModal(QStringLiteral("colour-schemes"), [scheme] { scheme->click(); });
      });

  // Print and export. The sample card passes the print check, so its opening hours are made
  // too small (5 pt) through the panel's way of changing a text, to give the window a line.
  {
    TPositionedLayer* hours =
        controller->card().canvas.layers().findByTag(dataFieldTag(DataField::vnInfo2));
    ASSERT_NE(hours, nullptr);
    TextStyle small = controller->card().styles[hours->tag()];
    small.size = 42;
    controller->applyTextStyle(hours, small, RefreshTrigger::ApplyButton);
    controller->select(nullptr);
    settle();
  }
  bindPreflight(*window, *controller, nullptr, prints_);
  bool preflightShown = false;
  setPreflightResponder([&](PreflightWindow& w) {
    w.resize(820, w.height());  // room for the longest lines
    settle();
    save(&w, QStringLiteral("preflight"));
    preflightShown = true;
    return int(QDialog::Accepted);
  });
  shootModal(
      QStringLiteral("print-window"), [this] { actions().printCards->trigger(); },
      [](QDialog* d) {
        d->showNormal();
        d->resize(1240, 820);
      },
      2500);
  EXPECT_TRUE(preflightShown);
  setPreflightResponder({});

  // The save dialog in a folder with an earlier export, its preview showing it.
  openSample();
  const QString folder = roots_.userDataFolder + QStringLiteral("Для типографии");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString earlier = QDir(folder).filePath(QStringLiteral("Соколов.jpg"));
  ASSERT_TRUE(exportCard(test::mutableCard(*controller), earlier, ImageFileFormat::Jpeg, kEconomyDpi).ok());
  shootModal(
      QStringLiteral("export-dialog"), [this] { actions().saveImage1200->trigger(); },
      [&](QDialog* d) {
        d->resize(900, 560);
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(files, nullptr);
        files->setDirectory(folder);
        settle(1000);  // the folder is listed off the interface thread
        // A click on the earlier file: it becomes current, and the preview shows it.
        auto* view = files->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
          const QModelIndex index = view->model()->index(row, 0, root);
          if (index.data().toString() == QFileInfo(earlier).fileName())
            view->setCurrentIndex(index);
        }
      },
      800);
}

}  // namespace
}  // namespace tisnar
