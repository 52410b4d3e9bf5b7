// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ui/project_name_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace tisnar {
namespace {

/// Types `name` into the open window and presses "Сохранить".
void typeAndSave(ProjectNameDialog& dialog, const QString& name) {
  dialog.nameEdit()->clear();
  // Key by key with the character as its text, so Cyrillic types as well.
  for (QChar c : name)
    QTest::sendKeyEvent(QTest::Click, dialog.nameEdit(), Qt::Key_unknown, QString(c),
                        Qt::NoModifier);
  QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
}

TEST(ProjectNameWindow, ARefusedNameIsExplainedAndTheWindowStaysOpen) {
  ProjectNameDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Название проекта");
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  dialog.show();
  for (const char* bad : {"", "..", "a/b", "a\\b", "что?"}) {
    typeAndSave(dialog, QString::fromUtf8(bad));
    EXPECT_TRUE(dialog.isVisible()) << bad;
    EXPECT_TRUE(dialog.messageLabel()->isVisibleTo(&dialog)) << bad;
    EXPECT_FALSE(dialog.messageLabel()->text().isEmpty()) << bad;
  }
  EXPECT_EQ(accepted.count(), 0);
  // Editing the name takes the explanation away.
  QTest::keyClicks(dialog.nameEdit(), QStringLiteral("x"));
  EXPECT_FALSE(dialog.messageLabel()->isVisibleTo(&dialog));
}

TEST(ProjectNameWindow, EveryRefusalIsReadableWhole) {
  ProjectNameDialog dialog;
  dialog.show();
  QApplication::processEvents();
  for (const char* bad : {"..", "a/b", "CON", "конец."}) {
    SCOPED_TRACE(bad);
    typeAndSave(dialog, QString::fromUtf8(bad));
    QApplication::processEvents();
    const QLabel* message = dialog.messageLabel();
    ASSERT_TRUE(message->isVisible());
    // A sentence, with its capital letter.
    ASSERT_FALSE(message->text().isEmpty());
    EXPECT_TRUE(message->text().at(0).isUpper()) << message->text().toStdString();
    // Every wrapped line inside the window.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    EXPECT_TRUE(dialog.rect().contains(message->geometry())) << message->geometry().bottom()
                                                             << " of " << dialog.height();
  }
}

TEST(ProjectNameWindow, AGoodNameClosesWithSaveAndIsKeptForNextTime) {
  ProjectNameDialog dialog;
  dialog.show();
  typeAndSave(dialog, QStringLiteral("  Визитка Иванова  "));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.projectName(), "Визитка Иванова");

  // Shown again, the edit still holds the last name; "Отмена" rejects.
  QTimer::singleShot(0, &dialog, [&] {
    EXPECT_EQ(dialog.nameEdit()->text(), "  Визитка Иванова  ");
    EXPECT_FALSE(dialog.messageLabel()->isVisibleTo(&dialog));
    dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

}  // namespace
}  // namespace tisnar
