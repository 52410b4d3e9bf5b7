// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/legacy_card.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "documents/card_io.h"
#include "documents/card_samples.h"
#include "documents/legacy_record.h"
#include "documents/project_file.h"
#include "card/flatten.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

/// "key=value" of every value of an element, in file order, joined by ";".
QString valuesOf(const TElementDocXML* e) {
  // A null element gives the marker "<missing>", so a case can expect that an element was not
  // written at all, as the lower-case "[data]" and template cases do.
  if (!e) return QStringLiteral("<missing>");
  QStringList parts;
  // The output is one Name=Text pair per child, in the order the document holds them. An element
  // with no children gives an empty string.
  for (const auto& child : e->Elements()) parts << child->Name + u'=' + child->Text;
  return parts.join(u';');
}

// The names of the root's direct children, in document order. A file that has no root gives an
// empty list instead of failing.
QStringList elementNames(const TProjectFile& f) {
  QStringList names;
  if (f.GetRoot())
    for (const auto& child : f.GetRoot()->Elements()) names << child->Name;
  return names;
}

/// Converts a legacy card written from `kzr` (UTF-8) and reads the result back.
struct Converted {
  // The outcome of ConvertKzrCard. Tests check its written status with ok() before reading the
  // file.
  LegacyConversion result;
  // The tests query this document through values() and file-> after convertText has already called
  // CloseFile, so the read elements stay available once the file is closed.
  std::unique_ptr<TProjectFile> file = std::make_unique<TProjectFile>();

  // Looks up a top-level element by its UTF-8 name. It yields "<missing>" when that element is
  // absent.
  QString values(const char* element) const {
    return valuesOf(file->GetElementXML(QString::fromUtf8(element)));
  }
};

// The test writes the bytes to card.kzr in the scratch folder and converts with no explicit
// target. It then opens card.prgi from the same folder, so the default target takes the source's
// folder and base name with the .prgi extension.
Converted convertText(const QByteArray& kzr) {
  const QString path = test::scratchDir() + QStringLiteral("/card.kzr");
  test::writeBytes(path, kzr);
  Converted c;
  c.result = ConvertKzrCard(path);
  TProjectFile& f = *c.file;
  f.SetFileName(QFileInfo(path).path() + QStringLiteral("/card.prgi"));
  // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
  // returning void.
  EXPECT_TRUE(f.OpenFile(true).ok());
  f.CloseFile();
  return c;
}

// The values a data-text element gets when its section gives none. The "text" case shows that a
// given key such as PosX=40 or Size=948 replaces only its own default.
const QString kDefaultTexts = QStringLiteral(
    "PosX=-1;PosY=-1;Size=-1;Font_name=Arial;Font_color=clBlack;Font_bold=0;Font_italic=0;"
    "Font_under=0;Cont=0;Cont_color=$004080FF;Opas=255;Pos_fixa=3");

