// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/open_start_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "documents/project_file.h"
#include "documents/card_controller.h"
#include "editor/card_editor.h"
#include "platform/settings_store.h"
#include "app/application.h"
#include "app/editor_binding.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

/// The main window with the editor, started with `arguments` as the program would be.
class StartedWith : public ::testing::Test {
 protected:
  // Clears the responder installed by start(), whose lambda captures this.
  void TearDown() override { setMessageResponder({}); }

  // The arguments' first entry stands for the program name. The start card chosen from them is
  // handed to bindEditor before the window is shown.
  void start(const QStringList& arguments) {
    initShellResources();
    settings = std::make_unique<SettingsStore>(QDir(test::scratchDir()).filePath("s.ini"));
    setMessageResponder([this](const MessageRequest& r) {
      told << r.text;
      return QMessageBox::Ok;
    });
    window = std::make_unique<MainWindow>(*settings, CurrentDataRoots());
    // The controller and editor are parented to the window, which owns and deletes them, so raw
    // pointers are enough.
    auto* controller = new CardController(CurrentDataRoots(), window.get());
    editor = new CardEditor(*controller, controller->reporter(), controller->roots(), window.get());
    bindEditor(*window, *editor, chooseStartCard(arguments));
    QSignalSpy revealed(window.get(), &MainWindow::revealed);
    window->show();
    // Waits up to 2 s for revealed so the start card is loaded before the test reads it.
    ASSERT_TRUE(revealed.wait(2000));
    QApplication::processEvents();
  }

  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<MainWindow> window;
  CardEditor* editor = nullptr;
  QStringList told;
};

// A project saved under Data/Projects/Badge is expected to open as ckBadge without any message.
// Its width, person field and background colour are read from the file.
TEST_F(StartedWith, AProjectFileOpensAsAProjectOfItsKind) {
  const QString path = test::scratchDir() + QStringLiteral("/Data/Projects/Badge/Анна.prgi");
  QDir().mkpath(QFileInfo(path).path());
  TProjectFile f;
  ASSERT_TRUE(f.Document().LoadFromString(
      QStringLiteral("<DataBase><Back><Koef>1</Koef><Kind>Solid</Kind><Color>clRed</Color></Back>"
                     "<Data><vnPerson>Анна Смирнова</vnPerson></Data><Project><Width>85</Width>"
                     "<Height>55</Height></Project></DataBase>")));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // SaveToBytes writes the document parsed from the XML string in the project file's format.
  out.write(f.SaveToBytes());
  out.close();

  start({"tisnar", path});
  EXPECT_TRUE(told.isEmpty());
  const TCard& card = editor->card();
  EXPECT_EQ(card.settings.kind, CardKind::ckBadge);
  EXPECT_EQ(card.settings.widthMm, 85);
  EXPECT_EQ(card.dataText(DataField::vnPerson), QStringLiteral("Анна Смирнова"));
  EXPECT_EQ(card.settings.back.color, colors::clRed);
}

// Plain text is expected to be reported once with a message that contains the not-a-card wording.
// The default business card then opens with its objects.
TEST_F(StartedWith, AFileThatIsNotACardIsToldAndTheDefaultCardOpens) {
  const QString path = test::scratchDir() + QStringLiteral("/notes.prgi");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("just text");
  out.close();

  start({"tisnar", path});
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told.first().contains(QStringLiteral("не является визиткой")));
  EXPECT_EQ(editor->card().settings.kind, CardKind::ckBusinessCard);
  EXPECT_GT(editor->card().canvas.layers().count(), 0);  // the default card's objects
}

}  // namespace
}  // namespace tisnar
