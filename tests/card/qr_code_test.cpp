// SPDX-License-Identifier: GPL-3.0-or-later
// The card's QR code read back by an independent decoder (zbarimg) from the exported
// pictures, its whole-pixel modules, and the code following the data, the file, undo and
// duplicate.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "documents/card_controller.h"
#include "documents/card_format.h"
#include "card/qr_code_layer.h"
#include "output/export.h"
#include "platform/qr_encoder.h"
#include "support/card_access.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace tisnar {
namespace {

constexpr QRgb kDark = 0xFF200060u;

class QrCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 5));
    std::array<QString, kDataFieldCount> f;
    f[size_t(DataField::vnCompany)] = QStringLiteral("ООО «Тиснар»");
    f[size_t(DataField::vnSlogan)] = QStringLiteral("Визитки; быстро");
    f[size_t(DataField::vnDesc)] = QStringLiteral("Печать, дизайн");
    f[size_t(DataField::vnAdres)] = QStringLiteral("Москва, ул. Ленина 1");
    f[size_t(DataField::vnSite)] = QStringLiteral("www.tisnar.ru");
    f[size_t(DataField::vnPerson)] = QStringLiteral("Иванов Иван");
    f[size_t(DataField::vnJob)] = QStringLiteral("Директор");
    f[size_t(DataField::vnPhone1)] = QStringLiteral("+7 495 123-45-67");
    f[size_t(DataField::vnPhone2)] = QStringLiteral("+7 916 000-00-01");
    f[size_t(DataField::vnEmail)] = QStringLiteral("E-mail: ivan@tisnar.ru");
    controller.setDataFields(f);
    Reporter reporter;
    reporter.warn = [this](const QString& m) { warnings << m; };
    controller.setReporter(reporter);
  }
  TQrCodeLayer* addCode() {
    auto* qr = dynamic_cast<TQrCodeLayer*>(controller.addQrCode());
    if (qr) EXPECT_TRUE(controller.setQrCode(qr, QrCodeProps{kDark, 0xFFFFFFFFu, false}));
    return qr;
  }
  /// What zbarimg reads from the card exported at `dpi`.
  QString decoded(int dpi) {
    const QString file = QDir(test::scratchDir()).filePath(QStringLiteral("card%1.png").arg(dpi));
    const QImage picture = exportPicture(test::mutableCard(controller), dpi);
    EXPECT_TRUE(writeExportFile(picture, file, ImageFileFormat::Png, dpi).ok());
    // Only what zbarimg prints on stdout is the symbol; its stderr may carry desktop-bus noise.
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")),
               {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    EXPECT_TRUE(zbar.waitForFinished(60000));
    EXPECT_EQ(zbar.exitCode(), 0) << zbar.readAllStandardError().toStdString();
    QString text = QString::fromUtf8(zbar.readAllStandardOutput());
    if (text.endsWith(u'\n')) text.chop(1);  // zbarimg ends each symbol with a newline
    return text;
  }
  TQrCodeLayer* codeOnCard() {
    return dynamic_cast<TQrCodeLayer*>(controller.card().canvas.layers().findByTag(kQrCodeTag));
  }

  CardController controller{CurrentDataRoots()};
  QStringList warnings;
};

TEST_F(QrCodeTest, VCardTakesTheContactFields) {
  const QString crlf = QStringLiteral("\r\n");
  const QString expected = QStringList{QStringLiteral("BEGIN:VCARD"),
                                       QStringLiteral("VERSION:3.0"),
                                       QStringLiteral("N:Иванов Иван;;;;"),
                                       QStringLiteral("FN:Иванов Иван"),
                                       QStringLiteral("ORG:ООО «Тиснар»"),
                                       QStringLiteral("TITLE:Директор"),
                                       QStringLiteral("TEL;TYPE=VOICE:+7 495 123-45-67"),
                                       QStringLiteral("TEL;TYPE=VOICE:+7 916 000-00-01"),
                                       QStringLiteral("EMAIL;TYPE=INTERNET:ivan@tisnar.ru"),
                                       QStringLiteral("ADR:;;Москва\\, ул. Ленина 1;;;;"),
                                       QStringLiteral("URL:www.tisnar.ru"),
                                       QStringLiteral("NOTE:Печать\\, дизайн"),
                                       QStringLiteral("END:VCARD")}
                               .join(crlf) +
                           crlf;
  EXPECT_EQ(vCardText(controller.card()), expected);
  EXPECT_EQ(qrPayload(controller.card(), true), QStringLiteral("www.tisnar.ru"));
  // An empty field leaves its line out.
  controller.setDataField(DataField::vnPhone2, QString());
  EXPECT_FALSE(vCardText(controller.card()).contains(QStringLiteral("000-00-01")));
}

