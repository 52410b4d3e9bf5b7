// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_format.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tisnar {
namespace {

// Tests the card file format in two parts. The first part covers the scale conversions: positions
// are stored on a 0..300 grid of the trimmed card, text sizes in ten-thousandths of the trimmed
// height, and stroke widths relative to a 2126-pixel card. The second part covers the XML
// container written by writeCardDocument and read by readCardDocument. scaleFor builds a
// CardFileScale at 600 dpi for a trimmed size with bleed added on each side. The CardDocument
// fixture either writes content and reads it back through bytes, or parses hand-written XML, to
// fix element order, colour text forms, defaults, accepted kinds and limits on damaged values.
CardFileScale scaleFor(QSize trimmed, int bleed, int koef = 1) {
  return CardFileScale{trimmed + QSize(2 * bleed, 2 * bleed), bleed, 600, koef};
}

TEST(CardFormatConversions, PositionsAreOnTheTrimmedCardsScale) {
  // 90 × 50 mm with 2 mm bleed at 600 dpi: b = 47.
  const CardFileScale bleed = scaleFor({2126, 1182}, 47);
  // With 47 px bleed, the trimmed card starts at bitmap x 47, which is 0 on the file's grid. 300
  // on the grid is the far trimmed edge, at 47 + 2126 = 2173.
  EXPECT_EQ(positionXToFile(47, bleed), 0);
  EXPECT_EQ(positionXFromFile(0, bleed), 47);
  EXPECT_EQ(positionXFromFile(300, bleed), 47 + 2126);
  EXPECT_EQ(positionYFromFile(300, bleed), 47 + 1182);

  // The middle is 150 whatever the size or resolution.
  for (const CardFileScale& s : {scaleFor({2126, 1182}, 0), scaleFor({2358, 1300}, 0),
                                 scaleFor({4252, 2364}, 94), scaleFor({1748, 1228}, 24)}) {
    // Half the bitmap is the trimmed middle, since the bleed is equal on both sides. For 4252 ×
    // 2364 with 94 bleed, 4440 / 2 = 2220, and 2220 minus 94 is 2126, half of 4252, so the grid
    // value is 150.
    EXPECT_EQ(positionXToFile(s.bitmap.width() / 2.0, s), 150);
    EXPECT_EQ(positionYToFile(s.bitmap.height() / 2.0, s), 150);
  }
}

TEST(CardFormatConversions, PositionsReadBackStableAfterOneCycle) {
  const CardFileScale s = scaleFor({2126, 1182}, 47);
  for (int x = -200; x < 2400; x += 37) {
    // One grid step is 2126 / 300 ≈ 7.09 px, so a position comes back within half a step, about
    // 3.5 px. After that first rounding, further cycles change nothing.
    const int once = positionXFromFile(positionXToFile(x, s), s);
    EXPECT_NEAR(once, x, 4);
    EXPECT_EQ(positionXToFile(once, s), positionXToFile(x, s));
  }
}

TEST(CardFormatConversions, TextSizeInTenThousandthsOfTheTrimmedHeight) {
  const CardFileScale s = scaleFor({2126, 1182}, 0);
  // 112 px on a 1182 px trimmed height is 112 / 1182 × 10000 ≈ 947.5, which is stored as 948; 948
  // reads back as 112.
  EXPECT_EQ(textSizeToFile(112, s), 948);
  EXPECT_EQ(textSizeFromFile(948, s), 112);
  // With bleed the trimmed height counts, not the bitmap's.
  const CardFileScale withBleed = scaleFor({2126, 1182}, 47);
  EXPECT_EQ(textSizeToFile(112, withBleed), 948);
}

TEST(CardFormatConversions, StrokesAreStoredForA2126PixelCard) {
  struct Case {
    int bitmapWidth, koef;
    qint64 stored;
    int read;
  } cases[] = {
      {2126, 1, 10, 10},  // the reference card
      {2358, 1, 10, 11},  // a custom 100 mm card
      {2126, 2, 3, 6},    // a file without Koef reads doubled
  };
  // Stored widths are read relative to a 2126 px card and multiplied by Koef. For example, 10 on a
  // 2358 px card gives 10 × 2358 / 2126 ≈ 11.09, which reads as 11, and 3 with Koef 2 reads as 6.
  for (const Case& c : cases) {
    const CardFileScale s{QSize(c.bitmapWidth, 1182), 0, 600, c.koef};
    EXPECT_EQ(strokeFromFile(c.stored, s), c.read) << c.bitmapWidth << " koef " << c.koef;
  }
  // Saving and reading again keeps a width on cards of every width.
  for (int width : {1748, 2126, 2220, 2358}) {
    const CardFileScale s{QSize(width, 1182), 0, 600, 1};
    // A width may change on its first save through rounding to the stored unit, but it must stay
    // fixed from then on. That is why the check compares the second cycle with the first, not with
    // px itself.
    for (int px = 1; px < 60; ++px) {
      const int once = strokeFromFile(strokeToFile(px, s), s);
      EXPECT_EQ(strokeFromFile(strokeToFile(once, s), s), once) << width << " " << px;
    }
  }
}

// ---------------------------------------------------------------- documents

QStringList childNames(const TElementDocXML* e) {
  // Returns an empty list for a missing element, so a wrong name fails the comparison instead of
  // dereferencing null.
  QStringList names;
  if (!e) return names;
  for (const auto& c : e->Elements()) names << c->Name;
  return names;
}

// Builds a minimal record of the given kind with its tag and layer index; beyond those, only the
// location is filled.
ObjectRecord layer(int tag, LayerKind kind, int index) {
  ObjectRecord r;
  r.tag = tag;
  r.kind = kind;
  r.layerIndex = index;
  r.location = {142, 118, 567, 355};  // on the 0..300 grid of a 2126 × 1182 card
  return r;
}

class CardDocument : public ::testing::Test {
 protected:
  CardFileScale scale = scaleFor({2126, 1182}, 0);
  // The fixture's scale and read context both describe a 2126 × 1182 card without bleed at 600
  // dpi. The context's folder is where catalogue backgrounds are resolved.
  CardReadContext context{QSize(2126, 1182), 0, 600, QStringLiteral("/opt/tisnar/")};

