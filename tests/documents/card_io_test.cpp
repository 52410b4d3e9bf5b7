// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include "documents/card_samples.h"
#include "card/flatten.h"
#include "platform/paths.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one in the byte checks below.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are created first, so tests can write into folders that do not exist yet. A
// failed open ends only this helper; the calling test keeps running.
void writeAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

/// A card file made from XML text, as another program might have written it.
void writeCardXml(const QString& path, const QString& xml) {
  // The XML is parsed into the project file's document and then serialised by TProjectFile, so the
  // file on disk has that class's own format rather than the bare XML text.
  TProjectFile f;
  ASSERT_TRUE(f.Document().LoadFromString(xml));
  writeAll(path, f.SaveToBytes());
}

/// A status as a test result that shows its details on failure.
::testing::AssertionResult ok(const Status& s) {
  // A Status converts to true on success. On failure its message and, in parentheses, its details
  // are streamed into the gtest failure text.
  if (s) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << s.message().toStdString() << " (" << s.details().toStdString() << ")";
}

// Gives the layer tags in canvas order, which the z-order checks compare against.
std::vector<int> tagsOf(const TCanvas& canvas) { return canvas.layers().tags(); }

// Only every seventh pixel in each direction is sampled, for example x = 0, 7, …, 2121 across a
// 2126-wide bitmap. Each sample must equal opaque white, 0xFFFFFFFF in ARGB.
bool allWhite(const QImage& img) {
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7)
      if (img.pixel(x, y) != 0xFFFFFFFF) return false;
  return true;
}

/// Every test runs with its own program folder (blanks, textures, pictures) and its own
/// user data folder.
class CardIo : public ::testing::Test {
 protected:
  // The program folder keeps a trailing slash because tests append "Data/..." to it directly; the
  // user folder has none. The previous environment values are kept so TearDown can put them back.
  // The sample picture goes into a separate scratch folder, outside both.
  void SetUp() override {
    programFolder = test::scratchDir() + u'/';
    userFolder = test::scratchDir();
    oldProgram = qgetenv("TISNAR_PROGRAM_FOLDER");
    oldData = qgetenv("XDG_DATA_HOME");
    qputenv("TISNAR_PROGRAM_FOLDER", programFolder.toUtf8());
    qputenv("XDG_DATA_HOME", userFolder.toUtf8());
    picture = samples::writePicture(test::scratchDir() + QStringLiteral("/photo.png"));
  }
  // Clearing the save stage hook first means an interrupting hook set by one test cannot reach a
  // later test.
  void TearDown() override {
    setSaveStageHook({});
    qputenv("TISNAR_PROGRAM_FOLDER", oldProgram);
    qputenv("XDG_DATA_HOME", oldData);
  }

  /// A 90 × 50 mm business card at 600 dpi.
  static void standardCard(TCard& card, int bleedMm = 0) {
    // In the loader tests this size gives a 2126 × 1182 pixel trimmed area. A 2 mm bleed adds 47
    // pixels on each side (2 / 25.4 × 600 ≈ 47.2).
    card.settings.sizeChoice = SizeChoice::vsRus;
    card.settings.widthMm = 90;
    card.settings.heightMm = 50;
    card.settings.bleedMm = bleedMm;
  }

  QString programFolder, userFolder, picture;
  // Environment values from before SetUp, restored in TearDown.
  QByteArray oldProgram, oldData;
};

// ---------------------------------------------------------------- round trips

class CardRoundTrip : public CardIo, public ::testing::WithParamInterface<BackKind> {};

