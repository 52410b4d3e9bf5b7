// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Начало работы": shown once when the main window first appears, with the five ways to
// begin. Closing it without a card started opens the default card, so the editor never
// stays empty.

#include <QDialog>
#include <functional>

class QPushButton;

namespace tisnar {

class CardController;

class StartWindow : public QDialog {
  Q_OBJECT
 public:
  /// What the buttons run; each returns once its own window closed.
  struct Commands {
    std::function<void()> newCard;    ///< the new-card wizard
    std::function<void()> templates;  ///< the template catalogue
    /// The saved projects window; true when a project was opened.
    std::function<bool()> openProject;
    std::function<void()> help;
    std::function<void()> tutorial;
    /// Whether a card is shown (the status bar names its kind).
    std::function<bool()> cardShown;
  };

  StartWindow(CardController& controller, Commands commands, QWidget* parent = nullptr);

  /// Set once a button started a card; it stays set for the rest of the run.
  bool started() const { return started_; }

  QPushButton* newCardButton() const { return buttons_[0]; }
  QPushButton* templatesButton() const { return buttons_[1]; }
  QPushButton* openProjectButton() const { return buttons_[2]; }
  QPushButton* helpButton() const { return buttons_[3]; }
  QPushButton* tutorialButton() const { return buttons_[4]; }

 protected:
  void done(int result) override;

 private:
  CardController& controller_;
  Commands commands_;
  QPushButton* buttons_[5] = {};
  bool started_ = false;
};

}  // namespace tisnar