  /// Writes, serialises and reads back a container, as the disk would.
  std::unique_ptr<TProjectFile> roundTrip(const CardFileContent& content) {
    // The container is written out to bytes and loaded again, so the test covers serialisation as
    // well as the element tree. A failed load is recorded, but a container is still returned.
    TProjectFile written;
    writeCardDocument(written, content, scale);
    auto read = std::make_unique<TProjectFile>();
    EXPECT_TRUE(read->LoadFromBytes(written.SaveToBytes()));
    return read;
  }
  std::unique_ptr<TProjectFile> parse(const QString& xml) {
    auto f = std::make_unique<TProjectFile>();
    // Hand-written XML is loaded straight into the document, to cover files the writer would never
    // produce.
    f->Document().LoadFromString(xml);
    return f;
  }
};

TEST_F(CardDocument, ElementsAndKeysInTheirWrittenOrder) {
  CardFileContent c;
  c.back.bleedMm = 2;
  c.back.useFrame = true;
  c.back.back.kind = BackKind::Two;
  c.data = std::array<QString, kDataFieldCount>{};
  c.project = CardProjectSize{};
  c.layers.push_back(layer(801, LayerKind::lkLine, 0));
  c.layers.push_back(layer(901, LayerKind::lkRectangle, 1));
  ObjectRecord oval = layer(501, LayerKind::lkOval, 2);
  oval.shape.fillType = TFillType::ftGradient;
  c.layers.push_back(oval);
  ObjectRecord pic = layer(301, LayerKind::lkPicture, 3);
  pic.picture.isCrop = true;
  c.layers.push_back(pic);
  c.layers.push_back(layer(10, LayerKind::lkDataText, 4));
  c.layers.push_back(layer(21, LayerKind::lkFreeText, 5));

  // Elements come out in a fixed order: Back, Data and Project first, then one element per object
  // named by its tag, in the order the layers were given. Each kind has its own list of keys after
  // the shared position keys.
  TProjectFile f;
  writeCardDocument(f, c, scale);
  const TElementDocXML* root = f.GetRoot();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Name, "DataBase");
  EXPECT_EQ(childNames(root),
            (QStringList{"Back", "Data", "Project", "801", "901", "501", "301", "10", "21"}));
  EXPECT_EQ(childNames(f.GetElementXML(u"Back")),
            (QStringList{"Koef", "BackObrez", "BackFrame", "FrameColor", "Kind", "Color1", "Color2",
                         "GradType", "Polem"}));
  EXPECT_EQ(childNames(f.GetElementXML(u"Data")),
            (QStringList{"vnCompany", "vnSlogan", "vnAdres", "vnSite", "vnDesc", "vnPerson",
                         "vnJob", "vnPhone1", "vnPhone2", "vnEmail", "vnInfo2"}));
  EXPECT_EQ(childNames(f.GetElementXML(u"Project")), (QStringList{"Width", "Height"}));
  const QStringList common{"PosX", "PosY", "PosX2", "PosY2", "Position", "LayerIndex"};
  EXPECT_EQ(childNames(f.GetElementXML(u"801")),
            (common + QStringList{"Opas", "Width", "Angle", "Color", "Outype", "Length", "Arrow",
                                  "ArrowSoze", "LayID"}));
  EXPECT_EQ(childNames(f.GetElementXML(u"901")),
            (common + QStringList{"Opas", "Fill", "Color", "Outline", "OutWidth", "OutColor",
                                  "Rounded", "LayID"}));
  EXPECT_EQ(childNames(f.GetElementXML(u"501")),
            (common + QStringList{"Opas", "Fill", "Color1", "Color2", "Grados", "Outline",
                                  "OutWidth", "OutColor", "Circle", "LayID"}));
  EXPECT_EQ(childNames(f.GetElementXML(u"301")),
            (common + QStringList{"LayID", "IsCrop", "IsGray", "IsCat", "IsProps", "Opas", "Fixa",
                                  "Image", "CatGroup", "CropLeft", "CropRight", "CropTop",
                                  "CropBottom"}));
  const QStringList textKeys{"Opas",      "Size",       "Font_bold", "Font_italic", "Font_under",
                             "Font_name", "Font_color", "Pos_fixa",  "Cont",        "Cont_color"};
  EXPECT_EQ(childNames(f.GetElementXML(u"10")), (common + textKeys));
  EXPECT_EQ(childNames(f.GetElementXML(u"21")), (common + QStringList{"Text"} + textKeys));
  // A newly written file carries Koef 1.
  EXPECT_EQ(f.ReadInteger(u"Koef", 0, f.GetElementXML(u"Back")), 1);
}