// Runs once for each background kind. The project is reopened through its .jpg name, and the
// origin must name the .prgi. Settings, texts, styles, layer order, file content, per-layer
// visibility and flattened pixels must all match. Saving the loaded card again under another name
// must give a byte-identical .prgi, so the project name does not enter the card file's bytes.
TEST_P(CardRoundTrip, SavedAndOpenedAgainGivesTheSameCardAndTheSameFile) {
  TCard card{CurrentDataRoots()};
  standardCard(card, 2);
  card.settings.kind = CardKind::ckBusinessCard;
  card.settings.marginMm = 5;
  card.settings.useFrame = true;
  card.settings.backFrame = 2;
  card.settings.frameColor = colors::clSilver;
  // Both image folders are created for every parameter. Texture and Picture backgrounds point into
  // them, while a File background lives in scratch space outside the program folder.
  QDir().mkpath(programFolder + QStringLiteral("Data/Images/Textures"));
  QDir().mkpath(programFolder + QStringLiteral("Data/Images/Pictures"));
  BackgroundSettings& back = card.settings.back;
  back.kind = GetParam();
  switch (back.kind) {
    case BackKind::Solid:
      back.color = 0x00E0F0FF;
      break;
    case BackKind::Two:
      back.color1 = colors::clSkyBlue;
      back.color2 = 0x00204060;
      back.gradType = TwoColorStyle::GradVertical;
      break;
    case BackKind::Texture:
      back.file = samples::writePicture(
          programFolder + QStringLiteral("Data/Images/Textures/tex.png"), {60, 40});
      break;
    case BackKind::Picture:
      back.file =
          samples::writePicture(programFolder + QStringLiteral("Data/Images/Pictures/ready.png"));
      break;
    case BackKind::File:
      back.file = samples::writePicture(test::scratchDir() + QStringLiteral("/any.png"));
      break;
  }
  samples::buildFullCard(card, picture);
  // Guards the sample builder: the round trip is only meaningful on the full 22-layer card.
  ASSERT_EQ(card.canvas.layers().count(), 22);

  QString first;
  // The returned path has no extension; the .prgi and .jpg names are formed by appending to it.
  ASSERT_TRUE(ok(saveProject(card, QStringLiteral("Полная визитка"), &first)));

  TCard loaded{CurrentDataRoots()};
  LoadOrigin origin;
  ASSERT_TRUE(
      ok(openProject(loaded, CardKind::ckBusinessCard, first + QStringLiteral(".jpg"), &origin)));
  EXPECT_EQ(origin.path, first + QStringLiteral(".prgi"));

  EXPECT_EQ(loaded.settings, card.settings);
  EXPECT_EQ(loaded.dataTexts, card.dataTexts);
  EXPECT_EQ(loaded.layerTexts, card.layerTexts);
  // Compares each style from tag 10 through 30; the streamed tag says which one differs.
  for (int tag = 10; tag <= 30; ++tag) EXPECT_EQ(loaded.styles[tag], card.styles[tag]) << tag;
  EXPECT_EQ(tagsOf(loaded.canvas), tagsOf(card.canvas));
  EXPECT_EQ(cardFileContent(loaded, true, true), cardFileContent(card, true, true));
  for (int i = 0; i < card.canvas.layers().count(); ++i)
    EXPECT_EQ(loaded.canvas.layers().item(i)->visible(), card.canvas.layers().item(i)->visible())
        << i;
  EXPECT_EQ(flattenCanvas(loaded.canvas), flattenCanvas(card.canvas));

  QString second;
  ASSERT_TRUE(ok(saveProject(loaded, QStringLiteral("Копия"), &second)));
  EXPECT_EQ(readAll(second + QStringLiteral(".prgi")), readAll(first + QStringLiteral(".prgi")));
}

INSTANTIATE_TEST_SUITE_P(EveryBackground, CardRoundTrip,
                         ::testing::Values(BackKind::Solid, BackKind::Two, BackKind::Texture,
                                           BackKind::Picture, BackKind::File));

// Checks that strokes on a non-standard size do not drift. After one save and open, outline 13 and
// dash 37 may be off by one through rounding. A second save and open must then reproduce the first
// loaded content exactly.
TEST_F(CardIo, ACardOfAnotherSizeKeepsItsStrokesOverSaves) {
  TCard card{CurrentDataRoots()};
  card.settings.sizeChoice = SizeChoice::vaPro;
  card.settings.widthMm = 100;  // 2358 pixels wide
  card.settings.heightMm = 55;
  card.settings.bleedMm = 3;
  samples::prepareCanvas(card);
  samples::addLine(card, 801, samples::at(card, 10, 10, 290, 40),
                   LineProps{13, 0, 0xFF000000, false, 37, ArrowChoice::Right, 61});
  samples::addRect(card, 901, samples::at(card, 10, 100, 100, 200), ShapeProps{});

  QString path;
  ASSERT_TRUE(ok(saveProject(card, QStringLiteral("Широкая"), &path)));
  TCard once{CurrentDataRoots()};
  ASSERT_TRUE(
      ok(openProject(once, CardKind::ckBusinessCard, path + QStringLiteral(".prgi"), nullptr)));
  // Looks the line up by its tag and casts it, so the stroke getters can be read.
  const auto* line = dynamic_cast<const TShapesLine*>(once.canvas.layers().findByTag(801));
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->OutlineWidth(), 13, 1);
  EXPECT_NEAR(line->DashLength(), 37, 1);
  ASSERT_TRUE(ok(saveProject(once, QStringLiteral("Широкая 2"), &path)));
  TCard twice{CurrentDataRoots()};
  ASSERT_TRUE(
      ok(openProject(twice, CardKind::ckBusinessCard, path + QStringLiteral(".prgi"), nullptr)));
  // Equal content after the second cycle shows the rounding has settled rather than accumulating
  // with each save.
  EXPECT_EQ(cardFileContent(twice, true, true), cardFileContent(once, true, true));
}