TEST_F(QrCodeTest, ExportedCodeDecodesAtEveryResolution) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("zbarimg"));
  ASSERT_TRUE(addCode());
  const QString expected = vCardText(controller.card());
  for (int dpi : {kEconomyDpi, kOptimalDpi, kMaximumDpi})
    EXPECT_EQ(decoded(dpi).toStdString(), expected.toStdString()) << dpi;

  ASSERT_TRUE(controller.setQrCode(codeOnCard(), QrCodeProps{kDark, 0xFFFFFFFFu, true}));
  EXPECT_EQ(decoded(kOptimalDpi), QStringLiteral("www.tisnar.ru"));
}

// A phone text goes in as a dialer takes it: a label before the number would turn into digits
// ("Phone" is 74663 on a keypad), a fax label makes it a fax.
TEST_F(QrCodeTest, PhonesGoInWithoutTheirLabels) {
  const struct {
    const char* typed;
    const char* line;  // empty: no TEL line at all
  } cases[] = {
      {"Phone: +1 (555) 010-2030", "TEL;TYPE=VOICE:+1 (555) 010-2030"},  // the samples of a new card
      {"Fax: +1 (555) 010-2031", "TEL;TYPE=FAX:+1 (555) 010-2031"},
      {"Тел./факс: 8 (495) 123-45-67", "TEL;TYPE=VOICE,FAX:8 (495) 123-45-67"},
      {"ф. (495) 765-43-21", "TEL;TYPE=FAX:(495) 765-43-21"},
      {"Phone 2: 8-800-555-35-35", "TEL;TYPE=VOICE:8-800-555-35-35"},
      {"т. +7 495 123-45-67 доб. 123", "TEL;TYPE=VOICE:+7 495 123-45-67,123"},  // a pause, then the extension
      {"Моб.: +7 916 000-00-01, +7 916 000-00-02", "TEL;TYPE=VOICE:+7 916 000-00-01"},
      {"звоните в рабочие дни", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    controller.setDataField(DataField::vnPhone2, QString::fromUtf8(c.typed));
    const QStringList lines = vCardText(controller.card()).split(QStringLiteral("\r\n"));
    const QStringList tel = lines.filter(QRegularExpression(QStringLiteral("^TEL")));
    ASSERT_EQ(tel.size(), *c.line ? 2 : 1);
    EXPECT_EQ(tel[0], QStringLiteral("TEL;TYPE=VOICE:+7 495 123-45-67"));
    if (*c.line) EXPECT_EQ(tel[1].toStdString(), c.line);
  }
}

// A company card shows no person: the code still names someone, the company (vCard 3.0 asks
// for FN and N), and a phone scanner files it as the company's card.
TEST_F(QrCodeTest, CompanyCardNamesTheCompany) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("zbarimg"));
  test::mutableCard(controller).settings.kind = CardKind::ckCompanyCard;
  controller.setDataField(DataField::vnPhone1, QStringLiteral("Phone: +1 (555) 010-2030"));
  controller.setDataField(DataField::vnPhone2, QStringLiteral("Fax: +1 (555) 010-2031"));
  ASSERT_TRUE(addCode());
  const QString text = decoded(kOptimalDpi);
  EXPECT_EQ(text, vCardText(controller.card()));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nN:;;;;\r\nFN:ООО «Тиснар»\r\nORG:ООО «Тиснар»\r\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nTEL;TYPE=VOICE:+1 (555) 010-2030\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nTEL;TYPE=FAX:+1 (555) 010-2031\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("Иванов")));  // the person and the position are not shown
  EXPECT_FALSE(text.contains(QStringLiteral("TITLE")));
}