TEST_F(CardDocument, ATemplateHasNoDataProjectOrBleed) {
  CardFileContent c;  // no data, no project, no bleed: what a template is made of
  TProjectFile f;
  writeCardDocument(f, c, scale);
  EXPECT_EQ(childNames(f.GetRoot()), QStringList{"Back"});
  // With no bleed and no frame, BackObrez and BackFrame are left out rather than written as zero.
  EXPECT_FALSE(f.TagExists(u"BackObrez", f.GetElementXML(u"Back")));
  EXPECT_FALSE(f.TagExists(u"BackFrame", f.GetElementXML(u"Back")));
}

TEST_F(CardDocument, ColoursInTheirTextForm) {
  CardFileContent c;
  c.back.back.color = 0x004080FF;  // red 255, green 128, blue 64
  c.back.useFrame = true;
  c.back.frameColor = colors::clSkyBlue;
  ObjectRecord rect = layer(901, LayerKind::lkRectangle, 0);
  rect.shape.fillColor = 0xFF0000FF;     // ARGB blue
  rect.shape.outlineColor = 0x00123456;  // alpha ignored
  c.layers.push_back(rect);
  // The back colour is stored as given, here $004080FF. Object colours are ARGB and come out with
  // red and blue swapped, so 0x00123456 becomes $00563412, while a colour that has a name, such as
  // blue, is written by that name.
  const auto file = roundTrip(c);
  const TProjectFile& f = *file;
  const TElementDocXML* back = f.GetElementXML(u"Back");
  EXPECT_EQ(f.ReadString(u"Color", {}, back), "$004080FF");
  EXPECT_EQ(f.ReadString(u"FrameColor", {}, back), "clSkyBlue");
  EXPECT_EQ(f.ReadString(u"Color", {}, f.GetElementXML(u"901")), "clBlue");
  EXPECT_EQ(f.ReadString(u"OutColor", {}, f.GetElementXML(u"901")), "$00563412");

  // On reading, the back colour returns unchanged, and object colours come back opaque whatever
  // alpha was written.
  const CardFileContent read = readCardDocument(f, context);
  EXPECT_EQ(read.back.back.color, 0x004080FFu);
  ASSERT_EQ(read.layers.size(), 1u);
  EXPECT_EQ(read.layers[0].shape.fillColor, 0xFF0000FFu);
  EXPECT_EQ(read.layers[0].shape.outlineColor, 0xFF123456u);  // opaque on reading
}