// ---------------------------------------------------------------- the loader

TEST_F(CardIo, ALayerAtTheTrimmedEdgeIsReadBackAtTheBleed) {
  // With Koef 1, file coordinate 150 maps to half the trimmed size and 300 to the full size. X
  // runs 0..150 → 47..1110 (47 + 1063), and Y runs 150..300 → 638..1229 (47 + 591, 47 + 1182). The
  // 47-pixel bleed shifts everything, so a layer touching the trimmed edge stays there instead of
  // moving to the bitmap edge.
  const QString path = programFolder + QStringLiteral("edge.prgi");
  writeCardXml(
      path,
      QStringLiteral("<DataBase><Back><Koef>1</Koef></Back><901><PosX>0</PosX><PosY>150</PosY>"
                     "<PosX2>150</PosX2><PosY2>300</PosY2><LayID>900</LayID></901></DataBase>"));
  TCard card{CurrentDataRoots()};
  standardCard(card, 2);
  ASSERT_TRUE(ok(openCard(card, CardKind::ckBusinessCard, 1, path, nullptr)));
  ASSERT_EQ(card.canvas.layers().count(), 1);
  // The bitmap is the trimmed card plus 47 pixels of bleed on every side.
  EXPECT_EQ(card.canvas.bitmap().size(), QSize(2126 + 94, 1182 + 94));
  EXPECT_EQ(card.canvas.layers().item(0)->location(),
            (FloatRect{47, 47 + 591, 47 + 1063, 47 + 1182}));
}

// The file has no Koef. Width 3 must come back as an outline of 6, and text Size 948 as a style
// size of 112, with the text kept under tag 21.
TEST_F(CardIo, TextSizeAndStrokesAreConvertedOnReading) {
  const QString path = programFolder + QStringLiteral("sizes.prgi");
  // No Koef: an old card whose strokes are read doubled.
  writeCardXml(
      path,
      QStringLiteral("<DataBase><Back><Kind>Solid</Kind></Back>"
                     "<801><PosX>0</PosX><PosY>0</PosY><PosX2>300</PosX2><PosY2>30</PosY2>"
                     "<Width>3</Width><LayID>800</LayID></801>"
                     "<21><PosX>30</PosX><PosY>30</PosY><Text>Привет</Text><Size>948</Size></21>"
                     "</DataBase>"));
  TCard card{CurrentDataRoots()};
  standardCard(card);
  ASSERT_TRUE(ok(openCard(card, CardKind::ckBusinessCard, 1, path, nullptr)));
  const auto* line = dynamic_cast<const TShapesLine*>(card.canvas.layers().findByTag(801));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->OutlineWidth(), 6);
  EXPECT_EQ(card.styles[21].size, 112);
  EXPECT_EQ(card.freeText(21), "Привет");
}

// The elements appear in the order 21, 901, 801, 501 with LayerIndex 0, 3, 2, 1. Canvas order must
// follow LayerIndex ascending, giving 21, 501, 801, 901, and not element order or layer kind.
TEST_F(CardIo, LayerIndexRestoresTheZOrder) {
  const QString path = programFolder + QStringLiteral("order.prgi");
  // Texts are built last, but the text has index 0 and the line sits between the shapes.
  writeCardXml(
      path,
      QStringLiteral("<DataBase><Back></Back><21><Text>низ</Text><LayerIndex>0</LayerIndex></21>"
                     "<901><PosX2>100</PosX2><PosY2>100</PosY2><LayerIndex>3</"
                     "LayerIndex><LayID>900</LayID></901>"
                     "<801><PosX2>100</PosX2><PosY2>100</PosY2><LayerIndex>2</"
                     "LayerIndex><LayID>800</LayID></801>"
                     "<501><PosX2>100</PosX2><PosY2>100</PosY2><LayerIndex>1</"
                     "LayerIndex><LayID>500</LayID></501>"
                     "</DataBase>"));
  TCard card{CurrentDataRoots()};
  standardCard(card);
  ASSERT_TRUE(ok(openCard(card, CardKind::ckBusinessCard, 1, path, nullptr)));
  EXPECT_EQ(tagsOf(card.canvas), (std::vector<int>{21, 501, 801, 901}));
}

