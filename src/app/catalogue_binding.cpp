// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/catalogue_binding.h"

#include <QAction>
#include <QTimer>

#include "catalogues/card_start.h"
#include "catalogues/ui/new_card_wizard.h"
#include "catalogues/ui/saved_projects.h"
#include "catalogues/ui/start_window.h"
#include "catalogues/ui/template_catalogue.h"
#include "documents/card_controller.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/property_panel.h"

namespace tisnar {

CatalogueWindows bindCatalogues(MainWindow& window, CardController& controller,
                                const StartCard& start) {
  const MainActions& a = window.actions();
  CatalogueWindows w;
  w.wizard = new NewCardWizard(controller, controller.reporter(), controller.roots(), &window);
  w.templates = new TemplateCatalogueWindow(controller, controller.reporter(), controller.roots(), &window);
  w.projects = new SavedProjectsWindow(controller, controller.reporter(), controller.roots(), &window);
  NewCardWizard* wizard = w.wizard;
  TemplateCatalogueWindow* templates = w.templates;
  SavedProjectsWindow* projects = w.projects;
  PropertyPanel* panel = window.propertyPanel();
  QObject::connect(&window, &MainWindow::firstActivated, wizard, &NewCardWizard::resetCustomSize);

  templates->setFormatSource([wizard] { return wizard->format(); });
  QObject::connect(templates, &TemplateCatalogueWindow::kindChosen, wizard, &NewCardWizard::setCardKind);
  QObject::connect(projects, &SavedProjectsWindow::kindChosen, wizard, &NewCardWizard::setCardKind);

  // Every command that puts another card in the editor first asks the save question when the
  // open card has unsaved changes; "Отмена" (or a save that did not happen) keeps the card.
  auto mayReplace = [&window, &controller] { return !controller.isModified() || window.askToSave(); };
  auto afterwards = [&controller, panel] {
    controller.select(nullptr);
    panel->showPage(PropertyPanel::BackgroundPage);
  };
  // The wizard and the start window show the catalogue as it is; the menu command first
  // drops data typed in the wizard, which belonged to the wizard's own card.
  auto runTemplates = [wizard, templates, afterwards] {
    templates->setKind(wizard->cardKind());
    templates->exec();
    afterwards();
  };
  auto showTemplates = [wizard, runTemplates, mayReplace] {
    if (!mayReplace()) return;
    wizard->chooseEditorData();
    runTemplates();
  };
  // The editor never stays empty: a saved projects window cancelled before any card was
  // shown opens the default card.
  auto showProjects = [projects, &controller, afterwards, mayReplace](std::optional<CardKind> kind) {
    if (!mayReplace()) return false;
    if (kind) projects->showKind(*kind);
    const bool opened = projects->exec() == QDialog::Accepted;
    if (!opened && canvasEmpty(controller)) loadDefaultCard(controller);
    afterwards();
    return opened;
  };
  wizard->setTemplateCatalogue(runTemplates);

  for (QAction* action : {a.newCard, a.templateCatalogue, a.openProject, a.recentBusinessCards,
                          a.recentContactCards, a.recentCompanyCards, a.recentBadges})
    action->setEnabled(true);
  QObject::connect(a.newCard, &QAction::triggered, wizard, [wizard, mayReplace] {
    if (!mayReplace()) return;
    wizard->prepare();
    wizard->exec();
  });
  QObject::connect(a.templateCatalogue, &QAction::triggered, templates, showTemplates);
  QObject::connect(a.openProject, &QAction::triggered, projects,
                   [showProjects] { showProjects(std::nullopt); });
  const std::pair<QAction*, CardKind> recent[] = {{a.recentBusinessCards, CardKind::ckBusinessCard},
                                                  {a.recentContactCards, CardKind::ckContactCard},
                                                  {a.recentCompanyCards, CardKind::ckCompanyCard},
                                                  {a.recentBadges, CardKind::ckBadge}};
  for (const auto& [action, kind] : recent)
    QObject::connect(action, &QAction::triggered, projects,
                     [showProjects, k = kind] { showProjects(k); });

  StartWindow::Commands commands;
  commands.newCard = [&a] { a.newCard->trigger(); };
  commands.templates = runTemplates;
  commands.openProject = [showProjects] { return showProjects(std::nullopt); };
  commands.help = [&a] { a.help->trigger(); };
  commands.tutorial = [&a] { a.tutorial->trigger(); };
  commands.cardShown = [&window] { return !window.statusCaption().isEmpty(); };
  w.start = new StartWindow(controller, std::move(commands), &window);
  if (start.startWindow) {
    StartWindow* form = w.start;
    // Once, after the window is on screen; the modal loop must not run inside the reveal.
    QObject::connect(
        &window, &MainWindow::revealed, form,
        [form] { QTimer::singleShot(0, form, [form] { form->exec(); }); },
        Qt::SingleShotConnection);
  }
  return w;
}

}  // namespace tisnar