TEST_F(CardDocument, RecordsSurviveARoundTrip) {
  CardFileContent c;
  c.back.bleedMm = 3;
  c.back.useFrame = true;
  c.back.backFrame = 4;
  c.back.frameColor = colors::clRed;
  c.back.back.kind = BackKind::File;
  c.back.back.file = QStringLiteral("/home/u/Картинки/фон <1>.png");
  c.back.marginMm = 7;
  std::array<QString, kDataFieldCount> data;
  for (DataField f : allDataFields())
    data[size_t(f)] = dataFieldLabel(f) + QStringLiteral(" <&> данные");
  c.data = data;
  c.project = CardProjectSize{100, 60};

  // Values are chosen away from their defaults, and texts and paths include characters that are
  // special in XML. A key the writer drops or escapes wrongly therefore shows up as a difference.
  ObjectRecord line = layer(801, LayerKind::lkLine, 0);
  line.location = {0, 591, 2126, 603};
  line.opacity = 200;
  line.line = LineProps{12, 45, 0xFF112233, false, 40, ArrowChoice::Both, 60};
  ObjectRecord rect = layer(901, LayerKind::lkRectangle, 1);
  rect.shape.rounded = true;
  rect.shape.gradientColor2 = 0xFF000000;  // not written with a solid fill; black on reading
  ObjectRecord oval = layer(501, LayerKind::lkOval, 2);
  oval.shape.fillType = TFillType::ftGradient;
  oval.shape.gradientType = TGradientType::gtRadial;
  oval.shape.gradientColor1 = 0xFF00FF00;
  oval.shape.gradientColor2 = 0xFFFFFFFF;
  oval.shape.circle = true;
  oval.shape.fillColor = 0xFF000000;  // not written with a gradient; black on reading
  ObjectRecord pic = layer(301, LayerKind::lkPicture, 3);
  pic.picture = PictureRecord{QStringLiteral("logo.png"),
                              true,
                              QStringLiteral("Auto"),
                              true,
                              {3, 4, 50, 60},
                              true,
                              false,
                              2};
  ObjectRecord free = layer(21, LayerKind::lkFreeText, 4);
  free.text = QStringLiteral("Свободный <текст>");
  free.style.size = 60;
  free.style.fixedPlace = TextFix::fxaRight;
  free.style.contourWidth = 4;
  free.style.bold = 1;
  free.style.color = 0x00FF8000;
  free.opacity = 150;
  free.style.opacity = 150;
  ObjectRecord dataText = layer(15, LayerKind::lkDataText, 5);
  for (auto* r : {&line, &rect, &oval, &pic, &free, &dataText}) c.layers.push_back(*r);

  // Texts come back last, by tag; the rest in the loader's order of ranges.
  const CardFileContent read = readCardDocument(*roundTrip(c), context);
  EXPECT_EQ(read.back, c.back);
  EXPECT_EQ(read.data, c.data);
  EXPECT_EQ(read.project, c.project);
  ASSERT_EQ(read.layers.size(), 6u);
  // Returns a default record for a missing tag, so a lost object fails the comparison that uses
  // it.
  auto find = [&](int tag) {
    for (const auto& r : read.layers)
      if (r.tag == tag) return r;
    return ObjectRecord{};
  };
  EXPECT_EQ(find(801), line);
  EXPECT_EQ(find(901), rect);
  EXPECT_EQ(find(501), oval);
  EXPECT_EQ(find(301), pic);
  // Texts: the right and bottom edges are written but only the top-left counts.
  ObjectRecord readFree = find(21);
  EXPECT_EQ(readFree.text, free.text);
  EXPECT_EQ(readFree.style, free.style);
  EXPECT_EQ(readFree.location.left, free.location.left);
  // A data text written with the default style reads back with exactly that default.
  EXPECT_EQ(find(15).style, TextStyle());
  std::vector<int> order;
  for (const auto& r : read.layers) order.push_back(r.tag);
  // Lines, rectangles, ovals and pictures come first, in that order, then texts by tag, so 15
  // comes before 21.
  EXPECT_EQ(order, (std::vector<int>{801, 901, 501, 301, 15, 21}));
}