// Each case converts one small source and compares a single element. Keys come out in a fixed
// order of their own rather than the source order, and missing keys take defaults. Keys a kind
// does not use are dropped, such as Text=no or Color next to a texture. Section and key names
// match regardless of case, but a value such as Kind=solid must match exactly to select a kind. A
// boolean written as 5 comes back as -1, and "$4" reads as a hexadecimal 4.
TEST(LegacyCard, KeysAreConvertedOneByOneInTheirOrderWithTheirDefaults) {
  const struct {
    const char* why;
    const char* kzr;
    const char* element;
    const char* expected;
  } cases[] = {
      {"empty back", "[Back]\n", "Back", "BackObrez=0;Polem=3;FrameColor=None;Kind=None"},
      {"frame None gives no width", "[Back]\nFrameColor=None\nBackFrame=7\n", "Back",
       "BackObrez=0;Polem=3;FrameColor=None;Kind=None"},
      {"a frame colour brings the width", "[back]\nframecolor=clRed\nKind=Solid\n", "Back",
       "BackObrez=0;Polem=3;FrameColor=clRed;BackFrame=1;Kind=Solid;Color=clWhite"},
      {"two colours", "[Back]\nKind=Two\nColor=clRed\nColor1=$00FF0000\nGradType=$4\nPolem=5\n",
       "Back",
       "BackObrez=0;Polem=5;FrameColor=None;Kind=Two;Color1=$00FF0000;Color2=clWhite;GradType=4"},
      {"texture", "[Back]\nKind=Texture\nFile=C:\\Tex\\sky.jpg\nColor=clRed\n", "Back",
       "BackObrez=0;Polem=3;FrameColor=None;Kind=Texture;File=C:\\Tex\\sky.jpg"},
      {"kind in another case is no kind", "[Back]\nKind=solid\nColor=clRed\n", "Back",
       "BackObrez=0;Polem=3;FrameColor=None;Kind=solid"},
      {"unreadable integers take defaults", "[Back]\nBackObrez=abc\nPolem=$\n", "Back",
       "BackObrez=0;Polem=3;FrameColor=None;Kind=None"},
      {"line", "[801]\nLayID=800\nPosX=10\nOutype=0\nArrow=3\n", "801",
       "LayID=800;PosX=10;PosY=-1;PosX2=-1;PosY2=-1;Width=2;Angle=0;Color=Clblack;Outype=0;"
       "Length=23;Arrow=3;ArrowSoze=20;Opas=255;Position=0"},
      {"a line of another kind holds only LayID", "[801]\nLayID=900\nPosX=10\n", "801",
       "LayID=900"},
      {"solid rectangle", "[901]\nLayID=900\nColor=clRed\nRounded=0\n", "901",
       "LayID=900;PosX=-1;PosY=-1;PosX2=-1;PosY2=-1;Fill=-1;Color=clRed;Outline=-1;OutWidth=3;"
       "OutColor=Clblack;Rounded=0;Opas=255;Position=0"},
      {"Fill 0 brings the gradient", "[901]\nLayID=900\nFill=0\nColor=clRed\nGrados=2\n", "901",
       "LayID=900;PosX=-1;PosY=-1;PosX2=-1;PosY2=-1;Fill=0;Color1=Clblack;Color2=Clblack;"
       "Grados=2;Outline=-1;OutWidth=3;OutColor=Clblack;Rounded=-1;Opas=255;Position=0"},
      {"oval, a boolean of 5 is true", "[501]\nLayID=500\nCircle=5\n", "501",
       "LayID=500;PosX=-1;PosY=-1;PosX2=-1;PosY2=-1;Fill=-1;Color=Clblack;Outline=-1;"
       "OutWidth=3;OutColor=Clblack;Circle=-1;Opas=255;Position=0"},
      {"IsCrop 1", "[301]\nLayID=300\nIsCrop=1\nCropLeft=5\nImage=a.png\n", "301",
       "LayID=300;PosX=-1;PosY=-1;PosX2=-1;PosY2=-1;IsCrop=-1;IsGray=0;IsCat=0;Image=a.png;"
       "CatGroup=;Fixa=4;IsProps=-1;CropLeft=5;CropRight=0;CropTop=100;CropBottom=100;Opas=255"},
      {"IsCrop 0", "[301]\nLayID=300\nIsCrop=0\nCropLeft=5\n", "301",
       "LayID=300;PosX=-1;PosY=-1;PosX2=-1;PosY2=-1;IsCrop=0;IsGray=0;IsCat=0;Image=;"
       "CatGroup=;Fixa=4;IsProps=-1;Opas=255"},
      {"text", "[12]\nPosX=40\nSize=948\nFont_name=Times\nFont_bold=1\nText=no\n", "12",
       "PosX=40;PosY=-1;Size=948;Font_name=Times;Font_color=clBlack;Font_bold=1;Font_italic=0;"
       "Font_under=0;Cont=0;Cont_color=$004080FF;Opas=255;Pos_fixa=3"},
      {"data", "[Data]\nvnPerson=Анна\nvnCompany=ООО\n", "Data",
       "vnCompany=ООО;vnSlogan=;vnAdres=;vnSite=;vnDesc=;vnPerson=Анна;vnJob=;vnPhone1=;"
       "vnPhone2=;vnEmail=;vnInfo2="},
      {"project", "[Project]\nWidth=85\n", "Project", "Width=85;Height=50"},
      {"a section that merely contains Data", "[OldData]\n", "Data",
       "vnCompany=;vnSlogan=;vnAdres=;vnSite=;vnDesc=;vnPerson=;vnJob=;vnPhone1=;vnPhone2=;"
       "vnEmail=;vnInfo2="},
      {"data in other letter case writes no Data", "[data]\nvnPerson=x\n", "Data", "<missing>"},
      {"a template has no Project", "[Back]\n", "Project", "<missing>"},
  };
  for (const auto& c : cases) {
    // Labels any failure with the case's reason, since all cases share one test.
    SCOPED_TRACE(c.why);
    const Converted conv = convertText(c.kzr);
    // A failed write stops the whole table here, because the values after it would be meaningless.
    ASSERT_TRUE(conv.result.written.ok());
    EXPECT_EQ(conv.values(c.element), QString::fromUtf8(c.expected));
  }
}