// Free texts 21, 24 and 27 become 21, 22 and 23 in file order, and each style moves with its text:
// 600 goes to 22 and 800 to 23. Text 27 has no Text element and gets the default string. With
// LayerIndex 2 for 24 and 1 for 27, the z order is 21, 23, 22.
TEST_F(CardIo, FreeTextsWithGapsKeepTheirStringsAndStyles) {
  const QString path = programFolder + QStringLiteral("gaps.prgi");
  writeCardXml(
      path, QStringLiteral("<DataBase><Back></Back>"
                           "<21><Text>первый</Text><Size>400</Size></21>"
                           "<24><Text>второй</Text><Size>600</Size><LayerIndex>2</LayerIndex></24>"
                           "<27><Size>800</Size><LayerIndex>1</LayerIndex></27></DataBase>"));
  TCard card{CurrentDataRoots()};
  standardCard(card);
  ASSERT_TRUE(ok(openCard(card, CardKind::ckBusinessCard, 1, path, nullptr)));
  EXPECT_EQ(card.layerTexts, (QStringList{"первый", "второй", "Текст"}));
  EXPECT_EQ(tagsOf(card.canvas), (std::vector<int>{21, 23, 22}));
  const CardFileScale s = samples::scaleOf(card);
  // Expected sizes come from the same conversion function at the card's own scale, not from fixed
  // numbers.
  EXPECT_EQ(card.styles[22].size, textSizeFromFile(600, s));
  EXPECT_EQ(card.styles[23].size, textSizeFromFile(800, s));
}

// One template is opened under every card kind, with the same data texts each time. Every data
// field's text layer must exist. It is visible only when the kind enables the field and the card
// holds non-empty text for it.
TEST_F(CardIo, DisabledDataFieldsAreHiddenOnLoading) {
  TCard made{CurrentDataRoots()};
  standardCard(made);
  samples::buildFullCard(made, picture);
  QString path;
  ASSERT_TRUE(ok(saveTemplate(made, &path)));
  for (CardKind kind : kAllCardKinds) {
    TCard card{CurrentDataRoots()};
    standardCard(card);
    card.dataTexts = made.dataTexts;
    ASSERT_TRUE(ok(openCard(card, kind, 1, path + QStringLiteral(".prgi"), nullptr)));
    for (DataField f : allDataFields()) {
      const TPositionedLayer* text = card.canvas.layers().findByTag(dataFieldTag(f));
      ASSERT_TRUE(text);
      const bool shown = isDataFieldEnabled(kind, f) && !card.dataText(f).isEmpty();
      EXPECT_EQ(text->visible(), shown) << int(kind) << " " << dataFieldKey(f).toStdString();
    }
  }
}

// Three inputs are tried: text without the card format, an empty file, and PNG bytes. Each must
// fail and leave no layers and a white bitmap. The first pass starts from a full card, so a failed
// load discards the previous content rather than keeping it.
TEST_F(CardIo, AFileThatIsNotACardLeavesABlankWhiteCard) {
  TCard card{CurrentDataRoots()};
  standardCard(card);
  samples::buildFullCard(card, picture);
  for (const QByteArray& bytes :
       {QByteArray("just some text, no header"), QByteArray(), readAll(picture)}) {
    const QString path = programFolder + QStringLiteral("foreign.prgi");
    writeAll(path, bytes);
    EXPECT_FALSE(openCard(card, CardKind::ckBusinessCard, 1, path, nullptr));
    EXPECT_EQ(card.canvas.layers().count(), 0);
    EXPECT_TRUE(allWhite(card.canvas.bitmap()));
  }
}

TEST_F(CardIo, BlanksAreFoundByKindAndNumber) {
  TCard made{CurrentDataRoots()};
  standardCard(made);
  samples::prepareCanvas(made);
  samples::addRect(made, 901, samples::at(made, 10, 10, 100, 100), ShapeProps{});
  ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("Data/BlankComp")));
  // A path without extension gets .prgi added, as the blankPath check below shows for company
  // blank number 3.
  ASSERT_TRUE(ok(saveCardFiles(made, programFolder + QStringLiteral("Data/BlankComp/3"), false,
                               false, false)));
  EXPECT_EQ(blankPath(ProgramFolder(), CardKind::ckCompanyCard, 3),
            programFolder + QStringLiteral("Data/BlankComp/3.prgi"));

  TCard card{CurrentDataRoots()};
  standardCard(card);
  LoadOrigin origin;
  // An empty path makes openCard look the blank up by kind and number in the program folder; the
  // card takes that kind.
  ASSERT_TRUE(ok(openCard(card, CardKind::ckCompanyCard, 3, QString(), &origin)));
  EXPECT_EQ(card.settings.kind, CardKind::ckCompanyCard);
  EXPECT_EQ(tagsOf(card.canvas), std::vector<int>{901});
  // Opened by number only: nothing to go back to.
  card.canvas.layers().clear();
  // Reverting succeeds here but loads nothing back, so the cleared canvas stays empty.
  EXPECT_TRUE(ok(revertToOriginal(card, origin)));
  EXPECT_EQ(card.canvas.layers().count(), 0);
}