TEST_F(CardDocument, MissingValuesTakeTheirDefaults) {
  const auto f = parse(QStringLiteral(
      "<?xml version=\"1.0\" "
      "encoding=\"UTF-16\"?><DataBase><Back></Back><Data><vnCompany>ООО</vnCompany></Data>"
      "<Project><Width>0</Width></Project>"
      "<801><LayID>800</LayID></801><901><LayID>900</LayID></901><301><LayID>300</"
      "LayID><IsCrop>-1</IsCrop></301>"
      "<25><PosX>150</PosX></25></DataBase>"));
  const CardFileContent c = readCardDocument(*f, context);
  EXPECT_EQ(c.back.koef, 2);  // no Koef: a converted old card
  EXPECT_EQ(c.back.back.kind, BackKind::Solid);
  EXPECT_EQ(c.back.back.color, colors::clWhite);
  EXPECT_FALSE(c.back.useFrame);
  EXPECT_EQ(c.back.marginMm, 3);
  // A Data element with one key fills the other fields from defaults; vnSite, for one, reads as
  // Test.
  ASSERT_TRUE(c.data);
  EXPECT_EQ((*c.data)[size_t(DataField::vnCompany)], "ООО");
  EXPECT_EQ((*c.data)[size_t(DataField::vnSite)], "Test");
  // A zero width and a missing height give the standard 90 × 50 mm project.
  EXPECT_EQ(c.project, (CardProjectSize{90, 50}));

  // Four objects load, in reading order: line, rectangle, picture, then the text.
  ASSERT_EQ(c.layers.size(), 4u);
  const ObjectRecord& line = c.layers[0];
  EXPECT_EQ(line.location, (FloatRect{0, 0, 0, 0}));  // no position keys: 0
  EXPECT_EQ(line.opacity, 255);
  EXPECT_EQ(line.line.width, 4);  // 2, doubled by the missing Koef
  EXPECT_EQ(line.line.dashLength, 46);
  EXPECT_EQ(line.line.arrowSize, 40);
  EXPECT_EQ(line.line.color, 0xFF000000u);
  EXPECT_TRUE(line.line.solid);
  const ObjectRecord& rect = c.layers[1];
  EXPECT_TRUE(rect.shape.rounded);
  EXPECT_TRUE(rect.shape.outline);
  EXPECT_EQ(rect.shape.outlineWidth, 6);
  const ObjectRecord& pic = c.layers[2];
  EXPECT_TRUE(pic.picture.aspectProp);
  EXPECT_EQ(pic.picture.fixedPlace, 4);
  EXPECT_EQ(pic.picture.cropRect,
            (TCropRect{0, 100, 0, 100}));  // left 0, top 100, right 0, bottom 100
  const ObjectRecord& text = c.layers[3];
  EXPECT_EQ(text.tag, 25);
  EXPECT_EQ(text.text, "Текст");
  // PosX 150 is the middle of the 0..300 grid, so the position is 150 / 300 × 2126 = 1063 px.
  EXPECT_EQ(text.location.left, 1063);
  EXPECT_EQ(text.style.size, 112);  // no Size: the size of a new free text
  EXPECT_EQ(text.style.fontName, "Arial");
  EXPECT_EQ(text.style.fixedPlace, TextFix::fxaNone);
  EXPECT_EQ(text.style.contourColor, 0x004080FFu);
}