TEST(LegacyCard, ElementsComeInTheirOrderAndOnlyTwoOfEachKind) {
  // The source lists three rectangles, a free text 21 and puts Back last.
  const Converted c = convertText(
      "[Project]\nWidth=85\n[Data]\n[903]\nLayID=900\n[902]\nLayID=900\n[901]\nLayID=900\n"
      "[21]\nPosX=3\n[Back]\nKind=Solid\n");
  // The output order is fixed: Back, two lines, two rectangles, two ovals, two pictures, the
  // eleven data texts 10..20, then Data and Project. Section 903 and free text 21 are not kept,
  // and kinds absent from the source are still written.
  QStringList expected = {"Back", "801", "802", "901", "902", "501", "502", "301", "302"};
  for (int tag = 10; tag <= 20; ++tag) expected << QString::number(tag);
  expected << "Data"
           << "Project";
  EXPECT_EQ(elementNames(*c.file), expected);
  // Both 901 and 902 come from their own source sections, each with LayID=900 preserved.
  EXPECT_EQ(c.values("901").left(10), QStringLiteral("LayID=900;"));
  EXPECT_EQ(c.values("902").left(10), QStringLiteral("LayID=900;"));
  // A key never present in the source is not invented in Back.
  EXPECT_FALSE(c.file->TagExists(u"Koef", c.file->GetElementXML(u"Back")));
}

// Four sources that cannot be read: a missing file, 4096 bytes of varied binary, a file over 2 MiB
// and a folder named like a card. Each must still write a full card of defaults while reporting
// the problem.
TEST(LegacyCard, AnUnreadableSourceGivesTheCardOfDefaults) {
  const QString folder = test::scratchDir();
  QByteArray binary(4096, '\0');
  // Each byte is (i*37) ^ (i>>3) cut to a char, giving bytes that vary and include zeros, starting
  // with 0 at i=0.
  for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 37) ^ (i >> 3));
  test::writeBytes(folder + QStringLiteral("/binary.kzr"), binary);
  test::writeBytes(folder + QStringLiteral("/huge.kzr"),
             "[Back]\nKind=Solid\n" + QByteArray(2 * 1024 * 1024, 'x'));
  QDir().mkpath(folder + QStringLiteral("/folder.kzr"));
  for (const char* name : {"missing.kzr", "binary.kzr", "huge.kzr", "folder.kzr"}) {
    SCOPED_TRACE(name);
    const QString path = folder + u'/' + QString::fromUtf8(name);
    const QString target = folder + QStringLiteral("/out.prgi");
    // Removing the target first makes each iteration check a freshly written file, not the one the
    // previous source left, and makes targetKept meaningful.
    QFile::remove(target);
    const LegacyConversion r = ConvertKzrCard(path, target);
    ASSERT_TRUE(r.written.ok());
    EXPECT_TRUE(r.sourceUnreadable);
    EXPECT_FALSE(r.targetKept);
    EXPECT_FALSE(r.sourceProblem.isEmpty());
    TProjectFile f;
    f.SetFileName(target);
    ASSERT_TRUE(f.OpenFile(true).ok());
    EXPECT_EQ(valuesOf(f.GetElementXML(u"Back")),
              QStringLiteral("BackObrez=0;Polem=3;FrameColor=None;Kind=None"));
    // Every layer element shrinks to LayID=0, a kind no layer has.
    for (const char* layer : {"801", "802", "901", "902", "501", "502", "301", "302"})
      EXPECT_EQ(valuesOf(f.GetElementXML(QString::fromUtf8(layer))), QStringLiteral("LayID=0"));
    for (int tag = 10; tag <= 20; ++tag)
      EXPECT_EQ(valuesOf(f.GetElementXML(QString::number(tag))), kDefaultTexts);
    // The count is 1 Back + 8 layer elements + 11 data texts = 20. Neither Data nor Project is
    // written, like a template.
    EXPECT_EQ(elementNames(f).size(), 1 + 8 + 11);
    f.CloseFile();

    // The loader takes it: a white card whose data texts sit at the top left.
    TCard card;
    // Opening the converted file must succeed. Back's Kind=None comes back as a Solid background.
    ASSERT_TRUE(openCard(card, CardKind::ckBusinessCard, 1, target, nullptr).ok());
    EXPECT_EQ(card.settings.back.kind, BackKind::Solid);
    // A point far from the top left, where the data texts sit, must show the white background.
    EXPECT_EQ(QColor(flattenCanvas(card.canvas).pixel(2000, 1100)), QColor(Qt::white));
  }
}