TEST_F(CardIo, RevertingLoadsTheRememberedFileAgain) {
  TCard made{CurrentDataRoots()};
  standardCard(made);
  samples::buildFullCard(made, picture);
  QString path;
  ASSERT_TRUE(ok(saveTemplate(made, &path)));

  TCard card{CurrentDataRoots()};
  standardCard(card);
  card.dataTexts = made.dataTexts;
  LoadOrigin origin;
  ASSERT_TRUE(
      ok(openCard(card, CardKind::ckBusinessCard, 1, path + QStringLiteral(".prgi"), &origin)));
  // Takes a snapshot right after loading; the removed layer and red background must both be undone
  // by reverting.
  const CardFileContent before = cardFileContent(card, false, false);
  card.canvas.layers().remove(card.canvas.layers().findByTag(901));
  card.settings.back.color = colors::clRed;
  ASSERT_TRUE(ok(revertToOriginal(card, origin)));
  EXPECT_EQ(cardFileContent(card, false, false), before);
}

// ---------------------------------------------------------------- projects and templates

TEST_F(CardIo, ABadgeProjectIsSavedUnderItsNameInTheBadgeFolder) {
  // Surrounding spaces are trimmed from the name, and a badge goes into Data/Projects/Badge under
  // the user data folder. A .prgi and a JPEG thumbnail are written, and exactly two files remain.
  // The saved project is then reopened to show it carries Data, Project and a BackObrez inside
  // Back, unlike a template.
  TCard card{CurrentDataRoots()};
  standardCard(card);
  card.settings.kind = CardKind::ckBadge;
  samples::buildFullCard(card, picture);
  QString path;
  ASSERT_TRUE(ok(saveProject(card, QStringLiteral("  Конференция 2026  "), &path)));
  const QString folder = UserDataFolder() + QStringLiteral("Data/Projects/Badge/");
  EXPECT_EQ(path, folder + QStringLiteral("Конференция 2026"));
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Конференция 2026.prgi")).isFile());
  QImageReader thumbnail(folder + QStringLiteral("Конференция 2026.jpg"));
  EXPECT_EQ(thumbnail.format(), "jpeg");
  EXPECT_EQ(thumbnail.size(), QSize(150, 83));               // 2126 × 1182 → 150 × round(83.4)
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);  // nothing staged is left behind

  // The project holds its data, size and bleed.
  TProjectFile f;
  f.SetFileName(path + QStringLiteral(".prgi"));
  ASSERT_TRUE(f.OpenFile(true));
  EXPECT_TRUE(f.GetElementXML(u"Data"));
  EXPECT_TRUE(f.GetElementXML(u"Project"));
  EXPECT_TRUE(f.TagExists(u"BackObrez", f.GetElementXML(u"Back")));
}

// The second save under the same name overwrites the first. openProject is given the bare path
// here, without any extension, and still finds the card.
TEST_F(CardIo, AProjectOfTheSameNameIsReplaced) {
  TCard card{CurrentDataRoots()};
  standardCard(card);
  samples::prepareCanvas(card);
  QString path;
  ASSERT_TRUE(ok(saveProject(card, QStringLiteral("Один"), &path)));
  samples::addRect(card, 901, samples::at(card, 10, 10, 100, 100), ShapeProps{});
  ASSERT_TRUE(ok(saveProject(card, QStringLiteral("Один"), &path)));
  TCard loaded{CurrentDataRoots()};
  ASSERT_TRUE(ok(openProject(loaded, CardKind::ckBusinessCard, path, nullptr)));
  EXPECT_EQ(tagsOf(loaded.canvas), std::vector<int>{901});
}

