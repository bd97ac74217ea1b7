/*
 * Checks the way from printed text to a scannable picture. Single rows are parsed into modules,
 * rows of modules are drawn as grey pixels, and finally a whole printed code goes line by line
 * through DownloadOutput, whose Qr event must hold a picture that scans back to the encoded text.
 * The limits on row width and row count are tested at the largest side and just beyond it.
 */
#include <gtest/gtest.h>

#include "EventLog.h"
#include "QrScan.h"
#include "QrText.h"
#include "core/steam/DownloadOutput.h"
#include "core/steam/QrImage.h"

namespace korv {
namespace {

using test::blocks;

struct RowCase : test::NamedCase {
    std::string picture;
    std::optional<QrRow> expected;
};

class QrRows : public testing::TestWithParam<RowCase> {};

TEST_P(QrRows, readTheFirstCharacterOfEachPair)
{
    EXPECT_EQ(QrImage::row(blocks(GetParam().picture)), GetParam().expected);
}

// Two characters make one module and the first decides: in "##  #### ##" the fifth pair " #" gives
// 0 and the sixth "# " gives 1. An odd last character is dropped, so 21 characters give 10 modules
// just as 20 do, and one character beyond twice the largest side still passes while two do not.
INSTANTIATE_TEST_SUITE_P(
    QrImage, QrRows,
    testing::Values(
        RowCase{{"twentyOne"}, "##  #### ##         #", QrRow{1, 0, 1, 1, 0, 1, 0, 0, 0, 0}},
        RowCase{{"twenty"}, "##  #### ##         ", QrRow{1, 0, 1, 1, 0, 1, 0, 0, 0, 0}},
        RowCase{{"secondOfThePairNotLookedAt"}, " # # # # # # # # # #", QrRow(10, false)},
        RowCase{{"allSpaces"}, std::string(24, ' '), QrRow(12, false)},
        RowCase{{"nineteenIsNoRow"}, "##  #### ##        ", std::nullopt}, RowCase{{"emptyIsNoRow"}, "", std::nullopt},
        RowCase{{"widestCode"}, std::string(2 * QrImage::largestSide + 1, '#'), QrRow(QrImage::largestSide, true)},
        RowCase{{"widerThanAnyCodeIsNoRow"}, std::string(2 * QrImage::largestSide + 2, ' '), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QrRowText, onlySpacesAndFullBlocks)
{
    // The 22 blocks before it would make a valid row of 11 modules, so only the foreign character
    // can be the reason for refusal.
    for (std::string other : {"\u2580", "\t", "#", "\u00A0"}) {
        std::string text = blocks(std::string(22, '#')) + other;
        EXPECT_FALSE(QrImage::row(text)) << other;
    }
}

TEST(QrImage, noModulesNoImage)
{
    EXPECT_FALSE(QrImage::image({}));
    EXPECT_FALSE(QrImage::image({QrRow{}, QrRow{}}));
}

// Rows from outside cannot ask for a picture larger than the largest code.
TEST(QrImage, beyondTheLargestCodeNoImage)
{
    const std::size_t side = QrImage::largestSide;
    std::optional<GreyImage> largest = QrImage::image(std::vector<QrRow>(side, QrRow(side, true)));
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->width, int(side) * 8);
    EXPECT_EQ(largest->height, int(side) * 8);
    EXPECT_FALSE(QrImage::image(std::vector<QrRow>(side + 1, QrRow(21, true))));
    // One row that is too wide is enough for refusal, even when the first row is fine and the
    // excess is all light.
    EXPECT_FALSE(QrImage::image({QrRow(21, true), QrRow(side + 1, false)}));
}

struct Pixel {
    int x, y;
    int value;
};

// Row 0: dark, light. Row 1: light, dark, dark (the widest).
TEST(QrImage, modulesAreEightPixelSquaresWithoutBorder)
{
    // The widest row sets the width: 3 modules of 8 pixels give 24, and 2 rows give 16.
    std::optional<GreyImage> picture = QrImage::image({QrRow{1, 0}, QrRow{0, 1, 1}});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 24);
    EXPECT_EQ(picture->height, 16);
    // An assertion, because the loop below indexes bytes by y * width + x, up to 15 * 24 + 23 =
    // 383.
    ASSERT_EQ(picture->bytes.size(), 24u * 16u);
    for (Pixel p :
         {Pixel{0, 0, 0}, Pixel{7, 7, 0}, Pixel{8, 0, 255}, Pixel{15, 7, 255}, Pixel{16, 0, 255},
          Pixel{23, 7, 255},  // missing at the end of the shorter row
          Pixel{0, 8, 255}, Pixel{7, 15, 255}, Pixel{8, 8, 0}, Pixel{15, 15, 0}, Pixel{16, 8, 0}, Pixel{23, 15, 0}})
        EXPECT_EQ(picture->bytes[p.y * picture->width + p.x], p.value) << p.x << "," << p.y;
}

// The tool's printed code, read as output and rebuilt, scans as the text
// that was encoded.
TEST(QrImage, rebuiltCodeScansBackToItsText)
{
    // The second text is much longer and so needs a larger code.
    for (const std::string& text : std::vector<std::string>{"https://s.team/q/1/5830271946180537",
                                                            "https://s.team/q/1/" + std::string(120, '7')}) {
        test::EventLog log;
        DownloadOutput output(log.sink());
        std::vector<std::string> lines = fake::qrText(text);
        for (const std::string& line : lines)
            output.take(line + "\n");
        // The empty line follows the last row; by then exactly one event must have come, not one
        // for each line.
        output.take("\n");
        ASSERT_EQ(log.events.size(), 1u);
        const GreyImage& picture = std::get<DownloadEvents::Qr>(log.events[0]).image;
        EXPECT_EQ(picture.height, 8 * static_cast<int>(lines.size()));
        EXPECT_EQ(fake::scanQrCodes(picture.width, picture.height, picture.bytes), std::vector<std::string>{text});
    }
}

}  // namespace
}  // namespace korv