TEST_F(CardDocument, ACropKeepsTheSizeOfThePictureItWasTakenFrom) {
  // Read back as written; a file without the size (or with half of it) keeps the
  // rectangle in pixels of the picture as loaded, as older files always meant it.
  CardFileContent c;
  ObjectRecord pic;
  pic.kind = LayerKind::lkPicture;
  pic.tag = 301;
  pic.picture.isCrop = true;
  // The six-value crop keeps the source picture's 600 × 300 size after the left, top, right and
  // bottom edges.
  pic.picture.cropRect = {300, 0, 600, 150, 600, 300};
  c.layers.push_back(pic);
  const auto read = roundTrip(c);
  EXPECT_EQ(readCardDocument(*read, context).layers.at(0).picture.cropRect, pic.picture.cropRect);

  struct Case {
    const char* keys;
    TCropRect crop;
  } cases[] = {
      {"", {300, 0, 600, 150}},
      {"<CropFromWidth>600</CropFromWidth>", {300, 0, 600, 150}},
      {"<CropFromWidth>-600</CropFromWidth><CropFromHeight>300</CropFromHeight>", {300, 0, 600, 150}},
      {"<CropFromWidth>600</CropFromWidth><CropFromHeight>300</CropFromHeight>", {300, 0, 600, 150, 600, 300}},
  };
  // Only both source keys, each positive, keep the size. A width alone, or a negative width,
  // leaves the four-value rectangle.
  for (const Case& k : cases) {
    const auto f = parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><DataBase><Back></Back>"
                                        "<301><LayID>300</LayID><IsCrop>-1</IsCrop><CropLeft>300</CropLeft>"
                                        "<CropRight>600</CropRight><CropTop>0</CropTop><CropBottom>150</CropBottom>%1"
                                        "</301></DataBase>")
                             .arg(QLatin1String(k.keys)));
    const CardFileContent got = readCardDocument(*f, context);
    ASSERT_EQ(got.layers.size(), 1u) << k.keys;
    EXPECT_EQ(got.layers[0].picture.cropRect, k.crop) << k.keys;
  }
}

TEST_F(CardDocument, OnlyElementsOfTheRightKindAreLoaded) {
  const auto f = parse(QStringLiteral(
      "<DataBase><Back><Koef>1</Koef></Back>"
      "<901><LayID>500</LayID></901><902><LayID>900</LayID></902><503><LayID>500</LayID></503>"
      "<700><PosX>0</PosX></700><0><PosX>0</PosX></0><1001><LayID>900</LayID></1001><31><Size>100</"
      "Size></31>"
      "<312><LayID>300</LayID></312><811><LayID>800</LayID></811></DataBase>"));
  const CardFileContent c = readCardDocument(*f, context);
  std::vector<int> tags;
  for (const auto& r : c.layers) tags.push_back(r.tag);
  // Of nine elements only 811, 902 and 503 load. The rest, among them 901 whose LayID is 500, are
  // passed over, and the loaded three come back with the line first.
  EXPECT_EQ(tags, (std::vector<int>{811, 902, 503}));
}