// A contact card template goes into Data/Temp_pers/Z-Custom. The first two saves take numbers 2
// and 3, after which the next free number is 4. The saved template is also checked for what it
// leaves out.
TEST_F(CardIo, TemplatesAreNumberedFromTwoAndNeverReplaceOne) {
  TCard card{CurrentDataRoots()};
  standardCard(card);
  card.settings.kind = CardKind::ckContactCard;
  samples::buildFullCard(card, picture);
  QString first, second, third;
  ASSERT_TRUE(ok(saveTemplate(card, &first)));
  ASSERT_TRUE(ok(saveTemplate(card, &second)));
  const QString folder = UserDataFolder() + QStringLiteral("Data/Temp_pers/Z-Custom/");
  EXPECT_EQ(first, folder + u'2');
  EXPECT_EQ(second, folder + u'3');
  EXPECT_EQ(firstTemplateNumber(folder), 4);

  // After template 2 is deleted the count names 3 again, which exists: the next free one.
  QFile::remove(first + QStringLiteral(".prgi"));
  QFile::remove(first + QStringLiteral(".jpg"));
  const QByteArray kept = readAll(second + QStringLiteral(".prgi"));
  // With 2 removed, the save must skip the existing 3 and take 4, leaving 3's bytes untouched.
  ASSERT_TRUE(ok(saveTemplate(card, &third)));
  EXPECT_EQ(third, folder + u'4');
  EXPECT_EQ(readAll(second + QStringLiteral(".prgi")), kept);

  // A template holds neither data nor size nor bleed.
  TProjectFile f;
  f.SetFileName(third + QStringLiteral(".prgi"));
  ASSERT_TRUE(f.OpenFile(true));
  EXPECT_FALSE(f.GetElementXML(u"Data"));
  EXPECT_FALSE(f.GetElementXML(u"Project"));
  EXPECT_FALSE(f.TagExists(u"BackObrez", f.GetElementXML(u"Back")));
}

// The reader is given the .jpg name and reads the matching .prgi. An empty vnPhone1 reads as
// empty, while vnSite, absent from Data, is expected as "Test" rather than emptied. 100 × 60 is
// not 90 × 50 and is stored as vaPro; a missing file makes the call fail.
TEST_F(CardIo, ProjectReaderTakesDataSizeAndBleed) {
  const QString folder = UserDataFolder() + QStringLiteral("Data/Projects/Standart/");
  writeCardXml(
      folder + QStringLiteral("p.prgi"),
      QStringLiteral(
          "<DataBase><Back><BackObrez>3</BackObrez></Back><Data><vnCompany>ООО</vnCompany>"
          "<vnPhone1></vnPhone1></Data><Project><Width>100</Width><Height>60</Height></Project>"
          "</DataBase>"));
  TCard card{CurrentDataRoots()};
  ASSERT_TRUE(loadProjectData(card, folder + QStringLiteral("p.jpg")));
  EXPECT_EQ(card.dataText(DataField::vnCompany), "ООО");
  EXPECT_EQ(card.dataText(DataField::vnPhone1), "");
  EXPECT_EQ(card.dataText(DataField::vnSite), "Test");
  EXPECT_EQ(card.settings.widthMm, 100);
  EXPECT_EQ(card.settings.heightMm, 60);
  EXPECT_EQ(card.settings.sizeChoice, SizeChoice::vaPro);
  EXPECT_EQ(card.settings.bleedMm, 3);
  EXPECT_FALSE(loadProjectData(card, folder + QStringLiteral("missing.prgi")));
}

