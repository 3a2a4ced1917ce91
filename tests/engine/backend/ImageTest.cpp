// Pictures read from files and from bytes, sound and damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/backend/ImageFiles.h"
#include "engine/backend/PngChunks.h"
#include "engine/svc/Log.h"

namespace {

using engine::Image;

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        // A test may have set a sink that refers to its own local string, so the sink must not
        // outlive that test.
        engine::setLogSink(nullptr);
        std::remove(file_.c_str());
    }
    // The test's name is part of the path, so tests running side by side do not write or remove
    // each other's file.
    std::string file_ = std::string(BIRDS_BUILD_DIR) + "/image-test-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
};

TEST_F(ImageTest, ASavedPictureReadsBackTheSameFromItsFileAndItsBytes) {
    Image image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Red and alpha change with x and green with y, so swapped axes or channels would
            // show: pixel (2, 1) is 80, 100, 7, 155. The partial alpha would also reveal colours
            // multiplied by it on the way.
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(40 * x);
            p[1] = static_cast<std::uint8_t>(100 * y);
            p[2] = 7;
            p[3] = static_cast<std::uint8_t>(255 - 50 * x);
        }
    ASSERT_TRUE(engine::writePngFile(image, file_));
    for (const auto& read : {engine::readImageFile(file_), engine::decodeImageBytes(readBytes(file_))}) {
        ASSERT_TRUE(read);
        EXPECT_EQ(read->width, 3);
        EXPECT_EQ(read->height, 2);
        EXPECT_EQ(read->rgba, image.rgba);
    }
}

// The system's decoder reads these pictures for ever (one damaged chunk again and again, or past the
// end, ignoring the short reads); they must be refused instead.
TEST_F(ImageTest, APictureWhoseDecoderKeepsReadingIsRefused) {
    for (const char* name : {"rereads_a_damaged_chunk", "rereads_past_the_end"}) {
        const std::string damaged = std::string(BIRDS_SOURCE_DIR) + "/tests/fuzz/regressions/picture/" + name;
        EXPECT_FALSE(engine::decodeImageBytes(readBytes(damaged))) << name;
        EXPECT_FALSE(engine::readImageFile(damaged)) << name;
    }
}

// A chunk that declares more bytes than follow made the decoder checksum up to two gigabytes of
// nothing before it gave up: seconds for a picture of a hundred bytes.
TEST(PngChunks, AChunkLongerThanWhatFollowsIsAFaultACutEndIsNot) {
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // The declared length is separate from the data, so that a case can declare more than it
    // holds. "CRC!" only fills the checksum's four bytes; the "whole" case must still pass, so
    // checksums are not what is judged here.
    const auto chunk = [](const std::string& type, std::uint32_t length, const std::string& data) {
        std::string out;
        // PNG lengths are big-endian: 13 becomes 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(length >> shift & 0xff);
        return out + type + data + "CRC!";
    };
    const std::string header = chunk("IHDR", 13, std::string(13, '\1'));
    const std::string end = chunk("IEND", 0, "");
    struct Case {
        const char* name;
        std::string bytes;
        bool fault;
    };
    // What counts is whether the declared data fits in the bytes left. "cut checksum" keeps 12 of
    // 15 bytes: length, type, all three data bytes and one of the checksum, so no fault. "data
    // past the end" declares 40 with only 9 following, and "header declares more" 13 with 7. The
    // length over two gigabytes has its top bit set and would turn negative as a signed 32-bit
    // number.
    const Case cases[] = {
        {"whole", signature + header + chunk("IDAT", 3, "abc") + end, false},
        {"not a png", "GIF89a" + std::string(40, '\0'), false},
        {"cut checksum", signature + header + chunk("IDAT", 3, "abc").substr(0, 12), false},
        {"cut end chunk", signature + header + end.substr(0, 9), false},
        {"data past the end", signature + header + chunk("tEXt", 40, "short"), true},
        {"length over two gigabytes", signature + header + chunk("tEXt", 0x86636363u, "") + end, true},
        {"header declares more", signature + chunk("IHDR", 13, "abc"), true},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::pngChunkFault(c.bytes).has_value(), c.fault) << c.name;
}

TEST_F(ImageTest, APictureWithAChunkLongerThanItselfIsRefusedBeforeDecoding) {
    std::string logged;
    // Replaces the silent sink from SetUp. The message is checked as well as the refusal, since a
    // decoder giving up later would also return no picture.
    engine::setLogSink([&](const std::string& line) { logged += line; });
    const std::string damaged = std::string(BIRDS_SOURCE_DIR) +
                                "/tests/fuzz/regressions/picture/skips_a_chunk_longer_than_the_picture";
    EXPECT_FALSE(engine::decodeImageBytes(readBytes(damaged)));
    EXPECT_FALSE(engine::readImageFile(damaged));
    EXPECT_NE(logged.find("damaged picture: chunk 33 declares"), std::string::npos) << logged;
}

// A whole bitmap of one pixel: a format the system's loader knows, and no picture of ours.
std::string oneBitmapPixel() {
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
        return out;
    };
    // The sizes have to agree for the bitmap to be sound: 14 bytes of file header and 40 of
    // picture header put the pixel at 54, and its three colour bytes, padded to a row of four,
    // make 58. The explicit length of 4 keeps the final zero byte, at which a plain literal would
    // end.
    return "BM" + le(58, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(1, 4) + le(1, 4) + le(1, 2) + le(24, 2) +
           le(0, 4) + le(4, 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4) +
           std::string("\x10\x20\x30\0", 4);
}

TEST_F(ImageTest, BytesOfAnotherPictureFormatAreNoPicture) {
    const std::string folder = std::string(BIRDS_SOURCE_DIR) + "/tests/fuzz/regressions/picture/";
    // The first entry is an undamaged bitmap, so its refusal must come from the format and not
    // from a fault in the data.
    for (const std::string& bytes :
         {oneBitmapPixel(), readBytes(folder + "another_format_asks_for_terabytes"),
          readBytes(folder + "svg_under_a_picture_name")}) {
        EXPECT_FALSE(engine::decodeImageBytes(bytes)) << bytes.substr(0, 8);
    }
}

TEST_F(ImageTest, AMissingFileAndEmptyBytesAreNoPicture) {
    // Nothing in this test writes file_, and the added ending names yet another path.
    EXPECT_FALSE(engine::readImageFile(file_ + ".missing"));
    EXPECT_FALSE(engine::decodeImageBytes(""));
}

}  // namespace