TEST_F(QrCodeTest, ModulesAreWholePixelsWithoutSmoothing) {
  TQrCodeLayer* qr = addCode();
  ASSERT_TRUE(qr);
  // An awkward size, so that the code does not fill its box evenly.
  controller.edit(QStringLiteral("size"), -1, [&](TCard&) {
    const FloatRect r = qr->location();
    qr->setLocation({r.left + 0.3f, r.top + 0.7f, r.left + 517.4f, r.top + 517.4f});
  });
  const int modules = qr->moduleCount() - 2 * kQrQuietZone;
  ASSERT_GT(modules, 20);
  for (int dpi : {kOptimalDpi, kMaximumDpi}) {
    const QImage picture =
        exportPicture(test::mutableCard(controller), dpi).convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) == kDark) box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty()) << dpi;
    EXPECT_EQ(box.width(), box.height()) << dpi;
    EXPECT_EQ(box.width() % modules, 0) << dpi << " " << box.width() << " " << modules;
    int other = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (picture.pixel(x, y) != kDark && picture.pixel(x, y) != 0xFFFFFFFFu) ++other;
    EXPECT_EQ(other, 0) << dpi;
    const int module = box.width() / modules;
    const double side = std::min(qr->location().width(), qr->location().height());
    EXPECT_EQ(module, qrModulePixels(side * dpi / controller.card().settings.workingDpi, 1.0,
                                     qr->moduleCount()))
        << dpi;
  }
}

TEST_F(QrCodeTest, TypingAPhoneChangesTheCodeAndUndoTakesItBack) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("zbarimg"));
  ASSERT_TRUE(addCode());
  const QString before = codeOnCard()->payload();
  controller.setDataField(DataField::vnPhone1, QStringLiteral("+7 999 111-22-33"));
  EXPECT_TRUE(codeOnCard()->payload().contains(QStringLiteral("TEL;TYPE=VOICE:+7 999 111-22-33")));
  EXPECT_EQ(decoded(kOptimalDpi), codeOnCard()->payload());
  controller.undoStack().undo();
  EXPECT_EQ(codeOnCard()->payload(), before);
  EXPECT_EQ(decoded(kOptimalDpi), before);
}

TEST_F(QrCodeTest, FileUndoDeleteAndDuplicateKeepOneCode) {
  TQrCodeLayer* qr = addCode();
  ASSERT_TRUE(qr);
  // One code per card: adding again selects it, duplicate makes none.
  EXPECT_EQ(controller.addQrCode(), qr);
  EXPECT_EQ(controller.duplicate(qr), nullptr);
  const FloatRect where = qr->location();
  const QrCodeProps props{kDark, 0xFFFFFFFFu, true};
  ASSERT_TRUE(controller.setQrCode(qr, props));

  QString path;
  ASSERT_TRUE(controller.saveProject(QStringLiteral("С кодом"), &path));
  ASSERT_TRUE(controller.openProject(CardKind::ckBusinessCard, path));
  TQrCodeLayer* loaded = codeOnCard();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->props(), props);
  EXPECT_EQ(loaded->payload(), QStringLiteral("www.tisnar.ru"));
  // Positions are stored on the file's 0..300 scale of the card: one step is about 7 pixels.
  EXPECT_NEAR(loaded->location().left, where.left, 8.0);
  EXPECT_NEAR(loaded->location().width(), where.width(), 8.0);

  controller.deleteObject(loaded);
  EXPECT_EQ(codeOnCard(), nullptr);
  controller.undoStack().undo();
  ASSERT_TRUE(codeOnCard());
  EXPECT_EQ(codeOnCard()->props(), props);
}

TEST_F(QrCodeTest, ColoursTooCloseAreRefused) {
  TQrCodeLayer* qr = addCode();
  ASSERT_TRUE(qr);
  const int steps = controller.undoStack().count();
  EXPECT_FALSE(controller.setQrCode(qr, QrCodeProps{0xFF909090u, 0xFFFFFFFFu, false}));
  // Light modules on a dark ground are refused too: many scanners read only dark on light.
  EXPECT_FALSE(controller.setQrCode(qr, QrCodeProps{0xFFFFFFFFu, 0xFF000000u, false}));
  EXPECT_EQ(warnings.size(), 2);
  EXPECT_EQ(qr->props().dark, kDark);
  EXPECT_EQ(controller.undoStack().count(), steps);
  EXPECT_TRUE(qrColoursScannable(0xFF003366u, 0xFFFFF8E0u));
}

TEST(QrEncoder, EmptyOrTooLongGivesNoCode) {
  EXPECT_FALSE(encodeQr(QByteArray()));
  EXPECT_FALSE(encodeQr(QByteArray(4000, 'x')));
  const auto m = encodeQr(QByteArrayLiteral("https://tisnar.ru"));
  ASSERT_TRUE(m);
  EXPECT_EQ(qrModuleImage(*m, kDark, 0xFFFFFFFFu).width(), m->size + 2 * kQrQuietZone);
}

}  // namespace
}  // namespace tisnar