// The one reader of a project's data, size and bleed (the editor and tisnar-batch both use
// it): what is missing takes its default, a bleed out of range is limited to 0..5.
TEST(CardIoProjectData, MissingPartsTakeDefaultsAndTheBleedIsLimited) {
  // Cases in order: an empty document gives the defaults; BackObrez 9 is cut to 5; -2 is raised to
  // 0. An empty Data element still counts as present fields. Width 500 becomes 150 and height 0
  // becomes 50.
  const struct {
    const char* xml;
    bool hasFields;
    QSize sizeMm;
    int bleedMm;
  } cases[] = {
      {"<DataBase></DataBase>", false, {90, 50}, 0},
      {"<DataBase><Back><BackObrez>9</BackObrez></Back></DataBase>", false, {90, 50}, 5},
      {"<DataBase><Back><BackObrez>-2</BackObrez></Back><Data></Data></DataBase>", true, {90, 50}, 0},
      {"<DataBase><Project><Width>500</Width><Height>0</Height></Project></DataBase>", false,
       {150, 50}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    TProjectFile file;
    ASSERT_TRUE(file.Document().LoadFromString(QString::fromUtf8(c.xml)));
    const ProjectData data = readProjectData(file);
    EXPECT_EQ(data.fields.has_value(), c.hasFields);
    EXPECT_EQ(data.sizeMm, c.sizeMm);
    EXPECT_EQ(data.bleedMm, c.bleedMm);
  }
  // 90 × 50 selects vsRus. The same card turned upright, 50 × 90, selects vaPro, and its width and
  // height are kept as given.
  CardSettings settings;
  setCardSizeAndBleed(settings, {90, 50}, 2);
  EXPECT_EQ(settings.sizeChoice, SizeChoice::vsRus);
  EXPECT_EQ(settings.bleedMm, 2);
  setCardSizeAndBleed(settings, {50, 90}, 0);
  EXPECT_EQ(settings.sizeChoice, SizeChoice::vaPro);
  EXPECT_EQ(QSize(settings.widthMm, settings.heightMm), QSize(50, 90));
}

// Accepted names may hold inner dots and spaces. Refused are: a trailing dot, empty or blank
// names, "." and "..", either slash, a drive colon, the characters ? * < > | and ", and reserved
// device names even with an extension (com1.txt). "Console" passes because only the whole base
// name is compared.
TEST(CardIoNames, ProjectNamesAreFileNamesOnly) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {
      {"Визитка Иванова", true},
      {"  с пробелами  ", true},
      {"v1.2 final", true},
      {"конец.", false},
      {"", false},
      {"   ", false},
      {".", false},
      {"..", false},
      {"a/b", false},
      {"../x", false},
      {"a\\b", false},
      {"C:", false},
      {"what?", false},
      {"star*", false},
      {"<tag>", false},
      {"pipe|", false},
      {"quote\"", false},
      {"CON", false},
      {"com1.txt", false},
      {"Console", true},
  };
  // Every refusal must carry a non-empty message that can be shown to the user.
  for (const auto& c : cases) {
    QString cleaned;
    const Status s = checkProjectName(QString::fromUtf8(c.typed), &cleaned);
    EXPECT_EQ(s.ok(), c.accepted) << c.typed;
    if (!s.ok()) {
      EXPECT_FALSE(s.message().isEmpty()) << c.typed;
    }
  }
  // A NUL character, a tab, and a 201-character name are all refused.
  EXPECT_FALSE(checkProjectName(QStringLiteral("nul") + QChar(0) + QStringLiteral("x")));
  EXPECT_FALSE(checkProjectName(QStringLiteral("tab\there")));
  EXPECT_FALSE(checkProjectName(QString(201, u'x')));
  QString cleaned;
  ASSERT_TRUE(checkProjectName(QStringLiteral("  Имя  "), &cleaned));
  EXPECT_EQ(cleaned, "Имя");
  // A .PRGI suffix is stripped in any letter case. ".prgi" alone is refused, because nothing
  // remains after stripping.
  ASSERT_TRUE(checkProjectName(QStringLiteral("Имя.PRGI"), &cleaned));
  EXPECT_EQ(cleaned, "Имя");
  EXPECT_FALSE(checkProjectName(QStringLiteral(".prgi")));
}

TEST_F(CardIo, ARefusedNameWritesNothing) {
  TCard card{CurrentDataRoots()};
  standardCard(card);
  samples::prepareCanvas(card);
  // A name with parent steps is refused before any writing, so nothing appears in the data folder
  // or next to it.
  EXPECT_FALSE(saveProject(card, QStringLiteral("../../escape")));
  EXPECT_FALSE(QFileInfo::exists(UserDataFolder() + QStringLiteral("Data/escape.prgi")));
  EXPECT_FALSE(QFileInfo::exists(UserDataFolder() + QStringLiteral("escape.prgi")));
}

// ---------------------------------------------------------------- failures while saving

class InterruptedSave : public CardIo {
 protected:
  // Saves a full project named Проект and keeps the bytes of its .prgi and .jpg. The new card is a
  // blank canvas with a different painted background, so any completed save would change both
  // files.
  void SetUp() override {
    CardIo::SetUp();
    standardCard(oldCard);
    samples::buildFullCard(oldCard, picture);
    ASSERT_TRUE(ok(saveProject(oldCard, QStringLiteral("Проект"), &path)));
    oldBytes = readAll(path + QStringLiteral(".prgi"));
    oldPicture = readAll(path + QStringLiteral(".jpg"));
    standardCard(newCard);
    samples::prepareCanvas(newCard);
    newCard.settings.back.color = 0x00800000;
    paintBackground(newCard.canvas, newCard.settings);
  }
  // The saved path has no extension, so its folder part is the project folder; only files are
  // listed, not folders.
  QStringList folderFiles() const { return QDir(QFileInfo(path).path()).entryList(QDir::Files); }
  void expectOldPair() {
    EXPECT_EQ(readAll(path + QStringLiteral(".prgi")), oldBytes);
    EXPECT_EQ(readAll(path + QStringLiteral(".jpg")), oldPicture);
  }

  TCard oldCard{CurrentDataRoots()}, newCard{CurrentDataRoots()};
  QString path;
  QByteArray oldBytes, oldPicture;
};