TEST(LegacyCard, WindowsCodePageAndByteOrderMarksAreRead) {
  // "Тест" in Windows-1251, then in UTF-8 with and without a byte-order mark.
  const QByteArray cp1251 = "[Data]\nvnPerson=\xD2\xE5\xF1\xF2\n";
  // The three byte forms must all give the same person name, so the byte-order mark is not kept as
  // part of the section text.
  const QByteArray utf8 = "[Data]\nvnPerson=\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\n";
  for (const QByteArray& bytes : {cp1251, utf8, QByteArray("\xEF\xBB\xBF") + utf8}) {
    const Converted c = convertText(bytes);
    EXPECT_EQ(c.file->ReadString(u"vnPerson", {}, c.file->GetElementXML(u"Data")),
              QStringLiteral("Тест"));
  }
}

// Positions in the source use the 0..300 scale of the trimmed card. Text tags 10, 15 and 17 are
// the company, person and first phone, by their places in the Data order, and they are the three
// fields filled below.
TEST(LegacyCard, AConvertedCardLoadsAndRenders) {
  const QString folder = test::scratchDir();
  const QString picture = samples::writePicture(folder + QStringLiteral("/logo.png"));
  const QByteArray kzr =
      "[Back]\nKind=Solid\nColor=clYellow\nPolem=3\n"
      "[801]\nLayID=800\nPosX=0\nPosY=280\nPosX2=300\nPosY2=290\nWidth=10\nColor=clGreen\n"
      "[901]\nLayID=900\nPosX=0\nPosY=0\nPosX2=60\nPosY2=60\nColor=clRed\nOutline=0\nRounded=0\n"
      "[501]\nLayID=500\nPosX=100\nPosY=0\nPosX2=160\nPosY2=60\nColor=clBlue\nOutline=0\nCircle=0\n"
      "[301]\nLayID=300\nPosX=200\nPosY=0\nPosX2=290\nPosY2=120\nIsProps=0\nImage=" +
      picture.toUtf8() +
      "\n"
      "[10]\nPosX=10\nPosY=150\nSize=948\n[15]\nPosX=10\nPosY=190\nSize=948\n"
      "[17]\nPosX=10\nPosY=230\nSize=948\n";
  test::writeBytes(folder + QStringLiteral("/card.kzr"), kzr);
  ASSERT_TRUE(ConvertKzrCard(folder + QStringLiteral("/card.kzr")).written.ok());

  TCard card;
  card.settings.sizeChoice = SizeChoice::vsRus;
  card.settings.widthMm = 90;
  card.settings.heightMm = 50;
  // Every data text is cleared first, so only the three filled fields can put dark pixels into the
  // text bands.
  for (DataField f : allDataFields()) card.setDataText(f, QString());
  card.setDataText(DataField::vnCompany, QStringLiteral("ТИСНАР"));
  card.setDataText(DataField::vnPerson, QStringLiteral("ИВАНОВ"));
  card.setDataText(DataField::vnPhone1, QStringLiteral("123456"));
  ASSERT_TRUE(
      openCard(card, CardKind::ckBusinessCard, 1, folder + QStringLiteral("/card.prgi"), nullptr)
          .ok());
  const QImage flat = flattenCanvas(card.canvas);
  // Size vsRus at 90×50 mm flattens to 2126×1182 pixels, and the lambda below depends on this.
  ASSERT_EQ(flat.size(), QSize(2126, 1182));

  // Maps the 0..300 scale to pixels of the flattened image. For example, (30, 30) gives pixel
  // (212, 118), inside the rectangle's 0..60 square.
  auto at = [&](double px, double py) {  // position scale → pixel colour
    return QColor(flat.pixel(int(px / 300 * 2126), int(py / 300 * 1182)));
  };
  EXPECT_EQ(at(30, 30), QColor(Qt::red));       // rectangle
  EXPECT_EQ(at(130, 30), QColor(Qt::blue));     // oval
  // The point (290, 200) lies below the picture (y 0..120) and above the line (y 280..290), so
  // only the yellow background shows there.
  EXPECT_EQ(at(290, 200), QColor(Qt::yellow));  // background
  // clGreen is expected as RGB (0, 128, 0), the point sitting inside the 280..290 band of the
  // 10-wide line.
  EXPECT_EQ(at(150, 285), QColor(0, 128, 0));   // line
  // The picture spans 200..290 by 0..120, and writePicture paints its top-left quadrant red. The
  // bounds are loose because scaling blends pixels.
  const QColor logo = at(210, 10);              // the picture's red corner
  EXPECT_GT(logo.red(), 150);
  EXPECT_LT(logo.green(), 100);
  // Each of the three texts puts dark pixels into its band.
  for (double top : {150.0, 190.0, 230.0}) {
    int dark = 0;
    // Each band covers 35 positions, so top 150 gives rows 591..727. Every second row and column
    // is sampled, and a grey level below 60 counts as dark.
    for (int y = int(top / 300 * 1182); y < int((top + 35) / 300 * 1182); y += 2)
      for (int x = 40; x < 1200; x += 2)
        if (qGray(flat.pixel(x, y)) < 60) ++dark;
    EXPECT_GT(dark, 50) << "text band at " << top;
  }
}