TEST_F(CardDocument, CatalogueBackgroundsComeFromTheProgramFolder) {
  const struct {
    const char* kind;
    const char* stored;
    QString expected;
  } cases[] = {
      {"Texture", "C:\\Program Files\\Other\\Data\\Images\\Textures\\sky.jpg",
       QStringLiteral("/opt/tisnar/Data/Images/Textures/sky.jpg")},
      {"Picture", "/elsewhere/05.jpg", QStringLiteral("/opt/tisnar/Data/Images/Pictures/05.jpg")},
      {"File", "/home/u/photo.png", QStringLiteral("/home/u/photo.png")},
  };
  // Texture and Picture backgrounds keep only the file name, even from a Windows path, and are
  // looked up under the context's folder in Data/Images. A File background keeps its path as
  // stored.
  for (const auto& c : cases) {
    const auto f =
        parse(QStringLiteral("<DataBase><Back><Kind>%1</Kind><File>%2</File></Back></DataBase>")
                  .arg(QLatin1String(c.kind), QLatin1String(c.stored)));
    EXPECT_EQ(readCardBack(*f, context).back.file, c.expected) << c.kind;
  }
}

TEST_F(CardDocument, DamagedValuesAreLimited) {
  const auto f = parse(QStringLiteral(
      "<DataBase><Back><Koef>-5</Koef><BackFrame>900</BackFrame><FrameColor>nonsense</FrameColor>"
      "<Kind>Two</Kind><GradType>99</GradType><Polem>0</Polem></Back>"
      "<Project><Width>100000</Width><Height>7</Height></Project>"
      "<901><LayID>900</LayID><PosX>-99999999</PosX><PosX2>99999999</PosX2><OutWidth>999999999</"
      "OutWidth>"
      "<Opas>1000</Opas><Grados>7</Grados><Fill>0</Fill></901>"
      "<801><LayID>800</LayID><Outype>0</Outype><Length>0</Length></801>"
      "<21><Size>99999999</Size><Cont>100</Cont><Pos_fixa>9</Pos_fixa><Font_bold>2</"
      "Font_bold><Opas>-3</Opas></21>"
      "</DataBase>"));
  // Each damaged value is pulled to a limit rather than rejected. Koef -5 reads as 1, BackFrame
  // 900 as 15, Polem 0 as 1 mm, a 100000 × 7 project as 150 × 30, opacity 1000 as 255 and opacity
  // -3 as 0.
  const CardFileContent c = readCardDocument(*f, context);
  EXPECT_EQ(c.back.koef, 1);
  EXPECT_EQ(c.back.backFrame, 15);
  EXPECT_FALSE(c.back.useFrame);
  // An unknown GradType falls back to Split11.
  EXPECT_EQ(c.back.back.gradType, TwoColorStyle::Split11);
  EXPECT_EQ(c.back.marginMm, 1);
  EXPECT_EQ(c.project, (CardProjectSize{150, 30}));
  ASSERT_EQ(c.layers.size(), 3u);
  const ObjectRecord& line = c.layers[0];
  EXPECT_GE(line.line.dashLength, 2);  // a dashed line with no dash length would never end
  const ObjectRecord& rect = c.layers[1];
  // Positions are held to one card width beyond each edge: -99999999 becomes -2126 and 99999999
  // becomes 2 × 2126.
  EXPECT_EQ(rect.location.left, -2126);
  EXPECT_EQ(rect.location.right, 2 * 2126);
  EXPECT_LE(rect.shape.outlineWidth, 2000);
  EXPECT_EQ(rect.opacity, 255);
  // Grados 7 is out of range and reads as the horizontal gradient.
  EXPECT_EQ(rect.shape.gradientType, TGradientType::gtHorisontal);
  const ObjectRecord& text = c.layers[2];
  // A text size is held at 400 and a contour at 7; an unknown Pos_fixa becomes none, and Font_bold
  // 2 reads as 0.
  EXPECT_EQ(text.style.size, 400);
  EXPECT_EQ(text.style.contourWidth, 7);
  EXPECT_EQ(text.style.fixedPlace, TextFix::fxaNone);
  EXPECT_EQ(text.style.bold, 0);
  EXPECT_EQ(text.opacity, 0);
}

}  // namespace
}  // namespace tisnar