// Fail makes the save give up at the chosen stage and clean up. At every stage, including after
// the picture was replaced, the old pair must be back and nothing staged may remain. So a failure
// after replacement restores the old picture.
TEST_F(InterruptedSave, AFailureAtAnyStageLeavesTheOldPairAndNoLeftovers) {
  for (SaveStage stage :
       {SaveStage::CardStaged, SaveStage::PictureStaged, SaveStage::PictureReplaced}) {
    setSaveStageHook([stage](SaveStage s) {
      return s == stage ? SaveInterrupt::Fail : SaveInterrupt::Continue;
    });
    EXPECT_FALSE(saveProject(newCard, QStringLiteral("Проект")));
    expectOldPair();
    EXPECT_EQ(folderFiles(), (QStringList{"Проект.jpg", "Проект.prgi"})) << int(stage);
  }
}

TEST_F(InterruptedSave, AKilledSaveNeverLeavesACardWithoutAPictureOrADamagedFile) {
  for (SaveStage stage :
       {SaveStage::CardStaged, SaveStage::PictureStaged, SaveStage::PictureReplaced}) {
    setSaveStageHook([stage](SaveStage s) {
      return s == stage ? SaveInterrupt::Abandon : SaveInterrupt::Continue;
    });
    EXPECT_FALSE(saveProject(newCard, QStringLiteral("Проект")));
    // The hook is cleared before checking; the next pass sets its own.
    setSaveStageHook({});
    // The card is always the old one, whole, and always has a picture.
    EXPECT_EQ(readAll(path + QStringLiteral(".prgi")), oldBytes) << int(stage);
    EXPECT_FALSE(QImage(path + QStringLiteral(".jpg")).isNull()) << int(stage);
    if (stage != SaveStage::PictureReplaced) {
      EXPECT_EQ(readAll(path + QStringLiteral(".jpg")), oldPicture);
    }
    // The catalogues list no leftover of the killed save.
    for (const QString& f : folderFiles()) {
      if (f.endsWith(u".prgi") || f.endsWith(u".jpg")) {
        EXPECT_TRUE(f == u"Проект.prgi" || f == u"Проект.jpg") << f.toStdString();
      }
    }
  }
  // The next save completes over the leftovers.
  ASSERT_TRUE(ok(saveProject(newCard, QStringLiteral("Проект"))));
  EXPECT_NE(readAll(path + QStringLiteral(".prgi")), oldBytes);
}

TEST_F(InterruptedSave, AFailedReplacementOnDiskKeepsTheOldCard) {
  // A folder standing where the picture goes makes the replacement fail for real.
  QFile::remove(path + QStringLiteral(".jpg"));
  // The folder named like the picture is not a file, so the listing below shows only the .prgi.
  // The failed save must also leave no staged files.
  QDir().mkpath(path + QStringLiteral(".jpg/inside"));
  EXPECT_FALSE(saveProject(newCard, QStringLiteral("Проект")));
  EXPECT_EQ(readAll(path + QStringLiteral(".prgi")), oldBytes);
  EXPECT_EQ(folderFiles(), QStringList{"Проект.prgi"});
}

// The left half is blue and the right half white. 2126 × 1182 scales to 150 × 83 in RGB888. Pixel
// 10 is blue and pixel 140 white. Pixel 75 lies on the edge (1063 / 2126 × 150 = 75), and a red
// value strictly between 20 and 235 shows smoothing rather than a hard cut.
TEST(CardIoThumbnail, ThePreviewIs150WideInProportionAndSmooth) {
  QImage flat(2126, 1182, QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.fillRect(QRect(0, 0, 1063, 1182), QColor(0, 0, 255));
  p.end();
  const QImage thumb = previewPicture(flat);
  EXPECT_EQ(thumb.size(), QSize(150, 83));
  EXPECT_EQ(thumb.format(), QImage::Format_RGB888);
  EXPECT_EQ(thumb.pixel(10, 40), qRgb(0, 0, 255));
  EXPECT_EQ(thumb.pixel(140, 40), qRgb(255, 255, 255));
  // Across the edge the colour changes gradually over a few pixels.
  const int mid = qRed(thumb.pixel(75, 40));
  EXPECT_GT(mid, 20);
  EXPECT_LT(mid, 235);
}

}  // namespace
}  // namespace tisnar

namespace tisnar {
namespace {

// A card made without its data roots has no user folder: saving refuses rather than writing
// into the folder the program runs in.
TEST(CardIoWithoutRoots, SavingRefusesWithoutAUserFolder) {
  // The working folder is moved into an empty temporary folder, so any write relative to it would
  // show up in the emptiness check. A default-constructed TCard is used. Both kinds of save must
  // refuse, and the old working folder is restored at the end.
  QTemporaryDir dir;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  TCard card;
  EXPECT_FALSE(saveProject(card, QStringLiteral("Проект")).ok());
  EXPECT_FALSE(saveTemplate(card).ok());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  QDir::setCurrent(before);
}

}  // namespace
}  // namespace tisnar