// ---------------------------------------------------------------- records

TEST(LegacyRecord, SectionsAndKeysBecomeElementsAndTextsInFileOrder) {
  const QString folder = test::scratchDir();
  // Main has a repeated Job and an empty Email. One section name and two key names contain
  // characters the output rejects. Extra lists B before A.
  test::writeBytes(folder + QStringLiteral("/7.vdf"),
             "[Main]\nPerson=\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\nJob=boss\nJob=again\nEmail=\n"
             "[Extra]\nB=2\nA=1\n[Bad<Name>]\nX=1\n[Ok]\n/Main=x\n<b>=y\nfine=z\n");
  const LegacyConversion r = ConvertVdfRecord(folder + QStringLiteral("/7.vdf"));
  ASSERT_TRUE(r.written.ok());
  // The source record is left in place after conversion.
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/7.vdf")));
  TProjectFile f;
  f.SetFileName(folder + QStringLiteral("/7.bcdb"));
  ASSERT_TRUE(f.OpenFile(true).ok());
  EXPECT_EQ(f.GetRoot()->Name, QStringLiteral("DataBase"));
  // The section with the bad name is dropped along with its keys, and the remaining sections keep
  // file order.
  EXPECT_EQ(elementNames(f), (QStringList{"Main", "Extra", "Ok"}));
  // Only the first of the repeated Job keys is kept, and an empty value is still written.
  EXPECT_EQ(valuesOf(f.GetElementXML(u"Main")), QStringLiteral("Person=Анна;Job=boss;Email="));
  // Keys keep their file order rather than being sorted.
  EXPECT_EQ(valuesOf(f.GetElementXML(u"Extra")), QStringLiteral("B=2;A=1"));
  EXPECT_EQ(valuesOf(f.GetElementXML(u"Ok")), QStringLiteral("fine=z"));
  EXPECT_FALSE(r.sourceProblem.isEmpty());  // the names left out are told
}

// A file of 0x01 bytes, 2 MiB of '[' and 3.vdf, which is never written. Each must yield a DataBase
// root with no elements.
TEST(LegacyRecord, AnUnreadableRecordGivesAnEmptyDataBase) {
  const QString folder = test::scratchDir();
  test::writeBytes(folder + QStringLiteral("/1.vdf"), QByteArray(3000, '\x01'));
  test::writeBytes(folder + QStringLiteral("/2.vdf"), QByteArray(2 * 1024 * 1024, '['));
  for (const char* name : {"1", "2", "3"}) {
    SCOPED_TRACE(name);
    const QString vdf = folder + u'/' + QString::fromUtf8(name) + QStringLiteral(".vdf");
    const LegacyConversion r = ConvertVdfRecord(vdf);
    ASSERT_TRUE(r.written.ok());
    EXPECT_FALSE(r.sourceProblem.isEmpty());
    TProjectFile f;
    f.SetFileName(folder + u'/' + QString::fromUtf8(name) + QStringLiteral(".bcdb"));
    ASSERT_TRUE(f.OpenFile(true).ok());
    ASSERT_TRUE(f.GetRoot());
    EXPECT_EQ(f.GetRoot()->Name, QStringLiteral("DataBase"));
    EXPECT_TRUE(f.GetRoot()->Elements().empty());
  }
}

}  // namespace
}  // namespace tisnar
